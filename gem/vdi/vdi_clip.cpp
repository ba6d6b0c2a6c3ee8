// Clip stack of the workstations.
#include "gem/vdi/vdi_clip.h"

#include "gem/vdi/vdi_gdi.h"
#include "platform/dc.h"
#include "platform/gdiobj.h"
#include "platform/paint.h"
#include "platform/region.h"
#include "platform/window_pos.h"
#include "support/log.h"

namespace {

void delete_region(VDI_CLIP_ENTRY *entry) {
  if (entry->region) pf_delete_object(vdi_gdi(entry->region));
  entry->region = nullptr;
}

// The context holds a copy of the region it selects, so each entry keeps its own.
void select_entry(VDI_DC_STATE *state, VDI_CLIP_ENTRY *entry) {
  entry->region = pf_create_rect_rgn(entry->left, entry->top, entry->right, entry->bottom);
  if (state->dc && entry->region) pf_select_clip_rgn(state->dc, entry->region);
}

}  // namespace

int vdi_clip_stack_push(VDI_DC_STATE *state, const PF_RECT &rect) {
  if (state->clip_depth >= VDI_CLIP_ENTRIES) {
    // Callers never nest this deep; writing past the stack would overrun the state, so the
    // push is only counted for its pop. A trace line, not an alert: this runs while drawing.
    log_printf(LOG_TRACE, "vdi_clip: clip push beyond %d rectangles ignored", VDI_CLIP_ENTRIES);
    if (state->clip_depth < INT16_MAX) ++state->clip_depth;
    return -1;
  }
  VDI_CLIP_ENTRY &entry = state->clip[state->clip_depth];
  entry.left = rect.left;
  entry.top = rect.top;
  entry.right = rect.right;
  entry.bottom = rect.bottom;
  entry.region = nullptr;
  return state->clip_depth++;
}

int vdi_clip_stack_pop(VDI_DC_STATE *state) {
  if (state->clip_depth <= 0) {
    log_printf(LOG_TRACE, "vdi_clip: clip pop of an empty stack ignored");
    return -2;
  }
  if (state->clip_depth > VDI_CLIP_ENTRIES) {
    --state->clip_depth;
    return -1;
  }
  return --state->clip_depth;
}

const VDI_CLIP_ENTRY *vdi_clip_stack_top(const VDI_DC_STATE *state) {
  int depth = state->clip_depth > VDI_CLIP_ENTRIES ? int{VDI_CLIP_ENTRIES} : state->clip_depth;
  return depth > 0 ? &state->clip[depth - 1] : nullptr;
}

GRECT *vdi_get_clip(WORKSTATION *ws, GRECT *out) {
  *out = {0, 0, 0, 0};
  const VDI_CLIP_ENTRY *top = vdi_clip_stack_top(ws->vdi);
  if (!top) return out;
  out->g_x = static_cast<int16_t>(top->left - ws->origin_x);
  out->g_y = static_cast<int16_t>(top->top - ws->origin_y);
  out->g_w = static_cast<int16_t>(top->right - top->left);
  out->g_h = static_cast<int16_t>(top->bottom - top->top);
  return out;
}

void vdi_clip(WORKSTATION *ws, int push, const GRECT *rect) {
  VDI_DC_STATE *state = ws->vdi;
  if (push) {
    PF_RECT r = {rect->g_x + ws->origin_x, rect->g_y + ws->origin_y, rect->g_x + rect->g_w + ws->origin_x,
                 rect->g_y + rect->g_h + ws->origin_y};
    int entry = vdi_clip_stack_push(state, r);
    if (entry < 0) return;
    if (entry == 0) {
      ws->saved_dc = state->dc;
      // A workstation without a window has nothing to draw on: the screen's context would put
      // its drawing into the XOR overlay over every window.
      if (!state->dc && ws->window) state->dc = pf_get_dc(ws->window);
    } else {
      delete_region(&state->clip[entry - 1]);
    }
    select_entry(state, &state->clip[entry]);
    return;
  }
  int entry = vdi_clip_stack_pop(state);
  if (entry < 0) return;
  delete_region(&state->clip[entry]);
  if (entry > 0) {
    select_entry(state, &state->clip[entry - 1]);
    return;
  }
  if (state->dc) pf_select_clip_rgn(state->dc, nullptr);
  if (!ws->saved_dc && state->dc) pf_release_dc(ws->window, state->dc);
  state->dc = ws->saved_dc;
}

GRECT *vdi_work_rect(WORKSTATION *ws, GRECT *out) {
  *out = {ws->origin_x, ws->origin_y, ws->work_w, ws->work_h};
  return out;
}

PF_HDC vdi_begin_paint(WORKSTATION *ws, PF_PAINTSTRUCT *paint, GRECT *out, PF_HRGN *region) {
  PF_HDC previous = ws->vdi->dc;
  PF_HDC dc = pf_begin_paint(ws->window, paint);
  ws->vdi->dc = dc;
  if (region) {
    const PF_RECT &r = paint->rcPaint;
    *region = pf_create_rect_rgn_indirect(&r);
    if (dc && *region) pf_select_clip_rgn(dc, *region);
    *out = {static_cast<int16_t>(r.left), static_cast<int16_t>(r.top), static_cast<int16_t>(r.right - r.left),
            static_cast<int16_t>(r.bottom - r.top)};
  } else {
    PF_RECT client = {0, 0, 0, 0};
    pf_get_client_rect(ws->window, &client);
    *out = {0, 0, static_cast<int16_t>(client.right), static_cast<int16_t>(client.bottom)};
  }
  return previous;
}

void vdi_end_paint(WORKSTATION *ws, PF_PAINTSTRUCT *paint, PF_HRGN region, PF_HDC previous) {
  if (region) pf_delete_object(vdi_gdi(region));
  PF_HDC dc = ws->vdi->dc;
  if (dc) {
    // No pen, brush or font of the program stays selected in a context given back.
    pf_select_object(dc, pf_get_stock_object(PF_SYSTEM_FONT));
    pf_select_object(dc, pf_get_stock_object(PF_NULL_PEN));
    pf_select_object(dc, pf_get_stock_object(PF_NULL_BRUSH));
  }
  pf_end_paint(ws->window, paint);
  ws->vdi->dc = previous;
}

void vdi_rebind(WORKSTATION *ws, WORKSTATION *other) {
  ws->window = other->window;
  int dx = other->draw_rect.g_x - ws->origin_x, dy = other->draw_rect.g_y - ws->origin_y;
  ws->origin_x = other->draw_rect.g_x;
  ws->origin_y = other->draw_rect.g_y;
  ws->draw_rect.g_x = static_cast<int16_t>(ws->draw_rect.g_x + dx);
  ws->draw_rect.g_y = static_cast<int16_t>(ws->draw_rect.g_y + dy);
  ws->parent = other;
}
