// The application start, its shut-down order and the files of the command line.
#include "editor/app/app_main.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "editor/app/desk_icons.h"
#include "editor/app/doc_io.h"
#include "editor/app/docwin.h"
#include "editor/app/entrydlg.h"
#include "editor/app/helpwin.h"
#include "editor/app/host_gui.h"
#include "editor/app/main_menu.h"
#include "editor/app/modules/main_module.h"
#include "editor/app/namerule.h"
#include "editor/app/partsbox.h"
#include "editor/app/settings_file.h"
#include "editor/core/app_quit.h"
#include "editor/core/doc_windows.h"
#include "editor/core/editor_msg.h"
#include "editor/core/editor_upcalls.h"
#include "editor/core/find_state.h"
#include "editor/core/winpos.h"
#include "editor/icons/iconed_open.h"
#include "editor/trees/alert_edit.h"
#include "editor/trees/frs_dialog.h"
#include "editor/trees/menuwin.h"
#include "editor/trees/objdlg.h"
#include "editor/trees/treewin.h"
#include "gem/desktop/desk.h"
#include "gem/desktop/statusbar.h"
#include "gem/objects/alert.h"
#include "gem/objects/edit_text.h"
#include "gem/vdi/screen.h"
#include "gem/vdi/settings.h"
#include "gem/window/event_loop.h"
#include "gem/window/frame.h"
#include "gem/window/helpview.h"
#include "gem/window/menu_bar.h"
#include "gem/window/mouse_shape.h"
#include "gem/window/win_layout.h"
#include "output/driver.h"
#include "output/outmod.h"
#include "resource/deffile.h"
#include "resource/look.h"
#include "support/exec.h"
#include "support/file.h"
#include "support/lang.h"
#include "support/path.h"

namespace {

// The command line, kept until its files are opened.
int arg_count = 0;
char **arg_vector = nullptr;

// The function-key bar's command codes, in key order F1 to F10.
const int16_t fkey_codes[10] = {1, 2, 3, 4, 100, 102, 0, 108, 106, 5};

}  // namespace

void app_install(void) {
  editor_upcalls = editor_upcalls_inert();
  editor_upcalls.docwin_rebuild = docwin_rebuild;
  editor_upcalls.docwin_set_title = docwin_set_title;
  editor_upcalls.docwin_open_entry = docwin_open_entry;
  editor_upcalls.docwin_open = docwin_open;
  editor_upcalls.entry_dialog = entrydlg_edit;
  editor_upcalls.window_menu = main_menu_window_menu;
  editor_upcalls.picture_path = desk_picture_path;
  editor_upcalls.picture_icon_add = desk_add_picture_icon;
  find_reset();
  trees_install();
  menuwin_install();
  icons_install();
  alert_edit_install();
  frs_install();
  helpwin_install();
}

void host_init_hooks(const char *) {
  app_install();
  out_fill_drivers();
  look_interface.look_id = 1;
  look_interface.languages = "en;de";
  int language = lang_index_in_list(lang_user_default(), look_interface.languages);
  look_interface.language = language < 0 ? 0 : language;
  // The settings keep the language the interface speaks, until a settings file names another.
  settings.language = static_cast<int16_t>(language < 0 ? 0 : lang_user_default());
  gui_host_install();
}

int app_user_folder(char *buffer) {
  const char *config = std::getenv("XDG_CONFIG_HOME");
  int cut = 0;
  if (config && config[0]) {
    path_copy(buffer, config, &cut);
  } else {
    const char *home = std::getenv("HOME");
    if (!home || !home[0]) return 0;
    path_copy(buffer, home, &cut);
    path_append(buffer, ".config", &cut);
  }
  path_append(buffer, "Varn", &cut);
  return !cut;
}

int app_main(int argc, char **argv) {
  arg_count = argc;
  arg_vector = argv;
  settings_load_startup(0, nullptr, 0);
  char folder[PATH_MAX_LEN];
  if (app_user_folder(folder)) {
    dos_mkdir_path(folder);
    path_set_home(folder);
  }
  if (frame_create()) {
    win_set_close_all_hook(quit_query);
    helpview_set_base("varn");
    desk_set_close_hooks(main_window_init, nullptr);
    if (doc_palette_init() && objdlg_module_init()) {
      edit_set_validate_hook(name_validate_hook);
      proc_init();
      win_set_layout_hooks(app_settings_hook, app_restore_window);
      alert_init();
      outmod_register_builtin();
      event_loop();
    }
  }
  mouse_shape(3);
  objdlg_module_exit();
  outmod_free_all();
  doc_palette_exit();
  companion_rsc_free();
  path_set_home(nullptr);
  mouse_shape(-2);
  return 0;
}

int app_settings_hook(int flag, WIN_LAYOUT_REC *records, int count) {
  if (flag == 0) {
    win_set_idle_hook(app_open_cmdline_files);
    win_layout_swap(records, count);
    // The files named on the command line open whatever the settings file puts on the desktop.
    settings_keep_icon_room(arg_count - 1);
    int read = settings_load_startup(1, records, count);
    settings_keep_icon_room(0);
    win_layout_swap(records, count);
    if (!read) return 0;
    desk_create();
    return 1;
  }
  if (!settings.autosave || app_quit_keeps_settings_file()) return 1;
  win_layout_swap(records, count);
  // A settings file that cannot be written was reported where it failed; the end goes on,
  // since the windows are closed already and the question of the documents was answered.
  settings_save(0, records, count);
  win_layout_swap(records, count);
  return 1;
}

namespace {

// The editor of the entry a saved owner code names, opened as the document window opens it and
// tied to the document's icon; nest raises its open count, so that an ordinary close leaves the
// document window in its place, as when the editor was opened from one.
WINDOW_RECORD *restore_entry_window(int32_t code, int nest) {
  uint32_t bits = static_cast<uint32_t>(code);
  DESK_GROUP *icon = resource_icon_at(static_cast<int>(bits & 0xFFFF));
  RSC_DOC *doc = resource_icon_doc(icon);
  if (!doc || !doc_ensure_loaded(doc)) return nullptr;
  RSC_ENTRY *entry = rsc_find_entry(doc, (bits >> 16) & 0xFFF, static_cast<int>(bits >> 28));
  if (!entry) return nullptr;
  WINDOW_RECORD *window = docwin_open_entry(nullptr, entry);
  if (!window || window != entry->window) return nullptr;
  window->owner_icon = icon;
  if (nest) window->open_count++;
  return window;
}

}  // namespace

int app_restore_window(int ask, int id, WINDOW_RECORD *window, int32_t *code) {
  if (ask) {
    *code = static_cast<int32_t>(win_position_code(window));
    return 1;
  }
  // Windows tied to documents come back only when no file was named.
  if ((id == 2 || id == 3 || id == 4 || id == 7 || id == 16 || id == 17) && arg_count > 1) return 0;
  switch (id) {
    case 2:
      if (DESK_GROUP *icon = resource_icon_at(*code & 0xFFFF)) return docwin_show(icon, 1) != nullptr;
      return 0;
    case 3:
    case 4: return restore_entry_window(*code, 1) != nullptr;
    case 13: return partsbox_trees_open() != nullptr;
    case 14: return partsbox_menu_open() != nullptr;
    case 15: return partsbox_dialog_open() != nullptr;
    case 17: return restore_entry_window(*code, 1) != nullptr;
    // The pixel editor has a window of its own: its close leaves no document window behind.
    case 7:
    case 16: return restore_entry_window(*code, 0) != nullptr;
    default: return 0;
  }
}

void app_open_cmdline_files(void) {
  // The desktop window opened before its tree was in place: it is drawn anew with the tree.
  desk_redraw();
  helpview_set_base("varn");
  win_records_recycle();
  for (int i = 1; i < arg_count; i++) {
    char path[PATH_MAX_LEN];
    int cut = 0;
    path_copy(path, arg_vector[i], &cut);
    if (cut) {
      gui_path_too_long(arg_vector[i]);
      continue;
    }
    // A name file stands for the resource file of the same name.
    const char *name = path_basename(path);
    const char *dot = std::strrchr(name, '.');
    if (dot && (std::strcmp(dot, ".vnf") == 0 || std::strcmp(dot, ".VNF") == 0)) path_set_ext(path, "rsc");
    gui_open_resource(0, path, 0);
  }
  arg_count = 0;
}

void main_window_init(WINDOW_RECORD *window) {
  if (window && !sb_get(window)) {
    if (SB_RECORD *bar = sb_create(window, 1, 100, 5)) bar->shown = settings.statusbar;
  }
  OBJECT *menu = main_module_tree(MAIN_MENU);
  if (menu) {
    for (int item : {(int)M_EXPORT, (int)M_IMPORT, M_IMPORT + 1, (int)M_ARRANGE, (int)M_TOOLBAR})
      menu[item].ob_flags |= OF_HIDETREE;
    if (!window || !sb_get(window)) menu[M_STATUS_LINE].ob_flags |= OF_HIDETREE;
  }
  if (!desk.tree) desk.template_tree = main_module_tree(MAIN_DESK);
  // The editor's icons, numbered as the desktop icons and the document window name them.
  if (OBJECT *icons = main_module_tree(MAIN_ICONS)) {
    desk.icon_tree = icons;
    desk.trash_icon = MI_RUBBISH;
    desk.printer_icon = MI_PRINTER;
    desk.drive_icon = MI_DRIVE;
    desk_icon_indexes = {MI_FOLDER, MI_PROGRAM, MI_RESOURCE, MI_PICTURE};
  }
  int16_t *codes = desk_set_background_hook(fkey_command);
  for (int k = 0; k < 10; k++) codes[k] = fkey_codes[k];
  desk_icons_install();
  if (window) {
    menu_bar_set(window, menu, main_menu_command);
    window->callbacks.wc_closed = nullptr;
    window->callbacks.wc_menu_update = main_menu_update;
    window->callbacks.wc_menu_command = main_menu_command;
  }
  window_menu_docs();
  desk_set_drop_hook(main_key_shortcut);
}
