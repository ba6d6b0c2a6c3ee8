// The set of linked popup and list trees.
#include "gem/objects/popup_link.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace {

// Sorted addresses (std::less orders any two pointers); a program links a few dozen trees.
std::vector<const OBJECT *> &linked_roots() {
  static std::vector<const OBJECT *> roots;
  return roots;
}

}  // namespace

void popup_link_add(const OBJECT *root) {
  std::vector<const OBJECT *> &roots = linked_roots();
  auto at = std::lower_bound(roots.begin(), roots.end(), root, std::less<const OBJECT *>());
  if (at == roots.end() || *at != root) roots.insert(at, root);
}

void popup_link_forget(const OBJECT *objects, int count) {
  if (!objects || count <= 0) return;
  std::vector<const OBJECT *> &roots = linked_roots();
  auto first = std::lower_bound(roots.begin(), roots.end(), objects, std::less<const OBJECT *>());
  auto last = std::lower_bound(first, roots.end(), objects + count, std::less<const OBJECT *>());
  roots.erase(first, last);
}

OBJECT *popup_link_tree(const char *pvalid) {
  if (!pvalid) return nullptr;
  const OBJECT *candidate = reinterpret_cast<const OBJECT *>(pvalid);
  const std::vector<const OBJECT *> &roots = linked_roots();
  auto at = std::lower_bound(roots.begin(), roots.end(), candidate, std::less<const OBJECT *>());
  if (at == roots.end() || *at != candidate) return nullptr;
  return const_cast<OBJECT *>(candidate);
}
