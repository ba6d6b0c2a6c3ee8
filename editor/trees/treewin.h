// The object tree editor window (window kind 3): one tree entry of a document (a dialog, a free
// form or a tree of no stated use) shown as its objects, laid out as the program shows them, or
// as a list of one line per object, with the palette of new objects as its tool tree. The
// window takes over the record of the window it is opened from (a document window or another
// editor) and gives a document window's record back when the user closes it. While the mouse
// moves over the object view the info line describes the object under it, whose lower right
// character cell shows inverted.
#pragma once

#include "editor/trees/ed_hover.h"
#include "support/gem_types.h"

struct EVT_RECORD;
struct OBJ_NODE;
struct RSC_ENTRY;
struct WINDOW_RECORD;

// Views.
enum { TREEWIN_TEXT = 0, TREEWIN_OBJECTS = 1 };
// The text view's content is this many character cells wide.
enum { TREEWIN_TEXT_COLUMNS = 331 };

// Opens the tree window of a tree entry from parent (a document window or an editor, whose record
// it takes over; null or another window: a window of its own), or tops the window open on it.
// The window, or null when none could be made.
WINDOW_RECORD *treewin_open(WINDOW_RECORD *parent, RSC_ENTRY *entry);
// What differs between the tree and menu editor windows when they open: the window id, the
// palette, the entry's view fields cleared, the view's units, the slots, the title, and the
// destroy slot that takes a window off its entry again.
struct TREEWIN_KIND {
  int id;
  OBJECT *(*palette)(void);
  void (*clear_view)(RSC_ENTRY *entry);
  void (*init_view)(WINDOW_RECORD *window);
  void (*install_slots)(WINDOW_RECORD *window);
  void (*set_title)(WINDOW_RECORD *window);
  void (*destroy)(WINDOW_RECORD *window);
};
// Opens an editor window of the kind on the entry from parent as treewin_open does, or tops the
// window open on it.
WINDOW_RECORD *treewin_open_as(WINDOW_RECORD *parent, RSC_ENTRY *entry, const TREEWIN_KIND *kind);
// The record of an entry editor of the window kind id opened from parent: the parent's when it
// is a document window or an entry editor that is open (its own destroy slot called first),
// else a record of its own; tied to the entry and its document's icon. *replaces_editor tells
// that the parent was an editor, whose open the new editor takes off once it is open. Null
// when no record can be made.
WINDOW_RECORD *treewin_take_over(WINDOW_RECORD *parent, RSC_ENTRY *entry, int id, int *replaces_editor);
// The entry a tree window edits (null for other windows and after detaching), its view, its
// row count (the text view's objects) and the palette every tree window shows.
RSC_ENTRY *treewin_entry(const WINDOW_RECORD *window);
int treewin_view(const WINDOW_RECORD *window);
int treewin_rows(const WINDOW_RECORD *window);
OBJECT *treewin_palette(void);

// Switches to the object view (1) or the text view (0); the view becomes the default of tree
// and menu windows.
void treewin_set_view(WINDOW_RECORD *window, int view);
// The scroll units and steps, the motion slot and the extent of the window's view.
void treewin_init_view(WINDOW_RECORD *window);
void treewin_extent(WINDOW_RECORD *window, OBJ_NODE *root);
// The entry's name as the window's title.
void treewin_set_title(WINDOW_RECORD *window);

// Where an object is drawn (work coordinates): in the object view its rectangle with frame,
// outline and shadow, in the text view its line.
void treewin_obj_rect(WINDOW_RECORD *window, OBJ_NODE *node, GRECT *rect);
void treewin_redraw_obj(WINDOW_RECORD *window, OBJ_NODE *node);

// The tool slot of tree and menu windows: the palette shown (placement 1) while the parts
// setting of their kind is on, else none (-1).
int treewin_tools(WINDOW_RECORD *window);

// After a change of the tree's structure: the document modified, the tree numbered again, the
// window and the entry's editor window redrawn with the new row count.
void entry_tree_changed(RSC_ENTRY *entry, WINDOW_RECORD *window);

// The hover marker, one for all tree windows.
const TREEWIN_HOVER &treewin_hover(void);
// Removes the marker and clears its window's info line (before every redraw, click, key
// command, view switch, tree change and modal action).
void treewin_hover_clear(void);
// The motion slot of the object view: the marker and info line follow the object under the mouse.
int treewin_motion(WINDOW_RECORD *window, EVT_RECORD *event);

// Registers the tree kinds (trees, free forms, dialogs) in the entry-editor table and starts
// without a marker.
void trees_install(void);
