// Benchmark of the menu editor window on the corpus menu with the most objects, with its largest
// box open, on the test kit's window system: one step of a dragged outline following the mouse,
// an entry dropped behind another (the reorder, the layout of the menu and the paint of the
// work area), and a new entry of the palette dropped into the box (the copy, its layout and
// the paint).
#include <benchmark/benchmark.h>

#include <string>

#include "bench/corpus_dialog.h"
#include "bench/editor_world.h"
#include "editor/app/app_main.h"
#include "editor/core/winpos.h"
#include "editor/trees/ed_drag.h"
#include "editor/trees/ed_tree.h"
#include "editor/trees/menu_shape.h"
#include "editor/trees/menuwin.h"
#include "editor/trees/menuwin_drop.h"
#include "editor/trees/menuwin_input.h"
#include "editor/trees/treewin.h"
#include "gem/desktop/desk.h"
#include "gem/desktop/gem_install.h"
#include "gem/draw/obj_draw.h"
#include "gem/vdi/settings.h"
#include "gem/vdi/vdi_text.h"
#include "gem/window/evt_record.h"
#include "gem/window/frame.h"
#include "gem/window/win_layer.h"
#include "gem/window/win_rect.h"
#include "platform/testkit/kit.h"
#include "platform/window.h"
#include "platform/window_pos.h"
#include "resource/tree.h"
#include "tests/gem_window/gem_kit.h"

namespace {

struct World {
  CorpusDialog menu;
  WINDOW_RECORD *window = nullptr;
  OBJ_NODE *box = nullptr;  // the open box, the one with the most entries
  int entries = 0;
};

int count_children(const OBJ_NODE *parent) {
  int n = 0;
  if (const OBJ_NODE *first = parent->child)
    for (const OBJ_NODE *c = first;; c = c->next) {
      n++;
      if (c->next == first) break;
    }
  return n;
}

World &world() {
  static World w = [] {
    World made;
    if (!editor_world_start("menuwin_bench")) return made;
    made.menu = corpus_largest_tree(ENTRY_MENU);
    if (!made.menu.entry) return made;
    settings.asicons[win_kind_slot(WINDOW_KIND_MENU)] = TREEWIN_OBJECTS;
    made.window = menuwin_open(nullptr, made.menu.entry);
    if (!made.window) return made;
    pf_move_window(made.window->ws->window, 0, 0, 1200, 900, 1);
    kit_dispatch_pending();
    MENU_SHAPE shape;
    if (!menu_shape(made.menu.entry->data.tree, &shape)) return made;
    OBJ_NODE *title = shape.title_line->child;
    for (OBJ_NODE *t = title;;) {
      OBJ_NODE *box = menu_box_of_title(&shape, t);
      if (box && count_children(box) > made.entries) {
        made.entries = count_children(box);
        made.box = box;
        title = t;
      }
      t = t->next;
      if (t == shape.title_line->child) break;
    }
    menuwin_open_title(made.window, title);
    kit_dispatch_pending();
    return made;
  }();
  return w;
}

std::string label(const World &w) {
  return w.menu.label + ", " + std::to_string(w.menu.count) + " objects, a box of " + std::to_string(w.entries);
}

void BM_MenuDragStep(benchmark::State &state) {
  World &w = world();
  if (!w.box) return state.SkipWithError("no corpus menu in a menu window");
  GRECT outline;
  treewin_obj_rect(w.window, w.box->child, &outline);
  win_to_screen(w.window->ws, outline.g_x, outline.g_y, &outline.g_x, &outline.g_y, 1);
  ED_DRAG drag = {};
  drag.outline = outline;
  drag.ws = w.window->ws;
  drag.lit = -1;
  drag.start_x = static_cast<int16_t>(outline.g_x + 4);
  drag.start_y = static_cast<int16_t>(outline.g_y + 4);
  EVT_RECORD event{};
  int step = 0;
  for (auto _ : state) {
    event.mouse_x = static_cast<int16_t>(drag.start_x + (step & 15));
    event.mouse_y = static_cast<int16_t>(drag.start_y + (step & 7) * 2);
    ed_drag_track(&drag, &event);
    step++;
  }
  state.SetLabel(label(w));
}

// The first entry dropped behind the last and back: each drop reorders, lays the menu out and
// paints the window.
void BM_MenuDropEntry(benchmark::State &state) {
  World &w = world();
  if (!w.box) return state.SkipWithError("no corpus menu in a menu window");
  bool forth = true;
  for (auto _ : state) {
    OBJ_NODE *node = forth ? w.box->child : w.box->child->prev;
    OBJ_NODE *at = forth ? w.box->child->prev : w.box->child;
    int x, y;
    ed_obj_screen_pos(w.window, at, &x, &y);
    menuwin_drop(w.window, w.window, node, x, y, x + 2, y + 2, x + 2, y + 2, 0);
    kit_dispatch_pending();
    forth = !forth;
  }
  state.SetLabel(label(w));
}

// A new entry of the palette dropped into the box; it is deleted again outside the timing.
void BM_MenuInsertEntry(benchmark::State &state) {
  World &w = world();
  if (!w.box) return state.SkipWithError("no corpus menu in a menu window");
  OBJ_NODE *entry = menuwin_new_object(menuwin_palette(), 1, 1);
  for (auto _ : state) {
    int x, y;
    ed_obj_screen_pos(w.window, w.box->child->next, &x, &y);
    menuwin_drop(w.window, nullptr, entry, x, y, x + 2, y + 2, x + 2, y + 2, 1);
    kit_dispatch_pending();
    state.PauseTiming();
    menuwin_delete(w.menu.entry, w.box->child->next->next);
    kit_dispatch_pending();
    state.ResumeTiming();
  }
  obj_tree_free(entry);
  state.SetLabel(label(w));
}

BENCHMARK(BM_MenuDragStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MenuDropEntry)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MenuInsertEntry)->Unit(benchmark::kMicrosecond);

}  // namespace
