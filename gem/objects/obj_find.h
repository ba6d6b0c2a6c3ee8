// Where objects are: the rectangle an object really covers on the screen (its frame outside,
// outline, shadow and 3D border included) and the object under a point (objc_find).
#pragma once

#include "resource/look.h"
#include "support/gem_types.h"

// Grows rect (the object's position and size) to what the object covers: an outside frame,
// OUTLINED, SHADOWED, the 3D border of buttons and box characters, and for an icon its image
// and text rectangles. spec is the object's ob_spec as stored (followed once with INDIRECT).
void obj_extent_raw(OBSPEC spec, uint16_t type, uint16_t flags, uint16_t state, GRECT *rect);
// The same for an object of a tree, from its absolute position.
void obj_extent(const OBJECT *tree, int object, GRECT *out);

// The object of the tree under the point (absolute work coordinates), searching from start
// down to depth levels below it; the object drawn last wins. -1 when the point misses start or
// depth is negative. Makes the look current first.
int obj_find(const OBJLOOK *look, OBJECT *tree, int start, int depth, int x, int y);
