// The text side of editable fields: the displayed string of a formatted text (template, text and
// validation), the validation of a typed character, the visible width of the scrolling fields
// of look 1 and the Delete key's removal of a character. The painter draws formatted texts with
// them; the editing of fields in running dialogs builds on them.
#pragma once

#include <cstdint>

#include "support/gem_types.h"

// Where the cursor of a field stands: index into te_ptext, column in the displayed string, and
// the length of that string. Dialog states hold one for their edit object.
struct EDIT_CURSOR {
  int16_t index;
  int16_t column;
  int16_t length;
};

// The displayed string: the template (at most template_size - 1 characters, all of it for a
// size below 1) with each '_' replaced by the next character of the text (at most
// text_size - 1 of them; all for a size below 1), shown as '*' where the position's validation
// character is '*', and the fill character for the positions after the text (a fill of 0
// drops them). A text beginning with '@' is empty unless the validation begins with '@'.
// With set_cursor and a cursor: the cursor goes to the first '_' at or after column_limit or
// at the end of the text, whichever comes first, the display length is stored, and the text is
// cut after the last character the template has room for. A new block (mem_free it), or null
// when memory runs out.
char *edit_format_text(EDIT_CURSOR *cursor, const char *tmplt, int template_size, char *text, int text_size,
                       const char *valid, int set_cursor, int fill, int column_limit);

// The characters of file names: the letters and digits of the Atari character set, '.', '_'
// and every character from 0x80.
int edit_is_name_char(int c);
// Judges character *c typed at text position index against the validation string: the
// validation character of that position (the last one past the end), read in the current look;
// may turn *c into upper case. A null or empty validation accepts every character. Characters
// the table does not list are asked of the validation hook with the caller's state; without a
// hook they refuse everything. 1 when accepted.
int edit_validate(void *state, const char *valid, int index, int *c);
// The hook for the validation characters of the program's own (name rules); returns the
// previous hook.
typedef int (*EDIT_VALIDATE_HOOK)(void *state, int valid_char, int *c);
EDIT_VALIDATE_HOOK edit_set_validate_hook(EDIT_VALIDATE_HOOK hook);

// How many characters of a field are visible: te_txtlen - 1; for a scrolling field of look 1
// (te_fontid not 0) te_fontid, or te_fontid - 4 when the text is longer (two cells of arrows
// at each end). Never below 0.
int edit_visible_width(const TEDINFO *ted, int look_id, int text_length);
// The Delete key: removes the character at index when there is one and the index lies inside
// the field (below te_txtlen - 1); the terminator at the end of the text is never removed.
// 1 when a character went.
int edit_delete_char(char *text, int index, int txtlen);
