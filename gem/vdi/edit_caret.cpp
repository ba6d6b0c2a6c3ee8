// The caret of editable fields.
#include "gem/vdi/edit_caret.h"

#include "gem/vdi/font_table.h"
#include "gem/vdi/vdi_gdi.h"
#include "gem/vdi/w_bitmap.h"
#include "gem/vdi/w_draw.h"
#include "platform/caret.h"
#include "platform/gdiobj.h"
#include "support/exit_list.h"

namespace {

// The four 16 x 16 caret images, rows of 16 bits with the leftmost pixel in the top bit: a
// block 8 pixels wide, a triangle pointing left, one pointing right, a line in column 0. They
// stand for objects 1 to 4 of tree 0 of the caret's interface module, which is not compiled
// in yet.
constexpr int caret_rows = 16;

uint16_t row_of(int image, int row) {
  switch (image) {
    case 0: return 0xFF00;
    case 1:
    case 2: {
      // Rows 3 to 13, widest in row 8 (columns 1 to 6).
      if (row < 3 || row > 13) return 0;
      int reach = 5 - (row < 8 ? 8 - row : row - 8);  // 5 in row 8, 0 in rows 3 and 13
      uint16_t bits = 0;
      for (int c = 0; c <= reach; ++c) bits |= static_cast<uint16_t>(0x8000 >> (image == 1 ? 6 - c : 1 + c));
      return bits;
    }
    default: return 0x8000;
  }
}

uint8_t caret_data[4][2 * caret_rows];
BITBLK caret_images[4];
PF_HBITMAP caret_bitmaps[4];

}  // namespace

int caret_init_bitmaps(void) {
  for (int i = 0; i < 4; ++i) {
    if (caret_bitmaps[i]) continue;
    for (int r = 0; r < caret_rows; ++r) {
      caret_data[i][2 * r] = static_cast<uint8_t>(row_of(i, r) >> 8);
      caret_data[i][2 * r + 1] = static_cast<uint8_t>(row_of(i, r));
    }
    caret_images[i] = {caret_data[i], 2, caret_rows, 0, 0, 1};
    if (!W_Fix_Bitmap(&caret_images[i].bi_pdata, 16, caret_rows, 1)) return 0;
    caret_bitmaps[i] = W_Cursor_Bitmap(&caret_images[i], caret_images[i].bi_wb * 8, caret_rows, 1);
    W_Release_Bitmap(&caret_images[i].bi_pdata, 16, caret_rows, 1);
    if (!caret_bitmaps[i]) return 0;
  }
  exit_list_add(caret_free_bitmaps);
  return 1;
}

void caret_free_bitmaps(void) {
  for (PF_HBITMAP &bitmap : caret_bitmaps) {
    if (bitmap) pf_delete_object(vdi_gdi(bitmap));
    bitmap = nullptr;
  }
}

int caret_show(WORKSTATION *ws, int shape) {
  if (ws->caret_shows > 0) return 0;
  if (shape >= 1 && shape <= 4 && ws->window) {
    int16_t w, h;
    vdi_char_cell(nullptr, &w, &h);
    if (shape == 1) pf_create_caret(ws->window, nullptr, w, h);
    if (shape == 4) pf_create_caret(ws->window, nullptr, 1, h);
    if (shape == 2 || shape == 3) pf_create_caret(ws->window, caret_bitmaps[shape - 1], 0, 0);
    ws->caret_shape = static_cast<int16_t>(shape);
  }
  if (ws->caret_style == 0) ws->caret_style = 1;
  ws->caret_visible = 1;
  if (!ws->window) return 0;
  ++ws->caret_shows;
  pf_set_caret_pos(ws->caret_x + ws->origin_x, ws->caret_y + ws->origin_y);
  pf_show_caret(ws->window);
  return 1;
}

int caret_hide(WORKSTATION *ws) {
  int was = ws->caret_visible;
  // Only a show is undone: a caret marked visible by a position alone was never shown, and
  // hiding it would leave the platform's count one hide ahead, so the next show stayed dark.
  if (ws->window && ws->caret_visible && ws->caret_shows > 0) {
    --ws->caret_shows;
    pf_hide_caret(ws->window);
  }
  ws->caret_visible = 0;
  return was;
}

void caret_set_pos(WORKSTATION *ws, int x, int y, int w, int h) {
  ws->caret_x = static_cast<int16_t>(x);
  ws->caret_y = static_cast<int16_t>(y);
  ws->caret_w = static_cast<int16_t>(w);
  ws->caret_h = static_cast<int16_t>(h);
  pf_set_caret_pos(x + ws->origin_x, y + ws->origin_y);
  ws->caret_visible = 1;
}

void caret_set_shape(WORKSTATION *ws, int style) { ws->caret_style = static_cast<int16_t>(style); }
void caret_set_word(WORKSTATION *ws, int value) { ws->caret_word = static_cast<int16_t>(value); }
int caret_get_word(WORKSTATION *ws) { return ws->caret_word; }
void caret_nop(void) {}
