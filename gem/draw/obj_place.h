// Placing trees on the screen (the window system's screen rectangle): centring a dialog and
// keeping rectangles and objects inside the screen.
#pragma once

#include "support/gem_types.h"

// Centres the root on the screen; *out gets the root's rectangle, 3 pixels larger on every
// side for an OUTLINED root.
void obj_center(OBJECT *tree, GRECT *out);
// Moves x, y so that the w by h rectangle lies on the screen; a rectangle larger than the
// screen keeps its right and lower edges on it.
void obj_clamp_rect(int16_t *x, int16_t *y, int w, int h);
// Moves the object by as much as its extent needs to lie on the screen.
void obj_clamp_desktop(OBJECT *tree, int object);
