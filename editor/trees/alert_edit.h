// The alert editor: the dialog "Edit alert box" on an alert entry (kind 4), on a new alert or on
// a copy dropped into a document. It shows one language at a time (all six in master mode) as an
// icon, five lines and three buttons, with the entry's name, its comment and a BubbleGEM text per
// button; it tests the alert as a real alert box, steps to the previous or next entry and can
// store the text as a free string instead.
#pragma once

#include "editor/trees/alert_text.h"
#include "editor/trees/text_entry.h"
#include "resource/look.h"

struct DLG_STATE;
struct WINDOW_RECORD;

struct ALERT_EDIT {
  TEXT_ENTRY_EDIT base;  // first: the record begins with the document
  ALERT_TEXT text;
};

// A new alert in the document, from the module's default text: 0 when the protection check
// refuses or the dialog cannot be made, else 1.
int alert_edit_new(WINDOW_RECORD *window, RSC_DOC *doc);
// A copy of an alert (text, name, comment, help texts) added to the document: stored at once
// as with OK when its name is free there, else the dialog runs so that it can be renamed. 1
// (0 without memory or dialog).
int alert_add_copy(WINDOW_RECORD *window, RSC_DOC *doc, const char *text, const char *name, const COMMENT_LIST *comment,
                   const HELP_LIST *help);
// The editor on an existing alert, walking on with a modal Next or Previous. 1.
int alert_edit_open(WINDOW_RECORD *window, RSC_ENTRY *entry);
// Shows the text's variant for the look's language as a real alert box drawn in that look (the
// program's own look comes back afterwards); an empty or null text shows "[0][ ][ ]".
void alert_test(const char *text, const OBJLOOK *look);

// A record as the openers make it (the text read into the form), null when memory runs out.
ALERT_EDIT *alert_edit_record(RSC_DOC *doc, RSC_ENTRY *entry, WINDOW_RECORD *window, const char *text, const char *name,
                              const COMMENT_LIST *comment, const HELP_LIST *help);
// The dialog's steps (the dialog manager calls them; tests run them on a state of their own).
void alert_dlg_load(DLG_STATE *state);
void alert_dlg_store(DLG_STATE *state);
int16_t alert_dlg_click(DLG_STATE *state, int object);
void alert_dlg_close(void *record, int exit_object);

// Registers the alert kind in the entry-editor table: its editor, property dialog and test.
void alert_edit_install(void);
