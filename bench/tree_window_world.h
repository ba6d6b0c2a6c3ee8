// The world of the tree editor benchmarks: the window system of the test kit with the desktop,
// the fonts and the editor installed, and a tree window on the largest corpus dialog, large
// enough to show all of it.
#pragma once

#include "bench/corpus_dialog.h"
#include "editor/app/app_main.h"
#include "editor/core/winpos.h"
#include "editor/trees/treewin.h"
#include "gem/desktop/desk.h"
#include "gem/desktop/gem_install.h"
#include "gem/draw/obj_draw.h"
#include "gem/vdi/settings.h"
#include "gem/vdi/vdi_text.h"
#include "gem/window/frame.h"
#include "gem/window/win_layer.h"
#include "platform/metrics.h"
#include "platform/testkit/kit.h"
#include "platform/window.h"
#include "platform/window_pos.h"
#include "tests/gem_window/gem_kit.h"

struct TreeWindowWorld {
  CorpusDialog dialog;
  WINDOW_RECORD *window = nullptr;
};

inline void tree_window_world_keep_trees(WINDOW_RECORD *) {}

// Made once a program; name labels the kit's failure files.
inline TreeWindowWorld &tree_window_world(const char *name) {
  static TreeWindowWorld w = [name] {
    TreeWindowWorld made;
    PF_SCREEN_CONFIG screen = *pf_metrics_defaults();
    screen.width = 1280;
    screen.height = 1024;
    kit_start(&screen, name);
    gem_kit_start(gem_install);
    desk_set_close_hooks(tree_window_world_keep_trees, nullptr);
    if (!frame_create()) return made;
    win_top_desktop();
    if (!pf_is_window_visible(win_layer.frame)) pf_show_window(win_layer.frame, PF_SW_SHOW);
    vdi_init_device_fonts(0, nullptr);
    obj_images_fix();
    app_install();
    made.dialog = corpus_largest_dialog();
    if (!made.dialog.entry) return made;
    settings.asicons[win_kind_slot(WINDOW_KIND_TREE)] = TREEWIN_OBJECTS;
    made.window = treewin_open(nullptr, made.dialog.entry);
    if (made.window) {
      pf_move_window(made.window->ws->window, 0, 0, 1200, 900, 1);
      kit_dispatch_pending();
    }
    return made;
  }();
  return w;
}
