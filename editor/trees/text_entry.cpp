// The shared steps of the alert editor and the free-string dialog: copies, name checks, the
// language popup, storing and walking on.
#include "editor/trees/text_entry.h"

#include <cstring>

#include "editor/core/choice_lists.h"
#include "editor/core/doc_windows.h"
#include "editor/core/entry_nav.h"
#include "editor/core/name_field.h"
#include "editor/core/safety.h"
#include "gem/dialog/dlg_fields.h"
#include "gem/objects/obj_ext.h"
#include "gem/objects/obj_state.h"
#include "gem/objects/obj_text.h"
#include "gem/vdi/settings.h"
#include "gem/window/win_record.h"
#include "resource/deffile.h"
#include "resource/doc_names.h"
#include "resource/host.h"
#include "support/log.h"
#include "support/mem.h"
#include "support/str.h"

namespace {

// The window an editor was opened from, while it is still open.
WINDOW_RECORD *still_open(WINDOW_RECORD *window) {
  // The pointer may have outlived its window, so win_is_record has to confirm the record before
  // open_count is read.
  return window && win_is_record(window) && window->open_count > 0 ? window : nullptr;
}

// The entry takes the record's comment and help list; the old ones go.
void hand_over_lists(TEXT_ENTRY_EDIT *edit, RSC_ENTRY *entry) {
  // Ownership moves with the pointers. Clearing them in the record keeps the later text_entry_free
  // from freeing lists the entry now holds.
  mem_free(entry->comment);
  entry->comment = edit->comment;
  edit->comment = nullptr;
  help_free(entry->help);
  entry->help = edit->help;
  edit->help = nullptr;
}

}  // namespace

// Fills a record the caller provides. On failure it returns 0 with all copies freed again, so the
// caller has only the record itself to deal with.
int text_entry_init(TEXT_ENTRY_EDIT *edit, RSC_DOC *doc, RSC_ENTRY *entry, WINDOW_RECORD *window, const char *text,
                    const char *name, const COMMENT_LIST *comment, const HELP_LIST *help) {
  // The zeroed pointers let text_entry_free run on a half-filled record; the language popup also
  // starts out as null.
  std::memset(edit, 0, sizeof *edit);
  edit->doc = doc;
  edit->entry = entry;
  edit->window = window;
  edit->icon = doc_icon(doc);
  str_lcopy(edit->name, sizeof edit->name, name ? name : "");
  // The language serves as an index below LANG_VARIANTS, so a count outside 1 to LANG_VARIANTS - 1
  // falls back to variant 0, as does any mode but master mode.
  edit->language = master_mode && doc && doc->lang_count > 0 && doc->lang_count < LANG_VARIANTS ? doc->lang_count : 0;
  // The text at opening is kept as a copy: the entry's own text may be replaced while a dialog
  // window is open.
  edit->opening = str_dup(text ? text : "");
  // The dialog works on copies, so leaving it without storing keeps the entry's own lists as they
  // were.
  edit->comment = comment ? def_comment_dup(comment) : nullptr;
  edit->help = help ? help_copy(help) : nullptr;
  // A list that was null to begin with is no failure; only a copy that was wanted and not made is.
  if (!edit->opening || (comment && !edit->comment) || (help && !edit->help)) {
    text_entry_free(edit);
    return 0;
  }
  return 1;
}

// Frees what the record owns, not the record. The cleared pointers keep a second call from freeing
// the same memory.
void text_entry_free(TEXT_ENTRY_EDIT *edit) {
  mem_free(edit->opening);
  mem_free(edit->comment);
  help_free(edit->help);
  edit->opening = nullptr;
  edit->comment = nullptr;
  edit->help = nullptr;
}

void text_entry_load(DLG_STATE *state, const TEXT_ENTRY_EDIT *edit, int name, int previous, int next, int popup,
                     int label) {
  OBJECT *tree = state->tree;
  name_field_fit(tree, name, edit->doc);
  dlg_set_text(state, name, edit->name);
  obj_set_state_bits(tree, previous, OS_DISABLED, !doc_entry_has_prev(edit->entry));
  obj_set_state_bits(tree, next, OS_DISABLED, !doc_entry_has_next(edit->entry));
  // The tree is the module's, which another editor's dialog window may have shown meanwhile: the
  // popup is hung on again each time.
  bool languages = edit->language_popup != nullptr;
  obj_set_flag_bits(tree, popup, OF_HIDETREE, !languages);
  obj_set_flag_bits(tree, label, OF_HIDETREE, !languages);
  if (languages) {
    // The popup has to be linked before the selection, which picks one of its choices.
    dlg_choices_link(tree, popup, edit->language_popup);
    obj_ext_select(tree, popup, edit->language);
  }
}

// Takes the name over in every case, but returns 1 only when another language was chosen, which
// tells the caller to show that variant's text.
int text_entry_store(DLG_STATE *state, TEXT_ENTRY_EDIT *edit, int name, int popup) {
  // obj_get_text is given no size, so the buffer has some room beyond the name; str_lcopy then
  // cuts the text to the field.
  char text[ENTRY_NAME_SIZE + 8] = "";
  obj_get_text(state->tree, name, text);
  str_lcopy(edit->name, sizeof edit->name, text);
  if (!edit->language_popup) return 0;
  int chosen = dlg_choice_chosen(state->tree, popup);
  // Out-of-range choices are dropped, as the language later indexes the variants.
  if (chosen == edit->language || chosen < 0 || chosen >= LANG_VARIANTS) return 0;
  edit->language = chosen;
  return 1;
}

void text_entry_accept(DLG_STATE *state, TEXT_ENTRY_EDIT *edit, bool next, bool previous) {
  RSC_ENTRY *entry = edit->entry;
  if (entry) {
    // Compared before the copy below, which would make both names equal. text_entry_apply relies
    // on this flag, so the accept has to come first.
    edit->name_changed = !name_equal(edit->name, entry->name, edit->doc);
    if (settings.safety != PROTECTION_PROTECTED) str_lcopy(entry->name, sizeof entry->name, edit->name);
  }
  if (!next && !previous) return;
  // A dialog window keeps the request in its record for text_entry_end. A modal run leaves it in
  // the entry, 1 for next and 4 for previous, where text_entry_walk reads it after the record is
  // gone. If both are asked for, next wins.
  if (state->window) {
    edit->next_requested = next;
    edit->previous_requested = previous;
  } else if (entry) {
    entry->navigation = next ? 1 : 4;
  }
}

WINDOW_RECORD *text_entry_run(TEXT_ENTRY_EDIT *edit, OBJECT *tree, DLG_FILTER_FN filter, int cancel, int start,
                              DLG_CLOSE_FN close, DLG_DATA_FN init, DLG_DATA_FN exit) {
  // A modal run frees the record before dlg_do returns.
  RSC_ENTRY *entry = edit->entry;
  int16_t cancel_object = static_cast<int16_t>(cancel);
  DESK_GROUP *icon = edit->icon;
  WINDOW_RECORD *dialog = dlg_do(tree, filter, &cancel_object, start, close, init, exit, edit);
  // Null is also the result of a finished modal run, whose record is already freed, so edit must
  // not be touched from here on.
  if (!dialog) return nullptr;
  // Tied to the entry and to the document's icon: whichever goes first closes the dialog, which
  // then stores nothing.
  if (entry) entry->window = dialog;
  if (icon) dialog->owner_icon = icon;
  return dialog;
}

// The record gets no entry, which makes text_entry_apply add a new one. The result 1 says that the
// editor ran, not that anything was stored.
int text_entry_new(const TEXT_ENTRY_EDITOR *editor, WINDOW_RECORD *window, RSC_DOC *doc, const char *text) {
  if (!doc || !safety_confirm_structure(0)) return 0;
  TEXT_ENTRY_EDIT *edit = editor->make(doc, nullptr, window, text, "", nullptr, nullptr);
  if (!edit) return 0;
  editor->run(edit);
  return 1;
}

int text_entry_add_copy(const TEXT_ENTRY_EDITOR *editor, WINDOW_RECORD *window, RSC_DOC *doc, const char *text,
                        const char *name, const COMMENT_LIST *comment, const HELP_LIST *help) {
  if (!doc) return 0;
  TEXT_ENTRY_EDIT *edit = editor->make(doc, nullptr, window, text, name, comment, help);
  if (!edit) return 0;
  edit->name_changed = 1;
  // A usable, free name needs no dialog: the editor's close runs at once as if OK had been
  // pressed. An empty or taken name opens the dialog so that the user can give another.
  if (edit->name[0] && !doc_name_in_use(doc, nullptr, edit->name, nullptr))
    editor->close(edit, editor->ok);
  else
    editor->run(edit);
  return 1;
}

// Edits entries one after another as long as modal runs ask for a neighbour of the starting kind.
// A neighbour of another kind goes to its own editor, which ends the loop here.
int text_entry_walk(const TEXT_ENTRY_EDITOR *editor, WINDOW_RECORD *window, RSC_ENTRY *entry) {
  int kind = entry ? entry->kind : -1;
  while (entry) {
    // One editor an entry: a second one would outlive the first's tie to the entry.
    if (WINDOW_RECORD *open = static_cast<WINDOW_RECORD *>(entry->window)) {
      // entry->window may be stale, so it is checked before the window is brought to the top.
      if (win_is_record(open)) win_top(open);
      return 1;
    }
    // 2 marks the entry as being edited. If the run asks for no neighbour, or no record could be
    // made, the value stays 2 and the walk ends below.
    entry->navigation = 2;
    TEXT_ENTRY_EDIT *edit =
        editor->make(entry->doc, entry, window, entry->data.text, entry->name, entry->comment, entry->help);
    // A dialog window goes on by itself.
    if (edit && editor->run(edit)) return 1;
    // Read and cleared before moving on, so the request isn't left behind in the entry.
    int request = entry->navigation;
    entry->navigation = 0;
    RSC_ENTRY *neighbour = request == 1 ? doc_entry_next(entry) : request == 4 ? doc_entry_prev(entry) : nullptr;
    if (neighbour && neighbour->kind != kind) {
      doc_entry_edit(window, neighbour);
      return 1;
    }
    entry = neighbour;
  }
  return 1;
}

// Returns the window it was given, not the dialog that may have opened.
WINDOW_RECORD *text_entry_open(WINDOW_RECORD *window, RSC_ENTRY *entry) {
  doc_entry_edit(window, entry);
  return window;
}

// The document's icon noted at opening must still be the one doc_icon gives. text_entry_apply
// doesn't check this itself, so callers have to ask first.
bool text_entry_may_store(const TEXT_ENTRY_EDIT *edit) {
  if (settings.safety == PROTECTION_PROTECTED) return false;
  if (doc_icon(edit->doc) == edit->icon) return true;
  log_printf(LOG_INFO, "The document of an entry editor went while its dialog was open");
  return false;
}

// A variant counts as a copy when it equalled variant 0 at opening and hasn't been edited since.
// With an opening of "Open", "Open", "Auf" and no edits, variant 1 is marked and variant 2 is not.
// Variant 0 is never marked.
void text_entry_copies(const TEXT_ENTRY_EDIT *edit, const char *const texts[LANG_VARIANTS],
                       bool copies[LANG_VARIANTS]) {
  // Set first, so that running out of memory leaves no variant marked and none gets overwritten in
  // master mode.
  for (int j = 0; j < LANG_VARIANTS; j++) copies[j] = false;
  char *copy = str_dup(edit->opening);
  if (!copy) return;
  LANG_PARTS opening;
  lang_split(&opening, copy);
  for (int j = 1; j < LANG_VARIANTS; j++)
    copies[j] = std::strcmp(texts[j], opening.part[j].text) == 0 &&
                std::strcmp(opening.part[j].text, opening.part[0].text) == 0;
  // Freed only after the last comparison, since the split parts may refer to this buffer.
  mem_free(copy);
}

void text_entry_apply(TEXT_ENTRY_EDIT *edit, int kind, char *const texts[LANG_VARIANTS], size_t size,
                      const bool copies[LANG_VARIANTS]) {
  // Outside master mode all variants take text 0. In master mode only marked copies follow it,
  // except the language being edited: "Open" changed to "Load" in variant 0 also changes a marked
  // variant 1, while a translation stays.
  for (int j = 1; j < LANG_VARIANTS; j++)
    if (!master_mode || (j != edit->language && copies[j])) str_lcopy(texts[j], size, texts[0]);
  LANG_PARTS parts;
  for (int j = 0; j < LANG_VARIANTS; j++) parts.part[j] = LANG_PART{texts[j], nullptr};
  // Joined before anything is freed, so a failure here leaves the entry with its old text.
  char *text = lang_join(&parts);
  if (!text) return;
  RSC_DOC *doc = edit->doc;
  if (RSC_ENTRY *entry = edit->entry) {
    mem_free(entry->data.text);
    entry->data.text = text;
    doc_set_modified(doc, 1);
    // A change of the text alone doesn't touch the lists or mark the names as modified; the record
    // then keeps its copies and text_entry_end frees them.
    if (edit->name_changed || edit->comments_changed || edit->help_changed || kind != entry->kind) {
      hand_over_lists(edit, entry);
      entry->kind = static_cast<uint16_t>(kind);
      entry->icon = static_cast<int16_t>(host_doc_type_icon(kind));
      doc_set_names_modified(doc, 1);
    }
    // The document window's text view shows the text too.
    doc_refresh_windows(0, doc, nullptr, 0);
    return;
  }
  RSC_ENTRY *entry = doc_add_entry(doc, kind, edit->name, text, 1, 1);
  // Without an entry to own it, the joined text is still ours to free.
  if (!entry) {
    mem_free(text);
    return;
  }
  hand_over_lists(edit, entry);
  doc_refresh_windows(0, doc, nullptr, 1);
}

void text_entry_end(TEXT_ENTRY_EDIT *edit, OBJECT *tree, int popup) {
  if (RSC_ENTRY *entry = edit->entry) {
    entry->window = nullptr;
    // Only the editing mark 2 is cleared. A 1 or 4 from a modal run has to survive for
    // text_entry_walk, which reads it after the close.
    if (entry->navigation == 2) entry->navigation = 0;
    if (edit->next_requested || edit->previous_requested) {
      RSC_ENTRY *neighbour = edit->next_requested ? doc_entry_next(entry) : doc_entry_prev(entry);
      // Done before the record is emptied. The window the editor came from may have closed
      // meanwhile, and then null is passed on.
      if (neighbour) doc_entry_edit(still_open(edit->window), neighbour);
    }
  }
  dlg_language_popup_free(tree, popup, edit->language_popup);
  edit->language_popup = nullptr;
  // Comes last, as the steps above still read the record; the record's own memory is left to the
  // caller.
  text_entry_free(edit);
}

// Strips bit 15 to leave the object number, so 0x8005 gives 5. DLG_EXIT_NONE is tested first, or
// the mask could turn it into an object.
int text_entry_exit(int exit_object) { return exit_object == DLG_EXIT_NONE ? exit_object : exit_object & 0x7FFF; }
