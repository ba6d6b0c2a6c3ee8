// Drag and drop of objects between windows: outlines of one or more objects follow the mouse
// while the allowed targets of one window light up under it, and the drop then asks the
// window under the release point, through its wc_drop slot, what the drop means.
#pragma once

#include <cstdint>

#include "gem/window/win_record.h"
#include "support/bitset.h"
#include "support/gem_types.h"

// Codes of a drop besides the slots' own: no window of the program under the point, and a
// drop taken by another program (which this system never sees).
enum { DND_NO_WINDOW = -3, DND_REFUSED = -4, DND_HANDED_ON = -5, DND_FOREIGN = -6 };

// Drags count outlines (screen rectangles) from the mouse position of the event until the
// button goes up; the objects of the allowed set in the target window's tree light up under
// the mouse. bounds (null: none) keeps the outlines inside. result gets the mouse position
// at the release (x, y) and the displacement (w, h).
void dnd_drag_boxes(WORKSTATION *ws, int count, const GRECT *rects, WINDOW_RECORD *target, const BITSET1024 *allowed,
                    GRECT *result, const GRECT *bounds, const EVT_RECORD *event);
// Draws the outlines moved by dx, dy (kept inside bounds); drawn a second time they are gone.
// The displacement drawn goes into result's width and height.
void dnd_draw_boxes(WORKSTATION *ws, int count, const GRECT *rects, int dx, int dy, const GRECT *bounds,
                    const GRECT *moved_union, GRECT *result);
// Resolves a drop at a screen point: the window there, the point in its work coordinates and
// the object under it; the code of the window's wc_drop, or DND_NO_WINDOW.
int dnd_drop(int x, int y, WINDOW_RECORD *source, int source_object, WINDOW_RECORD **target, int16_t *target_x,
             int16_t *target_y, int16_t *target_object);
