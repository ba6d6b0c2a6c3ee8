// Object-node trees: creating nodes from GEM objects and object arrays, copying, linking,
// unlinking and freeing them. Every node owns its spec copy, name and help texts.
#include "resource/tree.h"

#include <cstring>

#include "resource/doc.h"
#include "resource/host.h"
#include "resource/spec.h"
#include "resource/tree_walk.h"
#include "support/log.h"
#include "support/mem.h"
#include "support/str.h"

namespace {

// The box that stands in for a colour icon whose data cannot be copied: a one-pixel border in
// colour 1, so that the rest of the tree survives.
const intptr_t CICON_STANDIN_SPEC = 0x00FF1170;

// The spec an object's values stand for: with INDIRECT, the value its ob_spec points to.
bool direct_spec(const OBSPEC &spec, uint16_t flags, OBSPEC *out) {
  if (!(flags & OF_INDIRECT)) {
    *out = spec;
    return true;
  }
  if (!spec.indirect) return false;
  *out = *spec.indirect;
  return true;
}

// Sets the owner of 'node' and its descendants (not its siblings).
void set_owner_subtree(RSC_ENTRY *entry, OBJ_NODE *node) {
  bool named = false;
  tree_walk(node, false, [&](OBJ_NODE *n, int) {
    n->owner = entry;
    if (n->name[0]) named = true;
    return true;
  });
  if (named && entry && entry->doc) doc_set_names_modified(entry->doc, 1);
}

// Frees a node that is no longer linked, closing an editor open on it first.
void close_and_free(OBJ_NODE *node) {
  host_entry_close_editor(node);
  obj_free(node);
}

}  // namespace

OBJ_NODE *obj_new(void) {
  OBJ_NODE *node = static_cast<OBJ_NODE *>(mem_calloc(sizeof(OBJ_NODE)));
  if (!node) return nullptr;
  node->next = node->prev = node;
  node->file_row = -1;
  return node;
}

OBJ_NODE *obj_from_object(const OBJECT *object, int strip) {
  OBJ_NODE *node = obj_new();
  if (!node) return nullptr;
  node->ext_type = static_cast<uint8_t>(object->ob_type >> 8);
  node->type = static_cast<uint8_t>(object->ob_type & 0xFF);
  node->ob_flags = static_cast<uint16_t>(object->ob_flags & ~OF_LASTOB);
  node->ob_state = object->ob_state;
  node->ob_x = object->ob_x;
  node->ob_y = object->ob_y;
  node->ob_width = object->ob_width;
  node->ob_height = object->ob_height;
  OBSPEC spec;
  bool have = direct_spec(object->ob_spec, object->ob_flags, &spec);
  node->ob_flags &= static_cast<uint16_t>(~OF_INDIRECT);
  if (!have || !obspec_copy(node->type, &node->spec, &spec)) {
    if (node->type != G_CICON) {
      mem_free(node);
      return nullptr;
    }
    node->type = G_IBOX;
    node->spec.index = CICON_STANDIN_SPEC;
  }
  if (strip) {
    node->ob_state &= 0x00FF;
    node->ob_flags &= 0x1FFF;
  }
  return node;
}

OBJ_NODE *obj_tree_from_array(const OBJECT *array, int count, int row, int children, int strip) {
  // GEM object numbers are 16-bit; a larger count can only be a broken caller.
  if (!array || row < 0 || row >= count || count > 0x10000) return nullptr;
  OBJ_NODE *root = obj_from_object(&array[row], strip);
  if (!root) return nullptr;
  root->index = 0;
  if (children && array[row].ob_head != -1) {
    // One frame per open parent: its row, its node and the row of its next child. A row may
    // be taken once only, so neither the stack nor the walk can exceed count.
    struct FRAME {
      int row;
      OBJ_NODE *node;
      int next;
      bool first;  // next is still the ob_head of row
    };
    uint8_t *taken = static_cast<uint8_t *>(mem_calloc(count));
    FRAME *stack = static_cast<FRAME *>(mem_alloc(static_cast<int32_t>(sizeof(FRAME)) * count));
    bool ok = taken && stack;
    int depth = 0;
    int expected = row + 1;
    if (ok) {
      taken[row] = 1;
      stack[depth++] = FRAME{row, root, array[row].ob_head, true};
    }
    while (ok && depth > 0) {
      FRAME &top = stack[depth - 1];
      int at = top.next;
      if (at == top.row && !top.first) {  // the last child's ob_next leads back
        --depth;
        continue;
      }
      top.first = false;
      if (at < 0 || at >= count || taken[at]) {
        ok = false;
        break;
      }
      taken[at] = 1;
      OBJ_NODE *child = obj_from_object(&array[at], 0);
      if (!child) {
        ok = false;
        break;
      }
      child->index = static_cast<int16_t>(at);
      obj_add_child(top.node, child);
      if (master_mode && at != expected) beep();  // rows out of depth-first order
      expected = at + 1;
      top.next = array[at].ob_next;
      if (array[at].ob_head != -1) stack[depth++] = FRAME{at, child, array[at].ob_head, true};
    }
    mem_free(taken);
    mem_free(stack);
    if (!ok) {
      obj_tree_free(root);
      return nullptr;
    }
  }
  tree_userdef_fix(root, 0);
  return root;
}

// A copy of a comment list: every line with its NUL and the closing empty line, since the
// name files read the texts of an object as such lists.
static COMMENT_LIST *comment_dup(const COMMENT_LIST *list) {
  size_t size = 0;
  while (list[size]) size += std::strlen(list + size) + 1;
  size += 1;
  auto *copy = static_cast<COMMENT_LIST *>(mem_alloc(static_cast<int32_t>(size)));
  if (copy) std::memcpy(copy, list, size);
  return copy;
}

OBJ_NODE *obj_copy(const OBJ_NODE *node) {
  if (!node) return nullptr;
  OBJ_NODE *copy = obj_new();
  if (!copy) return nullptr;
  *copy = *node;
  copy->next = copy->prev = copy;
  copy->child = copy->parent = nullptr;
  copy->window = nullptr;
  copy->file_row = -1;  // the copy is no object of the file the original came from
  copy->help[0] = copy->help[1] = nullptr;
  copy->spec.index = 0;
  OBSPEC spec;
  bool have = direct_spec(node->spec, node->ob_flags, &spec);
  copy->ob_flags &= static_cast<uint16_t>(~OF_INDIRECT);
  if (!have || !obspec_copy(node->type, &copy->spec, &spec)) {
    mem_free(copy);
    return nullptr;
  }
  for (int i = 0; i < 2; ++i) {
    if (node->help[i] && !(copy->help[i] = comment_dup(node->help[i]))) {
      obj_free(copy);
      return nullptr;
    }
  }
  return copy;
}

OBJ_NODE *tree_copy(const OBJ_NODE *root) {
  OBJ_NODE *top = obj_copy(root);
  if (!top) return nullptr;
  // Walk the source and the copy in step: src and dst always stand for each other.
  const OBJ_NODE *src = root;
  OBJ_NODE *dst = top;
  for (;;) {
    if (src->child) {
      src = src->child;
      OBJ_NODE *c = obj_copy(src);
      if (!c) break;
      obj_add_child(dst, c);
      dst = c;
      continue;
    }
    for (;;) {
      if (src == root) return top;
      if (src->next != src->parent->child) {
        src = src->next;
        OBJ_NODE *c = obj_copy(src);
        if (!c) {
          obj_tree_free(top);
          return nullptr;
        }
        obj_add_child(dst->parent, c);
        dst = c;
        break;
      }
      src = src->parent;
      dst = dst->parent;
    }
  }
  obj_tree_free(top);
  return nullptr;
}

OBJ_NODE *obj_add_child(OBJ_NODE *parent, OBJ_NODE *node) {
  if (!parent) {
    node->parent = nullptr;
    return node;
  }
  OBJ_NODE *first = parent->child;
  if (!first) {
    parent->child = node;
    node->next = node->prev = node;
  } else {
    OBJ_NODE *last = first->prev;
    node->prev = last;
    node->next = first;
    last->next = node;
    first->prev = node;
  }
  node->parent = parent;
  return node;
}

OBJ_NODE *obj_unlink(OBJ_NODE *node) {
  OBJ_NODE *parent = node->parent;
  if (node->next != node) {
    node->prev->next = node->next;
    node->next->prev = node->prev;
    if (parent && parent->child == node) parent->child = node->next;
  } else if (parent && parent->child == node) {
    parent->child = nullptr;
  }
  node->next = node->prev = node;
  node->parent = nullptr;
  return node;
}

void obj_move_after(OBJ_NODE *node, OBJ_NODE *other) {
  OBJ_NODE *parent = node->parent;
  if (node == other) {
    if (!parent || parent->child == node) return;
    OBJ_NODE *first = parent->child;
    node->prev->next = node->next;
    node->next->prev = node->prev;
    node->prev = first->prev;
    node->next = first;
    first->prev->next = node;
    first->prev = node;
    parent->child = node;
    return;
  }
  if (other->next == node) {
    // Behind the last node of its ring the first node stands already; it becomes the last by
    // its parent's ring starting one later.
    if (parent && parent->child == node) parent->child = node->next;
    return;
  }
  node->prev->next = node->next;
  node->next->prev = node->prev;
  if (parent && parent->child == node) parent->child = node->next;
  node->prev = other;
  node->next = other->next;
  other->next->prev = node;
  other->next = node;
}

OBJ_NODE *tree_insert_node(RSC_ENTRY *entry, OBJ_NODE *parent, OBJ_NODE *node) {
  if (parent) {
    obj_add_child(parent, node);
  } else {
    node->parent = nullptr;
    if (entry) entry->data.tree = node;
  }
  set_owner_subtree(entry, node);
  if (entry && entry->doc) doc_set_modified(entry->doc, 1);
  return node;
}

void tree_set_owner(RSC_ENTRY *entry, OBJ_NODE *root) {
  bool named = false;
  tree_walk(root, true, [&](OBJ_NODE *n, int) {
    n->owner = entry;
    if (n->name[0]) named = true;
    return true;
  });
  if (named && entry && entry->doc) doc_set_names_modified(entry->doc, 1);
}

void obj_free_data(OBJ_NODE *node) {
  if (node->type == G_USERDEF) obj_userdef_free(node);
  obspec_free(node->type, &node->spec);
  mem_free_if(node->help[0]);
  mem_free_if(node->help[1]);
  node->help[0] = node->help[1] = nullptr;
}

void obj_free(OBJ_NODE *node) {
  if (!node) return;
  obj_free_data(node);
  mem_free(node);
}

void obj_tree_free(OBJ_NODE *root) {
  if (!root) return;
  // Free leaves first: take the deepest first child, unlink it and go on with its sibling,
  // or with its parent once the parent has no children left.
  OBJ_NODE *node = root;
  int depth = 0;
  for (;;) {
    while (node->child) {
      node = node->child;
      ++depth;
    }
    OBJ_NODE *parent = node->parent;
    OBJ_NODE *sibling = node->next != node ? node->next : nullptr;
    if (sibling) {
      node->prev->next = node->next;
      node->next->prev = node->prev;
      if (parent && parent->child == node) parent->child = sibling;
    } else if (parent) {
      parent->child = nullptr;
    }
    close_and_free(node);
    if (sibling) {
      node = sibling;
      continue;
    }
    if (depth == 0) return;
    node = parent;
    --depth;
  }
}

void obj_tree_delete(OBJ_NODE *root) {
  if (!root) return;
  obj_tree_free(obj_unlink(root));
}

void obj_remove_keep_children(OBJ_NODE *node) {
  OBJ_NODE *first = node->child;
  if (!first) {
    obj_tree_delete(node);
    return;
  }
  OBJ_NODE *parent = node->parent;
  if (!parent) {
    if (first->next != first) return;  // several children cannot all become the root
    first->parent = nullptr;
    if (node->next != node) {  // the child takes the node's place in its ring
      first->prev = node->prev;
      first->next = node->next;
      node->prev->next = first;
      node->next->prev = first;
    }
    node->child = nullptr;
    close_and_free(node);
    return;
  }
  OBJ_NODE *c = first;
  do {
    c->parent = parent;
    c->ob_x = static_cast<int16_t>(c->ob_x + node->ob_x);
    c->ob_y = static_cast<int16_t>(c->ob_y + node->ob_y);
    c = c->next;
  } while (c != first);
  OBJ_NODE *last = first->prev;
  if (node->next == node) {
    parent->child = first;
  } else {
    OBJ_NODE *prev = node->prev;
    OBJ_NODE *next = node->next;
    prev->next = first;
    first->prev = prev;
    last->next = next;
    next->prev = last;
    if (parent->child == node) parent->child = next;
  }
  node->child = nullptr;
  close_and_free(node);
}

void obj_userdef_free(OBJ_NODE *node) {
  if (node->type != G_USERDEF) return;
  OBSPEC spec;
  if (!direct_spec(node->spec, node->ob_flags, &spec) || !spec.userblk) return;
  USERBLK *ub = spec.userblk;
  if (ub->ub_code && !host_is_userdef_default(ub->ub_code)) mem_free(ub->ub_code);
  ub->ub_code = nullptr;
  ub->ub_parm = 0;
}

void tree_userdef_fix(OBJ_NODE *root, int mode) {
  if (mode != 0 && mode != 1) return;  // mode 2: a copy already owns its texts
  tree_walk(root, true, [&](OBJ_NODE *n, int) {
    if (n->type != G_USERDEF || !n->spec.userblk) return true;
    USERBLK *ub = n->spec.userblk;
    // A text carried by a loaded file is replaced, so it is freed first.
    if (ub->ub_code && !host_is_userdef_default(ub->ub_code)) mem_free(ub->ub_code);
    ub->ub_code = mode == 1 ? host_userdef_default_code() : nullptr;
    return true;
  });
}
