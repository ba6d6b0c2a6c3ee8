// Patterns, brushes, pens and writing modes.
#include "gem/vdi/vdi_state.h"

#include "gem/vdi/vdi_line.h"
#include "gem/vdi/vdi_palette.h"
#include "gem/vdi/vdi_pattern.h"
#include "platform/bitmap.h"
#include "platform/blit.h"
#include "platform/dc.h"
#include "platform/gdiobj.h"
#include "support/exit_list.h"

namespace {

// Both arrays are indexed by pattern and serve all workstations. A null slot has not been made,
// could not be made or has been released.
PF_HBITMAP pattern_bitmaps[VDI_PATTERN_BITMAPS];
PF_HBRUSH pattern_brushes[VDI_PATTERN_BITMAPS];

PF_HBRUSH stock_brush(int index) { return pf_handle_cast<PF_HBRUSH>(pf_handle_value(pf_get_stock_object(index))); }

}  // namespace

int vdi_init_patterns(void) {
  exit_list_add(vdi_release_patterns);
  for (int i = 0; i < VDI_PATTERN_BITMAPS; ++i) {
    // A slot that has its bitmap is left alone, so a repeated call makes only what is lacking.
    if (pattern_bitmaps[i]) continue;
    // The leftmost pixel is the top bit of a row, so the high byte comes first.
    uint8_t bits[32];
    const uint16_t *rows = vdi_pattern_rows(i);
    for (int r = 0; r < 16; ++r) {
      bits[2 * r] = static_cast<uint8_t>(rows[r] >> 8);
      bits[2 * r + 1] = static_cast<uint8_t>(rows[r]);
    }
    // A 16 by 16 bitmap of 2 bytes a row, 1 plane and 1 bit per pixel. The platform copies the
    // bits, so the local array may go afterwards.
    PF_BITMAP bitmap = {0, 16, 16, 2, 1, 1, bits};
    pattern_bitmaps[i] = pf_create_bitmap_indirect(&bitmap);
    if (pattern_bitmaps[i]) pattern_brushes[i] = pf_create_pattern_brush(pattern_bitmaps[i]);
  }
  return 1;
}

void vdi_release_patterns(void) {
  for (int i = 0; i < VDI_PATTERN_BITMAPS; ++i) {
    if (pattern_brushes[i]) pf_delete_object(pf_handle_cast<PF_HGDIOBJ>(pf_handle_value(pattern_brushes[i])));
    if (pattern_bitmaps[i]) pf_delete_object(pf_handle_cast<PF_HGDIOBJ>(pf_handle_value(pattern_bitmaps[i])));
    pattern_brushes[i] = nullptr;
    pattern_bitmaps[i] = nullptr;
  }
}

// Only the solid brush is made for the call and owned by the caller; stock and pattern brushes are
// shared and must not be deleted after the fill.
PF_HBRUSH vdi_pattern_brush(VDI_DC_STATE *state, int pattern, int colour, int *owned) {
  *owned = 0;
  switch (vdi_brush_kind(pattern, colour)) {
    case VDI_BRUSH_NONE: return nullptr;
    case VDI_BRUSH_WHITE: return stock_brush(PF_WHITE_BRUSH);
    case VDI_BRUSH_BLACK: return stock_brush(PF_BLACK_BRUSH);
    case VDI_BRUSH_SOLID: *owned = 1; return pf_create_solid_brush(vdi_colour_ref(colour));
    case VDI_BRUSH_PATTERN: break;
  }
  PF_HBRUSH brush = pattern < VDI_PATTERN_BITMAPS ? pattern_brushes[pattern] : nullptr;
  // A pattern beyond the arrays, or one whose brush could not be made, fills white instead of
  // failing.
  if (!brush) return stock_brush(PF_WHITE_BRUSH);
  if (state->dc) pf_set_text_color(state->dc, vdi_colour_ref(colour));
  return brush;
}

int vdi_set_write_mode(WORKSTATION *ws, int mode) {
  VDI_DC_STATE *state = ws->vdi;
  int previous = state->write_mode ? state->write_mode : 1;
  // The operation for mode 3 depends on the background colour at this moment. vdi_set_bg_color
  // does not choose it again, so the background is to be set before the mode.
  VDI_WRITE_RULE rule = vdi_write_rule(mode, ws->bg_colour);
  if (state->dc) {
    pf_set_rop2(state->dc, rule.rop2);
    pf_set_bk_mode(state->dc, rule.bk_mode);
  }
  state->write_mode = static_cast<int16_t>(mode);
  return previous;
}

void vdi_set_bg_color(WORKSTATION *ws, int index) {
  ws->bg_colour = static_cast<int16_t>(index);
  if (ws->vdi->dc) pf_set_bk_color(ws->vdi->dc, vdi_colour_ref(index));
}

// The line state is recorded even without a device context; the pen is then deleted at once and
// null returned, which vdi_restore_object accepts.
PF_HPEN vdi_select_pen(WORKSTATION *ws, int width, int style, int colour) {
  VDI_DC_STATE *state = ws->vdi;
  VDI_LINE_STYLE line = vdi_line_style(style);
  state->line_colour = static_cast<int16_t>(colour);
  state->line_style = static_cast<int16_t>(style);
  state->line_mask = line.mask;
  PF_HPEN pen = pf_create_pen(line.pen_style, width, vdi_colour_ref(colour));
  if (!state->dc || !pen) {
    if (pen) pf_delete_object(pf_handle_cast<PF_HGDIOBJ>(pf_handle_value(pen)));
    return nullptr;
  }
  return pf_handle_cast<PF_HPEN>(
      pf_handle_value(pf_select_object(state->dc, pf_handle_cast<PF_HGDIOBJ>(pf_handle_value(pen)))));
}

void vdi_restore_object(WORKSTATION *ws, PF_HGDIOBJ saved) {
  if (!saved || !ws->vdi->dc) return;
  // The saved object goes in first because the platform does not delete a pen or brush that is
  // still selected. Whatever comes out is deleted, so it must not be an object that others still
  // use.
  PF_HGDIOBJ replaced = pf_select_object(ws->vdi->dc, saved);
  if (replaced) pf_delete_object(replaced);
}
