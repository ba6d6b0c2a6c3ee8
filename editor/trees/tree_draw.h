// Drawing editor trees with the object painter: the objects of a node tree in their document's
// look, language and colour palette, each link object showing the current entry of the tree it
// links to in its own place, and in a tree editor window the expanded tree drawn over the rest.
#pragma once

#include "support/gem_types.h"

struct OBJ_NODE;
struct PARMBLK;
struct WINDOW_RECORD;

// Draws start (not its siblings) and its descendants down to depth levels below it, clipped
// to clip (work coordinates). With a window on its workstation at the window's positions of the
// nodes; without one on the workstation of the running drawing pass (nothing without one) at
// the nodes' own coordinates (the sum of their and their ancestors' ob_x and ob_y).
void tree_draw(WINDOW_RECORD *window, OBJ_NODE *start, int depth, const GRECT *clip);

// The previews of the property dialogs: a copy of a single node (its flags and state as the
// caller set them) drawn alone at a user-defined object's place and clip, as its document shows
// it; the program's own look is set again afterwards. 0, the drawing routine's answer.
int tree_draw_preview(OBJ_NODE node, const PARMBLK *parm);
