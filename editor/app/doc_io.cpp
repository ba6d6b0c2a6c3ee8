// Opening, creating, merging, saving, exporting and abandoning resources.
#include "editor/app/doc_io.h"

#include <cstring>

#include "editor/app/desk_icons.h"
#include "editor/app/dirwin.h"
#include "editor/app/docwin.h"
#include "editor/app/host_gui.h"
#include "editor/app/main_menu.h"
#include "editor/app/modules/docwin_module.h"
#include "editor/app/modules/open_module.h"
#include "editor/core/doc_windows.h"
#include "editor/core/editor_msg.h"
#include "editor/core/find_state.h"
#include "gem/objects/alert.h"
#include "gem/window/fsel.h"
#include "gem/window/mouse_shape.h"
#include "gem/window/win_close.h"
#include "gem/window/win_record.h"
#include "output/driver.h"
#include "output/listing.h"
#include "resource/doc.h"
#include "resource/host.h"
#include "resource/rsc_read.h"
#include "support/dir.h"
#include "support/errcode.h"
#include "support/file.h"
#include "support/mem.h"
#include "support/path.h"

namespace {

// A missing module string becomes an empty text, so titles and alert formats taken from here are
// never null.
const char *text(int n) {
  const char *t = open_module_string(n);
  return t ? t : "";
}

// Copies src into a path buffer; a path that does not fit is refused with a message.
int path_take(char *buffer, const char *src) {
  // A null src counts as an empty path. On 0 the message has already been shown and the buffer may
  // hold a shortened path, so callers must stop there.
  int cut = 0;
  path_copy(buffer, src ? src : "", &cut);
  if (!cut) return 1;
  gui_path_too_long(src);
  return 0;
}

// The resource icon whose document has this path.
DESK_GROUP *icon_of_path(const char *path) {
  for (int n = 0; DESK_GROUP *icon = resource_icon_at(n); n++) {
    RSC_DOC *doc = resource_icon_doc(icon);
    // A document without a path is skipped. path_icmp is true for equal paths, the opposite of
    // strcmp.
    if (doc && doc->path[0] && path_icmp(doc->path, path)) return icon;
  }
  return nullptr;
}

bool is_folder(const char *path) {
  DOS_XATTR info;
  return dos_stat(path, &info) == 0 && info.is_folder;
}

// The error goes back to the caller as well, because resource_path_resolve tries another name only
// after -11 and stops at any other code.
int exists(const char *path, ERRCODE *error) {
  *error = file_size(path, -1, nullptr);
  return *error == 0;
}

}  // namespace

void cmd_open(void) {
  // The window that owns the selection opens it in its own way; the file selector comes up only
  // without such a window or without its callback.
  WINDOW_RECORD *owner = win_sel_owner;
  if (owner && owner->callbacks.wc_sel_action) {
    owner->callbacks.wc_sel_action(owner, &win_selection, 0, 2);
    return;
  }
  cmd_open_resource();
}

void cmd_open_resource(void) {
  char pattern[PATH_MAX_LEN] = "*.rsc";
  fsel_input(pattern, FSEL_NAME_REQUIRED, text(OPEN_LOAD_TITLE), open_file_chosen, nullptr);
}

void open_file_chosen(const char *path, void *) {
  // A null path means that nothing was chosen.
  if (path) gui_open_resource(0, path, 1);
}

// Finds the file meant by a name and puts its full path in path, which must hold PATH_MAX_LEN
// characters. "MENU" is tried as it stands, then as "MENU.rsx", then as "MENU.rsc"; "MENU.TXT" is
// tried as it stands, then as "MENU.rsc". On 0 the path is unchanged, so the caller can still show
// or create the name as it was given.
int resource_path_resolve(char *path, int alerts) {
  int cut = 0;
  ERRCODE error;
  char tried[PATH_MAX_LEN];
  path_copy(tried, path);
  if (!exists(tried, &error) && error == -11) {
    const char *name = path_basename(tried);
    if (std::strchr(name, '.')) {
      path_set_ext(tried, "rsc", &cut);
      exists(tried, &error);
    } else {
      path_add_ext(tried, "rsx", &cut);
      if (!exists(tried, &error) && error == -11) {
        path_set_ext(tried, "rsc", &cut);
        exists(tried, &error);
      }
    }
  }
  // A name cut short may match some other file, so even a successful try counts as not found.
  if (cut) error = -11;
  if (error != 0) {
    // -11 and -12 stay silent here even with alerts on; gui_open_resource then asks whether to
    // create the file.
    if (alerts && error != -11 && error != -12) host_alert_cant_open(path);
    return 0;
  }
  path_full_oem(tried, &cut);
  if (cut) {
    gui_path_too_long(path);
    return 0;
  }
  std::strcpy(path, tried);
  return 1;
}

// Without force_new, the first open window of the icon in list order is topped instead of opening
// a second one.
WINDOW_RECORD *docwin_show(DESK_GROUP *icon, int force_new) {
  if (!force_new) {
    for (WINDOW_RECORD *record = win_list; record; record = record->next) {
      // A dialog window of the document's entries is no view of the document.
      if (record->owner_icon == icon && record->open_count > 0 && record->id != WIN_ID_DIALOG) {
        win_top(record);
        return record;
      }
    }
  }
  return docwin_open(icon);
}

// Returns 1 only when a document window is shown. A document already open is brought forward, a
// missing file can be created after a question, and an empty name starts the file selector and
// returns 0 at once.
int gui_open_resource(int, const char *given, int alerts) {
  if (!given || !given[0]) {
    cmd_open_resource();
    return 0;
  }
  char path[PATH_MAX_LEN];
  if (!path_take(path, given)) return 0;
  // The search for an open document works on a copy and without alerts: path must keep the given
  // name for the folder check, and the second resolve reports the errors.
  char resolved[PATH_MAX_LEN];
  std::strcpy(resolved, path);
  if (resource_path_resolve(resolved, 0)) {
    if (DESK_GROUP *open = icon_of_path(resolved)) {
      desk_select_icon(open->first, 1, 0);
      docwin_show(open, 0);
      desk_deselect_icon(open->first, 1, 0);
      return 1;
    }
  }
  int create = 0;
  if (is_folder(path)) {
    // A folder of a resource's name is no resource, nor one to make.
    const char *format = text(OPEN_NOT_A_FILE);
    char *name = alert_escape_name(path, alert_arg_room(format, 1));
    alert_printf(format, name ? name : "");
    mem_free(name);
    return 0;
  }
  if (!resource_path_resolve(path, alerts)) {
    const char *format = text(OPEN_ASK_CREATE);
    char *name = alert_escape_name(path, alert_arg_room(format, 1));
    int answer = alert_printf(format, name ? name : "");
    mem_free(name);
    if (answer != 1) return 0;
    create = 1;
    // The new file is to be where it was named: the document takes that full path, so that
    // Save writes it there.
    int cut = 0;
    path_full_oem(path, &cut);
    if (cut) {
      gui_path_too_long(given);
      return 0;
    }
  }
  int16_t x, y;
  // The place is given up with desk_pos_pop only on the two paths that succeed; a failed load
  // returns without it.
  if (!desk_new_icon_place(&x, &y)) return 0;
  const char *file_name = path_basename(path);
  DESK_GROUP *icon = desk_add_icon(1, DESK_DOCUMENT, x, y, file_name, path);
  if (!icon) return 0;
  RSC_DOC *doc = resource_icon_doc(icon);
  window_menu_docs();
  desk_select_icon(icon->first, 1, 0);
  if (create) {
    // There is no file to read yet, so the document is marked loaded by hand; otherwise
    // doc_ensure_loaded would try to load it.
    doc->loaded = 1;
    desk_pos_pop();
    docwin_show(icon, 1);
    return 1;
  }
  if (host_load_resource(doc, path)) {
    desk_pos_pop();
    docwin_show(icon, 1);
    return 1;
  }
  // The icon was added before loading, because the load needs its document, and has to go again
  // when the load fails.
  desk_remove_icon(icon, 1, 1);
  return 0;
}

// Unlike gui_open_resource, this takes the path as it is, looks for no other extension and asks
// nothing. It fails when no saved place is left.
int doc_open_at_saved_place(const char *path) {
  GRECT place = {0, 0, 0, 0};
  char file[PATH_MAX_LEN];
  if (!path_take(file, path) || !desk_pos_peek(&place, 0)) return 0;
  DESK_GROUP *icon = desk_add_icon(1, DESK_DOCUMENT, place.g_x, place.g_y, path_basename(file), file);
  if (!icon) return 0;
  window_menu_docs();
  desk_select_icon(icon->first, 1, 0);
  // The place is used up before the load, so it is gone even when the file cannot be read.
  desk_pos_pop();
  if (!host_load_resource(resource_icon_doc(icon), file)) {
    desk_remove_icon(icon, 1, 1);
    return 0;
  }
  docwin_show(icon, 1);
  return 1;
}

void doc_new_cmd(void) {
  int16_t x, y;
  if (!desk_new_icon_place(&x, &y)) return;
  // The icon gets a name but no path, so doc_save has to ask where to write.
  DESK_GROUP *icon = desk_add_icon(1, DESK_DOCUMENT, x, y, "NONAME", nullptr);
  if (!icon) return;
  window_menu_docs();
  resource_icon_doc(icon)->loaded = 1;
  desk_select_icon(icon->first, 1, 0);
  desk_pos_pop();
  docwin_show(icon, 1);
}

namespace {

// The document a merge goes into, while its file selector runs.
DESK_GROUP *merge_target = nullptr;

}  // namespace

// The result is always 0, whatever is chosen: the merging itself happens in merge_resource_cb,
// which gets the icon as its data.
int cmd_merge_resource(DESK_GROUP *icon, char *path) {
  char pattern[PATH_MAX_LEN];
  if (!path_take(pattern, path)) return 0;
  path_dirname(pattern);
  int cut = 0;
  path_append(pattern, "*.rsc", &cut);
  if (cut) {
    gui_path_too_long(path);
    return 0;
  }
  merge_target = icon;
  fsel_input(pattern, FSEL_NAME_REQUIRED, text(OPEN_MERGE_TITLE), merge_resource_cb, icon);
  merge_target = nullptr;
  return 0;
}

void merge_resource_cb(const char *path, void *data) {
  DESK_GROUP *icon = static_cast<DESK_GROUP *>(data);
  RSC_DOC *target = resource_icon_doc(icon);
  if (!path || !target || !doc_ensure_loaded(target)) return;
  mouse_shape(3);
  // The chosen file is loaded into a temporary document, which is freed below whether or not the
  // load and the merge worked.
  RSC_DOC *source = doc_new(path, path_basename(path));
  if (source && rsc_load(source, path, DOC_LOAD_OPTIONS)) {
    if (doc_merge(target, source, 0) == 1) host_msg_duplicates_removed(path);
  }
  if (source) doc_free(source, 1);
  doc_refresh_windows(0, target, nullptr, 1);
  desk_deselect_icon(icon->first, 1, 0);
  mouse_shape(-3);
}

// A path given by the caller goes before the document's own. With neither, the work passes to
// doc_save_as, whose 0 does not tell whether a file was written.
int doc_save(DESK_GROUP *icon, char *path) {
  RSC_DOC *doc = resource_icon_doc(icon);
  if (!doc) return 0;
  if (!doc->path[0] && (!path || !path[0])) return doc_save_as(icon, path);
  return host_generate_outputs(doc, path && path[0] ? path : doc->path);
}

int doc_save_as(DESK_GROUP *icon, char *path) {
  RSC_DOC *doc = resource_icon_doc(icon);
  if (!doc) return 0;
  char buffer[PATH_MAX_LEN];
  // The selector starts with the document's path, or with its title when it has none.
  if (!path_take(buffer, doc->path[0] ? doc->path : doc->title)) return 0;
  (void)path;
  // A save dialog; the saving asks its own question before it replaces a file.
  fsel_input(buffer, FSEL_NAME_REQUIRED | FSEL_SAVE | FSEL_OWN_QUESTION, docwin_module_string(DW_TITLE_SAVE_AS),
             doc_save_as_chosen, icon);
  return 0;
}

void doc_save_as_chosen(const char *path, void *icon) {
  RSC_DOC *doc = resource_icon_doc(static_cast<DESK_GROUP *>(icon));
  if (path && doc) host_generate_outputs(doc, path);
}

int doc_export_strings(DESK_GROUP *icon, char *) {
  RSC_DOC *doc = resource_icon_doc(icon);
  if (!doc) return 0;
  char buffer[PATH_MAX_LEN];
  if (!path_take(buffer, doc->path[0] ? doc->path : doc->title)) return 0;
  int cut = 0;
  // The suggested name is the document's with another extension, "MENU.RSC" giving "MENU.txt".
  path_set_ext(buffer, "txt", &cut);
  if (cut) {
    gui_path_too_long(buffer);
    return 0;
  }
  fsel_input(
      buffer, FSEL_NAME_REQUIRED | FSEL_SAVE, docwin_module_string(DW_TITLE_EXPORT),
      [](const char *chosen, void *data) {
        // The data here is the document itself, not its icon as in doc_save_as.
        if (chosen) doc_export_strings_write(static_cast<RSC_DOC *>(data), chosen);
      },
      doc);
  return 0;
}

int doc_export_strings_write(RSC_DOC *doc, const char *path) {
  mouse_shape(3);
  int result = doc_ensure_loaded(doc) ? text_list_write(doc, path) : 0;
  mouse_shape(-3);
  return result;
}

// Goes back to the file's contents. Returns 1 only when the fresh document has taken the old one's
// place; without changes, on a refusal or after a failed load it returns 0 and the old document
// stays.
int doc_abandon(DESK_GROUP *icon, char *) {
  RSC_DOC *doc = resource_icon_doc(icon);
  if (!doc || !(doc->modified || doc->names_modified)) return 0;
  if (alert_printf(docwin_module_string(DW_ASK_ABANDON)) != 1) return 0;
  char path[PATH_MAX_LEN];
  if (!path_take(path, doc->path)) return 0;
  // The file is read into a document of its own first: when it can no longer be read, the
  // document on the icon keeps every change.
  RSC_DOC *fresh = doc_new(path, doc->title);
  if (!fresh) return 0;
  if (!host_load_resource(fresh, path)) {
    doc_free(fresh, 1);
    return 0;
  }
  // Windows, parked objects and the search may still refer to the old document, so all of them are
  // dealt with before doc_free.
  win_close_tree(icon);
  win_records_recycle();
  parked_objects_forget(doc, nullptr);
  // A search of the old document cannot go on in the fresh one.
  find_forget_doc(doc);
  // The icon stays and only its document changes; this must come before docwin_show, which opens
  // the window from the icon.
  icon->payload = fresh;
  doc_free(doc, 1);
  host_doc_renamed(fresh);
  docwin_show(icon, 1);
  return 1;
}

// Every save comes through here, from doc_save with a known path or from the selector's callback.
// The result is that of out_save_all, or 0 when the document does not load.
int host_generate_outputs(RSC_DOC *doc, const char *path) {
  mouse_shape(3);
  int result = 0;
  if (doc_ensure_loaded(doc)) {
    result = out_save_all(doc, path);
    // The folder's windows are refreshed whatever out_save_all returned. A relative path names no
    // full folder to look for, so it is left out.
    if (path_is_absolute(path)) {
      char folder[PATH_MAX_LEN];
      if (path_take(folder, path)) {
        path_dirname(folder);
        dirwin_refresh_path(folder);
        shell_dir_changed(path);
      }
    }
    host_doc_renamed(doc);
  }
  mouse_shape(-3);
  return result;
}
