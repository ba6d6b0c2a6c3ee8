// What the desktop's modules share: the window callbacks of the desktop record, the fill of
// the background box, and redrawing one object of a window's tree.
#pragma once

#include "gem/window/win_record.h"

// Gives the desktop record its callbacks.
void desk_install_slots(WINDOW_RECORD *record);
// Writes the fill pattern and colour into the background box (object 0).
void desk_apply_fill(void);
// Redraws one object of a window's tree where it lies in the work area, at once.
void desk_redraw_window_object(WINDOW_RECORD *window, int object);
// The object's rectangle in a window's tree, on the screen (outline, shadow and frame in).
GRECT *desk_object_screen_rect(WINDOW_RECORD *window, int object, GRECT *rect);
