// The two texts that describe objects in the tree and menu editor windows: the text view, one
// line per object of a tree (indented by depth, with number, type, extended type, name and the
// object's help text or comment, or in the detail mode the values of its spec), and the info
// line, which describes the object under the mouse with the fields the "idisplay" setting
// chooses.
#pragma once

#include <cstddef>

#include "support/gem_types.h"

struct OBJ_NODE;
struct WINDOW_RECORD;

// A text-view line holds at most 331 characters, an info line 255 (the buffers one more).
enum { TREEWIN_LINE_MAX = 331, TREEWIN_INFO_SIZE = 256 };

// What the lines of one tree line up by: its levels (the root's is 1), the length of its
// longest object name and whether any object has an extended type.
struct TREE_MEASURES {
  int levels;
  int longest_name;
  int has_ext;
};
TREE_MEASURES tree_measure(const OBJ_NODE *root);

// The detail mode of every text view: spec values instead of help texts and comments. Off at
// start; the main window's key switches it, and the open text views show it at once.
extern int treewin_detail_mode;
void treewin_toggle_detail(void);

// The line of one object (a buffer of TREEWIN_LINE_MAX + 1 bytes); the buffer.
char *obj_list_line(char *buffer, const OBJ_NODE *node, const TREE_MEASURES *measures);
// Draws the text view of a tree window's entry inside clip (work coordinates).
void treewin_list(WINDOW_RECORD *window, const GRECT *clip);
// The info line of an object, bounded by size; the buffer.
char *treewin_info_line(char *buffer, size_t size, const OBJ_NODE *node);
