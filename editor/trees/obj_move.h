// Drops of objects into edited trees: an object moved or copied within a tree window or between
// tree windows, a new object of a palette or a parts box, an object parked on the desktop. The
// drop snaps to the "snapx" and "snapy" grid, finds the parent under the drop point, refuses to
// leave an object outside its parent, and offers the new parent's covered siblings for
// adoption. The insertion into a parent also serves the parents that stand for a linked popup or
// submenu tree, and is the resource library's host function for it.
#pragma once

#include <cstdint>

struct OBJ_NODE;
struct RSC_ENTRY;
struct WINDOW_RECORD;

// Drops node into the tree of the target tree window with its upper left corner at x, y (the
// target's work coordinates). A null source stands for a new object or one from the desktop or
// a parts box, and always copies. The grab point is where the mouse held the node; the balloon
// point (screen) is where a refusal that names the node's fit is shown. 1 done, 0 refused.
int obj_move_to(WINDOW_RECORD *target, WINDOW_RECORD *source, OBJ_NODE *node, int x, int y, int grab_x, int grab_y,
                int balloon_x, int balloon_y, int copy);

// Inserts node into the entry's tree: as its root when target is null; into the tree a popup or
// submenu link stands for (its entries re-stacked); as the last child of target otherwise. The
// entry whose tree took the node (every node of it owned by that entry), or null when the link's
// tree is missing (a balloon says so, nothing is inserted).
RSC_ENTRY *menu_layout_box(RSC_ENTRY *entry, OBJ_NODE *target, OBJ_NODE *node);
// Stacks the children of a popup of its own entries or a popup box one below the other at x 0;
// the object becomes as high as all of them. Nothing for other objects.
void menu_stack_children(OBJ_NODE *object);
// Offers the siblings of node that lie wholly inside it as its children (one question; with
// ask the protection check too); the adopted keep their places on the screen. 1 when any moved.
int obj_adopt_covered(WINDOW_RECORD *window, OBJ_NODE *node, int ask);
// Moves node's origin by dx, dy to the upper left, its children by as much the other way, so
// that they stay where they are on the screen.
void obj_shift_origin(OBJ_NODE *node, int dx, int dy);

// A subtree leaves its tree (deleted, moved away, parked): the hover marker on one of its
// objects and every tree window's expansion that shows one of them go, so that nothing points
// into it afterwards.
void treewin_forget_subtree(const OBJ_NODE *subtree);
// Closes the editor windows open on objects of a subtree (children before their parents).
void obj_close_editors(OBJ_NODE *subtree);
