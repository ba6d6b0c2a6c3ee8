// The stack of nested clip rectangles of a workstation: drawing outside a paint message is
// bracketed by a push and a pop, which also fetch and release the window's device context.
#pragma once

#include "gem/window/workstation.h"

// Push (non-zero) makes the rectangle (work coordinates) the clip of the workstation's context,
// fetching the window's context at the outermost push when the window is not painting; pop
// makes the rectangle below the clip again, or at the outermost pop removes the clip and gives
// a fetched context back. A pushed rectangle replaces the clip; it is not intersected with it.
void vdi_clip(WORKSTATION *ws, int push, const GRECT *rect);

// The bookkeeping of the stack, apart from the device context and its regions.
// A push stores the rectangle (window coordinates) and returns its entry, or -1 when all
// VDI_CLIP_ENTRIES are in use: such a push is logged and only counted, the clip stays.
int vdi_clip_stack_push(VDI_DC_STATE *state, const PF_RECT &rect);
// A pop returns the entry it removed (its region is the caller's to delete; the entry below,
// when there is one, is then on top), -1 for a pop of a counted push (nothing changes), or -2
// for a pop of an empty stack, which is logged and ignored.
int vdi_clip_stack_pop(VDI_DC_STATE *state);
// The entry on top, or null when the stack is empty.
const VDI_CLIP_ENTRY *vdi_clip_stack_top(const VDI_DC_STATE *state);

// The top rectangle in work coordinates (x, y, w, h); all zero when the stack is empty.
GRECT *vdi_get_clip(WORKSTATION *ws, GRECT *out);
