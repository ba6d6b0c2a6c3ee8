// The set of linked popup and list trees.
#include "gem/objects/popup_link.h"

#include "gem/objects/ptr_set.h"

namespace {

PtrSet<OBJECT> &linked_roots() {
  // Built on the first call, so it is ready even for callers that run during static
  // initialization.
  static PtrSet<OBJECT> roots;
  return roots;
}

}  // namespace

void popup_link_add(const OBJECT *root) { linked_roots().add(root); }

void popup_link_forget(const OBJECT *objects, int count) {
  if (!objects || count <= 0) return;
  linked_roots().remove_range(objects, objects + count);
}

OBJECT *popup_link_tree(const char *pvalid) {
  const OBJECT *candidate = reinterpret_cast<const OBJECT *>(pvalid);
  // Only the address is compared; nothing is read through it, so an ordinary text pointer may be
  // passed.
  if (!candidate || !linked_roots().contains(candidate)) return nullptr;
  return const_cast<OBJECT *>(candidate);
}
