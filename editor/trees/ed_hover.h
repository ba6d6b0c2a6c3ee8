// The hover marker of the tree and menu editor windows: while the mouse moves over an object,
// the window's info line describes it and its lower right character cell shows inverted. The
// tree windows keep one marker, the menu windows another; each lives in one window of its kind
// at a time.
#pragma once

#include "support/gem_types.h"

struct OBJ_NODE;
struct WINDOW_RECORD;

// The window that shows the marker, the object it describes, the rectangle inverted and
// whether it is inverted now.
struct TREEWIN_HOVER {
  WINDOW_RECORD *window;
  OBJ_NODE *object;
  GRECT rect;
  int inverted;
};

// Forgets a marker whose window went without a message or is no longer of the kind (a window
// id): 1 while the marker is shown.
int ed_hover_alive(TREEWIN_HOVER *marker, int kind);
// Removes the marker and clears its window's info line.
void ed_hover_clear(TREEWIN_HOVER *marker, int kind);
// The mouse is over object (null: none) of the window: a change of the object sets the info
// line and, with corner, inverts the object's corner (where it lies inside the work area). A
// marker shown in another window leaves the move alone.
void ed_hover_follow(TREEWIN_HOVER *marker, int kind, WINDOW_RECORD *window, OBJ_NODE *object, int corner);
