// Texts and numbers written into the objects of a running dialog and read back, and the
// stacking of a popup's choices.
#pragma once

#include <cstdint>

#include "gem/dialog/dlg.h"

// Copies the text into the object, unless the object holds the text cursor (what the user
// typed stays); an editable object whose text changed is redrawn.
void dlg_set_text(DLG_STATE *state, int object, const char *text);
// The number in decimal (width and padding as str_from_int), written with dlg_set_text.
void dlg_set_int(DLG_STATE *state, int object, int32_t value, int width);
void dlg_set_uint(DLG_STATE *state, int object, uint32_t value, int width);
// The object's text read as a decimal number: blanks and tabs skipped, an optional sign
// (dlg_get_int only), digits up to the first other character; 0 without a digit. Numbers
// beyond the 32-bit range give its limit.
int32_t dlg_get_int(DLG_STATE *state, int object);
uint32_t dlg_get_uint(DLG_STATE *state, int object);
// Stacks the visible children of the object one below the other when they share the first
// child's x, all of the given width, and gives the object that width and their total height.
// An object without children gets width and height 0.
void dlg_stack_children(OBJECT *tree, int object, int width);
