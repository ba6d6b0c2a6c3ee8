// The MDI model: children made through the client with their creation data and ids,
// activation and its messages, the maximised mode, next and previous, tile and cascade
// rectangles, the icon rows, and the MDI keys.
#include "platform_helpers.h"

namespace {

// Shared by the fixture and frame_proc, since a plain window procedure has no way to reach a
// fixture member. It holds null while the frame is being created and the client's handle from then
// on.
PF_HWND the_client = nullptr;

// Passes the client along with every frame message, because the default frame procedure needs both
// windows to size the client and to turn window menu commands into activations. Messages sent
// before the client exists arrive with a null client.
PF_LRESULT frame_proc(PF_HWND hwnd, PF_UINT message, PF_WPARAM wParam, PF_LPARAM lParam) {
  return pf_def_frame_proc(hwnd, the_client, message, wParam, lParam);
}

PF_LRESULT document_proc(PF_HWND hwnd, PF_UINT message, PF_WPARAM wParam, PF_LPARAM lParam) {
  return pf_def_mdi_child_proc(hwnd, message, wParam, lParam);
}

// Builds a frame with an MDI client filling it, so each test starts with an empty 640 x 480 client
// and the expected rectangles can be worked out from that size. Tests add children through
// messages to the client, as an application would, and read the outcome back from the client, from
// window rectangles or from the kit's message trace.
class Mdi : public KitTest {
 protected:
  PF_HWND frame = nullptr;
  void SetUp() override {
    KitTest::SetUp();
    register_test_class("Frame", frame_proc);
    register_test_class("Doc", document_proc);
    // Must come before the frame is made: frame_proc already runs during creation and would
    // otherwise pass on the client handle of the test before.
    the_client = nullptr;
    frame = make_window("Frame", PF_WS_POPUP | PF_WS_VISIBLE, 0, 0, 640, 480);
    // No window menu, and child ids that count up from 150. The id tests and the window menu
    // command depend on this number.
    PF_CLIENTCREATESTRUCT data = {nullptr, 150};
    the_client = pf_create_window_ex(0, "MDICLIENT", nullptr,
                                     PF_WS_CHILD | PF_WS_VISIBLE | PF_WS_CLIPCHILDREN | PF_MDIS_ALLCHILDSTYLES, 0, 0,
                                     640, 480, frame, (PF_HMENU)1, nullptr, &data);
    // The focus starts on the frame, so a later check that a child holds it shows that creation or
    // activation moved it there.
    pf_set_focus(frame);
  }
  // Every child made here is 200 x 150, whatever its position, and tests rely on that size when
  // they restore a child or check one that must not move. The title also becomes the window's name
  // in the kit's trace, but only after creation has returned.
  PF_HWND add(const char *title, int x = PF_CW_USEDEFAULT, int y = PF_CW_USEDEFAULT, PF_LPARAM data = 0) {
    PF_MDICREATESTRUCT request = {
        "Doc", title, nullptr, x, y, 200, 150, PF_WS_CHILD | PF_WS_VISIBLE | PF_WS_OVERLAPPEDWINDOW, data};
    PF_HWND child = (PF_HWND)pf_send_message(the_client, PF_WM_MDICREATE, 0, (PF_LPARAM)&request);
    kit_name_window(child, title);
    return child;
  }
  PF_HWND active() { return (PF_HWND)pf_send_message(the_client, PF_WM_MDIGETACTIVE, 0, 0); }
  // Gives the whole window, frame and caption included, relative to the client's origin. Screen
  // coordinates would tie the expected texts to where the frame stands.
  std::string place(PF_HWND child) {
    PF_RECT r = window_rect(child);
    PF_POINT origin = kit_screen_point(the_client, 0, 0);
    return rect_text({r.left - origin.x, r.top - origin.y, r.right - origin.x, r.bottom - origin.y});
  }
};

TEST_F(Mdi, ChildrenGetTheCreationDataAndConsecutiveIds) {
  // Static because the member functions of a local class cannot use the automatic variables of the
  // function around it.
  static PF_LPARAM seen;
  struct Local {
    static PF_LRESULT proc(PF_HWND hwnd, PF_UINT message, PF_WPARAM wParam, PF_LPARAM lParam) {
      if (message == PF_WM_CREATE) {
        const PF_CREATESTRUCT *create = (const PF_CREATESTRUCT *)lParam;
        // The creation data lies two steps away: the create structure points to the MDI request,
        // and the request's own lParam carries the caller's value.
        seen = ((const PF_MDICREATESTRUCT *)create->lpCreateParams)->lParam;
      }
      return pf_def_mdi_child_proc(hwnd, message, wParam, lParam);
    }
  };
  pf_set_class_long_ptr(frame, PF_GCLP_WNDPROC, (uintptr_t)frame_proc);  // unchanged, but exercised
  register_test_class("Seen", Local::proc);
  PF_MDICREATESTRUCT request = {"Seen", "one", nullptr, 0, 0, 100, 100, PF_WS_CHILD | PF_WS_VISIBLE, 0x5150};
  PF_HWND first = (PF_HWND)pf_send_message(the_client, PF_WM_MDICREATE, 0, (PF_LPARAM)&request);
  EXPECT_EQ(seen, 0x5150);
  PF_HWND second = add("two");
  PF_HWND third = add("three");
  // Three children in order of creation take 150, 151 and 152.
  EXPECT_EQ(pf_get_window_long_ptr(first, PF_GWLP_ID), 150);
  EXPECT_EQ(pf_get_window_long_ptr(third, PF_GWLP_ID), 152);
  // Destroying the child with id 151 closes the gap behind it: the third drops from 152 to 151.
  pf_send_message(the_client, PF_WM_MDIDESTROY, (PF_WPARAM)second, 0);
  EXPECT_FALSE(pf_is_window(second));
  EXPECT_EQ(pf_get_window_long_ptr(third, PF_GWLP_ID), 151) << "the ids stay without gaps";
}

TEST_F(Mdi, ANewChildIsActiveAndActivationTellsBothChildren) {
  PF_HWND a = add("A");
  PF_HWND b = add("B");
  EXPECT_EQ(active(), b);
  EXPECT_EQ(pf_get_focus(), b);
  // Creating A and B has already caused activation messages, so the trace is emptied to leave just
  // those of the change from B to A.
  kit_trace_clear();
  pf_send_message(the_client, PF_WM_MDIACTIVATE, (PF_WPARAM)a, 0);
  // The order matters as much as the content: the child that loses the activation hears of it
  // completely before the child that gains it hears anything.
  EXPECT_EQ(kit_trace_lines({PF_WM_NCACTIVATE, PF_WM_MDIACTIVATE}),
            (Lines{"MDICLIENT WM_MDIACTIVATE", "B WM_NCACTIVATE", "B WM_MDIACTIVATE", "A WM_NCACTIVATE",
                   "A WM_MDIACTIVATE"}));
  // The client's own entry is left out because it is the request, with the child to activate in
  // wParam, while the notices to the children carry the loser in wParam and the gainer in lParam.
  for (const KIT_TRACE_ENTRY &entry : kit_trace())
    if (entry.message == PF_WM_MDIACTIVATE && entry.hwnd != the_client) {
      EXPECT_EQ((PF_HWND)entry.wParam, b) << "the child that loses the activation";
      EXPECT_EQ((PF_HWND)entry.lParam, a) << "the child that gets it";
    }
  EXPECT_EQ(active(), a);
  EXPECT_EQ(pf_get_focus(), a);
  EXPECT_EQ(pf_get_window(the_client, PF_GW_CHILD), a) << "the active child is on top";
}

TEST_F(Mdi, AClickIntoAnInactiveChildActivatesIt) {
  // A covers 0,0 to 200,150 and B starts at 300,200, so they do not overlap and the click reaches
  // A although B is on top.
  PF_HWND a = add("A", 0, 0);
  add("B", 300, 200);
  PF_POINT inside_a = kit_screen_point(a, 10, 10);
  kit_click(PF_BUTTON_LEFT, inside_a.x, inside_a.y);
  // The click only takes effect once its messages have been dispatched.
  kit_dispatch_pending();
  EXPECT_EQ(active(), a);
}

TEST_F(Mdi, TheMaximisedModePassesToTheChildActivatedNext) {
  PF_HWND a = add("A");
  PF_HWND b = add("B");
  pf_send_message(the_client, PF_WM_MDIMAXIMIZE, (PF_WPARAM)b, 0);
  PF_BOOL maximized = 0;
  EXPECT_EQ((PF_HWND)pf_send_message(the_client, PF_WM_MDIGETACTIVE, 0, (PF_LPARAM)&maximized), b);
  EXPECT_TRUE(maximized);
  // The client area of the maximised child equals that of the MDI client, so its frame and caption
  // lie outside the visible part.
  EXPECT_EQ(rect_text(client_rect(b)), "0,0,640,480");
  pf_send_message(the_client, PF_WM_MDIACTIVATE, (PF_WPARAM)a, 0);
  EXPECT_TRUE(pf_is_zoomed(a));
  EXPECT_FALSE(pf_is_zoomed(b));
  PF_HWND c = add("C");
  EXPECT_TRUE(pf_is_zoomed(c)) << "a new child opens maximised too";
  EXPECT_FALSE(pf_is_zoomed(a));
  // The new size travels down three levels: the default frame procedure sizes the client, and the
  // client sizes its maximised child.
  pf_move_window(frame, 0, 0, 800, 600, 1);
  EXPECT_EQ(rect_text(client_rect(c)), "0,0,800,600") << "the maximised child follows the client";
  pf_send_message(the_client, PF_WM_MDIRESTORE, (PF_WPARAM)c, 0);
  EXPECT_FALSE(pf_is_zoomed(c));
  // A frame of 4 on each side and a caption of 23 come off: 200 - 8 = 192 and 150 - 8 - 23 = 119.
  EXPECT_EQ(rect_text(client_rect(c)), "0,0,192,119") << "back to its own 200 x 150 less frame and caption";
}

TEST_F(Mdi, NextAndPreviousVisitEveryChildInTurn) {
  PF_HWND a = add("A");
  PF_HWND b = add("B");
  PF_HWND c = add("C");
  std::vector<PF_HWND> forward, backward;
  for (int i = 0; i < 3; i++) {
    // A wParam of 0 means starting from the active child. From the top the order is C, B, A; the
    // child left goes to the bottom, giving B, A, C, then A, C, B, then C, B, A again. If it
    // stayed just below the new top, the second step would return to C and never reach A.
    pf_send_message(the_client, PF_WM_MDINEXT, 0, 0);
    forward.push_back(active());
  }
  for (int i = 0; i < 3; i++) {
    // A nonzero lParam goes backwards, bringing the bottom child to the top. The forward loop
    // ended in the starting order, so this one also begins at C and visits A, B and C.
    pf_send_message(the_client, PF_WM_MDINEXT, 0, 1);
    backward.push_back(active());
  }
  EXPECT_EQ(forward, (std::vector<PF_HWND>{b, a, c}));
  EXPECT_EQ(backward, (std::vector<PF_HWND>{a, b, c}));
}

// Tiles are handed out from the top child down, so C comes first. 640 / 3 leaves a remainder,
// which the last column takes: 213, 213 and 214 wide. The cascade goes the other way, with the
// bottom child at 0,0 and each one above it 27 further in. Two steps make 54, so all three measure
// 640 - 54 = 586 by 480 - 54 = 426 and C ends exactly at the client's corner.
TEST_F(Mdi, TileAndCascadeGiveEachOfThreeChildrenItsShare) {
  const struct {
    const char *what;
    PF_UINT message;
    PF_WPARAM how;
    std::vector<std::string> places;  // of C (active, on top), B and A
  } cases[] = {
      {"vertical tiling", PF_WM_MDITILE, PF_MDITILE_VERTICAL, {"0,0,213,480", "213,0,426,480", "426,0,640,480"}},
      {"horizontal tiling", PF_WM_MDITILE, PF_MDITILE_HORIZONTAL, {"0,0,640,160", "0,160,640,320", "0,320,640,480"}},
      {"cascade", PF_WM_MDICASCADE, 0, {"54,54,640,480", "27,27,613,453", "0,0,586,426"}},
  };
  for (const auto &arrangement : cases) {
    PF_HWND a = add("A", 5, 5);
    PF_HWND b = add("B", 15, 15);
    PF_HWND c = add("C", 25, 25);
    EXPECT_EQ(pf_send_message(the_client, arrangement.message, arrangement.how, 0), 1) << arrangement.what;
    EXPECT_EQ((std::vector<std::string>{place(c), place(b), place(a)}), arrangement.places) << arrangement.what;
    // Children left over would take a share in the next arrangement, so each case begins with an
    // empty client.
    for (PF_HWND child : {a, b, c}) pf_send_message(the_client, PF_WM_MDIDESTROY, (PF_WPARAM)child, 0);
  }
}

TEST_F(Mdi, TilingAndCascadingSkipDisabledChildrenWhenAskedAndRestoreAMaximisedOne) {
  PF_HWND a = add("A", 5, 5);
  PF_HWND disabled = add("Disabled", 15, 15);
  PF_HWND c = add("C", 25, 25);
  pf_enable_window(disabled, 0);
  // A maximised child cannot take part in tiling as it is, so the tile message has to restore it
  // first, which the next check shows.
  pf_send_message(the_client, PF_WM_MDIMAXIMIZE, (PF_WPARAM)c, 0);
  pf_send_message(the_client, PF_WM_MDITILE, PF_MDITILE_VERTICAL | PF_MDITILE_SKIPDISABLED, 0);
  EXPECT_FALSE(pf_is_zoomed(c));
  // With the disabled child passed over, two columns of 320 remain.
  EXPECT_EQ(place(c), "0,0,320,480");
  EXPECT_EQ(place(a), "320,0,640,480");
  EXPECT_EQ(place(disabled), "15,15,215,165") << "it keeps its place";
  pf_send_message(the_client, PF_WM_MDICASCADE, PF_MDITILE_SKIPDISABLED, 0);
  EXPECT_EQ(place(disabled), "15,15,215,165");
  pf_send_message(the_client, PF_WM_MDICASCADE, 0, 0);
  EXPECT_NE(place(disabled), "15,15,215,165") << "without the flag it takes part";
}

TEST_F(Mdi, MinimisedChildrenLieInTheIconRowsAndTilingLeavesThemRoom) {
  PF_HWND a = add("A", 5, 5);
  PF_HWND b = add("B", 15, 15);
  pf_show_window(a, PF_SW_MINIMIZE);
  EXPECT_TRUE(pf_is_iconic(a));
  // An icon is 160 x 31 and the first one sits in the lower left corner, so its top is at 480 - 31
  // = 449.
  EXPECT_EQ(place(a), "0,449,160,480");
  // Creation may have sent this window size messages too, so the last one in the trace is the one
  // that belongs to minimising.
  const KIT_TRACE_ENTRY *last_size = nullptr;
  for (const KIT_TRACE_ENTRY &entry : kit_trace())
    if (entry.hwnd == a && entry.message == PF_WM_SIZE) last_size = &entry;
  ASSERT_NE(last_size, nullptr);
  EXPECT_EQ(last_size->wParam, (PF_WPARAM)PF_SIZE_MINIMIZED);
  // Moves the icon out of its row without resizing or activating it, so that arranging has
  // something to put back.
  pf_set_window_pos(a, nullptr, 300, 100, 0, 0, PF_SWP_NOSIZE | PF_SWP_NOZORDER | PF_SWP_NOACTIVATE);
  pf_send_message(the_client, PF_WM_MDIICONARRANGE, 0, 0);
  EXPECT_EQ(place(a), "0,449,160,480");
  pf_send_message(the_client, PF_WM_MDITILE, PF_MDITILE_HORIZONTAL, 0);
  // The only child that is not minimised gets the full width, but its height ends at 449, where
  // the icon row begins.
  EXPECT_EQ(place(b), "0,0,640,449");
}

TEST_F(Mdi, CtrlF4ClosesTheActiveChildAndCtrlF6GoesToTheNext) {
  PF_HWND a = add("A");
  PF_HWND b = add("B");
  // Holds Ctrl around one key stroke, then runs a message loop in the order an application needs:
  // the MDI keys first, and the usual translation and dispatch only for what they did not take.
  // The result counts the messages taken. Pressing and releasing two keys queues several messages,
  // so a result of 1 shows that just one of them acts.
  auto press = [](int vk) {
    kit_key_down(PF_VK_CONTROL);
    kit_key(vk);
    kit_key_up(PF_VK_CONTROL);
    PF_MSG msg;
    int translated = 0;
    while (pf_peek_message(&msg, nullptr, 0, 0, PF_PM_REMOVE)) {
      if (pf_translate_mdi_sys_accel(the_client, &msg)) {
        translated++;
        continue;
      }
      pf_translate_message(&msg);
      pf_dispatch_message(&msg);
    }
    return translated;
  };
  EXPECT_EQ(press(PF_VK_F6), 1);
  EXPECT_EQ(active(), a);
  // A became active through Ctrl+F6, so it is A that closes, and the activation falls back to B.
  EXPECT_EQ(press(PF_VK_F4), 1);
  EXPECT_FALSE(pf_is_window(a));
  EXPECT_EQ(active(), b);
  EXPECT_EQ(press(PF_VK_F5), 0) << "other keys are left alone";
  kit_key(PF_VK_F4);
  PF_MSG msg;
  // The filter picks the key-down message alone, as that is the one that would trigger the command
  // if Ctrl were held.
  pf_peek_message(&msg, nullptr, PF_WM_KEYDOWN, PF_WM_KEYDOWN, PF_PM_REMOVE);
  EXPECT_FALSE(pf_translate_mdi_sys_accel(the_client, &msg)) << "F4 without Ctrl";
}

TEST_F(Mdi, DefaultPlacesCascadeInsideTheClient) {
  // Unlike add(), this leaves the size open as well, so the client chooses both place and size.
  PF_MDICREATESTRUCT request = {"Doc",
                                "d",
                                nullptr,
                                PF_CW_USEDEFAULT,
                                PF_CW_USEDEFAULT,
                                PF_CW_USEDEFAULT,
                                PF_CW_USEDEFAULT,
                                PF_WS_CHILD | PF_WS_VISIBLE | PF_WS_OVERLAPPEDWINDOW,
                                0};
  PF_HWND first = (PF_HWND)pf_send_message(the_client, PF_WM_MDICREATE, 0, (PF_LPARAM)&request);
  PF_HWND second = (PF_HWND)pf_send_message(the_client, PF_WM_MDICREATE, 0, (PF_LPARAM)&request);
  // The default size is three quarters of the client: 480 of 640 and 360 of 480. The second child
  // has the same size, 27 further right and down, which gives 507 and 387 as its far edges.
  EXPECT_EQ(place(first), "0,0,480,360");
  EXPECT_EQ(place(second), "27,27,507,387");
}

TEST_F(Mdi, TheFrameSizesItsClientAndTheWindowMenuActivatesByChildId) {
  PF_HWND a = add("A");
  add("B");
  pf_move_window(frame, 0, 0, 500, 400, 1);
  EXPECT_EQ(rect_text(client_rect(the_client)), "0,0,500,400");
  // A carries the first child id, 150, and B carries 151. The client was made without a window
  // menu, so the command's id alone is enough to select the child.
  pf_send_message(frame, PF_WM_COMMAND, 150, 0);
  EXPECT_EQ(active(), a);
}

}  // namespace
