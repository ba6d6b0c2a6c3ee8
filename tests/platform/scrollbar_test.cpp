// Scroll bars: the position is kept inside min .. max - page + 1, the bar shows only with
// something to scroll, and the user's actions send the scroll codes with thumb tracking.
#include "platform/scrollbar.h"

#include <gtest/gtest.h>

namespace {

PF_SCROLLINFO info(PF_UINT mask, int min, int max, PF_UINT page, int pos) {
  return PF_SCROLLINFO{sizeof(PF_SCROLLINFO), mask, min, max, page, pos, 0};
}

TEST(ScrollBar, PositionIsClampedToTheRangeLessThePage) {
  struct Case {
    int min, max;
    PF_UINT page;
    int pos;
    int expected_pos;
    PF_UINT expected_page;
  };
  // clang-format off
  const Case cases[] = {
      {0, 999, 200, 900, 800, 200},  // max - page + 1
      {0, 999, 200, -5, 0, 200},
      {0, 999, 0, 999, 999, 0},        // no page: the last position is max
      {0, 99, 500, 50, 0, 100},        // the page never exceeds the range
      {10, 20, 1, 25, 20, 1},          // a page of one leaves max reachable
      {-50, 50, 10, 0, 0, 10},
      {5, 3, 0, 4, 0, 0},              // an upside-down range is empty
      {INT32_MIN, INT32_MAX, 0xFFFFFFFFu, 0, INT32_MIN + 1, 0xFFFFFFFFu},
  };
  // clang-format on
  for (const Case &c : cases) {
    PF_SCROLLBAR bar;
    pf_scrollbar_init(&bar, true);
    PF_SCROLLINFO in = info(PF_SIF_ALL, c.min, c.max, c.page, c.pos);
    EXPECT_EQ(pf_scrollbar_set_info(&bar, &in), c.expected_pos) << c.min << ".." << c.max << " page " << c.page;
    PF_SCROLLINFO out = info(PF_SIF_ALL, 0, 0, 0, 0);
    pf_scrollbar_get_info(&bar, &out);
    EXPECT_EQ(out.nPos, c.expected_pos);
    EXPECT_EQ(out.nPage, c.expected_page);
    EXPECT_EQ(out.nTrackPos, c.expected_pos) << "without a drag the thumb stands at the position";
  }
}

TEST(ScrollBar, ShowsOnlyWithSomethingToScroll) {
  struct Case {
    const char *what;
    PF_UINT mask;
    int max;
    PF_UINT page;
    bool shown;
    bool disabled;
  };
  // clang-format off
  const Case cases[] = {
      {"document larger than the page", PF_SIF_RANGE | PF_SIF_PAGE, 999, 200, true, false},
      {"document fits the page", PF_SIF_RANGE | PF_SIF_PAGE, 199, 200, false, false},
      {"fits exactly less one", PF_SIF_RANGE | PF_SIF_PAGE, 200, 200, true, false},
      {"fits, kept disabled", PF_SIF_RANGE | PF_SIF_PAGE | PF_SIF_DISABLENOSCROLL, 199, 200, true, true},
      {"empty range, no page", PF_SIF_RANGE, 0, 0, false, false},
  };
  // clang-format on
  for (const Case &c : cases) {
    PF_SCROLLBAR bar;
    pf_scrollbar_init(&bar, true);
    PF_SCROLLINFO in = info(c.mask, 0, c.max, c.page, 0);
    pf_scrollbar_set_info(&bar, &in);
    EXPECT_EQ(bar.shown, c.shown) << c.what;
    EXPECT_EQ(bar.disabled, c.disabled) << c.what;
  }
  // A position alone never shows or hides the bar.
  PF_SCROLLBAR bar;
  pf_scrollbar_init(&bar, false);
  PF_SCROLLINFO pos_only = info(PF_SIF_POS, 0, 0, 0, 3);
  pf_scrollbar_set_info(&bar, &pos_only);
  EXPECT_FALSE(bar.shown);
}

TEST(ScrollBar, SettersAnswerAsTheWindowSystemDoes) {
  PF_SCROLLBAR bar;
  pf_scrollbar_init(&bar, true);
  EXPECT_EQ(bar.max, 100) << "a styled bar starts with the range 0 to 100";
  EXPECT_EQ(pf_scrollbar_set_pos(&bar, 40), 0) << "set_pos answers the position before";
  EXPECT_EQ(pf_scrollbar_set_pos(&bar, 500), 40);
  EXPECT_EQ(bar.pos, 100);
  pf_scrollbar_set_range(&bar, 0, 10);
  EXPECT_EQ(bar.pos, 10) << "a smaller range pulls the position in";
  pf_scrollbar_set_range(&bar, 0, 0);
  EXPECT_FALSE(bar.shown);
}

TEST(ScrollBar, UserActionsSendTheScrollCodes) {
  PF_SCROLLBAR bar;
  pf_scrollbar_init(&bar, true);
  PF_SCROLLINFO in = info(PF_SIF_ALL, 0, 999, 100, 0);
  pf_scrollbar_set_info(&bar, &in);
  PF_SCROLL_CODE codes[2];
  struct Case {
    PF_SCROLL_ACTION action;
    int code;
  };
  const Case steps[] = {{PF_SCROLL_LINE_BACK, PF_SB_LINEUP}, {PF_SCROLL_LINE_FORWARD, PF_SB_LINEDOWN},
                        {PF_SCROLL_PAGE_BACK, PF_SB_PAGEUP}, {PF_SCROLL_PAGE_FORWARD, PF_SB_PAGEDOWN},
                        {PF_SCROLL_TO_START, PF_SB_TOP},     {PF_SCROLL_TO_END, PF_SB_BOTTOM}};
  for (const Case &step : steps) {
    ASSERT_EQ(pf_scrollbar_action(&bar, step.action, 0, codes), 2);
    EXPECT_EQ(codes[0].code, step.code);
    EXPECT_EQ(codes[1].code, PF_SB_ENDSCROLL);
  }
  EXPECT_EQ(bar.pos, 0) << "the window moves the position, not the bar";

  // A drag tracks the thumb, clamped like a position; the release reports where it ended.
  ASSERT_EQ(pf_scrollbar_action(&bar, PF_SCROLL_DRAG, 300, codes), 1);
  EXPECT_EQ(codes[0].code, PF_SB_THUMBTRACK);
  EXPECT_EQ(codes[0].pos, 300);
  ASSERT_EQ(pf_scrollbar_action(&bar, PF_SCROLL_DRAG, 5000, codes), 1);
  EXPECT_EQ(codes[0].pos, 900);
  PF_SCROLLINFO track = info(PF_SIF_TRACKPOS | PF_SIF_POS, 0, 0, 0, 0);
  pf_scrollbar_get_info(&bar, &track);
  EXPECT_EQ(track.nTrackPos, 900);
  EXPECT_EQ(track.nPos, 0);
  ASSERT_EQ(pf_scrollbar_action(&bar, PF_SCROLL_RELEASE, 0, codes), 2);
  EXPECT_EQ(codes[0].code, PF_SB_THUMBPOSITION);
  EXPECT_EQ(codes[0].pos, 900);
  EXPECT_EQ(codes[1].code, PF_SB_ENDSCROLL);
  EXPECT_FALSE(bar.tracking);
  EXPECT_EQ(pf_scrollbar_action(&bar, PF_SCROLL_RELEASE, 0, codes), 0) << "no drag, no release";

  // A bar with nothing to scroll sends nothing.
  PF_SCROLLINFO fits = info(PF_SIF_RANGE | PF_SIF_PAGE | PF_SIF_DISABLENOSCROLL, 0, 50, 100, 0);
  pf_scrollbar_set_info(&bar, &fits);
  EXPECT_EQ(pf_scrollbar_action(&bar, PF_SCROLL_LINE_FORWARD, 0, codes), 0);
}

}  // namespace
