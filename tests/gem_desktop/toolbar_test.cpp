// Tool bars on the desktop under the test kit, with a bar the test registers (the editor has
// none of its own): the bar window placed in the frame, press, track and release of buttons,
// the tips on timer 5 with their delays, and the flags handed back to the definition.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gem/window/win_open.h"
#include "gem_desktop/desk_fixture.h"
#include "gem_vdi/ws_canvas.h"
#include "platform/input.h"
#include "platform/message.h"
#include "platform/timer.h"
#include "platform/window_focus.h"
#include "platform/window_pos.h"

namespace {

// The bar is exercised through real mouse messages. Positions are in the bar's client area:
// buttons at x 2, 30 and 64, the separator at 58, and a row 32 pixels high.
class ToolBar : public DesktopTest {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    TB_BUTTON buttons[3] = {{10, 1, 1, 0, const_cast<char *>(" Open\nOeffnen")},
                            {11, 2, 2, 0, const_cast<char *>("Save")},
                            {12, 3, 3, 0, const_cast<char *>("Quit")}};
    def = tb_register(WIN_ID_DESKTOP, nullptr, buttons, 3, nullptr);
    ASSERT_NE(def, nullptr);
    const int16_t order[4] = {0, 1, TB_SEPARATOR, 2};
    tb_def_set_order(def, order, 4);
    // The definition, its order and this hook must be in place before open_desktop, which creates
    // the bar's window and lays out the frame.
    win_upcalls.bars_set_layout_hook(win_frame_layout);
    desktop = open_desktop();
    bar = desktop->ws->tool_window;
    ASSERT_NE(bar, nullptr);
    kit_dispatch_pending();
  }
  PF_POINT at(int x, int y) { return kit_screen_point(bar, x, y); }
  void move(int x, int y) {
    // The kit moves the pointer in screen coordinates and queues messages; they must be dispatched
    // before the bar's state is checked.
    PF_POINT p = at(x, y);
    kit_move(p.x, p.y);
    kit_dispatch_pending();
  }
  // The commands posted to the frame since the trace was cleared.
  std::vector<int> commands() {
    std::vector<int> ids;
    // Keeps only commands that were dispatched to the frame, and takes the id from the low word of
    // wParam.
    for (const KIT_TRACE_ENTRY &entry : kit_trace())
      if (entry.message == PF_WM_COMMAND && entry.hwnd == win_layer.frame && entry.kind == PF_TRACE_DISPATCHED)
        ids.push_back(static_cast<int16_t>(pf_loword(entry.wParam)));
    return ids;
  }
  // Fetched anew at each call, because the bar replaces or drops its tip window as the pointer
  // moves.
  PF_HWND tip() const { return desktop->ws->tip_window; }
  TB_DEF *def = nullptr;
  WINDOW_RECORD *desktop = nullptr;
  PF_HWND bar = nullptr;
};

TEST_F(ToolBar, TheBarSitsAtTheTopOfTheFramesClientArea) {
  ASSERT_NE(desktop->ws->tool_bar, nullptr);
  EXPECT_TRUE(pf_is_window_visible(bar));
  PF_RECT rect;
  pf_get_client_rect(bar, &rect);
  EXPECT_EQ(rect.bottom, 32) << "one row";
  PF_POINT corner = {0, 0};
  // Maps the bar's own corner into the frame's client coordinates, so the check does not depend on
  // where the frame lies on the screen.
  pf_map_window_points(bar, win_layer.frame, &corner, 1);
  EXPECT_EQ(corner.y, 0);
  EXPECT_EQ(corner.x, 0);
}

TEST_F(ToolBar, ReleasingOnAnotherButtonPostsThatOnesCommand) {
  kit_trace_clear();
  PF_POINT a = at(10, 10), b = at(40, 10);
  kit_button_down(PF_BUTTON_LEFT, a.x, a.y);
  kit_dispatch_pending();
  // pressed is an index in the button table, -1 for none, while the posted id is the button's
  // command: index 1 posts 11.
  EXPECT_EQ(desktop->ws->tool_bar->pressed, 0);
  move(40, 10);
  EXPECT_EQ(desktop->ws->tool_bar->pressed, 1) << "moving onto B presses B";
  kit_button_up(PF_BUTTON_LEFT, b.x, b.y);
  kit_dispatch_pending();
  EXPECT_EQ(commands(), std::vector<int>{11});
  EXPECT_EQ(desktop->ws->tool_bar->pressed, -1);
  EXPECT_EQ(desktop->ws->tool_bar->held, 0);

  kit_trace_clear();
  kit_button_down(PF_BUTTON_LEFT, a.x, a.y);
  kit_dispatch_pending();
  // The press began on the first button, but what counts is the place of the release; this path
  // crosses a gap in the bar and then leaves it.
  move(61, 10);   // the separator
  move(10, 200);  // below the bar
  PF_POINT off = at(10, 200);
  kit_button_up(PF_BUTTON_LEFT, off.x, off.y);
  kit_dispatch_pending();
  EXPECT_TRUE(commands().empty()) << "released off every button";
}

TEST_F(ToolBar, TipsWaitFirstThenComeAtOnceUntilThePointerLeaves) {
  move(10, 10);
  // The tip window is created hidden as soon as the pointer reaches the button; the timer only
  // makes it visible.
  ASSERT_NE(tip(), nullptr);
  EXPECT_FALSE(pf_is_window_visible(tip()));
  char title[32] = "";
  pf_get_window_text(tip(), title, sizeof title);
  EXPECT_STREQ(title, "Open") << "the interface language, leading blanks skipped";
  kit_advance(399);
  kit_dispatch_pending();
  EXPECT_FALSE(pf_is_window_visible(tip()));
  kit_advance(1);
  kit_dispatch_pending();
  EXPECT_TRUE(pf_is_window_visible(tip())) << "400 ms after resting on the button";
  // Once a tip has been shown the delay drops from 400 to 1, so neighbouring buttons answer at
  // once until the pointer leaves the bar.
  EXPECT_EQ(tb_tip_delay, 1);

  PF_HWND first = tip();
  move(12, 11);
  EXPECT_EQ(tip(), first) << "the same text keeps its tip window";

  move(40, 10);
  ASSERT_NE(tip(), nullptr);
  // Another text means a new window, again hidden until its own, now short, delay has run out.
  EXPECT_NE(tip(), first);
  EXPECT_FALSE(pf_is_window_visible(tip()));
  kit_advance(1);
  kit_dispatch_pending();
  EXPECT_TRUE(pf_is_window_visible(tip())) << "the next tip after 1 ms";
  PF_RECT rect;
  pf_get_window_rect(tip(), &rect);
  PF_POINT corner = {rect.left, rect.top};
  pf_screen_to_client(win_layer.frame, &corner);
  // The second button starts at x 30 and the tip 8 to the right of that. The bar sits at the
  // frame's origin, so both share the same coordinates.
  EXPECT_EQ(corner.x, 30 + 8) << "beside the button";
  EXPECT_EQ(corner.y, 32) << "below the bar";

  move(10, 300);
  EXPECT_EQ(tip(), nullptr) << "leaving the bar removes the tip";
  // Leaving restores the long delay, so the next visit waits the full time again.
  EXPECT_EQ(tb_tip_delay, TB_TIP_DELAY);
  EXPECT_EQ(pf_get_capture(), nullptr);
}

TEST_F(ToolBar, ABarWithoutOrderIsEmptyAndOneRowHigh) {
  // Read under the desktop's bar id, the line has no entries and so drops the order set in SetUp.
  const char *line = "100 0 0";
  EXPECT_EQ(tb_layout_read(&line, cfg_get_int), 1);
  EXPECT_EQ(def->order, nullptr);
  GRECT rect = {0, 0, 60, 0};
  EXPECT_EQ(desktop->ws->tool_bar->ops.height(desktop->ws->tool_bar, &rect), 32);
  // These change the window's record, not the definition. Freeing the record copies them back, and
  // the next tb_attach starts from the definition, so a hidden bar stays hidden.
  desktop->ws->tool_bar->shown = 0;
  desktop->ws->tool_bar->at_top = 0;
  tb_free_record(desktop);
  EXPECT_EQ(desktop->ws->tool_bar, nullptr);
  EXPECT_EQ(def->shown, 0) << "the flags go back to the definition";
  EXPECT_EQ(def->at_top, 0);
  EXPECT_NE(tb_attach(desktop), nullptr);
  EXPECT_EQ(desktop->ws->tool_bar->shown, 0);
}

TEST_F(ToolBar, ButtonsAreRaisedBoxesAndThePressedOneIsSunken) {
  TB_RECORD *record = desktop->ws->tool_bar;
  // Sets the pressed state without any mouse input; it is put back after drawing so that the
  // desktop's record is left as it was.
  record->pressed = 1;
  WsCanvas canvas(100, 32);
  // 100 pixels hold the whole order in one row, as the last button ends at 64 + 28 = 92. The
  // canvas only borrows the record, which stays with the desktop.
  canvas.ws.tool_bar = record;
  GRECT rect = {0, 0, 100, 32};
  record->ops.draw(&canvas.ws, &rect);
  record->pressed = -1;
  // Each button has its outline on its first pixel and the edge one pixel further in: A at x 2 has
  // the outline at 2, the light edge at 3 and the dark one at 28. B, at x 30 and pressed, is dark
  // at 31 and plain at 56.
  struct Case {
    int x, y;
    uint32_t colour;
    const char *what;
  };
  // clang-format off
  const Case cases[] = {
      {0, 0, 0x000000, "the bar's outline"},      {1, 1, 0xFFFFFF, "the bar's light edge"},
      {1, 29, 0xFFFFFF, "the bar's light left edge"}, {98, 30, 0x888888, "the bar's dark edge"},
      {2, 2, 0x000000, "A's outline"},            {3, 3, 0xFFFFFF, "A raised: light above"},
      {28, 28, 0x888888, "A raised: dark below"},   {30, 2, 0x000000, "B's outline"},
      {31, 3, 0x888888, "B pressed: dark above"},   {56, 28, 0xCCCCCC, "B pressed: no dark below"},
      {60, 10, 0xCCCCCC, "the separator is empty"}, {64, 2, 0x000000, "C's outline"},
  };
  // clang-format on
  for (const Case &c : cases) EXPECT_EQ(canvas.at(c.x, c.y), c.colour) << c.what;
}

}  // namespace
