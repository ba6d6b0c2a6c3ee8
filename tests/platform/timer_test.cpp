// Timers on the virtual clock: a timer fires when its time has come and nothing else waits,
// missed periods do not pile up, and timers end with KillTimer and with their window.
#include "platform/timer.h"
#include "platform/clock.h"
#include "platform_helpers.h"

namespace {

// Each test sets timers, moves the virtual clock by hand with kit_advance and then asks through
// timer_waits whether a timer message has come, so nothing depends on real time. The fixture gives
// every test one small hidden window to own its timers. The order of calls matters: a timer counts
// from the clock value at which it was set, and a message taken once is gone from the queue.
class Timer : public KitTest {
 protected:
  PF_HWND hwnd = nullptr;
  void SetUp() override {
    KitTest::SetUp();
    register_test_class("Ticks");
    hwnd = make_window("Ticks", PF_WS_POPUP, 0, 0, 10, 10);
  }
  // The filter lets only WM_TIMER through, and PM_REMOVE takes the message out, so a second call
  // tells whether another timer is due. The id is written only when a message was found.
  bool timer_waits(uintptr_t *id = nullptr) {
    PF_MSG msg;
    if (!pf_peek_message(&msg, nullptr, PF_WM_TIMER, PF_WM_TIMER, PF_PM_REMOVE)) return false;
    if (id) *id = msg.wParam;
    return true;
  }
};

TEST_F(Timer, FiresOnTheVirtualClock) {
  ASSERT_EQ(pf_set_timer(hwnd, 1, 100, nullptr), 1u);
  kit_advance(99);
  EXPECT_FALSE(timer_waits());
  kit_advance(1);
  uintptr_t id = 0;
  EXPECT_TRUE(timer_waits(&id));
  EXPECT_EQ(id, 1u);
  EXPECT_FALSE(timer_waits()) << "the period starts again";
}

TEST_F(Timer, AGetMessageLoopWaitsForTheTimerThroughTheScript) {
  pf_set_timer(hwnd, 2, 250, nullptr);
  kit_later([] { kit_advance(100); });
  kit_later([] { kit_advance(200); });
  PF_MSG msg;
  ASSERT_EQ(pf_get_message(&msg, nullptr, 0, 0), 1);
  EXPECT_EQ(msg.message, (PF_UINT)PF_WM_TIMER);
  EXPECT_EQ(msg.hwnd, hwnd);
  // The timer is due at 250, but the clock moves in scripted steps of 100 and 200, so the waiting
  // loop first sees it due at 300.
  EXPECT_EQ(kit_now() - 1000000, 300);
}

TEST_F(Timer, MissedPeriodsDoNotPileUp) {
  pf_set_timer(hwnd, 1, 10, nullptr);
  // A hundred periods of 10 pass here, yet just one message may wait.
  kit_advance(1000);
  EXPECT_TRUE(timer_waits());
  EXPECT_FALSE(timer_waits());
}

TEST_F(Timer, TheEarliestDueTimerComesFirst) {
  pf_set_timer(hwnd, 1, 300, nullptr);
  pf_set_timer(hwnd, 2, 100, nullptr);
  // Both timers are overdue at 400. The one due at 100 has to come before the one due at 300,
  // though it was set later and has the higher id.
  kit_advance(400);
  uintptr_t first = 0, second = 0;
  EXPECT_TRUE(timer_waits(&first));
  EXPECT_TRUE(timer_waits(&second));
  EXPECT_EQ(first, 2u);
  EXPECT_EQ(second, 1u);
}

TEST_F(Timer, KilledTimersAndTimersOfDestroyedWindowsStop) {
  pf_set_timer(hwnd, 1, 10, nullptr);
  EXPECT_TRUE(pf_kill_timer(hwnd, 1));
  EXPECT_FALSE(pf_kill_timer(hwnd, 1));
  // This timer is never killed, so only the end of its window can stop it.
  pf_set_timer(hwnd, 2, 10, nullptr);
  pf_destroy_window(hwnd);
  kit_advance(100);
  EXPECT_FALSE(timer_waits());
}

TEST_F(Timer, SettingAgainRestartsThePeriod) {
  pf_set_timer(hwnd, 1, 100, nullptr);
  kit_advance(80);
  pf_set_timer(hwnd, 1, 100, nullptr);
  // Now 160 have passed since the first call but only 80 since the second. The 20 that follow
  // complete the new period of 100.
  kit_advance(80);
  EXPECT_FALSE(timer_waits());
  kit_advance(20);
  EXPECT_TRUE(timer_waits());
}

TEST_F(Timer, ATimerProcedureRunsWhenItsMessageIsDispatched) {
  // Static, because a member function of a local struct cannot reach the automatic variables of
  // the test.
  static std::vector<uintptr_t> calls;
  struct Local {
    static void tick(PF_HWND, PF_UINT message, uintptr_t id, uint32_t) {
      if (message == PF_WM_TIMER) calls.push_back(id);
    }
  };
  uintptr_t first = pf_set_timer(nullptr, 0, 50, Local::tick);
  uintptr_t second = pf_set_timer(nullptr, 0, 50, Local::tick);
  EXPECT_NE(first, 0u);
  EXPECT_NE(first, second) << "timers of no window get ids of their own";
  kit_advance(50);
  kit_dispatch_pending();
  EXPECT_EQ(calls, (std::vector<uintptr_t>{first, second}));
  PF_MSG forged = {};
  forged.message = PF_WM_TIMER;
  forged.wParam = 99;
  // The procedure itself is a real one, so the count can stay at 2 only if dispatching looks for a
  // live timer first.
  forged.lParam = (PF_LPARAM)Local::tick;
  pf_dispatch_message(&forged);
  EXPECT_EQ(calls.size(), 2u) << "a procedure of no live timer is not called";
}

TEST_F(Timer, TimersRunOutAtTheCapacity) {
  pf_timer_set_capacity(1);
  EXPECT_NE(pf_set_timer(hwnd, 1, 10, nullptr), 0u);
  EXPECT_NE(pf_set_timer(hwnd, 1, 20, nullptr), 0u) << "setting the same timer again takes no place";
  EXPECT_EQ(pf_set_timer(hwnd, 2, 10, nullptr), 0u);
  EXPECT_EQ(pf_get_last_error(), (uint32_t)PF_ERROR_NO_SYSTEM_RESOURCES);
}

TEST_F(Timer, SleepAndTickCountUseTheLayersClock) {
  uint32_t before = pf_get_tick_count();
  pf_sleep(40);
  EXPECT_EQ(pf_get_tick_count() - before, 40u);
}

}  // namespace
