// Clip stack of the workstations.
#include "gem/window/vdi_clip.h"

#include "gem/window/vdi_dc.h"
#include "gem/window/vdi_gdi.h"
#include "platform/dc.h"
#include "platform/gdiobj.h"
#include "platform/region.h"
#include "support/log.h"

namespace {

// Keeps a stack of clip rectangles in window coordinates and makes the top one the clip of the
// workstation's context. vdi_clip adds the origin to the rectangle, lets the push or pop change
// the bookkeeping, and touches the context only when that returns an entry of 0 or more. Under
// vdi_clip only the top entry holds a region: it is deleted when another entry covers it and made
// anew from the stored rectangle when it is uncovered.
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
  // At a depth of VDI_CLIP_ENTRIES + 1 the pop belongs to a counted push: the depth falls by one
  // and the last real entry remains the clip.
  if (state->clip_depth > VDI_CLIP_ENTRIES) {
    --state->clip_depth;
    return -1;
  }
  return --state->clip_depth;
}

const VDI_CLIP_ENTRY *vdi_clip_stack_top(const VDI_DC_STATE *state) {
  // Counted pushes have no entry, so the depth is cut to the array size before it serves as an
  // index.
  int depth = state->clip_depth > VDI_CLIP_ENTRIES ? int{VDI_CLIP_ENTRIES} : state->clip_depth;
  return depth > 0 ? &state->clip[depth - 1] : nullptr;
}

GRECT *vdi_get_clip(WORKSTATION *ws, GRECT *out) {
  *out = {0, 0, 0, 0};
  const VDI_CLIP_ENTRY *top = vdi_clip_stack_top(ws->vdi);
  if (!top) return out;
  // Takes off the origin the push added: with an origin of 10, an x of 5 is stored as 15 and comes
  // back as 5.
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
      // Null here tells the outermost pop that the context was fetched by this push and has to be
      // given back.
      ws->saved_dc = state->dc;
      if (!state->dc) state->dc = vdi_fetch_dc(ws->window);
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
  if (!ws->saved_dc && state->dc) vdi_release_dc(ws->window, state->dc);
  state->dc = ws->saved_dc;
}
