// Benchmark of moving and resizing objects in the tree editor, on the largest dialog of the
// corpus in a tree window of the test kit's window system: one motion step of a dragged outline
// (the outline erased and drawn again, the desktop icon under the mouse looked for), one step of
// a corner track (the frame and the info line of the tracked size), and a drop of the dialog at
// a new place in its window with the redraw it brings.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/tree_window_world.h"
#include "editor/app/app_main.h"
#include "editor/core/winpos.h"
#include "editor/trees/ed_drag.h"
#include "editor/trees/ed_tree.h"
#include "editor/trees/obj_move.h"
#include "editor/trees/obj_size.h"
#include "editor/trees/rubber.h"
#include "editor/trees/treewin.h"
#include "gem/desktop/desk.h"
#include "gem/desktop/gem_install.h"
#include "gem/draw/obj_draw.h"
#include "gem/objects/alert.h"
#include "gem/vdi/settings.h"
#include "gem/vdi/vdi_text.h"
#include "gem/window/evt_record.h"
#include "gem/window/frame.h"
#include "gem/window/win_layer.h"
#include "gem/window/win_rect.h"
#include "platform/metrics.h"
#include "platform/testkit/kit.h"
#include "platform/window.h"
#include "platform/window_pos.h"
#include "tests/gem_window/gem_kit.h"

namespace {

int answer_no(int, const char *) { return 2; }

TreeWindowWorld &world() {
  TreeWindowWorld &w = tree_window_world("obj_move_bench");
  // A dropped object's property dialogs would wait for a user.
  settings.editobjs = 0;
  return w;
}

bool ready(benchmark::State &state, TreeWindowWorld &w) {
  if (w.window) return true;
  state.SkipWithError("no corpus dialog in a tree window");
  return false;
}

// The largest child of the root: what a user drags and resizes.
OBJ_NODE *largest_child(OBJ_NODE *root) {
  OBJ_NODE *best = root;
  if (OBJ_NODE *c = root->child) do {
      if (best == root || c->ob_width * c->ob_height > best->ob_width * best->ob_height) best = c;
      c = c->next;
    } while (c != root->child);
  return best;
}

// One motion event of the drag of the dialog's outline: the mouse moves by a few pixels each time.
void BM_DragMotionStep(benchmark::State &state) {
  TreeWindowWorld &w = world();
  if (!ready(state, w)) return;
  OBJ_NODE *root = treewin_entry(w.window)->data.tree;
  int x, y;
  ed_obj_screen_pos(w.window, root, &x, &y);
  ED_DRAG drag = {};
  drag.outline = GRECT{static_cast<int16_t>(x), static_cast<int16_t>(y), root->ob_width, root->ob_height};
  win_to_screen(w.window->ws, x, y, &drag.outline.g_x, &drag.outline.g_y, 1);
  drag.ws = w.window->ws;
  drag.lit = -1;
  drag.result = 1;
  drag.start_x = static_cast<int16_t>(drag.outline.g_x + 10);
  drag.start_y = static_cast<int16_t>(drag.outline.g_y + 10);
  EVT_RECORD event{};
  int step = 0;
  for (auto _ : state) {
    step = (step + 1) % 40;
    event.mouse_x = static_cast<int16_t>(drag.start_x + step * 3);
    event.mouse_y = static_cast<int16_t>(drag.start_y + step * 2);
    ed_drag_track(&drag, &event);
  }
  state.SetLabel(w.dialog.label + ", " + std::to_string(root->ob_width) + "x" + std::to_string(root->ob_height));
}

// One motion event of the lower right corner of the dialog's largest child, with its info line.
void BM_CornerStep(benchmark::State &state) {
  TreeWindowWorld &w = world();
  if (!ready(state, w)) return;
  OBJ_NODE *node = largest_child(treewin_entry(w.window)->data.tree);
  int x, y;
  ed_obj_screen_pos(w.window, node, &x, &y);
  RUBBER_TRACK track = {};
  track.rect = track.start = GRECT{static_cast<int16_t>(x), static_cast<int16_t>(y), node->ob_width, node->ob_height};
  track.start_x = 500;
  track.start_y = 500;
  track.grid_x = 8;
  track.grid_y = 16;
  track.min_w = track.min_h = 8;
  track.max_w = track.max_h = 2000;
  track.owner = w.window;
  track.ws = w.window->ws;
  track.change = ed_resize_info;
  track.object = node;
  EVT_RECORD event{};
  int step = 0;
  for (auto _ : state) {
    // Every step a size of its own: each one draws and tells.
    step = (step + 1) % 30;
    event.mouse_x = static_cast<int16_t>(500 + step * 8);
    event.mouse_y = static_cast<int16_t>(500 + step * 16);
    rubber_corner_motion(&event, &track);
  }
  state.SetLabel(w.dialog.label + ", object " + std::to_string(node->index));
}

// The dialog dropped at a new place in its own window and the window drawn again.
void BM_RedrawAfterDrop(benchmark::State &state) {
  TreeWindowWorld &w = world();
  if (!ready(state, w)) return;
  OBJ_NODE *root = treewin_entry(w.window)->data.tree;
  settings.snapx = 8;
  settings.snapy = 16;
  // Nothing asks: a question would wait for an answer nobody gives.
  alert_set_form_hook(answer_no);
  const GRECT &work = w.window->ws->draw_rect;
  bool away = false;
  for (auto _ : state) {
    away = !away;
    int x = work.g_x + (away ? 8 : 0), y = work.g_y + (away ? 16 : 0);
    if (!obj_move_to(w.window, w.window, root, x, y, 0, 0, 0, 0, 0)) {
      state.SkipWithError("the drop was refused");
      break;
    }
    kit_dispatch_pending();
  }
  state.SetLabel(w.dialog.label + ", " + std::to_string(w.dialog.count) + " objects");
}

BENCHMARK(BM_DragMotionStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CornerStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RedrawAfterDrop)->Unit(benchmark::kMicrosecond);

}  // namespace
