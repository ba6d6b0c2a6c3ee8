// The popup "Functions" of an object in the tree and menu editor windows: the commands that
// fit the object (each item shown by its rule, the two "New type" items named after the types
// they make) at the mouse, the object shown selected while it is open, and the chosen one
// carried out.
#pragma once

#include "editor/trees/treewin_commands.h"
#include "support/gem_types.h"

struct OBJ_NODE;
struct RSC_ENTRY;

// Runs the popup for node at the mouse and carries out the command chosen; remove is its
// Delete (treewin_delete in a tree window, the menu window's own in a menu window).
void treewin_popup(RSC_ENTRY *entry, OBJ_NODE *node, TREEWIN_OBJECT_FN remove);

// Shows each item of the popup tree by its rule for node and names the "New type" items: what
// treewin_popup offers (exposed for its table of rules).
void treewin_popup_prepare(OBJECT *tree, RSC_ENTRY *entry, OBJ_NODE *node);
