// The free-string dialog's openers, its steps and its row of the entry-editor table.
#include "editor/trees/frs_dialog.h"

#include <cstring>

#include "editor/core/choice_lists.h"
#include "editor/core/entry_editors.h"
#include "editor/core/name_balloon.h"
#include "editor/trees/comments_dialog.h"
#include "editor/trees/modules/frs_module.h"
#include "gem/dialog/bubble.h"
#include "gem/dialog/dlg_fields.h"
#include "gem/objects/obj_ext.h"
#include "gem/objects/obj_state.h"
#include "gem/objects/obj_text.h"
#include "support/alert_form.h"
#include "support/mem.h"
#include "support/str.h"

namespace {

// The choices of the type popup, by ordinal.
enum { TYPE_STRING = 0, TYPE_ALERT = 1 };

FRS_DIALOG_DATA *record_of(DLG_STATE *state) { return static_cast<FRS_DIALOG_DATA *>(state->user); }

// The pointer goes into the record's slot for the current language, so it has to be fetched again
// after base.language changes.
const char *shown_text(const FRS_DIALOG_DATA *record) { return record->texts[record->base.language]; }

// force picks the call that writes the text field. frs_dlg_load passes false; frs_dlg_store passes
// true when the language has switched and another slot must appear in the field.
void load(DLG_STATE *state, bool force) {
  FRS_DIALOG_DATA *record = record_of(state);
  OBJECT *tree = state->tree;
  text_entry_load(state, &record->base, FRS_NAME, FRS_PREVIOUS, FRS_NEXT, FRS_LANGUAGE, FRS_LANGUAGE_LABEL);
  if (force)
    obj_set_text(tree, FRS_TEXT, shown_text(record));
  else
    dlg_set_text(state, FRS_TEXT, shown_text(record));
  // A record already set to alert keeps that choice even when its text stops being an alert
  // string: only the popup row is disabled here, and frs_dlg_click refuses the combination on
  // leaving.
  obj_ext_select(tree, FRS_TYPE, record->is_string ? TYPE_STRING : TYPE_ALERT);
  if (OBJECT *types = frs_module_tree(FRS_TYPES))
    obj_set_state_bits(types, FRS_AS_ALERT, OS_DISABLED, !record->is_alert_string);
}

// The shared openers' view of the dialog.
TEXT_ENTRY_EDIT *make(RSC_DOC *doc, RSC_ENTRY *entry, WINDOW_RECORD *window, const char *text, const char *name,
                      const COMMENT_LIST *comment, const HELP_LIST *help) {
  // base is the record's first member, so this pointer is also the record's address and the steps
  // can cast it back to FRS_DIALOG_DATA.
  FRS_DIALOG_DATA *record = frs_dialog_record(doc, entry, window, text, name, comment, help);
  return record ? &record->base : nullptr;
}
WINDOW_RECORD *run(TEXT_ENTRY_EDIT *edit) {
  return text_entry_run(edit, frs_module_tree(FRS_DIALOG), frs_dlg_click, FRS_CANCEL, FRS_NAME, frs_dlg_close,
                        frs_dlg_load, frs_dlg_store);
}
// New strings, dropped copies and existing entries all go through this one table, so a change to
// make, run or the close step reaches all three openers.
const TEXT_ENTRY_EDITOR frs_editor = {make, run, frs_dlg_close, FRS_OK};

}  // namespace

// Null text counts as empty, and without memory for the working copy every slot becomes empty
// instead of the call failing.
void frs_init(FRS_DIALOG_DATA *record, const char *text, int language) {
  char *copy = str_dup(text ? text : "");
  LANG_PARTS parts;
  if (copy) lang_split(&parts, copy);
  for (int j = 0; j < LANG_VARIANTS; j++)
    str_lcopy(record->texts[j], sizeof record->texts[j], copy ? parts.part[j].text : "");
  // Freed only after the loop, since the parts may point into the copy.
  mem_free(copy);
  // Must be set before the alert test below, because shown_text picks the slot by it.
  record->base.language = language;
  record->is_alert_string = alert_is_alert_string(shown_text(record));
  record->is_string = 1;
}

// The caller owns the record and frs_dlg_close frees it. The tree is looked up first, so a missing
// dialog allocates nothing.
FRS_DIALOG_DATA *frs_dialog_record(RSC_DOC *doc, RSC_ENTRY *entry, WINDOW_RECORD *window, const char *text,
                                   const char *name, const COMMENT_LIST *comment, const HELP_LIST *help) {
  OBJECT *tree = frs_module_tree(FRS_DIALOG);
  FRS_DIALOG_DATA *record = tree ? static_cast<FRS_DIALOG_DATA *>(mem_alloc(sizeof(FRS_DIALOG_DATA))) : nullptr;
  if (!record) return nullptr;
  if (!text_entry_init(&record->base, doc, entry, window, text, name, comment, help)) {
    mem_free(record);
    return nullptr;
  }
  frs_init(record, text, record->base.language);
  record->base.language_popup = dlg_language_popup(tree, FRS_LANGUAGE, nullptr, record->base.language, 0);
  return record;
}

void frs_dlg_load(DLG_STATE *state) { load(state, false); }

// The field is read into the slot of the old language before text_entry_store may switch it. With
// language 0 shown and 2 chosen, the edit lands in texts[0], then the alert flag is taken from
// texts[2] and load shows that slot. In the other order the edit would overwrite texts[2].
void frs_dlg_store(DLG_STATE *state) {
  FRS_DIALOG_DATA *record = record_of(state);
  OBJECT *tree = state->tree;
  obj_get_text(tree, FRS_TEXT, record->texts[record->base.language]);
  record->is_string = dlg_choice_chosen(tree, FRS_TYPE) != TYPE_ALERT;
  int was_alert_string = record->is_alert_string;
  record->is_alert_string = alert_is_alert_string(shown_text(record));
  bool language = text_entry_store(state, &record->base, FRS_NAME, FRS_LANGUAGE) != 0;
  if (language) record->is_alert_string = alert_is_alert_string(shown_text(record));
  // The type list follows the text: " Alert-Box" is offered once the text is an alert string.
  if (language || record->is_alert_string != was_alert_string) load(state, language);
}

// Storing first lets every branch work on the current field contents. A failed check returns the
// field's object number; an accepted exit returns 0.
int16_t frs_dlg_click(DLG_STATE *state, int object) {
  FRS_DIALOG_DATA *record = record_of(state);
  frs_dlg_store(state);
  int exit = text_entry_exit(object);
  switch (exit) {
    case FRS_LANGUAGE: obj_dlg_redraw(state, FRS_TEXT, 0); return -2;
    case FRS_COMMENTS:
      // An OK there replaces the list in the record, so no pointer to the old list may be kept
      // across this call.
      comments_dialog(record->base.name, &record->base.comment, &record->base.comments_changed);
      return -1;
    case FRS_OK:
    case FRS_NEXT:
    case FRS_PREVIOUS:
      if (int field = name_balloon_check(state, FRS_NAME, record->base.doc, record->base.entry, record->base.name))
        return static_cast<int16_t>(field);
      // Needed although the popup row gets disabled: alert may have been chosen while the text
      // still was one, and the text edited afterwards.
      if (!record->is_string && !alert_is_alert_string(shown_text(record))) {
        // The module's own text is the format: the balloon shows its variant of the interface's
        // language.
        bubble_show_obj(state, FRS_TEXT, frs_module_string(FRS_NOT_AN_ALERT));
        return FRS_TEXT;
      }
      text_entry_accept(state, &record->base, exit == FRS_NEXT, exit == FRS_PREVIOUS);
      return 0;
    case FRS_CANCEL:
    case DLG_EXIT_NONE: return 0;
    default: return -2;
  }
}

// Every exit, Cancel included, ends the edit and frees the record, so the pointer is dead
// afterwards.
void frs_dlg_close(void *user, int exit_object) {
  FRS_DIALOG_DATA *record = static_cast<FRS_DIALOG_DATA *>(user);
  if (!record) return;
  int exit = text_entry_exit(exit_object);
  bool stores = exit == FRS_OK || exit == FRS_NEXT || exit == FRS_PREVIOUS;
  if (stores && text_entry_may_store(&record->base)) {
    // These pointers lead into the record's own slots of 256 bytes (255 characters and the
    // terminator), so they must be applied before the record is freed.
    char *texts[LANG_VARIANTS];
    for (int language = 0; language < LANG_VARIANTS; language++) texts[language] = record->texts[language];
    bool copies[LANG_VARIANTS];
    text_entry_copies(&record->base, texts, copies);
    text_entry_apply(&record->base, record->is_string ? ENTRY_STRING : ENTRY_ALERT, texts, sizeof record->texts[0],
                     copies);
  }
  text_entry_end(&record->base, frs_module_tree(FRS_DIALOG), FRS_LANGUAGE);
  mem_free(record);
}

int frs_edit_new(WINDOW_RECORD *window, RSC_DOC *doc) {
  return text_entry_new(&frs_editor, window, doc, frs_module_string(FRS_DEFAULT_TEXT));
}

int frs_add_copy(WINDOW_RECORD *window, RSC_DOC *doc, const char *text, const char *name, const COMMENT_LIST *comment,
                 const HELP_LIST *help) {
  return text_entry_add_copy(&frs_editor, window, doc, text, name, comment, help);
}

int frs_edit_open(WINDOW_RECORD *window, RSC_ENTRY *entry) { return text_entry_walk(&frs_editor, window, entry); }

void frs_install(void) {
  // Static, so the row outlives this call for the table it is registered in. It covers
  // ENTRY_STRING; an entry stored as ENTRY_ALERT is of another kind.
  static const ENTRY_EDITOR row = {text_entry_open, frs_edit_open, nullptr, nullptr, nullptr, nullptr, nullptr};
  entry_editors_register(ENTRY_STRING, &row);
}
