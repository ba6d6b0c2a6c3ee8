// The main menu, the function keys, the Ctrl keys and the quit question.
#include "editor/app/main_menu.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "editor/app/desk_icons.h"
#include "editor/app/doc_io.h"
#include "editor/app/docwin.h"
#include "editor/app/modules/main_module.h"
#include "editor/app/namerule.h"
#include "editor/app/partsbox.h"
#include "editor/app/settings_file.h"
#include "editor/core/app_quit.h"
#include "editor/core/doc_windows.h"
#include "editor/core/editor_msg.h"
#include "editor/core/entry_editors.h"
#include "editor/core/safety.h"
#include "editor/core/winpos.h"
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

RSC_DOC *icon_doc(DESK_GROUP *icon) {
  return icon && icon->kind == DESK_DOCUMENT ? static_cast<RSC_DOC *>(icon->payload) : nullptr;
}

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
int not_built_one(DESK_GROUP *, char *) { return editor_not_implemented(), 0; }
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
    path_copy(path, icon_doc(group)->path, &cut);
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
  put(ABOUT_COMPILED, "Feb  8 2015");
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

RSC_ENTRY *top_testable_entry(WINDOW_RECORD *window) {
  if (!window || window->open_count <= 0 || window->id > 16) return nullptr;
  // The tests of entries come with the entry editors.
  return nullptr;
}

void main_menu_update(WINDOW_RECORD *) {
  app_quit_called_off();
  WINDOW_RECORD *top = win_get_top();
  WINDOW_RECORD *desktop = win_find_desktop();
  int no_window = !top || top->open_count <= 0 || (top == desktop && settings.no_desktop);
  enable(M_CLOSE, !no_window);
  enable(M_CLOSE_WINDOW, !no_window);
  desk_set_icon_pos(FK_CLOSE, !no_window);
  int parts = !no_window && top->tool_tree && top->tool_place != 3 && top != desktop;
  enable(M_SHOW_PARTS, parts);
  check(M_SHOW_PARTS, parts && top->tool_place != 0);
  enable(M_CYCLE, open_windows() > 1);
  enable(M_SHOW_MENU, 0);
  check(M_SHOW_MENU, 0);
  desk_set_icon_pos(FK_TEST, top_testable_entry(top) != nullptr);

  int selected = 0;
  DESK_GROUP *icon =
      win_sel_owner && win_sel_owner == desktop ? first_selected_resource(&selected) : current_resource_icon(0);
  RSC_DOC *doc = icon_doc(icon);
  for (int item : {M_SAVE, M_SAVE_AS, M_OUTPUT, M_NAMERULES, M_EXTTYPES, M_EXPORT, M_IMPORT, M_FIND})
    enable(item, doc != nullptr);
  enable(M_MERGE, doc && selected < 2);
  enable(M_ABANDON, doc && doc->path[0] && (doc->modified || doc->names_modified));
  enable(M_FIND_NEXT, 0);
  desk_set_icon_pos(FK_SAVE, doc != nullptr);
  desk_set_icon_pos(FK_SEARCH, doc != nullptr);
  int two = resource_icon_count() >= 2;
  enable(M_COMPARE, two);
  desk_set_icon_pos(FK_COMPARE, two);

  check(M_SNAP_X, settings.snapx != 0);
  check(M_SNAP_Y, settings.snapy != 0);
  check(M_AUTOSIZE, settings.autosize != 0);
  check(M_EDIT_NOW, settings.editobjs != 0);
  SB_RECORD *bar = desktop ? sb_get(desktop) : nullptr;
  enable(M_STATUS_LINE, bar != nullptr);
  check(M_STATUS_LINE, bar && bar->shown);
}

int main_menu_command(WINDOW_RECORD *, int item) {
  if (item >= M_DOC1 && item <= M_DOC9) {
    if (DESK_GROUP *icon = resource_icon_at(item - M_DOC1)) docwin_show(icon, 0);
    return 1;
  }
  switch (item) {
    case M_ABOUT: about_dialog(); break;
    case M_OPEN: cmd_open(); break;
    case M_NEW: doc_new_cmd(); break;
    case M_SAVE: for_selected_resources(save_one); break;
    case M_SAVE_AS: for_selected_resources(save_as_one); break;
    case M_ABANDON: for_selected_resources(abandon_one); break;
    case M_MERGE: for_selected_resources(merge_one); break;
    case M_EXPORT: for_selected_resources(export_one); break;
    case M_INFO: show_info(); break;
    case M_OUTPUT:
    case M_EXTTYPES: for_selected_resources(not_built_one); break;
    case M_NAMERULES: for_selected_resources(namerules_one); break;
    case M_CANCEL:
      if (quit_query()) {
        settings.autosave = 0;
        return 0;
      }
      break;
    case M_QUIT: return 0;
    case M_CLOSE:
    case M_CLOSE_WINDOW:
      if (WINDOW_RECORD *top = win_get_top()) {
        win_close(top, item == M_CLOSE ? 0 : 1);
        if (item == M_CLOSE_WINDOW) win_records_recycle();
      }
      break;
    case M_CYCLE: win_top_last(); break;
    case M_TILE_H: win_arrange(2); break;
    case M_TILE_V: win_arrange(1); break;
    case M_CASCADE: win_arrange(4); break;
    case M_ARRANGE: win_arrange(3); break;
    case M_TREES: partsbox_trees_open(); break;
    case M_OBJECTS: partsbox_dialog_open(); break;
    case M_SNAP_X: toggle_snap(&settings.snapx, 1); break;
    case M_SNAP_Y: toggle_snap(&settings.snapy, 0); break;
    case M_AUTOSIZE: settings.autosize = !settings.autosize; break;
    case M_EDIT_NOW: settings.editobjs = !settings.editobjs; break;
    case M_STATUS_LINE:
      if (WINDOW_RECORD *desktop = win_find_desktop()) {
        SB_RECORD *bar = sb_get(desktop);
        if (bar && bar->shown)
          sb_destroy_window(desktop);
        else if (bar)
          sb_create_window(desktop);
        settings.statusbar = bar && bar->shown;
      }
      break;
    case M_LOAD_PROGRAM: cmd_load_program(); break;
    case M_EXEC_PROGRAM: cmd_execute_program(); break;
    case M_NEW_DESKTOP: cmd_new_desktop(); break;
    case M_SAVE_CONFIG: settings_save(1, nullptr, 0); break;
    case M_LOAD_CONFIG: cmd_load_config(); break;
    case M_SHOW_PARTS: toggle_parts(); break;
    case M_PROTECTION: protection_dialog(); break;
    case M_DEF_NAMERULES: namerule_dialog(nullptr); break;
    case M_FIND:
    case M_FIND_NEXT:
    case M_COMPARE:
    case M_BACKGROUND:
    case M_EXTENSIONS:
    case M_DEF_OUTPUT:
    case M_DEF_EXTTYPES:
    case M_OBJECT_DATA:
    case M_SETTINGS:
    case M_TOOLBAR: editor_not_implemented(); break;
    default: break;
  }
  return 1;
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
    case 0x4000: *handled = 1; break;
    default: break;
  }
  return 1;
}

int quit_query(void) {
  for (WINDOW_RECORD *record = win_list; record; record = record->next) {
    int id = record->id;
    if (record->open_count <= 0 || !record->callbacks.wc_close_query) continue;
    if ((id == 5 || id == 6 || id == 7 || id == 12 || id == 16) && !win_close(record, 0)) return 0;
  }
  for (int n = 0; DESK_GROUP *icon = resource_icon_at(n); n++) {
    RSC_DOC *doc = icon_doc(icon);
    if (!doc || !(doc->modified || doc->names_modified)) continue;
    int has_data = 0;
    for (RSC_ENTRY *entry = doc->ring.next; entry != &doc->ring && !has_data; entry = entry->next)
      has_data = entry->kind >= 4 || entry->data.ptr != nullptr;
    if (!has_data) continue;
    const char *format = main_module_string(MAIN_QUIT_QUESTION);
    char *name = alert_escape_arg(rsc_base_name(doc->title), alert_arg_room(format, 1));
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
  // The documents keep their flags: the mark tells the close questions that the end is agreed.
  app_quit_agreed();
  return 1;
}
