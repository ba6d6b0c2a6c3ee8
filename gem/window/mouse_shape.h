// Mouse pointer shapes: a shape number sets a cursor and pushes the one it replaces on a
// stack of at most 100, so nested work (a busy spell inside a drag) restores what was there.
#pragma once

#include <cstdint>

enum { MOUSE_STACK_MAX = 100, MOUSE_MOVE_CURSOR = 100 };

// A shape number pushes (3 busy, 4 move, 5 to 18 the sizing arrows, 13 the up arrow, others
// the arrow) and returns the new depth; -1 empties the stack without restoring, -2 restores
// the pointer of before the first push, -3 restores the last one.
int mouse_shape(int shape);
// Pushes a cursor of the program made from a GEM form: a data plane and a mask plane (the data
// plane stands for the mask without one) of width x height pixels, rows of whole 16-bit words
// with the most significant bit first, put at the top left of a cursor of the system's size
// with the form's hot spot. It looks as GEM draws a form: data bits black, mask bits without
// data white, the screen elsewhere. Without data pops like -3. 1, or 0 when refused (a form
// larger than the system's cursor, a full stack).
int mouse_user_shape(const void *data, const void *mask, int width, int height, int hot_x, int hot_y);
// The depth of the stack.
int mouse_shape_depth(void);
