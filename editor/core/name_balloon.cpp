// The balloons of name fields, and the checks of an entry's name that show them.
#include "editor/core/name_balloon.h"

#include "editor/core/modules/core_module.h"
#include "gem/dialog/bubble.h"
#include "resource/doc.h"
#include "resource/doc_names.h"

// Shows core module texts as balloons at a dialog object. The name check picks between two of them
// and stops at the first that applies, so one bad name raises one balloon.
int name_balloon_tree_needs_name(DLG_STATE *state, int object) {
  return bubble_show_obj(state, object, core_module_string(CORE_TREE_NEEDS_NAME));
}

int name_balloon_missing_file_name(DLG_STATE *state, int object) {
  return bubble_show_obj(state, object, core_module_string(CORE_MISSING_FILE_NAME));
}

int name_balloon_in_use(DLG_STATE *state, int object) {
  return bubble_show_obj(state, object, core_module_string(CORE_NAME_IN_USE));
}

int name_balloon_check(DLG_STATE *state, int object, const RSC_DOC *doc, const RSC_ENTRY *entry, const char *name) {
  // Tested first, so that the lookup below only gets a name with at least one character.
  if (!name || !name[0]) {
    name_balloon_tree_needs_name(state, object);
    return object;
  }
  if (doc_name_in_use(doc, entry, name, entry ? entry->name : nullptr)) {
    name_balloon_in_use(state, object);
    return object;
  }
  // 0 means accepted, so the checked field must not be object 0 of its tree.
  return 0;
}
