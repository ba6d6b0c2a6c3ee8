// Editor trees on a window: the editors work on linked object nodes (sibling rings, positions
// relative to the parent), which this module places on a window (the work area less the
// scroll offsets), searches for the object under a point and makes from a row of a
// compiled-in palette. In a tree editor window a link object may be expanded: the tree it
// links to is shown and searched beside it, at an offset the entry keeps.
#pragma once

#include <cstdint>

#include "resource/look.h"
#include "resource/tree.h"  // obj_next_preorder, which the editors step with
#include "support/gem_types.h"

struct OBJ_NODE;
struct RSC_DOC;
struct RSC_ENTRY;
struct WINDOW_RECORD;

// The expansion of a tree editor window, kept in its entry's working fields: the expanded link
// object (null when none), the root of the tree it links to, and that root's place relative to
// the link object's parent.
struct ED_EXPANSION {
  OBJ_NODE *link;
  OBJ_NODE *root;
  int16_t x, y;
};
// The expansion of the window's entry; all null and 0 for any other window.
ED_EXPANSION ed_expansion(const WINDOW_RECORD *window);
void ed_expansion_set(RSC_ENTRY *entry, const ED_EXPANSION &expansion);

// The look a document's objects are drawn and classified in: its dialect, its language and its
// overlay; the program's default for null.
OBJLOOK ed_doc_look(const RSC_DOC *doc);
// The look of a node's document (the default for a node without owner).
OBJLOOK ed_node_look(const OBJ_NODE *node);

// The node's position in the window's work coordinates: the work area's corner less the scroll
// offsets, plus the ob_x and ob_y of the node and its ancestors; an expanded tree stands at its
// offset from the link object's parent. Without a window the sum alone.
void ed_obj_screen_pos(WINDOW_RECORD *window, const OBJ_NODE *node, int *x, int *y);
// The object under x, y (work coordinates) from start down to depth levels below it, or null:
// the later of overlapping siblings, an expanded tree before the rest; a hidden start object
// finds nothing. With work_only a point outside the work area finds nothing.
OBJ_NODE *ed_obj_find(WINDOW_RECORD *window, OBJ_NODE *start, int depth, int x, int y, int work_only);
// The size an object shows: its own, or for a popup link the size of the entry shown in its
// place (for an expanded list link, of the list's first entry).
void treewin_obj_visible_size(WINDOW_RECORD *window, OBJ_NODE *node, int *w, int *h);
// How many children the node has.
int obj_child_count(const OBJ_NODE *node);
// A new node tree made from row of a compiled-in palette (its images are display bitmaps, given
// back for the copy and made again), with the row's children except those of boxes and
// user-defined objects (their labels); its user blocks get no drawing routine. mode 1 strips
// the look bits of flags and state as a tree taken from outside is stripped. Null on failure.
OBJ_NODE *obj_new_from_palette(OBJECT *palette, int row, int mode);
