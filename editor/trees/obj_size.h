// Natural sizes of objects and the growth of their parents: the size an object needs at least to
// show its text, icon or image in its document's look (measured with a workstation's text
// functions), the right and lower edges a sibling ring covers, and the ancestors of a grown
// object made large enough to hold it. Property dialogs and resizing use them.
#pragma once

#include <cstdint>

struct OBJ_NODE;
struct WINDOW_RECORD;
struct WORKSTATION;

// The natural size of one object in pixels of the screen (Algorithms of the types below).
void obj_natural_size(WORKSTATION *ws, const OBJ_NODE *node, int *width, int *height);
// The width of the widest language variant of a multi-language text, each measured without its
// first '[' (the shortcut mark) and, with cut_help, without what follows its last '$' (a help
// topic), in font height font_height; *height (when not null) gets the height of the last
// variant measured.
int obj_widest_text_width(WORKSTATION *ws, const char *text, int font_height, int cut_help, int16_t *height);
// Raises right and lower to the right and lower edges of the ring that starts at first and of
// all its descendants, the ring's parent standing at x, y (a root stands at x, y itself). A link
// object whose tree of entries it shows (a popup or submenu link) counts with none of it.
void tree_children_extent(const OBJ_NODE *first, int *right, int *lower, int x, int y);
// Grows every ancestor of node so that it encloses node at width by height (node's own size
// is set by the caller).
void obj_grow_parents(OBJ_NODE *node, int width, int height);
// The window's info line for node as if it were width by height (the size tracked while the
// object is resized).
void ed_resize_info(WINDOW_RECORD *window, OBJ_NODE *node, int width, int height);
