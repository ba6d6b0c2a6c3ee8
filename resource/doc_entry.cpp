// The entries of a document: adding, inserting in their kind's place, removing, freeing and
// numbering them within their kind groups.
#include <cstring>

#include "resource/doc.h"
#include "resource/host.h"
#include "resource/spec.h"
#include "resource/tree.h"
#include "support/mem.h"
#include "support/str.h"

namespace {

enum { CLASS_TREES, CLASS_STRINGS, CLASS_IMAGES, CLASS_MORE, CLASS_USER, CLASS_COUNT };

int entry_class(int kind) {
  if (kind <= ENTRY_DIALOG) return CLASS_TREES;
  if (kind <= ENTRY_STRING) return CLASS_STRINGS;
  if (kind <= ENTRY_MOUSE) return CLASS_IMAGES;
  return kind == ENTRY_BGH_MORE ? CLASS_MORE : CLASS_USER;
}

// Whether an entry of 'kind' marks the place before which entries of class 'cls' go: trees go
// before the first string or image, strings before the first image, images before the first
// BubbleGEM set, BubbleGEM sets at the end.
bool is_place_for(int cls, int kind) {
  switch (cls) {
    case CLASS_TREES: return kind >= ENTRY_ALERT && kind <= ENTRY_MOUSE;
    case CLASS_STRINGS: return kind == ENTRY_IMAGE || kind == ENTRY_MOUSE;
    case CLASS_IMAGES: return kind == ENTRY_BGH_MORE || kind == ENTRY_BGH_USER;
    default: return false;
  }
}

bool cursor_valid(const RSC_DOC *doc, int cls) {
  const DOC_INSERT_CURSOR &c = doc->cursor;
  return c.cls == cls && c.count == doc->entry_count && c.place && c.before && c.place->prev == c.before &&
         c.before->next == c.place;
}

// Finds the place of class 'cls' with one walk of the ring and remembers it, together with the
// index the next entry there gets and whether entries of the class stand behind it.
void cursor_build(RSC_DOC *doc, int cls) {
  DOC_INSERT_CURSOR &c = doc->cursor;
  RSC_ENTRY *ring = &doc->ring;
  c.cls = cls;
  c.place = ring;
  c.index = 0;
  c.later_same = 0;
  bool found = false;
  for (RSC_ENTRY *e = ring->next; e != ring; e = e->next) {
    if (!found && is_place_for(cls, e->kind)) {
      c.place = e;
      found = true;
    }
    if (e->kind > ENTRY_KIND_MAX || entry_class(e->kind) != cls) continue;
    if (found)
      c.later_same = 1;
    else
      ++c.index;
  }
  c.before = c.place->prev;
  c.count = doc->entry_count;
}

void unlink_entry(RSC_ENTRY *entry) {
  entry->prev->next = entry->next;
  entry->next->prev = entry->prev;
  entry->next = entry->prev = entry;
}

// Inserts the root of a tree entry: clears object names already used in the document, makes
// the node the root and sets the owners. Returns 1 when names had to be cleared.
int insert_tree(RSC_DOC *doc, RSC_ENTRY *entry, OBJ_NODE *root, int renumber) {
  entry->data.tree = nullptr;
  entry->work[0] = entry->work[1] = nullptr;
  entry->work_view.box = nullptr;
  if (!root) return 0;
  int cleared = tree_clear_dup_names(doc, nullptr, root);
  if (entry->kind == ENTRY_MENU)
    tree_insert_node(entry, nullptr, root);
  else
    host_menu_layout_box(entry, nullptr, root);
  if (renumber) tree_renumber(root, 0);
  return cleared;
}

void remove_entry(RSC_ENTRY *entry, bool renumber) {
  RSC_DOC *doc = entry->doc;
  host_entry_close_window(entry);
  unlink_entry(entry);
  if (doc) {
    doc->entry_count--;
    doc->cursor.cls = -1;
    if (renumber) doc_number_entries(doc);
    doc_set_modified(doc, 1);
    doc_set_names_modified(doc, 1);
  }
  entry_free(entry);
}

}  // namespace

RSC_ENTRY *doc_add_entry(RSC_DOC *doc, int kind, const char *name, void *data, int renumber, int mark) {
  // An unknown kind is refused before anything is made; the caller keeps its data.
  if (kind < 0 || kind > ENTRY_KIND_MAX) return nullptr;
  RSC_ENTRY *entry = static_cast<RSC_ENTRY *>(mem_calloc(sizeof(RSC_ENTRY)));
  if (!entry) return nullptr;
  entry->next = entry->prev = entry;
  entry->kind = static_cast<uint16_t>(kind);
  entry->icon = static_cast<int16_t>(host_doc_type_icon(kind));
  str_lcopy(entry->name, sizeof entry->name, name ? name : "");
  doc_insert_entry(doc, entry, data, renumber);
  if (mark) {
    doc_set_modified(doc, 1);
    doc_set_names_modified(doc, 1);
  }
  return entry;
}

int doc_insert_entry(RSC_DOC *doc, RSC_ENTRY *entry, void *data, int renumber) {
  if (entry->kind > ENTRY_KIND_MAX) return 0;
  entry->doc = doc;
  int result = 0;
  switch (entry->kind) {
    case ENTRY_TREE:
    case ENTRY_FORM:
    case ENTRY_MENU:
    case ENTRY_DIALOG: result = insert_tree(doc, entry, static_cast<OBJ_NODE *>(data), renumber); break;
    case ENTRY_ALERT:
    case ENTRY_STRING: entry->data.text = static_cast<char *>(data); break;
    case ENTRY_IMAGE:
    case ENTRY_MOUSE: entry->data.image = static_cast<BITBLK *>(data); break;
    default: entry->data.help = static_cast<HELP_LIST *>(data); break;
  }
  int cls = entry_class(entry->kind);
  if (!cursor_valid(doc, cls)) cursor_build(doc, cls);
  DOC_INSERT_CURSOR &c = doc->cursor;
  RSC_ENTRY *place = c.place;
  entry->prev = place->prev;
  entry->next = place;
  place->prev->next = entry;
  place->prev = entry;
  doc->entry_count++;
  entry->index = c.index++;
  c.before = entry;
  c.count = doc->entry_count;
  // Entries of the same class behind the place move up by one: number them all again.
  if (c.later_same) doc_number_entries(doc);
  return result;
}

void doc_remove_entry(RSC_ENTRY *entry) { remove_entry(entry, true); }

int doc_move_entry_after(RSC_DOC *doc, RSC_ENTRY *entry, RSC_ENTRY *after) {
  if (!doc || !entry || !after || entry == after || entry == &doc->ring || entry->doc != doc) return 0;
  if (after != &doc->ring && after->doc != doc) return 0;
  entry->prev->next = entry->next;
  entry->next->prev = entry->prev;
  entry->prev = after;
  entry->next = after->next;
  after->next->prev = entry;
  after->next = entry;
  // The insertion cursor remembers places of the old order.
  doc->cursor.cls = -1;
  return 1;
}

void doc_remove_all_entries(RSC_DOC *doc) {
  // Nothing is left to number, so the ring is emptied without renumbering after each entry.
  while (doc->ring.next != &doc->ring) remove_entry(doc->ring.next, false);
}

void entry_free(RSC_ENTRY *entry) {
  if (!entry) return;
  switch (entry->kind) {
    case ENTRY_TREE:
    case ENTRY_FORM:
    case ENTRY_MENU:
    case ENTRY_DIALOG:
      if (entry->data.tree) obj_tree_delete(entry->data.tree);
      break;
    case ENTRY_ALERT:
    case ENTRY_STRING:
      mem_free(entry->data.text);
      help_free(entry->help);
      break;
    case ENTRY_IMAGE:
    case ENTRY_MOUSE: obspec_free_str_pair(entry->data.image); break;
    case ENTRY_BGH_MORE:
    case ENTRY_BGH_USER: help_free(entry->data.help); break;
    default: break;
  }
  mem_free(entry->comment);
  mem_free(entry);
}

void doc_number_entries(RSC_DOC *doc) {
  int32_t next[CLASS_COUNT] = {0, 0, 0, 0, 0};
  for (RSC_ENTRY *e = doc->ring.next; e != &doc->ring; e = e->next)
    e->index = e->kind > ENTRY_KIND_MAX ? 0 : next[entry_class(e->kind)]++;
}
