// The balloons of name fields.
#include "editor/core/name_balloon.h"

#include "editor/core/modules/core_module.h"
#include "gem/dialog/bubble.h"

int name_balloon_tree_needs_name(DLG_STATE *state, int object) {
  return bubble_show_obj(state, object, core_module_string(CORE_TREE_NEEDS_NAME));
}

int name_balloon_missing_file_name(DLG_STATE *state, int object) {
  return bubble_show_obj(state, object, core_module_string(CORE_MISSING_FILE_NAME));
}

int name_balloon_in_use(DLG_STATE *state, int object) {
  return bubble_show_obj(state, object, core_module_string(CORE_NAME_IN_USE));
}
