// A window system on the test kit with object drawing, the system face and the frame, and a
// host window whose work area shows a tree as its tool tree, the way scroll areas and lists
// are shown; pixels of the host read back in its work coordinates.
#pragma once

#include <QImage>

#include "common/obj_tree_builder.h"
#include "gem/desktop/gem_install.h"
#include "gem/draw/obj_draw.h"
#include "gem/vdi/font_table.h"
#include "gem/vdi/vdi_text.h"
#include "gem/window/evt_mouse.h"
#include "gem/window/win_open.h"
#include "gem/window/win_title.h"
#include "gem_draw/draw_fixture.h"
#include "platform/input.h"
#include "platform/surface.h"
#include "platform/testkit/kit.h"

class AreaTest : public DrawWindowTest {
 protected:
  void SetUp() override {
    DrawWindowTest::SetUp();
    if (HasFatalFailure()) return;
    saved_interface = look_interface;
    look_interface.look_id = LOOK_OWN;
    look_interface.language = 0;
    ASSERT_TRUE(frame_create());
    evt_dclick_time(100);
  }
  // Every GEM layer: the scroll areas' sub-windows and sliders are the dialog library's upcalls.
  void install_layers() override { gem_install(); }
  void TearDown() override {
    look_interface = saved_interface;
    DrawWindowTest::TearDown();
  }
  // Opens a top-level host window of the given work size showing tree from its root.
  WINDOW_RECORD *open_host(OBJECT *tree, int w, int h) {
    WINDOW_RECORD *window = win_create(WC_NAME, 0);
    if (!window) return nullptr;
    win_set_title(window, "host");
    window->state |= WIN_ST_TOP_LEVEL;
    window->requested = {40, 40, (int16_t)w, (int16_t)h};
    window->tool_tree = tree;
    window->callbacks.wc_tools = [](WINDOW_RECORD *record) {
      record->tool_place = 3;
      return 3;
    };
    window->look = look_interface;
    if (!win_open(window)) return nullptr;
    kit_dispatch_pending();
    return window;
  }
  QImage surface(WINDOW_RECORD *window) { return pf_window_surface(window->ws->window)->copy(); }
  static QRgb pixel(const QImage &image, WINDOW_RECORD *window, int x, int y) {
    return image.pixel(window->ws->origin_x + x, window->ws->origin_y + y) & 0xFFFFFF;
  }
  // The screen point of a work position of a window.
  static PF_POINT screen_of(WINDOW_RECORD *window, int x, int y) {
    return kit_screen_point(window->ws->window, window->ws->origin_x + x, window->ws->origin_y + y);
  }
  OBJLOOK saved_interface{};
};
