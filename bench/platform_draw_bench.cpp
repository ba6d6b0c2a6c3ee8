// Benchmark of the platform layer's raster engine on a 1024 x 768 32-bit surface: a solid
// fill, a pattern blit with the editor's 16 x 16 monochrome fill patterns, bit blits with a
// plain and a ternary raster code that reads pattern, source and destination, and text in
// the system face. Reported per byte of surface changed, so the figure reads as bandwidth.
#include <benchmark/benchmark.h>

#include <cstring>

#include "platform/bitmap.h"
#include "platform/blit.h"
#include "platform/dc.h"
#include "platform/draw.h"
#include "platform/font.h"
#include "platform/gdiobj.h"
#include "platform/text.h"

namespace {

// Times fills, blits and text on memory surfaces, with no window involved. Each benchmark makes
// its own Surface, selects the brush or font it needs, repeats one drawing operation over the
// whole area and reports the surface's size once per pass. Before a selected brush or font is
// deleted, a stock object takes its place, because a GDI-style object must not be deleted while a
// device context holds it.
const int WIDTH = 1024, HEIGHT = 768;
// 1024 * 768 * 4 = 3,145,728 bytes for one full pass.
const int64_t SURFACE_BYTES = (int64_t)WIDTH * HEIGHT * 4;

// Owns its device context and bitmap for the length of one benchmark. It must not be copied, since
// both copies would release the same handles.
struct Surface {
  PF_HDC dc;
  PF_HBITMAP bitmap;
  PF_HGDIOBJ previous;
  Surface() {
    dc = pf_create_compatible_dc(nullptr);
    bitmap = pf_create_bitmap(WIDTH, HEIGHT, 1, 32, nullptr);
    previous = pf_select_object(dc, (PF_HGDIOBJ)bitmap);
  }
  ~Surface() {
    // The first selection goes back in before anything is deleted, so the bitmap is free of the
    // context by then.
    pf_select_object(dc, previous);
    pf_delete_dc(dc);
    pf_delete_object((PF_HGDIOBJ)bitmap);
  }
};

// The caller owns the brush and deletes it after deselecting it.
PF_HBRUSH pattern_brush() {
  // The editor's dither pattern 4: rows AAAA and 5555, a checkerboard.
  uint8_t rows[32];
  // Each row is 16 pixels, two equal bytes: row 0 fills bytes 0 and 1 with AA, row 1 fills bytes 2
  // and 3 with 55.
  for (int r = 0; r < 16; r++) rows[r * 2] = rows[r * 2 + 1] = (r & 1) ? 0x55 : 0xAA;
  PF_HBITMAP bits = pf_create_bitmap(16, 16, 1, 1, rows);
  PF_HBRUSH brush = pf_create_pattern_brush(bits);
  pf_delete_object((PF_HGDIOBJ)bits);
  return brush;
}

void solid_fill(benchmark::State &state) {
  Surface surface;
  PF_HBRUSH brush = pf_create_solid_brush(pf_rgb(0x12, 0x34, 0x56));
  PF_RECT all{0, 0, WIDTH, HEIGHT};
  // The brush is passed directly and not selected, so it can be deleted without a stock brush
  // taking its place.
  for (auto _ : state) pf_fill_rect(surface.dc, &all, brush);
  state.SetBytesProcessed(state.iterations() * SURFACE_BYTES);
  pf_delete_object((PF_HGDIOBJ)brush);
}

void pattern_blit(benchmark::State &state) {
  Surface surface;
  PF_HBRUSH brush = pattern_brush();
  pf_select_object(surface.dc, (PF_HGDIOBJ)brush);
  pf_set_text_color(surface.dc, pf_palette_rgb(0, 0, 136));
  // Moves the pattern's start to (3, 5), so the tiles do not line up with the surface: pixel (0,
  // 0) reads column 13 of pattern row 11.
  pf_set_brush_org_ex(surface.dc, 3, 5, nullptr);
  for (auto _ : state) pf_pat_blt(surface.dc, 0, 0, WIDTH, HEIGHT, PF_PATCOPY);
  state.SetBytesProcessed(state.iterations() * SURFACE_BYTES);
  pf_select_object(surface.dc, pf_get_stock_object(PF_WHITE_BRUSH));
  pf_delete_object((PF_HGDIOBJ)brush);
}

void bit_blit(benchmark::State &state) {
  Surface target, source;
  PF_HBRUSH brush = pattern_brush();
  // Selected for every raster code, although only a code that reads the pattern needs it.
  pf_select_object(target.dc, (PF_HGDIOBJ)brush);
  uint32_t rop = (uint32_t)state.range(0);
  for (auto _ : state) pf_bit_blt(target.dc, 0, 0, WIDTH, HEIGHT, source.dc, 0, 0, rop);
  state.SetBytesProcessed(state.iterations() * SURFACE_BYTES);
  pf_select_object(target.dc, pf_get_stock_object(PF_WHITE_BRUSH));
  pf_delete_object((PF_HGDIOBJ)brush);
}

// The source holds 1024 * 768 / 8 = 98,304 bytes, but the rate counts the 32-bit bytes of the
// target.
void mono_to_colour_blit(benchmark::State &state) {
  Surface target;
  PF_HDC mono = pf_create_compatible_dc(nullptr);
  PF_HBITMAP bits = pf_create_bitmap(WIDTH, HEIGHT, 1, 1, nullptr);
  PF_HGDIOBJ previous = pf_select_object(mono, (PF_HGDIOBJ)bits);
  for (auto _ : state) pf_bit_blt(target.dc, 0, 0, WIDTH, HEIGHT, mono, 0, 0, PF_SRCAND);
  state.SetBytesProcessed(state.iterations() * SURFACE_BYTES);
  pf_select_object(mono, previous);
  pf_delete_dc(mono);
  pf_delete_object((PF_HGDIOBJ)bits);
}

void text_out(benchmark::State &state) {
  Surface surface;
  PF_HFONT font = pf_create_font(-16, 0, 0, 0, 400, 0, 0, 0, PF_OEM_CHARSET, 0, 0, 0, 0, PF_SYSTEM_FACE_NAME);
  pf_select_object(surface.dc, (PF_HGDIOBJ)font);
  char line[WIDTH / 8];
  // Cycles through the 96 codes 0x20 to 0x7F, so index 96 is a space again. The line has no
  // terminator; its length of 128 is passed with each call.
  for (int i = 0; i < (int)sizeof line; i++) line[i] = (char)(0x20 + i % 96);
  for (auto _ : state)
    for (int y = 0; y < HEIGHT; y += 16) pf_text_out(surface.dc, 0, y, line, sizeof line);
  state.SetBytesProcessed(state.iterations() * SURFACE_BYTES);
  // One pass draws 768 / 16 = 48 lines of 128 characters, 6,144 in all; kIsRate divides the total
  // by the elapsed time.
  state.counters["characters/s"] =
      benchmark::Counter((double)state.iterations() * sizeof line * (HEIGHT / 16), benchmark::Counter::kIsRate);
  pf_select_object(surface.dc, pf_get_stock_object(PF_SYSTEM_FONT));
  pf_delete_object((PF_HGDIOBJ)font);
}

}  // namespace

BENCHMARK(solid_fill);
BENCHMARK(pattern_blit);
// Each Arg is a run of its own, and bit_blit reads the code back through range(0).
BENCHMARK(bit_blit)->Arg(PF_SRCCOPY)->Arg(PF_SRCINVERT)->Arg(0x00B8074A)->ArgName("rop");
BENCHMARK(mono_to_colour_blit);
BENCHMARK(text_out);
