// The option dialogs Extensions, Program settings and Object data.
#include "editor/app/option_dialogs.h"

#include <cstring>
#include <initializer_list>

#include "editor/app/main_menu.h"
#include "editor/app/modules/main_module.h"
#include "editor/app/modules/settings_module.h"
#include "editor/app/settings_file.h"
#include "editor/core/choice_lists.h"
#include "editor/core/doc_windows.h"
#include "editor/core/modules/options_module.h"
#include "gem/desktop/desk.h"
#include "gem/dialog/dlg.h"
#include "gem/dialog/dlg_fields.h"
#include "gem/dialog/dlgwin.h"
#include "gem/objects/obj_ext.h"
#include "gem/objects/obj_state.h"
#include "gem/objects/obj_text.h"
#include "gem/vdi/screen.h"
#include "gem/vdi/settings.h"
#include "gem/window/helpview.h"
#include "gem/window/menu_bar.h"
#include "gem/window/win_close.h"
#include "gem/window/win_layer.h"
#include "gem/window/win_record.h"
#include "gem/window/win_title.h"
#include "resource/look.h"
#include "support/lang.h"
#include "support/log.h"
#include "support/mem.h"
#include "support/str.h"

namespace {

// The languages of the program's own interface.
constexpr const char *LANGUAGES = "en;de";

bool selected(const OBJECT *tree, int object) { return obj_selected(tree, object); }
void set_state(OBJECT *tree, int object, uint16_t bit, bool on) { obj_set_state_bits(tree, object, bit, on); }
void set_selected(OBJECT *tree, int object, bool on) { obj_set_state_bits(tree, object, OS_SELECTED, on); }
void set_hidden(OBJECT *tree, int object, bool on) { obj_set_flag_bits(tree, object, OF_HIDETREE, on); }

// The chosen entry of a popup, counted from 0.
int popup_value(OBJECT *tree, int object) {
  // The ordinal starts at 0, so the first entry counts if the call stores nothing.
  int ordinal = 0;
  obj_ext_value(tree, object, &ordinal);
  return ordinal;
}

// Every option dialog ends on Cancel, OK and the window's close box and lets every other click
// go on.
bool ends(int object, int cancel, int ok) {
  // The buttons are compared without the top bit, but DLG_EXIT_NONE with the whole value, because
  // masking could turn it into another number.
  int exit = object & 0x7FFF;
  return exit == cancel || exit == ok || object == DLG_EXIT_NONE;
}
// DLG_EXIT_NONE is ruled out before the mask is applied, so closing the window can never be taken
// for OK.
bool ended_with_ok(int exit_object, int ok) { return exit_object != DLG_EXIT_NONE && (exit_object & 0x7FFF) == ok; }

// --- Extensions ---

// Where each slot of the work record comes from: its number in the extension table and its
// field (0 for the slots the dialog shows no field for).
struct EXT_SLOT_ROW {
  // The position of a row is the slot in the record, number the index in file_ext. Slot 1, for
  // example, is loaded from file_ext[3], shown in EXT_GFA and written back to file_ext[3]. Each
  // number may appear only once, or two slots would overwrite the same entry on OK.
  int number;
  int16_t field;
};
// clang-format off
const EXT_SLOT_ROW ext_slots[EXTENSION_SLOTS] = {
    {1, EXT_C_HEADER},  {3, EXT_GFA},        {2, EXT_C_SOURCE},  {4, EXT_ASSEMBLER},     {5, EXT_PASCAL},
    {24, EXT_PASCAL_SOURCE}, {6, EXT_MODULA_IMP}, {7, EXT_MODULA_DEF}, {8, EXT_FORTRAN}, {9, EXT_FORTH},
    {19, EXT_BASIC},    {10, EXT_DUP},       {11, EXT_RSB},      {12, EXT_RSC},          {27, EXT_RSX},
    {28, EXT_RBX},      {13, EXT_VNF},       {14, EXT_NRSC},     {15, EXT_RCS1},         {16, EXT_RCS2},
    {17, EXT_TEMP},     {18, EXT_ICONS},     {20, 0},            {21, 0},                {22, 0},
    {23, 0},            {0, EXT_WERCS},      {25, 0},            {26, 0},                {29, 0},
    {30, 0},            {31, 0},             {32, EXT_BGH},
};
// clang-format on

void extensions_init(DLG_STATE *state) {
  // Slots whose field is 0 are skipped here and in extensions_exit; they pass through the record
  // unchanged. EXT_TEMPFILE and EXT_OVERWRITE are set as opposites, so reading the first is
  // enough.
  const EXTENSIONS_RECORD *record = static_cast<const EXTENSIONS_RECORD *>(state->user);
  OBJECT *tree = state->tree;
  for (int slot = 0; slot < EXTENSION_SLOTS; slot++)
    if (ext_slots[slot].field) obj_set_text(tree, ext_slots[slot].field, record->ext[slot]);
  set_selected(tree, EXT_BACKUP_RSC, record->backup_rsc != 0);
  set_selected(tree, EXT_BACKUP_DEF, record->backup_names != 0);
  set_selected(tree, EXT_BACKUP_RSX, record->backup_text != 0);
  set_selected(tree, EXT_TEMPFILE, record->tempfiles != 0);
  set_selected(tree, EXT_OVERWRITE, record->tempfiles == 0);
}

void extensions_exit(DLG_STATE *state) {
  EXTENSIONS_RECORD *record = static_cast<EXTENSIONS_RECORD *>(state->user);
  OBJECT *tree = state->tree;
  for (int slot = 0; slot < EXTENSION_SLOTS; slot++) {
    int field = ext_slots[slot].field;
    if (!field) continue;
    char text[16] = "";
    // obj_get_text is given no buffer size, so a field that can hold more than the 16 bytes of
    // text is skipped and its slot keeps the old extension.
    if (obj_text_capacity(tree, field) > static_cast<int>(sizeof text)) continue;
    obj_get_text(tree, field, text);
    str_lcopy(record->ext[slot], sizeof record->ext[slot], text);
  }
  record->backup_rsc = selected(tree, EXT_BACKUP_RSC);
  record->backup_names = selected(tree, EXT_BACKUP_DEF);
  record->backup_text = selected(tree, EXT_BACKUP_RSX);
  record->tempfiles = selected(tree, EXT_TEMPFILE);
}

int16_t extensions_filter(DLG_STATE *, int object) { return ends(object, EXT_CANCEL, EXT_OK) ? 0 : -2; }

// Takes over the values on OK only, but frees the record on every exit.
void extensions_close(void *user, int exit_object) {
  EXTENSIONS_RECORD *record = static_cast<EXTENSIONS_RECORD *>(user);
  if (ended_with_ok(exit_object, EXT_OK)) {
    // Every slot is written back, including those without a field; they still hold what
    // extensions_dialog loaded, so their entries do not change.
    for (int slot = 0; slot < EXTENSION_SLOTS; slot++)
      str_lcopy(file_ext[ext_slots[slot].number], sizeof file_ext[0], record->ext[slot]);
    settings.backup = record->backup_rsc;
    settings.backup_names = record->backup_names;
    settings.backup_text = record->backup_text;
    settings.tempfiles = record->tempfiles;
    // Comes after the extension table and all four switches are stored, so that it sees the
    // complete new settings.
    settings_apply();
  }
  mem_free(record);
}

// --- Program settings ---

PROGRAM_SETTINGS_RECORD *settings_record(DLG_STATE *state) {
  return static_cast<PROGRAM_SETTINGS_RECORD *>(state->user);
}

// The language number of entry index of a list of codes (0, English, when there is none).
int language_number_at(const char *list, int index) {
  // Skips index semicolons to reach the entry. In "en;de" index 0 stays at "en" and index 1 moves
  // behind the semicolon to "de"; index 2 finds no further semicolon, code becomes null and the
  // result is 0.
  const char *code = list;
  for (int n = 0; n < index && code; n++) {
    code = std::strchr(code, ';');
    if (code) code++;
  }
  if (!code || index < 0) return 0;
  char text[16];
  size_t length = std::strcspn(code, ";");
  // A code of 16 or more characters would leave no room for the terminating zero, so it counts as
  // not found.
  if (length >= sizeof text) return 0;
  std::memcpy(text, code, length);
  text[length] = 0;
  int number = lang_number_of(text);
  // A negative number, for a code lang_number_of does not know, falls back to 0 as well.
  return number < 0 ? 0 : number;
}

// The check boxes that show a switch of the record as they stand.
struct SETTINGS_SWITCH {
  // One row ties a check box to a member of the record. program_settings_init and
  // program_settings_exit both walk the table, so a switch added here is shown and read back
  // without further code.
  int16_t object;
  int32_t PROGRAM_SETTINGS_RECORD::*value;
};
// clang-format off
const SETTINGS_SWITCH settings_switches[] = {
    {SET_DIALOG_WINDOW, &PROGRAM_SETTINGS_RECORD::dialwind},
    {SET_NO_DESKTOP,    &PROGRAM_SETTINGS_RECORD::no_desktop},
    {SET_FKEYS,         &PROGRAM_SETTINGS_RECORD::fkeys},
    {SET_GROWBOX,       &PROGRAM_SETTINGS_RECORD::growbox},
    {SET_DROPDOWN,      &PROGRAM_SETTINGS_RECORD::dropdown},
    {SET_OVERWRITE,     &PROGRAM_SETTINGS_RECORD::overwrite},
    {SET_HOLLOW,        &PROGRAM_SETTINGS_RECORD::hollow},
    {SET_SOLID,         &PROGRAM_SETTINGS_RECORD::solid},
    {SET_ASKSWAPPED,    &PROGRAM_SETTINGS_RECORD::askswapped},
    {SET_SELECTOR,      &PROGRAM_SETTINGS_RECORD::selector},
    {SET_AUTOSAVE,      &PROGRAM_SETTINGS_RECORD::autosave},
};
// The three margin fields and the words of the layout they show.
struct MARGIN_FIELD {
  // Works like SETTINGS_SWITCH, but through the layout inside the record; the same three rows
  // serve a document's margins and the defaults.
  int16_t object;
  int16_t DOC_LAYOUT::*value;
};
const MARGIN_FIELD margin_fields[] = {
    {SET_MARGIN_LEFT,  &DOC_LAYOUT::menu_left},
    {SET_MARGIN_RIGHT, &DOC_LAYOUT::menu_right},
    {SET_MARGIN_SPACE, &DOC_LAYOUT::menu_min_space},
};
// clang-format on

PROGRAM_SETTINGS_RECORD settings_to_record(RSC_DOC *doc) {
  // Members not assigned below start as zero, among them language_popup, which settings_dialog
  // fills in later. dclick has no control in the dialog: it is only carried along, and OK writes
  // back the value taken here.
  PROGRAM_SETTINGS_RECORD record = {};
  record.dialog_place = settings.dialmode;
  record.draw3d = settings.draw3d;
  record.alert_place = settings.dialmode_alerts;
  record.dclick = settings.dclick;
  record.growbox = settings.growbox;
  record.hollow = settings.hollow;
  record.solid = settings.solid;
  record.dropdown = settings.dropdown;
  // The defaults of new documents hold the settings' margins (settings_apply keeps them so).
  record.layout = doc ? doc->layout : doc_defaults.layout;
  record.overwrite = settings.overwrite;
  record.dialwind = settings.dialwind;
  record.selector = settings.selector;
  record.fkeys = settings.fkeys;
  record.desktop_mode = settings.desktop;
  record.desktop_menu = settings.desktop_menu;
  record.askswapped = settings.askswapped;
  record.autosave = settings.autosave;
  record.no_desktop = settings.no_desktop;
  // The language the interface speaks now.
  record.language = static_cast<int32_t>(look_interface.language);
  record.doc = doc;
  return record;
}

// The margins compare as the menu layout uses them.
bool margins_differ(const DOC_LAYOUT &a, const DOC_LAYOUT &b) {
  // The dialog edits only the first three of these; the others come along in the copied layout.
  return a.menu_left != b.menu_left || a.menu_right != b.menu_right || a.menu_min_space != b.menu_min_space ||
         a.menu_fill_space != b.menu_fill_space || a.menu_fill_char != b.menu_fill_char ||
         a.embed_rsm_crc != b.embed_rsm_crc;
}

// Closes the desktop window and makes it again in the desktop mode of the record: its icons
// and documents stay, as the tree stays; a desktop window gives its place to the settings
// while the desktop has none.
void remake_desktop(WINDOW_RECORD *desktop, const PROGRAM_SETTINGS_RECORD &record) {
  // The order matters throughout: the menu is detached and the place saved while the old window is
  // still open, then the window is closed, the new mode set and the desktop created.
  menu_bar_set(desktop, nullptr, nullptr);
  desktop->menu_shown = nullptr;
  // Mode 100 is the desktop in a window of its own. Only then, and only while it is open, do its
  // outer rectangle and scroll position mean anything for the settings.
  if (win_layer.desktop_mode == 100 && desktop->open_count > 0) {
    settings.desktop_x = desktop->outer.g_x;
    settings.desktop_y = desktop->outer.g_y;
    settings.desktop_w = desktop->outer.g_w;
    settings.desktop_h = desktop->outer.g_h;
    settings.desktop_scroll_x = static_cast<int16_t>(desktop->scroll_x);
    settings.desktop_scroll_y = static_cast<int16_t>(desktop->scroll_y);
  }
  if (desktop->open_count > 0) win_close(desktop, 1);
  settings.desktop = record.desktop_mode;
  settings.desktop_menu = record.desktop_menu;
  // Without a desktop the window layer runs in mode 0, while settings.desktop keeps the chosen
  // mode. Turning the desktop on again later thus finds the earlier choice.
  win_layer.desktop_mode = record.no_desktop ? 0 : record.desktop_mode;
  // A saved width of 0 means that no place has been stored yet; the window's requested rectangle
  // is then left as it is.
  if (win_layer.desktop_mode == 100 && settings.desktop_w != 0) {
    desktop->requested = GRECT{settings.desktop_x, settings.desktop_y, settings.desktop_w, settings.desktop_h};
    desktop->scroll_x = settings.desktop_scroll_x;
    desktop->scroll_y = settings.desktop_scroll_y;
  }
  settings.no_desktop = record.no_desktop;
  // desk_create takes no arguments, so the mode, the place and no_desktop must all be set before
  // it.
  desk_create();
  win_top_desktop();
}

// Every window and every dialog window speaks the new language; the windowed dialogs take
// their titles in it.
void switch_language(int language) {
  // The language is kept in several places: in each window's look, in the state of each windowed
  // dialog and in each entry of the dialog stack. All of them have to be changed, or parts of the
  // interface would stay in the old language.
  helpview_set_base(nullptr);
  for (WINDOW_RECORD *window = win_list; window; window = window->next) {
    window->look.language = language;
    // Only open dialog windows have a title to set again; for the others the language in the
    // window's look is enough.
    if (window->id != WIN_ID_DIALOG || window->open_count <= 0) continue;
    if (DLG_STATE *state = dlg_of_window(window)) {
      state->look.language = language;
      dlg_set_title(state);
    }
  }
  for (int n = 0; n < dlgwin_depth; n++) dlgwin_stack[n].look.language = language;
}

}  // namespace

// Also runs again in the middle of the dialog, from program_settings_filter, to bring dependent
// switches up to date. It must therefore take everything from the record and not from the
// settings.
void program_settings_init(DLG_STATE *state) {
  PROGRAM_SETTINGS_RECORD *record = settings_record(state);
  OBJECT *tree = state->tree;
  for (int object : {SET_DROPDOWN, SET_SELECTOR, SET_DESK_WINDOW, SET_DESK_MENU, SET_HOLLOW, SET_SOLID})
    set_hidden(tree, object, true);
  OBJECT *choices = settings_module_tree(DRAW3D_CHOICES);
  set_hidden(choices, DRAW3D_ASK_AES, true);
  set_hidden(choices, DRAW3D_FORCE, !master_mode);
  // "Force" takes the row of the hidden choice before it.
  choices[DRAW3D_FORCE].ob_y = choices[DRAW3D_ASK_AES].ob_y;
  // "Ask AES" is never offered; "Force" only in master mode.
  if (!master_mode && record->draw3d == 4) record->draw3d = 3;
  // Runs after the line above on purpose: outside master mode a 4 goes to 3 and then to 2, while
  // in master mode a 4 stays and only a 3 becomes 2. The popup is thus never set to a hidden
  // choice.
  if (record->draw3d == 3) record->draw3d = 2;
  obj_ext_select(tree, SET_DIALOG_POS, record->dialog_place);
  obj_ext_select(tree, SET_DRAW3D, record->draw3d);
  obj_ext_select(tree, SET_ALERT_POS, record->alert_place != 0);
  for (const SETTINGS_SWITCH &row : settings_switches) set_selected(tree, row.object, record->*row.value != 0);
  set_selected(tree, SET_DESK_WINDOW, record->desktop_mode == 100);
  set_state(tree, SET_DESK_WINDOW, OS_DISABLED, record->no_desktop != 0);
  // The box is the reverse of the value: it is selected when desktop_menu is 0, and
  // program_settings_exit negates it again.
  set_selected(tree, SET_DESK_MENU, record->desktop_menu == 0);
  // This switch needs a desktop window, so it is disabled unless the mode is 100 and a desktop is
  // wanted. It keeps its selected state while disabled.
  set_state(tree, SET_DESK_MENU, OS_DISABLED, record->desktop_mode != 100 || record->no_desktop);
  set_state(tree, SET_FKEYS, OS_DISABLED, record->no_desktop != 0);
  for (const MARGIN_FIELD &field : margin_fields) {
    // Eight bytes hold every 16-bit value: the longest, -32768, takes six characters and the
    // terminating zero.
    char number[8];
    str_from_int(number, sizeof number, record->layout.*field.value, 0);
    obj_set_text(tree, field.object, number);
  }
  obj_ext_select(tree, SET_LANGUAGE, record->language);
}

void program_settings_exit(DLG_STATE *state) {
  PROGRAM_SETTINGS_RECORD *record = settings_record(state);
  OBJECT *tree = state->tree;
  record->dialog_place = static_cast<int16_t>(popup_value(tree, SET_DIALOG_POS));
  record->draw3d = static_cast<int16_t>(popup_value(tree, SET_DRAW3D));
  // The popup has an entry for 0 and one for every other value, and the second is stored as 2. A
  // stored 2 selects entry 1 on the next opening and comes back as 2.
  record->alert_place = popup_value(tree, SET_ALERT_POS) == 0 ? 0 : 2;
  for (const SETTINGS_SWITCH &row : settings_switches) record->*row.value = selected(tree, row.object);
  record->desktop_mode = selected(tree, SET_DESK_WINDOW) ? 100 : 0;
  record->desktop_menu = !selected(tree, SET_DESK_MENU);
  for (const MARGIN_FIELD &field : margin_fields) {
    char number[8] = "";
    obj_get_text(tree, field.object, number);
    record->layout.*field.value = static_cast<int16_t>(str_to_int(number, static_cast<int>(str_len(number))));
  }
  // Without a popup there is nothing to read, and the language of the record stays.
  if (record->language_popup) record->language = dlg_choice_chosen(tree, SET_LANGUAGE);
}

int16_t program_settings_filter(DLG_STATE *state, int object) {
  if (ends(object, SET_CANCEL, SET_OK)) return 0;
  switch (object & 0x7FFF) {
    case SET_DIALOG_WINDOW:
      // Exit has to come before init: it saves the clicks and texts made so far in the record,
      // from which init sets the controls again. The other way round they would be lost.
      dlg_call_exit(state);
      dlg_call_init(state);
      break;
    case SET_NO_DESKTOP:
    case SET_DESK_WINDOW:
      // The desktop group's switches depend on each other.
      dlg_call_exit(state);
      dlg_call_init(state);
      // Init may have disabled or enabled switches of this group, which shows only after a redraw.
      obj_dlg_redraw(state, SET_DESKTOP, 8);
      break;
    default: break;
  }
  return -2;
}

// Nothing reaches the settings or the document before OK. The steps that follow the new settings,
// such as the menu bar, the frames and settings_apply, come after the values they depend on.
void program_settings_close(void *user, int exit_object) {
  PROGRAM_SETTINGS_RECORD *record = static_cast<PROGRAM_SETTINGS_RECORD *>(user);
  if (ended_with_ok(exit_object, SET_OK)) {
    const PROGRAM_SETTINGS_RECORD &r = *record;
    // The three changes are worked out before anything is stored; once the settings are
    // overwritten, old and new could no longer be told apart.
    bool desktop_changed = r.desktop_mode != settings.desktop || r.desktop_menu != settings.desktop_menu ||
                           r.no_desktop != settings.no_desktop;
    bool language_changed = r.language != look_interface.language;
    bool look_changed = language_changed || r.draw3d != settings.draw3d;

    settings.dialmode = r.dialog_place;
    settings.draw3d = r.draw3d;
    settings.dialmode_alerts = r.alert_place;
    settings.dclick = r.dclick;
    settings.growbox = r.growbox;
    settings.hollow = r.hollow;
    settings.solid = r.solid;
    settings.dropdown = r.dropdown;
    if (r.doc) {
      // New margins change how the document's menus are laid out and written: Quit asks.
      bool changed = margins_differ(r.layout, r.doc->layout);
      // The margins were compared just before, because after this copy both layouts are the same.
      // Windows are laid out again only when they differed.
      r.doc->layout = r.layout;
      doc_set_names_modified(r.doc, 1);
      if (changed) {
        doc_set_modified(r.doc, 1);
        doc_relayout_windows(r.doc);
      }
    } else {
      // Without a document the margins become those of the settings; settings_apply at the end
      // passes them on to the defaults of new documents.
      settings.menumar = r.layout.menu_left;
      settings.menumar_right = r.layout.menu_right;
      settings.menumar_space = r.layout.menu_min_space;
      settings.menumar_fill = r.layout.menu_fill_space;
      settings.crcstring = r.layout.embed_rsm_crc;
    }
    settings.overwrite = r.overwrite;
    settings.dialwind = r.dialwind;
    settings.selector = r.selector;
    settings.fkeys = r.fkeys;
    settings.askswapped = r.askswapped;
    settings.autosave = r.autosave;
    // The record holds the position in LANGUAGES, the settings the language number. Position 1 is
    // "de", so the number of "de" is saved, while look_interface below takes the position itself.
    if (language_changed) settings.language = static_cast<int16_t>(language_number_at(LANGUAGES, r.language));
    look_interface.language = r.language;
    dlgwin_install(-1, settings.dialmode_alerts);

    WINDOW_RECORD *desktop = win_find_desktop();
    if (desktop && (desktop_changed || language_changed)) {
      // Comes before the menu is set, because remake_desktop takes the bar away from the desktop
      // window.
      if (desktop_changed) remake_desktop(desktop, r);
      // The bar is built again from the tree, in the interface language.
      OBJECT *menu = main_module_tree(MAIN_MENU);
      if (!desktop->menu_shown && desktop->open_count > 0 && win_layer.desktop_mode == 0) desktop->menu_shown = menu;
      menu_bar_set(desktop, menu, main_menu_command);
      // The document items of the Window menu are entered again once the bar has been set anew.
      window_menu_docs();
    } else {
      // Needed when there is no desktop window or nothing about it changed. The branch above can
      // leave this out: remake_desktop stores both values, and after a mere change of language
      // they already equal the record.
      settings.desktop = r.desktop_mode;
      settings.desktop_menu = r.desktop_menu;
    }
    // The function-key bar follows its switch at once, not at the desktop's next topping.
    if (desk.tree && desk.count > 1 && desk.fkeys_on && !(desk.tree[1].ob_flags & OF_HIDETREE) != !!settings.fkeys) {
      // Reached only if the visible state of the bar differs from the switch, so OK without a
      // change causes no redraw. Object 1 of the desktop tree is the bar.
      set_hidden(desk.tree, 1, !settings.fkeys);
      desk_redraw();
    }
    if (language_changed) switch_language(r.language);
    // Stored here for every case, since remake_desktop runs only when a desktop window exists and
    // its settings changed.
    settings.no_desktop = r.no_desktop;
    // A new language counts as a change of look too, so the frames are drawn again for both.
    if (look_changed) {
      look_3d_setup();
      win_refresh_frames(0);
    }
    // Stands at the end because it works on the settings as a whole, which must be complete by
    // then.
    settings_apply();
  }
  // The popup is released on Cancel as well as on OK, and before the record, which holds the only
  // pointer to it here.
  dlg_language_popup_free(settings_module_tree(PROGRAM_SETTINGS), SET_LANGUAGE, record->language_popup);
  mem_free(record);
}

int extensions_dialog(void) {
  OBJECT *tree = options_module_tree(EXT_DIALOG);
  if (!tree) return 0;
  EXTENSIONS_RECORD *record = static_cast<EXTENSIONS_RECORD *>(mem_calloc(sizeof(EXTENSIONS_RECORD)));
  if (!record) return 0;
  // Hidden fields still take part: init writes their values into the tree and exit reads them
  // back, so OK leaves them as they were.
  for (int object : {EXT_BACKUP_RSX, EXT_RSX, EXT_RBX}) set_hidden(tree, object, true);
  for (int slot = 0; slot < EXTENSION_SLOTS; slot++)
    str_lcopy(record->ext[slot], sizeof record->ext[slot], file_ext[ext_slots[slot].number]);
  record->backup_rsc = settings.backup;
  record->backup_names = settings.backup_names;
  record->backup_text = settings.backup_text;
  record->tempfiles = settings.tempfiles;
  int16_t cancel = EXT_CANCEL;
  // Hands the record over; extensions_close frees it. The result 1 tells only that the dialog was
  // run.
  dlg_do(tree, extensions_filter, &cancel, 0, extensions_close, extensions_init, extensions_exit, record);
  return 1;
}

int settings_dialog(DESK_GROUP *icon) {
  OBJECT *tree = settings_module_tree(PROGRAM_SETTINGS);
  if (!tree) return 0;
  RSC_DOC *doc = resource_icon_doc(icon);
  // Loading comes before the record is allocated, so this way out has nothing to free. With no
  // document the dialog edits the defaults.
  if (doc && !doc_ensure_loaded(doc)) return 0;
  PROGRAM_SETTINGS_RECORD *record = static_cast<PROGRAM_SETTINGS_RECORD *>(mem_alloc(sizeof(PROGRAM_SETTINGS_RECORD)));
  if (!record) return 0;
  *record = settings_to_record(doc);
  // The interface language can be chosen outside master mode too.
  record->language_popup = dlg_language_popup(tree, SET_LANGUAGE, LANGUAGES, record->language, 1);
  // Without its language popup the dialog is not run at all; the record is still owned here and
  // must be freed.
  if (!record->language_popup) {
    mem_free(record);
    return 0;
  }
  int16_t cancel = SET_CANCEL;
  dlg_do(tree, program_settings_filter, &cancel, 0, program_settings_close, program_settings_init,
         program_settings_exit, record);
  return 1;
}

namespace {

// The check box of each bit of the info line.
// clang-format off
const struct {
  int16_t object;
  int32_t bit;
} info_line_bits[] = {
    {OD_NUMBER, 1},    {OD_NAME, 2}, {OD_TYPE, 4},  {OD_COMMENT, 8},
    {OD_POSITION, 16}, {OD_SIZE, 32}, {OD_FLAGS, 64}, {OD_STATE, 128},
};
// clang-format on

void object_data_init(DLG_STATE *state) {
  const OBJECT_DATA_RECORD *record = static_cast<const OBJECT_DATA_RECORD *>(state->user);
  // Each bit stands for one part of the info line: a value of 7, which is 1 + 2 + 4, selects the
  // boxes for number, name and type.
  for (const auto &row : info_line_bits) set_selected(state->tree, row.object, (record->bits & row.bit) != 0);
  obj_ext_select(state->tree, OD_UNITS, record->units != 0);
  obj_ext_select(state->tree, OD_ABSOLUTE, record->absolute != 0);
}

// Sets or clears one bit per box. With bits 0x105 and the number box switched off, the result is
// 0x104: bit 0x100 has no box and survives.
void object_data_exit(DLG_STATE *state) {
  OBJECT_DATA_RECORD *record = static_cast<OBJECT_DATA_RECORD *>(state->user);
  // Bits the dialog shows no box for stay as they were.
  for (const auto &row : info_line_bits)
    record->bits = selected(state->tree, row.object) ? record->bits | row.bit : record->bits & ~row.bit;
  record->units = static_cast<int16_t>(popup_value(state->tree, OD_UNITS));
  record->absolute = popup_value(state->tree, OD_ABSOLUTE);
}

int16_t object_data_filter(DLG_STATE *, int object) { return ends(object, OD_CANCEL, OD_OK) ? 0 : -2; }

// The settings change on OK only; the record is freed either way.
void object_data_close(void *user, int exit_object) {
  OBJECT_DATA_RECORD *record = static_cast<OBJECT_DATA_RECORD *>(user);
  if (ended_with_ok(exit_object, OD_OK)) {
    settings.idisplay = record->bits;
    settings.idisplay_units = record->units;
    settings.idisplay_absolute = record->absolute;
  }
  mem_free(record);
}

}  // namespace

int object_data_dialog(void) {
  OBJECT *tree = settings_module_tree(OBJECT_DATA);
  if (!tree) return 0;
  // The memory is not cleared, so the three values that object_data_init reads must all be set
  // before dlg_do.
  OBJECT_DATA_RECORD *record = static_cast<OBJECT_DATA_RECORD *>(mem_alloc(sizeof(OBJECT_DATA_RECORD)));
  if (!record) return 0;
  record->bits = settings.idisplay;
  record->units = settings.idisplay_units;
  record->absolute = settings.idisplay_absolute;
  int16_t cancel = OD_CANCEL;
  dlg_do(tree, object_data_filter, &cancel, 0, object_data_close, object_data_init, object_data_exit, record);
  return 1;
}
