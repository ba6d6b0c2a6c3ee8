// Icons, colour icons, bitmaps and images drawn from fixed blocks.
#include "gem/vdi/w_draw.h"

#include <cstring>
#include <vector>

#include "gem/vdi/vdi_gdi.h"
#include "gem/vdi/vdi_palette.h"
#include "gem/vdi/vdi_pattern.h"
#include "gem/vdi/vdi_state.h"
#include "gem/vdi/w_bitmap.h"
#include "platform/bitmap.h"
#include "platform/blit.h"
#include "platform/dc.h"
#include "support/log.h"
#include "support/mem.h"

namespace {

// These read the palette on each call, so a palette change shows at the next drawing. The raster
// operations below count on entry 1 having all bits clear and entry 0 all bits set: ANDing with
// white or XORing with black then leaves the target as it was.
const PF_COLORREF &black() { return vdi_palette[1]; }
const PF_COLORREF &white() { return vdi_palette[0]; }

// Takes a one-plane block only, because W_Mono_Of gives null for any other. The bits are not
// copied here: bmBits still points into the block, which must be alive while the record is used.
PF_BITMAP mono_of(const FIXED_BITMAP *block) {
  const W_MONO_BITMAP *m = W_Mono_Of(block);
  return {m->bmType, m->bmWidth, m->bmHeight, m->bmWidthBytes, m->bmPlanes, m->bmBitsPixel, m->bmBits};
}

// The DIB of a multi-plane block in the platform's records.
struct DibOf {
  // One buffer holds both parts back to back, since the platform expects the colour table directly
  // after the header. Both accessors return its start under different types and are valid only
  // while this object lives.
  std::vector<uint8_t> info;  // header and colour table
  explicit DibOf(const FIXED_BITMAP *block) {
    W_DIB_HEADER h = W_Dib_Header(block);
    // Four planes have 16 colours, so 64 bytes of table follow the header; two planes have 4
    // colours and 16 bytes. From 15 planes up there is no table and the header stands alone.
    info.resize(sizeof(PF_BITMAPINFOHEADER) + 4 * h.colours_used);
    auto *header = reinterpret_cast<PF_BITMAPINFOHEADER *>(info.data());
    *header = {h.size,
               h.width,
               h.height,
               h.planes,
               h.bit_count,
               h.compression,
               h.size_image,
               h.x_pels_per_metre,
               h.y_pels_per_metre,
               h.colours_used,
               h.colours_important};
    // W_Dib_Colours returns null for a block without a table, so the copy is skipped then.
    if (h.colours_used)
      std::memcpy(info.data() + sizeof(PF_BITMAPINFOHEADER), W_Dib_Colours(block), 4 * h.colours_used);
  }
  const PF_BITMAPINFO *bitmap_info() const { return reinterpret_cast<const PF_BITMAPINFO *>(info.data()); }
  const PF_BITMAPINFOHEADER *header() const { return reinterpret_cast<const PF_BITMAPINFOHEADER *>(info.data()); }
};

// Blits a platform bitmap at (x, y) of the work area with w by h pixels; the memory context
// takes the workstation context's mapping mode.
void blit_bitmap(WORKSTATION *ws, PF_HBITMAP bitmap, int x, int y, int w, int h, int sx, int sy, uint32_t rop) {
  PF_HDC dc = ws->vdi->dc;
  // Callers pass the result of a bitmap creation unchecked and rely on this test; they keep
  // ownership and delete the bitmap themselves.
  if (!bitmap || !dc) return;
  PF_HDC memory = pf_create_compatible_dc(dc);
  if (!memory) return;
  pf_set_map_mode(memory, pf_get_map_mode(dc));
  PF_HGDIOBJ before = pf_select_object(memory, vdi_gdi(bitmap));
  pf_bit_blt(dc, x + ws->origin_x, y + ws->origin_y, w, h, memory, sx, sy, rop);
  // The bitmap has to leave the memory context before the caller deletes it, as GDI does not
  // delete a bitmap that is still selected.
  if (before) pf_select_object(memory, before);
  pf_delete_dc(memory);
}

// The caller sets the context's colours first: 0 bits, which are the set GEM pixels, arrive in the
// text colour and 1 bits in the background colour, and rop combines these with the target.
void blit_mono(WORKSTATION *ws, const FIXED_BITMAP *block, int x, int y, int w, int h, uint32_t rop) {
  PF_BITMAP description = mono_of(block);
  PF_HBITMAP bitmap = pf_create_bitmap_indirect(&description);
  blit_bitmap(ws, bitmap, x, y, w, h, 0, 0, rop);
  if (bitmap) pf_delete_object(vdi_gdi(bitmap));
}

void blit_dib(WORKSTATION *ws, const FIXED_BITMAP *block, int x, int y, int w, int h, uint32_t rop) {
  DibOf dib(block);
  PF_HBITMAP bitmap =
      pf_create_di_bitmap(ws->vdi->dc, dib.header(), PF_CBM_INIT, block->pixels, dib.bitmap_info(), PF_DIB_RGB_COLORS);
  blit_bitmap(ws, bitmap, x, y, w, h, 0, 0, rop);
  if (bitmap) pf_delete_object(vdi_gdi(bitmap));
}

// Text and background colours of the context, put back at the end of a drawing.
class SavedColours {
 public:
  // Reads the colours when constructed and restores them on every way out of the scope, early
  // returns included. With a null context all three methods do nothing.
  explicit SavedColours(PF_HDC dc) : dc_(dc) {
    if (dc_) {
      text_ = pf_get_text_color(dc_);
      bk_ = pf_get_bk_color(dc_);
    }
  }
  ~SavedColours() {
    if (dc_) {
      pf_set_text_color(dc_, text_);
      pf_set_bk_color(dc_, bk_);
    }
  }
  void set(PF_COLORREF text, PF_COLORREF bk) {
    if (!dc_) return;
    pf_set_text_color(dc_, text);
    pf_set_bk_color(dc_, bk);
  }

 private:
  PF_HDC dc_;
  PF_COLORREF text_ = 0, bk_ = 0;
};

// The mask: not selected, it whitens its area (the rest combined with the inverse of the
// mask colour, unchanged for white); selected, it blackens it.
void draw_mask(WORKSTATION *ws, SavedColours &colours, const FIXED_BITMAP *mask, int x, int y, int w, int h,
               PF_COLORREF c, PF_COLORREF m, bool inverted) {
  // MERGEPAINT ORs the inverted source onto the target. Mask pixels come as black, inverted to all
  // ones, so they turn white. Outside, a red mask colour (0x0000FF) is inverted to 0xFFFF00, which
  // fills blue and green, so a black target becomes cyan there.
  if (!inverted) {
    colours.set(black(), m);
    blit_mono(ws, mask, x, y, w, h, PF_MERGEPAINT);
    return;
  }
  // First half of a pair with draw_mono_data: the XOR changes only the area outside the mask, by
  // c. The inverted data drawing XORs c there again, which brings the target back when the mask
  // colour is white. Both calls must therefore get the same c.
  colours.set(black(), c);
  blit_mono(ws, mask, x, y, w, h, PF_SRCINVERT);
  colours.set(black(), m);
  blit_mono(ws, mask, x, y, w, h, PF_SRCAND);
}

void draw_mono_data(WORKSTATION *ws, SavedColours &colours, const FIXED_BITMAP *data, int x, int y, int w, int h,
                    PF_COLORREF c, bool inverted) {
  // Needs the area whitened by draw_mask: white AND c gives c at the set pixels, and the white
  // background leaves the other pixels alone.
  if (!inverted) {
    colours.set(c, white());
    blit_mono(ws, data, x, y, w, h, PF_SRCAND);
  } else {
    // On the area blackened by draw_mask, set pixels become white and clear ones become c, so a
    // black icon on white shows as white on black. Outside the mask this is the second XOR with c.
    colours.set(white(), c);
    blit_mono(ws, data, x, y, w, h, PF_SRCINVERT);
  }
}

// Every other pixel of the mask's area inverted: the selected look of a colour icon that has
// no selected form.
void darken(WORKSTATION *ws, const FIXED_BITMAP *mask, int x, int y, int w, int h) {
  PF_HDC dc = ws->vdi->dc;
  PF_BITMAP description = mono_of(mask);
  PF_HBITMAP bitmap = pf_create_bitmap_indirect(&description);
  // Null when either the bitmap or the context could not be made, so the one test below covers
  // both.
  PF_HDC memory = bitmap ? pf_create_compatible_dc(dc) : nullptr;
  if (memory) {
    int owned = 0;
    PF_HBRUSH brush = vdi_pattern_brush(ws->vdi, 4, 1, &owned);
    PF_HGDIOBJ before_bitmap = pf_select_object(memory, vdi_gdi(bitmap));
    PF_HGDIOBJ before_brush = brush ? pf_select_object(memory, vdi_gdi(brush)) : nullptr;
    pf_set_text_color(dc, black());
    pf_set_bk_color(dc, white());
    // The mask is stored with its set pixels as 0 bits. Inverting makes them 1, and MERGECOPY then
    // ANDs the bitmap with the brush pattern, leaving 1 bits only where mask and pattern are both
    // set. Those reach the target as white, and XOR with white inverts it; the 0 bits arrive black
    // and change nothing.
    pf_bit_blt(memory, 0, 0, w, h, nullptr, 0, 0, PF_DSTINVERT);
    pf_bit_blt(memory, 0, 0, w, h, memory, 0, 0, PF_MERGECOPY);
    pf_bit_blt(dc, x + ws->origin_x, y + ws->origin_y, w, h, memory, 0, 0, PF_SRCINVERT);
    if (before_brush) pf_select_object(memory, before_brush);
    pf_select_object(memory, before_bitmap);
    pf_delete_dc(memory);
    // The brush is deleted only when vdi_pattern_brush reports it as owned, and only after the
    // context that had it selected is gone.
    if (owned && brush) pf_delete_object(vdi_gdi(brush));
  }
  if (bitmap) pf_delete_object(vdi_gdi(bitmap));
}

}  // namespace

void W_Draw_Icon(WORKSTATION *ws, int x, int y, int w, int h, uint8_t *data, uint8_t *mask, int colour, int mask_colour,
                 int selected) {
  const FIXED_BITMAP *mask_block = W_Fixed_Block(mask);
  if (!mask_block) {
    log_printf(LOG_ERROR, "W_Draw_Icon: mask not fixed");
    return;
  }
  SavedColours colours(ws->vdi->dc);
  const PF_COLORREF c = vdi_colour_ref(colour), m = vdi_colour_ref(mask_colour);
  // The mask goes first because the data is ANDed or XORed onto the area it prepares. Both calls
  // get the same selected flag, since each form of the data drawing fits only its own form of the
  // mask.
  draw_mask(ws, colours, mask_block, x, y, w, h, c, m, selected);
  const FIXED_BITMAP *data_block = W_Fixed_Block(data);
  if (!data_block) {
    log_printf(LOG_ERROR, "W_Draw_Icon: data not fixed");
    return;
  }
  draw_mono_data(ws, colours, data_block, x, y, w, h, c, selected);
}

void W_Draw_Cicon(WORKSTATION *ws, int x, int y, int w, int h, CICON *resolution, int colour, int mask_colour,
                  int selected, int fix) {
  if (!resolution) return;
  // The selected form counts as present by its data pointer alone; its mask is then taken from the
  // same form. Without it the normal form is drawn and selected_look changes its appearance.
  const bool has_selected = resolution->sel_data != nullptr;
  uint8_t *data = selected && has_selected ? resolution->sel_data : resolution->col_data;
  uint8_t *mask = selected && has_selected ? resolution->sel_mask : resolution->col_mask;
  const bool selected_look = selected && !has_selected;
  const int planes = resolution->num_planes;
  // Fixed for this drawing only: local copies of the pointers, so the record keeps its data.
  if (fix) {
    // The results need no check: a failed fix leaves the GEM pointer in place, W_Fixed_Block then
    // gives null for it, and that part is logged instead of drawn.
    W_Fix_Bitmap(&mask, w, h, 1);
    W_Fix_Bitmap(&data, w, h, planes);
  }
  const FIXED_BITMAP *mask_block = W_Fixed_Block(mask);
  const FIXED_BITMAP *data_block = W_Fixed_Block(data);
  {
    SavedColours colours(ws->vdi->dc);
    const PF_COLORREF c = vdi_colour_ref(colour), m = vdi_colour_ref(mask_colour);
    if (!mask_block) {
      log_printf(LOG_ERROR, "W_Draw_Cicon: mask not fixed");
    } else {
      // Only one-plane data is selected by inversion. Colour data needs the whitened area even
      // when selected, because it is ANDed onto it and darkened afterwards.
      draw_mask(ws, colours, mask_block, x, y, w, h, c, m, selected_look && planes == 1);
      if (!data_block) {
        log_printf(LOG_ERROR, "W_Draw_Cicon: data not fixed");
      } else if (W_Mono_Of(data_block)) {
        draw_mono_data(ws, colours, data_block, x, y, w, h, c, selected_look);
      } else {
        colours.set(c, white());
        // Inside the mask, white AND the pixel gives the pixel's own colour. Outside it the target
        // shows through unchanged only where the data is white.
        blit_dib(ws, data_block, x, y, w, h, PF_SRCAND);
        if (selected_look) darken(ws, mask_block, x, y, w, h);
      }
    }
  }
  if (fix) {
    // Tested first because W_Release_Bitmap logs an error for a slot that was never fixed.
    if (W_Fixed_Block(mask)) W_Release_Bitmap(&mask, w, h, 1);
    if (W_Fixed_Block(data)) W_Release_Bitmap(&data, w, h, planes);
  }
}

int vdi_draw_bitmap(WORKSTATION *ws, int x, int y, int w, int h, uint8_t *block, int colour, int bg_colour, int mode) {
  if (!block) return 0;
  const FIXED_BITMAP *fixed = W_Fixed_Block(block);
  if (!fixed || !W_Mono_Of(fixed)) {
    // Drawing GEM data as if it were a block would read its bytes as pointers.
    log_printf(LOG_ERROR, "vdi_draw_bitmap: data not fixed");
    return 0;
  }
  SavedColours colours(ws->vdi->dc);
  colours.set(vdi_colour_ref(colour), vdi_colour_ref(bg_colour));
  // With mode 2 and a white background colour the clear pixels leave the target visible; a copy
  // paints them in the background colour.
  blit_mono(ws, fixed, x, y, w, h, mode == 2 ? PF_SRCAND : PF_SRCCOPY);
  return 1;
}

namespace {

// Pictures of 24 and 32 bits hold their pixels as rows of blue, green, red (and one unused)
// bytes, top line first, each row as long as whole words of 16 pixels make it.
void draw_chunky(WORKSTATION *ws, int x, int y, const GRECT *source, const IMG_MFDB *image) {
  // The negative height marks the rows as top line first. Three words a row make 48 pixels, or 144
  // bytes at 24 bits; whole words always give a multiple of four bytes, as DIB rows require.
  PF_BITMAPINFO info = {};
  info.bmiHeader = {sizeof(PF_BITMAPINFOHEADER),
                    image->fd_wdwidth * 16,
                    -static_cast<int32_t>(image->fd_h),
                    1,
                    static_cast<uint16_t>(image->fd_nplanes),
                    PF_BI_RGB,
                    0,
                    0,
                    0,
                    0,
                    0};
  PF_HBITMAP bitmap =
      pf_create_di_bitmap(ws->vdi->dc, &info.bmiHeader, PF_CBM_INIT, image->fd_addr, &info, PF_DIB_RGB_COLORS);
  blit_bitmap(ws, bitmap, x, y, source->g_w, source->g_h, source->g_x, source->g_y, PF_SRCCOPY);
  if (bitmap) pf_delete_object(vdi_gdi(bitmap));
}

}  // namespace

void vdi_draw_image(WORKSTATION *ws, int x, int y, const GRECT *source, const IMG_MFDB *image) {
  PF_HDC dc = ws->vdi->dc;
  if (!dc || !image || !image->fd_addr) return;
  const int planes = image->fd_nplanes;
  uint8_t *data = static_cast<uint8_t *>(image->fd_addr);
  if (planes == 24 || planes == 32) {
    draw_chunky(ws, x, y, source, image);
    return;
  }
  uint8_t *planar = nullptr;
  if (planes > 1) {
    // Computed in 64 bits so that the limit is tested before narrowing: 40 words, 400 lines and 4
    // planes make 128000 bytes.
    const int64_t bytes = int64_t{image->fd_wdwidth} * 2 * image->fd_h * planes;
    if (bytes <= 0 || bytes > INT32_MAX) return;
    planar = static_cast<uint8_t *>(mem_alloc(static_cast<int32_t>(bytes)));
    if (!planar) return;
    // W_Fix_Bitmap reads each plane as one whole run after the other, so the interleaved words are
    // regrouped into a copy and the caller's image stays as it is.
    img_interleaved_to_planes(planar, data, image->fd_wdwidth * 16, image->fd_h, planes);
    data = planar;
  }
  // Fixed at the width of its rows, so a form whose rows hold more words than its width needs
  // keeps its rows apart; the blit shows only the source rectangle.
  uint8_t *slot = data;
  // A form 20 pixels wide with 3 words a row is fixed as 48 pixels, 6 bytes a row. Only the local
  // slot receives the block, so the memory form keeps its address.
  if (W_Fix_Bitmap(&slot, image->fd_wdwidth * 16, image->fd_h, planes > 1 ? planes : 1)) {
    const FIXED_BITMAP *block = W_Fixed_Block(slot);
    SavedColours colours(dc);
    colours.set(vdi_palette[1], vdi_palette[0]);
    PF_HBITMAP bitmap = nullptr;
    // The bitmap is made here and not through blit_mono or blit_dib, because those start at the
    // bitmap's corner while this blit starts at the source rectangle.
    if (W_Mono_Of(block)) {
      PF_BITMAP description = mono_of(block);
      bitmap = pf_create_bitmap_indirect(&description);
    } else {
      DibOf dib(block);
      bitmap = pf_create_di_bitmap(dc, dib.header(), PF_CBM_INIT, block->pixels, dib.bitmap_info(), PF_DIB_RGB_COLORS);
    }
    blit_bitmap(ws, bitmap, x, y, source->g_w, source->g_h, source->g_x, source->g_y, PF_SRCCOPY);
    if (bitmap) pf_delete_object(vdi_gdi(bitmap));
    W_Release_Bitmap(&slot, 0, 0, 0);
  }
  mem_free(planar);
}

PF_HBITMAP W_Cursor_Bitmap(BITBLK *image, int width, int height, int planes) {
  const FIXED_BITMAP *block = image ? W_Fixed_Block(image->bi_pdata) : nullptr;
  if (!block) {
    log_printf(LOG_ERROR, "W_Cursor_Bitmap: data not fixed");
    return nullptr;
  }
  // Uses the saved GEM data because the block's own pixels are stored inverted. A row is width / 8
  // bytes, 2 for a width of 16, so the width must be a multiple of 16 to match the word-padded
  // rows. The caller owns the returned bitmap.
  PF_BITMAP description = {0, width, height, width / 8, static_cast<uint16_t>(planes), 1, block->saved};
  return pf_create_bitmap_indirect(&description);
}
