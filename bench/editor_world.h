// The editor's world on the test kit's window system for the window benchmarks: a screen of
// 1280 by 1024, every GEM layer, the frame with the desktop shown, the fonts and object images,
// and the editor's tables installed.
#pragma once

#include "editor/app/app_main.h"
#include "gem/desktop/desk.h"
#include "gem/desktop/gem_install.h"
#include "gem/draw/obj_draw.h"
#include "gem/vdi/vdi_text.h"
#include "gem/window/frame.h"
#include "gem/window/win_layer.h"
#include "platform/metrics.h"
#include "platform/testkit/kit.h"
#include "platform/window.h"
#include "platform/window_pos.h"
#include "tests/gem_window/gem_kit.h"

inline void editor_world_keep_trees(WINDOW_RECORD *) {}

// True when the frame is up.
inline bool editor_world_start(const char *name) {
  PF_SCREEN_CONFIG screen = *pf_metrics_defaults();
  screen.width = 1280;
  screen.height = 1024;
  kit_start(&screen, name);
  gem_kit_start(gem_install);
  desk_set_close_hooks(editor_world_keep_trees, nullptr);
  if (!frame_create()) return false;
  win_top_desktop();
  if (!pf_is_window_visible(win_layer.frame)) pf_show_window(win_layer.frame, PF_SW_SHOW);
  vdi_init_device_fonts(0, nullptr);
  obj_images_fix();
  app_install();
  return true;
}
