// The background dialog run as the user runs it: patterns and colours chosen on the two pages
// go into the settings on OK and show on the desktop; Cancel, the close box and Esc keep
// everything; OK without a change draws nothing anew.
#include <gtest/gtest.h>

#include <QImage>

#include "gem/desktop/bg_dialog.h"
#include "gem/desktop/modules/bg_module.h"
#include "gem/dialog/dlgwin.h"
#include "gem/draw/obj_draw.h"
#include "gem/vdi/settings.h"
#include "gem/vdi/vdi_palette.h"
#include "gem/vdi/vdi_text.h"
#include "gem_desktop/desk_fixture.h"
#include "platform/input.h"
#include "platform/keys.h"
#include "platform/message.h"
#include "resource/spec.h"

namespace {

class BackgroundDialog : public DesktopTest {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    ASSERT_TRUE(vdi_init_device_fonts(0, nullptr));
    obj_images_fix();
    settings = SETTINGS{};
    settings.deskcol = 7;
    settings.deskcol_color = 1;
    desktop = open_desktop();
    desk.fill_pattern = settings.deskcol;
    desk.fill_colour = settings.deskcol_color;
    desk_apply_fill();
    desk_redraw();
    kit_dispatch_pending();
  }
  void TearDown() override {
    obj_images_release();
    settings = SETTINGS{};
    DesktopTest::TearDown();
  }
  static OBJECT *tree() { return bg_module_tree(BG_DIALOG); }
  static void click(int object) {
    int16_t x, y;
    objc_offset(tree(), static_cast<int16_t>(object), &x, &y);
    PF_POINT origin = {0, 0};
    pf_client_to_screen(dlgwin_top, &origin);
    kit_click(PF_BUTTON_LEFT, origin.x + x + 4, origin.y + y + 4);
  }
  // A pixel of the desktop far from the dialog, which opens in the middle of the screen.
  uint32_t far_pixel() {
    PF_POINT p = screen_point(desktop, 20, 300);
    return kit_screen_image().pixel(p.x, p.y) & 0xFFFFFF;
  }
  // A colour of the palette as the screen image holds it (0xRRGGBB).
  static uint32_t screen_colour(int index) {
    uint32_t ref = vdi_colour_ref(index);
    return ((ref & 0xFF) << 16) | (ref & 0xFF00) | ((ref >> 16) & 0xFF);
  }
  static intptr_t preview() { return tree()[BG_PREVIEW].ob_spec.index & 0x7F; }
  WINDOW_RECORD *desktop = nullptr;
};

// A pattern on the window page, then a colour on the desktop page: both settings change.
TEST_F(BackgroundDialog, ChoicesOnBothPagesAreStoredOnOk) {
  settings.windcol = 0;
  settings.windcol_color = 0;
  intptr_t preview_desktop = -1, preview_window = -1;
  kit_later([] { click(BG_WINDOW); });
  kit_later([] { click(BG_PATTERN_0 + 3); });
  kit_later([&] {
    preview_window = preview();
    click(BG_DESKTOP);
  });
  kit_later([] { click(BG_COLOUR_0 + 2); });
  kit_later([&] {
    preview_desktop = preview();
    EXPECT_FALSE(tree()[BG_COLOUR_0 + 2].ob_state & OS_SELECTED) << "a colour box does not stay selected";
    click(BG_OK);
  });
  EXPECT_EQ(bgdlg_run(), nullptr);
  EXPECT_EQ(preview_window, 0x30) << "pattern 3 in the window's colour 0";
  EXPECT_EQ(preview_desktop, 0x72) << "the desktop's solid pattern in colour 2";
  EXPECT_EQ(settings.windcol, 3);
  EXPECT_EQ(settings.windcol_color, 0);
  EXPECT_EQ(settings.deskcol, 7);
  EXPECT_EQ(settings.deskcol_color, 2);
  EXPECT_EQ(desk.tree[0].ob_spec.index & 0x7F, 0x72);
  kit_dispatch_pending();
  EXPECT_EQ(far_pixel(), screen_colour(2)) << "the desktop shows its new colour";
}

TEST_F(BackgroundDialog, CancelTheCloseBoxAndEscKeepEverything) {
  enum { CANCEL, CLOSE_BOX, ESC };
  for (int end : {CANCEL, CLOSE_BOX, ESC}) {
    settings.windcol = 0;
    settings.windcol_color = 0;
    settings.deskcol = 7;
    settings.deskcol_color = 1;
    kit_later([] { click(BG_COLOUR_0 + 5); });
    kit_later([] { click(BG_PATTERN_0 + 2); });
    kit_later([end] {
      if (end == CANCEL) {
        click(BG_CANCEL);
      } else if (end == CLOSE_BOX) {
        pf_send_message(dlgwin_top, PF_WM_CLOSE, 0, 0);
        pf_post_message(win_layer.frame, 0, 0, 0);
      } else {
        kit_key(PF_VK_ESCAPE, "\x1b");
      }
    });
    bgdlg_run();
    EXPECT_EQ(dlgwin_depth, 0) << end;
    EXPECT_EQ(settings.deskcol, 7) << end;
    EXPECT_EQ(settings.deskcol_color, 1) << end;
    EXPECT_EQ(settings.windcol, 0) << end;
    EXPECT_EQ(settings.windcol_color, 0) << end;
    EXPECT_EQ(desk.tree[0].ob_spec.index & 0x7F, 0x71) << end;
  }
}

// The desktop's tree is given another colour behind the dialog's back: a redraw would show it,
// so OK without a change must leave the screen as it was.
TEST_F(BackgroundDialog, OkWithoutAChangeDrawsNothingAnew) {
  const uint32_t before = far_pixel();
  ASSERT_EQ(before, screen_colour(1));
  desk.tree[0].ob_spec.index = (desk.tree[0].ob_spec.index & ~0x7F) | 0x74;
  kit_later([] { click(BG_OK); });
  bgdlg_run();
  kit_dispatch_pending();
  EXPECT_EQ(far_pixel(), before);
  EXPECT_EQ(settings.deskcol_color, 1);
}

}  // namespace
