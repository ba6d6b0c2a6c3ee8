// The object commands of the popup "Functions" that change an object in place or take it out:
// snapping it to the character grid, hiding and unhiding, flattening it into its parent, its
// size and place typed in a dialog, a covering invisible box, deleting, and the image editors.
// Each takes the entry and the object, passes the protection check first and gives 1 when it
// acted; a structural change ends with entry_tree_changed, the others mark the document
// modified and redraw the entry's window.
#pragma once

struct OBJ_NODE;
struct RSC_ENTRY;

// The pixel editor of an image, icon or colour icon.
int treewin_edit_icon(RSC_ENTRY *entry, OBJ_NODE *node);
// x, y, width and height down to the character cell (a size below one cell becomes one cell).
int treewin_snap(RSC_ENTRY *entry, OBJ_NODE *node);
// HIDETREE set; cleared on the object and every object below it.
int treewin_hide(RSC_ENTRY *entry, OBJ_NODE *node);
int treewin_unhide(RSC_ENTRY *entry, OBJ_NODE *node);
// The object goes, its children take its place; a root's only child becomes the root.
int obj_flatten(RSC_ENTRY *entry, OBJ_NODE *node);
// "Change size & position": the four values typed, applied as typed on OK.
int treewin_size_dialog(RSC_ENTRY *entry, OBJ_NODE *node);
// A G_IBOX over the object, the last child of its parent ("CW I-Box"); nothing for the root.
int treewin_add_cover_ibox(RSC_ENTRY *entry, OBJ_NODE *node);
// Deletes the object with its subtree; a deleted root leaves the entry without a tree.
int treewin_delete(RSC_ENTRY *entry, OBJ_NODE *node);

// The values of the size dialog as a typed number gives them: x and y held in -32768..32767,
// width and height in 0..32767.
int obj_size_field_value(long value, int is_size);
