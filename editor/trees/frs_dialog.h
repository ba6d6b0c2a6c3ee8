// The free-string dialog "Edit free string": the name, the text of one language at a time (all
// six in master mode) and the comment of a free-string entry (kind 5), of a new free string or of
// a copy dropped into a document. A text that is an alert string may leave the dialog as an
// alert entry; Previous and Next step to the entry's neighbours.
#pragma once

#include "editor/trees/text_entry.h"

struct DLG_STATE;
struct WINDOW_RECORD;

enum { FRS_TEXT_MAX = 255 };

struct FRS_DIALOG_DATA {
  TEXT_ENTRY_EDIT base;  // first: the record begins with the document
  char texts[LANG_VARIANTS][FRS_TEXT_MAX + 1];
  int32_t is_string;        // 1: stored as a free string, 0: as an alert
  int32_t is_alert_string;  // the text shown is an alert string
};

// A new free string in the document, from the module's default text: 0 when the protection
// check refuses or the dialog cannot be made, else 1.
int frs_edit_new(WINDOW_RECORD *window, RSC_DOC *doc);
// A copy of a free string added to the document: stored at once when its name is free there,
// else the dialog runs so that it can be renamed. 1 (0 without memory or dialog).
int frs_add_copy(WINDOW_RECORD *window, RSC_DOC *doc, const char *text, const char *name, const COMMENT_LIST *comment,
                 const HELP_LIST *help);
// The dialog on an existing free string, walking on with a modal Next or Previous. 1.
int frs_edit_open(WINDOW_RECORD *window, RSC_ENTRY *entry);

// The texts of the record: each variant of text in its slot (cut to 255 characters), the
// language shown, whether that one is an alert string; stored as a free string.
void frs_init(FRS_DIALOG_DATA *record, const char *text, int language);
// A record as the openers make it, null when memory runs out.
FRS_DIALOG_DATA *frs_dialog_record(RSC_DOC *doc, RSC_ENTRY *entry, WINDOW_RECORD *window, const char *text,
                                   const char *name, const COMMENT_LIST *comment, const HELP_LIST *help);
// The dialog's steps (the dialog manager calls them; tests run them on a state of their own).
void frs_dlg_load(DLG_STATE *state);
void frs_dlg_store(DLG_STATE *state);
int16_t frs_dlg_click(DLG_STATE *state, int object);
void frs_dlg_close(void *record, int exit_object);

// Registers the free-string kind in the entry-editor table: its editor and property dialog.
void frs_install(void);
