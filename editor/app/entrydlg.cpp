// The entry dialog "Name and Type": names, kinds and comments of trees and BubbleGEM sets,
// new entries, and the way on to an entry's editor, its test, its listing and its neighbours.
// Each run has a record of its own that the exit handler applies and frees.
#include "editor/app/entrydlg.h"

#include <cstring>
#include <initializer_list>

#include "editor/app/desk_icons.h"
#include "editor/app/docwin.h"
#include "editor/app/host_gui.h"
#include "editor/app/modules/docwin_module.h"
#include "editor/app/partsbox.h"
#include "editor/core/doc_windows.h"
#include "editor/core/entry_editors.h"
#include "editor/core/entry_nav.h"
#include "editor/core/name_balloon.h"
#include "editor/core/name_field.h"
#include "editor/core/safety.h"
#include "editor/icons/img_dialog.h"
#include "editor/trees/alert_edit.h"
#include "editor/trees/comments_dialog.h"
#include "editor/trees/frs_dialog.h"
#include "gem/dialog/alert_dialog.h"
#include "gem/dialog/bubble.h"
#include "gem/dialog/dlg.h"
#include "gem/objects/obj_text.h"
#include "gem/vdi/settings.h"
#include "gem/window/win_close.h"
#include "gem/window/win_record.h"
#include "gem/window/win_rect.h"
#include "gem/window/win_tree.h"
#include "resource/deffile.h"
#include "resource/doc_help.h"
#include "resource/host.h"
#include "resource/spec.h"
#include "resource/tree.h"
#include "support/mem.h"
#include "support/str.h"

namespace {

// What a kind radio stands for.
struct KIND_RADIO {
  int object;
  int kind;
};
// clang-format off
const KIND_RADIO KIND_RADIOS[] = {
    {ED_DIALOG, ENTRY_DIALOG}, {ED_MENUE, ENTRY_MENU},    {ED_FREE, ENTRY_FORM},
    {ED_MORE, ENTRY_BGH_MORE}, {ED_USER, ENTRY_BGH_USER}, {ED_UNKNOWN, ENTRY_TREE},
};
// clang-format on

ENTRYDLG_RECORD *record_of(DLG_STATE *state) { return static_cast<ENTRYDLG_RECORD *>(state->user); }

// The `~` promotes the flag to int, so the mask is narrowed back to the 16 bits of `ob_flags`
// before it is applied.
void set_flag(OBJECT *tree, int object, uint16_t flag, bool on) {
  if (on)
    tree[object].ob_flags |= flag;
  else
    tree[object].ob_flags &= static_cast<uint16_t>(~flag);
}

void set_state(OBJECT *tree, int object, uint16_t bit, bool on) {
  if (on)
    tree[object].ob_state |= bit;
  else
    tree[object].ob_state &= static_cast<uint16_t>(~bit);
}

// Tells what the untyped `data` of a record points to: a `HELP_LIST` for these two kinds, an
// `OBJ_NODE` tree for the others. Casting and freeing both depend on this answer.
bool is_bubblegem(int kind) { return kind == ENTRY_BGH_MORE || kind == ENTRY_BGH_USER; }

// Gives null for a help set as well as for a new entry without a tree, so a caller's single null
// test covers both.
OBJ_NODE *data_tree(const ENTRYDLG_RECORD *record) {
  return is_bubblegem(record->kind) ? nullptr : static_cast<OBJ_NODE *>(record->data);
}

// Test may be disabled only outside Beginner mode; Beginner mode explains with a balloon.
void enable_test(DLG_STATE *state, bool on) {
  if (settings.safety == PROTECTION_BEGINNER) on = true;
  // The old state is kept so that the button is redrawn only when it really changes.
  bool was = (state->tree[ED_TEST].ob_state & OS_DISABLED) == 0;
  set_state(state->tree, ED_TEST, OS_DISABLED, !on);
  if (was != on) obj_dlg_redraw(state, ED_TEST, 0);
}

// The kind is a parameter of its own because the filter asks about the radio just clicked before
// `entrydlg_read` has stored it in the record. No tree counts as no exit.
bool has_exit(const ENTRYDLG_RECORD *record, int kind) {
  const OBJ_NODE *tree = data_tree(record);
  return tree && tree_has_exit(kind, tree);
}

// An owned copy of tree `index` of the module as object nodes; null when it fails.
OBJ_NODE *module_tree_copy(int index) {
  OBJECT *tree = docwin_module_tree(index);
  if (!tree) return nullptr;
  // The module's own tree serves as a template and stays unchanged; the caller must hand the copy
  // to a document or delete it.
  OBJ_NODE *root = obj_tree_from_array(tree, obj_count(tree, 0), 0, 1, 0);
  if (root) tree_userdef_fix(root, 0);
  return root;
}

// The kind chooses the destructor, so it must belong to the same family (tree or help set) as the
// data. `entrydlg_init` keeps that true by hiding the radios of the other family.
void free_data(int kind, void *data) {
  if (!data) return;
  if (is_bubblegem(kind))
    help_free(static_cast<HELP_LIST *>(data));
  else
    obj_tree_delete(static_cast<OBJ_NODE *>(data));
}

// Leaves `data` alone: an existing entry still owns its tree, and the handler for new entries
// disposes of unused data before it calls this.
void record_free(ENTRYDLG_RECORD *record) {
  mem_free(record->comment);
  mem_free(record);
}

// The checks of the buttons that end the dialog: -1 stay, 0 end, a field to stay there.
int16_t exit_checks(DLG_STATE *state, int object) {
  ENTRYDLG_RECORD *record = record_of(state);
  // The checks work on the record, so the radios and the name field are read into it first.
  entrydlg_read(state);
  if (int field = name_balloon_check(state, ED_NAME, record->doc, record->entry, record->name))
    return static_cast<int16_t>(field);
  const char *old = record->entry ? record->entry->name : nullptr;
  // A new entry has no old name and counts as changed without a comparison.
  record->name_changed = !old || !name_equal(record->name, old, record->doc);
  const OBJ_NODE *tree = data_tree(record);
  if (object == ED_TEST) {
    // A new entry without a tree gets the tree of a new menu, which is one.
    if (record->kind == ENTRY_MENU && tree && !tree_is_menu(tree)) {
      bubble_show_obj(state, ED_MENUE, docwin_module_string(DW_CANT_TEST_MENU));
      return -1;
    }
    // `has_exit` is false without a tree, so a new entry of these kinds also gets the balloon and
    // cannot be tested before it has been edited.
    if ((record->kind == ENTRY_TREE || record->kind == ENTRY_FORM || record->kind == ENTRY_DIALOG) &&
        !has_exit(record, record->kind)) {
      bubble_show_obj(state, ED_DIALOG, docwin_module_string(DW_CANT_TEST_DIALOG));
      return -1;
    }
  }
  if (object == ED_EDIT && record->kind == ENTRY_MENU && tree && !tree_is_menu(tree)) {
    bubble_show_obj(state, ED_MENUE, docwin_module_string(DW_CANT_EDIT_MENU));
    return -1;
  }
  // The request takes one of two ways. Without a dialog window it goes into `entry->navigation` (4
  // for previous, 1 for next), which the loop in `entrydlg_open` reads after `dlg_do`. With a
  // window it stays in the record, and `entrydlg_edit_done` moves on to the neighbour.
  if (object == ED_PREVIOUS || object == ED_NEXT) {
    bool previous = object == ED_PREVIOUS;
    if (!state->window && record->entry)
      record->entry->navigation = previous ? 4 : 1;
    else if (previous)
      record->previous_requested = 1;
    else
      record->next_requested = 1;
  }
  return 0;
}

}  // namespace

ENTRYDLG_RECORD *entrydlg_record_new(RSC_DOC *doc, int kind, RSC_ENTRY *entry, const char *name, WINDOW_RECORD *parent,
                                     void *data, const COMMENT_LIST *comment) {
  // The zeroed memory gives the change and request flags their starting value and leaves `comment`
  // null when none is passed.
  ENTRYDLG_RECORD *record = static_cast<ENTRYDLG_RECORD *>(mem_calloc(sizeof(ENTRYDLG_RECORD)));
  if (!record) return nullptr;
  record->doc = doc;
  record->entry = entry;
  record->kind = static_cast<uint16_t>(kind);
  record->parent = parent;
  // The data is borrowed, not copied. When this function fails, it still belongs to the caller.
  record->data = data;
  str_lcopy(record->name, sizeof record->name, name ? name : "");
  record->name_target = entry ? entry->name : obj_text_ptr(docwin_module_tree(NAME_TYPE_DIALOG), ED_NAME);
  // The comments dialog edits this copy, so the entry's own comment stays untouched until the exit
  // handler applies the run.
  if (comment) {
    record->comment = def_comment_dup(comment);
    if (!record->comment) {
      mem_free(record);
      return nullptr;
    }
  }
  return record;
}

void entrydlg_init(DLG_STATE *state) {
  ENTRYDLG_RECORD *record = record_of(state);
  // `entrydlg_open` uses the same tree for each turn of its loop, so whatever an earlier run
  // selected, disabled or hid has to be set again in both directions here.
  OBJECT *tree = state->tree;
  RSC_ENTRY *entry = record->entry;
  name_field_fit(tree, ED_NAME, record->doc);
  obj_set_text(tree, ED_NAME, record->name);
  set_flag(tree, ED_OK, OF_DEFAULT, true);
  set_flag(tree, ED_EDIT, OF_DEFAULT, false);
  static const int cleared[] = {ED_MENUE,   ED_FREE,     ED_MORE, ED_USER, ED_DIALOG,
                                ED_UNKNOWN, ED_PREVIOUS, ED_NEXT, ED_TEST, ED_EDIT};
  for (int object : cleared) set_state(tree, object, OS_SELECTED | OS_DISABLED, false);
  set_state(tree, ED_PREVIOUS, OS_DISABLED, !doc_entry_has_prev(entry));
  set_state(tree, ED_NEXT, OS_DISABLED, !doc_entry_has_next(entry));
  bool bubblegem = is_bubblegem(record->kind);
  // Only the radios of the record's own family are shown. A tree can therefore not be turned into
  // a help set or the reverse, which would make `data` point to the wrong type.
  for (int object : {ED_MENUE, ED_FREE, ED_DIALOG, ED_UNKNOWN}) set_flag(tree, object, OF_HIDETREE, bubblegem);
  for (int object : {ED_MORE, ED_USER}) set_flag(tree, object, OF_HIDETREE, !bubblegem);
  if (settings.safety != PROTECTION_BEGINNER) {
    const OBJ_NODE *data = data_tree(record);
    if (!entry) {
      set_state(tree, ED_TEST, OS_DISABLED, true);
    } else if (record->kind != ENTRY_MENU && !bubblegem) {
      // Test needs an object that can end the dialog, and the menu radio needs a tree built as a
      // menu; without a tree both are disabled.
      if (!data || !tree_has_exit(record->kind, data)) set_state(tree, ED_TEST, OS_DISABLED, true);
      if (!data || !tree_is_menu(data)) set_state(tree, ED_MENUE, OS_DISABLED, true);
    } else if (record->kind == ENTRY_MENU && (!data || !tree_is_menu(data))) {
      set_state(tree, ED_MENUE, OS_DISABLED, true);
      set_state(tree, ED_TEST, OS_DISABLED, true);
    }
  }
  // A new entry normally goes straight on to its editor, so Return means Edit instead of OK.
  if (!entry) {
    set_flag(tree, ED_EDIT, OF_DEFAULT, true);
    set_flag(tree, ED_OK, OF_DEFAULT, false);
  }
  // The listing needs an existing tree and a document whose output flags include `OUT_GFA`.
  // `ED_LST` is missing from the cleared list because it is set either way here.
  bool lst = entry && !bubblegem && (record->doc->out_flags & OUT_GFA);
  set_state(tree, ED_LST, OS_DISABLED, !lst);
  switch (record->kind) {
    case ENTRY_TREE: set_state(tree, ED_UNKNOWN, OS_SELECTED, true); break;
    case ENTRY_FORM: set_state(tree, ED_FREE, OS_SELECTED, true); break;
    case ENTRY_MENU:
      set_state(tree, ED_MENUE, OS_SELECTED, true);
      // For a new menu this takes back the disabling above, so `entrydlg_new_done` can create and
      // test it in one step.
      set_state(tree, ED_TEST, OS_DISABLED, false);
      break;
    case ENTRY_DIALOG: set_state(tree, ED_DIALOG, OS_SELECTED, true); break;
    case ENTRY_BGH_MORE:
      set_state(tree, ED_MORE, OS_SELECTED, true);
      // The two help kinds cannot be exchanged for each other, and a help set has no test, in
      // Beginner mode either.
      set_state(tree, ED_USER, OS_DISABLED, true);
      set_state(tree, ED_TEST, OS_DISABLED, true);
      break;
    case ENTRY_BGH_USER:
      set_state(tree, ED_USER, OS_SELECTED, true);
      set_state(tree, ED_MORE, OS_DISABLED, true);
      set_state(tree, ED_TEST, OS_DISABLED, true);
      break;
    default: break;
  }
}

void entrydlg_read(DLG_STATE *state) {
  ENTRYDLG_RECORD *record = record_of(state);
  OBJECT *tree = state->tree;
  // This kind stays when no radio is selected.
  record->kind = ENTRY_TREE;
  for (const KIND_RADIO &radio : KIND_RADIOS)
    if (tree[radio.object].ob_state & OS_SELECTED) {
      record->kind = static_cast<uint16_t>(radio.kind);
      break;
    }
  // `obj_get_text` is given no size, so the text goes through a local buffer longer than a name
  // and is then cut to the record's field.
  char name[ENTRY_NAME_SIZE + 8] = "";
  obj_get_text(tree, ED_NAME, name);
  str_lcopy(record->name, sizeof record->name, name);
}

int16_t entrydlg_filter(DLG_STATE *state, int object) {
  ENTRYDLG_RECORD *record = record_of(state);
  // GEM sets bit 15 of an exit object on a double click: 0x8005 becomes object 5. `DLG_EXIT_NONE`
  // is no object number and must keep its value for the switch.
  if (object != DLG_EXIT_NONE) object &= 0x7FFF;
  switch (object) {
    case ED_MENUE:
      enable_test(state, record->data != nullptr);
      entrydlg_read(state);
      return -2;
    case ED_FREE:
    case ED_DIALOG:
    case ED_UNKNOWN: {
      int kind = object == ED_FREE ? int(ENTRY_FORM) : object == ED_DIALOG ? int(ENTRY_DIALOG) : int(ENTRY_TREE);
      enable_test(state, has_exit(record, kind));
      entrydlg_read(state);
      return -2;
    }
    case ED_MORE:
    case ED_USER: entrydlg_read(state); return -2;
    // Comment and change flag go into the record alone, so Cancel drops the edits with it. The
    // dialog stays open afterwards.
    case ED_COMMENTS: comments_dialog(record->name, &record->comment, &record->comment_changed); return -1;
    case ED_LST:
    case ED_PREVIOUS:
    case ED_NEXT:
    case ED_TEST:
    case ED_EDIT:
    // Listing, neighbours, test and edit pass the same checks as OK, because for an existing entry
    // each of them applies the record before leading on.
    case ED_OK: return exit_checks(state, object);
    // Leaving without applying skips the checks, so an invalid name does not hold the user in the
    // dialog.
    case ED_CANCEL:
    case DLG_EXIT_NONE: return 0;
    default: return -2;
  }
}

// Creates the entry once the dialog has ended. Data and comment move from the record to the entry
// when it is added; whatever was not handed over is freed at the end, be it after Cancel, in
// Protected mode or after a failed add.
void entrydlg_new_done(void *user, int exit_object) {
  ENTRYDLG_RECORD *record = static_cast<ENTRYDLG_RECORD *>(user);
  if (!record) return;
  int object = exit_object == DLG_EXIT_NONE ? exit_object : exit_object & 0x7FFF;
  RSC_ENTRY *entry = nullptr;
  bool applies = object == ED_TEST || object == ED_EDIT || object == ED_OK;
  if (applies && settings.safety != PROTECTION_PROTECTED) {
    // The content follows the kind selected at the end, not the one the dialog opened with: opened
    // for a dialog and switched to menu, it starts from `NEW_MENU`. A tree passed in by the caller
    // is used as it is.
    if (!record->data) {
      if (is_bubblegem(record->kind))
        record->data = help_new(record->kind, 0);
      else
        record->data = module_tree_copy(record->kind == ENTRY_MENU ? NEW_MENU : NEW_TREE);
    }
    if (record->data) entry = doc_add_entry(record->doc, record->kind, record->name, record->data, 1, 1);
    if (entry) {
      // The document owns the data from here on; without this null, `free_data` below would
      // destroy the new entry's tree.
      record->data = nullptr;
      entry->comment = record->comment;
      record->comment = nullptr;
      if (object == ED_OK) {
        doc_refresh_windows(0, record->doc, nullptr, 1);
      } else if (object == ED_EDIT) {
        doc_refresh_windows(0, record->doc, record->parent, 1);
        docwin_open_entry(record->parent, entry);
      } else {
        doc_refresh_windows(0, record->doc, nullptr, 1);
        // Of the new entries only a menu is tested at once.
        if (record->kind == ENTRY_MENU) entry_editor(ENTRY_MENU)->test(record->parent, entry);
      }
    }
  }
  free_data(record->kind, record->data);
  record_free(record);
}

// Applies the run to the existing entry and then does what the pressed button asks for. In
// Protected mode the changes are skipped, but the way on to editor, test, listing or neighbour
// stays open. `free_data` is not called, as the data belongs to the entry throughout.
void entrydlg_edit_done(void *user, int exit_object) {
  ENTRYDLG_RECORD *record = static_cast<ENTRYDLG_RECORD *>(user);
  if (!record) return;
  int object = exit_object == DLG_EXIT_NONE ? exit_object : exit_object & 0x7FFF;
  RSC_ENTRY *entry = record->entry;
  RSC_DOC *doc = record->doc;
  bool leads_on = object == ED_LST || object == ED_PREVIOUS || object == ED_NEXT || object == ED_TEST ||
                  object == ED_EDIT || object == ED_OK;
  if (leads_on && entry) {
    if (settings.safety != PROTECTION_PROTECTED) {
      if (record->comment_changed) {
        // The old comment is freed and the record's copy takes its place; the null keeps
        // `record_free` from freeing it again. `comment_changed` stays set, so the block below
        // refreshes the windows as well.
        mem_free(entry->comment);
        entry->comment = record->comment;
        record->comment = nullptr;
        doc_set_modified(doc, 1);
      }
      str_lcopy(entry->name, sizeof entry->name, record->name);
      entry->data.ptr = record->data;
      if (record->name_changed || record->comment_changed || record->kind != entry->kind) {
        entry->kind = record->kind;
        doc_set_modified(doc, 1);
        doc_set_names_modified(doc, 1);
        // The icon depends on the kind, so it is chosen after the new kind has been stored and
        // before the windows are refreshed.
        entry->icon = static_cast<int16_t>(host_doc_type_icon(entry->kind));
        doc_refresh_windows(0, doc, nullptr, 0);
      }
    }
    RSC_ENTRY *neighbour = nullptr;
    if (record->next_requested)
      neighbour = doc_entry_next(entry);
    else if (record->previous_requested)
      neighbour = doc_entry_prev(entry);
    // These flags are set for a dialog in a window. In a run without one, Previous and Next match
    // no branch here, and the loop in `entrydlg_open` opens the neighbour once this handler has
    // returned.
    if (record->next_requested || record->previous_requested) {
      if (neighbour) doc_entry_edit(record->parent, neighbour);
    } else if (object == ED_EDIT) {
      WINDOW_RECORD *editor = docwin_open_entry(record->parent, entry);
      // The editor may take over the parent window itself. The selection made there referred to
      // the old content, so it is emptied together with its owner.
      if (editor && editor == record->parent) {
        bset_clear(&win_selection);
        win_sel_owner = nullptr;
      }
    } else if (object == ED_TEST) {
      entry_editor(entry->kind)->test(record->parent, entry);
    } else if (object == ED_LST) {
      host_save_lst(entry);
    }
  }
  record_free(record);
}

// Returns 0 when the dialog cannot be run. For a new entry 1 means that it ran or was not needed,
// not that an entry exists. For an existing entry `kind`, `data` and `comment` are ignored and
// taken from the entry instead.
int entrydlg_open(RSC_DOC *doc, int kind, RSC_ENTRY *entry, int use_entry_name, const char *name, ENTRYDLG_DONE_FN done,
                  WINDOW_RECORD *parent, void *data, const COMMENT_LIST *comment) {
  OBJECT *tree = docwin_module_tree(NAME_TYPE_DIALOG);
  if (!doc || !tree) return 0;
  int16_t cancel = ED_CANCEL;
  if (!entry) {
    ENTRYDLG_RECORD *record = entrydlg_record_new(doc, kind, nullptr, name, parent, data, comment);
    if (!record) return 0;
    // Data that arrives with a usable name needs no question: the handler runs as if OK had been
    // pressed. An empty name or one already in use brings up the dialog.
    if (data && !doc_name_in_use(doc, nullptr, record->name, nullptr) && record->name[0]) {
      done(record, ED_OK);
      return 1;
    }
    dlg_do(tree, entrydlg_filter, &cancel, ED_NAME, done, entrydlg_init, entrydlg_read, record);
    return 1;
  }
  for (;;) {
    // Each turn needs a new record, because the exit handler frees the one it was given.
    ENTRYDLG_RECORD *record = entrydlg_record_new(doc, entry->kind, entry, use_entry_name ? entry->name : name, parent,
                                                  entry->data.ptr, entry->comment);
    if (!record) return 0;
    // 2 stands for no request. `exit_checks` overwrites it with 1 or 4; otherwise the 2 is
    // returned below. Example: Next on the first of two entries gives 1, the loop runs on the
    // second, and OK there returns 2.
    entry->navigation = 2;
    dlg_do(tree, entrydlg_filter, &cancel, ED_NAME, done, entrydlg_init, entrydlg_read, record);
    int request = entry->navigation;
    RSC_ENTRY *neighbour;
    if (request == 1)
      neighbour = doc_entry_next(entry);
    else if (request == 4)
      neighbour = doc_entry_prev(entry);
    else
      return request;
    entry->navigation = 0;
    if (!neighbour) return 0;
    // Kinds numbered above `ENTRY_DIALOG` leave this loop for `doc_entry_edit`, which picks the
    // property dialog by kind.
    if (neighbour->kind > ENTRY_DIALOG) return doc_entry_edit(parent, neighbour);
    entry = neighbour;
    // The caller's `name` was meant for the first entry; a neighbour starts with its own.
    use_entry_name = 1;
  }
}

int entrydlg_edit(WINDOW_RECORD *window, RSC_ENTRY *entry) {
  return entrydlg_open(entry->doc, entry->kind, entry, 1, entry->name, entrydlg_edit_done, window, entry->data.ptr,
                       entry->comment);
}

// Returns 0 only when the safety question is refused; a cancelled dialog still gives 1. The null
// data makes `entrydlg_new_done` build the content.
int doc_entry_new(WINDOW_RECORD *window, RSC_DOC *doc, int kind) {
  if (!safety_confirm_structure(0)) return 0;
  entrydlg_open(doc, kind, nullptr, 0, "", entrydlg_new_done, window, nullptr, nullptr);
  return 1;
}

int docwin_palette_new(WINDOW_RECORD *window, int object) {
  OBJECT *palette = doc_palette_tree();
  if (!palette || object <= 0) return 1;
  // Disabled parts and parts that are not selectable, such as frames, do nothing when pressed.
  if ((palette[object].ob_state & OS_DISABLED) || !(palette[object].ob_flags & OF_SELECTABLE)) return 1;
  // The flash is drawn only when the palette is placed in this very window. The second toggle
  // restores the part's state, so nothing stays selected.
  if (window && window->tool_tree == palette && window->tool_place) {
    win_tools_layout(window);
    // The part flashes once as the press's answer.
    win_toggle_obj(window, palette, object);
    win_toggle_obj(window, palette, object);
  }
  RSC_DOC *doc = docwin_doc(window);
  // The cases are object numbers in the palette tree, so its order must match them. The comma
  // expressions drop the results of the calls: a press gives 1 even if nothing was created or the
  // window has no document.
  switch (object) {
    case 1: return doc ? (doc_entry_new(window, doc, ENTRY_DIALOG), 1) : 1;
    case 2: return doc ? (doc_entry_new(window, doc, ENTRY_MENU), 1) : 1;
    case 3: return doc ? (alert_edit_new(window, doc), 1) : 1;
    case 4: return doc ? (frs_edit_new(window, doc), 1) : 1;
    case 5: return doc ? (img_new_free_image(window, doc), 1) : 1;
    default: return 1;
  }
}
