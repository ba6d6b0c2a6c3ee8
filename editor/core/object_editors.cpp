// The pixel editors' slots and their defaults.
#include "editor/core/object_editors.h"

#include "editor/core/editor_msg.h"

namespace {

// Fills the table of editor functions with stubs that all lead to one message, so a call through a
// slot is valid before a real editor is put there.
void edit_not_implemented(RSC_ENTRY *, OBJ_NODE *) { editor_not_implemented(); }
void edit_cicon_not_implemented(RSC_ENTRY *, OBJ_NODE *, int) { editor_not_implemented(); }
CICON *new_planes_not_implemented(CICONBLK *, int, int, int, int) {
  editor_not_implemented();
  return nullptr;
}

}  // namespace

OBJECT_EDITORS object_editors_defaults(void) {
  return OBJECT_EDITORS{.edit_image = edit_not_implemented,
                        .edit_icon = edit_not_implemented,
                        .edit_cicon = edit_cicon_not_implemented,
                        .cicon_new_planes = new_planes_not_implemented};
}

// Set by a function call, so static initialisers elsewhere must not rely on filled slots.
OBJECT_EDITORS object_editors = object_editors_defaults();
