// The frame of the object property dialogs: opening the page of an object, the flags, states,
// extended type, index and name every page shows, the checks before a change is taken, applying
// or discarding the work copy, the walk to the next object, the language variants and the popup
// lists the pages choose from.
#include "editor/trees/objdlg.h"

#include <cstring>
#include <initializer_list>

#include "editor/core/choice_lists.h"
#include "editor/core/doc_windows.h"
#include "editor/core/find_state.h"
#include "editor/core/helpwin_dialog.h"
#include "editor/core/name_balloon.h"
#include "editor/core/safety.h"
#include "editor/trees/comments_dialog.h"
#include "editor/trees/ed_tree.h"
#include "editor/trees/keydlg.h"
#include "editor/trees/longtext.h"
#include "editor/trees/menu_layout.h"
#include "editor/trees/menuwin.h"
#include "editor/trees/modules/objdlg_module.h"
#include "editor/trees/objdlg_pages.h"
#include "editor/trees/treewin.h"
#include "editor/trees/treewin_commands.h"
#include "gem/dialog/bubble.h"
#include "gem/dialog/dlg_fields.h"
#include "gem/objects/obj_ext.h"
#include "gem/objects/obj_spec.h"
#include "gem/objects/obj_state.h"
#include "gem/objects/obj_text.h"
#include "gem/objects/popup_link.h"
#include "gem/vdi/settings.h"
#include "gem/window/win_record.h"
#include "platform/shell.h"
#include "resource/doc.h"
#include "resource/tree.h"
#include "support/log.h"
#include "support/mem.h"
#include "support/str.h"

namespace {

// The flag and state buttons of objects 5 to 36 and the bit each stands for.
struct FLAG_BUTTON {
  int16_t object;
  uint16_t bit;
  bool state;  // a bit of ob_state, else of ob_flags
};
// clang-format off
const FLAG_BUTTON FLAG_BUTTONS[] = {
    {OD_SELECTABLE, OF_SELECTABLE, false}, {OD_DEFAULT, OF_DEFAULT, false},   {OD_EXIT, OF_EXIT, false},
    {OD_RADIO, OF_RBUTTON, false},         {OD_TOUCHEXIT, OF_TOUCHEXIT, false}, {OD_EDITABLE, OF_EDITABLE, false},
    {OD_HIDDEN, OF_HIDETREE, false},       {OD_FLAG_15, 0x8000, false},      {OD_FLAG_14, 0x4000, false},
    {OD_FLAG_13, 0x2000, false},           {OD_FLAG_12, 0x1000, false},      {OD_FLAG_11, 0x0800, false},
    {OD_FLAG_10, 0x0400, false},           {OD_FLAG_9, 0x0200, false},
    {OD_DISABLED, OS_DISABLED, true},      {OD_SELECTED, OS_SELECTED, true},  {OD_SHADOWED, OS_SHADOWED, true},
    {OD_OUTLINED, OS_OUTLINED, true},      {OD_CROSSED, OS_CROSSED, true},    {OD_CHECKED, OS_CHECKED, true},
    {OD_STATE_15, 0x8000, true},           {OD_STATE_14, 0x4000, true},       {OD_STATE_13, 0x2000, true},
    {OD_STATE_12, 0x1000, true},           {OD_STATE_11, 0x0800, true},       {OD_STATE_10, 0x0400, true},
    {OD_STATE_9, 0x0200, true},            {OD_STATE_8, 0x0100, true},        {OD_DRAW3D, OS_DRAW3D, true},
    {OD_WHITEBAK, OS_WHITEBAK, true},
};
// clang-format on

// Bits 9 and 10 of ob_flags: the 3d kind, one value 0 to 3.
constexpr uint16_t FLAGS_3D = OF_FL3DACT;
// Shifts the two bits down to the popup's choice: ob_flags with 0x0400 set gives 2, with 0x0600
// set gives 3.
constexpr int FLAGS_3D_SHIFT = 9;

// The flag warnings: the button each is shown at, its string and its bit.
struct FLAG_WARNING {
  int16_t object;
  int string;
  // An OBJDLG_WARNED_ bit. It is kept in the record's warnings_shown, so a warning appears once in
  // the life of a dialog.
  uint16_t bit;
};

// The page of each object type.
struct PAGE_OF_TYPE {
  int type;
  const OBJDLG_PAGE *page;
};

// A type missing from the table gives null, and objdlg_record_new then stops before it allocates.
// Callers compare the returned pointer with &objdlg_text_page_def to find out whether the shared
// text tree is involved.
const OBJDLG_PAGE *page_of_type(int type) {
  // clang-format off
  static const PAGE_OF_TYPE pages[] = {
      {G_BOX, &objdlg_box_page},       {G_IBOX, &objdlg_box_page},       {G_BOXCHAR, &objdlg_box_page},
      {G_EXTBOX, &objdlg_box_page},    {G_TEXT, &objdlg_text_page_def},  {G_BOXTEXT, &objdlg_text_page_def},
      {G_FTEXT, &objdlg_text_page_def}, {G_FBOXTEXT, &objdlg_text_page_def}, {G_IMAGE, &objdlg_image_page},
      {G_USERDEF, &objdlg_user_page},  {G_BUTTON, &objdlg_string_page}, {G_STRING, &objdlg_string_page},
      {G_TITLE, &objdlg_string_page},  {G_SHORTCUT, &objdlg_string_page}, {G_ICON, &objdlg_icon_page},
      {G_CICON, &objdlg_cicon_page},
  };
  // clang-format on
  for (const PAGE_OF_TYPE &row : pages)
    if (row.type == type) return row.page;
  return nullptr;
}

// The text page's tree, once its fields are long text fields; the dialog that uses it now.
OBJECT *text_page = nullptr;
// Not null while the text tree is taken: objdlg_record_new sets it once the page is prepared,
// objdlg_free clears it, and objdlg_open turns a second text object away in between.
OBJDLG *text_page_user = nullptr;

// A number out of range falls back to language 0, not to the nearest end, so the result can always
// index the variant slots.
int clamp_language(int n) { return n < 0 || n >= LANG_VARIANTS ? 0 : n; }

}  // namespace

// Works because objdlg_open hands the record to dlg_do as the dialog's user data.
OBJDLG *objdlg_of(DLG_STATE *state) { return static_cast<OBJDLG *>(state->user); }

// Request 1 makes objdlg_edit_walk go on to the next object, 0 makes it stop. Entry and owner may
// be the same entry, in which case the second write just repeats the first.
void objdlg_set_request(OBJDLG *dlg, int request) {
  if (dlg->entry) dlg->entry->navigation = request;
  // The walk reads the request of the object's own entry (an expanded tree's).
  if (dlg->object && dlg->object->owner) dlg->object->owner->navigation = request;
}

OBJECT *objdlg_text_page(void) {
  if (!text_page) {
    OBJECT *tree = objdlg_module_tree(OBJDLG_TEXT);
    // Kept only with its long fields: without them the next text object tries again.
    if (tree && longtext_install(tree, OT_TEXT, OT_TEMPLATE)) text_page = tree;
  }
  return text_page;
}

// Asks for every tree once, so that a missing one shows at the start and not when a dialog opens.
// The pixel pages are set up only after all are found.
int objdlg_module_init(void) {
  for (int n = 0; n < OBJDLG_MODULE_TREES; ++n)
    if (!objdlg_module_tree(n)) {
      log_printf(LOG_ERROR, "The object dialogs' tree %d is missing.", n);
      return 0;
    }
  objdlg_pixels_init();
  return 1;
}

void objdlg_module_exit(void) {
  // The long fields must come off while text_page still points to the tree. A null pointer means
  // they were never installed.
  if (text_page) longtext_remove(text_page, OT_TEXT, OT_TEMPLATE);
  text_page = nullptr;
  text_page_user = nullptr;
}

void objdlg_install(void) { treewin_commands.objdlg_edit_all = objdlg_edit_all; }

// Also serves half-built records: objdlg_record_new calls it when a page's tree or its prepare
// fails. The page is read for the language popup, so the record itself goes last.
void objdlg_free(OBJDLG *dlg) {
  if (!dlg) return;
  if (dlg == text_page_user) text_page_user = nullptr;
  // Null once objdlg_apply has moved the work copy into the object. Still set after Cancel, and
  // freeing it is what discards the changes.
  if (dlg->work) obj_free(dlg->work);
  if (dlg->page && dlg->page->language >= 0)
    dlg_language_popup_free(objdlg_module_tree(dlg->page->tree), dlg->page->language, dlg->language_popup);
  mem_free(dlg);
}

OBJDLG *objdlg_record_new(RSC_ENTRY *entry, OBJ_NODE *object, int in_menu, OBJECT **tree) {
  const OBJDLG_PAGE *page = page_of_type(object->type);
  if (!page) return nullptr;
  // Fields not set below, such as language_popup, warnings_shown and next_requested, must start at
  // zero: later routines test them without any other setup.
  OBJDLG *dlg = static_cast<OBJDLG *>(mem_calloc(sizeof(OBJDLG)));
  if (!dlg) return nullptr;
  dlg->work = obj_copy(object);
  if (!dlg->work) {
    mem_free(dlg);
    return nullptr;
  }
  dlg->doc = entry->doc;
  dlg->entry = entry;
  dlg->object = object;
  // objdlg_load_common reads both from the work copy: the owner for the length of the document's
  // names, the index for display.
  dlg->work->owner = object->owner;
  dlg->work->index = object->index;
  // 2 stands for "no answer yet". objdlg_edit_walk goes on only for 1, so a dialog that ends
  // without a request ends the walk too.
  if (object->owner) object->owner->navigation = 2;
  dlg->in_menu = in_menu;
  dlg->language_view = master_mode != 0;
  dlg->split = dlg->language_view;
  // Master mode opens on the variant numbered lang_count, or on 0 when that is outside the slots.
  // Without master mode the text stays whole and the language is 0.
  dlg->language = master_mode && dlg->doc ? clamp_language(dlg->doc->lang_count) : 0;
  dlg->page = page;
  *tree = page == &objdlg_text_page_def ? objdlg_text_page() : objdlg_module_tree(page->tree);
  // Runs before text_page_user is set, so a page that fails to prepare does not leave the text
  // tree marked as taken.
  if (!*tree || !page->prepare(dlg, *tree)) {
    objdlg_free(dlg);
    return nullptr;
  }
  if (page == &objdlg_text_page_def) text_page_user = dlg;
  return dlg;
}

// Does nothing for a null entry or object. In a modal run the dialog is over when this returns. As
// a window it has only been opened, and the page's close handler does the rest.
void objdlg_open(RSC_ENTRY *entry, OBJ_NODE *object, int in_menu) {
  if (!entry || !object) return;
  entry->navigation = 2;
  // A window already linked to the object is brought to the front instead, so that two work copies
  // of one object never compete.
  if (object->window) {
    win_top(static_cast<WINDOW_RECORD *>(object->window));
    return;
  }
  // One text page for the program: a second text object waits until the first is done.
  if (page_of_type(object->type) == &objdlg_text_page_def && text_page_user) {
    pf_message_beep(0xFFFFFFFF);
    if (text_page_user->object && text_page_user->object->window)
      win_top(static_cast<WINDOW_RECORD *>(text_page_user->object->window));
    return;
  }
  OBJECT *tree = nullptr;
  OBJDLG *dlg = objdlg_record_new(entry, object, in_menu, &tree);
  if (!dlg) return;
  const OBJDLG_PAGE *page = dlg->page;
  int16_t cancel = page->cancel;
  WINDOW_RECORD *window = dlg_do(tree, page->click, &cancel, OD_NAME, page->close, page->load, page->store, dlg);
  // Uses the object parameter and not the record, because after a modal dialog the close handler
  // has already freed dlg.
  if (window) object->window = window;
}

// Can run again in the same dialog: the popup is made the first time and then kept in the record,
// which owns it.
void objdlg_load_language(DLG_STATE *state) {
  OBJDLG *dlg = objdlg_of(state);
  int object = dlg->page->language;
  if (object < 0) return;
  OBJECT *tree = state->tree;
  if (dlg->language_view && !dlg->language_popup)
    dlg->language_popup = dlg_language_popup(tree, object, nullptr, dlg->language, 1);
  // The page's tree may have served another dialog since: the popup is hung on it again.
  if (dlg->language_popup) dlg_choices_link(tree, object, dlg->language_popup);
  // If the popup could not be made, it and its label are hidden, and objdlg_chosen_language
  // answers 0.
  bool shown = dlg->language_view && dlg->language_popup;
  for (int n : {object, int(dlg->page->language_label)})
    if (n >= 0) obj_set_flag_bits(tree, n, OF_HIDETREE, !shown);
  objdlg_set_value(tree, object, dlg->language);
}

// 0 without a language view matches objdlg_split_variants, which then puts the whole text into
// slot 0.
int objdlg_chosen_language(DLG_STATE *state) {
  OBJDLG *dlg = objdlg_of(state);
  if (!dlg->language_view || !dlg->language_popup || dlg->page->language < 0) return 0;
  return clamp_language(objdlg_get_value(state->tree, dlg->page->language));
}

// Sets or clears each button, so nothing remains of the object that used the tree before.
void objdlg_flags_to_buttons(OBJECT *tree, uint16_t flags, uint16_t state) {
  for (const FLAG_BUTTON &b : FLAG_BUTTONS)
    obj_set_state_bits(tree, b.object, OS_SELECTED, ((b.state ? state : flags) & b.bit) != 0);
}

// Both words are built up from zero: a bit without a row in FLAG_BUTTONS comes back clear.
void objdlg_flags_from_buttons(const OBJECT *tree, uint16_t *flags, uint16_t *state) {
  *flags = 0;
  *state = 0;
  for (const FLAG_BUTTON &b : FLAG_BUTTONS)
    if (obj_selected(tree, b.object)) *(b.state ? state : flags) |= b.bit;
}

void objdlg_load_common(DLG_STATE *state, const OBJ_NODE *work, const OBJ_NODE *object) {
  OBJECT *tree = state->tree;
  objdlg_flags_to_buttons(tree, work->ob_flags, work->ob_state);
  // Flags of 0x0200 choose entry 1, flags of 0x0600 entry 3.
  objdlg_set_value(tree, OD_3D, (work->ob_flags & FLAGS_3D) >> FLAGS_3D_SHIFT);
  // A root cannot be hidden.
  obj_set_state_bits(tree, OD_HIDDEN, OS_DISABLED, object && !object->parent);
  dlg_set_int(state, OD_EXT_TYPE, work->ext_type, 0);
  char index[8];
  obj_set_text(tree, OD_INDEX, str_from_int(index, sizeof index, work->index, -3));
  // The name field holds as many characters as the document's names.
  const RSC_DOC *doc = work->owner ? work->owner->doc : nullptr;
  // A length of 0 or less, or of OBJ_NAME_SIZE - 3 or more, is not used and 32 takes its place.
  // The upper limit keeps the field's text within the name buffers.
  int length = doc && doc->name_length > 0 && doc->name_length < OBJ_NAME_SIZE - 3 ? doc->name_length : 32;
  TEDINFO *ted = tree[OD_NAME].ob_spec.tedinfo;
  // Both lengths count the closing zero byte: names of 8 characters give 9 here and 15 for the
  // template. They are set at each load because the tree serves documents with different name
  // lengths.
  ted->te_txtlen = static_cast<int16_t>(length + 1);
  ted->te_tmplen = static_cast<int16_t>(length + 7);
  dlg_set_text(state, OD_NAME, work->name);
}

void objdlg_store_common(DLG_STATE *state, OBJ_NODE *work) {
  OBJECT *tree = state->tree;
  uint16_t flags, ob_state;
  objdlg_flags_from_buttons(tree, &flags, &ob_state);
  // The 3d popup has the last word on bits 9 and 10: what the two flag buttons gave is masked out
  // and choice 2 goes in as 0x0400.
  flags = static_cast<uint16_t>((flags & ~FLAGS_3D) | (objdlg_get_value(tree, OD_3D) << FLAGS_3D_SHIFT));
  work->ob_flags = flags;
  work->ob_state = ob_state;
  int32_t ext = dlg_get_int(state, OD_EXT_TYPE);
  // The extended type is one byte, so an entry of 300 is kept as 255 and a negative one as 0
  // rather than wrapping round.
  work->ext_type = static_cast<uint8_t>(ext < 0 ? 0 : ext > 255 ? 255 : ext);
  char name[OBJ_NAME_SIZE + 8] = "";
  obj_get_text(tree, OD_NAME, name);
  str_lcopy(work->name, sizeof work->name, name);
}

// Reads the buttons, not the work copy. A warning shown now gives 0 and keeps the dialog open, but
// its bit is then set. With EXIT and no SELECTABLE, the first OK returns 0 and the second, with
// nothing changed, returns 1. Expert mode skips all of it.
int objdlg_check_flags(int look_id, DLG_STATE *state, int type, uint16_t *warnings_shown) {
  if (settings.safety == PROTECTION_EXPERT) return 1;
  uint16_t flags, ob_state;
  objdlg_flags_from_buttons(state->tree, &flags, &ob_state);
  bool selectable = flags & OF_SELECTABLE;
  bool editable_type = type == G_FTEXT || type == G_FBOXTEXT;
  // The dialect decides which rows count: LOOK_OWN drops the two SELECTABLE rows and LOOK_WINDOWS
  // the EDITABLE row, while EXIT with TOUCHEXIT is reported in every dialect.
  const struct {
    bool applies;
    FLAG_WARNING warning;
    bool stops;  // the result is 0 at once
  } checks[] = {
      {look_id != LOOK_OWN && (flags & OF_EXIT) && !selectable,
       {OD_EXIT, OD_EXIT_NOT_SELECTABLE, OBJDLG_WARNED_EXIT},
       false},
      {look_id != LOOK_OWN && (flags & OF_RBUTTON) && !selectable,
       {OD_RADIO, OD_RADIO_NOT_SELECTABLE, OBJDLG_WARNED_RADIO},
       false},
      {(flags & OF_EXIT) && (flags & OF_TOUCHEXIT), {OD_TOUCHEXIT, OD_EXIT_AND_TOUCHEXIT, OBJDLG_WARNED_TOUCH}, false},
      {look_id != LOOK_WINDOWS && (flags & OF_EDITABLE) && !editable_type,
       {OD_EDITABLE, OD_EDITABLE_TYPE, OBJDLG_WARNED_EDITABLE},
       true},
  };
  int result = 1;
  for (const auto &check : checks) {
    if (!check.applies || (*warnings_shown & check.warning.bit)) continue;
    *warnings_shown |= check.warning.bit;
    // Stays 0 even if later rows do not apply, so several new warnings can appear one after
    // another in a single call.
    result = 0;
    // A balloon closed with the right button gives up at once.
    if (!bubble_show_obj(state, check.warning.object, objdlg_module_string(check.warning.string))) return 0;
    if (check.stops) return 0;
  }
  return result;
}

// The result 0 ends the dialog, -1 and -2 keep it open, and OBJDLG_NOT_MINE leaves the click to
// the page's own routine.
int objdlg_click_common(DLG_STATE *state, int object) {
  OBJDLG *dlg = objdlg_of(state);
  // Bit 15 marks a double click in GEM's exit objects. It is masked off so that a double click on
  // Cancel counts as Cancel. Leaving this way also ends a running search.
  if (object == DLG_EXIT_NONE || (object & 0x7FFF) == dlg->page->cancel) {
    find_active = 0;
    return 0;
  }
  object &= 0x7FFF;
  OBJECT *tree = state->tree;
  switch (object) {
    case OD_FLAG_10:
    case OD_FLAG_9: {
      // The two buttons give bits 9 and 10, which the 3d popup shows as one value.
      uint16_t bits = static_cast<uint16_t>((obj_selected(tree, OD_FLAG_10) ? 0x0400 : 0) |
                                            (obj_selected(tree, OD_FLAG_9) ? 0x0200 : 0));
      // The pair goes into the work copy at once and replaces the old 3d kind: both buttons
      // selected give 0x0600, kind 3.
      dlg->work->ob_flags = static_cast<uint16_t>((dlg->work->ob_flags & ~FLAGS_3D) | bits);
      obj_dlg_redraw(state, OD_3D, 1);
      return -2;
    }
    case OD_3D:
      obj_dlg_redraw(state, OD_FLAG_10, 0);
      obj_dlg_redraw(state, OD_FLAG_9, 0);
      return -2;
    default: break;
  }
  // These three numbers come from the page at run time, so they cannot be cases of the switch
  // above.
  if (object == dlg->page->comments) {
    objdlg_comments(dlg);
    return -1;
  }
  if (object == dlg->page->key) {
    treewin_key_dialog(state, OD_COMMON);
    return -1;
  }
  if (object == dlg->page->bubblegem) {
    objdlg_help_text(dlg);
    return -1;
  }
  return OBJDLG_NOT_MINE;
}

// Needs the name already stored in the work copy, while the flags are read from the buttons. The
// order matters to the user: a name in use is reported alone, before any flag warning.
int objdlg_check_name_flags(DLG_STATE *state, int type) {
  OBJDLG *dlg = objdlg_of(state);
  if (dlg->doc && doc_name_in_use(dlg->doc, dlg->object->owner, dlg->work->name, dlg->object->name)) {
    name_balloon_in_use(state, OD_NAME);
    return OD_NAME;
  }
  // Without a document the program's default dialect decides which warnings apply.
  int look = dlg->doc ? dlg->doc->ext_dialect : doc_defaults.ext_dialect;
  if (!objdlg_check_flags(look, state, type, &dlg->warnings_shown)) return -1;
  return 0;
}

// Asks only when the type really differs. Protected mode needs no question, since
// objdlg_takes_change refuses the change there anyway.
int objdlg_check_type(DLG_STATE *state) {
  OBJDLG *dlg = objdlg_of(state);
  if (dlg->work->type != dlg->object->type && settings.safety != PROTECTION_PROTECTED && !safety_confirm_type_change(0))
    return -1;
  return 0;
}

// Next leaves find_active alone, so that objdlg_next can go on to the next hit. Other exits end
// the search.
int objdlg_exit_ends(DLG_STATE *state, int object) {
  OBJDLG *dlg = objdlg_of(state);
  if ((object & 0x7FFF) == dlg->page->next) {
    // A modal dialog's opener walks on; a window's close handler does.
    if (!state->window)
      objdlg_set_request(dlg, 1);
    else
      dlg->next_requested = 1;
    return 0;
  }
  find_active = 0;
  return 0;
}

// In Protected mode OK and Next still close the dialog, but the work copy is discarded.
bool objdlg_takes_change(OBJDLG *dlg, int object) {
  if (object == DLG_EXIT_NONE || object == dlg->page->cancel) return false;
  return settings.safety != PROTECTION_PROTECTED;
}

// A change to be kept must have been applied before this call, because objdlg_free discards a work
// copy that is still there.
void objdlg_close_end(OBJDLG *dlg, int object) {
  // The object's link was the dialog window's; a pixel editor opened from the dialog has taken
  // it over and keeps it.
  const WINDOW_RECORD *linked = static_cast<const WINDOW_RECORD *>(dlg->object->window);
  if (linked && linked->id == WIN_ID_DIALOG) dlg->object->window = nullptr;
  if (object == DLG_EXIT_NONE || object == dlg->page->cancel) find_active = 0;
  // OK ends the walk: objdlg_edit_walk finds 0 and stops.
  if (object == dlg->page->ok) objdlg_set_request(dlg, 0);
  // Taken out of the record now, as objdlg_free below releases it.
  RSC_ENTRY *entry = dlg->entry;
  OBJ_NODE *current = dlg->object;
  bool walk = dlg->next_requested != 0;
  int in_menu = dlg->in_menu;
  objdlg_free(dlg);
  // Must come after the free: a text page still marked as taken would make objdlg_open turn away a
  // following text object.
  if (walk) objdlg_next(entry, current, 1, 1, in_menu);
}

// Moves the data instead of copying it, and a second call does nothing because work is then null.
void objdlg_apply(OBJDLG *dlg) {
  OBJ_NODE *object = dlg->object, *work = dlg->work;
  if (!work) return;
  // The old data has to go before spec and help are overwritten, as the object holds the pointers
  // to it.
  obj_free_data(object);
  object->type = work->type;
  object->ext_type = work->ext_type;
  object->ob_flags = work->ob_flags;
  object->ob_state = work->ob_state;
  object->spec = work->spec;
  object->ob_x = work->ob_x;
  object->ob_y = work->ob_y;
  object->ob_width = work->ob_width;
  object->ob_height = work->ob_height;
  // Compared before the copy below, which would make the two names equal.
  if (dlg->doc && !name_equal(object->name, work->name, dlg->doc)) doc_set_names_modified(dlg->doc, 1);
  str_lcopy(object->name, sizeof object->name, work->name);
  object->help[0] = work->help[0];
  object->help[1] = work->help[1];
  // The work node's data now belongs to the object.
  work->help[0] = work->help[1] = nullptr;
  // Frees only the node. obj_free would take the spec along, which the object uses from here on.
  mem_free(work);
  dlg->work = nullptr;
  if (dlg->doc) {
    doc_set_modified(dlg->doc, 1);
    if (dlg->comments_changed || dlg->help_changed) doc_set_names_modified(dlg->doc, 1);
  }
  // A changed object of a menu changes the menu's layout: a title the title line's too.
  if (dlg->in_menu && dlg->entry && dlg->entry->kind == ENTRY_MENU && dlg->entry->data.tree) {
    menuwin_layout(dlg->entry->data.tree, object->type == G_TITLE, MENU_CHECK_NONE);
    if (WINDOW_RECORD *window = static_cast<WINDOW_RECORD *>(dlg->entry->window)) menuwin_changed(window);
  }
  if (dlg->entry && dlg->entry->window) win_redraw_retitle(static_cast<WINDOW_RECORD *>(dlg->entry->window));
  RSC_ENTRY *owner = object->owner;
  // An object of an expanded tree has an owner other than the dialog's entry, and that window
  // shows it too. The comparison avoids redrawing one window twice.
  if (owner && owner != dlg->entry && owner->window) win_redraw_retitle(static_cast<WINDOW_RECORD *>(owner->window));
}

// Navigation starts at 0, so no Next and the end of the tree both stop the walk. The first returns
// the same object, the second null.
OBJ_NODE *objdlg_next(RSC_ENTRY *entry, OBJ_NODE *object, int next_requested, int open_next, int in_menu) {
  entry->navigation = 0;
  if (!next_requested) return object;
  // Next in a dialog of a search opens the search's next hit, which walks on from there.
  if (find_active) {
    find_next();
    return object;
  }
  OBJ_NODE *next = obj_next_preorder(object);
  if (!next) return nullptr;
  // Lasts only when open_next is 0, as in the modal walk: objdlg_open sets the entry's request to
  // 2 again.
  entry->navigation = 1;
  if (open_next) objdlg_open(entry, next, in_menu);
  return next;
}

int objdlg_edit_all(RSC_ENTRY *entry, OBJ_NODE *object) { return objdlg_edit_walk(entry, object, 0); }

// The loop for modal dialogs. Next leaves 1 in the owner's entry, and the following object comes
// up. With dialogs as windows objdlg_open returns at once with the request still 2, the loop ends
// after one round, and objdlg_close_end opens the next dialog later.
int objdlg_edit_walk(RSC_ENTRY *entry, OBJ_NODE *object, int in_menu) {
  while (object) {
    if (in_menu)
      menuwin_hover_clear();
    else
      treewin_hover_clear();
    objdlg_open(entry, object, in_menu);
    RSC_ENTRY *owner = object->owner ? object->owner : entry;
    // The answer is taken from the object's own entry, which for an expanded tree is not the one
    // being walked.
    entry->navigation = owner->navigation;
    object = objdlg_next(entry, object, entry->navigation == 1, 0, in_menu);
    // objdlg_next itself leaves 0 or 1, so a 4 here can come only from find_next. The object is
    // then unchanged and its dialog opens again.
    if (entry->navigation != 1 && entry->navigation != 4) break;
  }
  return 1;
}

void objdlg_split_variants(OBJDLG *dlg, const char *text) {
  // A null text is treated as an empty one. The copy is released only after the parts have been
  // taken over into the slots.
  char *copy = str_dup(text ? text : "");
  for (auto &slot : dlg->variants) slot[0] = '\0';
  if (!copy) return;
  if (dlg->split) {
    LANG_PARTS parts;
    lang_split(&parts, copy);
    for (int i = 0; i < LANG_VARIANTS; ++i) str_lcopy(dlg->variants[i], OBJDLG_TEXT_SIZE, parts.part[i].text);
  } else {
    // The whole text, separators included, becomes slot 0, cut to what OBJDLG_TEXT_SIZE holds.
    str_lcopy(dlg->variants[0], OBJDLG_TEXT_SIZE, copy);
    dlg->language = 0;
  }
  mem_free(copy);
  // The state objdlg_follow_first compares with later, so it must be taken before any editing.
  std::memcpy(dlg->opening, dlg->variants, sizeof dlg->opening);
}

// Say the opening was "Open", "Open", "Ouvrir" and slot 0 now holds "Load": slot 1 becomes "Load"
// and slot 2 stays. The variant being edited is skipped, so that what the user typed there is
// kept.
void objdlg_follow_first(OBJDLG *dlg) {
  if (!dlg->split) return;
  for (int i = 1; i < LANG_VARIANTS; ++i) {
    if (i == dlg->language) continue;
    // Both conditions are needed: the slot is untouched since the opening, and it was then equal
    // to the first language.
    if (std::strcmp(dlg->variants[i], dlg->opening[i]) == 0 && std::strcmp(dlg->opening[i], dlg->opening[0]) == 0)
      std::memcpy(dlg->variants[i], dlg->variants[0], OBJDLG_TEXT_SIZE);
  }
}

// The slots keep their contents, so the dialog can carry on with them after a join.
char *objdlg_join_variants(OBJDLG *dlg) {
  if (!dlg->split) return str_dup(dlg->variants[0]);
  // lang_join empties duplicates in place: it works on copies.
  char slots[LANG_VARIANTS][OBJDLG_TEXT_SIZE];
  std::memcpy(slots, dlg->variants, sizeof slots);
  LANG_PARTS parts;
  for (int i = 0; i < LANG_VARIANTS; ++i) {
    parts.part[i].text = slots[i];
    parts.part[i].sep = nullptr;
  }
  return lang_join(&parts);
}

// Never negative: an object without a value and one with nothing chosen both give 0, so callers
// can shift the result or use it as an index.
int objdlg_get_value(OBJECT *tree, int object) {
  int ordinal = 0;
  if (obj_ext_value(tree, object, &ordinal) < 0) return 0;
  return ordinal < 0 ? 0 : ordinal;
}

void objdlg_set_value(OBJECT *tree, int object, int n) { obj_ext_select(tree, object, n); }

// The list must hang on the object before the colour is chosen from it. An unknown variant takes
// list 0, while a colour out of range goes to the nearest end: 20 becomes 15, -1 becomes 0.
void objdlg_colour_popup(OBJECT *tree, int object, int colour, int variant) {
  TEDINFO *ted = obj_spec(&tree[object]).tedinfo;
  OBJECT *list = objdlg_module_tree(COLOURS_1 + (variant < 0 || variant > 2 ? 0 : variant));
  if (!ted || !list) return;
  // The popup's tree travels in te_pvalid, so this field holds an OBJECT pointer here and no
  // validation string.
  ted->te_pvalid = reinterpret_cast<char *>(list);
  popup_link_add(list);
  if (ted->te_ptext) ted->te_ptext[0] = '\0';
  objdlg_set_value(tree, object, colour < 0 ? 0 : colour > 15 ? 15 : colour);
}

// Thickness -4 to 4 becomes choice 0 to 8: no frame (0) is choice 4, -2 is choice 2, and 6 is held
// at 8.
int objdlg_border_select(int thickness) {
  int index = thickness + 4;
  return index < 0 ? 0 : index > 8 ? 8 : index;
}

int objdlg_warn_width(DLG_STATE *state, int object) {
  return bubble_show_obj(state, object, objdlg_module_string(OD_WIDTH_RANGE));
}

int objdlg_warn_height(DLG_STATE *state, int object) {
  return bubble_show_obj(state, object, objdlg_module_string(OD_HEIGHT_RANGE));
}

// Works on the work copy's own pointer, so Cancel drops the edit. The changed flag makes
// objdlg_apply mark the document's names as modified.
void objdlg_comments(OBJDLG *dlg) { comments_dialog(dlg->work->name, &dlg->work->help[0], &dlg->comments_changed); }

void objdlg_help_text(OBJDLG *dlg) {
  // The object has no item of a help set: its index is shown in one of the dialog's own.
  HELP_ITEM item{};
  item.number = dlg->work->index;
  helpwin_edit_text2(dlg->work->name, &dlg->work->help[1], &item, &dlg->help_changed);
}
