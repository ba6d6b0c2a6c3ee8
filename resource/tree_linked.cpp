// Counting the trees that a tree links to (popups and submenus of the extended kinds 2 and 4),
// so the dialog test sizes a tree together with everything it shows.
#include "resource/doc.h"
#include "resource/rsc_build.h"
#include "resource/tree.h"
#include "resource/tree_walk.h"

int tree_count_linked(OBJ_NODE *root, RSHDR32 *header, RSC_DOC *doc, const char **missing, RSC_SIZES *sizes) {
  int ok = 1;
  if (missing) *missing = nullptr;
  tree_walk(root, false, [&](OBJ_NODE *node, int) {
    int kind = obj_ext_kind(node);
    if (kind != EXT_KIND_SUBMENU_LINK && kind != EXT_KIND_FTEXT_LINK) return true;
    OBJ_NODE *target = obj_ext_target(node);
    if (!target) {
      // Bit 15 of ob_flags marks a link that may lead nowhere.
      if (node->ob_flags & 0x8000) return true;
      if (missing) *missing = obj_ext_target_name(node);
      ok = 0;
      return false;
    }
    if (target == node || target == root) return true;
    header->rsh_nobs =
        static_cast<uint32_t>(tree_count(target, static_cast<int>(header->rsh_nobs), header, doc, sizes));
    // Counting numbered the linked tree from the running count; give it its own numbers back.
    tree_renumber(target, 0);
    return true;
  });
  return ok;
}
