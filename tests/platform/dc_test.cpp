// Device contexts and drawing objects: the defaults, selection and what it returns, objects
// that stay alive while selected, stock objects, stale handles and the state setters.
#include "platform/dc.h"

#include <gtest/gtest.h>

#include "canvas.h"
#include "platform/bitmap.h"
#include "platform/font.h"

namespace {

// The tests look at contexts and objects mostly through return values: selecting an object or
// setting a value gives back what was there before. The rule behind much of the code is that an
// object cannot be deleted while a context has it selected. Tests therefore select the earlier or
// a stock object back, or delete the context, before they delete their own. Canvas supplies a
// memory context with its bitmap already selected.
TEST(DeviceContexts, FreshMemoryContextHasTheDefaults) {
  PF_HDC dc = pf_create_compatible_dc(nullptr);
  EXPECT_EQ(pf_get_text_color(dc), 0u);
  EXPECT_EQ(pf_get_bk_color(dc), 0xFFFFFFu);
  EXPECT_EQ(pf_get_bk_mode(dc), PF_OPAQUE);
  EXPECT_EQ(pf_get_rop2(dc), PF_R2_COPYPEN);
  EXPECT_EQ(pf_get_map_mode(dc), PF_MM_TEXT);
  PF_HGDIOBJ pen = pf_select_object(dc, pf_get_stock_object(PF_WHITE_PEN));
  EXPECT_EQ(pen, pf_get_stock_object(PF_BLACK_PEN));
  PF_HGDIOBJ brush = pf_select_object(dc, pf_get_stock_object(PF_NULL_BRUSH));
  EXPECT_EQ(brush, pf_get_stock_object(PF_WHITE_BRUSH));
  PF_HGDIOBJ font = pf_select_object(dc, pf_get_stock_object(PF_SYSTEM_FIXED_FONT));
  EXPECT_EQ(font, pf_get_stock_object(PF_SYSTEM_FONT));
  PF_HBITMAP bitmap = pf_create_bitmap(2, 2, 1, 32, nullptr);
  PF_HGDIOBJ first = pf_select_object(dc, (PF_HGDIOBJ)bitmap);
  PF_BITMAP read{};
  pf_get_object(first, sizeof read, &read);
  EXPECT_EQ(read.bmWidth, 1) << "the 1 x 1 monochrome bitmap";
  EXPECT_EQ(read.bmBitsPixel, 1);
  // The context goes before the bitmap, because deleting the bitmap while it is selected would be
  // refused and leave it behind.
  EXPECT_TRUE(pf_delete_dc(dc));
  EXPECT_TRUE(pf_delete_object((PF_HGDIOBJ)bitmap)) << "deselected with its context";
}

TEST(DeviceContexts, SettersReturnThePreviousValueAndRefuseBadOnes) {
  Canvas canvas(1, 1);
  EXPECT_EQ(pf_set_text_color(canvas.dc, pf_rgb(1, 2, 3)), 0u);
  // The first call shows the default and this one reads back what the first stored, so both the
  // return value and the storing are checked.
  EXPECT_EQ(pf_set_text_color(canvas.dc, 0), pf_rgb(1, 2, 3));
  EXPECT_EQ(pf_set_bk_mode(canvas.dc, PF_TRANSPARENT), PF_OPAQUE);
  // The modes themselves are not 0, so a result of 0 can only mean a refusal.
  EXPECT_EQ(pf_set_bk_mode(canvas.dc, 7), 0);
  EXPECT_EQ(pf_set_rop2(canvas.dc, PF_R2_XORPEN), PF_R2_COPYPEN);
  // The mix modes run from 1 to 16, so 17 is the first number past them.
  EXPECT_EQ(pf_set_rop2(canvas.dc, 17), 0);
  EXPECT_EQ(pf_set_map_mode(canvas.dc, PF_MM_TEXT), PF_MM_TEXT);
  EXPECT_EQ(pf_set_map_mode(canvas.dc, 2), 0) << "only the text mapping mode is built";
  PF_POINT origin;
  // The earlier origin is not wanted here and null is passed for it; the next call reads back 4, 5
  // while it resets the origin.
  pf_set_brush_org_ex(canvas.dc, 4, 5, nullptr);
  pf_set_brush_org_ex(canvas.dc, 0, 0, &origin);
  EXPECT_EQ(origin.x, 4);
  EXPECT_EQ(origin.y, 5);
}

TEST(DrawingObjects, SelectedObjectsAreNotDeletedUnderAContext) {
  Canvas canvas(2, 2);
  PF_HPEN pen = pf_create_pen(PF_PS_DASH, 1, 0);
  PF_HGDIOBJ previous = pf_select_object(canvas.dc, (PF_HGDIOBJ)pen);
  EXPECT_FALSE(pf_delete_object((PF_HGDIOBJ)pen)) << "still selected";
  // Putting the previous pen back is what releases this one. The same delete that was refused
  // above then succeeds.
  pf_select_object(canvas.dc, previous);
  EXPECT_TRUE(pf_delete_object((PF_HGDIOBJ)pen));
  EXPECT_FALSE(pf_delete_object((PF_HGDIOBJ)pen)) << "a stale handle";
  EXPECT_EQ(pf_select_object(canvas.dc, (PF_HGDIOBJ)pen), nullptr);
  // A bitmap lives in one context at a time.
  PF_HDC other = pf_create_compatible_dc(nullptr);
  // The canvas's bitmap is still selected in its own context, so the second context has to refuse
  // it.
  EXPECT_EQ(pf_select_object(other, (PF_HGDIOBJ)canvas.bitmap), nullptr);
  pf_delete_dc(other);
}

TEST(DrawingObjects, StockObjectsStayAndReadBack) {
  // Deleting a stock object reports success but leaves it alone; reading the brush afterwards
  // shows that it is still there.
  EXPECT_TRUE(pf_delete_object(pf_get_stock_object(PF_BLACK_BRUSH)));
  PF_LOGBRUSH brush{};
  // The result is the number of bytes written, so it has to equal the size of the struct.
  EXPECT_EQ(pf_get_object(pf_get_stock_object(PF_BLACK_BRUSH), sizeof brush, &brush), (int)sizeof brush);
  EXPECT_EQ(brush.lbStyle, (uint32_t)PF_BS_SOLID);
  EXPECT_EQ(brush.lbColor, 0u);
  PF_LOGPEN pen{};
  pf_get_object(pf_get_stock_object(PF_NULL_PEN), sizeof pen, &pen);
  EXPECT_EQ(pen.lopnStyle, (uint32_t)PF_PS_NULL);
  EXPECT_EQ(pf_get_stock_object(PF_GRAY_BRUSH), pf_get_stock_object(PF_GRAY_BRUSH));
  EXPECT_EQ(pf_get_stock_object(9), nullptr) << "no stock object 9";
  EXPECT_TRUE(pf_unrealize_object(pf_get_stock_object(PF_GRAY_BRUSH)));
}

TEST(DrawingObjects, NothingLeaksThroughMakingAndDeleting) {
  { Canvas warm(1, 1); }  // makes the stock objects a context selects, which stay
  // Counted after the warm-up canvas is gone, so stock objects made on first use are in the
  // baseline and do not look like leaks.
  int pens = pf_handle_count(PF_KIND_PEN), brushes = pf_handle_count(PF_KIND_BRUSH);
  int bitmaps = pf_handle_count(PF_KIND_BITMAP), dcs = pf_handle_count(PF_KIND_DC);
  {
    // The inner block ends the canvas before the second count, which has to find its context and
    // bitmap gone.
    Canvas canvas(4, 4);
    PF_HPEN pen = pf_create_pen(PF_PS_SOLID, 2, 0);
    PF_LOGBRUSH solid{PF_BS_SOLID, pf_rgb(1, 1, 1), 0};
    PF_HBRUSH brush = pf_create_brush_indirect(&solid);
    pf_select_object(canvas.dc, (PF_HGDIOBJ)pen);
    pf_select_object(canvas.dc, (PF_HGDIOBJ)brush);
    pf_ellipse(canvas.dc, 0, 0, 4, 4);
    // The stock pen and brush go back in first. Otherwise the two deletes below would be refused
    // and the counts would come out one too high.
    pf_select_object(canvas.dc, pf_get_stock_object(PF_BLACK_PEN));
    pf_select_object(canvas.dc, pf_get_stock_object(PF_WHITE_BRUSH));
    pf_delete_object((PF_HGDIOBJ)pen);
    pf_delete_object((PF_HGDIOBJ)brush);
  }
  EXPECT_EQ(pf_handle_count(PF_KIND_PEN), pens);
  EXPECT_EQ(pf_handle_count(PF_KIND_BRUSH), brushes);
  EXPECT_EQ(pf_handle_count(PF_KIND_BITMAP), bitmaps);
  EXPECT_EQ(pf_handle_count(PF_KIND_DC), dcs);
}

TEST(DrawingObjects, BadRequestsAreRefused) {
  EXPECT_EQ(pf_create_pen(9, 1, 0), nullptr);
  PF_LOGBRUSH hatched{2, 0, 0};
  EXPECT_EQ(pf_create_brush_indirect(&hatched), nullptr) << "hatched brushes are not built";
  // One column more than the limit, with a height that is allowed, so the width alone causes the
  // refusal.
  PF_HBITMAP big = pf_create_bitmap(65, 8, 1, 1, nullptr);
  EXPECT_EQ(pf_create_pattern_brush(big), nullptr) << "patterns are at most 64 x 64";
  // A refused pattern brush takes nothing over, so the bitmap is still the test's to delete.
  pf_delete_object((PF_HGDIOBJ)big);
  EXPECT_EQ(pf_set_text_color(nullptr, 0), PF_CLR_INVALID);
  EXPECT_EQ(pf_delete_dc((PF_HDC)(uintptr_t)0x1234), 0);
}

}  // namespace
