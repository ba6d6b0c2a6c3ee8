// Benchmark of object drawing: the full redraw of the largest dialog of the corpus (the dialog
// with the most objects, its kind from the definition files) into a surface of its size, as a
// window's paint redraws it, in the standard look and the look of the program's own kinds.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/corpus_dialog.h"
#include "gem/draw/obj_draw.h"
#include "gem/draw/obj_tree.h"
#include "gem/objects/obj_find.h"
#include "gem/vdi/screen.h"
#include "gem/vdi/settings.h"
#include "gem/vdi/vdi_draw.h"
#include "gem/vdi/workstation.h"
#include "platform/bitmap.h"
#include "platform/dc.h"
#include "resource/doc.h"
#include "resource/host.h"
#include "resource/rsc_build.h"
#include "resource/rsc_read.h"
#include "support/mem.h"
#include "tools/treepng/tree_render.h"

namespace {

struct Largest {
  std::string file;
  OBJECT *tree = nullptr;
  int count = 0;
};

// The dialog with the most objects in the corpus, in its run-time form.
Largest find_largest() {
  CorpusDialog dialog = corpus_largest_dialog();
  Largest best;
  if (!dialog.entry) return best;
  best.file = dialog.label;
  best.tree = rsc_tree_runtime(dialog.entry->data.tree, &best.count);
  doc_free(dialog.doc, 1);
  return best;
}

void redraw(benchmark::State &state, int look_id) {
  static Largest largest = find_largest();
  if (!largest.tree || !tree_render_start()) {
    state.SkipWithError("no corpus tree to draw");
    return;
  }
  static bool fixed = false;
  if (!fixed) obj_fix_tree_images(largest.tree, largest.count);
  fixed = true;
  OBJECT *tree = largest.tree;
  tree[0].ob_x = 4;
  tree[0].ob_y = 4;
  GRECT all = {0, 0, static_cast<int16_t>(tree[0].ob_width + 16), static_cast<int16_t>(tree[0].ob_height + 16)};
  PF_HDC dc = pf_create_compatible_dc(nullptr);
  PF_HBITMAP bitmap = pf_create_bitmap(all.g_w, all.g_h, 1, 32, nullptr);
  PF_HGDIOBJ previous = pf_select_object(dc, pf_handle_cast<PF_HGDIOBJ>(pf_handle_value(bitmap)));
  WORKSTATION ws;
  vdi_ws_init(&ws);
  ws.vdi->dc = dc;
  ws.work_w = all.g_w;
  ws.work_h = all.g_h;
  OBJLOOK look = look_current;
  look.look_id = look_id;
  look.language = 0;
  for (auto _ : state) obj_draw_rect(&look, &ws, tree, 0, 32, &all, 0);
  state.SetLabel(largest.file + ", " + std::to_string(largest.count) + " objects");
  pf_select_object(dc, previous);
  pf_delete_dc(dc);
  pf_delete_object(pf_handle_cast<PF_HGDIOBJ>(pf_handle_value(bitmap)));
}

void BM_RedrawLargestDialogLook0(benchmark::State &state) { redraw(state, LOOK_NONE); }
void BM_RedrawLargestDialogLook1(benchmark::State &state) { redraw(state, LOOK_OWN); }
BENCHMARK(BM_RedrawLargestDialogLook0)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RedrawLargestDialogLook1)->Unit(benchmark::kMicrosecond);

}  // namespace
