// The press on an object of a tree editor window while the button is held: at a corner it
// resizes the object with a rubber band (its natural size and its children the smallest, its
// parent the largest), elsewhere it drags the object's outline and drops it where the button is
// let go: in this or another tree window (Shift copies), on the trash can (deleted), on free
// desktop space (parked there as an object icon).
#pragma once

#include "editor/trees/treewin_commands.h"

struct DESK_GROUP;
struct EVT_RECORD;
struct OBJ_NODE;
struct RSC_ENTRY;
struct WINDOW_RECORD;

// The corner a press at mx, my (work coordinates) on an object shown at x, y with size w by h
// takes hold of, or none: the drag. Bands are 8 pixels wide; the upper corners need 17 pixels
// of height, the left ones 17 of width.
enum OBJ_CORNER { OBJ_CORNER_NONE, OBJ_CORNER_BR, OBJ_CORNER_TR, OBJ_CORNER_BL, OBJ_CORNER_TL };
OBJ_CORNER obj_corner_at(int x, int y, int w, int h, int mx, int my);

// The press slot of tree windows: the button went down on node and is held.
void obj_mouse_press(WINDOW_RECORD *window, OBJ_NODE *node, EVT_RECORD *event);

// Parks a copy of node's subtree on the desktop at x, y (its tree coordinates) as an object icon
// whose user blocks draw by default; the group, or null (the copy freed again).
DESK_GROUP *obj_park_copy(const OBJ_NODE *node, int x, int y);
// An object dropped on the desktop at the screen point x, y onto desktop object `object` (0 or
// less: free space): the trash can takes it with remove (after which node is gone), another
// icon nothing (it goes dark either way); free space parks a copy when park_copy is set or the
// protection mode is Locked or Protected, else, after the structure check, the object itself
// moves there out of the entry's tree. 1 when the tree changed.
int obj_drop_on_desktop(WINDOW_RECORD *window, RSC_ENTRY *entry, OBJ_NODE *node, int object, int x, int y,
                        int park_copy, TREEWIN_OBJECT_FN remove);
