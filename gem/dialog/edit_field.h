// Editing of EDITABLE fields in running dialogs: starting, keys, ending, the caret, pasting
// and the character table.
#pragma once

#include <cstdint>

#include "gem/dialog/dlg.h"

enum { EDIT_START = 1, EDIT_KEY = 2, EDIT_END = 3 };

// The key words of the field keys.
enum : uint16_t {
  EDIT_KEY_BACKSPACE = 0x0E08,
  EDIT_KEY_DELETE = 0x537F,
  EDIT_KEY_ESC = 0x011B,
  EDIT_KEY_CUT = 0x2D18,
  EDIT_KEY_COPY = 0x2E03,
  EDIT_KEY_PASTE = 0x2F16,
  EDIT_KEY_LEFT = 0x4B00,
  EDIT_KEY_RIGHT = 0x4D00,
  EDIT_KEY_SHIFT_LEFT = 0x4B34,
  EDIT_KEY_SHIFT_RIGHT = 0x4D36,
  EDIT_KEY_SCROLL_LEFT = 0x7F80,
  EDIT_KEY_SCROLL_RIGHT = 0x7F81,
  EDIT_KEY_INSERT = 0x5200
};

// The object type of the long text fields; their editing belongs to the hooks below.
enum { EDIT_LONGTEXT_TYPE = 19 };

// What the long text fields do in place of the formatted-text editing: edit_step and
// edit_place_caret hand them their own arguments, the click step the click. Null hooks leave
// such a field alone.
struct LONGTEXT_HOOKS {
  int (*edit)(DLG_STATE *state, int object, int mode, EVT_RECORD *event);
  void (*caret)(DLG_STATE *state, OBJECT *tree, int object, int column, const char *display);
  // -1 makes the click a touch-exit click; otherwise *column_offset is taken from the column.
  int (*click)(OBSPEC spec, DLG_STATE *state, EVT_RECORD *event, int *column_offset, int ox, int w);
};
extern LONGTEXT_HOOKS longtext_hooks;

// Mode 1 starts editing the object, 2 handles the event's key, 3 ends editing. For a key, 1
// when the key was used (0 for a character the validation refuses or a key without one).
int edit_step(DLG_STATE *state, int object, int mode, EVT_RECORD *event);
// Places the caret of the field at the display column: cell wide, as high as the field's text,
// in the field's text colour.
void edit_place_caret(DLG_STATE *state, OBJECT *tree, int object, int column, const char *display);
// Types the text (up to its first NUL, LF or CR, at most length characters) into the edit
// object, drawing the field once at the end; 1 when all of it was typed.
int edit_paste_text(DLG_STATE *state, const char *text, int length);
// Lets the user pick a character from the character table opened at x, y; 1 and *out set when
// one was picked, 0 when cancelled.
int edit_pick_char(int *out, int x, int y);
// The click recorder of the character table: the object under the click and the click's x
// within it.
struct EDIT_PICK {
  int16_t object;
  int16_t x_offset;
  int16_t button;
  OBJECT *tree;
  const OBJLOOK *look;
};
int edit_pick_click(EVT_RECORD *event, void *pick);
// The character a click at x_offset pixels into a row of the table gives, cw the cell width;
// 0 beyond the row's text.
int edit_pick_from_row(const char *row, int x_offset, int cw);
