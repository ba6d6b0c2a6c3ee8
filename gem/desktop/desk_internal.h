// What the desktop's modules share: the window callbacks of the desktop record and redrawing
// one object of a window's tree. (The fill of the background box is public: desk.h.)
#pragma once

#include "gem/window/win_record.h"

// Gives the desktop record its callbacks.
void desk_install_slots(WINDOW_RECORD *record);
// Redraws one object of a window's tree where it lies in the work area, at once.
void desk_redraw_window_object(WINDOW_RECORD *window, int object);
// The object's rectangle in a window's tree, on the screen (outline, shadow and frame in).
GRECT *desk_object_screen_rect(WINDOW_RECORD *window, int object, GRECT *rect);
