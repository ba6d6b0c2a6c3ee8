// Clip stack of the workstations.
#include "gem/window/vdi_clip.h"

#include "support/log.h"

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
