// The alert editor's openers, its dialog steps, the alert test and its row of the entry-editor
// table.
#include "editor/trees/alert_edit.h"

#include <cstring>

#include "editor/core/choice_lists.h"
#include "editor/core/entry_editors.h"
#include "editor/core/helpwin_dialog.h"
#include "editor/core/name_balloon.h"
#include "editor/trees/comments_dialog.h"
#include "editor/trees/ed_tree.h"
#include "editor/trees/modules/alertedit_module.h"
#include "gem/dialog/dlg_fields.h"
#include "gem/objects/alert.h"
#include "gem/objects/obj_state.h"
#include "gem/objects/obj_text.h"
#include "support/mem.h"

namespace {

// Edits an alert string as a form: the text is parsed into a record holding every language's lines
// and buttons plus one shared icon, while the dialog shows a single language. The shared openers
// go through alert_editor, whose make and run build the record and start the dialog. Loading
// copies the record to the tree and storing copies it back, so clicks that test, edit button help
// or leave with a result store first. Closing rebuilds the strings, applies them on a storing exit
// and frees the record.
const int line_objects[ALERT_LINES] = {AE_LINE1, AE_LINE2, AE_LINE3, AE_LINE4, AE_LINE5};
const int button_objects[ALERT_BUTTONS] = {AE_BUTTON1, AE_BUTTON2, AE_BUTTON3};
const int bubble_objects[ALERT_BUTTONS] = {AE_BUBBLE1, AE_BUBBLE2, AE_BUBBLE3};

// The icon radios and the icon each stands for; those from icon 6 on show only in the dialects
// whose alerts have them, or for an alert that uses one.
struct ICON_RADIO {
  int object;
  int icon;
  bool every_dialect;
};
// clang-format off
const ICON_RADIO icon_radios[] = {
    {AE_ICON_NONE, 0, true}, {AE_ICON_1, 1, true},  {AE_ICON_2, 2, true},  {AE_ICON_3, 3, true},
    {AE_ICON_6, 6, false},   {AE_ICON_9, 9, false}, {AE_ICON_5, 5, false}, {AE_ICON_4, 4, false},
    {AE_ICON_7, 7, false},   {AE_ICON_8, 8, false},
};
// clang-format on

ALERT_EDIT *record_of(DLG_STATE *state) { return static_cast<ALERT_EDIT *>(state->user); }

// Without a document the dialect counts as LOOK_OWN, so the full set shows. An icon above 3 shows
// it in any dialect: the radio of icon 5 would otherwise be selected but hidden.
bool all_icons_shown(const ALERT_EDIT *record) {
  int dialect = record->base.doc ? record->base.doc->ext_dialect : LOOK_OWN;
  return dialect == LOOK_OWN || dialect == LOOK_MAGICLIB || dialect == LOOK_WINDOWS || record->text.icon > 3;
}

// A field's text; force writes also the field that holds the cursor (a language shown anew).
void put_text(DLG_STATE *state, int object, const char *text, bool force) {
  if (force)
    obj_set_text(state->tree, object, text);
  else
    dlg_set_text(state, object, text);
}

void load(DLG_STATE *state, bool force) {
  ALERT_EDIT *record = record_of(state);
  OBJECT *tree = state->tree;
  const TEXT_ENTRY_EDIT &base = record->base;
  text_entry_load(state, &base, AE_NAME, AE_PREVIOUS, AE_NEXT, AE_LANGUAGE, AE_LANGUAGE_LABEL);
  bool matched = false;
  for (const ICON_RADIO &radio : icon_radios) matched |= radio.icon == record->text.icon;
  bool shown = all_icons_shown(record);
  for (const ICON_RADIO &radio : icon_radios) {
    // An icon without a radio falls back to the radio of icon 0, so exactly one is selected.
    bool on = matched ? radio.icon == record->text.icon : radio.icon == 0;
    obj_set_state_bits(tree, radio.object, OS_SELECTED, on);
    obj_set_flag_bits(tree, radio.object, OF_HIDETREE, !radio.every_dialect && !shown);
  }
  for (int i = 0; i < ALERT_LINES; i++) put_text(state, line_objects[i], record->text.lines[base.language][i], force);
  for (int i = 0; i < ALERT_BUTTONS; i++)
    put_text(state, button_objects[i], record->text.buttons[base.language][i], force);
  bool bubbles = base.doc && (base.doc->out_flags2 & OUT2_BGH);
  for (int object : bubble_objects) obj_set_state_bits(tree, object, OS_DISABLED, !bubbles);
}

// The BubbleGEM text of button n (1 to 3) in the help-text dialog; its item is made when the
// copy has none.
void edit_button_help(ALERT_EDIT *record, int n) {
  TEXT_ENTRY_EDIT &base = record->base;
  // The list is created on first use; a new alert has no entry yet and takes index 1.
  if (!base.help) base.help = help_new(ENTRY_ALERT, base.entry ? base.entry->index : 1);
  if (!base.help) return;
  HELP_ITEM *item = nullptr;
  for (int i = 0; HELP_ITEM *each = help_item(base.help, i); i++)
    if (each->number == n) {
      item = each;
      break;
    }
  if (!item) item = help_add(base.help, n, nullptr);
  if (item) helpwin_edit_text(base.name, &item->text, item, &base.help_changed);
}

void test_shown_language(const ALERT_EDIT *record) {
  char built[ALERT_BUILD_SIZE];
  // Builds from the record, so texts not yet applied to the entry are tested. A language without
  // lines and buttons builds an empty string, for which alert_test shows its blank alert.
  alert_build(built, sizeof built, &record->text, record->base.language);
  OBJLOOK look = ed_doc_look(record->base.doc);
  look.language = record->base.language;
  alert_test(built, &look);
}

bool same_parts(const ALERT_TEXT &a, int i, const ALERT_TEXT &b, int j) {
  return std::memcmp(a.lines[i], b.lines[j], sizeof a.lines[i]) == 0 &&
         std::memcmp(a.buttons[i], b.buttons[j], sizeof a.buttons[i]) == 0;
}

// The languages that are untouched copies of the first: their lines and buttons are as they were
// at opening, when they were the first's. The icon is every language's, so it is left out: a new
// icon leaves the copies copies.
void untouched_copies(const ALERT_EDIT *record, bool copies[LANG_VARIANTS]) {
  ALERT_TEXT *opening = static_cast<ALERT_TEXT *>(mem_alloc(sizeof(ALERT_TEXT)));
  for (int j = 0; j < LANG_VARIANTS; j++) copies[j] = false;
  // Without memory the flags stay false, so no language is treated as a copy.
  if (!opening) return;
  alert_parse(opening, record->base.opening);
  // Both tests are needed: language j is unchanged since opening, and at opening it equalled the
  // first. With "Yes" in languages 0 and 1 at opening, changing only language 0 to "OK" leaves
  // copies[1] true, while changing language 1 makes it false.
  for (int j = 1; j < LANG_VARIANTS; j++)
    copies[j] = same_parts(record->text, j, *opening, j) && same_parts(*opening, j, *opening, 0);
  mem_free(opening);
}

// The shared openers' view of the editor.
TEXT_ENTRY_EDIT *make(RSC_DOC *doc, RSC_ENTRY *entry, WINDOW_RECORD *window, const char *text, const char *name,
                      const COMMENT_LIST *comment, const HELP_LIST *help) {
  ALERT_EDIT *record = alert_edit_record(doc, entry, window, text, name, comment, help);
  // Hands out the base, while record_of and alert_dlg_close cast the user pointer to ALERT_EDIT;
  // base must therefore stay the first member.
  return record ? &record->base : nullptr;
}
WINDOW_RECORD *run(TEXT_ENTRY_EDIT *edit) {
  return text_entry_run(edit, alertedit_module_tree(ALERT_EDITOR), alert_dlg_click, AE_CANCEL, AE_NAME, alert_dlg_close,
                        alert_dlg_load, alert_dlg_store);
}
const TEXT_ENTRY_EDITOR alert_editor = {make, run, alert_dlg_close, AE_OK};

// The entry-editor table's test: the alert in its document's look.
void test_entry(WINDOW_RECORD *, RSC_ENTRY *entry) {
  OBJLOOK look = ed_doc_look(entry->doc);
  alert_test(entry->data.text, &look);
}

}  // namespace

ALERT_EDIT *alert_edit_record(RSC_DOC *doc, RSC_ENTRY *entry, WINDOW_RECORD *window, const char *text, const char *name,
                              const COMMENT_LIST *comment, const HELP_LIST *help) {
  OBJECT *tree = alertedit_module_tree(ALERT_EDITOR);
  ALERT_EDIT *record = tree ? static_cast<ALERT_EDIT *>(mem_alloc(sizeof(ALERT_EDIT))) : nullptr;
  if (!record) return nullptr;
  if (!text_entry_init(&record->base, doc, entry, window, text, name, comment, help)) {
    mem_free(record);
    return nullptr;
  }
  alert_parse(&record->text, text);
  // Needs base.language, so it comes after text_entry_init; as the last step it leaves no failure
  // path that would have to undo the popup.
  record->base.language_popup = dlg_language_popup(tree, AE_LANGUAGE, nullptr, record->base.language, 0);
  return record;
}

void alert_dlg_load(DLG_STATE *state) { load(state, false); }

void alert_dlg_store(DLG_STATE *state) {
  ALERT_EDIT *record = record_of(state);
  OBJECT *tree = state->tree;
  record->text.icon = 0;
  for (const ICON_RADIO &radio : icon_radios)
    if (obj_selected(tree, radio.object)) {
      record->text.icon = static_cast<int16_t>(radio.icon);
      break;
    }
  // Taken before text_entry_store, which may switch the language: the fields still hold the texts
  // of the language shown so far, and must not land in the slots of the new one.
  int language = record->base.language;
  for (int i = 0; i < ALERT_LINES; i++) obj_get_text(tree, line_objects[i], record->text.lines[language][i]);
  for (int i = 0; i < ALERT_BUTTONS; i++) obj_get_text(tree, button_objects[i], record->text.buttons[language][i]);
  // A true result calls for showing the language anew, so the fields are reloaded by force, the
  // one with the cursor included.
  if (text_entry_store(state, &record->base, AE_NAME, AE_LANGUAGE)) load(state, true);
}

int16_t alert_dlg_click(DLG_STATE *state, int object) {
  ALERT_EDIT *record = record_of(state);
  int exit = text_entry_exit(object);
  switch (exit) {
    case AE_OK:
    case AE_NEXT:
    case AE_PREVIOUS:
    case AE_FREE_STRING:
      // Storing first lets the name check see the name just typed. A nonzero result is returned as
      // the field and skips text_entry_accept.
      alert_dlg_store(state);
      if (int field = name_balloon_check(state, AE_NAME, record->base.doc, record->base.entry, record->base.name))
        return static_cast<int16_t>(field);
      text_entry_accept(state, &record->base, exit == AE_NEXT, exit == AE_PREVIOUS);
      return 0;
    case AE_CANCEL:
    case DLG_EXIT_NONE: return 0;
    case AE_BUBBLE1:
    case AE_BUBBLE2:
    case AE_BUBBLE3:
      alert_dlg_store(state);
      // AE_BUBBLE1 gives 1 and AE_BUBBLE3 gives 3, which relies on the three constants being
      // consecutive.
      edit_button_help(record, exit - AE_BUBBLE1 + 1);
      return -1;
    case AE_COMMENTS:
      comments_dialog(record->base.name, &record->base.comment, &record->base.comments_changed);
      return -1;
    case AE_TEST:
      alert_dlg_store(state);
      test_shown_language(record);
      return -1;
    case AE_LANGUAGE:
      // The storing after the popup showed the language chosen; the whole dialog follows it.
      return -3;
    default: return -2;
  }
}

void alert_dlg_close(void *user, int exit_object) {
  ALERT_EDIT *record = static_cast<ALERT_EDIT *>(user);
  if (!record) return;
  int exit = text_entry_exit(exit_object);
  bool stores = exit == AE_OK || exit == AE_NEXT || exit == AE_PREVIOUS || exit == AE_FREE_STRING;
  // Other exits skip this block, so the edits held in the record are dropped with it.
  if (stores && text_entry_may_store(&record->base)) {
    char built[LANG_VARIANTS][ALERT_BUILD_SIZE];
    char *texts[LANG_VARIANTS];
    // Every language is built, not just the one shown, since the user may have edited several
    // before leaving.
    for (int language = 0; language < LANG_VARIANTS; language++) {
      alert_build(built[language], sizeof built[language], &record->text, language);
      texts[language] = built[language];
    }
    bool copies[LANG_VARIANTS];
    untouched_copies(record, copies);
    // Storing as a free string changes the kind alone: the texts are the same bracketed alert
    // strings.
    text_entry_apply(&record->base, exit == AE_FREE_STRING ? ENTRY_STRING : ENTRY_ALERT, texts, ALERT_BUILD_SIZE,
                     copies);
  }
  // Runs on cancel as well, and before the record is freed because base lies inside it.
  text_entry_end(&record->base, alertedit_module_tree(ALERT_EDITOR), AE_LANGUAGE);
  mem_free(record);
}

int alert_edit_new(WINDOW_RECORD *window, RSC_DOC *doc) {
  return text_entry_new(&alert_editor, window, doc, alertedit_module_string(AE_DEFAULT_TEXT));
}

int alert_add_copy(WINDOW_RECORD *window, RSC_DOC *doc, const char *text, const char *name, const COMMENT_LIST *comment,
                   const HELP_LIST *help) {
  return text_entry_add_copy(&alert_editor, window, doc, text, name, comment, help);
}

int alert_edit_open(WINDOW_RECORD *window, RSC_ENTRY *entry) { return text_entry_walk(&alert_editor, window, entry); }

void alert_test(const char *text, const OBJLOOK *look) {
  OBJLOOK saved = look_interface;
  // The look is a global, so it is restored after the alert has returned; a return added in
  // between would leave the program in the tested look.
  look_interface = *look;
  look_interface.extra = 1;
  char *variant = text && text[0] ? lang_pick_dup(text, static_cast<int>(look->language)) : nullptr;
  // The text is an argument and not the format, so a percent sign in "50% done" is shown as
  // written.
  alert_printf_button(1, "%s", variant && variant[0] ? variant : "[0][ ][ ]");
  mem_free(variant);
  look_interface = saved;
}

void alert_edit_install(void) {
  // Static, because the table is given the row's address.
  static const ENTRY_EDITOR row = {text_entry_open, alert_edit_open, nullptr, test_entry, nullptr, nullptr, nullptr};
  entry_editors_register(ENTRY_ALERT, &row);
}
