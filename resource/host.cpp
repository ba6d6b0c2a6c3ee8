// Host functions: dispatches every call of the library to the table its program installed, and
// gives quiet answers where no table or no slot is installed (tests, tools that need none).
#include "resource/host.h"

#include <cstdarg>
#include <cstdio>

#include "resource/doc.h"
#include "resource/tree.h"
#include "support/alert_form.h"
#include "support/fibuf.h"
#include "support/img_bmp.h"
#include "support/log.h"

namespace {

const HOST_HOOKS *installed = nullptr;

// The slot of the installed table, or null.
template <typename FN>
FN slot(FN HOST_HOOKS::*member) {
  return installed ? installed->*member : nullptr;
}

}  // namespace

const HOST_HOOKS *host_set_hooks(const HOST_HOOKS *hooks) {
  const HOST_HOOKS *previous = installed;
  installed = hooks;
  // The support library cannot call the host itself; its reports of whole-file loading and
  // of BMP pictures are routed here so that they reach the program's own messages.
  // Without a table they fall back to their own log lines.
  file_load_set_cant_open_hook(hooks ? host_alert_cant_open : nullptr);
  file_load_set_read_error_hook(hooks ? host_alert_read_error : nullptr);
  img_bmp_set_rle8_hook(hooks ? host_alert_nyi_rle8 : nullptr);
  return previous;
}

const HOST_HOOKS *host_get_hooks(void) { return installed; }

void host_progress_open(void) {
  if (auto fn = slot(&HOST_HOOKS::progress_open)) fn();
}
void host_progress_file(const char *path) {
  if (auto fn = slot(&HOST_HOOKS::progress_file)) fn(path);
}
void host_progress_step(int step) {
  if (auto fn = slot(&HOST_HOOKS::progress_step)) fn(step);
}
void host_progress_close(void) {
  if (auto fn = slot(&HOST_HOOKS::progress_close)) fn();
}

// Without a host nobody can be asked, so every question stops the operation.
int host_ask_overwrite(char *path, const char *default_ext, int append_allowed) {
  auto fn = slot(&HOST_HOOKS::ask_overwrite);
  return fn ? fn(path, default_ext, append_allowed) : 0;
}
int host_ask_swapped(const char *path, int byte_order) {
  auto fn = slot(&HOST_HOOKS::ask_swapped);
  return fn ? fn(path, byte_order) : 0;
}
int host_ask_unknown_data(void) {
  auto fn = slot(&HOST_HOOKS::ask_unknown_data);
  return fn ? fn() : 0;
}
int host_ask_name_rules(void) {
  auto fn = slot(&HOST_HOOKS::ask_name_rules);
  return fn ? fn() : 0;
}
int host_ask_rsm_multilayer(void) {
  auto fn = slot(&HOST_HOOKS::ask_rsm_multilayer);
  return fn ? fn() : 0;
}
int host_ask_tree_problem(int tree_index, int object, uint16_t type, const char *text) {
  auto fn = slot(&HOST_HOOKS::ask_tree_problem);
  return fn ? fn(tree_index, object, type, text) : 0;
}
int host_ask_cicon_problem(void) {
  auto fn = slot(&HOST_HOOKS::ask_cicon_problem);
  return fn ? fn() : 0;
}
int host_msg_tree_missing(int entry_index) {
  auto fn = slot(&HOST_HOOKS::msg_tree_missing);
  return fn ? fn(entry_index) : 0;
}
int host_msg_object_missing(long object, const char *tree_name) {
  auto fn = slot(&HOST_HOOKS::msg_object_missing);
  return fn ? fn(object, tree_name) : 0;
}
int host_ask_over_64k(void) {
  auto fn = slot(&HOST_HOOKS::ask_over_64k);
  return fn ? fn() : 0;
}
// The language merge goes on whatever the answer, so the quiet answer is OK.
int host_msg_length_differs(const char *tree_name, const char *object_name, int length_target, int length_merged) {
  auto fn = slot(&HOST_HOOKS::msg_length_differs);
  return fn ? fn(tree_name, object_name, length_target, length_merged) : 1;
}

void host_msg_not_rsc(const char *path) {
  if (auto fn = slot(&HOST_HOOKS::msg_not_rsc)) fn(path);
}
void host_msg_no_cicons(void) {
  if (auto fn = slot(&HOST_HOOKS::msg_no_cicons)) fn();
}
void host_msg_newer_definition(void) {
  if (auto fn = slot(&HOST_HOOKS::msg_newer_definition)) fn();
}
void host_msg_names_truncated(int max_length) {
  if (auto fn = slot(&HOST_HOOKS::msg_names_truncated)) fn(max_length);
}
void host_note_name_truncated(const char *name) {
  if (auto fn = slot(&HOST_HOOKS::note_name_truncated)) fn(name);
}
void host_msg_rsm_comments(void) {
  if (auto fn = slot(&HOST_HOOKS::msg_rsm_comments)) fn();
}
void host_msg_read_errors(const char *path, const char *section) {
  if (auto fn = slot(&HOST_HOOKS::msg_read_errors)) fn(path, section);
}
void host_msg_bad_definition_file(const char *path) {
  if (auto fn = slot(&HOST_HOOKS::msg_bad_definition_file)) fn(path);
}
void host_msg_crc_mismatch(const char *path) {
  if (auto fn = slot(&HOST_HOOKS::msg_crc_mismatch)) fn(path);
}
void host_msg_string_crc(const char *path) {
  if (auto fn = slot(&HOST_HOOKS::msg_string_crc)) fn(path);
}
void host_msg_unknown_module(const char *path, const char *name, const char *second_name) {
  if (auto fn = slot(&HOST_HOOKS::msg_unknown_module)) fn(path, name, second_name);
}

void host_msg_warning(const char *text) {
  if (auto fn = slot(&HOST_HOOKS::msg_warning))
    fn(text);
  else
    log_printf(LOG_ERROR, "%s", text);
}

void host_msg_warningf(const char *format, ...) {
  char text[600];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  host_msg_warning(text);
}

void host_doc_renamed(RSC_DOC *doc) {
  if (auto fn = slot(&HOST_HOOKS::doc_renamed)) fn(doc);
}
void host_entry_close_editor(OBJ_NODE *node) {
  if (auto fn = slot(&HOST_HOOKS::entry_close_editor)) fn(node);
}
void host_entry_close_window(RSC_ENTRY *entry) {
  if (auto fn = slot(&HOST_HOOKS::entry_close_window)) fn(entry);
}
int host_doc_type_icon(int kind) {
  auto fn = slot(&HOST_HOOKS::doc_type_icon);
  return fn ? fn(kind) : 0;
}

// The library itself only calls this with a null target; without a host the node becomes the
// entry's tree (or the target's last child) and gets its owner, as both programs' versions do.
RSC_ENTRY *host_menu_layout_box(RSC_ENTRY *entry, OBJ_NODE *target, OBJ_NODE *node) {
  if (auto fn = slot(&HOST_HOOKS::menu_layout_box)) return fn(entry, target, node);
  return host_menu_layout_box_default(entry, target, node);
}

RSC_ENTRY *host_menu_layout_box_default(RSC_ENTRY *entry, OBJ_NODE *target, OBJ_NODE *node) {
  if (!target) {
    if (entry) entry->data.tree = node;
  } else {
    obj_add_child(target, node);
  }
  tree_set_owner(entry, node);
  return entry;
}

void host_vdi_char_cell(int16_t *width, int16_t *height) {
  if (auto fn = slot(&HOST_HOOKS::vdi_char_cell)) {
    fn(width, height);
    return;
  }
  *width = 8;
  *height = 16;
}

int host_is_alert_string(const char *text) {
  auto fn = slot(&HOST_HOOKS::alert_is_alert_string);
  return fn ? fn(text) : alert_is_alert_string(text);
}

void host_alert_cant_open(const char *path) {
  if (auto fn = slot(&HOST_HOOKS::alert_cant_open)) fn(path);
}
void host_alert_cant_create(const char *path) {
  if (auto fn = slot(&HOST_HOOKS::alert_cant_create)) fn(path);
}
void host_alert_read_error(const char *path) {
  if (auto fn = slot(&HOST_HOOKS::alert_read_error)) fn(path);
}
void host_alert_write_error(const char *path) {
  if (auto fn = slot(&HOST_HOOKS::alert_write_error)) fn(path);
}
void host_alert_rename_error(const char *old_path, const char *new_path) {
  if (auto fn = slot(&HOST_HOOKS::alert_rename_error)) fn(old_path, new_path);
}
void host_alert_nyi_rle8(const char *name) {
  if (auto fn = slot(&HOST_HOOKS::alert_nyi_rle8)) fn(name);
}

int host_userdef_default(void *parmblock) {
  auto fn = slot(&HOST_HOOKS::obj_draw_userdef_default);
  return fn ? fn(parmblock) : 0;
}

void *host_userdef_default_code(void) { return reinterpret_cast<void *>(&host_userdef_default); }

int host_is_userdef_default(const void *code) { return code == host_userdef_default_code(); }
