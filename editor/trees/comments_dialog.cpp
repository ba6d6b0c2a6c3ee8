// The comments dialog.
#include "editor/trees/comments_dialog.h"

#include <cstring>

#include "editor/trees/modules/objdlg_module.h"
#include "gem/dialog/dlg.h"
#include "gem/dialog/dlg_fields.h"
#include "gem/objects/modules/message_module.h"
#include "gem/objects/obj_text.h"
#include "gem/window/ui_alert.h"
#include "support/mem.h"
#include "support/str.h"

namespace {

// Runs a modal dialog on a comment of up to three lines. The caller's list, zero-terminated lines
// one after the other closed by an empty one, is copied into a record; the dialog fills its fields
// from there and reads them back. OK packs the lines into a new list that replaces the caller's
// and sets its flag, other exits leave both alone, and the close step frees the record.
const int LINE_FIELDS[COMMENT_MAX_LINES] = {CM_LINE1, CM_LINE2, CM_LINE3};

COMMENTS_ALLOC_FN list_alloc = mem_alloc;

COMMENTS_RECORD *record_of(DLG_STATE *state) { return static_cast<COMMENTS_RECORD *>(state->user); }

// The new list of the lines, or null when every line is empty; *failed when memory ran out.
COMMENT_LIST *build_list(char lines[COMMENT_MAX_LINES][COMMENT_MAX_LINE + 1], bool *failed) {
  *failed = false;
  // An empty line between lines keeps its place as a blank: the list ends at its first empty
  // line.
  bool later = false;
  // Runs from the last line up so that later tells whether a filled line follows: "a", "", "c"
  // becomes "a", " ", "c", while "a", "", "" keeps its empty end.
  for (int n = COMMENT_MAX_LINES - 1; n >= 0; --n) {
    if (lines[n][0]) {
      later = true;
    } else if (later) {
      lines[n][0] = ' ';
      lines[n][1] = '\0';
    }
  }
  // The 1 is the closing empty string: "ab" and "c" take 1 + 3 + 2 = 6 bytes.
  size_t size = 1;
  for (int n = 0; n < COMMENT_MAX_LINES; ++n)
    if (lines[n][0]) size += std::strlen(lines[n]) + 1;
  if (size == 1) return nullptr;
  COMMENT_LIST *list = static_cast<COMMENT_LIST *>(list_alloc(static_cast<int32_t>(size)));
  if (!list) {
    *failed = true;
    return nullptr;
  }
  char *out = list;
  for (int n = 0; n < COMMENT_MAX_LINES; ++n) {
    if (!lines[n][0]) continue;
    size_t length = std::strlen(lines[n]);
    std::memcpy(out, lines[n], length + 1);
    out += length + 1;
  }
  *out = '\0';
  return list;
}

}  // namespace

COMMENTS_ALLOC_FN comments_set_alloc(COMMENTS_ALLOC_FN alloc) {
  COMMENTS_ALLOC_FN previous = list_alloc;
  list_alloc = alloc ? alloc : mem_alloc;
  return previous;
}

void comments_read_list(COMMENTS_RECORD *record, const COMMENT_LIST *list) {
  for (auto &line : record->lines) line[0] = '\0';
  const char *p = list;
  for (int n = 0; p && *p && n < COMMENT_MAX_LINES; ++n) {
    str_lcopy(record->lines[n], sizeof record->lines[n], p);
    // Steps by the source line's full length, so a line cut by str_lcopy does not shift the next
    // one.
    p += std::strlen(p) + 1;
  }
}

void comments_init(DLG_STATE *state) {
  COMMENTS_RECORD *record = record_of(state);
  obj_set_text(state->tree, CM_FOR, record->title ? record->title : "");
  for (int n = 0; n < COMMENT_MAX_LINES; ++n) dlg_set_text(state, LINE_FIELDS[n], record->lines[n]);
}

void comments_read(DLG_STATE *state) {
  COMMENTS_RECORD *record = record_of(state);
  for (int n = 0; n < COMMENT_MAX_LINES; ++n) obj_get_text(state->tree, LINE_FIELDS[n], record->lines[n]);
}

int16_t comments_filter(DLG_STATE *, int object) {
  // Compared before the mask below, which drops bit 15 of the object number.
  if (object == DLG_EXIT_NONE) return 0;
  object &= 0x7FFF;
  return object == CM_OK || object == CM_CANCEL ? 0 : -2;
}

void comments_close(void *user, int exit_object) {
  COMMENTS_RECORD *record = static_cast<COMMENTS_RECORD *>(user);
  if (exit_object != DLG_EXIT_NONE && (exit_object & 0x7FFF) == CM_OK) {
    bool failed = false;
    COMMENT_LIST *list = build_list(record->lines, &failed);
    if (failed) {
      ui_alert(1, MSG_NO_MEMORY);
    } else {
      // The old list goes only after the new one is built, so a failed allocation keeps the
      // comment and the flag as they were.
      mem_free(*record->list);
      *record->list = list;
      // Also without a change: the caller marks its names as changed.
      *record->changed = 1;
    }
  }
  // Reached on cancel too, so nothing may use the record once the dialog has closed.
  mem_free(record);
}

void comments_dialog(const char *title, COMMENT_LIST **list, int32_t *changed) {
  OBJECT *tree = objdlg_module_tree(OBJDLG_COMMENTS);
  if (!tree) return;
  COMMENTS_RECORD *record = static_cast<COMMENTS_RECORD *>(mem_calloc(sizeof(COMMENTS_RECORD)));
  if (!record) return;
  record->title = title;
  record->changed = changed;
  record->list = list;
  comments_read_list(record, *list);
  // Always modal, also while dialogs run in windows: its callers wait for the comment.
  DLG_STATE state;
  dlg_state_init(&state, tree, 0, comments_init, comments_read);
  state.filter = comments_filter;
  state.cancel_object = CM_CANCEL;
  state.close = comments_close;
  state.user = record;
  dlg_run(&state);
}
