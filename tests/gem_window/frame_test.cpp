// The frame: the end of the session refused while the editor runs, a close called off by
// the close-all hook (from the menu or from a shortcut) leaves the program running with its
// windows, the minimised frame counts as an open window, the function-key bar's commands, and
// the frame's rectangle as the layout keeps it and puts it back.
#include <gtest/gtest.h>

#include "frame_rect.h"
#include "gem/objects/alert.h"
#include "gem/window/menu_bar.h"
#include "gem/window/win_close.h"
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

namespace {

// The frame's rectangle: in desktop mode 0 the desktop record stands for the frame, so what the
// layout keeps of the desktop is where the frame stands on the screen, and the frame comes
// back there at the next start.
class FramePlace : public GemWindowTest {
 protected:
  WINDOW_RECORD *desktop = nullptr;
  OBJECT tree[1] = {};
  void SetUp() override {
    GemWindowTest::SetUp();
    ASSERT_TRUE(frame_create());
    desktop = win_create(WC_NAME, WIN_ID_DESKTOP);
    win_set_title(desktop, "Varn");
  }
  // Opens the desktop with a saved rectangle as the layout and the settings hand it over.
  void open_with(GRECT saved) {
    desktop->requested = saved;
    desktop->outer = saved;
    ASSERT_TRUE(win_open(desktop));
    kit_dispatch_pending();
  }
};

struct PlaceCase {
  const char *what;
  GRECT saved;
  GRECT placed;  // on the kit's screen of 1024 x 768
};

// clang-format off
const PlaceCase place_cases[] = {
    {"on the screen",              {100, 50, 908, 632},   {100, 50, 908, 632}},
    {"at the corner",              {0, 0, 640, 480},      {0, 0, 640, 480}},
    {"larger than the screen",     {0, 0, 1297, 1040},    {0, 0, 1024, 768}},
    {"left of the screen",         {-12, 30, 952, 736},   {0, 30, 952, 736}},
    {"over the right edge",        {500, 10, 640, 480},   {384, 10, 640, 480}},
    {"below the screen",           {20, 700, 640, 480},   {20, 288, 640, 480}},
    {"far off and too large",      {-524, 2000, 1300, 980}, {0, 0, 1024, 768}},
};
// clang-format on

}  // namespace

// The frame stands where its saved rectangle says, as it is: not grown by a frame and a
// caption, and brought onto the screen when it does not lie on it.
TEST_F(FramePlace, TheSavedRectangleIsWhereTheFrameStands) {
  for (const PlaceCase &c : place_cases) {
    SCOPED_TRACE(c.what);
    pf_set_window_pos(win_layer.frame, nullptr, 0, 0, 768, 576, PF_SWP_NOZORDER);
    win_close(desktop, 1);
    open_with(c.saved);
    EXPECT_EQ(rect_text(frame_rect()), rect_text(c.placed));
    EXPECT_EQ(rect_text(desktop->outer), rect_text(c.placed)) << "the layout keeps the frame's place";
    desktop->requested = {};
  }
}

// Negative x and y together are a maximised frame; no rectangle, or one too small to be a
// frame, leaves the frame at its default size.
TEST_F(FramePlace, AMaximisedFrameAndNoRectangle) {
  GRECT before = frame_rect();
  open_with({0, 0, 0, 0});
  EXPECT_EQ(rect_text(frame_rect()), rect_text(before));
  win_close(desktop, 1);
  open_with({900, 30, 60, 40});
  EXPECT_EQ(frame_rect().g_w, before.g_w) << "a size of 74 or less is the default size";
  EXPECT_EQ(frame_rect().g_x, 1024 - before.g_w) << "and the place is on the screen with it";
  EXPECT_EQ(frame_rect().g_y, 30);
  win_close(desktop, 1);
  open_with({-4, -4, 1032, 776});
  EXPECT_EQ(win_show_mode, PF_SW_SHOWMAXIMIZED);
}

// With the desktop's own window in the frame (a tree to show), its rectangle is still the
// frame's: the window the record is bound to lies inside the frame, below its caption and menu.
TEST_F(FramePlace, TheDesktopWindowKeepsTheFramesRectangle) {
  tree[0] = OBJECT{-1, -1, -1, G_BOX, OF_LASTOB, 0, {0}, 0, 0, 200, 100};
  desktop->tool_tree = tree;
  open_with({100, 50, 700, 500});
  ASSERT_NE(win_layer.desktop, nullptr);
  EXPECT_EQ(desktop->ws->window, win_layer.desktop);
  pf_move_window(win_layer.frame, 120, 60, 720, 520, 1);
  kit_dispatch_pending();
  win_rect_sync(desktop);
  EXPECT_EQ(rect_text(desktop->outer), "120,60 720x520");
  // A minimised frame keeps the place it had for the layout.
  pf_show_window(win_layer.frame, PF_SW_MINIMIZE);
  win_rect_sync(desktop);
  EXPECT_EQ(rect_text(desktop->outer), "120,60 720x520");
  pf_show_window(win_layer.frame, PF_SW_RESTORE);
  desktop->tool_tree = nullptr;
}
