// The children of a node in ring order, for the tests that look at trees and menus.
#pragma once

#include <vector>

#include "resource/tree.h"

inline std::vector<OBJ_NODE *> node_children(const OBJ_NODE *parent) {
  std::vector<OBJ_NODE *> out;
  if (OBJ_NODE *first = parent->child)
    for (OBJ_NODE *c = first;; c = c->next) {
      out.push_back(c);
      if (c->next == first) break;
    }
  return out;
}
