// The stack of nested clip rectangles of a workstation: drawing outside a paint message is
// bracketed by a push and a pop, which also fetch and release the window's device context.
#pragma once

#include "gem/vdi/workstation.h"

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

struct PF_PAINTSTRUCT;

// The work rectangle (origin and work size) in window coordinates.
GRECT *vdi_work_rect(WORKSTATION *ws, GRECT *out);
// Makes the workstation draw into the window's paint context; returns the context it had.
// With a region out, the paint rectangle becomes the clip (its region handed out) and out the
// paint rectangle in window coordinates; without, out is the whole client area.
PF_HDC vdi_begin_paint(WORKSTATION *ws, PF_PAINTSTRUCT *paint, GRECT *out, PF_HRGN *region);
// Ends the paint: deletes the region, leaves only stock objects selected, gives the context
// back and makes previous the workstation's context again.
void vdi_end_paint(WORKSTATION *ws, PF_PAINTSTRUCT *paint, PF_HRGN region, PF_HDC previous);
// Makes a workstation draw through the window of another: its origin becomes the other's
// drawing rectangle's corner, its own drawing rectangle moves with it, the other its parent.
void vdi_rebind(WORKSTATION *ws, WORKSTATION *other);

// The top rectangle in work coordinates (x, y, w, h); all zero when the stack is empty.
GRECT *vdi_get_clip(WORKSTATION *ws, GRECT *out);
