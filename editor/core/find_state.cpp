// Find's state and the step from one hit to the next.
#include "editor/core/find_state.h"

#include <cstring>

#include "editor/core/doc_windows.h"
#include "editor/core/editor_upcalls.h"
#include "editor/core/entry_editors.h"
#include "gem/window/mouse_shape.h"
#include "gem/window/win_record.h"
#include "platform/shell.h"
#include "resource/doc.h"
#include "resource/tree.h"
#include "support/str.h"

int find_active = 0;
FIND_STATE find_state = {};

namespace {

enum { MOUSE_BUSY = 3, MOUSE_RESTORE = -3 };

bool is_tree(const RSC_ENTRY *entry) { return entry->kind <= ENTRY_DIALOG; }

bool object_hits(const OBJ_NODE *node) {
  switch (find_state.kind) {
    case FIND_BY_TYPE:
      // Shortcut strings are strings to whoever looks for strings.
      return node->type == find_state.type || (find_state.type == G_STRING && node->type == G_SHORTCUT);
    case FIND_BY_TEXT: {
      const char *text = obj_shown_text(node);
      return text && text[0] && find_text_match(text);
    }
    default: return str_icmp(node->name, find_state.name) == 0;
  }
}

// The next hit in a tree after the object (after the root for null; the root is never tested).
OBJ_NODE *next_in_tree(RSC_ENTRY *entry, OBJ_NODE *after) {
  OBJ_NODE *node = obj_next_preorder(after ? after : entry->data.tree);
  for (; node; node = obj_next_preorder(node))
    if (object_hits(node)) return node;
  return nullptr;
}

bool entry_text_hits(const RSC_ENTRY *entry) {
  if (find_state.kind != FIND_BY_TEXT) return false;
  const char *text = entry->data.text;
  return text && text[0] && find_text_match(text);
}

// The window the hit's entry opens in: its own editor when it has one (topped), else a new
// document window of the document; null when none could be made.
WINDOW_RECORD *window_for(RSC_ENTRY *entry, bool *made) {
  *made = false;
  if (WINDOW_RECORD *editor = static_cast<WINDOW_RECORD *>(entry->window)) {
    win_top(editor);
    return editor;
  }
  *made = true;
  return editor_upcalls.docwin_open(doc_icon(entry->doc));
}

// A hit in a tree: the object's property dialog shows it, in the tree's editor.
int open_object_hit(RSC_ENTRY *entry, OBJ_NODE *object) {
  find_state.object = object;
  find_state.entry = entry;
  if (WINDOW_RECORD *dialog = static_cast<WINDOW_RECORD *>(object->window)) {
    win_top(dialog);
    return 1;
  }
  bool made;
  WINDOW_RECORD *window = window_for(entry, &made);
  // Without a window the hit stays where it is, so the next step goes on after it.
  if (!window) return 0;
  WINDOW_RECORD *opened = editor_upcalls.docwin_open_entry(window, entry);
  find_state.editor = opened ? opened : window;
  find_state.open_mode = FIND_OPEN_OBJECT;
  return 1;
}

// A hit in an alert or free string: its editor shows it.
int open_entry_hit(RSC_ENTRY *entry) {
  find_state.entry = entry;
  find_state.object = nullptr;
  bool made;
  WINDOW_RECORD *window = window_for(entry, &made);
  if (!window) return 0;
  if (made) {
    find_state.editor = window;
    find_state.open_mode = FIND_OPEN_ENTRY;
  }
  return 1;
}

// The search of the document from the entry after the start on, with the object after which
// the walk goes on in the start entry's tree (null: none).
int walk(RSC_DOC *doc, RSC_ENTRY *entry, OBJ_NODE *object) {
  for (; entry != &doc->ring; entry = entry->next, object = nullptr) {
    if (is_tree(entry)) {
      if (!entry->data.tree) continue;
      if (OBJ_NODE *hit = next_in_tree(entry, object)) return open_object_hit(entry, hit);
    } else if ((entry->kind == ENTRY_ALERT || entry->kind == ENTRY_STRING) && entry_text_hits(entry)) {
      return open_entry_hit(entry);
    }
  }
  // No hit up to the end: the search is over.
  find_state.target = nullptr;
  find_state.entry = nullptr;
  find_state.object = nullptr;
  find_active = 0;
  pf_message_beep(0xFFFFFFFFu);
  return 0;
}

}  // namespace

void find_start(DESK_GROUP *target) {
  find_state.target = target;
  find_state.doc = resource_icon_doc(target);
  find_state.entry = nullptr;
  find_state.object = nullptr;
  find_active = 1;
}

int find_next(void) {
  find_state.open_mode = FIND_OPEN_NOTHING;
  RSC_DOC *doc = find_state.doc;
  if (!doc) {
    find_active = 0;
    pf_message_beep(0xFFFFFFFFu);
    return 0;
  }
  mouse_shape(MOUSE_BUSY);
  // A tree goes on after its last hit; every other entry (an alert or free string that was the
  // last hit among them) goes on with the entry after it.
  RSC_ENTRY *from = find_state.entry;
  OBJ_NODE *object = find_state.object;
  if (!from) {
    from = doc->ring.next;
    object = nullptr;
  } else if (!is_tree(from)) {
    from = from->next;
    object = nullptr;
  }
  int result = walk(doc, from, object);
  if (result) {
    if (find_state.open_mode == FIND_OPEN_OBJECT)
      entry_editor(find_state.entry->kind)->edit_objects(find_state.entry, find_state.object);
    else if (find_state.open_mode == FIND_OPEN_ENTRY)
      editor_upcalls.docwin_open_entry(find_state.editor, find_state.entry);
  }
  mouse_shape(MOUSE_RESTORE);
  return result;
}

int find_text_match(const char *text) {
  if (!text) return 0;
  const char *wanted = find_state.text;
  if (find_state.wildcard) return str_match_wild(wanted, text);
  if (find_state.case_sensitive) return std::strstr(text, wanted) != nullptr;
  return wanted[0] && str_find_nocase(text, wanted) != nullptr;
}

void find_restart(void) {
  find_state.entry = nullptr;
  find_state.object = nullptr;
}

void find_forget_doc(const RSC_DOC *doc) {
  if (!doc || (doc != find_state.doc && doc != resource_icon_doc(find_state.target))) return;
  find_restart();
  find_state.doc = nullptr;
  find_state.target = nullptr;
  find_state.editor = nullptr;
  find_active = 0;
}

void find_reset(void) {
  find_state = FIND_STATE{};
  find_state.type = G_BOX;
  find_state.kind = FIND_BY_TEXT;
  find_active = 0;
}
