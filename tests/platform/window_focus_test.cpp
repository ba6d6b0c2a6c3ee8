// Focus, activation, enabling and capture: their messages in order, where the activation goes
// when the active window leaves, and the disabled owner of a modal window that repaints but
// takes no input.
#include "platform/surface.h"
#include "platform_helpers.h"

namespace {

// The tests change the active window, the focus, the enabled state or the capture, then compare
// the traced messages and the state that is left. The window classes have names of their own
// because a trace line begins with the class name, which is how a test tells the windows apart.
// Where creating windows would leave messages in the compared list, the trace is cleared just
// before the step under test.
class Focus : public KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    for (const char *name : {"First", "Second", "Owner", "Dialog", "Field"}) register_test_class(name);
  }
};

TEST_F(Focus, ActivationDeactivatesTheOldWindowFirstAndMovesTheFocus) {
  PF_HWND first = make_window("First", PF_WS_OVERLAPPEDWINDOW | PF_WS_VISIBLE, 0, 0, 200, 200);
  PF_HWND second = make_window("Second", PF_WS_OVERLAPPEDWINDOW | PF_WS_VISIBLE, 50, 50, 200, 200);
  // A visible overlapped window takes the activation when it is created, so the second one is
  // active before the test begins its own step.
  EXPECT_EQ(pf_get_active_window(), second);
  kit_trace_clear();
  EXPECT_EQ(pf_set_active_window(first), second);
  // The order is part of the check: the old window hears of both activation messages before the
  // new one hears of any, and the focus moves only after that.
  EXPECT_EQ(kit_trace_lines({PF_WM_NCACTIVATE, PF_WM_ACTIVATE, PF_WM_SETFOCUS, PF_WM_KILLFOCUS}),
            (Lines{"Second WM_NCACTIVATE", "Second WM_ACTIVATE", "First WM_NCACTIVATE", "First WM_ACTIVATE",
                   "Second WM_KILLFOCUS", "First WM_SETFOCUS"}));
  EXPECT_EQ(pf_get_top_window(nullptr), first) << "the active window comes to the top";
  EXPECT_EQ(pf_get_focus(), first);
}

TEST_F(Focus, FocusOnAChildActivatesItsTopLevelWindow) {
  PF_HWND first = make_window("First", PF_WS_OVERLAPPEDWINDOW | PF_WS_VISIBLE, 0, 0, 200, 200);
  PF_HWND field = make_window("Field", PF_WS_CHILD | PF_WS_VISIBLE, 0, 0, 20, 20, first);
  // Creating this window takes the activation away from First, so that setting the focus on the
  // field has to bring it back.
  make_window("Second", PF_WS_OVERLAPPEDWINDOW | PF_WS_VISIBLE, 50, 50, 200, 200);
  kit_trace_clear();
  pf_set_focus(field);
  EXPECT_EQ(pf_get_active_window(), first);
  EXPECT_EQ(pf_get_focus(), field);
  // Activating First gives it the focus for a moment, and only then does the focus go on to the
  // field. That is why First both gains and loses it.
  EXPECT_EQ(kit_trace_lines({PF_WM_SETFOCUS, PF_WM_KILLFOCUS}),
            (Lines{"Second WM_KILLFOCUS", "First WM_SETFOCUS", "First WM_KILLFOCUS", "Field WM_SETFOCUS"}));
}

TEST_F(Focus, WhenTheActiveWindowGoesItsOwnerOrTheNextWindowTakesOver) {
  PF_HWND first = make_window("First", PF_WS_OVERLAPPEDWINDOW | PF_WS_VISIBLE, 0, 0, 200, 200);
  PF_HWND owner = make_window("Owner", PF_WS_OVERLAPPEDWINDOW | PF_WS_VISIBLE, 0, 0, 200, 200);
  PF_HWND dialog = make_window("Dialog", PF_WS_POPUP | PF_WS_CAPTION | PF_WS_VISIBLE, 10, 10, 100, 100, owner);
  // Activating First before the dialog puts it above the owner, so a choice by z-order alone would
  // pick First when the dialog is destroyed.
  pf_set_active_window(first);
  pf_set_active_window(dialog);
  pf_destroy_window(dialog);
  EXPECT_EQ(pf_get_active_window(), owner) << "the owner, though another window lies above it";
  pf_show_window(owner, PF_SW_HIDE);
  EXPECT_EQ(pf_get_active_window(), first);
  // The owner is still hidden and First is being minimised, so no candidate remains.
  pf_show_window(first, PF_SW_MINIMIZE);
  EXPECT_EQ(pf_get_active_window(), nullptr) << "no visible window is left to take it";
}

TEST_F(Focus, EnablingReturnsTheFormerStateAndTellsTheWindow) {
  PF_HWND hwnd = make_window("First", PF_WS_POPUP | PF_WS_VISIBLE, 0, 0, 10, 10);
  kit_trace_clear();
  EXPECT_FALSE(pf_enable_window(hwnd, 0)) << "it was enabled";
  // Disabling twice changes nothing the second time. The trace below therefore holds one
  // WM_CANCELMODE and one WM_ENABLE for the disabling, and one WM_ENABLE for the enabling.
  EXPECT_TRUE(pf_enable_window(hwnd, 0)) << "it was disabled";
  EXPECT_FALSE(pf_is_window_enabled(hwnd));
  EXPECT_TRUE(pf_enable_window(hwnd, 1));
  EXPECT_EQ(kit_trace_lines({PF_WM_CANCELMODE, PF_WM_ENABLE}),
            (Lines{"First WM_CANCELMODE", "First WM_ENABLE", "First WM_ENABLE"}));
}

TEST_F(Focus, ADisabledOwnerRepaintsButTakesNoInputWhileItsDialogRuns) {
  // A class background may be a system colour index plus one in place of a brush handle, which
  // keeps index 0 distinct from no brush.
  register_test_class("Grey owner", pf_def_window_proc, 0, 0, (PF_HBRUSH)(uintptr_t)(PF_COLOR_APPWORKSPACE + 1));
  PF_HWND owner = make_window("Grey owner", PF_WS_OVERLAPPEDWINDOW | PF_WS_VISIBLE, 0, 0, 400, 300);
  // The dialog starts at 500, 400, clear of the 400 x 300 owner, so it does not cover the point
  // that is clicked and read later.
  PF_HWND dialog = make_window("Dialog", PF_WS_POPUP | PF_WS_CAPTION | PF_WS_VISIBLE, 500, 400, 200, 100, owner);
  pf_enable_window(owner, 0);
  // The first paints have to be done before the trace is cleared, or they would mix with the
  // repaint under test.
  kit_dispatch_pending();
  kit_trace_clear();
  // Black pixels make the later grey a proof that the background was really erased.
  pf_window_surface(owner)->fill(qRgb(0, 0, 0));
  pf_invalidate_rect(owner, nullptr, 1);
  PF_POINT inside = kit_screen_point(owner, 50, 50);
  kit_click(PF_BUTTON_LEFT, inside.x, inside.y);
  kit_move(inside.x + 5, inside.y + 5);
  kit_key('A', "a");
  kit_dispatch_pending();
  // With no message named, the list holds everything the owner got. The click, the move and the
  // key must leave no line in it, and the erase follows WM_PAINT because it is sent while
  // painting.
  EXPECT_EQ(kit_trace_lines({}, owner), (Lines{"Grey owner WM_PAINT", "Grey owner WM_ERASEBKGND"}));
  EXPECT_EQ(kit_screen_image().pixel(inside.x, inside.y), qRgb(128, 128, 128)) << "erased in its background";
  EXPECT_EQ(pf_get_active_window(), dialog);
  EXPECT_EQ(kit_trace_lines({PF_WM_KEYDOWN, PF_WM_CHAR, PF_WM_KEYUP}, dialog),
            (Lines{"Dialog WM_KEYDOWN", "Dialog WM_CHAR", "Dialog WM_KEYUP"}));
}

TEST_F(Focus, AHiddenOrDestroyedChildGivesTheFocusToItsParent) {
  PF_HWND top = make_window("First", PF_WS_OVERLAPPEDWINDOW | PF_WS_VISIBLE, 0, 0, 200, 200);
  PF_HWND field = make_window("Field", PF_WS_CHILD | PF_WS_VISIBLE, 0, 0, 20, 20, top);
  pf_set_focus(field);
  pf_show_window(field, PF_SW_HIDE);
  EXPECT_EQ(pf_get_focus(), top);
  // Showing the field again does not give the focus back, so it is set once more before the
  // destroy case is tried.
  pf_show_window(field, PF_SW_SHOWNA);
  pf_set_focus(field);
  pf_destroy_window(field);
  EXPECT_EQ(pf_get_focus(), top);
}

TEST_F(Focus, TheCaptureTellsTheWindowThatLosesIt) {
  PF_HWND first = make_window("First", PF_WS_POPUP, 0, 0, 10, 10);
  PF_HWND second = make_window("Second", PF_WS_POPUP, 0, 0, 10, 10);
  EXPECT_EQ(pf_set_capture(first), nullptr);
  EXPECT_EQ(pf_set_capture(second), first);
  EXPECT_EQ(pf_get_capture(), second);
  pf_release_capture();
  EXPECT_EQ(pf_get_capture(), nullptr);
  // First loses the capture to Second, and Second loses it by the release, so each window is told
  // once.
  EXPECT_EQ(kit_trace_lines({PF_WM_CAPTURECHANGED}), (Lines{"First WM_CAPTURECHANGED", "Second WM_CAPTURECHANGED"}));
  pf_set_capture(first);
  pf_destroy_window(first);
  EXPECT_EQ(pf_get_capture(), nullptr) << "a destroyed window keeps no capture";
}

}  // namespace
