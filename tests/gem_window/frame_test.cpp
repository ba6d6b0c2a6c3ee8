// The frame: the end of the session refused while the editor runs, a close called off by
// the close-all hook (from the menu or from a shortcut) leaves the program running with its
// windows, the minimised frame counts as an open window, and the function-key bar's commands.
#include <gtest/gtest.h>

#include "gem/objects/alert.h"
#include "gem/window/menu_bar.h"
#include "gem/window/win_open.h"
#include "gem/window/win_title.h"
#include "gem_fixture.h"
#include "menu_tree.h"
#include "platform/keys.h"
#include "platform/window_menu.h"
#include "platform/window_pos.h"

namespace {

class Frame : public GemWindowTest {
 protected:
  static int allow_close;
  static int close_asked;
  static std::vector<std::string> alerts;
  MenuTree m;
  int quit = 0;
  WINDOW_RECORD *desktop = nullptr;
  void SetUp() override {
    GemWindowTest::SetUp();
    allow_close = 0;
    close_asked = 0;
    alerts.clear();
    previous_alert = alert_set_form_hook([](int, const char *text) {
      alerts.push_back(text);
      return 1;
    });
    m.title(" Desk ");
    m.entry("  About");
    m.title(" File ");
    quit = m.entry("  Quit ^Q");
    ASSERT_TRUE(frame_create());
    desktop = win_create(WC_NAME, WIN_ID_DESKTOP);
    win_set_title(desktop, "Varn");
    menu_bar_set(desktop, m.tree(), [](WINDOW_RECORD *, int) { return 0; });
    win_open(desktop);
    win_set_close_all_hook([] {
      close_asked++;
      return allow_close;
    });
  }
  void TearDown() override {
    alert_set_form_hook(previous_alert);
    GemWindowTest::TearDown();
  }
  FORM_ALERT_FN previous_alert = nullptr;
};
int Frame::allow_close;
int Frame::close_asked;
std::vector<std::string> Frame::alerts;

TEST_F(Frame, TheSessionDoesNotEndWhileTheEditorRuns) {
  EXPECT_EQ(pf_send_message(win_layer.frame, PF_WM_QUERYENDSESSION, 0, 0), 0);
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_EQ(alerts[0], "[0][You should terminate this program first.][[OK]");
}

// Quit from the menu while the close-all hook says no: the frame stays, the loop goes on;
// the second Quit, allowed, ends it.
TEST_F(Frame, AQuitCalledOffFromTheMenu) {
  kit_later([this] { pf_menu_command(win_layer.frame, (PF_UINT)quit); });
  kit_later([this] {
    EXPECT_NE(win_layer.frame, nullptr);
    EXPECT_EQ(desktop->open_count, 1);
    allow_close = 1;
    pf_menu_command(win_layer.frame, (PF_UINT)quit);
  });
  event_loop();
  EXPECT_EQ(close_asked, 2);
  EXPECT_EQ(win_layer.frame, nullptr);
  EXPECT_EQ(kit_script_left(), 0u);
}

// The same through the shortcut: a refused end keeps the program running.
TEST_F(Frame, AQuitCalledOffFromAShortcut) {
  auto ctrl_q = [] {
    kit_key_down(PF_VK_CONTROL);
    kit_key('Q', "\x11");
    kit_key_up(PF_VK_CONTROL);
  };
  kit_later(ctrl_q);
  kit_later([ctrl_q] {
    EXPECT_NE(win_layer.frame, nullptr);
    allow_close = 1;
    ctrl_q();
  });
  event_loop();
  EXPECT_EQ(close_asked, 2);
  EXPECT_EQ(win_layer.frame, nullptr);
  EXPECT_EQ(kit_script_left(), 0u);
}

TEST_F(Frame, TheMinimisedFrameCountsAsAnOpenWindow) {
  int before = win_open_top_count;
  pf_show_window(win_layer.frame, PF_SW_MINIMIZE);
  EXPECT_EQ(win_open_top_count, before + 1);
  EXPECT_TRUE(desktop->state & WIN_ST_ICONIFIED);
  pf_show_window(win_layer.frame, PF_SW_RESTORE);
  EXPECT_EQ(win_open_top_count, before);
  EXPECT_FALSE(desktop->state & WIN_ST_ICONIFIED);
}

// A command of the function-key bar (-n) clears the two objects of key n.
TEST_F(Frame, FunctionKeyBarCommands) {
  OBJECT tree[8] = {};
  for (OBJECT &o : tree) o.ob_state = OS_SELECTED;
  desktop->tool_tree = tree;
  static int deselected;
  deselected = 0;
  win_upcalls.desk_deselect_icon = [](int object, int remove, int) { deselected = object * 10 + remove; };
  pf_send_message(win_layer.frame, PF_WM_COMMAND, (PF_WPARAM)(uint16_t)-2, 0);
  EXPECT_FALSE(tree[3].ob_state & OS_SELECTED);
  EXPECT_FALSE(tree[4].ob_state & OS_SELECTED);
  EXPECT_TRUE(tree[5].ob_state & OS_SELECTED);
  EXPECT_EQ(deselected, 20);
  // With the bar hidden (object 1) the icon stays as it is.
  deselected = 0;
  tree[1].ob_flags |= OF_HIDETREE;
  pf_send_message(win_layer.frame, PF_WM_COMMAND, (PF_WPARAM)(uint16_t)-3, 0);
  EXPECT_FALSE(tree[5].ob_state & OS_SELECTED);
  EXPECT_EQ(deselected, 0);
  desktop->tool_tree = nullptr;
}

}  // namespace
