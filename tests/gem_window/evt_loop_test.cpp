// The modal loop and the loops that poll: a modal loop entered with the button held ends at
// its release (also a drag whose quick click was over before the drag began); keys, motion and timer events reach their
// callbacks; a quit taken by a nested loop ends the outer one too; a release wait polls the host without dispatching
// messages; rubber and drag boxes follow the mouse.
#include <gtest/gtest.h>

#include "gem/objects/alert.h"
#include "gem/window/evt_mouse.h"
#include "gem/window/win_open.h"
#include "gem/window/win_title.h"
#include "gem_fixture.h"
#include "platform/input.h"
#include "platform/keys.h"
#include "platform/testkit/kit_trace.h"
#include "platform/timer.h"

namespace {

class EvtLoop : public GemWindowTest {
 protected:
  WINDOW_RECORD *window = nullptr;
  void SetUp() override {
    GemWindowTest::SetUp();
    ASSERT_TRUE(frame_create());
    WINDOW_RECORD *desktop = win_create(WC_NAME, WIN_ID_DESKTOP);
    win_set_title(desktop, "Varn");
    win_open(desktop);
    // The layer's event loop makes the MDI client; here the loops run without it.
    window = win_create(WC_NAME | WC_CLOSER | WC_MOVER, 0);
    win_set_title(window, "modal");
    window->state |= WIN_ST_TOP_LEVEL;
    window->requested = {100, 100, 200, 120};
    ASSERT_TRUE(win_open(window));
    kit_dispatch_pending();
  }
  PF_POINT at(int x, int y) { return kit_screen_point(window->ws->window, x, y); }

 public:
  static std::vector<std::string> seen;
};
std::vector<std::string> EvtLoop::seen;

int button_ends(EVT_RECORD *e, void *) {
  EvtLoop::seen.push_back("button " + std::to_string(e->x) + "," + std::to_string(e->y) + " " +
                          std::to_string(e->button) + " " + std::to_string(e->clicks));
  return 1;
}
int motion_goes_on(EVT_RECORD *e, void *) {
  EvtLoop::seen.push_back("motion " + std::to_string(e->x) + "," + std::to_string(e->y));
  return 0;
}
int key_ends(EVT_RECORD *e, void *) {
  EvtLoop::seen.push_back("key " + std::to_string(e->key));
  return 1;
}

// Entered with the left button held (a drag starts so), presses do not count: the release
// does, with button 0.
TEST_F(EvtLoop, EnteredWithTheButtonHeldEndsAtTheRelease) {
  seen.clear();
  PF_POINT p = at(10, 10);
  kit_button_down(PF_BUTTON_LEFT, p.x, p.y);
  kit_dispatch_pending();
  kit_later([this] {
    PF_POINT q = at(30, 20);
    kit_move(q.x, q.y);
  });
  kit_later([this] {
    PF_POINT q = at(30, 20);
    kit_button_up(PF_BUTTON_LEFT, q.x, q.y);
  });
  EXPECT_EQ(evt_loop(window->ws, nullptr, button_ends, motion_goes_on, nullptr, nullptr, 1), 1);
  EXPECT_EQ(seen, (std::vector<std::string>{"motion 30,20", "button 30,20 0 1"}));
}

// A window's button slot starts a drag for a press whose button it sees held, and the user lets
// go before the drag's loop starts: the loop ends at that release, and the second click of a
// double click stays for the window, which sees it as the double click it is.
TEST_F(EvtLoop, ADragFromAQuickClickEndsAtItsRelease) {
  seen.clear();
  static PF_POINT p;
  p = at(10, 10);
  window->callbacks.wc_button = [](WINDOW_RECORD *record, EVT_RECORD *event) {
    seen.push_back("press " + std::to_string(event->clicks) + ((event->buttons & 1) ? " held" : ""));
    if (event->clicks == 1 && (event->buttons & 1)) {
      kit_button_up(PF_BUTTON_LEFT, p.x, p.y);
      evt_loop(record->ws, nullptr, button_ends, nullptr, nullptr, nullptr, 1);
    }
    return 0;
  };
  kit_later([] { kit_button_down(PF_BUTTON_LEFT, p.x, p.y); });
  kit_later([] {
    kit_advance(60);
    kit_click(PF_BUTTON_LEFT, p.x, p.y);
  });
  kit_later([] { pf_post_quit_message(0); });
  kit_run_loop();
  EXPECT_EQ(seen, (std::vector<std::string>{"press 1 held", "button 10,10 0 1", "press 2"}));
  window->callbacks.wc_button = nullptr;
}

// Without a button held, the press counts with its button and clicks; a key ends the loop
// when there is no key callback or the callback says so.
TEST_F(EvtLoop, PressesAndKeys) {
  seen.clear();
  kit_later([this] {
    PF_POINT q = at(5, 6);
    kit_click(PF_BUTTON_RIGHT, q.x, q.y);
  });
  EXPECT_EQ(evt_loop(window->ws, nullptr, button_ends, nullptr, nullptr, nullptr, 0), 1);
  EXPECT_EQ(seen, (std::vector<std::string>{"button 5,6 2 1"}));
  seen.clear();
  kit_later([] { kit_key(PF_VK_ESCAPE, "\x1b"); });
  EXPECT_EQ(evt_loop(window->ws, key_ends, nullptr, nullptr, nullptr, nullptr, 0), 1);
  EXPECT_EQ(seen, (std::vector<std::string>{"key 283"}));
  // A key without a key callback ends the loop too.
  kit_later([] { kit_key(PF_VK_RETURN, "\r"); });
  EXPECT_EQ(evt_loop(window->ws, nullptr, button_ends, nullptr, nullptr, nullptr, 0), 1);
}

int timer_counts(EVT_RECORD *, void *user) { return ++*(int *)user == 3; }

// Timer 2 runs at the double-click interval only while the loop runs.
TEST_F(EvtLoop, TimerTwoEndsWithTheLoop) {
  int ticks = 0;
  kit_later([] { kit_advance(100); });
  kit_later([] { kit_advance(100); });
  kit_later([] { kit_advance(100); });
  EXPECT_EQ(evt_loop(window->ws, nullptr, nullptr, nullptr, timer_counts, &ticks, 0), 1);
  EXPECT_EQ(ticks, 3);
  EXPECT_FALSE(pf_kill_timer(window->ws->window, 2));  // killed already
}

// A refused timer: "Retry" or "Abort"; Abort returns 0 at once.
TEST_F(EvtLoop, NoTimerLeftAndAbort) {
  static int alerts = 0;
  alerts = 0;
  FORM_ALERT_FN saved = alert_set_form_hook([](int, const char *) {
    alerts++;
    return 2;
  });
  pf_timer_set_capacity(0);
  int ticks = 0;
  EXPECT_EQ(evt_loop(window->ws, nullptr, nullptr, nullptr, timer_counts, &ticks, 0), 0);
  EXPECT_EQ(alerts, 1);
  pf_timer_set_capacity(10000);
  alert_set_form_hook(saved);
}

// The window goes while the loop runs: 0.
TEST_F(EvtLoop, TheWindowGoes) {
  kit_later([this] { pf_post_message(window->ws->window, PF_WM_CLOSE, 0, 0); });
  EXPECT_EQ(evt_loop(window->ws, nullptr, button_ends, nullptr, nullptr, nullptr, 0), 0);
}

// A quit taken by a nested loop ends the outer loop as well.
TEST_F(EvtLoop, QuitFromANestedLoop) {
  static WINDOW_RECORD *modal;
  static int after_nested = 0;
  modal = window;
  after_nested = 0;
  int loops = 0;
  static int *loops_seen;
  loops_seen = &loops;
  kit_later([] {
    // Inside a callback of the application loop, a modal loop runs; quit arrives in it.
    pf_post_message(modal->ws->window, PF_WM_USER, 0, 0);
  });
  modal->callbacks.wc_redraw = nullptr;
  static PF_WNDPROC saved;
  saved = (PF_WNDPROC)pf_get_window_long_ptr(modal->ws->window, PF_GWLP_WNDPROC);
  pf_set_window_long_ptr(
      modal->ws->window, PF_GWLP_WNDPROC,
      (intptr_t) + [](PF_HWND hwnd, PF_UINT message, PF_WPARAM wParam, PF_LPARAM lParam) -> PF_LRESULT {
        if (message != PF_WM_USER) return pf_call_window_proc(saved, hwnd, message, wParam, lParam);
        kit_later([] { pf_post_quit_message(0); });
        (*loops_seen)++;
        int result = evt_loop(modal->ws, nullptr, button_ends, nullptr, nullptr, nullptr, 0);
        after_nested = result == 0 ? 1 : -1;
        return 0;
      });
  event_loop();
  EXPECT_EQ(loops, 1);
  EXPECT_EQ(after_nested, 1);  // the nested loop ended on the quit with 0
  EXPECT_EQ(event_loop_depth(), 0);
  EXPECT_EQ(kit_script_left(), 0u);
}

// A release wait polls the live state: the host delivers its input, no message is dispatched.
TEST_F(EvtLoop, ReleaseWaitPollsWithoutDispatching) {
  PF_POINT p = at(10, 10);
  kit_button_down(PF_BUTTON_LEFT, p.x, p.y);
  kit_dispatch_pending();
  pf_post_message(window->ws->window, PF_WM_USER + 5, 0, 0);
  kit_later_poll([p] { kit_button_up(PF_BUTTON_LEFT, p.x, p.y); });
  kit_trace_clear();
  EXPECT_EQ(evt_wait_release(1), 0);
  EXPECT_TRUE(kit_trace_lines({PF_WM_USER + 5, PF_WM_LBUTTONUP}).empty());
  EXPECT_EQ(kit_script_left(), 0u);
  EXPECT_EQ(evt_wait_release(0), 0);
}

// The rubber box follows the pointer from its start and never goes below the minimums.
TEST_F(EvtLoop, RubberBoxFollowsThePointer) {
  PF_POINT p = at(20, 20);
  kit_move(p.x, p.y);
  kit_button_down(PF_BUTTON_LEFT, p.x, p.y);
  kit_dispatch_pending();
  kit_later([this] {
    PF_POINT q = at(80, 25);
    kit_move(q.x, q.y);
  });
  kit_later([this] {
    PF_POINT q = at(90, 70);
    kit_move(q.x, q.y);
    kit_button_up(PF_BUTTON_LEFT, q.x, q.y);
  });
  int16_t w = 0, h = 0;
  EXPECT_EQ(evt_rubber_box(window->ws, 20, 20, 16, 16, &w, &h), 1);
  EXPECT_EQ(w, 70);
  EXPECT_EQ(h, 50);
}

// The drag box moves with the pointer while the button is held, kept inside the bounds.
TEST_F(EvtLoop, DragBoxStaysInsideItsBounds) {
  PF_POINT p = at(50, 50);
  kit_move(p.x, p.y);
  kit_button_down(PF_BUTTON_LEFT, p.x, p.y);
  kit_dispatch_pending();
  kit_later_poll([this] {
    PF_POINT q = at(70, 55);
    kit_move(q.x, q.y);
  });
  kit_later_poll([this] {
    PF_POINT q = at(190, 200);
    kit_move(q.x, q.y);
  });
  kit_later_poll([this] {
    PF_POINT q = at(190, 200);
    kit_button_up(PF_BUTTON_LEFT, q.x, q.y);
  });
  GRECT box = {40, 40, 30, 20};
  GRECT bounds = {0, 0, 200, 120};
  EXPECT_EQ(evt_drag_box(window->ws, &box, &bounds), 1);
  EXPECT_EQ(box.g_x, 170);
  EXPECT_EQ(box.g_y, 100);
  EXPECT_EQ(kit_script_left(), 0u);
}

}  // namespace
