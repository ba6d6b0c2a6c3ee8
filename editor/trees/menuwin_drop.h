// Changing a menu in its editor window: dropping objects into the title line, the open box or
// the open submenu (a move, a copy, or a new object of the palette, the parts box or the
// desktop), reordering titles with their boxes and entries within their box, and deleting. Every
// change lays the menu out again.
#pragma once

struct OBJ_NODE;
struct RSC_ENTRY;
struct WINDOW_RECORD;

// Drops node into the menu of the target window: x, y is the new upper left corner of the
// dragged outline, mouse_x, mouse_y the release point, both in the target's work coordinates
// (the grab point, where the mouse held the node, is not needed). A null source stands for a
// new object (always a copy). 1 (also after a refusal balloon), 0 when refused by a
// protection check or a failed allocation.
int menuwin_drop(WINDOW_RECORD *target, WINDOW_RECORD *source, OBJ_NODE *node, int x, int y, int mouse_x, int mouse_y,
                 int grab_x, int grab_y, int copy);
// Moves node behind the object at x, y (work coordinates; -1, -1: to the end of its ring): a
// title of the title line with its box behind the title there and its box, an entry behind the
// entry of the open box, or of the open submenu with in_submenu. 1 when something moved.
int menuwin_reorder(WINDOW_RECORD *window, OBJ_NODE *node, int x, int y, int title, int in_submenu);
// Deletes node with its subtree from the entry's menu, a title with its box; the bar, the title
// line, the drop-down area and the boxes themselves cannot be deleted (a beep). 1 deleted, 0
// refused. The Delete of the popup "Functions" in a menu window.
int menuwin_delete(RSC_ENTRY *entry, OBJ_NODE *node);
