// The entry-editor table, one row per entry kind, and its defaults.
#include "editor/core/entry_editors.h"

#include "editor/core/editor_msg.h"
#include "editor/core/editor_upcalls.h"
#include "editor/core/winpos.h"
#include "gem/window/win_close.h"
#include "resource/doc.h"

namespace {

WINDOW_RECORD *open_not_implemented(WINDOW_RECORD *window, RSC_ENTRY *) {
  editor_not_implemented();
  return window;
}
int edit_not_implemented(WINDOW_RECORD *, RSC_ENTRY *) {
  editor_not_implemented();
  return 0;
}
int edit_by_entry_dialog(WINDOW_RECORD *window, RSC_ENTRY *entry) { return editor_upcalls.entry_dialog(window, entry); }
void retitle_nothing(WINDOW_RECORD *) {}
WINDOW_RECORD *open_nothing(WINDOW_RECORD *window, RSC_ENTRY *) { return window; }
int edit_nothing(WINDOW_RECORD *, RSC_ENTRY *) { return 0; }
void test_nothing(WINDOW_RECORD *, RSC_ENTRY *) {}
void test_not_implemented(WINDOW_RECORD *, RSC_ENTRY *) { editor_not_implemented(); }
int close_window(WINDOW_RECORD *editor, int flag) { return win_close(editor, flag); }
int relayout_nothing(WINDOW_RECORD *) { return 0; }
int objects_not_implemented(RSC_ENTRY *, OBJ_NODE *) {
  editor_not_implemented();
  return 0;
}
int objects_nothing(RSC_ENTRY *, OBJ_NODE *) { return 0; }

// Trees and BubbleGEM sets have the entry dialog as their property dialog (the objects of
// trees get theirs with the tree editor); the other kinds get theirs with their editors and
// hold no objects.
const ENTRY_EDITOR tree_defaults = {open_not_implemented,   edit_by_entry_dialog, retitle_nothing,
                                    test_not_implemented,   close_window,         relayout_nothing,
                                    objects_not_implemented};
const ENTRY_EDITOR data_defaults = {open_not_implemented, edit_not_implemented, retitle_nothing, test_not_implemented,
                                    close_window,         relayout_nothing,     objects_nothing};
// A kind the documents do not know has no editor at all.
const ENTRY_EDITOR unknown_kind = {open_nothing, edit_nothing,     retitle_nothing, test_nothing,
                                   close_window, relayout_nothing, objects_nothing};

const ENTRY_EDITOR *default_row(int kind) {
  switch (kind) {
    case ENTRY_ALERT:
    case ENTRY_STRING:
    case ENTRY_IMAGE:
    case ENTRY_MOUSE: return &data_defaults;
    default: return &tree_defaults;
  }
}

ENTRY_EDITOR rows[ENTRY_KIND_MAX + 1];
bool rows_set = false;

// Window kinds are record ids below this.
const int WINDOW_KINDS = 128;

// A window kind without a slot of its own takes the row of its window's entry.
void retitle_by_entry(WINDOW_RECORD *window) {
  if (RSC_ENTRY *entry = win_owner_entry(window)) entry_editor(entry->kind)->retitle(window);
}

ENTRY_RETITLE_FN window_retitles[WINDOW_KINDS];

void fill_defaults(void) {
  for (int kind = 0; kind <= ENTRY_KIND_MAX; kind++) rows[kind] = *default_row(kind);
  for (ENTRY_RETITLE_FN &slot : window_retitles) slot = retitle_by_entry;
  rows_set = true;
}

}  // namespace

const ENTRY_EDITOR *entry_editor(int kind) {
  if (kind < 0 || kind > ENTRY_KIND_MAX) return &unknown_kind;
  if (!rows_set) fill_defaults();
  return &rows[kind];
}

void entry_editors_register(int kind, const ENTRY_EDITOR *editor) {
  if (kind < 0 || kind > ENTRY_KIND_MAX || !editor) return;
  if (!rows_set) fill_defaults();
  ENTRY_EDITOR &row = rows[kind];
  if (editor->open) row.open = editor->open;
  if (editor->edit) row.edit = editor->edit;
  if (editor->retitle) row.retitle = editor->retitle;
  if (editor->test) row.test = editor->test;
  if (editor->close) row.close = editor->close;
  if (editor->relayout) row.relayout = editor->relayout;
  if (editor->edit_objects) row.edit_objects = editor->edit_objects;
}

ENTRY_RETITLE_FN entry_editor_retitle(int window_kind) {
  if (!rows_set) fill_defaults();
  if (window_kind < 0 || window_kind >= WINDOW_KINDS) return retitle_by_entry;
  return window_retitles[window_kind];
}

void entry_editors_register_retitle(int window_kind, ENTRY_RETITLE_FN retitle) {
  if (window_kind < 0 || window_kind >= WINDOW_KINDS || !retitle) return;
  if (!rows_set) fill_defaults();
  window_retitles[window_kind] = retitle;
}

void entry_editors_reset(void) { fill_defaults(); }
