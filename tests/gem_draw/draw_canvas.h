// Object drawing into a test canvas: the VDI's patterns and the system face set up once, the
// painter's images made, the screen and 3D look the test asks for, and trees drawn through the
// tree walk. Pixels read back as an ASCII grid or counted (see platform/canvas.h).
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "gem/draw/obj_draw.h"
#include "gem/draw/obj_tree.h"
#include "gem/vdi/vdi_state.h"
#include "gem/vdi/vdi_text.h"
#include "gem/window/win_tree.h"
#include "gem_vdi/ws_canvas.h"
#include "resource/look.h"
#include "tools/treepng/tree_render.h"

// Screens the drawing is tried on: many colours with 3D (the default), 16 colours without.
struct ScreenLook {
  int16_t colours;
  int draw3d;
};
constexpr ScreenLook MANY_3D = {32766, 3};
constexpr ScreenLook MANY_FLAT = {32766, 0};
constexpr ScreenLook FEW_FLAT = {2, 0};

class DrawTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    vdi_init_patterns();
    vdi_init_palette(nullptr);
    ASSERT_TRUE(vdi_init_device_fonts(0, nullptr)) << "the system face realises";
    obj_images_fix();
  }
  static void TearDownTestSuite() { obj_images_release(); }
  void SetUp() override {
    saved_look = look_current;
    screen(MANY_FLAT);
    look(LOOK_NONE);
  }
  void TearDown() override {
    look_current = saved_look;
    tree_render_screen(32766, 3);
  }
  void screen(ScreenLook s) { tree_render_screen(s.colours, s.draw3d); }
  void look(int id) {
    draw_look = look_current;
    draw_look.look_id = id;
    draw_look.language = 0;
  }
  // Draws the tree from its root on the canvas.
  void draw(WsCanvas &c, OBJECT *tree, int start = 0, int depth = 8) {
    obj_draw_tree(&draw_look, nullptr, &c.ws, tree, start, depth);
  }
  // Draws one object at x, y through the painter in a pass clipped to the canvas.
  void draw_one(WsCanvas &c, int x, int y, int w, int h, uint16_t type, OBSPEC spec, uint16_t flags, uint16_t state) {
    obj_look_set(&draw_look);
    GRECT clip = {0, 0, static_cast<int16_t>(c.width), static_cast<int16_t>(c.height)};
    WORKSTATION *previous = obj_draw_begin(&c.ws, &clip);
    obj_draw(x, y, w, h, type, spec, flags, state, 0, 0);
    obj_draw_end(previous, &clip);
  }
  OBJLOOK draw_look{};
  OBJLOOK saved_look{};
};

inline OBSPEC box_spec(int thickness, int colour_word, int character = 0) {
  OBSPEC s;
  s.index = (static_cast<intptr_t>(character & 0xFF) << 24) | (static_cast<intptr_t>(thickness & 0xFF) << 16) |
            (colour_word & 0xFFFF);
  return s;
}
