// Input: double clicks by interval and distance, the Alt rules of system keys, the key state as
// of the current message against the live one, a key whose release went elsewhere, polling loops that see a button go
// up, input routing around disabled windows, the capture and the mouse-activate answer.
#include "platform_helpers.h"

namespace {

// The fixture gives each test a visible 400 by 300 window at (100, 100) and an empty queue. Tests
// feed input through the kit, then take the messages from the queue themselves, so a window
// procedure sees a posted message only where a test dispatches it.
class Input : public KitTest {
 protected:
  PF_HWND hwnd = nullptr;
  void SetUp() override {
    KitTest::SetUp();
    // With this style a second press can arrive as a double click; "Plain" lacks it and serves as
    // the contrast.
    register_test_class("Clicks", pf_def_window_proc, PF_CS_DBLCLKS);
    register_test_class("Plain");
    hwnd = make_window("Clicks", PF_WS_OVERLAPPEDWINDOW | PF_WS_VISIBLE, 100, 100, 400, 300);
    // Dispatch first and clear second: dispatched messages are traced too, so the other order
    // would leave the window's creation in the trace.
    kit_dispatch_pending();
    kit_trace_clear();
  }
  // The messages waiting in the queue, taken out.
  std::vector<PF_UINT> queued() {
    std::vector<PF_UINT> messages;
    PF_MSG msg;
    // The bound ends the loop should messages keep coming; paint messages are not counted towards
    // it.
    while (pf_peek_message(&msg, nullptr, 0, 0, PF_PM_REMOVE) && messages.size() < 50) {
      if (msg.message == PF_WM_PAINT) {
        // Taking a paint message does not end it, as it comes back while part of the window is
        // invalid. Without the validation this loop would meet the same one again and never reach
        // its bound.
        pf_validate_rect(msg.hwnd, nullptr);
        continue;
      }
      messages.push_back(msg.message);
    }
    return messages;
  }
};

TEST_F(Input, DoubleClicksNeedTheIntervalTheDistanceAndTheClassStyle) {
  PF_HWND plain = make_window("Plain", PF_WS_POPUP | PF_WS_VISIBLE, 600, 500, 100, 100);
  // Drops what creating the second window queued, since each case compares the whole queue.
  queued();
  // Each case is a first click, a pause and a second click moved by dx and dy; `second` is the
  // message expected for the second press. The limits are inclusive: 500 ms and 2 pixels still
  // pair, 501 ms or 3 pixels in either direction do not.
  const struct {
    const char *what;
    PF_HWND target;
    uint32_t gap_ms;
    int dx, dy;
    PF_UINT second;
  } cases[] = {
      {"within the interval and the box", hwnd, 100, 0, 0, PF_WM_LBUTTONDBLCLK},
      {"at the interval", hwnd, 500, 2, 2, PF_WM_LBUTTONDBLCLK},
      {"one millisecond late", hwnd, 501, 0, 0, PF_WM_LBUTTONDOWN},
      {"three pixels away", hwnd, 100, 3, 0, PF_WM_LBUTTONDOWN},
      {"three pixels down", hwnd, 100, 0, -3, PF_WM_LBUTTONDOWN},
      {"a class without double clicks", plain, 100, 0, 0, PF_WM_LBUTTONDOWN},
  };
  for (const auto &clicks : cases) {
    PF_RECT r = window_rect(clicks.target);
    // The point must lie in the client area, below the caption, or the presses would come as
    // non-client messages. For the main window it is (150, 160).
    int x = r.left + 50, y = r.top + 60;
    kit_click(PF_BUTTON_LEFT, x, y);
    kit_advance(clicks.gap_ms);
    kit_click(PF_BUTTON_LEFT, x + clicks.dx, y + clicks.dy);
    // The pause is longer than the 500 ms interval, so this case's last press cannot pair with the
    // next one's first.
    kit_advance(1000);  // the next case starts apart
    EXPECT_EQ(queued(), (std::vector<PF_UINT>{PF_WM_LBUTTONDOWN, PF_WM_LBUTTONUP, clicks.second, PF_WM_LBUTTONUP}))
        << clicks.what;
  }
}

TEST_F(Input, AThirdClickIsAPlainOneAgainAndOtherButtonsCountApart) {
  // The clock is not advanced between the clicks, so all of them lie within the interval. The
  // second left press completes a pair and the third starts anew; the first right press stays
  // plain although a left click just landed on the same spot.
  kit_click(PF_BUTTON_LEFT, 200, 200);
  kit_click(PF_BUTTON_LEFT, 200, 200);
  kit_click(PF_BUTTON_LEFT, 200, 200);
  kit_click(PF_BUTTON_RIGHT, 200, 200);
  kit_click(PF_BUTTON_RIGHT, 200, 200);
  EXPECT_EQ(queued(), (std::vector<PF_UINT>{PF_WM_LBUTTONDOWN, PF_WM_LBUTTONUP, PF_WM_LBUTTONDBLCLK, PF_WM_LBUTTONUP,
                                            PF_WM_LBUTTONDOWN, PF_WM_LBUTTONUP, PF_WM_RBUTTONDOWN, PF_WM_RBUTTONUP,
                                            PF_WM_RBUTTONDBLCLK, PF_WM_RBUTTONUP}));
}

TEST_F(Input, AltMakesSystemKeysUnlessCtrlIsHeldToo) {
  // `held` lists the keys pressed beforehand, `down` and `up` are the messages expected for `vk`,
  // and `context` is the expected value of bit 29 in the press's lParam.
  const struct {
    const char *what;
    std::vector<int> held;
    int vk;
    PF_UINT down, up;
    bool context;
  } cases[] = {
      {"a plain letter", {}, 'A', PF_WM_KEYDOWN, PF_WM_KEYUP, false},
      {"Alt and a letter", {PF_VK_MENU}, 'A', PF_WM_SYSKEYDOWN, PF_WM_SYSKEYUP, true},
      {"Ctrl, Alt and a letter (AltGr)", {PF_VK_CONTROL, PF_VK_MENU}, 'A', PF_WM_KEYDOWN, PF_WM_KEYUP, false},
      {"F10 alone", {}, PF_VK_F10, PF_WM_SYSKEYDOWN, PF_WM_SYSKEYUP, false},
      {"Shift and F10", {PF_VK_SHIFT}, PF_VK_F10, PF_WM_SYSKEYDOWN, PF_WM_SYSKEYUP, false},
      {"Ctrl and F4", {PF_VK_CONTROL}, PF_VK_F4, PF_WM_KEYDOWN, PF_WM_KEYUP, false},
  };
  for (const auto &key : cases) {
    for (int vk : key.held) kit_key_down(vk);
    // The held keys queue messages of their own; with those gone, the next two are the press and
    // release of the key under test.
    queued();
    kit_key(key.vk);
    PF_MSG down, up;
    ASSERT_TRUE(pf_peek_message(&down, nullptr, 0, 0, PF_PM_REMOVE)) << key.what;
    ASSERT_TRUE(pf_peek_message(&up, nullptr, 0, 0, PF_PM_REMOVE)) << key.what;
    EXPECT_EQ(down.message, key.down) << key.what;
    EXPECT_EQ(up.message, key.up) << key.what;
    EXPECT_EQ(down.wParam, (PF_WPARAM)key.vk) << key.what;
    // Bit 29 tells that Alt is held, which is not the same as being a system key: F10 alone comes
    // as one with the bit clear. Bit 31 marks a release.
    EXPECT_EQ((down.lParam >> 29) & 1, key.context ? 1 : 0) << key.what;
    EXPECT_EQ((up.lParam >> 31) & 1, 1) << key.what;
    // Every held key must go up again, or it would change the messages of the next case.
    for (auto it = key.held.rbegin(); it != key.held.rend(); ++it) kit_key_up(*it);
    queued();
  }
}

TEST_F(Input, TheAltKeyItselfIsASystemKey) {
  kit_key(PF_VK_MENU);
  EXPECT_EQ(queued(), (std::vector<PF_UINT>{PF_WM_SYSKEYDOWN, PF_WM_SYSKEYUP}));
}

TEST_F(Input, KeysWithoutFocusGoToTheActiveWindowAsSystemKeys) {
  // Only the focus goes; the window stays active and is therefore the one to receive the key.
  pf_set_focus(nullptr);
  kit_key('B', "b");
  PF_MSG msg;
  ASSERT_TRUE(pf_peek_message(&msg, nullptr, 0, 0, PF_PM_REMOVE));
  EXPECT_EQ(msg.message, (PF_UINT)PF_WM_SYSKEYDOWN);
  EXPECT_EQ(msg.hwnd, hwnd);
  EXPECT_EQ((msg.lParam >> 29) & 1, 0) << "no Alt: the context bit stays clear";
}

TEST_F(Input, KeyStateFollowsTheMessagesTakenWhileTheLiveStateIsAhead) {
  // A negative state means the key is down. Both presses are queued but not taken, so the live
  // state already shows Shift while the message state does not.
  kit_key_down(PF_VK_SHIFT);
  kit_key_down('A', "A");
  EXPECT_GE(pf_get_key_state(PF_VK_SHIFT), 0) << "no message taken yet";
  EXPECT_LT(pf_get_async_key_state(PF_VK_SHIFT), 0) << "but it is down";
  PF_MSG msg;
  // Takes Shift's press alone. The A press stays queued, and the state of each key changes only
  // when its own message is taken.
  pf_peek_message(&msg, nullptr, 0, 0, PF_PM_REMOVE);
  EXPECT_LT(pf_get_key_state(PF_VK_SHIFT), 0);
  EXPECT_LT(pf_get_key_state(PF_VK_LSHIFT), 0) << "the general key stands for the left one";
  EXPECT_GE(pf_get_key_state('A'), 0) << "the A key's message is not taken yet";
  kit_key_up(PF_VK_SHIFT);
  EXPECT_LT(pf_get_key_state(PF_VK_SHIFT), 0) << "its release waits in the queue";
  // Takes the A press and then Shift's release, which brings the message state level with the live
  // one.
  queued();
  EXPECT_GE(pf_get_key_state(PF_VK_SHIFT), 0);
}

// Shift, Ctrl, Alt and the buttons as the host knows them when the layer missed a release or a
// press (they went to the host's menu bar): a release lost goes without a message, on both
// sides, and an Alt that went so leaves Ctrl+Q a plain key, not a system key of Ctrl+Alt; a
// press lost comes as a press of the left key; a key the layer has right stays as it is; a
// button's release lost lets a polling loop go on.
TEST_F(Input, ModifiersFollowTheHostWhenTheirPressOrReleaseWentElsewhere) {
  kit_key_down(PF_VK_RMENU);
  EXPECT_EQ(queued(), (std::vector<PF_UINT>{PF_WM_SYSKEYDOWN}));
  // The general key is given although the right one was pressed: the sync has to clear both.
  pf_input_key_sync(PF_VK_MENU, false);
  EXPECT_TRUE(queued().empty()) << "no message for a release lost";
  EXPECT_GE(pf_get_async_key_state(PF_VK_MENU), 0);
  EXPECT_GE(pf_get_async_key_state(PF_VK_RMENU), 0);
  pf_input_key_sync(PF_VK_SHIFT, false);  // up already
  kit_key_down(PF_VK_CONTROL);
  kit_key_down('Q');
  PF_MSG msg;
  // The first message taken is Ctrl's press, the second is that of Q, which the checks below look
  // at.
  ASSERT_TRUE(pf_peek_message(&msg, nullptr, 0, 0, PF_PM_REMOVE));
  ASSERT_TRUE(pf_peek_message(&msg, nullptr, 0, 0, PF_PM_REMOVE));
  EXPECT_EQ(msg.message, (PF_UINT)PF_WM_KEYDOWN);
  EXPECT_EQ(msg.wParam, (PF_WPARAM)'Q');
  // The lost release queued no message, so this shows that the sync corrects the message state as
  // well as the live one.
  EXPECT_GE(pf_get_key_state(PF_VK_MENU), 0) << "as of the Q's message Alt is up";
  EXPECT_LT(pf_get_key_state(PF_VK_CONTROL), 0);
  pf_input_key_sync(PF_VK_CONTROL, true);  // held already
  pf_input_key_sync(PF_VK_SHIFT, true);
  // The single press is Shift's; the sync of Ctrl, which was held already, adds nothing.
  EXPECT_EQ(queued(), (std::vector<PF_UINT>{PF_WM_KEYDOWN}));
  EXPECT_LT(pf_get_async_key_state(PF_VK_LSHIFT), 0) << "a press lost is one of the left key";
  kit_button_down(PF_BUTTON_RIGHT, 150, 150);
  queued();
  pf_input_key_sync(PF_VK_RBUTTON, false);
  EXPECT_TRUE(queued().empty());
  EXPECT_GE(pf_get_async_key_state(PF_VK_RBUTTON), 0);
}

TEST_F(Input, TheAsynchronousStateSaysWhetherAKeyWentDownSinceTheLastQuestion) {
  kit_key('X');
  // The result 1 is the low bit alone: not down now, but pressed since the last query. Asking
  // clears it, so the second query gives 0.
  EXPECT_EQ(pf_get_async_key_state('X'), 1) << "up now, but down since the last question";
  EXPECT_EQ(pf_get_async_key_state('X'), 0);
  kit_key_down(PF_VK_CAPITAL);
  kit_key_up(PF_VK_CAPITAL);
  // The toggle bit belongs to the state that follows the messages, so the press has to be taken
  // before it shows.
  queued();
  EXPECT_EQ(pf_get_key_state(PF_VK_CAPITAL) & 1, 1) << "Caps Lock toggled on";
}

TEST_F(Input, APollingLoopSeesTheButtonGoUp) {
  PF_POINT at = kit_screen_point(hwnd, 10, 10);
  kit_button_down(PF_BUTTON_LEFT, at.x, at.y);
  // These steps are run by the loop's own queries of the live state. The move leaves the button
  // down, so the loop goes on until the second step releases it.
  kit_later_poll([] { kit_move(300, 300); });
  kit_later_poll([] { kit_button_up(PF_BUTTON_LEFT, 310, 305); });
  // The loop of a drag: asks the live state without reading messages.
  int rounds = 0;
  while (pf_get_async_key_state(PF_VK_LBUTTON) < 0 && rounds < 100) rounds++;
  PF_POINT cursor;
  pf_get_cursor_pos(&cursor);
  // The limit of 100 rounds keeps a release that never shows from hanging the test. The cursor
  // stands at 310, where the release happened, not at the 300 of the move.
  EXPECT_LT(rounds, 100);
  EXPECT_EQ(cursor.x, 310);
  EXPECT_EQ(kit_script_left(), 0u);
  EXPECT_FALSE(kit_starved());
}

TEST_F(Input, APollingLoopWithoutTheReleaseFailsAsStarved) {
  // Static, so that the lambda can write to it without a capture.
  static std::string failure;
  kit_set_failure_reporter([](const std::string &text) { failure = text; });
  kit_button_down(PF_BUTTON_LEFT, 200, 200);
  int rounds = 0;
  while (pf_get_async_key_state(PF_VK_LBUTTON) < 0) rounds++;
  // No step releases the button, yet the loop above ended: once the kit declares starvation, the
  // live state reads as up. More than 1000 queries pass before that.
  EXPECT_TRUE(kit_starved());
  EXPECT_NE(failure.find("starved at depth 1: a polling loop waits"), std::string::npos) << failure;
  EXPECT_GT(rounds, 1000);
}

TEST_F(Input, ADisabledWindowGetsNoClicksOrKeysButItsParentGetsClicksOverADisabledChild) {
  PF_HWND child = make_window("Clicks", PF_WS_CHILD | PF_WS_VISIBLE, 10, 10, 50, 50, hwnd);
  pf_set_focus(child);
  pf_enable_window(child, 0);
  EXPECT_EQ(pf_get_focus(), nullptr) << "disabling takes the focus away";
  EXPECT_EQ(pf_set_focus(child), nullptr) << "and it cannot come back";
  queued();
  PF_POINT inside_child = kit_screen_point(child, 5, 5);
  kit_click(PF_BUTTON_LEFT, inside_child.x, inside_child.y);
  PF_MSG msg;
  ASSERT_TRUE(pf_peek_message(&msg, nullptr, 0, 0, PF_PM_REMOVE));
  EXPECT_EQ(msg.hwnd, hwnd) << "the window system routes it to the parent";
  queued();
  // Now neither the child nor its parent is enabled, so the same point that reached the parent
  // above yields nothing.
  pf_enable_window(hwnd, 0);
  kit_click(PF_BUTTON_LEFT, inside_child.x, inside_child.y);
  kit_key('A', "a");
  kit_move(150, 150);
  EXPECT_EQ(queued(), std::vector<PF_UINT>{}) << "a disabled top-level window takes no input";
}

TEST_F(Input, TheCaptureWindowGetsEveryMouseMessageInItsClientCoordinates) {
  PF_HWND other = make_window("Plain", PF_WS_POPUP | PF_WS_VISIBLE, 700, 500, 100, 100);
  // The new popup may have become active; the test wants the capturing window active before the
  // click.
  pf_set_active_window(hwnd);
  queued();
  pf_set_capture(hwnd);
  // The point lies in the other window and right of the capturing one, which ends at x = 500, so
  // only the capture can bring the press there.
  kit_click(PF_BUTTON_LEFT, 750, 550);
  PF_MSG msg;
  ASSERT_TRUE(pf_peek_message(&msg, nullptr, 0, 0, PF_PM_REMOVE));
  EXPECT_EQ(msg.hwnd, hwnd);
  PF_POINT origin = kit_screen_point(hwnd, 0, 0);
  EXPECT_EQ(pf_x_of_lparam(msg.lParam), 750 - origin.x);
  pf_release_capture();
  queued();
  kit_click(PF_BUTTON_LEFT, 750, 550);
  // The filter passes over whatever else is queued and takes just the press.
  ASSERT_TRUE(pf_peek_message(&msg, nullptr, PF_WM_LBUTTONDOWN, PF_WM_LBUTTONDOWN, PF_PM_REMOVE));
  EXPECT_EQ(msg.hwnd, other);
}

TEST_F(Input, ClicksOutsideTheClientAreaAreNonClientMessagesWithTheHitCode) {
  PF_RECT r = window_rect(hwnd);
  // Ten pixels below the window's top edge is the caption, which the hit code in wParam reports.
  kit_click(PF_BUTTON_LEFT, r.left + 100, r.top + 10);
  PF_MSG msg;
  ASSERT_TRUE(pf_peek_message(&msg, nullptr, 0, 0, PF_PM_REMOVE));
  EXPECT_EQ(msg.message, (PF_UINT)PF_WM_NCLBUTTONDOWN);
  EXPECT_EQ(msg.wParam, (PF_WPARAM)PF_HTCAPTION);
  EXPECT_EQ(pf_x_of_lparam(msg.lParam), r.left + 100) << "in screen coordinates";
}

TEST_F(Input, APressInAnInactiveWindowAsksWhetherToActivateAndWhetherItCounts) {
  // Static because a member function of a local class cannot use the test's automatic variables;
  // each case sets it before its click.
  static PF_LRESULT answer;
  struct Local {
    static PF_LRESULT proc(PF_HWND hwnd, PF_UINT message, PF_WPARAM wParam, PF_LPARAM lParam) {
      if (message == PF_WM_MOUSEACTIVATE) return answer;
      return pf_def_window_proc(hwnd, message, wParam, lParam);
    }
  };
  register_test_class("Asks", Local::proc);
  PF_HWND asks = make_window("Asks", PF_WS_POPUP | PF_WS_VISIBLE, 600, 400, 100, 100);
  const struct {
    PF_LRESULT answer;
    bool activated;
    bool press_counts;
  } cases[] = {
      {PF_MA_ACTIVATE, true, true},
      {PF_MA_ACTIVATEANDEAT, true, false},
      {PF_MA_NOACTIVATE, false, true},
      {PF_MA_NOACTIVATEANDEAT, false, false},
  };
  for (const auto &activation : cases) {
    // The question is put only for an inactive window, so the main window has to be active again
    // before each press.
    pf_set_active_window(hwnd);
    queued();
    answer = activation.answer;
    kit_click(PF_BUTTON_LEFT, 650, 450);
    EXPECT_EQ(pf_get_active_window() == asks, activation.activated) << activation.answer;
    std::vector<PF_UINT> expected;
    if (activation.press_counts) expected.push_back(PF_WM_LBUTTONDOWN);
    // The release arrives in all four cases, even where the answer swallows the press.
    expected.push_back(PF_WM_LBUTTONUP);
    EXPECT_EQ(queued(), expected) << activation.answer;
    kit_advance(1000);
  }
}

TEST_F(Input, TheWheelGoesToTheFocusWindow) {
  PF_HWND child = make_window("Plain", PF_WS_CHILD | PF_WS_VISIBLE, 0, 0, 50, 50, hwnd);
  pf_set_focus(child);
  queued();
  // The pointer is outside both windows, so the focus alone decides the target. The turn is
  // negative and travels in an unsigned high word, hence the cast to a signed 16-bit value below.
  kit_wheel(-240, 900, 700);
  PF_MSG msg;
  ASSERT_TRUE(pf_peek_message(&msg, nullptr, 0, 0, PF_PM_REMOVE));
  EXPECT_EQ(msg.message, (PF_UINT)PF_WM_MOUSEWHEEL);
  EXPECT_EQ(msg.hwnd, child);
  EXPECT_EQ((int16_t)pf_hiword(msg.wParam), -240);
}

TEST_F(Input, AltF4ClosesTheTopLevelWindowOfTheFocus) {
  PF_HWND child = make_window("Plain", PF_WS_CHILD | PF_WS_VISIBLE, 0, 0, 50, 50, hwnd);
  pf_set_focus(child);
  kit_key_down(PF_VK_MENU);
  kit_key(PF_VK_F4);
  kit_key_up(PF_VK_MENU);
  // The keys do nothing until dispatched. Default handling then turns Alt+F4 into a system command
  // and that into a close, both traced for the class "Clicks" of the top-level window, not for the
  // focused child.
  kit_dispatch_pending();
  EXPECT_FALSE(pf_is_window(hwnd));
  EXPECT_EQ(kit_trace_lines({PF_WM_SYSCOMMAND, PF_WM_CLOSE}), (Lines{"Clicks WM_SYSCOMMAND", "Clicks WM_CLOSE"}));
}

}  // namespace
