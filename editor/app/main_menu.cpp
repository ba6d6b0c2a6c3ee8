// The main menu, the function keys, the Ctrl keys and the quit question.
#include "editor/app/main_menu.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "editor/app/compare.h"
#include "editor/app/desk_icons.h"
#include "editor/app/doc_dialogs.h"
#include "editor/app/doc_io.h"
#include "editor/app/docwin.h"
#include "editor/app/find_dialog.h"
#include "editor/app/modules/main_module.h"
#include "editor/app/namerule.h"
#include "editor/app/option_dialogs.h"
#include "editor/app/partsbox.h"
#include "editor/app/settings_file.h"
#include "editor/core/app_quit.h"
#include "editor/core/doc_windows.h"
#include "editor/core/editor_msg.h"
#include "editor/core/entry_editors.h"
#include "editor/core/find_state.h"
#include "editor/core/menu_commands.h"
#include "editor/core/safety.h"
#include "editor/core/winpos.h"
#include "editor/trees/treewin_list.h"
#include "gem/desktop/bg_dialog.h"
#include "gem/desktop/statusbar.h"
#include "gem/dialog/dlg.h"
#include "gem/objects/alert.h"
#include "gem/objects/modules/message_module.h"
#include "gem/vdi/font_table.h"
#include "gem/vdi/settings.h"
#include "gem/window/evt_record.h"
#include "gem/window/menu_bar.h"
#include "gem/window/menu_items.h"
#include "gem/window/ui_alert.h"
#include "gem/window/win_close.h"
#include "gem/window/win_open.h"
#include "gem/window/win_rect.h"
#include "gem/window/win_scroll.h"
#include "resource/doc.h"
#include "resource/rsc_read.h"
#include "resource/tree.h"
#include "support/alert_form.h"
#include "support/exec.h"
#include "support/lang.h"
#include "support/log.h"
#include "support/mem.h"
#include "support/path.h"

namespace {

// The function keys' command codes.
enum {
  FK_HELP = 1,
  FK_OPEN = 2,
  FK_CLOSE = 3,
  FK_INFO = 4,
  FK_QUIT = 5,
  FK_SAVE = 100,
  FK_SEARCH = 102,
  FK_TEST = 106,
  FK_COMPARE = 108
};

OBJECT *menu_tree(void) { return main_module_tree(MAIN_MENU); }

void enable(int item, int on) { menu_ienable(nullptr, menu_tree(), item, on); }
void check(int item, int on) { menu_icheck(nullptr, menu_tree(), item, on); }

// The first selected resource icon of the desktop, and the number of selected objects.
DESK_GROUP *first_selected_resource(int *selected) {
  DESK_GROUP *found = nullptr;
  *selected = 0;
  for (int object = 1; object <= DESK_MAX_OBJECT && object < desk.count; object++) {
    if (!bset_test(&win_selection, object)) continue;
    (*selected)++;
    DESK_GROUP *group = desk_find_group(object);
    if (!found && group && group->kind == DESK_DOCUMENT) found = group;
  }
  return found;
}

// The resource the File commands act on: the first selected resource icon while the desktop
// owns the selection, else the current resource (selected counts the selected desktop objects).
DESK_GROUP *menu_resource(int *selected) {
  *selected = 0;
  WINDOW_RECORD *desktop = win_find_desktop();
  return win_sel_owner && win_sel_owner == desktop ? first_selected_resource(selected) : current_resource_icon(0);
}

int window_kind_has_resource(int id) { return (id >= 2 && id <= 7) || id == 9 || id == 12 || id == 16 || id == 17; }

int open_windows(void) {
  int n = 0;
  for (WINDOW_RECORD *record = win_list; record; record = record->next)
    if (record->open_count > 0) n++;
  return n;
}

// The File commands of the menu: each runs on the selected resources.
int save_one(DESK_GROUP *icon, char *path) { return doc_save(icon, path) || 1; }
int save_as_one(DESK_GROUP *icon, char *path) { return doc_save_as(icon, path); }
int abandon_one(DESK_GROUP *icon, char *path) { return doc_abandon(icon, path) || 1; }
int merge_one(DESK_GROUP *icon, char *path) { return cmd_merge_resource(icon, path); }
int export_one(DESK_GROUP *icon, char *path) { return doc_export_strings(icon, path); }
int output_files_one(DESK_GROUP *icon, char *) { return output_files_dialog(icon); }
int ext_types_one(DESK_GROUP *icon, char *) { return ext_types_dialog(icon); }
int namerules_one(DESK_GROUP *icon, char *) { return namerule_dialog(icon), 0; }

void show_info(void) {
  WINDOW_RECORD *owner = win_sel_owner;
  if (owner && owner->callbacks.wc_sel_action) {
    owner->callbacks.wc_sel_action(owner, &win_selection, 1, 1);
    if (owner->callbacks.wc_sel_clear) owner->callbacks.wc_sel_clear(owner);
    return;
  }
  WINDOW_RECORD *top = win_get_top();
  if (top && top->open_count > 0 && top->id != WIN_ID_DESKTOP && top->callbacks.wc_info) {
    top->callbacks.wc_info(top);
    return;
  }
  if (current_resource_icon(1) && win_sel_owner && win_sel_owner->callbacks.wc_sel_action) {
    win_sel_owner->callbacks.wc_sel_action(win_sel_owner, &win_selection, 1, 1);
    return;
  }
  about_dialog();
}

void toggle_snap(int16_t *snap, int horizontal) {
  if (*snap) {
    *snap = 0;
  } else {
    int16_t w = 8, h = 16;
    vdi_char_cell(nullptr, &w, &h);
    *snap = horizontal ? w : h;
  }
}

// Show Parts: the top window's palette hidden is laid out again through its own slot, shown
// beside the work area it is hidden; the window is renewed and windows of its kind open the
// same way from now on. The setting is changed first, since the slot of a document window
// lays the palette out by it.
void toggle_parts(void) {
  WINDOW_RECORD *top = win_get_top();
  if (!top || top->open_count <= 0 || top == win_find_desktop() || !top->tool_tree || top->tool_place == 3) return;
  int slot = win_kind_slot(top->id);
  int show = top->tool_place == 0;
  if (slot > 0) settings.parts[slot] = show;
  if (show) {
    if (top->callbacks.wc_tools) top->callbacks.wc_tools(top);
  } else {
    top->tool_place = 0;
  }
  win_work_layout(top);
  win_update_scrollbars(top, 3, 3);
  win_redraw_frame(top);
  if (slot > 0) settings.parts[slot] = top->tool_place != 0;
}

}  // namespace

DESK_GROUP *current_resource_icon(int select) {
  DESK_GROUP *icon = nullptr;
  WINDOW_RECORD *top = win_get_top();
  if (top && top->open_count > 0 && window_kind_has_resource(top->id) && top->owner_icon &&
      top->owner_icon->kind == DESK_DOCUMENT)
    icon = top->owner_icon;
  else if (resource_icon_count() == 1)
    icon = resource_icon_at(0);
  if (icon && select) desk_select_icon(icon->first, 1, 0);
  return icon;
}

void for_selected_resources(RESOURCE_COMMAND command) {
  WINDOW_RECORD *desktop = win_find_desktop();
  if (win_sel_owner && win_sel_owner != desktop && win_sel_owner->callbacks.wc_sel_clear)
    win_sel_owner->callbacks.wc_sel_clear(win_sel_owner);
  int selected;
  if (!first_selected_resource(&selected) || win_sel_owner != desktop) current_resource_icon(1);
  for (int object = 1; object <= DESK_MAX_OBJECT && object < desk.count; object++) {
    if (!bset_test(&win_selection, object)) continue;
    DESK_GROUP *group = desk_find_group(object);
    if (!group || group->kind != DESK_DOCUMENT || group->first != object) continue;
    char path[PATH_MAX_LEN];
    int cut = 0;
    path_copy(path, resource_icon_doc(group)->path, &cut);
    if (!command(group, path)) break;
    if (desk_find_group(object) == group) desk_deselect_icon(object, 1, 0);
  }
}

void about_dialog(void) {
  OBJECT *tree = main_module_tree(MAIN_ABOUT);
  if (!tree) return;
  auto put = [&](int object, const char *text) {
    if ((tree[object].ob_type & 0xFF) == G_STRING) {
      char *s = tree[object].ob_spec.free_string;
      size_t room = std::strlen(s);
      std::memset(s, ' ', room);
      std::memcpy(s, text, std::strlen(text) < room ? std::strlen(text) : room);
      return;
    }
    TEDINFO *ted = tree[object].ob_spec.tedinfo;
    std::snprintf(ted->te_ptext, static_cast<size_t>(ted->te_txtlen), "%s", text);
  };
  put(ABOUT_VERSION, "2.14");
  put(ABOUT_DATE, "08.02.2015");
  // The day this program was built, in the form the compiler gives it ("Feb  8 2015").
  put(ABOUT_COMPILED, __DATE__);
  char tool[48];
  std::snprintf(tool, sizeof tool, "g++ %d.%d", __GNUC__, __GNUC_MINOR__);
  put(ABOUT_TOOL, tool);
  tree[ABOUT_LAST].ob_flags |= OF_HIDETREE;
  int16_t cancel = ABOUT_OK;
  dlg_do(tree, nullptr, &cancel, 0, nullptr, nullptr, nullptr, nullptr);
}

OBJECT *main_menu_window_menu(int16_t *box, int16_t *first_item) {
  *box = BOX_WINDOW;
  *first_item = M_DOC1;
  return menu_tree();
}

namespace {

// Whether an entry can be tested: a menu that is a menu, an alert that is an alert string, a free
// image of a mouse form's size or a mouse form, a tree of another kind with an EXIT object;
// free strings never.
bool testable(const RSC_ENTRY *entry) {
  switch (entry->kind) {
    case ENTRY_MENU: return entry->data.tree && tree_is_menu(entry->data.tree);
    case ENTRY_ALERT: return entry->data.text && alert_is_alert_string(entry->data.text);
    case ENTRY_IMAGE: {
      const BITBLK *image = entry->data.image;
      return image && image->bi_wb == 2 && image->bi_hl == 16;
    }
    case ENTRY_MOUSE: return entry_is_mouse_cursor(entry);
    case ENTRY_TREE:
    case ENTRY_FORM:
    case ENTRY_DIALOG: return entry->data.tree && tree_has_exit(entry->kind, entry->data.tree);
    default: return false;
  }
}

}  // namespace

RSC_ENTRY *top_testable_entry(WINDOW_RECORD *window) {
  if (!window || window->open_count <= 0 || window->id > 16) return nullptr;
  if (window->id == WINDOW_KIND_DOCUMENT && win_sel_owner == window) {
    RSC_ENTRY **entries = docwin_entries(window);
    for (int n = 0; n < docwin_count(window) && n < 1024; n++)
      if (bset_test(&win_selection, n) && testable(entries[n])) return entries[n];
    return nullptr;
  }
  // An entry editor's window tests its own entry by the same rules.
  RSC_ENTRY *entry = win_owner_entry(window);
  return entry && testable(entry) ? entry : nullptr;
}

namespace {

// What the enabling and check rules of the main menu read, taken once an update.
struct MAIN_MENU_STATE {
  WINDOW_RECORD *top;
  int no_window;  // no window open, or only the desktop that is switched off
  int parts;      // the top window has a palette that can be shown or hidden
  int open_windows;
  RSC_DOC *doc;  // the document the File commands act on
  int selected;  // objects selected on the desktop, when it owns the selection
  int compare;   // two documents to compare were found
  SB_RECORD *status_bar;
};

const MAIN_MENU_STATE &state_of(const void *state) { return *static_cast<const MAIN_MENU_STATE *>(state); }

// Enabling rules.
int with_window(const void *state, const MENU_COMMAND *) { return !state_of(state).no_window; }
int with_parts(const void *state, const MENU_COMMAND *) { return state_of(state).parts; }
int several_windows(const void *state, const MENU_COMMAND *) { return state_of(state).open_windows > 1; }
int never(const void *, const MENU_COMMAND *) { return 0; }
int with_document(const void *state, const MENU_COMMAND *) { return state_of(state).doc != nullptr; }
// Merge goes into one document.
int can_merge(const void *state, const MENU_COMMAND *) { return state_of(state).doc && state_of(state).selected < 2; }
// Abandon needs a file to go back to and changes to throw away.
int can_abandon(const void *state, const MENU_COMMAND *) {
  const RSC_DOC *doc = state_of(state).doc;
  return doc && doc->path[0] && (doc->modified || doc->names_modified);
}
int can_compare(const void *state, const MENU_COMMAND *) { return state_of(state).compare; }
int searching(const void *, const MENU_COMMAND *) { return find_active; }
int with_status_bar(const void *state, const MENU_COMMAND *) { return state_of(state).status_bar != nullptr; }

// Check rules.
int parts_shown(const void *state, const MENU_COMMAND *) {
  return state_of(state).parts && state_of(state).top->tool_place != 0;
}
int snap_x_on(const void *, const MENU_COMMAND *) { return settings.snapx != 0; }
int snap_y_on(const void *, const MENU_COMMAND *) { return settings.snapy != 0; }
int autosize_on(const void *, const MENU_COMMAND *) { return settings.autosize != 0; }
int edit_now_on(const void *, const MENU_COMMAND *) { return settings.editobjs != 0; }
int status_bar_shown(const void *state, const MENU_COMMAND *) {
  return state_of(state).status_bar && state_of(state).status_bar->shown;
}

// Handlers: 0 ends the program.
// A document of the Window menu: its window topped, or a new one while Shift is held.
int run_document_item(WINDOW_RECORD *, const MENU_COMMAND *row) {
  EVT_RECORD now;
  win_mouse_state(&now, 0, 0);
  if (DESK_GROUP *icon = resource_icon_at(row->value)) docwin_show(icon, (now.shift & EVT_SHIFT) != 0);
  return 1;
}
int run_about(WINDOW_RECORD *, const MENU_COMMAND *) { return about_dialog(), 1; }
int run_open(WINDOW_RECORD *, const MENU_COMMAND *) { return cmd_open(), 1; }
int run_new(WINDOW_RECORD *, const MENU_COMMAND *) { return doc_new_cmd(), 1; }
int run_save(WINDOW_RECORD *, const MENU_COMMAND *) { return for_selected_resources(save_one), 1; }
int run_save_as(WINDOW_RECORD *, const MENU_COMMAND *) { return for_selected_resources(save_as_one), 1; }
int run_abandon(WINDOW_RECORD *, const MENU_COMMAND *) { return for_selected_resources(abandon_one), 1; }
int run_merge(WINDOW_RECORD *, const MENU_COMMAND *) { return for_selected_resources(merge_one), 1; }
int run_export(WINDOW_RECORD *, const MENU_COMMAND *) { return for_selected_resources(export_one), 1; }
int run_info(WINDOW_RECORD *, const MENU_COMMAND *) { return show_info(), 1; }
int run_output_files(WINDOW_RECORD *, const MENU_COMMAND *) { return for_selected_resources(output_files_one), 1; }
int run_ext_types(WINDOW_RECORD *, const MENU_COMMAND *) { return for_selected_resources(ext_types_one), 1; }
int run_default_output_files(WINDOW_RECORD *, const MENU_COMMAND *) { return output_files_dialog(nullptr), 1; }
int run_default_ext_types(WINDOW_RECORD *, const MENU_COMMAND *) { return ext_types_dialog(nullptr), 1; }
int run_namerules(WINDOW_RECORD *, const MENU_COMMAND *) { return for_selected_resources(namerules_one), 1; }
// Cancel ends the program as Quit does, with the one quit question of the frame's close, but
// leaves the settings file as it is; when the end is called off, saving at exit is as before.
int run_cancel(WINDOW_RECORD *, const MENU_COMMAND *) {
  app_quit_request_without_settings();
  return 0;
}
int run_quit(WINDOW_RECORD *, const MENU_COMMAND *) { return 0; }
// Close undoes one open (value 0), Close window closes completely (value 1).
int run_close(WINDOW_RECORD *, const MENU_COMMAND *row) {
  if (WINDOW_RECORD *top = win_get_top()) {
    win_close(top, row->value);
    if (row->value) win_records_recycle();
  }
  return 1;
}
int run_cycle(WINDOW_RECORD *, const MENU_COMMAND *) { return win_top_last(), 1; }
int run_arrange(WINDOW_RECORD *, const MENU_COMMAND *row) { return win_arrange(row->value), 1; }
int run_trees(WINDOW_RECORD *, const MENU_COMMAND *) { return partsbox_trees_open(), 1; }
int run_objects(WINDOW_RECORD *, const MENU_COMMAND *) { return partsbox_dialog_open(), 1; }
int run_snap_x(WINDOW_RECORD *, const MENU_COMMAND *) { return toggle_snap(&settings.snapx, 1), 1; }
int run_snap_y(WINDOW_RECORD *, const MENU_COMMAND *) { return toggle_snap(&settings.snapy, 0), 1; }
int run_autosize(WINDOW_RECORD *, const MENU_COMMAND *) { return settings.autosize = !settings.autosize, 1; }
int run_edit_now(WINDOW_RECORD *, const MENU_COMMAND *) { return settings.editobjs = !settings.editobjs, 1; }
int run_status_line(WINDOW_RECORD *, const MENU_COMMAND *) {
  if (WINDOW_RECORD *desktop = win_find_desktop()) {
    SB_RECORD *bar = sb_get(desktop);
    if (bar && bar->shown)
      sb_destroy_window(desktop);
    else if (bar)
      sb_create_window(desktop);
    settings.statusbar = bar && bar->shown;
  }
  return 1;
}
int run_load_program(WINDOW_RECORD *, const MENU_COMMAND *) { return cmd_load_program(), 1; }
int run_exec_program(WINDOW_RECORD *, const MENU_COMMAND *) { return cmd_execute_program(), 1; }
int run_new_desktop(WINDOW_RECORD *, const MENU_COMMAND *) { return cmd_new_desktop(), 1; }
int run_save_config(WINDOW_RECORD *, const MENU_COMMAND *) { return settings_save(1, nullptr, 0), 1; }
int run_load_config(WINDOW_RECORD *, const MENU_COMMAND *) { return cmd_load_config(), 1; }
int run_show_parts(WINDOW_RECORD *, const MENU_COMMAND *) { return toggle_parts(), 1; }
int run_protection(WINDOW_RECORD *, const MENU_COMMAND *) { return protection_dialog(), 1; }
int run_default_namerules(WINDOW_RECORD *, const MENU_COMMAND *) { return namerule_dialog(nullptr), 1; }
int run_extensions(WINDOW_RECORD *, const MENU_COMMAND *) { return extensions_dialog(), 1; }
int run_background(WINDOW_RECORD *, const MENU_COMMAND *) { return bgdlg_run(), 1; }
int run_object_data(WINDOW_RECORD *, const MENU_COMMAND *) { return object_data_dialog(), 1; }
// The margins Settings edits are those of the top editor window's document, else of the
// resource icon selected on the desktop, else those of new documents.
int run_settings(WINDOW_RECORD *, const MENU_COMMAND *) {
  DESK_GROUP *icon = nullptr;
  WINDOW_RECORD *top = win_get_top();
  if (top && top->open_count > 0 && window_kind_has_resource(top->id) && resource_icon_doc(top->owner_icon))
    icon = top->owner_icon;
  int selected = 0;
  if (!icon && win_sel_owner && win_sel_owner == win_find_desktop()) icon = first_selected_resource(&selected);
  return settings_dialog(icon), 1;
}
int run_compare(WINDOW_RECORD *, const MENU_COMMAND *) { return cmp_dialog_open(), 1; }
// A key may come before the menu's update has named the find target.
int run_find(WINDOW_RECORD *, const MENU_COMMAND *) {
  int selected;
  if (DESK_GROUP *icon = menu_resource(&selected); resource_icon_doc(icon)) find_state.target = icon;
  return find_dialog(), 1;
}
int run_find_next(WINDOW_RECORD *, const MENU_COMMAND *) { return find_next(), 1; }

const auto not_yet = menu_command_not_implemented;

// Every command of the main menu but the desk accessories, with its rules and its handler.
// clang-format off
const MENU_COMMAND main_commands[] = {
    // command          value  enabled          checked           handler
    {M_ABOUT,           0,     nullptr,         nullptr,          run_about},
    {M_OPEN,            0,     nullptr,         nullptr,          run_open},
    {M_NEW,             0,     nullptr,         nullptr,          run_new},
    {M_SAVE,            0,     with_document,   nullptr,          run_save},
    {M_SAVE_AS,         0,     with_document,   nullptr,          run_save_as},
    {M_ABANDON,         0,     can_abandon,     nullptr,          run_abandon},
    {M_MERGE,           0,     can_merge,       nullptr,          run_merge},
    {M_EXPORT,          0,     with_document,   nullptr,          run_export},
    {M_IMPORT,          0,     with_document,   nullptr,          nullptr},
    {M_INFO,            0,     nullptr,         nullptr,          run_info},
    {M_OUTPUT,          0,     with_document,   nullptr,          run_output_files},
    {M_NAMERULES,       0,     with_document,   nullptr,          run_namerules},
    {M_EXTTYPES,        0,     with_document,   nullptr,          run_ext_types},
    {M_CANCEL,          0,     nullptr,         nullptr,          run_cancel},
    {M_QUIT,            0,     nullptr,         nullptr,          run_quit},
    {M_CLOSE,           0,     with_window,     nullptr,          run_close},
    {M_CLOSE_WINDOW,    1,     with_window,     nullptr,          run_close},
    {M_CYCLE,           0,     several_windows, nullptr,          run_cycle},
    {M_TILE_H,          2,     nullptr,         nullptr,          run_arrange},
    {M_TILE_V,          1,     nullptr,         nullptr,          run_arrange},
    {M_CASCADE,         4,     nullptr,         nullptr,          run_arrange},
    {M_ARRANGE,         3,     nullptr,         nullptr,          run_arrange},
    {M_TREES,           0,     nullptr,         nullptr,          run_trees},
    {M_OBJECTS,         0,     nullptr,         nullptr,          run_objects},
    {M_DOC1,            0,     nullptr,         nullptr,          run_document_item},
    {M_DOC1 + 1,        1,     nullptr,         nullptr,          run_document_item},
    {M_DOC1 + 2,        2,     nullptr,         nullptr,          run_document_item},
    {M_DOC1 + 3,        3,     nullptr,         nullptr,          run_document_item},
    {M_DOC1 + 4,        4,     nullptr,         nullptr,          run_document_item},
    {M_DOC1 + 5,        5,     nullptr,         nullptr,          run_document_item},
    {M_DOC1 + 6,        6,     nullptr,         nullptr,          run_document_item},
    {M_DOC1 + 7,        7,     nullptr,         nullptr,          run_document_item},
    {M_DOC9,            8,     nullptr,         nullptr,          run_document_item},
    {M_SNAP_X,          0,     nullptr,         snap_x_on,        run_snap_x},
    {M_SNAP_Y,          0,     nullptr,         snap_y_on,        run_snap_y},
    {M_AUTOSIZE,        0,     nullptr,         autosize_on,      run_autosize},
    {M_EDIT_NOW,        0,     nullptr,         edit_now_on,      run_edit_now},
    {M_SHOW_PARTS,      0,     with_parts,      parts_shown,      run_show_parts},
    {M_SHOW_MENU,       0,     never,           never,            nullptr},
    {M_STATUS_LINE,     0,     with_status_bar, status_bar_shown, run_status_line},
    {M_TOOLBAR,         0,     nullptr,         nullptr,          not_yet},
    {M_FIND,            0,     with_document,   nullptr,          run_find},
    {M_FIND_NEXT,       0,     searching,       nullptr,          run_find_next},
    {M_COMPARE,         0,     can_compare,     nullptr,          run_compare},
    {M_PROTECTION,      0,     nullptr,         nullptr,          run_protection},
    {M_BACKGROUND,      0,     nullptr,         nullptr,          run_background},
    {M_EXTENSIONS,      0,     nullptr,         nullptr,          run_extensions},
    {M_DEF_OUTPUT,      0,     nullptr,         nullptr,          run_default_output_files},
    {M_DEF_NAMERULES,   0,     nullptr,         nullptr,          run_default_namerules},
    {M_DEF_EXTTYPES,    0,     nullptr,         nullptr,          run_default_ext_types},
    {M_OBJECT_DATA,     0,     nullptr,         nullptr,          run_object_data},
    {M_SETTINGS,        0,     nullptr,         nullptr,          run_settings},
    {M_LOAD_PROGRAM,    0,     nullptr,         nullptr,          run_load_program},
    {M_EXEC_PROGRAM,    0,     nullptr,         nullptr,          run_exec_program},
    {M_NEW_DESKTOP,     0,     nullptr,         nullptr,          run_new_desktop},
    {M_SAVE_CONFIG,     0,     nullptr,         nullptr,          run_save_config},
    {M_LOAD_CONFIG,     0,     nullptr,         nullptr,          run_load_config},
};
// clang-format on
const int main_command_count = sizeof main_commands / sizeof main_commands[0];
static_assert(M_DOC9 == M_DOC1 + 8, "the Window menu lists nine documents");

void enable_item(void *, int item, int on) { enable(item, on); }
void check_item(void *, int item, int on) { check(item, on); }

}  // namespace

const MENU_COMMAND *main_menu_commands(int *count) {
  *count = main_command_count;
  return main_commands;
}

void main_menu_update(WINDOW_RECORD *) {
  app_quit_called_off();
  MAIN_MENU_STATE state = {};
  state.top = win_get_top();
  WINDOW_RECORD *top = state.top;
  WINDOW_RECORD *desktop = win_find_desktop();
  state.no_window = !top || top->open_count <= 0 || (top == desktop && settings.no_desktop);
  state.parts = !state.no_window && top->tool_tree && top->tool_place != 3 && top != desktop;
  state.open_windows = open_windows();
  DESK_GROUP *icon = menu_resource(&state.selected);
  state.doc = resource_icon_doc(icon);
  // Find searches the resource the File commands act on.
  if (state.doc) find_state.target = icon;
  state.compare = cmp_pick_documents(nullptr, nullptr);
  state.status_bar = desktop ? sb_get(desktop) : nullptr;
  menu_command_update(main_commands, main_command_count, &state, enable_item, check_item, nullptr);
  // The function-key bar follows the commands its keys give.
  desk_set_icon_pos(FK_CLOSE, !state.no_window);
  desk_set_icon_pos(FK_TEST, top_testable_entry(top) != nullptr);
  desk_set_icon_pos(FK_SAVE, state.doc != nullptr);
  desk_set_icon_pos(FK_SEARCH, state.doc != nullptr);
  desk_set_icon_pos(FK_COMPARE, state.compare);
}

int main_menu_command(WINDOW_RECORD *window, int item) {
  return menu_command_run(main_commands, main_command_count, window, item);
}

void fkey_command(int code) {
  switch (code) {
    case FK_HELP: win_help(); break;
    case FK_OPEN: cmd_open(); break;
    case FK_CLOSE: menu_post_command(nullptr, M_CLOSE); break;
    case FK_INFO:
      if (WINDOW_RECORD *desktop = win_find_desktop())
        if (desktop->menu_kept) menu_post_command(nullptr, M_INFO);
      break;
    case FK_SAVE: menu_post_command(nullptr, M_SAVE); break;
    case FK_SEARCH: menu_post_command(nullptr, M_FIND); break;
    case FK_COMPARE: menu_post_command(nullptr, M_COMPARE); break;
    case FK_TEST:
      if (RSC_ENTRY *entry = top_testable_entry(win_get_top())) entry_editor(entry->kind)->test(win_get_top(), entry);
      break;
    case FK_QUIT: menu_post_command(nullptr, M_QUIT); break;
    default: break;
  }
}

// The desktop's key hook: its result 0 would end the program, so it is always 1.
int main_key_shortcut(int *handled, int key, int shift) {
  app_quit_called_off();
  *handled = 0;
  if (!(shift & EVT_CTRL)) return 1;
  switch (key & 0xFFFF) {
    case 0x3B00:
      if (master_mode) {
        settings.dialwind = !settings.dialwind;
        *handled = 1;
      }
      break;
    case 0x3F00:
      master_mode = !master_mode;
      *handled = 1;
      break;
    case 0x4000:
      treewin_toggle_detail();
      *handled = 1;
      break;
    case 0x151A:
      // The command shell, in a terminal window of its own; the key goes on to the others.
      if (!exec_terminal_shell()) alert_printf(main_module_string(MAIN_NO_TERMINAL));
      break;
    default: break;
  }
  return 1;
}

namespace {

int quit_questions(void) {
  for (WINDOW_RECORD *record = win_list; record; record = record->next) {
    int id = record->id;
    if (record->open_count <= 0 || !record->callbacks.wc_close_query) continue;
    if ((id == 5 || id == 6 || id == 7 || id == 12 || id == 16) && !win_close(record, 0)) return 0;
  }
  for (int n = 0; DESK_GROUP *icon = resource_icon_at(n); n++) {
    RSC_DOC *doc = resource_icon_doc(icon);
    if (!doc || !(doc->modified || doc->names_modified)) continue;
    int has_data = 0;
    for (RSC_ENTRY *entry = doc->ring.next; entry != &doc->ring && !has_data; entry = entry->next)
      has_data = entry->kind >= 4 || entry->data.ptr != nullptr;
    if (!has_data) continue;
    const char *format = main_module_string(MAIN_QUIT_QUESTION);
    char *name = alert_escape_name(rsc_base_name(doc->title), alert_arg_room(format, 1));
    int answer = alert_printf(format, name ? name : "");
    mem_free(name);
    if (answer == 1) {
      char path[PATH_MAX_LEN];
      int cut = 0;
      path_copy(path, doc->path, &cut);
      if (cut || !doc_save(icon, path)) return 0;
      // A document without a path goes through Save as, whose result is not the save's own.
      if (doc->modified) return 0;
    } else if (answer != 2) {
      return 0;
    }
  }
  return 1;
}

}  // namespace

int quit_query(void) {
  // An end agreed already (the frame's close after the quit question) asks nothing again.
  if (app_quitting()) return 1;
  if (!quit_questions()) {
    app_quit_refused();
    return 0;
  }
  // The documents keep their flags: the mark tells the close questions that the end is agreed.
  app_quit_agreed();
  return 1;
}
