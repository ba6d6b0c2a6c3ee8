// What the user does in a tree editor window: palette keys and the view and entry keys, clicks
// on objects, on link objects (which expand the tree they link to beside them) and on the
// palette, the insertion of new objects, and the window's answer to a drop.
#pragma once

#include "support/gem_types.h"

struct EVT_RECORD;
struct OBJ_NODE;
struct WINDOW_RECORD;

// The key slot: 1 when the key was the window's.
int treewin_key(WINDOW_RECORD *window, EVT_RECORD *event, int *quit);
// Ctrl+Left and Ctrl+Right: the editor of the entry before (next 0) or after (1) opens in the
// editor window's place; nothing at the ends of the ring. 1 for an editor window.
int treewin_open_neighbour(WINDOW_RECORD *window, int next);
// The button slot (always 0).
int treewin_click(WINDOW_RECORD *window, EVT_RECORD *event);
// The object under a point of the work area in the window's view, or null.
OBJ_NODE *treewin_object_at(WINDOW_RECORD *window, int x, int y);
// The object of root whose line in the text view holds the point, or null.
OBJ_NODE *treewin_row_object(WINDOW_RECORD *window, OBJ_NODE *root, int x, int y);

// Expands a link object: the tree it links to shows beside it, drawn on top and searched first,
// and the window owns the selection; a link whose tree is missing gets a balloon.
void treewin_expand(WINDOW_RECORD *window, OBJ_NODE *link);
// Collapses the expansion (redrawing the window when one was shown).
void treewin_collapse(WINDOW_RECORD *window);
// The selection-clear slot: collapses and gives up the selection.
void treewin_sel_clear(WINDOW_RECORD *window);

// Makes a new object of a palette row and, in the object view, drags it into the tree; 0 for
// row 0, a disabled row or a double click. The key road takes any key event.
int treewin_insert_palette(WINDOW_RECORD *window, int row, EVT_RECORD *event);

// The drop slot: -1 a drag inside this window, -2 from another tree window, -5 an object parked
// on the desktop or a part of the dialog parts box, 0 refused (the text view, a menu window).
int treewin_drop(WINDOW_RECORD *source, int source_object, WINDOW_RECORD *target, int target_object);
