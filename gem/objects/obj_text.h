// Texts of objects whatever their type: where an object keeps its text, its label and its
// validation string, how much the text may hold, and reading and writing it. Every part of the
// object layer that shows or edits a text goes through these, so the type table lives once.
#pragma once

#include <cstdint>

#include "support/gem_types.h"

// The text of an object: te_ptext of the text types, the spec string of G_BUTTON, G_STRING,
// G_TITLE and G_SHORTCUT, ib_ptext of the icons; a static empty text for every other type
// and for a record or text pointer that is null. Never null.
char *obj_text_ptr(OBJECT *tree, int object);
// The label: te_ptmplt of G_FTEXT and G_FBOXTEXT, otherwise as obj_text_ptr; null for the
// types without a text.
char *obj_label_ptr(OBJECT *tree, int object);
// te_pvalid of the four text types, null for the others.
char *obj_valid_ptr(OBJECT *tree, int object);
// What the text may hold, terminator included: te_txtlen of the text types, ib_wtext / 6 + 1
// of the icons, 0 for the strings and buttons (their room is the caller's) and for the types
// without a text.
int16_t obj_text_capacity(OBJECT *tree, int object);
// Copies text (null: an empty text) into the object's text: whole into a string or button,
// else at most capacity - 1 characters and a terminator. A type without a text, a missing
// text pointer, and a text type or icon whose capacity is below 1 are left alone: their text
// is nobody's buffer.
void obj_set_text(OBJECT *tree, int object, const char *text);
// Copies at most capacity - 1 characters of the object's text into buffer and terminates it;
// a capacity of 0 (strings, buttons, types without a text) gives an empty text. Then the
// empty-text marker: the text ends before its first '@', unless the object's validation string
// holds '@' or '*'. The buffer must hold capacity bytes, at least 1.
void obj_get_text(OBJECT *tree, int object, char *buffer);
// Points the object's text at text (the object does not own it): te_ptext of the text types,
// the spec of the strings and buttons; the other types are left unchanged.
void obj_set_text_ptr(OBJECT *tree, int object, char *text);
