// Status bars: field widths in pixels and percent, texts and their redraw, the bar's height,
// the fields drawn in rows and an over-wide field cut at the bar's edge (pixels), the bar
// window in the frame, and the font chosen over the bar.
#include <gtest/gtest.h>

#include <string>

#include "gem/vdi/vdi_text.h"
#include "gem_desktop/desk_fixture.h"
#include "gem_vdi/ws_canvas.h"
#include "platform/input.h"
#include "platform/testkit/scripted_providers.h"
#include "platform/window_paint.h"
#include "platform/window_pos.h"

namespace {

// 24 pixels come off the screen before the percentage is taken: 50 % of 1024 - 24 is 500, and of
// 640 - 24 is 308. Without the flag the width is in pixels and the screen does not matter.
TEST(StatusFieldWidth, PercentOfTheScreenLess24) {
  struct Case {
    int width, flags, screen, expected;
  };
  // clang-format off
  const Case cases[] = {
      {50, SB_PERCENT, 1024, 500}, {100, SB_PERCENT, 1024, 1000}, {33, SB_PERCENT, 1024, 330},
      {50, SB_PERCENT, 640, 308},  {120, 0, 1024, 120},           {0, SB_PERCENT, 1024, 0},
  };
  // clang-format on
  for (const Case &c : cases)
    EXPECT_EQ(sb_field_width(c.width, c.flags, c.screen), c.expected) << c.width << " of " << c.screen;
}

class StatusBar : public DesktopTest {
 protected:
  // sb_create reads one width and flags pair per field from its variable arguments, so the count
  // must match the pairs passed. The null record means the desktop, which has to exist before this
  // is called.
  SB_RECORD *make(int n, int w1, int f1, int w2 = 0, int f2 = 0) {
    return n == 1 ? sb_create(nullptr, 1, w1, f1) : sb_create(nullptr, 2, w1, f1, w2, f2);
  }
};

TEST_F(StatusBar, FieldsAreMadeAsGiven) {
  ASSERT_TRUE(desk_create());
  SB_RECORD *bar = make(2, 50, SB_PERCENT, 120, 0);
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(win_find_desktop()->ws->status_bar, bar) << "null is the desktop";
  EXPECT_EQ(bar->count, 2);
  EXPECT_EQ(bar->fields[0].width, 500) << "50 % of a 1024 pixel screen";
  EXPECT_EQ(bar->fields[0].flags, SB_PERCENT);
  EXPECT_EQ(bar->fields[1].width, 120);
  EXPECT_EQ(bar->at_top, 0);
  EXPECT_EQ(bar->shown, 1);
  EXPECT_GT(bar->cell_h, 0);
  // The second bar takes the first one's place on the workstation, so the old pointer is not read
  // from here on.
  SB_RECORD *again = make(1, 80, 0);
  EXPECT_EQ(win_find_desktop()->ws->status_bar, again) << "a new bar replaces the old";
  EXPECT_EQ(again->count, 1);
}

// Longer text is cut, a null text empties the field, and a field number equal to the count is
// ignored.
TEST_F(StatusBar, TextsKeep159Characters) {
  ASSERT_TRUE(desk_create());
  SB_RECORD *bar = make(1, 100, 0);
  WORKSTATION *ws = win_find_desktop()->ws;
  std::string text(200, 'x');
  sb_set_text(ws, text.c_str(), 0, 0);
  EXPECT_EQ(std::string(bar->fields[0].text), std::string(159, 'x'));
  sb_set_text(ws, "beyond", 1, 0);  // no field 1: nothing happens
  sb_set_text(ws, nullptr, 0, 0);
  EXPECT_STREQ(bar->fields[0].text, "");
}

TEST_F(StatusBar, HeightCountsRowsAsTheFieldsWrap) {
  ASSERT_TRUE(desk_create());
  SB_RECORD *bar = make(2, 100, 0, 100, 0);
  // A row is the font's cell height plus 12 pixels, so the expected heights follow whichever font
  // is in use.
  int row = bar->cell_h + 12;
  struct Case {
    int width, rows;
  };
  // Two fields of 100 share a row from a width of 220 on; at 219 the second one wraps and the
  // height doubles.
  const Case cases[] = {{200, 2}, {219, 2}, {220, 1}, {1000, 1}};
  for (const Case &c : cases) {
    GRECT rect = {0, 0, static_cast<int16_t>(c.width), 40};
    EXPECT_EQ(bar->ops.height(bar, &rect), c.rows * row) << c.width;
  }
}

TEST_F(StatusBar, FieldsWrapAndAnOverwideFieldIsCut) {
  ASSERT_TRUE(desk_create());
  SB_RECORD *bar = make(2, 100, 0, 100, 0);
  int h = bar->cell_h;
  WsCanvas canvas(200, 2 * (h + 12) + 6);
  canvas.ws.status_bar = bar;
  GRECT rect = {0, 0, 200, static_cast<int16_t>(canvas.height)};
  // Drawing also stores each field's text position in the bar. The first text starts at 6, 6: 3
  // pixels to the box and 3 more inside it.
  bar->ops.draw(&canvas.ws, &rect);
  EXPECT_EQ(bar->fields[0].x, 6);
  EXPECT_EQ(bar->fields[0].y, 6);
  EXPECT_EQ(bar->fields[1].x, 6) << "115 + 100 + 8 reaches 200: a new row";
  EXPECT_EQ(bar->fields[1].y, 3 + h + 12 + 3);

  SB_RECORD *wide = make(1, 300, 0);
  WsCanvas cut(200, h + 12);
  cut.ws.status_bar = wide;
  GRECT whole = {0, 0, 200, static_cast<int16_t>(cut.height)};
  wide->ops.draw(&cut.ws, &whole);
  EXPECT_EQ(wide->fields[0].y, 6) << "a field wider than the bar starts no new row";
  // Halfway down the box, which starts at 3 and is h + 6 high, the row crosses its side edges well
  // away from the corners.
  int y = 3 + (h + 6) / 2;
  EXPECT_EQ(cut.at(3, y), 0x888888u) << "the sunken box's left edge";
  // The right edge would lie beyond the bar for a field of 300, so it is drawn at 196, the last
  // pixel before 200 - 3.
  EXPECT_EQ(cut.at(196, y), 0xFFFFFFu) << "its right edge, cut at 200 - 3";
  EXPECT_EQ(cut.at(197, y), 0xCCCCCCu) << "the bar beside it";
  EXPECT_EQ(cut.at(199, y), 0x000000u) << "the bar's outline";
}

// The layout hook goes in before the desktop opens, so the frame makes room for the bar. A field's
// repaint uses the position stored by the last drawing, which is why the update rectangle is
// checked before and after a paint.
TEST_F(StatusBar, TheBarWindowSitsAtTheBottomAndRepaintsAField) {
  win_upcalls.bars_set_layout_hook(win_frame_layout);
  WINDOW_RECORD *desktop = open_desktop();
  SB_RECORD *bar = make(2, 100, 0, 60, 0);
  sb_create_window(nullptr);
  PF_HWND hwnd = desktop->ws->status_window;
  ASSERT_NE(hwnd, nullptr);
  EXPECT_TRUE(pf_is_window_visible(hwnd));
  PF_RECT frame, inside;
  pf_get_client_rect(win_layer.frame, &frame);
  pf_get_client_rect(hwnd, &inside);
  PF_POINT corner = {0, 0};
  pf_map_window_points(hwnd, win_layer.frame, &corner, 1);
  EXPECT_EQ(inside.bottom, bar->cell_h + 12);
  EXPECT_EQ(corner.y + inside.bottom, frame.bottom) << "along the lower edge";

  // Clearing the pending update first leaves only the area that sb_set_text adds.
  pf_validate_rect(hwnd, nullptr);
  sb_set_text(desktop->ws, "Ready", 1, 1);
  PF_RECT update = {};
  ASSERT_TRUE(pf_get_update_rect(hwnd, &update, 0));
  EXPECT_EQ(update.left, 0) << "not painted yet: the field's place is 0, 0";
  EXPECT_EQ(update.top, 0);
  EXPECT_EQ(update.right, 60);
  EXPECT_EQ(update.bottom, bar->cell_h);
  kit_dispatch_pending();
  // The second box starts at 3 + 100 + 12 = 115 and its text 3 pixels further in, at 118.
  EXPECT_EQ(bar->fields[1].x, 3 + 100 + 12 + 3) << "painted: the field knows its place";
  pf_validate_rect(hwnd, nullptr);
  sb_set_text(desktop->ws, "Busy", 1, 1);
  ASSERT_TRUE(pf_get_update_rect(hwnd, &update, 0));
  EXPECT_EQ(update.left, bar->fields[1].x);
  EXPECT_STREQ(bar->fields[1].text, "Busy");
  // The window layer's own call for status text writes to field 0 and leaves the others alone.
  EXPECT_EQ(win_upcalls.status_set_text(desktop->ws, "Info"), 1);
  EXPECT_STREQ(bar->fields[0].text, "Info");
}

TEST_F(StatusBar, TheRightButtonChoosesTheFont) {
  pf_script_install();
  win_upcalls.bars_set_layout_hook(win_frame_layout);
  ASSERT_TRUE(desk_create());
  // The bar exists before the desktop opens, so opening gives it its window and no
  // sb_create_window call is needed here.
  make(1, 100, 0);
  WINDOW_RECORD *desktop = open_desktop();
  PF_HWND before = desktop->ws->status_window;
  // The answer has to be set before the click, since the font dialog is answered while the
  // messages are dispatched. Its size of 6 is kept as 60, in tenths.
  pf_script_font(1, PF_FONT_ANSWER{QStringLiteral("Atari SYS"), 6, 400, false});
  PF_POINT p = kit_screen_point(before, 10, 5);
  kit_click(PF_BUTTON_RIGHT, p.x, p.y);
  kit_dispatch_pending();
  ASSERT_EQ(pf_script_record().fonts.size(), 1u);
  EXPECT_EQ(pf_script_record().fonts[0].face.toStdString(), "MS Sans Serif") << "from the status font";
  EXPECT_EQ(sb_font.size, 60);
  // The handle is read again from the workstation, as the one in before belongs to the window that
  // was replaced.
  EXPECT_NE(desktop->ws->status_window, nullptr) << "the bar window was made again";
  pf_provider_set(nullptr);
}

}  // namespace
