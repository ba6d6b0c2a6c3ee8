// The editor's host functions: the progress box, the overwrite question, the load and save
// alerts and the editor-window requests of the resource library.
#include "editor/app/host_gui.h"

#include <cstdint>
#include <cstring>
#include <initializer_list>

#include "editor/app/doc_io.h"
#include "editor/app/docwin.h"
#include "editor/app/entrydlg.h"
#include "editor/app/modules/host_module.h"
#include "editor/core/doc_windows.h"
#include "editor/core/editor_msg.h"
#include "editor/core/entry_editors.h"
#include "editor/core/find_state.h"
#include "editor/core/name_balloon.h"
#include "editor/trees/obj_move.h"
#include "gem/dialog/dlg.h"
#include "gem/dialog/dlgwin.h"
#include "gem/draw/obj_place.h"
#include "gem/draw/obj_tree.h"
#include "gem/objects/alert.h"
#include "gem/vdi/settings.h"
#include "gem/window/fsel.h"
#include "gem/window/mouse_shape.h"
#include "gem/window/win_close.h"
#include "gem/window/win_record.h"
#include "gem/window/win_tree.h"
#include "output/include.h"
#include "resource/doc.h"
#include "resource/host.h"
#include "resource/outfile.h"
#include "resource/rsc_build.h"
#include "resource/tree.h"
#include "support/alert_form.h"
#include "support/lang.h"
#include "support/log.h"
#include "support/mem.h"
#include "support/path.h"
#include "support/str.h"

namespace {

// The progress box: its open flag, its dialog window and the path given last.
struct PROGRESS_BOX {
  int open;
  DLGWIN_SLOT *slot;
  char path[PATH_MAX_LEN];
};
PROGRESS_BOX progress = {};

// The status line of each step: the library's step numbers and the module's texts.
// clang-format off
const int step_texts[16] = {
    HOST_STEP_NAMES,    HOST_STEP_BUILD,    HOST_STEP_WRITE,     HOST_STEP_USERBLKS,
    HOST_STEP_STRINGS,  HOST_STEP_IMAGES,   HOST_STEP_FRSTRS,    HOST_STEP_BITBLKS,
    HOST_STEP_FRIMGS,   HOST_STEP_ICONBLKS, HOST_STEP_CICONBLKS, HOST_STEP_TEDINFOS,
    HOST_STEP_CICONS,   HOST_STEP_OBJECTS,  HOST_STEP_TREES,     HOST_STEP_BUBBLE,
};
// clang-format on

const char *module_text(int n) {
  const char *text = host_module_string(n);
  return text ? text : "";
}

// Writes a text into a tree's text object (cut to its buffer) in the interface language.
void set_object_text(OBJECT *tree, int object, const char *text) {
  if (!tree) return;
  TEDINFO *ted = tree[object].ob_spec.tedinfo;
  if (!ted || !ted->te_ptext || ted->te_txtlen < 1) return;
  char *picked = lang_pick_dup(text, ui_language());
  std::strncpy(ted->te_ptext, picked ? picked : text, static_cast<size_t>(ted->te_txtlen - 1));
  ted->te_ptext[ted->te_txtlen - 1] = 0;
  mem_free(picked);
}

void redraw_progress_object(int object) {
  if (!progress.open || !progress.slot) return;
  OBJECT *tree = host_module_tree(HOST_PROGRESS);
  obj_draw_tree(&progress.slot->look, nullptr, progress.slot->ws, tree, object, 0);
}

// File names and user texts go into alerts escaped, as arguments; the texts of one alert share
// the room that the format in the interface language leaves them (its numbers take at most
// number_chars together), so that all of them fit with the alert's closing brackets. The first
// `names` texts are names of the system (paths), which are shown in the interface's set.
struct ALERT_TEXTS {
  char *text[3];
};

ALERT_TEXTS alert_texts(const char *format, std::initializer_list<const char *> texts, size_t number_chars, int names) {
  ALERT_TEXTS shared = {};
  char *variant = lang_pick_dup(format, ui_language());
  size_t room = alert_arg_share(variant ? variant : format, static_cast<int>(texts.size()), number_chars);
  mem_free(variant);
  int n = 0;
  for (const char *text : texts) {
    shared.text[n] = n < names ? alert_escape_name(text, room) : alert_escape_arg(text, room);
    n++;
  }
  return shared;
}

const char *text_of(const ALERT_TEXTS &shared, int n) { return shared.text[n] ? shared.text[n] : ""; }

void alert_texts_free(ALERT_TEXTS *shared) {
  for (char *text : shared->text) mem_free(text);
}

// The most characters a 16-bit and a 32-bit number take in "%d" and "%ld".
constexpr size_t SHORT_CHARS = 6, LONG_CHARS = 11;

int show1(int text, const char *arg) {
  const char *format = module_text(text);
  ALERT_TEXTS shared = alert_texts(format, {arg}, 0, 1);
  int button = alert_printf(format, text_of(shared, 0));
  alert_texts_free(&shared);
  return button;
}

// An alert of the module without arguments.
int show_plain(int text) { return alert_printf(module_text(text)); }

// The overwrite dialog as the program runs it: both fields show the old name, Append follows
// the caller, Overwrite needs a name.
struct OVERWRITE_RUN {
  const char *old_name;
  int append_allowed;
};
OVERWRITE_RUN overwrite_run = {};

void overwrite_init(DLG_STATE *state) {
  OBJECT *tree = state->tree;
  set_object_text(tree, OVW_OLD_NAME, "");
  set_object_text(tree, OVW_NEW_NAME, "");
  // The file's name as the system names it, in the dialog's character set.
  for (int object : {OVW_OLD_NAME, OVW_NEW_NAME}) {
    TEDINFO *ted = tree[object].ob_spec.tedinfo;
    str_from_utf8(ted->te_ptext, static_cast<size_t>(ted->te_txtlen), overwrite_run.old_name);
  }
  if (overwrite_run.append_allowed)
    tree[OVW_APPEND].ob_state &= static_cast<uint16_t>(~OS_DISABLED);
  else
    tree[OVW_APPEND].ob_state |= OS_DISABLED;
}

int16_t overwrite_filter(DLG_STATE *state, int object) {
  if (object == OVW_OVERWRITE && state->tree[OVW_NEW_NAME].ob_spec.tedinfo->te_ptext[0] == 0) {
    name_balloon_missing_file_name(state, OVW_NEW_NAME);
    return -1;
  }
  return 0;
}

int run_overwrite_dialog(const char *old_name, char *new_name, int size, int append_allowed) {
  OBJECT *tree = host_module_tree(HOST_OVERWRITE);
  if (!tree) return OVW_CANCEL;
  overwrite_run = {old_name, append_allowed};
  DLG_STATE state;
  dlg_state_init(&state, tree, OVW_NEW_NAME, overwrite_init, nullptr);
  state.filter = overwrite_filter;
  state.cancel_object = OVW_CANCEL;
  overwrite_init(&state);
  int exit = dlg_run(&state) & 0x7FFF;
  // The name typed becomes a file's name: the system names its files in UTF-8. A name left as
  // it was shown is the old name itself (a character the dialog cannot show came back as '?').
  const char *typed = tree[OVW_NEW_NAME].ob_spec.tedinfo->te_ptext;
  char shown_old[256];
  str_from_utf8(shown_old, sizeof shown_old, old_name);
  if (std::strcmp(typed, shown_old) == 0)
    str_lcopy(new_name, static_cast<size_t>(size), old_name);
  else
    str_to_utf8(new_name, static_cast<size_t>(size), typed);
  if (exit != OVW_OVERWRITE && exit != OVW_APPEND) exit = OVW_CANCEL;
  return exit;
}

OVERWRITE_DIALOG_FN overwrite_dialog = run_overwrite_dialog;

// The library's table.
void h_progress_open(void) { gui_progress_open(); }
void h_progress_file(const char *path) { gui_progress_file(path); }
void h_progress_step(int step) { gui_progress_step(step); }
void h_progress_close(void) { gui_progress_close(); }

int first(int button) { return button == 1; }

int ask_swapped(const char *path, int pc_order) {
  (void)path;
  if (!settings.askswapped) return 1;
  return first(alert_printf(module_text(HOST_SWAPPED), pc_order ? "IBM PC" : "Atari"));
}
int ask_unknown_data(void) { return first(show_plain(HOST_UNKNOWN_DATA)); }
int ask_name_rules(void) { return first(show_plain(HOST_NAME_RULES)); }
int ask_rsm_multilayer(void) { return first(show_plain(HOST_RSM_MULTILAYER)); }
int ask_tree_problem(int tree_index, int object, uint16_t type, const char *) {
  return first(alert_printf(module_text(HOST_TREE_PROBLEM), (int16_t)tree_index, (int16_t)object, (unsigned)type));
}
int ask_cicon_problem(void) { return first(show_plain(HOST_CICON_PROBLEM)); }
int msg_tree_missing(int entry_index) {
  return first(alert_printf(module_text(HOST_TREE_MISSING), (int16_t)entry_index));
}
int msg_object_missing(long object, const char *tree_name) {
  const char *format = module_text(HOST_OBJECT_MISSING);
  ALERT_TEXTS shared = alert_texts(format, {tree_name}, LONG_CHARS, 0);
  int button = alert_printf(format, (long)(int32_t)object, text_of(shared, 0));
  alert_texts_free(&shared);
  return first(button);
}
int ask_over_64k(void) { return first(show_plain(HOST_OVER_64K)); }
int msg_length_differs(const char *tree_name, const char *object_name, int length_target, int length_merged) {
  const char *format = module_text(HOST_LENGTH_DIFFERS);
  ALERT_TEXTS shared = alert_texts(format, {object_name, tree_name}, 2 * SHORT_CHARS, 0);
  int button =
      alert_printf(format, text_of(shared, 0), text_of(shared, 1), (int16_t)length_target, (int16_t)length_merged);
  alert_texts_free(&shared);
  return first(button);
}
void msg_not_rsc(const char *) { show_plain(HOST_NOT_RSC); }
void msg_no_cicons(void) { show_plain(HOST_NO_CICONS); }
void msg_newer_definition(void) { show_plain(HOST_NEWER_DEFINITION); }
void msg_names_truncated(int max_length) { alert_printf(module_text(HOST_NAMES_TRUNCATED), (int16_t)max_length); }
void note_name_truncated(const char *) {}
void msg_rsm_comments(void) { show_plain(HOST_RSM_COMMENTS); }
void msg_read_errors(const char *path, const char *section) {
  const char *format = module_text(HOST_READ_ERRORS);
  ALERT_TEXTS shared = alert_texts(format, {path, section}, 0, 1);
  alert_printf(format, text_of(shared, 0), text_of(shared, 1));
  alert_texts_free(&shared);
}
void msg_bad_definition_file(const char *) { show_plain(HOST_BAD_DEFINITION); }
void msg_crc_mismatch(const char *path) { show1(HOST_CRC_MISMATCH, path_basename(path ? path : "")); }
void msg_string_crc(const char *path) { show1(HOST_STRING_CRC, path_basename(path ? path : "")); }
void msg_unknown_module(const char *path, const char *name, const char *second_name) {
  const char *format = module_text(HOST_UNKNOWN_MODULE);
  ALERT_TEXTS shared = alert_texts(format, {path_basename(path ? path : ""), name, second_name}, 0, 1);
  alert_printf(format, text_of(shared, 0), text_of(shared, 1), text_of(shared, 2));
  alert_texts_free(&shared);
}
void msg_warning(const char *text) { log_printf(LOG_ERROR, "%s", text ? text : ""); }

void doc_renamed_hook(RSC_DOC *doc) { doc_renamed(doc); }
// The editor windows of an object or an entry the library is about to free.
void entry_close_editor(OBJ_NODE *node) {
  if (!node || !node->window) return;
  WINDOW_RECORD *window = static_cast<WINDOW_RECORD *>(node->window);
  node->window = nullptr;
  if (win_is_record(window)) win_close(window, 1);
}
void entry_close_window(RSC_ENTRY *entry) {
  // The entry of Find's last hit goes away: the next step starts afresh.
  if (entry && entry == find_state.entry) find_restart();
  if (!entry || !entry->window) return;
  WINDOW_RECORD *window = static_cast<WINDOW_RECORD *>(entry->window);
  if (win_is_record(window)) entry_editor(entry->kind)->close(window, 1);
}
int type_icon(int kind) { return doc_type_icon(kind); }

// The library's file errors are the alerts' own error alerts.
void cant_open(const char *path) { alert_cant_open(path); }
void cant_create(const char *path) { alert_cant_create(path); }
void read_error(const char *path) { alert_read_error(path); }
void write_error(const char *path) { alert_write_error(path); }
void rename_error(const char *old_path, const char *new_path) { alert_rename_error(old_path, new_path); }

const HOST_HOOKS gui_hooks = {
    .progress_open = h_progress_open,
    .progress_file = h_progress_file,
    .progress_step = h_progress_step,
    .progress_close = h_progress_close,
    .ask_overwrite = gui_ask_overwrite,
    .ask_swapped = ask_swapped,
    .ask_unknown_data = ask_unknown_data,
    .ask_name_rules = ask_name_rules,
    .ask_rsm_multilayer = ask_rsm_multilayer,
    .ask_tree_problem = ask_tree_problem,
    .ask_cicon_problem = ask_cicon_problem,
    .msg_tree_missing = msg_tree_missing,
    .msg_object_missing = msg_object_missing,
    .ask_over_64k = ask_over_64k,
    .msg_length_differs = msg_length_differs,
    .msg_not_rsc = msg_not_rsc,
    .msg_no_cicons = msg_no_cicons,
    .msg_newer_definition = msg_newer_definition,
    .msg_names_truncated = msg_names_truncated,
    .note_name_truncated = note_name_truncated,
    .msg_rsm_comments = msg_rsm_comments,
    .msg_read_errors = msg_read_errors,
    .msg_bad_definition_file = msg_bad_definition_file,
    .msg_crc_mismatch = msg_crc_mismatch,
    .msg_string_crc = msg_string_crc,
    .msg_unknown_module = msg_unknown_module,
    .doc_renamed = doc_renamed_hook,
    .entry_close_editor = entry_close_editor,
    .entry_close_window = entry_close_window,
    .doc_type_icon = type_icon,
    .menu_layout_box = menu_layout_box,
    .vdi_char_cell = nullptr,
    .alert_is_alert_string = alert_is_alert_string,
    .obj_draw_userdef_default = nullptr,
    .alert_cant_open = cant_open,
    .alert_cant_create = cant_create,
    .alert_read_error = read_error,
    .alert_write_error = write_error,
    .alert_rename_error = rename_error,
    .alert_nyi_rle8 = nullptr,
    .msg_warning = msg_warning,
};

// 1 when the file of path can be opened for reading.
int file_exists(const char *path) {
  if (!io_open_quiet(path, "rb")) return 0;
  io_close(1);
  return 1;
}

}  // namespace

void gui_host_install(void) { host_set_hooks(&gui_hooks); }

const char *gui_progress_line(int step) { return step >= 0 && step < 16 ? module_text(step_texts[step]) : ""; }

void gui_progress_open(void) {
  if (progress.open) gui_progress_close();
  OBJECT *tree = host_module_tree(HOST_PROGRESS);
  if (!tree) return;
  GRECT place;
  obj_center(tree, &place);
  progress.slot = dlgwin_open_centered(&look_interface, tree);
  progress.open = progress.slot != nullptr;
}

void gui_progress_file(const char *path) {
  path_copy(progress.path, path ? path : "");
  OBJECT *tree = host_module_tree(HOST_PROGRESS);
  if (!tree) return;
  TEDINFO *ted = tree[PRG_FILE].ob_spec.tedinfo;
  str_from_utf8(ted->te_ptext, static_cast<size_t>(ted->te_txtlen), path_basename(progress.path));
  redraw_progress_object(PRG_FILE);
}

void gui_progress_step(int step) {
  OBJECT *tree = host_module_tree(HOST_PROGRESS);
  if (!tree) return;
  set_object_text(tree, PRG_STATUS, gui_progress_line(step));
  redraw_progress_object(PRG_STATUS);
}

void gui_progress_close(void) {
  if (progress.open && progress.slot) dlgwin_close(progress.slot);
  progress.open = 0;
  progress.slot = nullptr;
}

const char *gui_progress_file_text(void) {
  OBJECT *tree = host_module_tree(HOST_PROGRESS);
  return tree ? tree[PRG_FILE].ob_spec.tedinfo->te_ptext : "";
}

const char *gui_progress_status_text(void) {
  OBJECT *tree = host_module_tree(HOST_PROGRESS);
  return tree ? tree[PRG_STATUS].ob_spec.tedinfo->te_ptext : "";
}

OVERWRITE_DIALOG_FN gui_set_overwrite_dialog(OVERWRITE_DIALOG_FN dialog) {
  OVERWRITE_DIALOG_FN previous = overwrite_dialog;
  overwrite_dialog = dialog ? dialog : run_overwrite_dialog;
  return previous;
}

int gui_ask_overwrite(char *path, const char *ext, int append_allowed) {
  int cut = 0;
  char test[PATH_MAX_LEN];
  // The name a save will write is the one with the extension: that is the file asked about.
  path_copy(test, path, &cut);
  path_add_ext(test, ext ? ext : "", &cut);
  int button = OVW_OVERWRITE;
  while (!cut && file_exists(test)) {
    char old_name[256], typed[256];
    std::strncpy(old_name, path_basename(test), sizeof old_name - 1);
    old_name[sizeof old_name - 1] = 0;
    button = overwrite_dialog(old_name, typed, sizeof typed, append_allowed);
    if (button == OVW_CANCEL) return 0;
    if (button == OVW_APPEND && !append_allowed) button = OVW_OVERWRITE;
    char name[PATH_MAX_LEN];
    path_copy(name, typed, &cut);
    path_add_ext(name, ext ? ext : "", &cut);
    // Linux names differ by case: only the same bytes are the same file.
    if (cut || std::strcmp(name, old_name) == 0) break;
    char *base = path_basename(test);
    size_t folder = static_cast<size_t>(base - test);
    if (folder + std::strlen(name) >= PATH_MAX_LEN) {
      cut = 1;
      break;
    }
    std::strcpy(base, name);
  }
  if (cut) {
    gui_path_too_long(path);
    return 0;
  }
  std::strcpy(path, test);
  return button == OVW_APPEND ? 2 : 1;
}

int host_msg_duplicates_removed(const char *) { return show_plain(HOST_DUPLICATES); }

int doc_type_icon(int kind) {
  // The icons of the entry kinds 0 to 9 in the desktop's icon tree; the unknown one for others.
  static const int icons[10] = {17, 15, 11, 13, 19, 21, 23, 25, 26, 27};
  return kind >= 0 && kind < 10 ? icons[kind] : 17;
}

namespace {

RSC_ENTRY *lst_entry = nullptr;

void save_lst_chosen(const char *chosen, void *) {
  if (!chosen || !lst_entry) return;
  char path[PATH_MAX_LEN];
  int cut = 0;
  path_copy(path, chosen, &cut);
  if (cut) {
    gui_path_too_long(chosen);
    return;
  }
  int answer = gui_ask_overwrite(path, "lst", 1);
  if (answer == 0) return;
  if (!io_open(path, answer == 2 ? "a" : "w")) return;
  gui_progress_step(1);
  gui_progress_file(path);
  gui_progress_open();
  RSHDR32 header;
  RSC_SIZES sizes;
  doc_compute_sizes(lst_entry->doc, &header, &sizes, 1);
  int ok = inc_write_gfa_tree(lst_entry->doc, lst_entry);
  gui_progress_close();
  io_close(ok);
}

}  // namespace

int host_save_lst(RSC_ENTRY *entry) {
  if (!entry || !doc_ensure_loaded(entry->doc)) return 0;
  char pattern[PATH_MAX_LEN] = "*.lst";
  lst_entry = entry;
  fsel_input(pattern, FSEL_NAME_REQUIRED | FSEL_SAVE | FSEL_OWN_QUESTION, module_text(HOST_LST_TITLE), save_lst_chosen,
             nullptr);
  lst_entry = nullptr;
  return 1;
}
