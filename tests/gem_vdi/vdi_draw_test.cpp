// VDI drawing on a workstation: polylines solid and dashed, fills by pattern and colour,
// writing modes, inverted and dimmed rectangles, arrow heads, bevels and the clip stack, as
// pixels.
#include "gem/vdi/vdi_draw.h"

#include <gtest/gtest.h>

#include <vector>

#include "gem/vdi/vdi_clip.h"
#include "gem/vdi/vdi_gdi.h"
#include "gem/vdi/vdi_state.h"
#include "gem_vdi/ws_canvas.h"
#include "platform/handle.h"

namespace {

// Draws on small canvases through the VDI calls and compares the resulting pixels as rows of
// letters, single colours or counts. Fills depend on the shared patterns, so the fixture sets them
// up before each test and releases them after it. Tests that draw lines select a pen first and
// later hand the previous object back to the workstation. The clip tests make nested clips visible
// by filling the whole canvas and counting what was painted.
class Drawing : public ::testing::Test {
 protected:
  void SetUp() override { vdi_init_patterns(); }
  void TearDown() override { vdi_release_patterns(); }
};

TEST_F(Drawing, DashesRunOnAroundTheCornersOfAFrame) {
  WsCanvas c(11, 7);
  PF_HPEN saved = vdi_select_pen(&c.ws, 1, 1, 1);
  GRECT r = {0, 0, 10, 6};
  // The dash is 12 pixels on and 4 off. The top edge uses 10, the right edge 2 more before the
  // gap, which covers three pixels down the side and one on the bottom edge. The next dash starts
  // at column 7, fills the rest of the bottom with 8 pixels and goes 4 up the left side.
  vdi_frame_rect(&c.ws, &r);
  vdi_restore_object(&c.ws, vdi_gdi(saved));
  EXPECT_EQ(c.grid(), rows("##########.", "#........#.", "#........#.", "#..........", "#..........", "########...",
                           "..........."));
}

TEST_F(Drawing, EachCallStartsTheDashMaskAtItsTopBit) {
  WsCanvas c(16, 3);
  PF_HPEN saved = vdi_select_pen(&c.ws, 1, 1, 1);
  const int16_t first[4] = {0, 0, 14, 0}, second[4] = {0, 2, 14, 2};
  vdi_polyline(&c.ws, first, 2);
  // If the dash carried on from the first line, this one would begin inside the gap and the two
  // rows would differ.
  vdi_polyline(&c.ws, second, 2);
  vdi_restore_object(&c.ws, vdi_gdi(saved));
  EXPECT_EQ(c.grid(), rows("############....", "................", "############...."));
}

TEST_F(Drawing, SolidPolylinesSetTheirLastPixelUnlessClosed) {
  WsCanvas c(8, 3);
  PF_HPEN saved = vdi_select_pen(&c.ws, 1, 0, 1);
  // A GDI polyline leaves out its end point, so all six pixels from 0 to 5 appear only if the last
  // one is set separately.
  const int16_t open[4] = {0, 0, 5, 0};
  vdi_polyline(&c.ws, open, 2);
  // The last point equals the first, so the end pixel is already drawn when the line sets out.
  const int16_t closed[8] = {0, 2, 3, 2, 0, 2};
  vdi_polyline(&c.ws, closed, 3);
  vdi_restore_object(&c.ws, vdi_gdi(saved));
  EXPECT_EQ(c.grid(), rows("######..", "........", "####...."));
}

// 130 points go out in runs of 64, 64 and 4 that share their joint points: the same pixels
// as one polyline through all of them.
TEST_F(Drawing, LongPolylinesLoseNoSegmentBetweenTheirRuns) {
  // The points zigzag between y 0 and y 4, so a segment lost between two runs leaves a visible
  // hole.
  std::vector<int16_t> points;
  for (int i = 0; i < 130; ++i) {
    points.push_back(static_cast<int16_t>(i));
    points.push_back(static_cast<int16_t>(i % 2 * 4));
  }
  WsCanvas drawn(132, 6);
  PF_HPEN saved = vdi_select_pen(&drawn.ws, 1, 0, 1);
  vdi_polyline(&drawn.ws, points.data(), 130);
  vdi_restore_object(&drawn.ws, vdi_gdi(saved));

  WsCanvas whole(132, 6);
  std::vector<PF_POINT> all;
  for (int i = 0; i < 130; ++i) all.push_back({points[2 * i], points[2 * i + 1]});
  PF_HPEN pen = pf_create_pen(0, 1, 0);
  PF_HGDIOBJ before = pf_select_object(whole.dc, vdi_gdi(pen));
  pf_polyline(whole.dc, all.data(), 130);
  // The reference polyline also stops short of its end, point 129, which lies at y 4 because 129
  // is odd.
  pf_set_pixel(whole.dc, 129, 4, 0);
  // A GDI pen has to be deselected before it can be deleted.
  pf_select_object(whole.dc, before);
  pf_delete_object(vdi_gdi(pen));
  EXPECT_EQ(drawn.grid(), whole.grid());
  // The runs cover points 0 to 63, 63 to 126 and 126 to 129. Points 64 and 127 are the first ones
  // reached after a shared point.
  EXPECT_EQ(drawn.at(64, 0), 0u) << "a joint between the first two runs";
  EXPECT_EQ(drawn.at(127, 4), 0u) << "a joint between the last two runs";
}

TEST_F(Drawing, FillsByPatternAndColour) {
  struct Case {
    const char *what;
    int pattern, colour;
    std::string grid;
  };
  // clang-format off
  const Case cases[] = {
      {"solid white", 7, 0, rows("....", "....")},
      {"solid black", 7, 1, rows("####", "####")},
      {"solid red", 7, 2, rows("rrrr", "rrrr")},
      {"checkerboard in red", 4, 2, rows(".r.r", "r.r.")},
      {"pattern 0 is white", 0, 1, rows("....", "....")},
      {"37 has no bitmap: white", 37, 1, rows("....", "....")},
      {"38 paints nothing", 38, 1, rows("dddd", "dddd")},
  };
  // clang-format on
  for (const Case &k : cases) {
    WsCanvas c(4, 2);
    // On a grey ground a fill that paints white can be told from one that paints nothing.
    c.fill(0x888888);
    vdi_set_bg_color(&c.ws, 0);
    // Made before the count, or their first use would look like a brush left behind.
    pf_get_stock_object(PF_WHITE_BRUSH);  // stock objects are made on first use
    pf_get_stock_object(PF_BLACK_BRUSH);
    int brushes = pf_handle_count(PF_KIND_BRUSH);
    GRECT r = {0, 0, 4, 2};
    vdi_fill_rect(&c.ws, &r, k.pattern, k.colour);
    EXPECT_EQ(c.grid(), k.grid) << k.what;
    EXPECT_EQ(pf_handle_count(PF_KIND_BRUSH), brushes) << k.what << ": an owned brush is deleted";
  }
}

TEST_F(Drawing, PatternOneBitsTakeTheBackgroundColour) {
  WsCanvas c(4, 2);
  // Background 9 shows as d in the pixels that were white in the red checkerboard, while colour 1
  // fills the others.
  vdi_set_bg_color(&c.ws, 9);
  GRECT r = {0, 0, 4, 2};
  vdi_fill_rect(&c.ws, &r, 4, 1);
  EXPECT_EQ(c.grid(), rows("d#d#", "#d#d"));
}

// In writing mode 3 the fill goes through a white bitmap: where it stays white (the brush's
// white and its background bits) the target is inverted, its black parts leave it alone.
TEST_F(Drawing, XorFillsInvertWhereTheirBitmapIsWhite) {
  struct Case {
    int pattern, colour;
    std::string grid;
  };
  const Case cases[] = {{7, 0, rows("....", "....")}, {7, 1, rows("####", "####")}, {4, 1, rows(".#.#", "#.#.")}};
  for (const Case &k : cases) {
    WsCanvas c(4, 2);
    // On black, inverted pixels turn white: the white fill clears the canvas, the black one
    // changes nothing, and the checkerboard inverts only its background pixels.
    c.fill(0x000000);
    vdi_set_write_mode(&c.ws, 3);
    GRECT r = {0, 0, 4, 2};
    vdi_fill_rect(&c.ws, &r, k.pattern, k.colour);
    EXPECT_EQ(c.grid(), k.grid) << k.pattern << " " << k.colour;
  }
}

TEST_F(Drawing, WritingModesSetTheMixAndBackgroundModes) {
  WsCanvas c(2, 2);
  // Each call returns the mode stored before it.
  EXPECT_EQ(vdi_set_write_mode(&c.ws, 3), 1) << "a fresh workstation was in mode 1";
  EXPECT_EQ(pf_get_rop2(c.dc), PF_R2_NOTXORPEN) << "XOR over a white background";
  EXPECT_EQ(pf_get_bk_mode(c.dc), PF_OPAQUE);
  // The mix is chosen from the background colour at the moment of the call, so after a change of
  // background mode 3 has to be set again to get the other one.
  c.ws.bg_colour = 1;
  EXPECT_EQ(vdi_set_write_mode(&c.ws, 3), 3);
  EXPECT_EQ(pf_get_rop2(c.dc), PF_R2_XORPEN);
  vdi_set_write_mode(&c.ws, 2);
  EXPECT_EQ(pf_get_rop2(c.dc), PF_R2_COPYPEN);
  EXPECT_EQ(pf_get_bk_mode(c.dc), PF_TRANSPARENT);
  EXPECT_EQ(vdi_set_write_mode(&c.ws, 7), 2);
  EXPECT_EQ(pf_get_bk_mode(c.dc), PF_OPAQUE);
  EXPECT_EQ(vdi_set_write_mode(&c.ws, 0), 7) << "the requested number is stored as given";
  EXPECT_EQ(vdi_set_write_mode(&c.ws, 1), 1) << "a stored 0 counts as 1";
}

TEST_F(Drawing, InvertedRectanglesOfEitherCornerOrderAreTheSame) {
  WsCanvas a(12, 12), b(12, 12);
  // Negative sizes run back from (10, 10) to (5, 5), the same 5 by 5 pixels as the forward
  // rectangle.
  GRECT backwards = {10, 10, -5, -5}, forwards = {5, 5, 5, 5};
  vdi_invert_rect(&a.ws, &backwards);
  vdi_invert_rect(&b.ws, &forwards);
  EXPECT_EQ(a.grid(), b.grid());
  EXPECT_EQ(a.count(0x000000), 25);
}

TEST_F(Drawing, DimmingOrsTheGreyBrushOverPositiveRectanglesOnly) {
  WsCanvas white(4, 4), black(4, 4);
  black.fill(0x000000);
  // OR can only add bits, so the grey brush cannot darken white but does lighten some of the
  // black.
  GRECT r = {0, 0, 4, 4};
  vdi_dim_rect(&white.ws, &r);
  vdi_dim_rect(&black.ws, &r);
  EXPECT_EQ(white.count(0xFFFFFF), 16) << "white stays white";
  EXPECT_LT(black.count(0x000000), 16) << "black takes the grey";
  WsCanvas empty(4, 4);
  empty.fill(0x000000);
  GRECT none = {0, 0, 0, 4};
  vdi_dim_rect(&empty.ws, &none);
  EXPECT_EQ(empty.count(0x000000), 16);
}

TEST_F(Drawing, ClearingIgnoresNegativeSizes) {
  WsCanvas c(4, 2);
  c.fill(0x000000);
  // Unlike vdi_invert_rect, clearing does not take a negative size as a reversed rectangle; it
  // skips it.
  GRECT negative = {0, 0, -2, 2}, r = {1, 0, 2, 2};
  vdi_clear_rect(&c.ws, &negative);
  EXPECT_EQ(c.count(0x000000), 8);
  vdi_clear_rect(&c.ws, &r);
  EXPECT_EQ(c.grid(), rows("#..#", "#..#"));
}

TEST_F(Drawing, AnArrowAtTheEndOfALineDownStopsTheLineAtItsBase) {
  WsCanvas c(20, 24);
  PF_HPEN saved = vdi_select_pen(&c.ws, 1, 0, 1);
  const int16_t line[4] = {10, 0, 10, 20};
  // A last argument of 2 puts a head at the end only, and 3 puts one at both ends.
  vdi_arrow_line(&c.ws, line, 2);
  vdi_restore_object(&c.ws, vdi_gdi(saved));
  EXPECT_EQ(c.at(10, 20), 0u) << "tip";
  EXPECT_EQ(c.at(13, 13), 0u) << "wing at (x2+3, y2-7)";
  EXPECT_EQ(c.at(6, 13), 0u) << "wing at (x2-4, y2-7)";
  // The head is not symmetrical: it reaches 3 to the right of the line but 4 to the left, so its
  // base covers columns 6 to 13, and the white pixels at 5 and 14 fix that width.
  EXPECT_EQ(c.at(14, 13), 0xFFFFFFu);
  EXPECT_EQ(c.at(5, 13), 0xFFFFFFu);
  for (int y = 0; y <= 12; ++y) EXPECT_EQ(c.at(10, y), 0u) << "the line down to 8 above the tip, at " << y;
  EXPECT_EQ(c.at(10, 21), 0xFFFFFFu);
  // Both heads: the line stops at both bases.
  WsCanvas both(20, 24);
  saved = vdi_select_pen(&both.ws, 1, 0, 1);
  vdi_arrow_line(&both.ws, line, 3);
  vdi_restore_object(&both.ws, vdi_gdi(saved));
  EXPECT_EQ(both.at(10, 0), 0u) << "tip of the start head";
  // The start head is no exact mirror of the end head: its wings lie 6 from the tip, not 7.
  EXPECT_EQ(both.at(6, 6), 0u) << "its wing at (x1-4, y1+6)";
  EXPECT_EQ(both.at(13, 6), 0u) << "its wing at (x1+3, y1+6)";
  EXPECT_EQ(both.at(10, 8), 0u) << "the line starts 8 below the start tip";
  EXPECT_EQ(both.at(10, 12), 0u) << "and ends 8 above the end tip";
}

TEST_F(Drawing, BevelsLightTopLeftAndDarkLowerRight) {
  struct Case {
    const char *what;
    int thickness, flags;
    std::string grid;
  };
  // clang-format off
  const Case cases[] = {
      {"raised", 1, 2, rows(".....d.", ".lllld.", ".lllld.", ".lllld.", "dddddd.", ".......")},
      // Pressed and one thick, the lower right is drawn white over the corners it shares.
      {"pressed", 1, 3, rows("ddddd..", "dllll..", "dllll..", "dllll..", ".......", ".......")},
      {"pressed, thick", 2, 3, rows("dddddd.", "dddddl.", "ddllll.", "ddllll.", "dlllll.", ".......")},
      {"raised with an outline", 1, 6, rows("######.", "#...d#.", "#.lld#.", "#dddd#.", "######.", ".......")},
  };
  // clang-format on
  for (const Case &k : cases) {
    WsCanvas c(7, 6);
    // The rectangle is one pixel smaller than the canvas each way, so a bevel that spills past its
    // right or lower edge shows in the spare column or row.
    GRECT r = {0, 0, 6, 5};
    vdi_bevel(&c.ws, &r, k.thickness, k.flags);
    EXPECT_EQ(c.grid(), k.grid) << k.what;
  }
}

TEST_F(Drawing, FilledEllipsesAndPolygonsTakeTheFillAndThePenOutline) {
  WsCanvas c(12, 12);
  PF_HPEN saved = vdi_select_pen(&c.ws, 1, 0, 1);
  GRECT r = {0, 0, 12, 12};
  vdi_ellipse(&c.ws, &r, 1, 7, 2);
  // Colour values keep red in the lowest byte, so 0x0000FF is red.
  EXPECT_EQ(c.at(6, 6), 0x0000FFu) << "red inside";
  EXPECT_EQ(c.at(6, 0), 0u) << "black outline";
  EXPECT_EQ(c.at(0, 0), 0xFFFFFFu) << "corner outside";
  WsCanvas hollow(12, 12);
  vdi_select_pen(&hollow.ws, 1, 0, 1);
  // With 0 as the third argument pattern and colour have no effect on the inside.
  vdi_ellipse(&hollow.ws, &r, 0, 7, 2);
  EXPECT_EQ(hollow.at(6, 6), 0xFFFFFFu) << "a hollow ellipse is not filled";
  vdi_restore_object(&c.ws, vdi_gdi(saved));

  WsCanvas p(8, 8);
  std::vector<int16_t> many(2 * 65, 2);
  // A polygon is not split into runs as a long polyline is; one point above the limit drops it
  // whole.
  vdi_fill_polygon(&p.ws, many.data(), 65, 7, 1);
  EXPECT_EQ(p.count(0xFFFFFF), 64) << "more than 64 points draw nothing";
}

TEST_F(Drawing, RoundedBoxesAndPixels) {
  WsCanvas c(12, 8);
  PF_HPEN saved = vdi_select_pen(&c.ws, 1, 0, 1);
  GRECT r = {0, 0, 12, 8};
  vdi_rbox(&c.ws, &r);
  vdi_restore_object(&c.ws, vdi_gdi(saved));
  EXPECT_EQ(c.at(0, 0), 0xFFFFFFu) << "the corner is cut";
  EXPECT_EQ(c.at(6, 0), 0u) << "top edge";
  EXPECT_EQ(c.at(0, 4), 0u) << "left edge";
  EXPECT_EQ(c.at(6, 4), 0xFFFFFFu) << "not filled";
  WsCanvas p(4, 2);
  // With the origin at x 1, the points (0, 0) and (2, 1) land on columns 1 and 3.
  p.ws.origin_x = 1;
  const int16_t points[4] = {0, 0, 2, 1};
  vdi_pixels(&p.ws, points, 2, 2);
  EXPECT_EQ(p.grid(), rows(".r..", "...r"));
}

// A suite of its own that keeps the pattern setup, which the solid fills of filled_pixels need.
class ClipNesting : public Drawing {};

// A fill of the whole canvas shows the clip: it lands only inside the rectangle on top.
int filled_pixels(WsCanvas &c) {
  // Whitened first, so the count holds only this fill. The rectangle covers the whole canvas only
  // while the origin is (0, 0).
  c.fill(0xFFFFFF);
  GRECT all = {0, 0, static_cast<int16_t>(c.width), static_cast<int16_t>(c.height)};
  vdi_fill_rect(&c.ws, &all, 7, 1);
  return c.count(0x000000);
}

TEST_F(ClipNesting, EveryPopGivesTheRectangleBelowAndTheLastRemovesTheClip) {
  WsCanvas c(50, 50);
  std::vector<GRECT> rects;
  for (int i = 0; i < 20; ++i) {
    // Rectangle i runs from (i, i) to the fixed corner (40, 30), so each lies within the one
    // before and its area tells the entries apart: entry 19 leaves 21 * 11 = 231 pixels.
    rects.push_back(
        {static_cast<int16_t>(i), static_cast<int16_t>(i), static_cast<int16_t>(40 - i), static_cast<int16_t>(30 - i)});
    vdi_clip(&c.ws, 1, &rects.back());
    EXPECT_EQ(filled_pixels(c), (40 - i) * (30 - i)) << "push " << i;
  }
  // A 21st push is only counted: the clip stays, and its pop changes nothing.
  testing::internal::CaptureStdout();
  GRECT extra = {0, 0, 2, 2};
  vdi_clip(&c.ws, 1, &extra);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(filled_pixels(c), 21 * 11);
  // This pop answers the counted push, so entry 19 still clips afterwards.
  vdi_clip(&c.ws, 0, &extra);
  EXPECT_EQ(filled_pixels(c), 21 * 11);
  for (int i = 19; i >= 1; --i) {
    // Removing entry i uncovers i - 1: the first pop here widens the area from 21 * 11 to 22 * 12.
    vdi_clip(&c.ws, 0, &rects[i]);
    EXPECT_EQ(filled_pixels(c), (40 - (i - 1)) * (30 - (i - 1))) << "pop to " << i - 1;
  }
  // With the last entry gone the clip itself must go too, so the fill reaches all 2500 pixels.
  vdi_clip(&c.ws, 0, &rects[0]);
  EXPECT_EQ(filled_pixels(c), 50 * 50) << "no clip after the last pop";
  EXPECT_EQ(c.ws.vdi->dc, c.dc) << "the painting context stays the workstation's";
  EXPECT_EQ(c.ws.vdi->clip_depth, 0);
  EXPECT_EQ(pf_handle_count(PF_KIND_REGION), 0) << "every clip region is deleted";
}

TEST_F(ClipNesting, WorkCoordinatesAreShiftedByTheOrigin) {
  WsCanvas c(20, 20);
  c.ws.origin_x = 5;
  c.ws.origin_y = 3;
  // With the origin at (5, 3) this covers columns 5 to 8 and rows 3 and 4, 8 pixels in all.
  GRECT r = {0, 0, 4, 2};
  vdi_clip(&c.ws, 1, &r);
  GRECT top;
  vdi_get_clip(&c.ws, &top);
  EXPECT_EQ(top.g_x, 0);
  EXPECT_EQ(top.g_w, 4);
  c.fill(0xFFFFFF);
  // Starting at minus the origin, the fill spans the entire canvas, so only the clip can limit it.
  GRECT all = {-5, -3, 20, 20};
  vdi_fill_rect(&c.ws, &all, 7, 1);
  vdi_clip(&c.ws, 0, &r);
  EXPECT_EQ(c.at(5, 3), 0u);
  EXPECT_EQ(c.at(8, 4), 0u);
  EXPECT_EQ(c.at(9, 4), 0xFFFFFFu);
  EXPECT_EQ(c.count(0x000000), 8);
}

}  // namespace
