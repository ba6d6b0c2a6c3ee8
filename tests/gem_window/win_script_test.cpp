// Windows driven through the event loop by scripted input: opened, topped, scrolled by the
// arrow keys, pages, the thumb and the wheel, and closed, with their callbacks in order.
#include <gtest/gtest.h>

#include "gem/window/win_close.h"
#include "gem/window/win_open.h"
#include "gem/window/win_rect.h"
#include "gem/window/win_scroll.h"
#include "gem/window/win_title.h"
#include "gem_fixture.h"
#include "platform/input.h"
#include "platform/keys.h"
#include "platform/window_pos.h"
#include "platform/window_scroll.h"

namespace {

std::string rect_text(const GRECT *r) {
  return std::to_string(r->g_x) + "," + std::to_string(r->g_y) + "," + std::to_string(r->g_w) + "," +
         std::to_string(r->g_h);
}

void rec_opened(WINDOW_RECORD *r) { GemWindowTest::note(r, "wc_opened"); }
void rec_activate(WINDOW_RECORD *r) { GemWindowTest::note(r, "wc_activate"); }
void rec_deactivate(WINDOW_RECORD *r) { GemWindowTest::note(r, "wc_deactivate"); }
void rec_redraw(WINDOW_RECORD *r, const GRECT *clip) { GemWindowTest::note(r, "wc_redraw " + rect_text(clip)); }
void rec_scroll(WINDOW_RECORD *r, int direction, int32_t amount, const GRECT *work, WIN_PAINTER painter) {
  GemWindowTest::note(r, "wc_scroll " + std::to_string(direction) + " " + std::to_string(amount));
  win_scroll(r, direction, amount, work, painter);
  GemWindowTest::note(r, "scrolled to " + std::to_string(r->scroll_x) + "," + std::to_string(r->scroll_y));
}
int rec_close_query(WINDOW_RECORD *r, int flag) {
  GemWindowTest::note(r, "wc_close_query " + std::to_string(flag));
  return 1;
}
int rec_closed(WINDOW_RECORD *r, int flag) {
  GemWindowTest::note(r, "wc_closed " + std::to_string(flag));
  return 0;
}
void rec_destroy(WINDOW_RECORD *r) { GemWindowTest::note(r, "wc_destroy"); }

WINDOW_RECORD *recording_window(const char *title, int x, int y) {
  WINDOW_RECORD *r = win_create(WC_NAME | WC_CLOSER | WC_MOVER | WC_SIZER | WC_VSCROLL | WC_HSCROLL, 0);
  win_set_title(r, title);
  r->requested = {(int16_t)x, (int16_t)y, 300, 200};
  r->doc_w = 800;
  r->doc_h = 2000;
  r->callbacks.wc_opened = rec_opened;
  r->callbacks.wc_activate = rec_activate;
  r->callbacks.wc_deactivate = rec_deactivate;
  r->callbacks.wc_redraw = rec_redraw;
  r->callbacks.wc_scroll = rec_scroll;
  r->callbacks.wc_close_query = rec_close_query;
  r->callbacks.wc_closed = rec_closed;
  r->callbacks.wc_destroy = rec_destroy;
  return r;
}

WINDOW_RECORD *window_a, *window_b;

// The main window of the program: the desktop record, bound to the frame.
WINDOW_RECORD *open_desktop(void) {
  WINDOW_RECORD *desktop = win_create(WC_NAME, WIN_ID_DESKTOP);
  win_set_title(desktop, "Varn");
  win_open(desktop);
  return desktop;
}

void open_two(void) {
  open_desktop();
  window_a = recording_window("A", 10, 10);
  window_b = recording_window("B", 200, 150);
  win_open(window_a);
  win_open(window_b);
}

class WinScript : public GemWindowTest {};

TEST_F(WinScript, OpenTopScrollAndClose) {
  ASSERT_TRUE(frame_create());
  win_set_idle_hook(open_two);
  auto step = [](const char *label, std::function<void()> act) {
    kit_later([label, act]() {
      GemWindowTest::calls().push_back(std::string("-- ") + label);
      act();
    });
  };
  step("top A", [] {
    PF_POINT p = kit_screen_point(window_a->ws->window, 20, 20);
    kit_click(PF_BUTTON_LEFT, p.x, p.y);
  });
  step("down", [] { kit_key(PF_VK_DOWN); });
  step("page down", [] { kit_key(PF_VK_NEXT); });
  step("thumb", [] {
    pf_scroll_bar_user_action(window_a->ws->window, PF_SB_VERT, PF_SCROLL_DRAG, 480);
    pf_scroll_bar_user_action(window_a->ws->window, PF_SB_VERT, PF_SCROLL_RELEASE, 0);
  });
  step("wheel", [] {
    PF_POINT p = kit_screen_point(window_a->ws->window, 20, 20);
    kit_wheel(-240, p.x, p.y);
  });
  step("bar", [] {
    // The thumb's drag reached the bar: range, page and position as the record has them.
    const PF_SCROLLBAR *bar = pf_window_scroll_bar(window_a->ws->window, PF_SB_VERT);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->max, 1999);
    EXPECT_EQ(bar->page, 200u);
    EXPECT_EQ(bar->pos, 512);
    pf_post_message(window_a->ws->window, PF_WM_NULL, 0, 0);  // the loop goes on to the next step
  });
  step("close A", [] {
    kit_key_down(PF_VK_CONTROL);
    kit_key('U', "\x15");
    kit_key_up(PF_VK_CONTROL);
  });
  step("close B", [] {
    kit_key_down(PF_VK_CONTROL);
    kit_key('U', "\x15");
    kit_key_up(PF_VK_CONTROL);
  });
  event_loop();
  // clang-format off
  const std::vector<std::string> expected = {
      // Opening: the window that was on top goes inactive before the new one is opened and
      // activated; both paint their work areas once the queue is empty.
      "A wc_opened", "A wc_activate", "A wc_deactivate", "B wc_opened", "B wc_activate",
      "B wc_redraw 0,0,300,200", "A wc_redraw 0,0,300,200",
      "-- top A", "B wc_deactivate", "A wc_activate",
      // A line moves the pixels and paints the uncovered strip; a page or more paints it all.
      "-- down", "A wc_scroll 3 16", "A wc_redraw 0,184,300,16", "A scrolled to 0,16",
      "-- page down", "A wc_scroll 1 200", "A scrolled to 0,224", "A wc_redraw 0,0,300,200",
      "-- thumb", "A wc_scroll 8 256", "A scrolled to 0,480", "A wc_redraw 0,0,300,200",
      // Two notches of the wheel down are two lines.
      "-- wheel", "A wc_scroll 3 32", "A wc_redraw 0,168,300,32", "A scrolled to 0,512",
      // Closing asks, then tells, then the window goes (the other one becomes active).
      "-- bar", "-- close A", "A wc_close_query 0", "A wc_closed 0", "A wc_deactivate", "B wc_activate", "A wc_destroy",
      "-- close B", "B wc_close_query 0", "B wc_closed 0", "B wc_deactivate", "B wc_destroy",
  };
  // clang-format on
  EXPECT_EQ(calls(), expected);
  EXPECT_EQ(kit_script_left(), 0u);
  // With no window left the program ended: the frame is gone, and so are the records.
  EXPECT_EQ(win_layer.frame, nullptr);
  EXPECT_EQ(win_list, nullptr);
}

// The horizontal bar of a wide window: at the left while the text starts at its first
// column, and following the offset as the bar's arrow, its ends and the thumb scroll it.
TEST_F(WinScript, TheHorizontalBarFollowsTheColumnOffset) {
  ASSERT_TRUE(frame_create());
  open_desktop();
  WINDOW_RECORD *r = recording_window("A", 10, 10);
  const int column = r->cell_w;
  r->doc_w = 300 + 60 * column;  // the work area is 300 wide: 60 columns to scroll
  ASSERT_TRUE(win_open(r));
  PF_HWND hwnd = r->ws->window;
  const PF_SCROLLBAR *bar = pf_window_scroll_bar(hwnd, PF_SB_HORZ);
  ASSERT_NE(bar, nullptr);
  EXPECT_TRUE(bar->shown);
  EXPECT_EQ(bar->max, r->doc_w - 1);
  EXPECT_EQ(bar->page, 300u);
  EXPECT_EQ(r->scroll_x, 0);
  EXPECT_EQ(pf_scrollbar_thumb(bar), 0) << "the thumb is at the left end";

  struct Case {
    const char *what;
    PF_SCROLL_ACTION action;
    int32_t drag_to;
    int32_t offset;  // the record's scroll_x and the bar's position afterwards
  } cases[] = {
      {"the right arrow", PF_SCROLL_LINE_FORWARD, 0, column},
      // A page is the work width, taken on to the next whole column.
      {"a page right", PF_SCROLL_PAGE_FORWARD, 0, (1 + (300 + column - 1) / column) * column},
      {"the right end", PF_SCROLL_TO_END, 0, 60 * column},
      {"the thumb", PF_SCROLL_DRAG, 8 * column, 8 * column},
      {"the left end", PF_SCROLL_TO_START, 0, 0},
  };
  for (const Case &c : cases) {
    pf_scroll_bar_user_action(hwnd, PF_SB_HORZ, c.action, c.drag_to);
    if (c.action == PF_SCROLL_DRAG) pf_scroll_bar_user_action(hwnd, PF_SB_HORZ, PF_SCROLL_RELEASE, 0);
    EXPECT_EQ(r->scroll_x, c.offset) << c.what;
    PF_SCROLLINFO info = {sizeof info, PF_SIF_ALL, 0, 0, 0, 0, 0};
    ASSERT_TRUE(pf_get_scroll_info(hwnd, PF_SB_HORZ, &info));
    EXPECT_EQ(info.nPos, c.offset) << c.what;
    EXPECT_EQ(info.nTrackPos, c.offset) << c.what;
    EXPECT_EQ(info.nMax, r->doc_w - 1) << c.what;
    EXPECT_EQ(info.nPage, 300u) << c.what;
    EXPECT_EQ(pf_get_scroll_pos(hwnd, PF_SB_VERT), 0) << c.what << ": the vertical bar stays at the top";
  }
}

}  // namespace
