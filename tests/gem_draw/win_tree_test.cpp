// Trees shown in a window record: the window's paint draws its tool tree through the object
// library's services, win_redraw_obj redraws one object there (and nothing for an object
// outside the work area), and obj_draw_tree with a window record draws through it.
#include <gtest/gtest.h>

#include <QImage>

#include "common/obj_tree_builder.h"
#include "gem/draw/obj_draw.h"
#include "gem/draw/obj_tree.h"
#include "gem/vdi/font_table.h"
#include "gem/vdi/vdi_text.h"
#include "gem/window/win_open.h"
#include "gem/window/win_tree.h"
#include "gem_draw/draw_fixture.h"
#include "platform/surface.h"

namespace {

class WindowTree : public DrawWindowTest {
 protected:
  void SetUp() override {
    DrawWindowTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(frame_create());
    int root = b.add(-1, G_BOX, 0, 0, 120, 60, 0, 0, 0x00001100);
    button = b.add_string(root, G_BUTTON, "", 20, 20, 40, 16, OF_EXIT);
    outside = b.add(root, G_BOX, 500, 20, 20, 10, 0, 0, 0x00001171);
    tree = b.tree();
    window = win_create(WC_NAME, 0);
    ASSERT_NE(window, nullptr);
    window->requested = {20, 20, 300, 200};
    window->tool_tree = tree;
    // A dialog filling the work area, as the window's tool layout says.
    window->callbacks.wc_tools = [](WINDOW_RECORD *record) {
      record->tool_place = 3;
      return 3;
    };
    window->look.look_id = LOOK_NONE;
    window->look.language = 0;
    ASSERT_TRUE(win_open(window));
    kit_dispatch_pending();
  }
  void TearDown() override { DrawWindowTest::TearDown(); }
  // The window's surface, as the work area shows it.
  QImage surface() { return pf_window_surface(window->ws->window)->copy(); }
  QRgb at(const QImage &image, int x, int y) {
    return image.pixel(window->ws->origin_x + x, window->ws->origin_y + y) & 0xFFFFFF;
  }
  TreeBuilder b;
  OBJECT *tree = nullptr;
  int button = 0, outside = 0;
  WINDOW_RECORD *window = nullptr;
};

TEST_F(WindowTree, ThePaintDrawsTheToolTreeAndAnObjectRedrawsThroughIt) {
  QImage first = surface();
  EXPECT_EQ(at(first, 20, 20), 0xFFFFFFu) << "a white button";
  EXPECT_EQ(at(first, 19, 20), 0x000000u) << "its ring";
  tree[button].ob_state = OS_SELECTED;
  win_redraw_obj(window, button, 1);
  QImage second = surface();
  EXPECT_EQ(at(second, 25, 25), 0x000000u) << "redrawn selected";
  EXPECT_EQ(window->tool_start, 0) << "the start object is put back";
  EXPECT_FALSE(window->state & WIN_ST_OWN_BACKGROUND);
  tree[button].ob_state = 0;
  obj_draw_tree(&window->look, window, nullptr, tree, button, 0);
  EXPECT_EQ(at(surface(), 25, 25), 0xFFFFFFu) << "drawn through the window";
}

TEST_F(WindowTree, AnObjectOutsideTheWorkAreaRedrawsNothing) {
  QImage before = surface();
  GRECT r;
  win_obj_rect(window, outside, &r);
  EXPECT_EQ(r.g_x, 500);
  tree[outside].ob_spec.index = 0x00001172;
  win_redraw_obj(window, outside, 0);
  EXPECT_EQ(surface(), before);
  window->open_count = 0;
  win_obj_rect(window, button, &r);
  EXPECT_EQ(r.g_w, 0) << "a closed window covers nothing";
  window->open_count = 1;
}

}  // namespace
