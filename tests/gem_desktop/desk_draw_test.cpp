// The desktop drawn by the object painter: the background in the desktop's fill, an icon's
// picture and label, and a selected icon drawn inverted after a click, read from the screen of
// the test kit.
#include <gtest/gtest.h>

#include <QImage>

#include "gem/draw/obj_draw.h"
#include "gem/draw/obj_tree.h"
#include "gem/vdi/vdi_palette.h"
#include "gem/vdi/vdi_text.h"
#include "gem_desktop/desk_fixture.h"
#include "platform/input.h"

namespace {

class DesktopDrawn : public DesktopTest {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    ASSERT_TRUE(vdi_init_device_fonts(0, nullptr));
    obj_images_fix();
  }
  void TearDown() override {
    obj_images_release();
    DesktopTest::TearDown();
  }
  uint32_t pixel(WINDOW_RECORD *desktop, int x, int y) {
    PF_POINT p = screen_point(desktop, x, y);
    return kit_screen_image().pixel(p.x, p.y) & 0xFFFFFF;
  }
};

TEST_F(DesktopDrawn, TheBackgroundAndTheIconsAreDrawn) {
  WINDOW_RECORD *desktop = open_desktop();
  DESK_GROUP *printer = add_printer(100, 40);
  desk_redraw();
  kit_dispatch_pending();
  EXPECT_EQ(pixel(desktop, 600, 300), vdi_colour_ref(desk.fill_colour) & 0xFFFFFF) << "the desktop's fill";
  // The printer's picture stands 20 pixels into the object; its paper's frame starts at 8, 2.
  EXPECT_EQ(pixel(desktop, 128, 42), 0x000000u) << "a set pixel of the picture";
  EXPECT_EQ(pixel(desktop, 129, 43), 0xFFFFFFu) << "a clear pixel inside the mask";
  EXPECT_EQ(pixel(desktop, 100 + 5, 40 + 5), vdi_colour_ref(desk.fill_colour) & 0xFFFFFF) << "outside the mask";
  EXPECT_EQ(pixel(desktop, 4, 23 * 16 + 4), vdi_colour_ref(desk.fill_colour) & 0xFFFFFF)
      << "no function-key bar without its hook";

  PF_POINT on = screen_point(desktop, 130, 50);
  kit_click(PF_BUTTON_LEFT, on.x, on.y);
  kit_dispatch_pending();
  ASSERT_TRUE(desk.tree[printer->first].ob_state & OS_SELECTED);
  EXPECT_NE(pixel(desktop, 129, 43), 0xFFFFFFu) << "a selected icon is drawn inverted";
  EXPECT_NE(pixel(desktop, 128, 42), 0x000000u);
}

}  // namespace
