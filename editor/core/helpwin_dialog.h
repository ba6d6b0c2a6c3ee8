// The edit dialog "BubbleGEM Help": one help text (the lines of an item of a BubbleGEM set, of an
// object or of an alert button, each ended by NUL, the text ended by an empty line) edited in up
// to three lines, and the number of its item. The help-text window, the alert editor and the
// property dialogs all edit their help texts with it.
#pragma once

#include <cstdint>

struct DLG_STATE;
struct HELP_ITEM;

enum { HELPWIN_LINES = 3, HELPWIN_LINE_MAX = 250, HELPWIN_INDEX_MAX = 32767 };

// One run of the dialog: what it edits and the lines as the fields hold them.
struct HELPWIN_EDIT {
  const char *name;  // shown in the "for" line; null or "" hides it
  char **text;       // the caller's text pointer (null: no text)
  int *changed;      // set to 1 when OK stored a text
  int lines;         // lines in use, 1 to 3: the text's lines, at least one
  int editable;      // the index may be edited, and OK gives it to the item
  HELP_ITEM *item;   // null for a text without an item
  int32_t index;     // the item's number
  char line[HELPWIN_LINES][HELPWIN_LINE_MAX + 1];
};

// Runs the dialog modally on *text for the item of name. OK replaces *text by the lines typed
// (the old text is freed; the lines after the third, which the dialog does not show, stay behind
// them), sets *changed to 1 and, with editable, gives the item the index (0 to 32767). Under
// Protected nothing is stored. The exit object; -1 when memory ran out (nothing changed).
int helpwin_text_dialog(const char *name, char **text, int *changed, int editable, HELP_ITEM *item);
// The same with the index shown read-only: the entry points of the alert editor and of the
// property dialogs.
int helpwin_edit_text(const char *name, char **text, HELP_ITEM *item, int *changed);
int helpwin_edit_text2(const char *name, char **text, HELP_ITEM *item, int *changed);

// The steps of the dialog, for the dialog manager and for tests that run them on a state whose
// user data is a record.
void helpwin_edit_load(HELPWIN_EDIT *edit, const char *name, char **text, int *changed, int editable, HELP_ITEM *item);
void helpwin_edit_init(DLG_STATE *state);
void helpwin_edit_read(DLG_STATE *state);
int16_t helpwin_edit_filter(DLG_STATE *state, int object);
// What the end of the dialog with exit_object does with the record's lines.
void helpwin_edit_store(HELPWIN_EDIT *edit, int exit_object);
// The text of lines (each ended by NUL, then an empty line) with the lines of more after them;
// null when there is no line at all or memory runs out.
char *helpwin_text_join(const char *const *lines, int count, const char *more);
