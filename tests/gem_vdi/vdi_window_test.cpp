// The VDI on windows of the platform: the clip bracket outside a paint fetches and gives back
// the window's context, the paint bracket draws into the update area, the XOR frame on the
// screen undoes itself, and scrolling a rectangle moves it or redraws it whole.
#include <gtest/gtest.h>

#include <vector>

#include "gem/vdi/vdi_clip.h"
#include "gem/vdi/vdi_draw.h"
#include "gem/vdi/vdi_palette.h"
#include "gem/vdi/vdi_state.h"
#include "platform/gdiobj.h"
#include "platform/handle.h"
#include "platform/paint.h"
#include "platform/platform_helpers.h"
#include "platform/surface.h"

namespace {

// A 40 x 30 window with a workstation whose work area is smaller and shifted: work (0, 0) is
// window (4, 2), and it measures 30 x 20. Tests draw in work coordinates but check pixels in
// window coordinates, so the origin has to be added.
class VdiWindow : public KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    pf_paint_install_hooks();
    vdi_init_palette(nullptr);
    vdi_init_patterns();
    register_test_class("VdiTest", pf_def_window_proc, 0, 0, (PF_HBRUSH)pf_get_stock_object(PF_WHITE_BRUSH));
    hwnd = make_window("VdiTest", PF_WS_POPUP | PF_WS_VISIBLE, 100, 50, 40, 30);
    kit_dispatch_pending();
    vdi_ws_init(&ws);
    ws.window = hwnd;
    ws.origin_x = 4;
    ws.origin_y = 2;
    ws.work_w = 30;
    ws.work_h = 20;
  }
  void TearDown() override {
    // The patterns set up here go before the base class takes down the platform beneath them.
    vdi_release_patterns();
    KitTest::TearDown();
  }
  int count(QRgb colour) {
    const QImage &image = *pf_window_surface(hwnd);
    int n = 0;
    // Only the colour bits are compared, as the upper byte of a QRgb is alpha.
    for (int y = 0; y < image.height(); y++)
      for (int x = 0; x < image.width(); x++) n += (image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF);
    return n;
  }
  QRgb pixel(int x, int y) { return pf_window_surface(hwnd)->pixel(x, y) & 0xFFFFFF; }
  PF_HWND hwnd = nullptr;
  WORKSTATION ws;
};

TEST_F(VdiWindow, TheClipBracketFetchesTheWindowsContextAndGivesItBack) {
  // Compared again at the end, so a context that is fetched but not released fails the test.
  int dcs = pf_handle_count(PF_KIND_DC);
  GRECT r = {1, 1, 5, 3};
  vdi_clip(&ws, 1, &r);
  ASSERT_NE(ws.vdi->dc, nullptr);
  EXPECT_EQ(ws.saved_dc, nullptr);
  // With the origin added this covers the whole window from (0, 0), so the clip alone limits what
  // turns black: 5 * 3 = 15 pixels.
  GRECT all = {-4, -2, 40, 30};
  vdi_fill_rect(&ws, &all, 7, 1);
  vdi_clip(&ws, 0, &r);
  EXPECT_EQ(ws.vdi->dc, nullptr);
  EXPECT_EQ(count(qRgb(0, 0, 0)), 15) << "drawn inside the clip only";
  EXPECT_EQ(pixel(5, 3), 0u) << "work (1, 1) is (5, 3) in the window";
  // The first pixel right of the clip: 4 + 1 + 5 = 10.
  EXPECT_EQ(pixel(10, 3), 0xFFFFFFu);
  EXPECT_EQ(pf_handle_count(PF_KIND_DC), dcs) << "the fetched context is given back";
  EXPECT_EQ(pf_handle_count(PF_KIND_REGION), 0);
}

TEST_F(VdiWindow, ThePaintBracketDrawsIntoTheUpdateArea) {
  // A PF_RECT holds edges, a GRECT a position and a size: 10, 10, 20, 15 comes back as 10 wide and
  // 5 high, the 50 pixels counted below.
  PF_RECT part = {10, 10, 20, 15};
  pf_invalidate_rect(hwnd, &part, 1);
  PF_PAINTSTRUCT paint;
  GRECT area;
  PF_HRGN region = nullptr;
  PF_HDC previous = vdi_begin_paint(&ws, &paint, &area, &region);
  EXPECT_EQ(previous, nullptr);
  // The area is in window coordinates; with the origin taken off it would start at (6, 8).
  EXPECT_EQ(area.g_x, 10);
  EXPECT_EQ(area.g_y, 10);
  EXPECT_EQ(area.g_w, 10);
  EXPECT_EQ(area.g_h, 5);
  ASSERT_NE(region, nullptr);
  GRECT all = {-4, -2, 40, 30};
  vdi_fill_rect(&ws, &all, 7, 1);
  // The region from vdi_begin_paint has to be handed back here; the count of regions below shows
  // that none is left.
  vdi_end_paint(&ws, &paint, region, previous);
  EXPECT_EQ(ws.vdi->dc, nullptr);
  EXPECT_EQ(count(qRgb(0, 0, 0)), 50);
  EXPECT_EQ(pf_handle_count(PF_KIND_REGION), 0);

  PF_RECT whole = {0, 0, 40, 30};
  pf_invalidate_rect(hwnd, &whole, 0);
  previous = vdi_begin_paint(&ws, &paint, &area, nullptr);
  EXPECT_EQ(area.g_w, 40) << "without a region the whole client area";
  EXPECT_EQ(area.g_h, 30);
  vdi_end_paint(&ws, &paint, nullptr, previous);
}

TEST_F(VdiWindow, TheXorFrameDrawnTwiceIsGone) {
  QImage *overlay = pf_screen_overlay();
  // The overlay counts as empty where its colour bits are zero, so any other value is part of a
  // frame.
  auto inked = [&] {
    int n = 0;
    for (int y = 0; y < overlay->height(); y++)
      for (int x = 0; x < overlay->width(); x++) n += (overlay->pixel(x, y) & 0xFFFFFF) != 0;
    return n;
  };
  PF_POINT corner = {0, 0};
  // The overlay covers the screen, not the window, so the window's corner on the screen is needed
  // to find the frame: 6 + 4 and 8 + 2 give (10, 10) from that corner.
  pf_client_to_screen(hwnd, &corner);
  GRECT frame = {6, 8, 10, 5};
  vdi_xor_frame(&ws, &frame);
  EXPECT_GT(inked(), 0);
  EXPECT_NE(overlay->pixel(corner.x + 10, corner.y + 10) & 0xFFFFFF, 0u) << "its corner, the origin added";
  // A deep copy, because the next call changes the overlay in place.
  QImage once = overlay->copy();
  vdi_xor_frame(&ws, &frame);
  EXPECT_EQ(inked(), 0);
  // From x = 16 a width of -10 reaches back to 6, the same span as the first frame, so the pixels
  // must be identical.
  GRECT backwards = {16, 8, -10, 5};
  vdi_xor_frame(&ws, &backwards);
  EXPECT_TRUE(*overlay == once) << "a negative width extends the frame to the left of x";
  vdi_xor_frame(&ws, &backwards);
  EXPECT_EQ(pf_handle_count(PF_KIND_REGION), 0);
}

struct Redraws {
  std::vector<GRECT> areas;
  std::vector<int> depths;
  WORKSTATION *ws;
};

// Called back by vdi_scroll_rect. The clip depth must be read during the call, because the bracket
// is closed again once the scroll returns; -1 stands for no context at all.
void record_redraw(void *user, const GRECT *area) {
  Redraws *r = static_cast<Redraws *>(user);
  r->areas.push_back(*area);
  r->depths.push_back(r->ws->vdi->dc ? r->ws->vdi->clip_depth : -1);
}

TEST_F(VdiWindow, ScrollingByTheRectanglesSizeRedrawsItInAClipBracket) {
  Redraws redraws{{}, {}, &ws};
  GRECT r = {0, 0, 20, 10};
  // Moving a rectangle 10 high by 10 leaves none of its pixels to keep, so the whole of it goes to
  // the callback.
  vdi_scroll_rect(&ws, 0, 10, &r, record_redraw, &redraws);
  ASSERT_EQ(redraws.areas.size(), 1u);
  EXPECT_EQ(redraws.areas[0].g_w, 20);
  EXPECT_EQ(redraws.areas[0].g_h, 10);
  EXPECT_EQ(redraws.depths[0], 1) << "inside a clip bracket";
  EXPECT_EQ(ws.vdi->dc, nullptr);

  // Beyond the work area: the whole rectangle, as given.
  GRECT outside = {50, 50, 5, 5};
  vdi_scroll_rect(&ws, 1, 0, &outside, record_redraw, &redraws);
  ASSERT_EQ(redraws.areas.size(), 2u);
  EXPECT_EQ(redraws.areas[1].g_x, 50);
  EXPECT_EQ(redraws.depths[1], 1);

  // Cut to the work area.
  GRECT wide = {10, 5, 40, 40};
  vdi_scroll_rect(&ws, 0, -40, &wide, record_redraw, &redraws);
  ASSERT_EQ(redraws.areas.size(), 3u);
  // The work area is 30 x 20, so from (10, 5) only 30 - 10 = 20 columns and 20 - 5 = 15 rows
  // remain of the 40 x 40.
  EXPECT_EQ(redraws.areas[2].g_w, 20);
  EXPECT_EQ(redraws.areas[2].g_h, 15);
}

TEST_F(VdiWindow, ScrollingLessThanTheSizeMovesThePixelsAndRepaintsTheStrip) {
  // A black line across the full work width at work row 5, which is window row 7; the scroll by -3
  // must bring it to row 4.
  GRECT mark = {0, 5, 30, 1};
  vdi_clip(&ws, 1, &mark);
  vdi_fill_rect(&ws, &mark, 7, 1);
  vdi_clip(&ws, 0, &mark);
  ASSERT_EQ(pixel(10, 7), 0u);
  Redraws redraws{{}, {}, &ws};
  GRECT r = {0, 0, 30, 20};
  vdi_scroll_rect(&ws, 0, -3, &r, record_redraw, &redraws);
  EXPECT_TRUE(redraws.areas.empty()) << "the window's own paint handles the strip";
  EXPECT_EQ(pixel(10, 4), 0u) << "the line moved up by 3";
  EXPECT_EQ(pixel(10, 7), 0xFFFFFFu);
  // Still exactly one line of 30 pixels: moved, neither doubled nor cut.
  EXPECT_EQ(count(qRgb(0, 0, 0)), 30);
  PF_RECT update;
  EXPECT_FALSE(pf_get_update_rect(hwnd, &update, 0)) << "the strip was painted at once";
}

}  // namespace
