// The window system's start on the test kit, as the program entry makes it ready: the layer's
// paint hooks, the GEM layers (installed by the caller's function), the program instance, the
// screen, palette and patterns, the program's window classes and the pointer stack. The tests'
// fixtures and the benchmarks that draw on the test kit share it.
#pragma once

#include "gem/vdi/screen.h"
#include "gem/vdi/vdi_palette.h"
#include "gem/vdi/vdi_state.h"
#include "gem/window/frame.h"
#include "gem/window/mouse_shape.h"
#include "gem/window/win_layer.h"
#include "platform/kernel.h"
#include "platform/paint.h"

template <typename INSTALL>
void gem_kit_start(INSTALL install_layers) {
  pf_paint_install_hooks();
  install_layers();
  win_instance = pf_get_module_handle(nullptr);
  win_gui = 1;
  win_show_mode = 10;
  scr_cache();
  vdi_init_palette(nullptr);
  vdi_init_patterns();
  frame_register_classes(1, win_instance);
  mouse_shape(-1);
}
