// The dialog manager on the test kit: dialogs run modally in dialog windows and as non-modal
// windows, their callbacks, the cancel object found in the tree, the title shown in the
// caption, the timer ending a dialog, placement at the mouse, a dialog that cannot be made,
// and the owner window below a modal dialog.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "dialog_fixture.h"
#include "gem/objects/obj_find.h"
#include "gem/window/win_close.h"
#include "gem/window/win_open.h"
#include "gem/window/win_record.h"
#include "gem/window/win_rect.h"
#include "gem/window/win_title.h"
#include "platform/input.h"
#include "platform/window_paint.h"
#include "resource/spec.h"

namespace {

// Runs dialogs both ways the manager offers and compares what the callbacks recorded here, in
// order. A modal dlg_do does not return until its dialog has ended, so the user's actions are
// queued with kit_later before the call. With settings.dialwind at 1, dlg_do returns the open
// window at once and the test acts on it afterwards. SetUp empties this record and builds a fresh
// tree, which matters because a run hides the title and moves the children.
std::vector<std::string> seen;

void on_init(DLG_STATE *) { seen.push_back("init"); }
void on_exit(DLG_STATE *) { seen.push_back("exit"); }
// The entry also tells whether the caller's pointer arrived: "close 4 user" with one, "close -2"
// for a timer end without one.
void on_close(void *user, int exit_object) {
  seen.push_back("close " + std::to_string(exit_object) + (user ? " user" : ""));
}
int16_t refuse_all(DLG_STATE *, int) { return -1; }

enum { TITLE_EXT = 31 << 8 };

class DialogManager : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    seen.clear();
    root = b.add(-1, G_BOX, 0, 0, 240, 120, 0, 0, 0x00011100);
    // The title ends at y 4 + 16 = 20, which matches the 20 pixels that the children move up and
    // the root loses once it is hidden.
    title = b.add_ted(root, G_TEXT | TITLE_EXT, " Options $Options", "", "", 8, 4, 200, 16);
    field = b.add(root, G_BOX, 20, 40, 60, 20, 0, 0, 0x00011171);
    ok = b.add_string(root, G_BUTTON, "OK", 20, 90, 60, 20, OF_SELECTABLE | OF_DEFAULT | OF_EXIT);
    // This button and the next carry the extension, OK does not: the search for the cancel object
    // has to pass over OK and stop here, before Close.
    cancel = b.add_string(root, G_BUTTON | TITLE_EXT, "Cancel", 90, 90, 60, 20, OF_SELECTABLE | OF_EXIT);
    other = b.add_string(root, G_BUTTON | TITLE_EXT, "Close", 160, 90, 60, 20, OF_SELECTABLE | OF_EXIT);
    tree = b.tree();
  }
  TreeBuilder b;
  OBJECT *tree = nullptr;
  int root = 0, title = 0, field = 0, ok = 0, cancel = 0, other = 0;
};

TEST_F(DialogManager, AModalDialogRunsInADialogWindowUntilItsCloseBox) {
  int16_t exit_object = -1;
  std::string shown_caption;
  bool frame_enabled = true;
  unsigned inside = 0;
  int depth = 0;
  // Runs inside dlg_do, while the dialog window exists, so the values are copied out here and
  // checked after the return.
  kit_later([&] {
    depth = dlgwin_depth;
    shown_caption = caption(dlgwin_top);
    frame_enabled = pf_is_window_enabled(win_layer.frame);
    // The field box lies 20 pixels higher than in the tree: the title went into the caption;
    // the root is outlined (3 pixels).
    inside = pixel(dlgwin_top, 3 + 25, 3 + 40 - 20 + 5);
    close_top();
  });
  char user = 0;
  EXPECT_EQ(dlg_do(tree, nullptr, &exit_object, 0, on_close, on_init, on_exit, &user), nullptr);
  EXPECT_EQ(depth, 1);
  EXPECT_EQ(shown_caption, " Options ");
  EXPECT_FALSE(frame_enabled);
  EXPECT_EQ(inside, 0x000000u) << "the black field box";
  EXPECT_EQ(exit_object, cancel) << "the first cancel button in tree order";
  EXPECT_EQ(seen, (std::vector<std::string>{"init", "init", "exit", "close " + std::to_string(cancel) + " user"}));
  EXPECT_TRUE(pf_is_window_enabled(win_layer.frame));
  EXPECT_EQ(dlgwin_depth, 0);
  EXPECT_EQ(dlgwin_caption, nullptr);
  // The changes to the tree outlast the run: a later dialog on the same tree starts with the title
  // hidden, the field at 40 - 20 = 20 and the height at 120 - 20 = 100.
  EXPECT_TRUE(tree[title].ob_flags & OF_HIDETREE);
  EXPECT_EQ(tree[field].ob_y, 20) << "children moved up by the title";
  EXPECT_EQ(tree[0].ob_height, 100);
}

// The close is the same as in the test before, but exit_object stays at -1 instead of becoming the
// cancel button: a modal run does not write the variable unless a close callback is given.
TEST_F(DialogManager, WithoutACloseCallbackTheCallersVariableKeepsItsValue) {
  int16_t exit_object = -1;
  kit_later([] { close_top(); });
  EXPECT_EQ(dlg_do(tree, nullptr, &exit_object, 0, nullptr, nullptr, nullptr, nullptr), nullptr);
  EXPECT_EQ(exit_object, -1);
}

int16_t ticks = 0;
int16_t second_tick_ends(DLG_STATE *, int) { return ++ticks >= 2; }

TEST_F(DialogManager, ATimerCallbackEndsTheDialogWithMinusTwoAndNoObjectLosesSelected) {
  // Set beforehand to show that the end by timer leaves it alone: -2 names no object whose
  // selection could be cleared.
  tree[ok].ob_state |= OS_SELECTED;
  DLG_STATE state;
  dlg_state_init(&state, tree, 0, nullptr, nullptr);
  EXPECT_EQ(state.requested_edit, 1) << "start 0 puts the cursor request on object 1";
  state.timer_period = 150;
  state.timer_callback = second_tick_ends;
  state.close = on_close;
  ticks = 0;
  // Two periods of 150 need 300 on the kit's clock; six steps of 100 give up to 600, enough for
  // both ticks even if each is noticed late.
  for (int k = 0; k < 6; k++) kit_later([] { kit_advance(100); });
  int64_t start = kit_now();
  EXPECT_EQ(dlg_run(&state), DLG_EXIT_TIMER);
  EXPECT_EQ(ticks, 2);
  EXPECT_GE(kit_now() - start, 300);
  EXPECT_TRUE(tree[ok].ob_state & OS_SELECTED);
  EXPECT_EQ(seen, (std::vector<std::string>{"close -2"}));
  EXPECT_EQ(dlgwin_depth, 0);
}

// The failure path skips init and exit, passes -1 to the close callback and leaves exit_object at
// 3, so the callback is where a caller learns that nothing ran.
TEST_F(DialogManager, ADialogThatCannotBeMadeStillCallsItsCloseCallbackOnce) {
  int16_t exit_object = 3;
  ::testing::internal::CaptureStdout();
  char user = 0;
  EXPECT_EQ(dlg_do(nullptr, nullptr, &exit_object, 0, on_close, on_init, on_exit, &user), nullptr);
  std::string log = ::testing::internal::GetCapturedStdout();
  EXPECT_NE(log.find("without a tree"), std::string::npos) << log;
  EXPECT_EQ(seen, (std::vector<std::string>{"close -1 user"}));
  EXPECT_EQ(exit_object, 3);
  EXPECT_EQ(dlgwin_depth, 0);
}

TEST_F(DialogManager, PlacedAtTheMouseNearACornerTheDialogStaysOnTheScreen) {
  settings.dialmode = 2;
  // Half the dialog is 120 by 60, so centring alone would put the right edge at 1020 + 120 = 1140
  // for the first point and the left edge at 2 - 120 = -118 for the second, both off the 1024 by
  // 768 screen.
  struct CORNER {
    int x, y;
  } corners[] = {{1020, 765}, {2, 3}, {1023, 0}};
  for (const CORNER &c : corners) {
    kit_move(c.x, c.y);
    GRECT r;
    dlg_center(tree, &r);
    EXPECT_GE(r.g_x, 0);
    EXPECT_GE(r.g_y, 0);
    EXPECT_LE(r.g_x + r.g_w, 1024);
    EXPECT_LE(r.g_y + r.g_h, 768);
    GRECT extent;
    obj_extent(tree, 0, &extent);
    EXPECT_EQ(extent.g_x, r.g_x) << "the root moved with the rectangle";
    EXPECT_EQ(extent.g_y, r.g_y);
  }
  kit_move(500, 400);
  GRECT r;
  dlg_center(tree, &r);
  EXPECT_EQ(r.g_x, 500 - 120);
  EXPECT_EQ(r.g_y, 400 - 60);
}

TEST_F(DialogManager, AsAWindowTheDialogLivesOnAndItsCloserReportsTheFirstCancelButton) {
  settings.dialwind = 1;
  int16_t exit_object = -1;
  char user = 0;
  WINDOW_RECORD *window = dlg_do(tree, nullptr, &exit_object, 0, on_close, on_init, on_exit, &user);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(exit_object, -1) << "not written: the dialog goes on";
  EXPECT_EQ(window->open_count, 1);
  EXPECT_EQ(caption(window->ws->window), "Options") << "the hidden title, blanks trimmed";
  EXPECT_TRUE(seen.empty() || seen.front() == "init");
  EXPECT_EQ(std::count(seen.begin(), seen.end(), "close " + std::to_string(cancel) + " user"), 0);
  kit_dispatch_pending();
  // The work area shows the tree: the black field box 20 pixels up, with the title gone.
  EXPECT_EQ(pixel(window->ws->window, window->ws->origin_x + 25, window->ws->origin_y + 25), 0x000000u);
  EXPECT_EQ(dlgwin_depth, 0) << "no dialog window: a window of its own";
  EXPECT_TRUE(pf_is_window_enabled(win_layer.frame));
  // The second argument 0 stands for a close by the user, 1 for one ordered by the program, which
  // a filter cannot stop.
  EXPECT_EQ(win_close(window, 0), 1) << "the user's close";
  EXPECT_EQ(seen.back(), "close " + std::to_string(cancel) + " user");
  EXPECT_EQ(std::count(seen.begin(), seen.end(), "close " + std::to_string(cancel) + " user"), 1);
  // In this mode the choice reaches the caller through the callback alone. The window record
  // outlives the close, so its fields can still be read here.
  EXPECT_EQ(exit_object, -1);
  EXPECT_EQ(window->owner_data, nullptr);
}

// A click on an exit of a dialog window closes that window and nothing else: the window
// system takes a button slot's non-zero result as the frame's close.
TEST_F(DialogManager, AClickOnAnExitOfADialogWindowClosesOnlyThatWindow) {
  settings.dialwind = 1;
  static int frame_closes;
  frame_closes = 0;
  WIN_CLOSE_ALL_HOOK previous = win_set_close_all_hook([]() -> int {
    frame_closes++;
    return 0;
  });
  WINDOW_RECORD *window = dlg_do(tree, nullptr, nullptr, 0, on_close, nullptr, nullptr, nullptr);
  ASSERT_NE(window, nullptr);
  kit_dispatch_pending();
  // The root stands where the work area shows it.
  int16_t x, y;
  // Asks the tree for the button's place instead of using 20, 90, because opening the window has
  // moved the objects. The 4 pixels added put the click inside the 60 by 20 button.
  objc_offset(tree, static_cast<int16_t>(ok), &x, &y);
  PF_POINT p = kit_screen_point(window->ws->window, x + 4, y + 4);
  kit_click(PF_BUTTON_LEFT, p.x, p.y);
  kit_dispatch_pending();
  win_set_close_all_hook(previous);
  EXPECT_EQ(seen.back(), "close " + std::to_string(ok));
  EXPECT_EQ(window->open_count, 0);
  EXPECT_EQ(frame_closes, 0) << "the frame was not asked to close";
  EXPECT_NE(win_layer.frame, nullptr);
}

TEST_F(DialogManager, AFilterCanRefuseTheUsersClose) {
  settings.dialwind = 1;
  WINDOW_RECORD *window = dlg_do(tree, refuse_all, nullptr, 0, on_close, nullptr, nullptr, nullptr);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(win_close(window, 0), 0);
  EXPECT_EQ(window->open_count, 1);
  EXPECT_TRUE(seen.empty());
  EXPECT_EQ(win_close(window, 1), 1) << "a close the dialog orders itself goes on";
  EXPECT_EQ(seen, (std::vector<std::string>{"close " + std::to_string(cancel)}));
}

TEST_F(DialogManager, AClosedDialogWindowReopensWhereItWas) {
  settings.dialwind = 1;
  settings.dialmode = 1;
  WINDOW_RECORD *window = dlg_do(tree, nullptr, nullptr, 0, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(window, nullptr);
  PF_RECT outer;
  pf_get_window_rect(window->ws->window, &outer);
  pf_move_window(window->ws->window, 150, 130, outer.right - outer.left, outer.bottom - outer.top, 1);
  kit_dispatch_pending();
  PF_POINT work = client_origin(window->ws->window);
  ASSERT_EQ(win_close(window, 0), 1);
  GRECT extent;
  obj_extent(tree, 0, &extent);
  EXPECT_EQ(extent.g_x, work.x) << "the tree takes the place of the work area";
  EXPECT_EQ(extent.g_y, work.y);
  // The root now holds the position of the work area, not of the frame, so reopening has to allow
  // for the borders to arrive at an outer corner of 150, 130.
  window = dlg_do(tree, nullptr, nullptr, 0, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(window, nullptr);
  pf_get_window_rect(window->ws->window, &outer);
  EXPECT_EQ(outer.left, 150) << "where it was left";
  EXPECT_EQ(outer.top, 130);
  win_close(window, 1);
}

int owner_paints = 0;
int owner_clicks = 0;
void owner_redraw(WINDOW_RECORD *, const GRECT *) { owner_paints++; }
int owner_button(WINDOW_RECORD *, EVT_RECORD *) {
  owner_clicks++;
  return 1;
}

TEST_F(DialogManager, TheWindowBelowAModalDialogRepaintsButTakesNoClick) {
  make_client();
  WINDOW_RECORD *owner = win_create(WC_NAME, 0);
  ASSERT_NE(owner, nullptr);
  win_set_title(owner, "owner");
  owner->requested = {10, 10, 300, 200};
  owner->callbacks.wc_redraw = owner_redraw;
  owner->callbacks.wc_button = owner_button;
  ASSERT_TRUE(win_open(owner));
  kit_dispatch_pending();
  // Opening the window has already painted it, so the counts start from zero only now.
  owner_paints = owner_clicks = 0;
  PF_HWND hwnd = owner->ws->window;
  // Three steps are queued in the order they must run: the repaint and the click have to happen
  // while the dialog is open, and the close comes last.
  kit_later([&] { pf_invalidate_rect(hwnd, nullptr, 1); });
  kit_later([&] {
    PF_POINT p = kit_screen_point(hwnd, 5, 5);
    kit_click(PF_BUTTON_LEFT, p.x, p.y);
  });
  kit_later([] { close_top(); });
  dlg_do(tree, nullptr, nullptr, 0, nullptr, nullptr, nullptr, nullptr);
  EXPECT_GE(owner_paints, 1) << "it repainted while the dialog was open";
  EXPECT_EQ(owner_clicks, 0) << "it took no click";
  EXPECT_TRUE(pf_is_window_enabled(win_layer.frame));
}

}  // namespace

namespace {

int16_t end_now(DLG_STATE *, int) { return 1; }

TEST_F(DialogManager, AWindowDialogsTimerEndsItAndItsTitleFollowsTheTitleObject) {
  settings.dialwind = 1;
  // dlg_create gives the state before there is a window, so the timer can be set up first;
  // dlg_close then opens the window and returns it.
  DLG_STATE *state = dlg_create(tree, nullptr, nullptr, 0, on_close, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(state, nullptr);
  state->timer_period = 100;
  state->timer_remaining = 100;
  state->timer_callback = end_now;
  WINDOW_RECORD *window = dlg_close(state, nullptr);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(caption(window->ws->window), "Options");
  // The new text is as long as the old one, 17 characters, so it fits the buffer; a longer one
  // could run past its end.
  std::strcpy(tree[title].ob_spec.tedinfo->te_ptext, " Colours $Colours");
  dlg_set_title(state);
  EXPECT_EQ(caption(window->ws->window), "Colours");
  EVT_RECORD event = {};
  // The timer slot is called by hand, so the result does not depend on the clock; end_now takes
  // effect at the second call.
  window->callbacks.wc_timer(window, &event);
  EXPECT_EQ(window->open_count, 1) << "the first tick only counts down";
  window->callbacks.wc_timer(window, &event);
  EXPECT_EQ(window->open_count, 0);
  EXPECT_EQ(seen, (std::vector<std::string>{"close -2"}));
}

}  // namespace

namespace {

TEST_F(DialogManager, ANestedDialogDisablesTheOuterOneUntilItEnds) {
  TreeBuilder inner_builder;
  inner_builder.add(-1, G_BOX, 0, 0, 100, 60, 0, 0, 0x00011100);
  OBJECT *inner = inner_builder.tree();
  PF_HWND outer_window = nullptr;
  bool outer_enabled_inside = true, outer_enabled_after = false, frame_enabled = true;
  int depth_inside = 0;
  kit_later([&] {
    outer_window = dlgwin_top;
    // Queued from within the outer dialog's step, so it runs in the loop of the inner dlg_do while
    // both windows are open.
    kit_later([&] {
      depth_inside = dlgwin_depth;
      outer_enabled_inside = pf_is_window_enabled(outer_window);
      close_top();
    });
    dlg_do(inner, nullptr, nullptr, 0, nullptr, nullptr, nullptr, nullptr);
    outer_enabled_after = pf_is_window_enabled(outer_window);
    frame_enabled = pf_is_window_enabled(win_layer.frame);
    close_top();
  });
  dlg_do(tree, nullptr, nullptr, 0, nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(depth_inside, 2);
  EXPECT_FALSE(outer_enabled_inside);
  EXPECT_TRUE(outer_enabled_after);
  EXPECT_FALSE(frame_enabled) << "the outer dialog still holds the frame";
  EXPECT_TRUE(pf_is_window_enabled(win_layer.frame));
  EXPECT_EQ(dlgwin_depth, 0);
}

}  // namespace
