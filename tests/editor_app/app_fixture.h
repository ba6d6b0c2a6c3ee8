// varn on the test kit: the whole program runs (win_main with the editor's start hook and
// application main) in a temporary home and settings folder, with files named on its command
// line, scripted file dialogs and scripted alert answers; each step of a test's script runs
// when the program's event loop waits for input.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "common/top_dialog.h"
#include "editor/app/app_main.h"
#include "editor/app/doc_io.h"
#include "editor/app/host_gui.h"
#include "editor/app/main_menu.h"
#include "editor/app/modules/main_module.h"
#include "editor/core/app_quit.h"
#include "editor/core/doc_windows.h"
#include "gem/desktop/desk.h"
#include "gem/desktop/gem_install.h"
#include "gem/dialog/dlg.h"
#include "gem/dialog/dlgwin.h"
#include "gem/objects/alert.h"
#include "gem/vdi/settings.h"
#include "gem/window/menu_items.h"
#include "gem/window/win_layer.h"
#include "gem/window/win_main.h"
#include "gem/window/win_record.h"
#include "platform/input.h"
#include "platform/keys.h"
#include "platform/menu.h"
#include "platform/testkit/kit_test.h"
#include "platform/testkit/scripted_providers.h"
#include "platform/window.h"
#include "platform/window_pos.h"
#include "resource/doc.h"
#include "resource/host.h"
#include "resource/rsc_read.h"
#include "resource/spec.h"

class AppTest : public KitTest {
 protected:
  std::string dir;
  int runs = 0;
  // Set, the next run starts in the home of the run before, with the settings it left.
  bool same_home = false;

  void SetUp() override {
    KitTest::SetUp();
    char tmpl[] = "/tmp/varn_app_XXXXXX";
    dir = mkdtemp(tmpl);
    setenv("HOME", dir.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (dir + "/config").c_str(), 1);
    setenv("LC_ALL", "C", 1);
    pf_script_install();
    answers().clear();
    alerts().clear();
    alert_set_form_hook(answer_alert);
    gui_set_overwrite_dialog(nullptr);
    desk_reset();
  }
  void TearDown() override {
    alert_set_form_hook(nullptr);
    gui_set_overwrite_dialog(nullptr);
    host_set_hooks(nullptr);
    std::filesystem::remove_all(dir);
    KitTest::TearDown();
  }

 public:
  // The alert answers, used in order; an alert without an answer left fails the test and is
  // answered 0, which no question takes as going on.
  static std::deque<int> &answers() {
    static std::deque<int> queue;
    return queue;
  }
  static std::vector<std::string> &alerts() {
    static std::vector<std::string> shown;
    return shown;
  }
  static int answer_alert(int, const char *alert) {
    alerts().push_back(alert);
    if (answers().empty()) {
      ADD_FAILURE() << "an alert without an answer: " << alert;
      return 0;
    }
    int button = answers().front();
    answers().pop_front();
    return button;
  }

  // Runs varn with the files named; the steps run one per wait of the event loop, and a last
  // step ends the program (Quit) when the script has not ended it.
  int run(const std::vector<std::string> &files, std::vector<std::function<void()>> steps) {
    // Every run starts without settings of an earlier run, unless the test keeps the home.
    if (!same_home || runs == 0) ++runs;
    const std::string home = dir + "/home" + std::to_string(runs);
    std::filesystem::create_directories(home + "/config");
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home + "/config").c_str(), 1);
    // Every GEM layer at its start, the settings at their defaults among them.
    gem_install();
    // The alerts are answered by the script, not shown as dialogs.
    alert_set_install_hook(nullptr);
    alert_set_form_hook(answer_alert);
    for (auto &step : steps) kit_later(step);
    std::vector<std::string> args = {"varn"};
    for (const std::string &f : files) args.push_back(f);
    std::vector<char *> argv;
    for (std::string &a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const WIN_PROGRAM program = {host_init_hooks, app_main};
    int result = win_main((int)args.size(), argv.data(), &program);
    // The program ends inside a key's press, so the kit still holds that key: a fresh kit for
    // the next run of the same test.
    kit_stop();
    kit_start(nullptr, test_name());
    kit_set_failure_reporter([](const std::string &text) { ADD_FAILURE() << text; });
    pf_script_install();
    desk_reset();
    return result;
  }

  // The window layer shows the frame at the first start of the program in a process only, so
  // the tests after the first show it themselves before they type.
  static void show_frame() {
    if (win_layer.frame && !pf_is_window_visible(win_layer.frame)) pf_show_window(win_layer.frame, PF_SW_SHOW);
  }
  // Keys as the user types them.
  static void ctrl_key(int vk) {
    show_frame();
    kit_key_down(PF_VK_CONTROL);
    kit_key(vk);
    kit_key_up(PF_VK_CONTROL);
  }
  static void menu(int item) { menu_post_command(nullptr, item); }
  // The line of a menu item in the frame's menu as the platform lists it, and its marks.
  static std::string menu_item_line(int item) {
    std::istringstream lines(pf_menu_dump(pf_get_menu(win_layer.frame)));
    const std::string mark = "item " + std::to_string(item) + " \"";
    for (std::string line; std::getline(lines, line);)
      if (line.find(mark) != std::string::npos) return line;
    return "";
  }
  static bool menu_grayed(int item) { return menu_item_line(item).find(" grayed") != std::string::npos; }
  static bool menu_checked(int item) { return menu_item_line(item).find(" checked") != std::string::npos; }
  // A click a few pixels into an object of the dialog on top.
  static void click_in_dialog(OBJECT *tree, int object) {
    int16_t x = 0, y = 0;
    objc_offset(tree, static_cast<int16_t>(object), &x, &y);
    PF_POINT origin = {0, 0};
    pf_client_to_screen(dlgwin_top, &origin);
    kit_click(PF_BUTTON_LEFT, origin.x + x + 4, origin.y + y + 4);
  }

  // A click a few pixels into an object of the tree that the dialog or popup window on top
  // shows (a popup's choices among them).
  static void click_on_top(int object) { click_on_top_dialog(object); }

  std::string file(const std::string &name) const { return dir + "/" + name; }
  static bool exists(const std::string &path) { return access(path.c_str(), F_OK) == 0; }
  static std::string corpus(const std::string &name) { return std::string(VARN_CORPUS_DIR) + "/" + name; }
  void copy_in(const std::string &from, const std::string &name) const {
    std::filesystem::copy_file(from, file(name), std::filesystem::copy_options::overwrite_existing);
  }

  // The resource icons of the desktop and the document of the n-th.
  static int icons() { return resource_icon_count(); }
  static RSC_DOC *doc(int n = 0) {
    DESK_GROUP *icon = resource_icon_at(n);
    return icon ? static_cast<RSC_DOC *>(icon->payload) : nullptr;
  }
  // The titles of the open windows tied to a resource icon.
  static std::vector<std::string> doc_window_titles() {
    std::vector<std::string> titles;
    for (WINDOW_RECORD *r = win_list; r; r = r->next)
      if (r->open_count > 0 && r->owner_icon && r->title) titles.push_back(r->title);
    return titles;
  }
  static int entries_of(const std::string &path) {
    RSC_DOC *d = doc_new(path.c_str(), "check");
    const HOST_HOOKS *saved = host_set_hooks(nullptr);
    int n = d && rsc_load(d, path.c_str(), DOC_LOAD_OPTIONS) ? d->entry_count : -1;
    host_set_hooks(saved);
    if (d) doc_free(d, 1);
    return n;
  }
};
