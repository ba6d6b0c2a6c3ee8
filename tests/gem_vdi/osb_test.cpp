// Off-screen bitmaps: drawing into them through a workstation, copying them out plainly and
// in XOR mode, and freeing them without leaving objects behind.
#include "gem/vdi/osb.h"

#include <gtest/gtest.h>

#include "gem/vdi/vdi_draw.h"
#include "gem/vdi/vdi_state.h"
#include "gem_vdi/ws_canvas.h"
#include "platform/handle.h"

namespace {

// Draws into an off-screen bitmap through a window's workstation, then copies it to the window and
// compares pixels. osb_begin redirects the workstation and returns the saved state, which osb_end
// takes to point it back at the window. The fill patterns are shared state, set up before each
// test and released after it.
class OffScreen : public ::testing::Test {
 protected:
  void SetUp() override { vdi_init_patterns(); }
  void TearDown() override { vdi_release_patterns(); }
};

TEST_F(OffScreen, DrawingGoesIntoTheBitmapAndTheGeometryComesBack) {
  WsCanvas window(8, 4);
  // Without this call the default bitmap could appear after the count is taken and look like a
  // leak at the end.
  pf_bitmap_default();  // made on first use
  int dcs = pf_handle_count(PF_KIND_DC), bitmaps = pf_handle_count(PF_KIND_BITMAP);
  OSB *osb = osb_create(8, 4);
  ASSERT_NE(osb, nullptr);
  EXPECT_EQ(osb->dirty, 1);
  osb_clear(osb);
  EXPECT_EQ(osb->dirty, 0);
  EXPECT_EQ(osb_invalidate(osb), osb);
  EXPECT_EQ(osb->dirty, 1);
  EXPECT_EQ(osb_invalidate(nullptr), nullptr);

  window.ws.origin_x = 2;
  window.ws.draw_rect = {0, 1, 30, 30};
  OSB_SAVED *saved = osb_begin(&window.ws, osb);
  ASSERT_NE(saved, nullptr);
  EXPECT_EQ(window.ws.work_w, 8);
  // The rectangle starts at y 1 in a bitmap 4 high, which leaves 4 - 1 = 3 rows.
  EXPECT_EQ(window.ws.draw_rect.g_h, 3) << "the bitmap's height less the rectangle's y";
  GRECT r = {0, 0, 2, 4};
  vdi_fill_rect(&window.ws, &r, 7, 1);
  osb_end(&window.ws, osb, saved);
  EXPECT_EQ(window.ws.vdi->dc, window.dc);
  EXPECT_EQ(window.ws.work_w, 8);
  EXPECT_EQ(window.ws.draw_rect.g_h, 30);
  EXPECT_EQ(window.count(0x000000), 0) << "nothing reached the window";

  GRECT dest = {0, 0, 8, 4};
  osb_blit(&window.ws, osb, &dest, 0, 0, 1);
  EXPECT_EQ(window.grid(), rows("..##....", "..##....", "..##....", "..##...."))
      << "filled at work x 0, which is 2 with the origin";
  osb_free(osb);
  osb_free(nullptr);
  EXPECT_EQ(pf_handle_count(PF_KIND_DC), dcs);
  EXPECT_EQ(pf_handle_count(PF_KIND_BITMAP), bitmaps);
}

TEST_F(OffScreen, XorCopiesLeaveTheBitmapAsItWas) {
  OSB *osb = osb_create(4, 1);
  ASSERT_NE(osb, nullptr);
  osb_clear(osb);
  WsCanvas window(4, 1);
  OSB_SAVED *saved = osb_begin(&window.ws, osb);
  GRECT r = {0, 0, 2, 1};
  vdi_fill_rect(&window.ws, &r, 7, 1);
  osb_end(&window.ws, osb, saved);
  // On an all black window the bitmap's two black pixels invert to white, and its two white ones
  // leave black.
  window.fill(0x000000);
  GRECT dest = {0, 0, 4, 1};
  osb_blit(&window.ws, osb, &dest, 0, 0, 3);
  EXPECT_EQ(window.grid(), rows("..##")) << "black pixels of the bitmap invert the window";
  window.fill(0xFFFFFF);
  // A plain copy onto white shows the bitmap's own pixels, so any change made to it by the XOR
  // copy would appear here.
  osb_blit(&window.ws, osb, &dest, 0, 0, 1);
  EXPECT_EQ(window.grid(), rows("##..")) << "the bitmap is unchanged";
  osb_free(osb);
}

}  // namespace
