// A desktop on the test kit: the window system's fixture with every GEM layer installed, an init hook that keeps the
// built-in trees, and helpers that open the desktop and add icons.
#pragma once

#include <string>
#include <vector>

#include "gem/desktop/desk.h"
#include "gem/desktop/gem_install.h"
#include "gem/desktop/statusbar.h"
#include "gem/desktop/toolbar.h"
#include "gem/objects/alert.h"
#include "gem/window/win_open.h"
#include "gem_window/gem_fixture.h"
#include "platform/window_pos.h"
#include "support/exit_list.h"

class DesktopTest : public GemWindowTest {
 protected:
  void SetUp() override {
    GemWindowTest::SetUp();
    desk_set_close_hooks(keep_trees, nullptr);
    alerts().clear();
    alert_set_form_hook(capture_alert);
  }
  void TearDown() override {
    // The records go without messages, so their bars are freed here.
    for (WINDOW_RECORD *record = win_list; record; record = record->next) {
      tb_free_record(record);
      sb_free_record(record);
    }
    desk_reset();
    exit_list_run();
    tb_def_lookup = nullptr;
    win_set_created_hook(nullptr);
    alert_set_form_hook(nullptr);
    GemWindowTest::TearDown();
  }
  // Every GEM layer, the desktop's and the bars' upcalls among them (their classes are
  // registered with the frame's).
  void install_layers() override { gem_install(); }
  static void keep_trees(WINDOW_RECORD *) {}

 public:
  static std::vector<std::string> &alerts() {
    static std::vector<std::string> shown;
    return shown;
  }
  static int capture_alert(int, const char *alert) {
    alerts().push_back(alert);
    return 1;
  }
  // The frame with the desktop open in it.
  WINDOW_RECORD *open_desktop() {
    EXPECT_TRUE(frame_create());
    win_top_desktop();
    // The window layer shows the frame at the first desktop opening of the program only, so
    // every test after the first shows it itself.
    if (!pf_is_window_visible(win_layer.frame)) pf_show_window(win_layer.frame, PF_SW_SHOW);
    WINDOW_RECORD *desktop = win_find_desktop();
    EXPECT_NE(desktop, nullptr);
    kit_dispatch_pending();
    return desktop;
  }
  static DESK_GROUP *add_printer(int x, int y) { return desk_add_icon(0, DESK_PRINTER, x, y, "Printer\nDrucker"); }
  static DESK_GROUP *add_trash(int x, int y) { return desk_add_icon(0, DESK_TRASH, x, y, "Trash\nPapierkorb"); }
  static DESK_GROUP *add_drive(int x, int y, const char *path) {
    return desk_add_icon(0, DESK_DRIVE, x, y, "Disk\nLaufwerk", path);
  }
  // A point of the desktop's work area on the screen.
  static PF_POINT screen_point(WINDOW_RECORD *desktop, int x, int y) {
    return kit_screen_point(desktop->ws->window, desktop->ws->origin_x + x, desktop->ws->origin_y + y);
  }
};
