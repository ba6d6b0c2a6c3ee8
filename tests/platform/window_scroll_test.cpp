// Scroll bars of windows: a bar that has nothing to scroll gives its room to the client area
// (with WM_SIZE) and takes it back, the user's actions on a bar arrive as scroll messages with
// the thumb positions, and a disabled window's bars send nothing.
#include "platform/window_scroll.h"

#include "platform/metrics.h"
#include "platform_helpers.h"

namespace {

// Drives a window's two scroll bars through range, page and position calls and checks the outcome
// in the style bits, the client rectangle and the message trace. SetUp makes one visible window
// with both bars, names it "doc" for the trace lines and then clears the trace, so that the
// messages of creation don't count. set_document turns a document length and a page into scroll
// info. Tests clear the trace again after their own preparation, because it gathers whatever came
// since the last clear.
class WindowScroll : public KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    register_test_class("Doc");
    hwnd = make_window("Doc", PF_WS_OVERLAPPEDWINDOW | PF_WS_VSCROLL | PF_WS_HSCROLL | PF_WS_VISIBLE, 0, 0, 400, 300);
    kit_name_window(hwnd, "doc");
    kit_trace_clear();
  }
  // Sets range 0 .. document - 1 and page, as the editor's windows do.
  void set_document(int bar, int document, int page, int pos = 0) {
    // The range includes both ends, so a document of 2000 gives 0 .. 1999. With a page of 500 the
    // greatest position is 1999 - 500 + 1 = 1500, and a larger pos is cut to that.
    PF_SCROLLINFO info = {sizeof info, PF_SIF_RANGE | PF_SIF_PAGE | PF_SIF_POS, 0, document - 1, (PF_UINT)page, pos, 0};
    pf_set_scroll_info(hwnd, bar, &info, 1);
  }
  PF_HWND hwnd = nullptr;
};

TEST_F(WindowScroll, ABarWithNothingToScrollGivesItsRoomToTheClientArea) {
  // Both sizes are taken while the bar from SetUp still has its room, so width is the base for
  // hiding it and for showing it again.
  int bar_width = pf_get_system_metrics(PF_SM_CXVSCROLL);
  int width = client_rect(hwnd).right;
  // A page of 500 covers the whole range 0 .. 99, so the bar goes.
  set_document(PF_SB_VERT, 100, 500);
  EXPECT_FALSE(pf_get_window_long(hwnd, PF_GWL_STYLE) & PF_WS_VSCROLL);
  EXPECT_EQ(client_rect(hwnd).right, width + bar_width);
  EXPECT_EQ(kit_trace_lines({PF_WM_SIZE}), (Lines{"doc WM_SIZE"}));
  EXPECT_FALSE(pf_window_scroll_bar(hwnd, PF_SB_VERT)->shown);

  kit_trace_clear();
  set_document(PF_SB_VERT, 2000, 500, 1800);
  EXPECT_TRUE(pf_get_window_long(hwnd, PF_GWL_STYLE) & PF_WS_VSCROLL);
  EXPECT_EQ(client_rect(hwnd).right, width);
  EXPECT_EQ(kit_trace_lines({PF_WM_SIZE}), (Lines{"doc WM_SIZE"}));
  EXPECT_EQ(pf_get_scroll_pos(hwnd, PF_SB_VERT), 1500) << "at most max - page + 1";

  // The same range again changes no room.
  kit_trace_clear();
  set_document(PF_SB_VERT, 2000, 500, 10);
  EXPECT_EQ(kit_trace_lines({PF_WM_SIZE}), Lines{});
}

TEST_F(WindowScroll, DisableNoScrollKeepsTheBarAndItsRoom) {
  int width = client_rect(hwnd).right;
  // Range 0 .. 99 with a page of 500 hides the bar in the test above; with the extra flag it is
  // disabled in place instead.
  PF_SCROLLINFO info = {sizeof info, PF_SIF_RANGE | PF_SIF_PAGE | PF_SIF_DISABLENOSCROLL, 0, 99, 500, 0, 0};
  pf_set_scroll_info(hwnd, PF_SB_VERT, &info, 1);
  EXPECT_TRUE(pf_window_scroll_bar(hwnd, PF_SB_VERT)->disabled);
  EXPECT_EQ(client_rect(hwnd).right, width);
}

TEST_F(WindowScroll, AWindowWithoutTheStyleGetsTheBarWhenItHasSomethingToScroll) {
  PF_HWND plain = make_window("Doc", PF_WS_OVERLAPPEDWINDOW | PF_WS_VISIBLE, 0, 0, 400, 300);
  EXPECT_FALSE(pf_window_scroll_bar(plain, PF_SB_HORZ)->shown);
  int height = client_rect(plain).bottom;
  // A range is enough to add the style bit, and the new bar takes its height from the bottom of
  // the client area.
  EXPECT_TRUE(pf_set_scroll_range(plain, PF_SB_HORZ, 0, 1000, 1));
  EXPECT_TRUE(pf_get_window_long(plain, PF_GWL_STYLE) & PF_WS_HSCROLL);
  EXPECT_EQ(client_rect(plain).bottom, height - pf_get_system_metrics(PF_SM_CYHSCROLL));
  EXPECT_TRUE(pf_show_scroll_bar(plain, PF_SB_BOTH, 0));
  EXPECT_FALSE(pf_get_window_long(plain, PF_GWL_STYLE) & (PF_WS_HSCROLL | PF_WS_VSCROLL));
  // Starting at -1 makes sure that the 1000 comes from the call.
  int32_t min = -1, max = -1;
  EXPECT_TRUE(pf_get_scroll_range(plain, PF_SB_HORZ, &min, &max));
  EXPECT_EQ(max, 1000) << "hiding keeps the range";
}

TEST_F(WindowScroll, UserActionsArriveAsScrollMessagesWithThumbPositions) {
  set_document(PF_SB_VERT, 2000, 500);
  set_document(PF_SB_HORZ, 1000, 300);
  kit_trace_clear();
  pf_scroll_bar_user_action(hwnd, PF_SB_VERT, PF_SCROLL_DRAG, 700);
  // 9999 is past the end and is cut to 1500. The release passes 0, yet its thumb position message
  // carries 1500, the place of the last drag.
  pf_scroll_bar_user_action(hwnd, PF_SB_VERT, PF_SCROLL_DRAG, 9999);
  pf_scroll_bar_user_action(hwnd, PF_SB_VERT, PF_SCROLL_RELEASE, 0);
  pf_scroll_bar_user_action(hwnd, PF_SB_HORZ, PF_SCROLL_PAGE_FORWARD, 0);
  struct Expected {
    PF_UINT message;
    int code;
    int pos;
  };
  // clang-format off
  const Expected expected[] = {
      {PF_WM_VSCROLL, PF_SB_THUMBTRACK, 700},    {PF_WM_VSCROLL, PF_SB_THUMBTRACK, 1500},
      {PF_WM_VSCROLL, PF_SB_THUMBPOSITION, 1500}, {PF_WM_VSCROLL, PF_SB_ENDSCROLL, 0},
      {PF_WM_HSCROLL, PF_SB_PAGERIGHT, 0},        {PF_WM_HSCROLL, PF_SB_ENDSCROLL, 0},
  };
  // clang-format on
  std::vector<KIT_TRACE_ENTRY> scrolls;
  for (const KIT_TRACE_ENTRY &entry : kit_trace())
    if (entry.message == PF_WM_VSCROLL || entry.message == PF_WM_HSCROLL) scrolls.push_back(entry);
  // This must stop the test on a mismatch, because the loop uses the index of scrolls for expected
  // too.
  ASSERT_EQ(scrolls.size(), std::size(expected));
  for (size_t i = 0; i < scrolls.size(); i++) {
    EXPECT_EQ(scrolls[i].message, expected[i].message) << i;
    // The low word of wParam holds the code and the high word the position, which is nonzero here
    // just for the two thumb codes.
    EXPECT_EQ(pf_loword(scrolls[i].wParam), expected[i].code) << i;
    EXPECT_EQ(pf_hiword(scrolls[i].wParam), expected[i].pos) << i;
    EXPECT_EQ(scrolls[i].lParam, 0) << i;
    EXPECT_EQ(scrolls[i].kind, PF_TRACE_SENT) << i << ": sent at once, as the bar's own loop does";
  }
  PF_SCROLLINFO info = {sizeof info, PF_SIF_POS | PF_SIF_TRACKPOS, 0, 0, 0, 0, 0};
  pf_get_scroll_info(hwnd, PF_SB_VERT, &info);
  EXPECT_EQ(info.nPos, 0) << "the window moves the position, not the bar";
}

TEST_F(WindowScroll, ADisabledWindowsBarsSendNothing) {
  set_document(PF_SB_VERT, 2000, 500);
  // The range is set before, so the bar does have something to scroll and the disabled window is
  // the one reason for silence.
  pf_enable_window(hwnd, 0);
  kit_trace_clear();
  EXPECT_EQ(pf_scroll_bar_user_action(hwnd, PF_SB_VERT, PF_SCROLL_LINE_FORWARD, 0), 0);
  EXPECT_EQ(kit_trace_lines({PF_WM_VSCROLL}), Lines{});
}

TEST_F(WindowScroll, BadWindowsAndBarsAreRefused) {
  PF_SCROLLINFO info = {sizeof info, PF_SIF_ALL, 0, 10, 0, 0, 0};
  EXPECT_FALSE(pf_get_scroll_info(hwnd, PF_SB_CTL, &info));
  EXPECT_EQ(pf_set_scroll_pos(hwnd, 7, 3, 1), 0);
  // The handle is kept past the destruction, so the calls below get one that used to name a window
  // with a vertical bar.
  PF_HWND gone = make_window("Doc", PF_WS_OVERLAPPEDWINDOW | PF_WS_VSCROLL, 0, 0, 100, 100);
  pf_destroy_window(gone);
  EXPECT_FALSE(pf_get_scroll_info(gone, PF_SB_VERT, &info));
  EXPECT_EQ(pf_window_scroll_bar(gone, PF_SB_VERT), nullptr);
}

}  // namespace
