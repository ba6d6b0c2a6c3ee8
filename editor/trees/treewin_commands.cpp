// The table of the tree editor's later commands and its "not implemented" defaults.
#include "editor/trees/treewin_commands.h"

#include "editor/core/editor_msg.h"

namespace {

// Fills the tree editor's command table with functions that show the "not implemented" message, so
// the window can call a slot without testing it for null. The slots with a result answer 0, the
// refusal.
int move_not_implemented(WINDOW_RECORD *, WINDOW_RECORD *, OBJ_NODE *, int, int, int, int, int, int, int) {
  editor_not_implemented();
  return 0;
}
void press_not_implemented(WINDOW_RECORD *, OBJ_NODE *, EVT_RECORD *) { editor_not_implemented(); }
void popup_not_implemented(RSC_ENTRY *, OBJ_NODE *, TREEWIN_OBJECT_FN) { editor_not_implemented(); }
int object_not_implemented(RSC_ENTRY *, OBJ_NODE *) {
  editor_not_implemented();
  return 0;
}

}  // namespace

// Each call builds a new table, so changing a slot of one table leaves these defaults untouched.
TREEWIN_COMMANDS treewin_commands_defaults(void) {
  return TREEWIN_COMMANDS{.obj_move_to = move_not_implemented,
                          .obj_mouse_press = press_not_implemented,
                          .treewin_popup = popup_not_implemented,
                          .treewin_delete = object_not_implemented,
                          .objdlg_edit_all = object_not_implemented};
}

TREEWIN_COMMANDS treewin_commands = treewin_commands_defaults();
