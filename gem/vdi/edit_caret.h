// The text cursor of editable fields: its shape, position and visibility per workstation on
// top of the platform's one caret.
#pragma once

#include "gem/vdi/workstation.h"

// Makes the bitmaps of caret shapes 1 to 4 once and registers their release at exit; 1, or 0
// when they cannot be made.
int caret_init_bitmaps(void);
void caret_free_bitmaps(void);
// Shapes: 1 a block of the standard cell, 2 and 3 the left and right triangles, 4 a line one
// pixel wide; any other number keeps the caret made before. 1 when shown; a caret already
// shown is not shown again.
int caret_show(WORKSTATION *ws, int shape);
// Undoes a show (the platform's caret count stays balanced); returns the visible flag as it
// was, which is cleared.
int caret_hide(WORKSTATION *ws);
// x, y in work coordinates; w and h are kept for the editable-field code.
void caret_set_pos(WORKSTATION *ws, int x, int y, int w, int h);
void caret_set_shape(WORKSTATION *ws, int style);
void caret_set_word(WORKSTATION *ws, int value);
int caret_get_word(WORKSTATION *ws);
void caret_nop(void);
