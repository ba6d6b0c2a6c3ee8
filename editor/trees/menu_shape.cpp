// The parts of a menu tree and the pairing of its titles with their boxes.
#include "editor/trees/menu_shape.h"

#include "resource/tree.h"

namespace {

// The node at the same place in the other ring as node in its own; null when that ring is
// shorter or node is not in its ring.
OBJ_NODE *same_place(const OBJ_NODE *ring_parent, const OBJ_NODE *node, const OBJ_NODE *other_parent) {
  if (!ring_parent || !other_parent || !node) return nullptr;
  OBJ_NODE *first = ring_parent->child, *other = other_parent->child;
  if (!first || !other) return nullptr;
  for (OBJ_NODE *n = first;;) {
    if (n == node) return other;
    n = n->next;
    other = other->next;
    if (n == first) return nullptr;
    if (other == other_parent->child) return nullptr;
  }
}

}  // namespace

int menu_shape(OBJ_NODE *root, MENU_SHAPE *shape) {
  *shape = MENU_SHAPE{nullptr, nullptr, nullptr};
  if (!root || !root->child) return 0;
  OBJ_NODE *bar = root->child, *area = root->child->prev;
  if (area == bar || !bar->child) return 0;
  *shape = MENU_SHAPE{bar, bar->child, area};
  return 1;
}

OBJ_NODE *menu_box_of_title(const MENU_SHAPE *shape, const OBJ_NODE *title) {
  return same_place(shape->title_line, title, shape->area);
}

OBJ_NODE *menu_title_of_box(const MENU_SHAPE *shape, const OBJ_NODE *box) {
  return same_place(shape->area, box, shape->title_line);
}
