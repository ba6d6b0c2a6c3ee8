// The world of the tree editor benchmarks: the editor's world on the test kit's window system
// (bench/editor_world.h) and a tree window on the largest corpus dialog, large
// enough to show all of it.
#pragma once

#include "bench/corpus_dialog.h"
#include "bench/editor_world.h"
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

// Made once a program; name labels the kit's failure files.
inline TreeWindowWorld &tree_window_world(const char *name) {
  static TreeWindowWorld w = [name] {
    TreeWindowWorld made;
    if (!editor_world_start(name)) return made;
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
