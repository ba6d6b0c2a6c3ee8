// Dialogs, alerts, popups and balloons on the real Qt host, for the tests on an X server.
//   dialog_xvfb <scene> <ready file> <done file> [language]
// runs one scene (the table below) in the window system and prints "result N" with what the
// scene ended with; a dialog adds "exit NAME" for a named exit object and "text NAME ..." for
// the texts of its named fields. While a dialog or popup
// window is up and has stayed so for a while, the ready file says where it is:
//   depth D                 windows on the dialog stack
//   cell W H                the character cell
//   window X Y W H          the top window's client area on the screen
//   object NAME X Y W H     objects of the top window's tree the scene names
// After the scene the program waits for the done file (so the screen can be taken without
// the scene's windows) and ends; it gives up after a minute. The language is 0 (English) or 1.
#include <QApplication>
#include <QFile>
#include <QThread>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "common/obj_tree_builder.h"
#include "editor/app/modules/docwin_module.h"
#include "editor/app/modules/host_module.h"
#include "editor/app/modules/namerule_module.h"
#include "editor/core/modules/options_module.h"
#include "gem/desktop/desk.h"
#include "gem/desktop/gem_install.h"
#include "gem/dialog/bubble.h"
#include "gem/dialog/dlg.h"
#include "gem/dialog/dlgwin.h"
#include "gem/dialog/lb_popup.h"
#include "gem/dialog/popup.h"
#include "gem/objects/alert.h"
#include "gem/vdi/vdi_text.h"
#include "gem/window/event_loop.h"
#include "gem/window/frame.h"
#include "gem/window/win_main.h"
#include "platform/host/host.h"
#include "platform/window.h"
#include "platform/window_pos.h"
#include "resource/look.h"
#include "resource/spec.h"

namespace {

const char *scene_name = "";
const char *ready_file = nullptr;
const char *done_file = nullptr;
int language = 0;
int exit_code = 0;

// The objects of the top window's tree that the ready file names.
struct Named {
  const char *name;
  OBJECT *tree;
  int object;
};
Named named[8];
int named_count = 0;
void name_object(const char *name, OBJECT *tree, int object) {
  if (named_count < 8) named[named_count++] = {name, tree, object};
}

int16_t closed_with = -100;
void on_close(void *, int exit_object) { closed_with = (int16_t)exit_object; }

// Runs a tree as a modal dialog; prints its exit object and the texts of its editable fields.
void run_dialog(OBJECT *tree, int start) {
  int16_t exit_object = -1;
  dlg_do(tree, nullptr, &exit_object, start, on_close, nullptr, nullptr, nullptr);
  std::printf("result %d\n", closed_with);
  for (int i = 0; i < named_count; i++) {
    if (named[i].tree != tree) continue;
    if (named[i].object == closed_with) std::printf("exit %s\n", named[i].name);
    if (tree[named[i].object].ob_flags & OF_EDITABLE)
      std::printf("text %s %s\n", named[i].name, tree[named[i].object].ob_spec.tedinfo->te_ptext);
  }
}

void scene_new_file() {
  OBJECT *tree = docwin_module_tree(NEW_FILE_DIALOG);
  name_object("field", tree, NF_NAME);
  name_object("ok", tree, NF_OK);
  name_object("cancel", tree, NF_CANCEL);
  run_dialog(tree, NF_NAME);
}

void scene_name_type() {
  OBJECT *tree = docwin_module_tree(NAME_TYPE_DIALOG);
  name_object("ok", tree, ED_OK);
  name_object("cancel", tree, ED_CANCEL);
  run_dialog(tree, ED_NAME);
}

void scene_name_rules() {
  OBJECT *tree = namerule_module_tree(NAMERULE_DIALOG);
  name_object("ok", tree, NR_OK);
  name_object("cancel", tree, NR_CANCEL);
  run_dialog(tree, NR_RULE1_ADD);
}

void scene_safety() {
  OBJECT *tree = options_module_tree(SAFETY_DIALOG);
  name_object("ok", tree, SAFETY_OK);
  name_object("cancel", tree, SAFETY_CANCEL);
  run_dialog(tree, 0);
}

// The overwrite question with names longer than their fields show.
void scene_overwrite() {
  OBJECT *tree = host_module_tree(HOST_OVERWRITE);
  const char *name = "/home/user/projects/resources/a_rather_long_name.rsc";
  for (int field : {OVW_OLD_NAME, OVW_NEW_NAME}) {
    TEDINFO *ted = tree[field].ob_spec.tedinfo;
    std::snprintf(ted->te_ptext, (size_t)ted->te_txtlen, "%s", name);
  }
  name_object("cancel", tree, OVW_CANCEL);
  name_object("new", tree, OVW_NEW_NAME);
  run_dialog(tree, OVW_NEW_NAME);
}

// Alert strings are in the Atari character set, as the module texts are.
void alert(int look) {
  look_interface.look_id = look;
  std::printf("result %d\n",
              form_alert(2, language ? "[2][Die Datei wurde ge\x84ndert.|Sichern?][Sichern|Verwerfen|Abbruch]"
                                     : "[2][The file was changed.|Save it?][Save|Discard|Cancel]"));
}
void scene_alert_own() { alert(LOOK_OWN); }
void scene_alert_windows() { alert(LOOK_WINDOWS); }

// A popup menu: title strip, four entries (the second disabled, the third checked).
void scene_popup_menu() {
  static TreeBuilder b;
  b.add(-1, G_BOX, 0, 0, 96, 80, 0, 0, 0x00011100);
  b.add_string(0, G_STRING, " Edit", 0, 0, 96, 16);
  b.add(0, G_IBOX, 0, 16, 96, 64);
  const char *entries[] = {"  Cut", "  Copy", "  Paste", "  Delete"};
  for (int i = 0; i < 4; i++) b.add_string(2, G_STRING, entries[i], 0, i * 16, 96, 16, OF_SELECTABLE);
  OBJECT *tree = b.tree();
  tree[4].ob_state |= OS_DISABLED;
  tree[5].ob_state |= OS_CHECKED;
  name_object("entry3", tree, 5);
  std::printf("result %d\n", form_popup_run(tree, 400, 300));
}

// A dialog with a cycle popup, a list popup and an OK button; the test opens the popups by
// clicks.
void scene_popups() {
  static TreeBuilder b;
  static const char *const sizes[] = {"small", "medium", "large", "huge", "giant", "tiny"};
  b.add(-1, G_BOX, 0, 0, 320, 176, 0, OS_OUTLINED, 0x00021100);
  b.add_string(0, G_STRING, "Colour:", 16, 16, 64, 16);
  int cycle = b.add(0, G_BOX, 96, 16, 96, 16, OF_POPUP, 0, 0x00FF1100);
  const char *colours[] = {"Red", "Green", "Blue", "Yellow"};
  for (int i = 0; i < 4; i++) b.add_string(cycle, G_STRING, colours[i], 0, 0, 96, 16, OF_SELECTABLE);
  int list = b.add_ted(0, 0x1D1D, "", "Size: ________", "X", 16, 56, 160, 16, 0, 0, 0x1180, 0, 9);
  int box = b.add(list, G_BOX, 0, 16, 160, 64, 0, 0, 0x00001100);
  b.add(box, G_BOX, 144, 0, 16, 64, 0, 0, 0x00001100);
  int ok = b.add_string(0, G_BUTTON, "OK", 224, 136, 80, 24, OF_SELECTABLE | OF_DEFAULT | OF_EXIT);
  OBJECT *tree = b.tree();
  tree[cycle + 3].ob_state |= OS_SELECTED | OS_CHECKED;
  lb_attach(tree, list, sizes, 6, nullptr, nullptr, nullptr, 0, nullptr);
  name_object("cycle", tree, cycle);
  name_object("list", tree, list);
  name_object("ok", tree, ok);
  run_dialog(tree, 0);
  std::printf("list %s\n", tree[list].ob_spec.tedinfo->te_ptext);
  lb_detach_tree(tree);
}

void scene_balloon() {
  std::printf("result %d\n", bubble_show(nullptr,
                                         "A balloon names what lies|under the pointer.\nEine Sprechblase nennt,|"
                                         "was unter dem Zeiger liegt.",
                                         300, 300, 120, 40));
}

struct Scene {
  const char *name;
  void (*run)();
};
// clang-format off
const Scene scenes[] = {
    {"new-file", scene_new_file},        {"name-type", scene_name_type},
    {"name-rules", scene_name_rules},    {"safety", scene_safety},
    {"overwrite", scene_overwrite},    {"alert-own", scene_alert_own},
    {"alert-windows", scene_alert_windows}, {"popup-menu", scene_popup_menu},
    {"popups", scene_popups},            {"balloon", scene_balloon},
};
// clang-format on

void run_scene() {
  win_set_idle_hook(nullptr);
  for (const Scene &scene : scenes)
    if (std::strcmp(scene.name, scene_name) == 0) {
      scene.run();
      std::fflush(stdout);
      // The screen without the scene's windows, until the test has taken it.
      while (!QFile::exists(QString::fromLocal8Bit(done_file))) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(20);
      }
      frame_close();
      return;
    }
  std::fprintf(stderr, "dialog_xvfb: no scene %s\n", scene_name);
  exit_code = 2;
  frame_close();
}

// Writes the ready file once the stack has kept its depth for a while; again at each new depth.
int stable_depth = -1, stable_ticks = 0, written_depth = 0, ticks = 0;
void watch() {
  if (++ticks > 600) {
    std::fprintf(stderr, "dialog_xvfb: never told to end\n");
    std::fflush(nullptr);
    std::_Exit(3);
  }
  if (dlgwin_depth != stable_depth) {
    stable_depth = dlgwin_depth;
    stable_ticks = 0;
    return;
  }
  if (++stable_ticks != 8 || dlgwin_depth == 0 || dlgwin_depth == written_depth) return;
  written_depth = dlgwin_depth;
  const DLGWIN_SLOT &top = dlgwin_stack[dlgwin_depth - 1];
  std::string text = "depth " + std::to_string(dlgwin_depth) + "\n";
  int16_t cell_w = 8, cell_h = 16;
  vdi_char_cell(nullptr, &cell_w, &cell_h);
  text += "cell " + std::to_string(cell_w) + " " + std::to_string(cell_h) + "\n";
  PF_POINT origin = {0, 0};
  pf_client_to_screen(top.ws->window, &origin);
  PF_RECT client;
  pf_get_client_rect(top.ws->window, &client);
  text += "window " + std::to_string(origin.x) + " " + std::to_string(origin.y) + " " + std::to_string(client.right) +
          " " + std::to_string(client.bottom) + "\n";
  for (int i = 0; i < named_count; i++) {
    if (named[i].tree != top.tree) continue;
    int16_t x, y;
    objc_offset(named[i].tree, (int16_t)named[i].object, &x, &y);
    const OBJECT &o = named[i].tree[named[i].object];
    text += std::string("object ") + named[i].name + " " + std::to_string(origin.x + x) + " " +
            std::to_string(origin.y + y) + " " + std::to_string(o.ob_width) + " " + std::to_string(o.ob_height) + "\n";
  }
  std::string partial = std::string(ready_file) + ".part";
  if (FILE *file = std::fopen(partial.c_str(), "w")) {
    std::fputs(text.c_str(), file);
    std::fclose(file);
    std::rename(partial.c_str(), ready_file);
  }
}

void start_hook(const char *) {
  look_interface.languages = "en;de";
  look_interface.language = language;
}

int app_main(int, char **) {
  if (!frame_create()) return 0;
  dlgwin_install(1, -1);
  win_set_idle_hook(run_scene);
  event_loop();
  return 0;
}

}  // namespace

int main(int argc, char **argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: dialog_xvfb <scene> <ready file> <done file> [language]\n");
    return 2;
  }
  scene_name = argv[1];
  ready_file = argv[2];
  done_file = argv[3];
  language = argc > 4 ? std::atoi(argv[4]) : 0;
  QApplication application(argc, argv);
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, watch);
  timer.start(100);
  pf_host_install();
  gem_install();
  const WIN_PROGRAM program = {start_hook, app_main};
  win_main(1, argv, &program);
  pf_host_uninstall();
  return exit_code;
}
