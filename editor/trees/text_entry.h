// What the alert editor and the free-string dialog share. Alerts and free strings (entry kinds 4
// and 5) hold a multi-language text with a name, a comment and help texts; both editors work on
// private copies, check the name the same way, keep a translation that was an untouched copy of
// the first language in step with it, store into the entry or a new one, and walk on to the
// entry's neighbours, modally or from a dialog window.
#pragma once

#include <cstddef>
#include <cstdint>

#include "gem/dialog/dlg.h"
#include "resource/doc.h"
#include "support/lang.h"

struct DESK_GROUP;
struct WINDOW_RECORD;

// The part of an editor's record both editors have; each record begins with it.
struct TEXT_ENTRY_EDIT {
  RSC_DOC *doc;           // first: the name field's validation finds the document's rules here
  RSC_ENTRY *entry;       // the entry edited; null for a new one
  WINDOW_RECORD *window;  // the window the editor was opened from; a neighbour's editor opens from it
  DESK_GROUP *icon;       // the document's icon at opening: a dialog window may outlive the document
  char name[ENTRY_NAME_SIZE];
  int32_t name_changed;  // the name differs from the one at opening; set from the start for a copy
  int32_t comments_changed;
  int help_changed;
  COMMENT_LIST *comment;       // own copy
  HELP_LIST *help;             // own copy
  int32_t next_requested;      // Next chosen in a dialog window
  int32_t previous_requested;  // Previous chosen in a dialog window
  int32_t language;            // the language shown
  char *opening;               // own copy of the text the editor opened with
  OBJECT *language_popup;      // while the dialog runs, or null
};

// Fills the shared part (zeroing it first) with own copies of the name, text, comment and help
// list; the language shown is the document's in master mode, else the first. 0 when memory
// runs out (nothing is left to free).
int text_entry_init(TEXT_ENTRY_EDIT *edit, RSC_DOC *doc, RSC_ENTRY *entry, WINDOW_RECORD *window, const char *text,
                    const char *name, const COMMENT_LIST *comment, const HELP_LIST *help);
// Frees the copies that were not handed to an entry.
void text_entry_free(TEXT_ENTRY_EDIT *edit);

// The loading of the parts every such dialog has: the name into its field (as long as the
// document's names may be), Previous and Next enabled where the entry has a neighbour, the
// language popup hung on its object with its label shown, or both hidden without master mode.
void text_entry_load(DLG_STATE *state, const TEXT_ENTRY_EDIT *edit, int name, int previous, int next, int popup,
                     int label);
// Reads the name back, and the language the popup shows: 1 when that is another language than
// the one shown, which is taken (the caller shows it).
int text_entry_store(DLG_STATE *state, TEXT_ENTRY_EDIT *edit, int name, int popup);

// After the name's checks (name_balloon_check): whether the name changed, the name written into the entry (not under
// Protected), and where to go on: a modal dialog sets the entry's navigation request (1 Next, 4
// Previous), a dialog window the record's flags.
void text_entry_accept(DLG_STATE *state, TEXT_ENTRY_EDIT *edit, bool next, bool previous);

// Runs the dialog on the record (edit is the record's first member) as dlg_do does; a dialog
// window is tied to the entry and to the document's icon, so that removing either closes it.
// The window, or null once a modal run has ended (and the record is gone).
WINDOW_RECORD *text_entry_run(TEXT_ENTRY_EDIT *edit, OBJECT *tree, DLG_FILTER_FN filter, int cancel, int start,
                              DLG_CLOSE_FN close, DLG_DATA_FN init, DLG_DATA_FN exit);

// What the openers take from an editor: its record made for a text (null when memory runs
// out), the run of its dialog on the record (as text_entry_run gives), its close handler and
// the exit object of OK.
struct TEXT_ENTRY_EDITOR {
  TEXT_ENTRY_EDIT *(*make)(RSC_DOC *doc, RSC_ENTRY *entry, WINDOW_RECORD *window, const char *text, const char *name,
                           const COMMENT_LIST *comment, const HELP_LIST *help);
  WINDOW_RECORD *(*run)(TEXT_ENTRY_EDIT *edit);
  DLG_CLOSE_FN close;
  int ok;
};
// A new entry from the text: 0 when the protection check refuses or no record can be made.
int text_entry_new(const TEXT_ENTRY_EDITOR *editor, WINDOW_RECORD *window, RSC_DOC *doc, const char *text);
// A copy added to the document: stored at once as with OK when its name is free there, else the
// dialog runs so that it can be renamed. 0 when no record can be made.
int text_entry_add_copy(const TEXT_ENTRY_EDITOR *editor, WINDOW_RECORD *window, RSC_DOC *doc, const char *text,
                        const char *name, const COMMENT_LIST *comment, const HELP_LIST *help);
// Edits an existing entry and follows a modal Next or Previous: while the neighbour is of the
// same kind, the editor runs on it; another neighbour gets its own property dialog. An entry
// whose dialog window is open has that window topped. 1.
int text_entry_walk(const TEXT_ENTRY_EDITOR *editor, WINDOW_RECORD *window, RSC_ENTRY *entry);

// The entry-editor table's opening of both kinds: their editor is their property dialog, which
// opens from the window (given back).
WINDOW_RECORD *text_entry_open(WINDOW_RECORD *window, RSC_ENTRY *entry);

// Whether the close handler may store: not under Protected, and the document is still the one
// of its icon (a dialog window can outlive it).
bool text_entry_may_store(const TEXT_ENTRY_EDIT *edit);
// Which languages are untouched copies of the first: language j is when its text is still its
// text at opening, and that was the first language's text at opening.
void text_entry_copies(const TEXT_ENTRY_EDIT *edit, const char *const texts[LANG_VARIANTS], bool copies[LANG_VARIANTS]);
// Stores the texts of the six languages (size bytes each; changed in place): each language but
// the one shown that is an untouched copy of the first (copies), and every language without
// master mode, takes the first's text; the joined text goes into the entry (of the kind given,
// with the name, comment and help when they or the kind changed) or into a new entry. Nothing
// is stored when memory runs out.
void text_entry_apply(TEXT_ENTRY_EDIT *edit, int kind, char *const texts[LANG_VARIANTS], size_t size,
                      const bool copies[LANG_VARIANTS]);
// The end of every dialog: the entry's tie to the dialog window and its navigation request of an
// open editor go; a dialog window's Next or Previous opens the neighbour's editor from the
// record's window; the language popup (on popup of tree) and the copies are freed. The record
// itself stays the caller's.
void text_entry_end(TEXT_ENTRY_EDIT *edit, OBJECT *tree, int popup);

// The exit object without its double-click bit (-1 stays -1).
int text_entry_exit(int exit_object);
