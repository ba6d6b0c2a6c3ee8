// Merging documents: moving every entry of one document into another (renaming or dropping
// entries whose names clash), and taking a second document's texts as one more language.
#include <cstdio>
#include <cstring>

#include "resource/doc.h"
#include "resource/host.h"
#include "resource/tree.h"
#include "support/lang.h"
#include "support/mem.h"
#include "support/str.h"

namespace {

// Gives a clashing entry the name "TREE" with its index plus 1 in three digits; the reader
// names trees that way too, so when that name is taken as well the number goes up until free.
void rename_clashing(RSC_DOC *target, RSC_ENTRY *entry) {
  // The index is still the one from the source document, as the entry is not inserted yet: index 4
  // tries TREE005 first. Past 999 the number takes a fourth digit.
  for (long number = static_cast<long>(entry->index) + 1;; ++number) {
    char name[ENTRY_NAME_SIZE];
    std::snprintf(name, sizeof name, "TREE%03ld", number);
    if (!doc_name_in_use(target, nullptr, name, nullptr)) {
      str_lcopy(entry->name, sizeof entry->name, name);
      return;
    }
  }
}

bool is_tree_kind(int kind) { return kind <= ENTRY_DIALOG; }

// Grows the text buffer of an editable field to 'length' bytes, zero-filled behind the text.
int grow_text(TEDINFO *ted, int length) {
  char *buf = static_cast<char *>(mem_calloc(length));
  if (!buf) return 0;
  if (ted->te_ptext) {
    // The old length bounds the scan, so a text that fills its buffer without a NUL is not read
    // past its end; a negative length counts as 0.
    size_t old = ted->te_txtlen > 0 ? static_cast<size_t>(ted->te_txtlen) : 0;
    size_t n = strnlen(ted->te_ptext, old);
    // Keeps the last byte free for the terminating NUL.
    if (n >= static_cast<size_t>(length)) n = static_cast<size_t>(length) - 1;
    std::memcpy(buf, ted->te_ptext, n);
  }
  mem_free(ted->te_ptext);
  ted->te_ptext = buf;
  ted->te_txtlen = static_cast<int16_t>(length);
  return 1;
}

// The text slot of an object that carries the language variants, and the other object's text.
char **language_slot(OBJ_NODE *node) {
  // Returns the address of the pointer, not the text, because text_set_language replaces the
  // string. Editable fields carry their variants in the template, not in the entered text. Other
  // types and missing blocks give null.
  switch (node->type) {
    case G_TEXT:
    case G_BOXTEXT: return node->spec.tedinfo ? &node->spec.tedinfo->te_ptext : nullptr;
    case G_FTEXT:
    case G_FBOXTEXT: return node->spec.tedinfo ? &node->spec.tedinfo->te_ptmplt : nullptr;
    case G_BUTTON:
    case G_STRING:
    case G_TITLE:
    case G_SHORTCUT: return &node->spec.free_string;
    case G_ICON: return node->spec.iconblk ? &node->spec.iconblk->ib_ptext : nullptr;
    case G_CICON: return node->spec.ciconblk ? &node->spec.ciconblk->monoblk.ib_ptext : nullptr;
    default: return nullptr;
  }
}

// Objects without a language slot pass unchanged. A 0 means a refused variant or no memory, and it
// ends the whole merge.
int merge_node(const char *tree_name, OBJ_NODE *a, OBJ_NODE *b, int variant) {
  char **slot = language_slot(a);
  char **other = language_slot(b);
  if (slot && other && !text_set_language(slot, variant, *other ? *other : "")) return 0;
  if ((a->type == G_FTEXT || a->type == G_FBOXTEXT) && a->spec.tedinfo && b->spec.tedinfo) {
    TEDINFO *ta = a->spec.tedinfo;
    const TEDINFO *tb = b->spec.tedinfo;
    if (ta->te_txtlen != tb->te_txtlen) {
      host_msg_length_differs(tree_name, obj_name_or_unnamed(a), ta->te_txtlen, tb->te_txtlen);
      // Lengths only grow: 10 against 20 enlarges the buffer to 20, while 20 against 10 is
      // reported and left alone.
      if (tb->te_txtlen > ta->te_txtlen && !grow_text(ta, tb->te_txtlen)) return 0;
    }
    if (ta->te_tmplen != tb->te_tmplen) {
      host_msg_length_differs(tree_name, obj_name_or_unnamed(a), ta->te_tmplen, tb->te_tmplen);
      if (tb->te_tmplen > ta->te_tmplen) ta->te_tmplen = tb->te_tmplen;
    }
  }
  return 1;
}

}  // namespace

// Empties source into target; the entries move without being copied. Returns 1 when a name clashed
// or an inserted tree lost object names, otherwise 0. With console set, a clashing entry is
// dropped instead of renamed.
int doc_merge(RSC_DOC *target, RSC_DOC *source, int console) {
  int result = 0;
  RSC_ENTRY *ring = &source->ring;
  if (ring->next != ring) {
    doc_set_modified(target, 1);
    doc_set_names_modified(target, 1);
  }
  RSC_ENTRY *entry = ring->next;
  while (entry != ring) {
    // Taken first, because the entry is then either linked into the target's ring or freed.
    RSC_ENTRY *next = entry->next;
    entry->next = entry->prev = entry;
    if (doc_name_in_use(target, nullptr, entry->name, nullptr)) {
      result = 1;
      if (console) {
        std::printf("%s has been removed from %s\n", entry->name, source->path);
        entry->doc = nullptr;
        entry_free(entry);
        entry = next;
        continue;
      }
      rename_clashing(target, entry);
    }
    // The entry's own data is handed back to it: doc_insert_entry clears the tree pointer and
    // inserts the root anew, which also checks its object names against the target.
    if (doc_insert_entry(target, entry, entry->data.ptr, 1)) result = 1;
    entry = next;
  }
  // The loop never repaired the source's links, so the ring is closed in one go here, and the
  // count and cursor follow.
  ring->next = ring->prev = ring;
  source->entry_count = 0;
  source->cursor.cls = -1;
  return result;
}

int text_set_language(char **text, int variant, const char *new_text) {
  if (variant < 0 || variant >= LANG_VARIANTS) return 0;
  // Works on copies that must live until lang_join has run, since the parts refer to them.
  char *split = str_dup(*text ? *text : "");
  char *value = str_dup(new_text ? new_text : "");
  if (!split || !value) {
    mem_free(split);
    mem_free(value);
    return 0;
  }
  LANG_PARTS parts;
  lang_split(&parts, split);
  parts.part[variant].text = value;
  char *joined = lang_join(&parts);
  mem_free(split);
  mem_free(value);
  if (!joined) return 0;
  // The old text goes only once the joined one exists, so each failure above leaves *text as it
  // was.
  mem_free(*text);
  *text = joined;
  return 1;
}

// Walks both trees in step, parents before children, without recursion. Returns 0 at the first
// difference in type or shape; objects visited before that keep their new text.
int tree_merge_language(RSC_DOC *target, const char *tree_name, OBJ_NODE *a, OBJ_NODE *b, int variant) {
  (void)target;
  // Two missing trees count as equal, one missing tree as a difference.
  if (!a || !b) return a == b;
  OBJ_NODE *na = a;
  OBJ_NODE *nb = b;
  int depth = 0;
  for (;;) {
    if (na->type != nb->type || na->ext_type != nb->ext_type) return 0;
    if (!merge_node(tree_name, na, nb, variant)) return 0;
    if (na->child || nb->child) {
      if (!na->child || !nb->child) return 0;
      na = na->child;
      nb = nb->child;
      ++depth;
      continue;
    }
    for (;;) {
      // Tested before the parent is read, so the walk never leaves the given root. With children x
      // and y it visits the root, x and y, climbs back to depth 0 and returns 1.
      if (depth == 0) return 1;
      // Siblings form a ring: the last child's next is the parent's first child.
      bool more_a = na->next != na->parent->child;
      bool more_b = nb->next != nb->parent->child;
      if (more_a != more_b) return 0;
      if (more_a) {
        na = na->next;
        nb = nb->next;
        break;
      }
      na = na->parent;
      nb = nb->parent;
      --depth;
    }
  }
}

// Pairs entries by position, not by lookup, so both documents need the same order. The language
// count of the other document selects the variant. The target is marked modified up front, since a
// later mismatch leaves the texts already taken.
int doc_compare(RSC_DOC *target, RSC_DOC *other) {
  int variant = other->lang_count;
  if (variant < 0 || variant >= LANG_VARIANTS) return 0;
  doc_set_modified(target, 1);
  RSC_ENTRY *a = target->ring.next;
  RSC_ENTRY *b = other->ring.next;
  for (; a != &target->ring && b != &other->ring; a = a->next, b = b->next) {
    // Names must match exactly, whatever the document's case setting.
    if (a->kind != b->kind || std::strcmp(a->name, b->name) != 0) return 0;
    if (a->kind == ENTRY_ALERT || a->kind == ENTRY_STRING) {
      if (!text_set_language(&a->data.text, variant, b->data.text)) return 0;
    } else if (is_tree_kind(a->kind)) {
      if (!tree_merge_language(target, a->name, a->data.tree, b->data.tree, variant)) return 0;
    }
  }
  // Both rings must end together; left-over entries on either side give 0.
  return a == &target->ring && b == &other->ring;
}
