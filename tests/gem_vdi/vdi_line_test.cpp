// Line styles, writing modes and arrow heads.
#include "gem/vdi/vdi_line.h"

#include <gtest/gtest.h>

namespace {

// The mask has to tell apart styles that share a pen: 1 and 4 both take the dash pen but expect
// 0xFFF0 and 0xFF00, and 2 and 6 both take the dot pen. The numbers 8 and -3 lie outside the table
// and expect the same result as style 0.
TEST(LineStyles, PenStylesAndMasks) {
  struct Case {
    int style, pen;
    uint16_t mask;
  };
  // Pen styles by the platform's numbers: 0 solid, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot,
  // 5 null.
  const Case cases[] = {{0, 0, 0xFFFF}, {1, 1, 0xFFF0}, {2, 2, 0xE0E0}, {3, 3, 0xFF18}, {4, 1, 0xFF00},
                        {5, 4, 0xF198}, {6, 2, 0xAAAA}, {7, 5, 0x0000}, {8, 0, 0xFFFF}, {-3, 0, 0xFFFF}};
  for (const Case &c : cases) {
    VDI_LINE_STYLE s = vdi_line_style(c.style);
    EXPECT_EQ(s.pen_style, c.pen) << "style " << c.style;
    EXPECT_EQ(s.mask, c.mask) << "style " << c.style;
  }
}

// Only mode 3 looks at the background here: background 0 gives pen 10, while 1 and 8 both give pen
// 7. The modes 0 and 4 expect the same rule as mode 1.
TEST(WriteModes, RasterOperationAndBackground) {
  struct Case {
    int mode, bg, rop2, bk;
  };
  // Copy pen 13, XOR pen 7, not-XOR pen 10; background transparent 1, opaque 2.
  const Case cases[] = {{1, 0, 13, 2}, {2, 0, 13, 1}, {3, 0, 10, 2}, {3, 1, 7, 2},
                        {3, 8, 7, 2},  {0, 0, 13, 2}, {4, 0, 13, 2}};
  for (const Case &c : cases) {
    VDI_WRITE_RULE r = vdi_write_rule(c.mode, c.bg);
    EXPECT_EQ(r.rop2, c.rop2) << "mode " << c.mode << " background " << c.bg;
    EXPECT_EQ(r.bk_mode, c.bk) << "mode " << c.mode << " background " << c.bg;
  }
}

TEST(ArrowHeads, WingsAndBaseByDirection) {
  struct Case {
    const char *what;
    int dx, dy;
    // Two points as x, y, x, y, in an order that turns with the arrow: down lists the right wing
    // first, up the left one.
    int16_t wings[4];
    // An offset from the tip, not a point; it runs against the direction, so an arrow to the right
    // has -8, 0.
    int16_t move[2];
  };
  // Tip at (100, 100).
  // clang-format off
  const Case cases[] = {
      {"down", 0, 10, {103, 93, 96, 93}, {0, -8}},
      {"zero length", 0, 0, {103, 93, 96, 93}, {0, -8}},
      {"up", 0, -10, {96, 106, 103, 106}, {0, 8}},
      {"right", 10, 0, {93, 96, 93, 103}, {-8, 0}},
      {"left", -10, 0, {106, 103, 106, 96}, {8, 0}},
      // 45 degrees down-right: wings at 255 and 195 degrees, base at 225.
      {"diagonal", 10, 10, {97, 92, 92, 97}, {-6, -6}},
      {"diagonal up-left", -10, -10, {102, 107, 107, 102}, {6, 6}},
  };
  // clang-format on
  for (const Case &c : cases) {
    VDI_ARROW_HEAD h = vdi_arrow_head(100, 100, c.dx, c.dy);
    // The tip is both the first and the last of the four points, which closes the triangle; the
    // wings lie between them in values 2 to 5.
    EXPECT_EQ(h.points[0], 100) << c.what;
    EXPECT_EQ(h.points[1], 100) << c.what;
    EXPECT_EQ(h.points[6], 100) << c.what;
    EXPECT_EQ(h.points[7], 100) << c.what;
    for (int i = 0; i < 4; ++i) EXPECT_EQ(h.points[2 + i], c.wings[i]) << c.what << " wing value " << i;
    EXPECT_EQ(h.move_x, c.move[0]) << c.what;
    EXPECT_EQ(h.move_y, c.move[1]) << c.what;
  }
}

}  // namespace
