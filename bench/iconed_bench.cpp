// Benchmarks of the pixel editor: the full redraw of a 64 x 64 colour icon of 8 planes in a
// 1024 x 768 editor window at the largest cell and at the opening's, on the test kit's window
// system as a command's redraw and as the system's paint of the work area dispatch them; and a
// serpentine flood fill of the largest buffer the editor allows.
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

#include "bench/editor_world.h"
#include "editor/app/app_main.h"
#include "editor/core/winpos.h"
#include "editor/icons/iconed_draw.h"
#include "editor/icons/iconed_open.h"
#include "editor/icons/iconed_pixels.h"
#include "editor/icons/iconed_state.h"
#include "editor/icons/iconed_window.h"
#include "gem/desktop/desk.h"
#include "gem/desktop/gem_install.h"
#include "gem/draw/obj_draw.h"
#include "gem/vdi/settings.h"
#include "gem/vdi/vdi_text.h"
#include "gem/window/frame.h"
#include "gem/window/win_layer.h"
#include "gem/window/win_rect.h"
#include "platform/metrics.h"
#include "platform/testkit/kit.h"
#include "platform/window.h"
#include "platform/window_pos.h"
#include "resource/doc.h"
#include "resource/spec.h"
#include "resource/tree.h"
#include "support/mem.h"
#include "support/str.h"
#include "tests/gem_window/gem_kit.h"

namespace {

// Times repaints of one shared icon editor window, and a flood fill that works on a byte buffer of
// its own. The World is built on first use and handed to both redraw benchmarks, so each run sets
// the cell size and scroll position again before it measures. A step that fails during the build
// returns early with a null window, and the redraw benchmarks then skip with an error.
struct World {
  RSC_DOC *doc = nullptr;
  OBJ_NODE *icon = nullptr;
  WINDOW_RECORD *window = nullptr;
};

// A colour icon of 64 x 64 pixels with 1 and 8 planes, its 8-plane pixels of random colours.
OBJ_NODE *colour_icon(void) {
  CICONBLK *block = static_cast<CICONBLK *>(mem_calloc(sizeof(CICONBLK)));
  ICONBLK &part = block->monoblk;
  part.ib_wicon = part.ib_hicon = 64;
  // The size is worked out from the block, so width and height must be set before this call.
  long plane = iconblk_data_size(&part);
  part.ib_pdata = static_cast<uint8_t *>(mem_calloc(plane));
  part.ib_pmask = static_cast<uint8_t *>(mem_calloc(plane));
  part.ib_ptext = str_dup("BENCH");
  part.ib_char = 0x1000;
  part.ib_ytext = 64;
  part.ib_wtext = 64;
  part.ib_htext = 8;
  CICON *eight = obspec_new_cicon(plane, 8, 0);
  // The fixed seed gives the same pixels in every run, which keeps timings comparable.
  std::mt19937 random(64);
  // Data, bytes per row, bytes per plane, number of planes: a row of 64 pixels at one bit each
  // takes 64 / 8 = 8 bytes.
  ICONED_PLANES pixels = {eight->col_data, 8, static_cast<int32_t>(plane), 8};
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) iconed_put_pixel(&pixels, x, y, static_cast<int>(random() % 256));
  // With every mask bit set, the whole 64 x 64 area belongs to the icon.
  std::memset(eight->col_mask, 0xFF, static_cast<size_t>(plane));
  block->mainlist = eight;
  OBJ_NODE *node = obj_new();
  node->type = G_CICON;
  // The text starts at 64 and is 8 high, so image and text together end at 72.
  node->ob_width = node->ob_height = 72;
  node->spec.ciconblk = block;
  return node;
}

World &world() {
  // Runs once per process; a failed build is kept as well and not tried again.
  static World w = [] {
    World made;
    if (!editor_world_start("iconed_bench")) return made;
    made.doc = doc_new("/tmp/iconed_bench.rsc", "bench");
    OBJ_NODE *root = obj_new();
    root->type = G_BOX;
    root->ob_width = 320;
    root->ob_height = 200;
    made.icon = obj_add_child(root, colour_icon());
    doc_add_entry(made.doc, ENTRY_DIALOG, "BENCH", root, 1, 0);
    tree_renumber(root, 0);
    if (!img_edit_cicon_object(made.icon, 8)) return made;
    // The window is read back from the icon's node, which is why the edit call must have succeeded
    // first.
    made.window = static_cast<WINDOW_RECORD *>(made.icon->window);
    pf_move_window(made.window->ws->window, 0, 0, 1024, 768, 1);
    kit_dispatch_pending();
    return made;
  }();
  return w;
}

// With full set, each pass goes through the editor's own redraw of changes, otherwise through a
// redraw of the work area. Dispatching inside the loop makes the pending paint part of the
// measured time.
void redraw(benchmark::State &state, bool full) {
  World &w = world();
  if (!w.window) {
    state.SkipWithError("no editor window");
    return;
  }
  ICONED_STATE *s = iconed_state_of(w.window);
  s->cell = static_cast<int16_t>(state.range(0));
  w.window->scroll_x = w.window->scroll_y = 0;
  // The document size depends on the cell, so it follows the new cell size; the redraw after it
  // happens before timing starts.
  iconed_set_doc_size(w.window, s);
  win_redraw_work(w.window);
  kit_dispatch_pending();
  for (auto _ : state) {
    if (full) {
      iconed_redraw_changed(w.window, s);
    } else {
      win_redraw_work(w.window);
    }
    kit_dispatch_pending();
  }
  const GRECT &work = w.window->ws->draw_rect;
  int step = iconed_step(s);
  // Whole cells that fit, at most the icon's 64 each way: a work area 1000 wide with a step of 48
  // gives 1000 / 48 = 20 columns.
  int columns = std::min(64, work.g_w / step), rows = std::min(64, work.g_h / step);
  state.SetLabel("cell " + std::to_string(s->cell) + ", " + std::to_string(columns * rows) + " cells shown");
}

void BM_IconedCommandRedraw(benchmark::State &state) { redraw(state, true); }
void BM_IconedSystemRedraw(benchmark::State &state) { redraw(state, false); }
BENCHMARK(BM_IconedCommandRedraw)->Arg(47)->Arg(7)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IconedSystemRedraw)->Arg(47)->Arg(7)->Unit(benchmark::kMillisecond);

// Walls from alternate sides: one path through every row of the largest buffer.
void BM_IconedSerpentineFill(benchmark::State &state) {
  const int width = ICONED_LARGEST_WIDTH, height = ICONED_LARGEST;
  int32_t line = iconed_row_bytes(width);
  std::vector<uint8_t> bytes(static_cast<size_t>(line) * height);
  ICONED_PLANES planes = {bytes.data(), line, static_cast<int32_t>(bytes.size()), 1};
  int64_t filled = 0;
  for (auto _ : state) {
    // The fill changes the buffer, so the walls are rebuilt for each pass, outside the timing.
    state.PauseTiming();
    std::memset(bytes.data(), 0, bytes.size());
    for (int y = 1; y < height; y += 2) {
      uint8_t *row = bytes.data() + static_cast<size_t>(y) * line;
      std::memset(row, 0xFF, static_cast<size_t>(line));
      // Row 1 gives 0 and opens at its last bit, row 3 gives 1 and opens at its first, row 5 opens
      // at the end again. The fill must therefore cross each open row from side to side. The
      // opening at the end is a pixel only if the width uses every bit of the row.
      if ((y / 2) % 2)
        row[0] &= 0x7F;
      else
        row[line - 1] &= 0xFE;
    }
    state.ResumeTiming();
    filled = img_flood_fill(&planes, nullptr, width, height, 0, 0, 0, 1);
  }
  state.SetLabel(std::to_string(filled) + " pixels filled");
}
// A set count of three keeps the library from choosing its own number of passes.
BENCHMARK(BM_IconedSerpentineFill)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
