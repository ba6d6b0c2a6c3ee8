// Benchmark of the tree editor window: the redraw of a tree window showing the largest dialog of
// the corpus, on the test kit's window system as a paint of the whole work area dispatches it
// (the palette above it included), in the object view with the hover marker and its info line
// set again after each paint, and in the text view.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/tree_window_world.h"
#include "editor/app/app_main.h"
#include "editor/core/winpos.h"
#include "editor/trees/ed_tree.h"
#include "editor/trees/treewin.h"
#include "gem/desktop/desk.h"
#include "gem/desktop/gem_install.h"
#include "gem/draw/obj_draw.h"
#include "gem/vdi/screen.h"
#include "gem/vdi/settings.h"
#include "gem/vdi/vdi_palette.h"
#include "gem/vdi/vdi_state.h"
#include "gem/vdi/vdi_text.h"
#include "gem/window/evt_record.h"
#include "gem/window/frame.h"
#include "gem/window/mouse_shape.h"
#include "gem/window/win_layer.h"
#include "gem/window/win_rect.h"
#include "platform/kernel.h"
#include "platform/metrics.h"
#include "platform/paint.h"
#include "platform/testkit/kit.h"
#include "platform/window.h"
#include "platform/window_pos.h"
#include "tests/gem_window/gem_kit.h"

namespace {

TreeWindowWorld &world() { return tree_window_world("treewin_bench"); }

// The mouse over the dialog's first object: the marker and info line of the object found there.
void hover(WINDOW_RECORD *window, OBJ_NODE *root) {
  OBJ_NODE *first = root->child ? root->child : root;
  int x, y;
  ed_obj_screen_pos(window, first, &x, &y);
  EVT_RECORD event{};
  event.x = static_cast<int16_t>(x + 1);
  event.y = static_cast<int16_t>(y + 1);
  treewin_motion(window, &event);
}

void redraw(benchmark::State &state, int view) {
  TreeWindowWorld &w = world();
  if (!w.window) {
    state.SkipWithError("no corpus dialog in a tree window");
    return;
  }
  treewin_set_view(w.window, view);
  kit_dispatch_pending();
  OBJ_NODE *root = treewin_entry(w.window)->data.tree;
  for (auto _ : state) {
    win_redraw_work(w.window);
    kit_dispatch_pending();
    if (view == TREEWIN_OBJECTS) hover(w.window, root);
  }
  if (view == TREEWIN_OBJECTS && !treewin_hover().inverted) {
    const GRECT &r = treewin_hover().rect, &work = w.window->ws->draw_rect;
    state.SkipWithError(("no hover marker shown: marker " + std::to_string(r.g_x) + "," + std::to_string(r.g_y) + " " +
                         std::to_string(r.g_w) + "x" + std::to_string(r.g_h) + " work " + std::to_string(work.g_w) +
                         "x" + std::to_string(work.g_h))
                            .c_str());
  }
  state.SetLabel(w.dialog.label + ", " + std::to_string(w.dialog.count) + " objects");
}

void BM_TreeWindowObjectViewWithMarker(benchmark::State &state) { redraw(state, TREEWIN_OBJECTS); }
void BM_TreeWindowTextView(benchmark::State &state) { redraw(state, TREEWIN_TEXT); }
BENCHMARK(BM_TreeWindowObjectViewWithMarker)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TreeWindowTextView)->Unit(benchmark::kMicrosecond);

}  // namespace
