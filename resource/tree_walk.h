// Depth-first walks over object-node trees without recursion, so that deep or long trees from
// outside files cannot exhaust the stack. Used by the tree modules of the resource library.
#pragma once
#include "resource/tree.h"

// Calls visit(node, depth) for 'root', then its descendants, node before its children, children
// in ring order; with 'siblings' also the rest of root's ring with their descendants. visit may
// change the node's values but not the links. Returning false from visit stops the walk. The
// descendants of a node for which descend(node) is false are left out.
template <typename VISIT, typename DESCEND>
void tree_walk_pruned(OBJ_NODE *root, bool siblings, VISIT visit, DESCEND descend) {
  if (!root) return;
  OBJ_NODE *node = root;
  int depth = 0;
  for (;;) {
    if (!visit(node, depth)) return;
    if (node->child && descend(node)) {
      node = node->child;
      ++depth;
      continue;
    }
    for (;;) {
      if (depth == 0) {
        if (!siblings || node->next == root) return;
        node = node->next;
        break;
      }
      if (node->next != node->parent->child) {
        node = node->next;
        break;
      }
      node = node->parent;
      --depth;
    }
  }
}

// The same walk over every node.
template <typename VISIT>
void tree_walk(OBJ_NODE *root, bool siblings, VISIT visit) {
  tree_walk_pruned(root, siblings, visit, [](OBJ_NODE *) { return true; });
}
