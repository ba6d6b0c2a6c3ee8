// Pens and brushes on small canvases: the midpoint lines without their last pixel, dash
// patterns that run on round corners, mix modes, shapes and their symmetry, fills with the
// brush origin, inversion and the focus frame.
#include "platform/draw.h"

#include <gtest/gtest.h>

#include <vector>

#include "canvas.h"
#include "platform/bitmap.h"
#include "platform/dc.h"
#include "platform/gdiobj.h"

namespace {

// The tests draw on canvases of a few pixels and compare the result as text, one character per
// pixel, or ask for single pixels and counts. Lines leave out their end point, and rectangles
// leave out their right and bottom edges; many of the expected grids follow from these two rules.
// A canvas starts white with a black pen and a white brush. Pens and brushes a test makes are
// taken out of the context before they are deleted, since a selected object cannot be deleted.
struct LineCase {
  const char *what;
  PF_POINT from, to;
  std::string grid;
};

TEST(Lines, MidpointRuleLeavesOutTheLastPixel) {
  // clang-format off
  const LineCase cases[] = {
      {"shallow (0,0)-(5,2): rows 0,0,1,1,2", {0, 0}, {5, 2},
       rows("##....", "..##..", "....#.")},
      {"steep (0,0)-(2,5)", {0, 0}, {2, 5},
       rows("#..", "#..", ".#.", ".#.", "..#", "...")},
      {"horizontal to the left", {5, 1}, {1, 1}, rows("......", "..####", "......")},
      {"diagonal", {0, 0}, {3, 3}, rows("#...", ".#..", "..#.", "....")},
      {"zero length draws nothing", {1, 1}, {1, 1}, rows("...", "...", "...")},
  };
  // clang-format on
  for (const LineCase &line : cases) {
    int w = 0, h = 0;
    // The canvas gets its size from the expected picture. Newlines count the rows, and characters
    // count as width only while the first row is being read, so three rows of "##...." style make
    // 6 x 3.
    for (char c : line.grid) c == '\n' ? h++ : (h == 0 ? w++ : 0);
    Canvas canvas(w, h);
    pf_move_to_ex(canvas.dc, line.from.x, line.from.y, nullptr);
    // For (0,0) to (5,2) the exact heights at x 0 to 4 are 0, 0.4, 0.8, 1.2 and 1.6, which round
    // to rows 0, 0, 1, 1, 2. The end point at x 5 is not drawn. Drawing left from 5 to 1 likewise
    // leaves out column 1.
    pf_line_to(canvas.dc, line.to.x, line.to.y);
    EXPECT_EQ(canvas.grid(), line.grid) << line.what;
  }
}

// The data argument carries the address of the test's vector through pf_line_dda, so the vector
// has to live until that call returns.
void collect(int x, int y, PF_LPARAM data) { ((std::vector<PF_POINT> *)data)->push_back(PF_POINT{x, y}); }

TEST(Lines, LineDdaStepsThroughThePixelsAPenDraws) {
  std::vector<PF_POINT> points;
  pf_line_dda(0, 0, 5, 2, collect, (PF_LPARAM)&points);
  // The end point (5,2) is not reported, which leaves five. This check stops the test, because the
  // loop below reads five elements without looking at the size.
  ASSERT_EQ(points.size(), 5u);
  const int expected_rows[] = {0, 0, 1, 1, 2};
  for (int i = 0; i < 5; i++) {
    EXPECT_EQ(points[i].x, i);
    EXPECT_EQ(points[i].y, expected_rows[i]) << "pixel " << i;
  }
  // collect appends, so the points of the first line have to go before an empty result can mean
  // anything.
  points.clear();
  pf_line_dda(3, 3, 3, 3, collect, (PF_LPARAM)&points);
  EXPECT_TRUE(points.empty()) << "a zero-length line has no pixels";
}

TEST(Lines, DashPatternContinuesAroundPolylineCorners) {
  // Dots are 3 on, 3 off. Seven pixels: four along the top, then down from the corner, so
  // the corner pixel is the fifth of the pattern (off) and the pattern does not start over.
  Canvas canvas(6, 5);
  PF_HPEN pen = pf_create_pen(PF_PS_DOT, 1, 0);
  PF_HGDIOBJ old = pf_select_object(canvas.dc, (PF_HGDIOBJ)pen);
  const PF_POINT corner[] = {{0, 0}, {4, 0}, {4, 4}};
  // Pixels 1 to 3 are on along the top, 4 to 6 are off at (3,0), (4,0) and (4,1), and 7 and 8 are
  // on at (4,2) and (4,3). The end point (4,4) is left out.
  pf_polyline(canvas.dc, corner, 3);
  EXPECT_EQ(canvas.grid(), rows("###...", "......", "....#.", "....#.", "......"));
  // A new polyline starts the pattern again.
  canvas.fill(0xFFFFFF);
  const PF_POINT down[] = {{4, 0}, {4, 4}};
  // The same downward leg drawn alone has its first three pixels on and the fourth, (4,3), off. If
  // the pattern carried over from the first polyline, the column would begin elsewhere in it.
  pf_polyline(canvas.dc, down, 2);
  EXPECT_EQ(canvas.grid(), rows("....#.", "....#.", "....#.", "......", "......"));
  // The pen is still selected until now, and deleting it would be refused.
  pf_select_object(canvas.dc, old);
  pf_delete_object((PF_HGDIOBJ)pen);
}

TEST(Lines, NullPenDrawsNothingAndWidePensAreThick) {
  Canvas canvas(9, 7);
  pf_select_object(canvas.dc, pf_get_stock_object(PF_NULL_PEN));
  pf_move_to_ex(canvas.dc, 0, 3, nullptr);
  pf_line_to(canvas.dc, 8, 3);
  EXPECT_EQ(canvas.count(0), 0);
  PF_HPEN wide = pf_create_pen(PF_PS_SOLID, 3, 0);
  pf_select_object(canvas.dc, (PF_HGDIOBJ)wide);
  pf_move_to_ex(canvas.dc, 2, 3, nullptr);
  pf_line_to(canvas.dc, 6, 3);
  std::string grid = canvas.grid();
  // Three pixels of width around row 3 cover rows 2 to 4. Unlike a thin line, the wide one also
  // covers its end column, 6.
  for (int y = 2; y <= 4; y++)
    for (int x = 2; x <= 6; x++) EXPECT_EQ(canvas.at(x, y), 0u) << x << "," << y << "\n" << grid;
  // Rows 1 and 5 are checked in the middle of the line, where they must stay white if the pen is
  // no thicker than 3.
  EXPECT_EQ(canvas.at(4, 1), 0xFFFFFFu) << grid;
  EXPECT_EQ(canvas.at(4, 5), 0xFFFFFFu) << grid;
  pf_select_object(canvas.dc, pf_get_stock_object(PF_BLACK_PEN));
  pf_delete_object((PF_HGDIOBJ)wide);
}

// The binary mix modes: bit (pen * 2 + destination) of mode - 1 is the result.
TEST(MixModes, EveryModeFollowsItsTruthTable) {
  // The sixteen modes are numbered from 1, so mode - 1 runs through all the four-bit truth tables.
  for (int mode = PF_R2_BLACK; mode <= PF_R2_WHITE; mode++) {
    Canvas canvas(2, 2);
    // Row 0 starts black, row 1 white; column 0 is drawn with a black pen, column 1 white.
    PF_RECT top{0, 0, 2, 1};
    // Only the top row is blackened; row 1 keeps the white of the new canvas, and so both
    // destination values are there.
    pf_fill_rect(canvas.dc, &top, (PF_HBRUSH)pf_get_stock_object(PF_BLACK_BRUSH));
    pf_set_rop2(canvas.dc, mode);
    for (int column = 0; column < 2; column++) {
      pf_select_object(canvas.dc, pf_get_stock_object(column ? PF_WHITE_PEN : PF_BLACK_PEN));
      pf_move_to_ex(canvas.dc, column, 0, nullptr);
      // The line to row 2 leaves out its end, so it covers exactly rows 0 and 1 of its column.
      pf_line_to(canvas.dc, column, 2);
    }
    for (int p = 0; p < 2; p++)
      for (int d = 0; d < 2; d++) {
        // For the copy mode, 13, the table is 12 or 1100: bits 2 and 3 are set, so the result is
        // white when the pen is white, whatever was below.
        bool white = ((mode - 1) >> (p * 2 + d)) & 1;
        EXPECT_EQ(canvas.at(p, d), white ? 0xFFFFFFu : 0u) << "mode " << mode << " pen " << p << " dest " << d;
      }
  }
}

TEST(MixModes, XorTwiceRestoresTheSurface) {
  Canvas canvas(8, 8);
  PF_HBRUSH red = pf_create_solid_brush(pf_rgb(200, 30, 60));
  PF_RECT part{2, 1, 7, 6};
  pf_fill_rect(canvas.dc, &part, red);
  // Gives the brush's colour a letter of its own, so that the picture taken next can tell it from
  // black and white.
  canvas.legend[pf_rgb(200, 30, 60)] = 'r';
  std::string before = canvas.grid();
  PF_HPEN pen = pf_create_pen(PF_PS_SOLID, 1, pf_rgb(0x55, 0xAA, 0x0F));
  pf_select_object(canvas.dc, (PF_HGDIOBJ)pen);
  pf_select_object(canvas.dc, (PF_HGDIOBJ)red);
  pf_set_rop2(canvas.dc, PF_R2_XORPEN);
  // The shapes overlap within a pass, which does no harm: XOR does not depend on order, and over
  // two passes each pixel gets the same values twice.
  for (int pass = 0; pass < 2; pass++) {
    const PF_POINT zigzag[] = {{0, 0}, {7, 3}, {0, 7}};
    pf_polyline(canvas.dc, zigzag, 3);
    pf_rectangle(canvas.dc, 1, 1, 6, 6);
    pf_ellipse(canvas.dc, 0, 2, 8, 8);
    // Without this check the test would also pass if nothing were drawn at all.
    if (pass == 0) {
      EXPECT_NE(canvas.grid(), before);
    }
  }
  EXPECT_EQ(canvas.grid(), before);
  pf_select_object(canvas.dc, pf_get_stock_object(PF_BLACK_PEN));
  pf_select_object(canvas.dc, pf_get_stock_object(PF_WHITE_BRUSH));
  pf_delete_object((PF_HGDIOBJ)pen);
  pf_delete_object((PF_HGDIOBJ)red);
}

struct ShapeCase {
  const char *what;
  int shape;  // 0 rectangle, 1 ellipse, 2 round rectangle
  bool pen;
  std::string grid;
};

TEST(Shapes, FramedWithThePenAndFilledWithTheBrush) {
  // clang-format off
  const ShapeCase cases[] = {
      {"rectangle", 0, true, rows("######", "#gggg#", "#gggg#", "######", "......")},
      {"rectangle without a pen leaves out its last row and column", 0, false,
       rows("ggggg.", "ggggg.", "ggggg.", "......", "......")},
      {"ellipse", 1, true, rows(".####.", "#gggg#", "#gggg#", ".####.", "......")},
      {"round rectangle with a 4 x 4 corner", 2, true,
       rows(".####.", "#gggg#", "#gggg#", ".####.", "......")},
  };
  // clang-format on
  for (const ShapeCase &shape : cases) {
    Canvas canvas(6, 5);
    canvas.legend[pf_rgb(0, 128, 0)] = 'g';
    PF_HBRUSH green = pf_create_solid_brush(pf_rgb(0, 128, 0));
    pf_select_object(canvas.dc, (PF_HGDIOBJ)green);
    // Without a pen the shape has no frame, and the fill of the rectangle then stops one column
    // and one row earlier: 5 x 3 instead of 6 x 4.
    if (!shape.pen) pf_select_object(canvas.dc, pf_get_stock_object(PF_NULL_PEN));
    // Right 6 and bottom 4 are left out of the box, so the shape covers columns 0 to 5 and rows 0
    // to 3, and row 4 of the canvas has to stay white.
    if (shape.shape == 0) pf_rectangle(canvas.dc, 0, 0, 6, 4);
    if (shape.shape == 1) pf_ellipse(canvas.dc, 0, 0, 6, 4);
    if (shape.shape == 2) pf_round_rect(canvas.dc, 0, 0, 6, 4, 4, 4);
    EXPECT_EQ(canvas.grid(), shape.grid) << shape.what;
    // The canvas lives until the end of the turn, so its context would still hold the green brush
    // at the delete below.
    pf_select_object(canvas.dc, pf_get_stock_object(PF_WHITE_BRUSH));
    pf_delete_object((PF_HGDIOBJ)green);
  }
}

TEST(Shapes, EllipsesAreSymmetricAndTouchEverySide) {
  // Widths step by 3 and so are odd and even in turn, which tries ellipses with and without a
  // middle column. The smallest canvas is a single pixel.
  for (int w = 1; w <= 23; w += 3)
    for (int h = 1; h <= 19; h += 2) {
      Canvas canvas(w, h);
      // With the default black pen and a black brush the whole ellipse is black, so symmetry can
      // be checked on one colour.
      pf_select_object(canvas.dc, pf_get_stock_object(PF_BLACK_BRUSH));
      pf_ellipse(canvas.dc, 0, 0, w, h);
      bool top = false, bottom = false, left = false, right = false;
      for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
          PF_COLORREF pixel = canvas.at(x, y);
          ASSERT_EQ(pixel, canvas.at(w - 1 - x, y)) << w << "x" << h << " mirrored across at " << x << "," << y;
          ASSERT_EQ(pixel, canvas.at(x, h - 1 - y)) << w << "x" << h << " mirrored down at " << x << "," << y;
          if (pixel == 0) {
            // Notes for each side whether a black pixel lies on it; an ellipse drawn too small
            // would be symmetric and still miss a side.
            top |= y == 0, bottom |= y == h - 1, left |= x == 0, right |= x == w - 1;
          }
        }
      EXPECT_TRUE(top && bottom && left && right) << w << "x" << h << "\n" << canvas.grid();
    }
}

TEST(Shapes, PolygonFillsByTheAlternateRuleInsideItsFrame) {
  Canvas canvas(7, 6);
  canvas.legend[pf_rgb(0, 0, 255)] = 'b';
  PF_HBRUSH blue = pf_create_solid_brush(pf_rgb(0, 0, 255));
  pf_select_object(canvas.dc, (PF_HGDIOBJ)blue);
  const PF_POINT triangle[] = {{0, 0}, {6, 0}, {0, 5}};
  pf_polygon(canvas.dc, triangle, 3);
  // The polygon is closed by itself: the left column is the edge from (0,5) back to (0,0), which
  // is not in the list of points. The frame covers the fill along the slope.
  EXPECT_EQ(canvas.grid(), rows("#######", "#bbbb#.", "#bb##..", "#b#....", "##.....", "#......"));
  pf_select_object(canvas.dc, pf_get_stock_object(PF_WHITE_BRUSH));
  pf_delete_object((PF_HGDIOBJ)blue);
}

TEST(Shapes, ArcDrawsOnlyItsSweepAndPieFillsIt) {
  Canvas canvas(9, 9);
  // From the ray to the right counterclockwise to the ray upwards: the upper right quarter.
  pf_arc(canvas.dc, 0, 0, 9, 9, 9, 4, 4, 0);
  for (int y = 0; y < 9; y++)
    for (int x = 0; x < 9; x++)
      if (canvas.at(x, y) == 0) {
        // The centre of the 9 x 9 box is pixel (4,4), so the quarter includes column 4 and row 4
        // themselves.
        EXPECT_TRUE(x >= 4 && y <= 4) << x << "," << y << "\n" << canvas.grid();
      }
  // The loop above would accept an empty canvas, so this makes sure that an arc was drawn.
  EXPECT_GT(canvas.count(0), 4);
  canvas.fill(0xFFFFFF);
  pf_select_object(canvas.dc, pf_get_stock_object(PF_GRAY_BRUSH));
  pf_pie(canvas.dc, 0, 0, 9, 9, 9, 4, 4, 0);
  // (6,2) lies inside the quarter and takes the grey brush. Its opposite, (2,6), has to stay
  // white, or the pie would have filled the wrong sweep.
  EXPECT_EQ(canvas.at(6, 2), 0x808080u) << canvas.grid();
  EXPECT_EQ(canvas.at(2, 6), 0xFFFFFFu);
  pf_select_object(canvas.dc, pf_get_stock_object(PF_WHITE_BRUSH));
}

TEST(Fills, PatternBrushLinesUpWithTheBrushOrigin) {
  // An 8 x 8 pattern whose only 0 bit (painted in the text colour, black) is its first pixel.
  uint8_t bits[16];
  // Rows of a bitmap are padded to two bytes, so an 8 pixel row has its pixels in the first byte
  // and padding in the second.
  for (int row = 0; row < 8; row++) bits[row * 2] = 0xFF, bits[row * 2 + 1] = 0;
  // 0x7F is 0111 1111: the highest bit is the leftmost pixel, and it alone is 0.
  bits[0] = 0x7F;
  PF_HBITMAP pattern = pf_create_bitmap(8, 8, 1, 1, bits);
  PF_HBRUSH brush = pf_create_pattern_brush(pattern);
  Canvas canvas(16, 12);
  pf_set_brush_org_ex(canvas.dc, 3, 2, nullptr);
  PF_RECT all{0, 0, 16, 12};
  pf_fill_rect(canvas.dc, &all, brush);
  // From the origin (3,2) the pattern repeats every 8 pixels, at x 3 and 11 and y 2 and 10; the
  // next ones, 19 and 18, lie outside 16 x 12.
  EXPECT_EQ(canvas.count(0), 4);
  for (PF_POINT black : {PF_POINT{3, 2}, PF_POINT{11, 2}, PF_POINT{3, 10}, PF_POINT{11, 10}})
    EXPECT_EQ(canvas.at(black.x, black.y), 0u) << black.x << "," << black.y << "\n" << canvas.grid();
  // The 1 bits take the background colour.
  pf_set_bk_color(canvas.dc, pf_rgb(255, 0, 0));
  // The brush was made before the background colour was set, so this fill shows that a pattern
  // takes its colours from the context when it is used.
  pf_fill_rect(canvas.dc, &all, brush);
  EXPECT_EQ(canvas.count(pf_rgb(255, 0, 0)), 16 * 12 - 4);
  pf_delete_object((PF_HGDIOBJ)brush);
  pf_delete_object((PF_HGDIOBJ)pattern);
}

TEST(Fills, SixteenBySixteenPatternsRepeatFromTheOrigin) {
  // A diagonal: row r has its one 0 bit in column r (rows 7FFF, BFFF, ..., FFFE).
  uint8_t bits[32];
  for (int row = 0; row < 16; row++) {
    // The complement is worked out as an int, and the cast cuts it back to 16 bits: row 0 gives
    // 0x7FFF and row 15 gives 0xFFFE.
    uint16_t word = (uint16_t) ~(0x8000u >> row);
    // The high byte goes first because it holds the left eight pixels, whatever the byte order of
    // the machine.
    bits[row * 2] = (uint8_t)(word >> 8), bits[row * 2 + 1] = (uint8_t)word;
  }
  PF_BITMAP description{0, 16, 16, 2, 1, 1, bits};
  PF_HBITMAP pattern = pf_create_bitmap_indirect(&description);
  PF_HBRUSH brush = pf_create_pattern_brush(pattern);
  Canvas canvas(32, 32);
  pf_set_brush_org_ex(canvas.dc, 5, 3, nullptr);
  PF_RECT all{0, 0, 32, 32};
  pf_fill_rect(canvas.dc, &all, brush);
  // The canvas is as large as four patterns, and each has one black pixel in its 16 rows: 4 * 16 =
  // 64, wherever the origin is.
  EXPECT_EQ(canvas.count(0), 64);
  for (int y = 0; y < 32; y++)
    for (int x = 0; x < 32; x++) {
      // The + 32 keeps the values from going negative, since % keeps the sign in C++ and the
      // comparison would fail left of or above the origin. At x 0 it gives 27 % 16 = 11, not -5.
      bool black = ((x - 5 + 32) % 16) == ((y - 3 + 32) % 16);
      ASSERT_EQ(canvas.at(x, y), black ? 0u : 0xFFFFFFu) << x << "," << y;
    }
  pf_delete_object((PF_HGDIOBJ)brush);
  pf_delete_object((PF_HGDIOBJ)pattern);
}

TEST(Fills, InvertAndFocusFramesUndoThemselves) {
  Canvas canvas(7, 5);
  PF_RECT box{1, 1, 6, 4};
  pf_invert_rect(canvas.dc, &box);
  // The box from (1,1) to (6,4) covers columns 1 to 5 and rows 1 to 3; white inverts to black.
  EXPECT_EQ(canvas.grid(), rows(".......", ".#####.", ".#####.", ".#####.", "......."));
  pf_invert_rect(canvas.dc, &box);
  EXPECT_EQ(canvas.count(0), 0);
  PF_RECT frame{0, 0, 7, 5};
  pf_draw_focus_rect(canvas.dc, &frame);
  // Frame pixels are inverted where x + y is even. That gives columns 0, 2, 4 and 6 at the top and
  // bottom, and on the sides only row 2 in between.
  EXPECT_EQ(canvas.grid(), rows("#.#.#.#", ".......", "#.....#", ".......", "#.#.#.#"));
  pf_draw_focus_rect(canvas.dc, &frame);
  EXPECT_EQ(canvas.count(0), 0);
}

TEST(Pixels, SetPixelIgnoresTheMixModeAndGetPixelReadsBack) {
  Canvas canvas(3, 3);
  pf_set_rop2(canvas.dc, PF_R2_XORPEN);
  EXPECT_EQ(pf_set_pixel(canvas.dc, 1, 1, pf_rgb(10, 20, 30)), pf_rgb(10, 20, 30));
  // The same colour a second time would cancel to black if the XOR mode applied, so setting it
  // twice shows that the mode is ignored.
  EXPECT_EQ(pf_set_pixel(canvas.dc, 1, 1, pf_rgb(10, 20, 30)), pf_rgb(10, 20, 30));
  EXPECT_EQ(canvas.at(1, 1), pf_rgb(10, 20, 30));
  // Column 5 lies past the 3 columns of the bitmap. Both calls report this with the invalid
  // colour, which no plain red, green and blue value can equal.
  EXPECT_EQ(pf_set_pixel(canvas.dc, 5, 1, 0), PF_CLR_INVALID) << "outside the bitmap";
  EXPECT_EQ(pf_get_pixel(canvas.dc, -1, 0), PF_CLR_INVALID);
  // A palette-relative colour shows its own red, green and blue.
  pf_set_pixel(canvas.dc, 0, 0, pf_palette_rgb(253, 16, 0));
  // The high byte of the value marks it as palette-relative; it is not stored, so the pixel reads
  // back as the plain colour.
  EXPECT_EQ(canvas.at(0, 0), pf_rgb(253, 16, 0));
}

}  // namespace
