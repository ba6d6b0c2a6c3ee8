// The message queue: the order of posted, input, paint and timer messages, peek with and
// without removing and its filters, the quit that nested loops leave for the outer ones,
// translation of keys into characters, and the message time and position.
#include "platform/clock.h"
#include "platform/timer.h"
#include "platform_helpers.h"

namespace {

// Checks the order and the filters of the message queue against a visible popup of 200 x 100 at
// (100,100), made anew for each test. A test fills the queue with posts, scripted input, invalid
// areas or timers, then takes messages out and compares their numbers. Setting up dispatches what
// the new window caused, so a test starts from a drained queue. Tests that need to watch a window
// procedure register one of their own, which reports through static variables.
class Queue : public KitTest {
 protected:
  PF_HWND hwnd = nullptr;
  void SetUp() override {
    KitTest::SetUp();
    // The class style is needed for double clicks: without it the second press would come as a
    // plain button down.
    register_test_class("Main", pf_def_window_proc, PF_CS_DBLCLKS);
    // With the corner at (100,100), the screen point (150,150) used by the clicks is client point
    // (50,50).
    hwnd = make_window("Main", PF_WS_POPUP | PF_WS_VISIBLE, 100, 100, 200, 100);
    kit_dispatch_pending();  // the first paint
  }
  // Removes messages until the queue is empty and returns their numbers in the order they came.
  std::vector<PF_UINT> take_all() {
    std::vector<PF_UINT> taken;
    PF_MSG msg;
    while (pf_peek_message(&msg, nullptr, 0, 0, PF_PM_REMOVE)) {
      taken.push_back(msg.message);
      // A quit is answered again at each peek, so the loop has to stop at it. The count stops a
      // message that keeps coming back: the loop ends with the 21st at the latest.
      if (msg.message == PF_WM_QUIT || taken.size() > 20) break;
      // A paint is not stored but made for as long as the window has an invalid area, so removing
      // it is not enough; validating ends it.
      if (msg.message == PF_WM_PAINT) pf_validate_rect(msg.hwnd, nullptr);
    }
    return taken;
  }
};

// The timer, due after 10 of the 20 milliseconds advanced, is set first and still comes last,
// while the message posted last comes first. So the order comes from the kind of message, not from
// the order of the calls.
TEST_F(Queue, PostedAndInputFirstThenPaintWhenNothingElseWaitsThenTimers) {
  pf_set_timer(hwnd, 1, 10, nullptr);
  kit_advance(20);
  pf_invalidate_rect(hwnd, nullptr, 1);
  kit_click(PF_BUTTON_LEFT, 150, 150);
  pf_post_message(hwnd, PF_WM_USER, 0, 0);
  EXPECT_EQ(take_all(),
            (std::vector<PF_UINT>{PF_WM_USER, PF_WM_LBUTTONDOWN, PF_WM_LBUTTONUP, PF_WM_PAINT, PF_WM_TIMER}));
}

TEST_F(Queue, PaintWaitsWhileAnythingElseIsQueued) {
  pf_invalidate_rect(hwnd, nullptr, 0);
  pf_post_message(hwnd, PF_WM_USER, 1, 0);
  PF_MSG msg;
  ASSERT_TRUE(pf_peek_message(&msg, nullptr, 0, 0, PF_PM_REMOVE));
  EXPECT_EQ(msg.message, (PF_UINT)PF_WM_USER);
  pf_post_message(hwnd, PF_WM_USER, 2, 0);  // posted while the paint waits: it still goes first
  ASSERT_TRUE(pf_peek_message(&msg, nullptr, 0, 0, PF_PM_REMOVE));
  EXPECT_EQ(msg.wParam, 2u);
  ASSERT_TRUE(pf_peek_message(&msg, nullptr, 0, 0, PF_PM_REMOVE));
  EXPECT_EQ(msg.message, (PF_UINT)PF_WM_PAINT);
  ASSERT_TRUE(pf_peek_message(&msg, nullptr, 0, 0, PF_PM_REMOVE)) << "not painted: it comes again";
  EXPECT_EQ(msg.message, (PF_UINT)PF_WM_PAINT);
  // Only this dispatch ends the repeated paints; the peeks before it left the area invalid.
  pf_dispatch_message(&msg);  // the default procedure validates
  EXPECT_FALSE(pf_peek_message(&msg, nullptr, 0, 0, PF_PM_REMOVE));
}

TEST_F(Queue, PeekWithoutRemovingLeavesTheMessage) {
  pf_post_message(hwnd, PF_WM_USER, 7, 0);
  PF_MSG msg;
  ASSERT_TRUE(pf_peek_message(&msg, nullptr, 0, 0, PF_PM_NOREMOVE));
  ASSERT_TRUE(pf_peek_message(&msg, nullptr, 0, 0, PF_PM_REMOVE));
  EXPECT_EQ(msg.wParam, 7u);
  EXPECT_FALSE(pf_peek_message(&msg, nullptr, 0, 0, PF_PM_REMOVE));
}

// Equal lower and upper bounds pick out a single message number, even from behind others. Two
// clicks 100 ms apart queue down, up, double click, up; with the third taken, the others keep
// their order.
TEST_F(Queue, AWaitingDoubleClickCanBeTakenOutByItsNumber) {
  kit_click(PF_BUTTON_LEFT, 150, 150);
  kit_advance(100);
  kit_click(PF_BUTTON_LEFT, 150, 150);
  PF_MSG msg;
  ASSERT_TRUE(pf_peek_message(&msg, hwnd, PF_WM_LBUTTONDBLCLK, PF_WM_LBUTTONDBLCLK, PF_PM_REMOVE));
  EXPECT_EQ(msg.message, (PF_UINT)PF_WM_LBUTTONDBLCLK);
  EXPECT_EQ(take_all(), (std::vector<PF_UINT>{PF_WM_LBUTTONDOWN, PF_WM_LBUTTONUP, PF_WM_LBUTTONUP}));
}

// Each case removes one message, so the cases build on each other. The filter for the main window
// passes over two earlier messages to reach 3, the filter of -1 takes only the one posted without
// a window, and null accepts what is left.
TEST_F(Queue, FiltersByWindowAndByMessagesWithoutAWindow) {
  PF_HWND other = make_window("Main", PF_WS_POPUP, 0, 0, 10, 10);
  pf_post_message(other, PF_WM_USER, 1, 0);
  pf_post_message(nullptr, PF_WM_USER, 2, 0);
  pf_post_message(hwnd, PF_WM_USER, 3, 0);
  const struct {
    PF_HWND filter;
    PF_WPARAM expected;
  } cases[] = {{hwnd, 3}, {(PF_HWND)(intptr_t)-1, 2}, {nullptr, 1}};
  for (const auto &filtered : cases) {
    PF_MSG msg;
    ASSERT_TRUE(pf_peek_message(&msg, filtered.filter, 0, 0, PF_PM_REMOVE)) << filtered.expected;
    EXPECT_EQ(msg.wParam, filtered.expected);
  }
}

TEST_F(Queue, AQuitTakenByANestedLoopStaysPendingForTheOuterLoop) {
  // Static, because the member function of a local struct cannot use the automatic variables of
  // the test around it.
  static int nested_result = -1;
  static int outer_saw_quit = 0;
  struct Local {
    static PF_LRESULT proc(PF_HWND hwnd, PF_UINT message, PF_WPARAM wParam, PF_LPARAM lParam) {
      if (message == PF_WM_USER) {
        // A modal loop: plain recursion into get-message.
        pf_post_quit_message(5);
        nested_result = kit_run_loop();
        return 0;
      }
      return pf_def_window_proc(hwnd, message, wParam, lParam);
    }
  };
  register_test_class("Modal", Local::proc);
  PF_HWND modal = make_window("Modal", PF_WS_POPUP, 0, 0, 10, 10);
  pf_post_message(modal, PF_WM_USER, 0, 0);
  // The outer loop dispatches the posted message, whose handler runs the nested loop to its end.
  // The nested loop returns 5 first, then the outer loop must meet the same quit and return 5 too.
  outer_saw_quit = kit_run_loop() == 5;
  EXPECT_EQ(nested_result, 5);
  EXPECT_TRUE(outer_saw_quit);
  PF_MSG msg;
  EXPECT_EQ(pf_get_message(&msg, nullptr, 0, 0), 0) << "and still for every later loop";
  EXPECT_TRUE(pf_peek_message(&msg, nullptr, 0, 0, PF_PM_REMOVE));
  EXPECT_EQ(msg.message, (PF_UINT)PF_WM_QUIT);
  EXPECT_FALSE(kit_starved());
}

TEST_F(Queue, TranslateMakesCharactersFromTheTextTheKeyProduced) {
  // Keys go to the window with the focus, so the queue gets nothing to translate without this.
  pf_set_focus(hwnd);
  const struct {
    const char *what;
    int vk;
    bool alt;
    const char *text;
    PF_UINT key;
    std::vector<PF_WPARAM> characters;
    PF_UINT character;
  } cases[] = {
      {"a letter", 'A', false, kit_key_text('A', false), PF_WM_KEYDOWN, {'a'}, PF_WM_CHAR},
      {"Return", PF_VK_RETURN, false, kit_key_text(PF_VK_RETURN, false), PF_WM_KEYDOWN, {'\r'}, PF_WM_CHAR},
      {"an umlaut in CP1252", 'A', false, "\xC3\xA4", PF_WM_KEYDOWN, {0xE4}, PF_WM_CHAR},
      {"the euro sign", 'E', false, "\xE2\x82\xAC", PF_WM_KEYDOWN, {0x80}, PF_WM_CHAR},
      {"a character CP1252 lacks", 'Q', false, "\xE2\x88\x9E", PF_WM_KEYDOWN, {'?'}, PF_WM_CHAR},
      {"an accent CP1252 lacks falls back on the letter", 'A', false, "\xC4\x80", PF_WM_KEYDOWN, {'A'}, PF_WM_CHAR},
      {"a composed pair", 'A', false, "^a", PF_WM_KEYDOWN, {'^', 'a'}, PF_WM_CHAR},
      {"Alt and a letter", 'A', true, "a", PF_WM_SYSKEYDOWN, {'a'}, PF_WM_SYSCHAR},
      {"a key without text", PF_VK_F1, false, nullptr, PF_WM_KEYDOWN, {}, PF_WM_CHAR},
  };
  for (const auto &key : cases) {
    if (key.alt) kit_key_down(PF_VK_MENU);
    // The text is UTF-8 while the character messages carry CP1252: the two bytes C3 A4 arrive as
    // the single code E4.
    kit_key_down(key.vk, key.text);
    PF_MSG msg;
    ASSERT_TRUE(pf_peek_message(&msg, nullptr, 0, 0, PF_PM_REMOVE)) << key.what;
    if (key.alt) {
      ASSERT_EQ(msg.message, (PF_UINT)PF_WM_SYSKEYDOWN) << key.what;
      // Alt queues a system key message of its own before the one of the letter; the second peek
      // steps over it.
      ASSERT_TRUE(pf_peek_message(&msg, nullptr, 0, 0, PF_PM_REMOVE)) << key.what;
    }
    EXPECT_EQ(msg.message, key.key) << key.what;
    // True also for the key without text: the answer tells that a key message was handled, not
    // that a character was made.
    EXPECT_TRUE(pf_translate_message(&msg));
    std::vector<PF_WPARAM> characters;
    PF_MSG character;
    // Filtering by the character's number leaves other messages queued and also catches a
    // character of the wrong kind, as the list then comes out empty.
    while (pf_peek_message(&character, nullptr, key.character, key.character, PF_PM_REMOVE))
      characters.push_back(character.wParam);
    EXPECT_EQ(characters, key.characters) << key.what;
    kit_key_up(key.vk);
    if (key.alt) kit_key_up(PF_VK_MENU);
    // Clears the key-up messages, or the next case would find them where it expects its key down.
    take_all();
  }
}

TEST_F(Queue, MessageTimeAndPositionAreThoseOfTheLastMessageTaken) {
  kit_move(120, 130);
  kit_advance(50);
  // Noted before the click because the clock moves on by 50 afterwards; the message must keep the
  // time of the event, not the time it was taken.
  int64_t click_time = kit_now();
  kit_click(PF_BUTTON_LEFT, 150, 140);
  kit_advance(50);
  PF_MSG msg;
  // The move is taken alone first, so the position can be seen to follow each message taken: x is
  // 120 here and 150 after the button message, although the mouse is at 150 all along.
  pf_peek_message(&msg, nullptr, PF_WM_MOUSEMOVE, PF_WM_MOUSEMOVE, PF_PM_REMOVE);
  EXPECT_EQ(pf_x_of_lparam(pf_get_message_pos()), 120);
  pf_peek_message(&msg, nullptr, PF_WM_LBUTTONDOWN, PF_WM_LBUTTONDOWN, PF_PM_REMOVE);
  EXPECT_EQ(pf_get_message_time(), (int32_t)click_time);
  EXPECT_EQ(pf_x_of_lparam(pf_get_message_pos()), 150);
  EXPECT_EQ(pf_y_of_lparam(pf_get_message_pos()), 140);
  // Client x is screen x less the window's left edge: 150 - 100 = 50.
  EXPECT_EQ(pf_x_of_lparam(msg.lParam), 50) << "the button message carries the client position";
}

TEST_F(Queue, BroadcastReachesEveryTopLevelWindow) {
  static int reached;
  struct Local {
    static PF_LRESULT proc(PF_HWND hwnd, PF_UINT message, PF_WPARAM wParam, PF_LPARAM lParam) {
      if (message == PF_WM_FONTCHANGE) reached++;
      return pf_def_window_proc(hwnd, message, wParam, lParam);
    }
  };
  register_test_class("Listener", Local::proc);
  PF_HWND first = make_window("Listener", PF_WS_POPUP, 0, 0, 10, 10);
  make_window("Listener", PF_WS_POPUP, 0, 0, 10, 10);
  // The child has the same procedure, so it would raise the count to 3 if the broadcast went to
  // it.
  make_window("Listener", PF_WS_CHILD, 0, 0, 10, 10, first);
  pf_send_message(PF_HWND_BROADCAST, PF_WM_FONTCHANGE, 0, 0);
  EXPECT_EQ(reached, 2) << "top-level windows only";
}

// The failure is -1, not 0, so a loop that only tests for nonzero would take it for a message.
TEST_F(Queue, GetMessageOfAWindowThatIsGoneFails) {
  PF_HWND doomed = make_window("Main", PF_WS_POPUP, 0, 0, 10, 10);
  pf_destroy_window(doomed);
  PF_MSG msg;
  EXPECT_EQ(pf_get_message(&msg, doomed, 0, 0), -1);
}

TEST_F(Queue, WithoutAHostALoopThatWaitsForNothingEnds) {
  pf_set_wait_hook(nullptr);
  PF_MSG msg;
  pf_set_timer(hwnd, 3, 100, nullptr);
  int64_t before = pf_clock_now();
  EXPECT_EQ(pf_get_message(&msg, nullptr, 0, 0), 1) << "the timer can still come";
  EXPECT_EQ(msg.message, (PF_UINT)PF_WM_TIMER);
  EXPECT_GE(pf_clock_now() - before, 100);
  // A timer repeats until it is killed; left alive, it would give the next call another message
  // instead of the quit.
  pf_kill_timer(hwnd, 3);
  EXPECT_EQ(pf_get_message(&msg, nullptr, 0, 0), 0) << "nothing else can: the loop gets the quit";
}

}  // namespace
