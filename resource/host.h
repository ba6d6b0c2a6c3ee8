// Host functions: the one table through which the resource library asks the program around it
// to show progress, ask questions, report problems and refresh views; the library itself never
// writes to a console or opens a window.
#pragma once
#include <cstdint>

struct RSC_DOC;
struct RSC_ENTRY;
struct OBJ_NODE;

// Questions return 1 when the user chose to go on (the first button), 0 otherwise; the library
// treats any other non-zero value like 1. Messages return nothing the library reads. Paths are
// full paths as the library holds them (up to 260 bytes); texts are in the Atari character set.
struct HOST_HOOKS {
  // Progress: progress_open once before a save, then per file progress_file and any number
  // of progress_step (0..15), progress_close at the end.
  void (*progress_open)(void);
  void (*progress_file)(const char *path);
  void (*progress_step)(int step);
  void (*progress_close)(void);

  // Questions.
  // 0 cancel, 1 overwrite, 2 append (only when allowed); may rewrite the 260-byte path buffer.
  int (*ask_overwrite)(char *path, const char *default_ext, int append_allowed);
  int (*ask_swapped)(const char *path, int byte_order);
  int (*ask_unknown_data)(void);
  int (*ask_name_rules)(void);
  int (*ask_rsm_multilayer)(void);
  int (*ask_tree_problem)(int tree_index, int object, uint16_t type, const char *text);
  int (*ask_cicon_problem)(void);
  int (*msg_tree_missing)(int entry_index);
  int (*msg_object_missing)(long object, const char *tree_name);
  int (*ask_over_64k)(void);
  int (*msg_length_differs)(const char *tree_name, const char *object_name, int length_target, int length_merged);

  // Messages.
  void (*msg_not_rsc)(const char *path);
  void (*msg_no_cicons)(void);
  void (*msg_newer_definition)(void);
  void (*msg_names_truncated)(int max_length);
  void (*note_name_truncated)(const char *name);
  void (*msg_rsm_comments)(void);
  void (*msg_read_errors)(const char *path, const char *section);
  void (*msg_bad_definition_file)(const char *path);
  void (*msg_crc_mismatch)(const char *path);
  void (*msg_string_crc)(const char *path);
  void (*msg_unknown_module)(const char *path, const char *name, const char *second_name);

  // Notifications and services.
  void (*doc_renamed)(RSC_DOC *doc);
  void (*entry_close_editor)(OBJ_NODE *node);
  void (*entry_close_window)(RSC_ENTRY *entry);
  int (*doc_type_icon)(int kind);
  // Inserts node as last child of target (or as the entry's root when target is null) and
  // sets the owners; returns the entry whose tree changed.
  RSC_ENTRY *(*menu_layout_box)(RSC_ENTRY *entry, OBJ_NODE *target, OBJ_NODE *node);
  void (*vdi_char_cell)(int16_t *width, int16_t *height);
  int (*alert_is_alert_string)(const char *text);
  // The program's default drawing routine of user-defined objects; the library never calls
  // it (see host_userdef_default).
  int (*obj_draw_userdef_default)(void *parmblock);

  // File-error reports, each made once by the layer that failed.
  void (*alert_cant_open)(const char *path);
  void (*alert_cant_create)(const char *path);
  void (*alert_read_error)(const char *path);
  void (*alert_write_error)(const char *path);
  void (*alert_rename_error)(const char *old_path, const char *new_path);
  void (*alert_nyi_rle8)(const char *name);

  // A warning of a save or load that goes on (an output skipped, records left out).
  void (*msg_warning)(const char *text);
};

// Installs the program's table (it must outlive its use); returns the one installed before.
// Null removes it. Without a table, or for an empty slot, the library gets quiet answers:
// questions 0 (stop), messages nothing, icon 0, a character cell of 8 by 16, the alert test of
// the library's own, and a menu_layout_box that only sets a root (see host.cpp).
const HOST_HOOKS *host_set_hooks(const HOST_HOOKS *hooks);
const HOST_HOOKS *host_get_hooks(void);

void host_progress_open(void);
void host_progress_file(const char *path);
void host_progress_step(int step);
void host_progress_close(void);

int host_ask_overwrite(char *path, const char *default_ext, int append_allowed);
int host_ask_swapped(const char *path, int byte_order);
int host_ask_unknown_data(void);
int host_ask_name_rules(void);
int host_ask_rsm_multilayer(void);
int host_ask_tree_problem(int tree_index, int object, uint16_t type, const char *text);
int host_ask_cicon_problem(void);
int host_msg_tree_missing(int entry_index);
int host_msg_object_missing(long object, const char *tree_name);
int host_ask_over_64k(void);
int host_msg_length_differs(const char *tree_name, const char *object_name, int length_target, int length_merged);

void host_msg_not_rsc(const char *path);
void host_msg_no_cicons(void);
void host_msg_newer_definition(void);
void host_msg_names_truncated(int max_length);
void host_note_name_truncated(const char *name);
void host_msg_rsm_comments(void);
void host_msg_read_errors(const char *path, const char *section);
void host_msg_bad_definition_file(const char *path);
void host_msg_crc_mismatch(const char *path);
void host_msg_string_crc(const char *path);
void host_msg_unknown_module(const char *path, const char *name, const char *second_name);
// Without a slot the warning becomes an ERROR log line.
void host_msg_warning(const char *text);
// The same with a printf-style text (cut at 600 bytes).
void host_msg_warningf(const char *format, ...) __attribute__((format(printf, 1, 2)));

void host_doc_renamed(RSC_DOC *doc);
void host_entry_close_editor(OBJ_NODE *node);
void host_entry_close_window(RSC_ENTRY *entry);
int host_doc_type_icon(int kind);
RSC_ENTRY *host_menu_layout_box(RSC_ENTRY *entry, OBJ_NODE *target, OBJ_NODE *node);
// The placement without a host: the node becomes the entry's tree (null target) or the
// target's last child, and gets its owner.
RSC_ENTRY *host_menu_layout_box_default(RSC_ENTRY *entry, OBJ_NODE *target, OBJ_NODE *node);
void host_vdi_char_cell(int16_t *width, int16_t *height);
int host_is_alert_string(const char *text);

void host_alert_cant_open(const char *path);
void host_alert_cant_create(const char *path);
void host_alert_read_error(const char *path);
void host_alert_write_error(const char *path);
void host_alert_rename_error(const char *old_path, const char *new_path);
void host_alert_nyi_rle8(const char *name);

// The marker of the program's default drawing routine of user-defined objects: a USERBLK whose
// code field holds this value is drawn by the program and owns no text. Its identity stays the
// same whichever table is installed; calling it forwards to the table's drawing routine.
int host_userdef_default(void *parmblock);
void *host_userdef_default_code(void);
int host_is_userdef_default(const void *code);
