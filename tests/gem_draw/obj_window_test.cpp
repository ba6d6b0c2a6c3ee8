// Object trees drawn into a window of the platform layer: outside a paint the drawing pass
// fetches the window's context through the clip bracket and the pixels land in the window's
// surface, clipped to what the start object covers; objc_change redraws there too.
#include <gtest/gtest.h>

#include "common/obj_tree_builder.h"
#include "gem/draw/obj_draw.h"
#include "gem/draw/obj_tree.h"
#include "gem/vdi/font_table.h"
#include "gem/vdi/vdi_palette.h"
#include "gem/vdi/vdi_state.h"
#include "gem/vdi/vdi_text.h"
#include "gem/window/win_tree.h"
#include "platform/gdiobj.h"
#include "platform/paint.h"
#include "platform/platform_helpers.h"
#include "platform/surface.h"
#include "tools/treepng/tree_render.h"

namespace {

// The tests draw into a real window of 160 x 80 through a workstation whose work area starts at
// 10, 5 and reaches the window's right and bottom edges. They then read the window's surface back,
// so expected positions are tree positions plus that origin.
class WindowDraw : public KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    pf_paint_install_hooks();
    vdi_init_palette(nullptr);
    vdi_init_patterns();
    // A fatal failure here ends SetUp and skips the test body, but TearDown still runs.
    ASSERT_TRUE(vdi_init_device_fonts(0, nullptr));
    obj_images_fix();
    tree_render_screen(32766, 0);
    // The white background brush matters: the tests take white as the colour of whatever was not
    // drawn.
    register_test_class("ObjTest", pf_def_window_proc, 0, 0, (PF_HBRUSH)pf_get_stock_object(PF_WHITE_BRUSH));
    hwnd = make_window("ObjTest", PF_WS_POPUP | PF_WS_VISIBLE, 100, 50, 160, 80);
    // The messages from creating the window are handled before a test draws.
    kit_dispatch_pending();
    // The window and the work area are filled in after the initialisation, which would otherwise
    // come too late and could reset them.
    vdi_ws_init(&ws);
    ws.window = hwnd;
    ws.origin_x = 10;
    ws.origin_y = 5;
    ws.work_w = 150;
    ws.work_h = 75;
    // The look is a copy, so changing its id and language leaves look_current alone.
    look = look_current;
    look.look_id = LOOK_NONE;
    look.language = 0;
  }
  void TearDown() override {
    obj_images_release();
    font_tables_free();
    vdi_release_patterns();
    tree_render_screen(32766, 3);
    KitTest::TearDown();
  }
  // x and y count from the window's corner, not from the work area's. The mask drops the alpha
  // byte, so colours compare as plain RGB.
  QRgb pixel(int x, int y) { return pf_window_surface(hwnd)->pixel(x, y) & 0xFFFFFF; }
  // The whole surface is counted, also outside the work area, so a stray pixel anywhere changes
  // the result.
  int count(QRgb colour) {
    const QImage &image = *pf_window_surface(hwnd);
    int n = 0;
    for (int y = 0; y < image.height(); y++)
      for (int x = 0; x < image.width(); x++) n += (image.pixel(x, y) & 0xFFFFFF) == colour;
    return n;
  }
  PF_HWND hwnd = nullptr;
  WORKSTATION ws;
  OBJLOOK look{};
};

TEST_F(WindowDraw, ATreeDrawsIntoTheWindowsSurfaceAtTheWorkOrigin) {
  TreeBuilder b;
  int root = b.add(-1, G_BOX, 0, 0, 100, 50, 0, 0, 0x00011171);  // black, one ring inside
  // The empty text keeps the button one even colour, which makes the pixel counts below exact.
  int button = b.add_string(root, G_BUTTON, "", 20, 20, 40, 16, OF_EXIT);
  OBJECT *tree = b.tree();
  obj_draw_tree(&look, nullptr, &ws, tree, 0, 8);
  EXPECT_EQ(pixel(10, 5), 0x000000u) << "the root's corner at the work origin";
  // The root's last pixel: 10 + 100 - 1 and 5 + 50 - 1.
  EXPECT_EQ(pixel(109, 54), 0x000000u);
  EXPECT_EQ(pixel(110, 55), 0xFFFFFFu) << "nothing beyond the root";
  EXPECT_EQ(pixel(9, 5), 0xFFFFFFu);
  // 5000 - 640 = 4360. The button is white over its full 40 x 16.
  EXPECT_EQ(count(0x000000), 100 * 50 - 40 * 16) << "the button white on the black box";
  EXPECT_EQ(pixel(10 + 20 + 5, 5 + 20 + 5), 0xFFFFFFu);
  objc_change(&look, nullptr, &ws, tree, button, 0, OS_SELECTED, 1);
  EXPECT_EQ(pixel(10 + 20 + 5, 5 + 20 + 5), 0x000000u) << "selected: inverted in the window";
  // Inverting the button's 640 white pixels brings the count back to 5000.
  EXPECT_EQ(count(0x000000), 100 * 50) << "only the button changed";
  EXPECT_EQ(ws.vdi->dc, nullptr) << "the window's context was given back";
}

TEST_F(WindowDraw, DrawingFromAnObjectClipsToWhatItCovers) {
  TreeBuilder b;
  int root = b.add(-1, G_BOX, 0, 0, 100, 50, 0, 0, 0x00001171);
  int inner = b.add(root, G_BOX, 30, 10, 20, 10, 0, 0, 0x00001100);
  OBJECT *tree = b.tree();
  obj_draw_tree(&look, nullptr, &ws, tree, inner, 0);
  // The black parent would show if it were drawn, so an all-white surface proves that it was left
  // out.
  EXPECT_EQ(count(0xFFFFFF), 160 * 80) << "a white box on a white window";
  tree[inner].ob_spec.index = 0x00001171;
  obj_draw_tree(&look, nullptr, &ws, tree, inner, 0);
  EXPECT_EQ(count(0x000000), 20 * 10) << "only the inner box, not its parent";
  // The position still includes the inner box's offset of 30, 10 in its parent, though the parent
  // itself is not drawn.
  EXPECT_EQ(pixel(10 + 30, 5 + 10), 0x000000u);
}

}  // namespace
