// The long text field: the editor's own object type 19, which edits a template and its
// validation string together in one scrolling field of up to 255 positions. Each position is a
// literal character of the template or an input position ('_' in the template), shown as its
// validation character and dimmed. The painter and the dialog layer reach the field through
// their hooks, which longtext_install fills; the text page of the property dialogs turns two
// FTEXT objects into a 255-character scrolling text field and a long text field.
#pragma once

#include <cstdint>

#include "gem/window/evt_record.h"
#include "support/gem_types.h"

struct DLG_STATE;
struct WORKSTATION;

enum { LONGTEXT_MAX = 255 };

// The spec of an object of type 19 (made by longtext_install, freed by longtext_remove).
struct LONGTEXT_FIELD {
  char positions[LONGTEXT_MAX + 1];  // literal or validation character; '_' after the length
  char input[LONGTEXT_MAX + 1];      // 1 at an input position
  char template_out[LONGTEXT_MAX + 1];
  char valid_out[LONGTEXT_MAX + 1];
  int16_t font;  // of the TEDINFO it was made from (5 the small font)
  int16_t justification;
  int16_t colour;
  int16_t thickness;
  int16_t length;             // positions in use
  int16_t maximum;            // 255
  int16_t visible_width;      // columns shown; 0 no scrolling
  int16_t scroll_offset;      // the first position shown
  int16_t shortcut_position;  // of a shortcut letter when built with shortcut handling; -1 none
  // What the fields had before they were installed, given back when they are removed: the
  // template field's own TEDINFO, the text field's buffers and lengths.
  TEDINFO *template_ted;
  char *text_ptext, *text_ptmplt;
  int16_t text_txtlen, text_tmplen, text_fontid;
};

// Turns text_field into a scrolling field of 255 characters shown in its template's width and
// template_field into a long text field shown in its te_txtlen - 1 columns, and installs the
// hooks: 1, or 0 (nothing changed) when memory runs out.
int longtext_install(OBJECT *tree, int text_field, int template_field);
// Gives both objects back what they had; nothing for a template field of another type.
void longtext_remove(OBJECT *tree, int text_field, int template_field);

// The field's attributes from a TEDINFO: font, justification, colour, thickness; maximum 255,
// visible width te_txtlen - 1, offset 0.
void longtext_init(LONGTEXT_FIELD *field, const TEDINFO *ted);
// Builds the positions from a template (at most length characters) and its validation string:
// the last validation character serves every further input position, an empty one gives 'X'.
// With shortcut, a '[' marks the next position as the shortcut letter instead of standing
// itself. The maximum.
int longtext_build(LONGTEXT_FIELD *field, const char *tmplt, int length, const char *valid, int shortcut);
// Writes template_out (literals and '_') and valid_out (one character per input position): the
// length.
int longtext_commit(LONGTEXT_FIELD *field);

// The hooks: the edit step (mode 1 start, 2 key, 3 end; 1), the caret at a column, a click
// (-1 when it scrolled; else the length, with the column offset of the click in *column_offset),
// the field drawn in its rectangle, and its scroll arrows.
int longtext_edit(DLG_STATE *state, int object, int mode, EVT_RECORD *event);
void longtext_caret(DLG_STATE *state, OBJECT *tree, int object, int column, const char *display);
int longtext_click(OBSPEC spec, DLG_STATE *state, EVT_RECORD *event, int *column_offset, int ox, int w);
int longtext_draw(WORKSTATION *ws, OBSPEC spec, const GRECT *rect, int selected);
void longtext_arrows(OBSPEC spec, int x, int y, void (*arrow_box)(int, int, const OBJECT *), const OBJECT *left,
                     const OBJECT *right);
