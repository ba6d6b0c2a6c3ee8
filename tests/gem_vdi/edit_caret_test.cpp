// The caret of editable fields on the platform's caret: shapes and their sizes, counted shows
// and hides, the position with the origin, and a workstation without a window.
#include "gem/vdi/edit_caret.h"

#include <gtest/gtest.h>

#include "gem/vdi/font_table.h"
#include "platform/caret.h"
#include "platform/gdiobj.h"
#include "platform/paint.h"
#include "platform/platform_helpers.h"

namespace {

class Caret : public KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    ASSERT_EQ(caret_init_bitmaps(), 1);
    register_test_class("CaretTest");
    vdi_ws_init(&ws);
    ws.window = make_window("CaretTest", PF_WS_POPUP | PF_WS_VISIBLE, 0, 0, 100, 60);
    ws.origin_x = 10;
    ws.origin_y = 5;
  }
  void TearDown() override {
    caret_free_bitmaps();
    pf_destroy_caret();
    KitTest::TearDown();
  }
  // The caret's area when it is shown in the workstation's window, else an empty one.
  PF_RECT shown() {
    PF_RECT area = {};
    return pf_caret_shown_in(&area) == ws.window ? area : PF_RECT{};
  }
  WORKSTATION ws;
};

TEST_F(Caret, ShapesAndTheirSizes) {
  struct Case {
    int shape;
    int w, h;
  };
  // No cell set: the standard cell reads 8 by 16. The triangles are their 16 x 16 bitmaps.
  const Case cases[] = {{1, 8, 16}, {4, 1, 16}, {2, 16, 16}, {3, 16, 16}};
  for (const Case &c : cases) {
    caret_set_pos(&ws, 3, 4, 0, 0);
    EXPECT_EQ(caret_show(&ws, c.shape), 1) << c.shape;
    PF_RECT area = shown();
    EXPECT_EQ(area.left, 13) << "x plus the origin";
    EXPECT_EQ(area.top, 9);
    EXPECT_EQ(area.right - area.left, c.w) << c.shape;
    EXPECT_EQ(area.bottom - area.top, c.h) << c.shape;
    EXPECT_EQ(caret_hide(&ws), 1);
    EXPECT_EQ(shown().right, 0) << "hidden";
  }
  // Another shape number keeps the caret made before.
  EXPECT_EQ(caret_show(&ws, 9), 1);
  EXPECT_EQ(shown().right - shown().left, 16);
  EXPECT_EQ(ws.caret_shape, 3);
}

// The triangles: rows 3 to 13, widest in row 8 over columns 1 to 6; left pointing has its
// point in column 1, right pointing in column 6.
TEST_F(Caret, TheTrianglesPointTheirWay) {
  register_test_class("CaretWhite", pf_def_window_proc, 0, 0, (PF_HBRUSH)pf_get_stock_object(PF_WHITE_BRUSH));
  pf_paint_install_hooks();
  ws.window = make_window("CaretWhite", PF_WS_POPUP | PF_WS_VISIBLE, 0, 0, 100, 60);
  kit_dispatch_pending();
  ws.origin_x = ws.origin_y = 0;
  auto row = [&](int y) {
    QImage screen = kit_screen_image();
    PF_POINT at = kit_screen_point(ws.window, 0, 0);
    std::string out;
    for (int x = 0; x < 8; ++x) out += (screen.pixel(at.x + x, at.y + y) & 0xFFFFFF) == 0 ? '#' : '.';
    return out;
  };
  caret_show(&ws, 2);
  EXPECT_EQ(row(2), "........");
  EXPECT_EQ(row(3), "......#.");
  EXPECT_EQ(row(8), ".######.");
  EXPECT_EQ(row(13), "......#.");
  caret_hide(&ws);
  caret_show(&ws, 3);
  EXPECT_EQ(row(3), ".#......");
  EXPECT_EQ(row(8), ".######.");
  EXPECT_EQ(row(14), "........");
  caret_hide(&ws);
}

TEST_F(Caret, ShowingTwiceShowsOnceAndOneHideUndoesIt) {
  EXPECT_EQ(caret_show(&ws, 1), 1);
  EXPECT_EQ(caret_show(&ws, 1), 0);
  EXPECT_EQ(ws.caret_shows, 1);
  EXPECT_EQ(caret_hide(&ws), 1);
  EXPECT_EQ(shown().right, 0);
  EXPECT_EQ(caret_hide(&ws), 0) << "already hidden";
  EXPECT_EQ(ws.caret_shows, 0);
  EXPECT_EQ(caret_show(&ws, 1), 1);
  EXPECT_NE(shown().right, 0);
}

// A position marks the caret visible without showing it; hiding it then must not leave the
// platform's count a hide ahead.
TEST_F(Caret, HidingACaretThatWasNeverShownKeepsTheCountBalanced) {
  caret_show(&ws, 1);
  caret_hide(&ws);
  caret_set_pos(&ws, 1, 1, 0, 0);
  EXPECT_EQ(caret_hide(&ws), 1);
  EXPECT_EQ(ws.caret_shows, 0);
  EXPECT_EQ(caret_show(&ws, 1), 1);
  EXPECT_NE(shown().right, 0) << "the next show shows it";
}

TEST_F(Caret, WordsAndAWorkstationWithoutAWindow) {
  caret_set_word(&ws, 7);
  EXPECT_EQ(caret_get_word(&ws), 7);
  caret_set_shape(&ws, 0);
  WORKSTATION bare;
  vdi_ws_init(&bare);
  bare.caret_style = 0;
  EXPECT_EQ(caret_show(&bare, 1), 0);
  EXPECT_EQ(bare.caret_visible, 1);
  EXPECT_EQ(bare.caret_style, 1) << "a style of 0 becomes 1";
  EXPECT_EQ(caret_hide(&bare), 1);
  EXPECT_EQ(bare.caret_visible, 0);
  caret_nop();
}

}  // namespace
