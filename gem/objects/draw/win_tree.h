// Trees shown in windows (dialog windows, tool bars, parts boxes, the desktop): the rectangle an
// object of a window's tool tree covers, and redrawing an object through its window's paint.
#pragma once

#include "support/gem_types.h"

struct WINDOW_RECORD;

// The rectangle the object covers, in work coordinates; all zero unless the window is open,
// shows a tool tree with a placement and the object is not negative.
GRECT *win_obj_rect(WINDOW_RECORD *window, int object, GRECT *out);
// Redraws the rectangle (work coordinates) of an open window with a tool tree from `start`:
// pending repaints first, then the window's paint with state bit 0x100 set (selected 0) or
// cleared (selected 1) and the redraw start object set, both put back afterwards.
void win_redraw_part(WINDOW_RECORD *window, const GRECT *rect, int start, int selected);
// Redraws an object of the window's tool tree (the first choice of a radio cycle) where it lies
// inside the work area (placement 3) or the window; nothing when that is empty.
void win_redraw_obj(WINDOW_RECORD *window, int object, int selected);
