// The menu editor window (window kind 4): one menu entry of a document shown as the menu bar
// with the line under it, the drop-down box of the title opened by a click with a small arrow
// at each entry that carries a submenu, and the submenu opened in it; or, in the text view, as
// the list of its objects. The palette of new menu objects (entry, separator line, title) is
// its tool tree. Like the tree editor window it takes over the record of the window it is
// opened from and gives a document window's record back when the user closes it; it shares the
// tree windows' view and palette settings and keeps a hover marker of its own.
#pragma once

#include "editor/trees/ed_hover.h"
#include "support/gem_types.h"

struct EVT_RECORD;
struct OBJ_NODE;
struct RSC_ENTRY;
struct WINDOW_RECORD;

// Opens the menu window of a menu entry from parent (a document window or an editor, whose
// record it takes over; null or another window: a window of its own), or tops the window open
// on it. In master mode the menu is laid out first, every language's keys checked. The
// window, or null when none could be made.
WINDOW_RECORD *menuwin_open(WINDOW_RECORD *parent, RSC_ENTRY *entry);
// The entry a menu window edits (null for other windows and after detaching).
RSC_ENTRY *menuwin_entry(const WINDOW_RECORD *window);
// The palette every menu window shows.
OBJECT *menuwin_palette(void);
// Switches to the object view (1) or the text view (0); the view becomes the default of tree
// and menu windows.
void menuwin_set_view(WINDOW_RECORD *window, int view);
// The entry's name as the window's title.
void menuwin_set_title(WINDOW_RECORD *window);
// After a change of the menu: the extent, the row count, the scroll bars, the work area and
// the title.
void menuwin_changed(WINDOW_RECORD *window);

// What the window shows opened, kept in the entry's working fields: the title (drawn
// selected; null when none), its drop-down box and the opened submenu box (null when none).
struct MENUWIN_OPENED {
  OBJ_NODE *title;
  OBJ_NODE *box;
  OBJ_NODE *submenu;
};
MENUWIN_OPENED menuwin_opened(const RSC_ENTRY *entry);
void menuwin_opened_set(RSC_ENTRY *entry, const MENUWIN_OPENED &opened);
// Opens a title of the title line with its box (the submenu closed) and takes the selection
// ownership; closes what is open and gives the ownership up. Both redraw the window.
void menuwin_open_title(WINDOW_RECORD *window, OBJ_NODE *title);
void menuwin_close_title(WINDOW_RECORD *window);
// Opens a submenu box of the open box's entry (ownership taken, window redrawn).
void menuwin_open_submenu(WINDOW_RECORD *window, OBJ_NODE *submenu);

// The object a point (work coordinates) finds: in the object view among the titles, then in
// the open box and the open submenu; in the text view on the line of an object. Null for none.
OBJ_NODE *menuwin_object_at(WINDOW_RECORD *window, int x, int y);

// The hover marker, one for all menu windows, and its removal (before every redraw, click, key
// command, view switch, change and modal action).
const TREEWIN_HOVER &menuwin_hover(void);
void menuwin_hover_clear(void);
// The motion slot in both views: the info line follows the object under the mouse, and in the
// object view its corner shows inverted.
int menuwin_motion(WINDOW_RECORD *window, EVT_RECORD *event);

// Lays the menu of an editor window out again after its document's margins changed (title
// line, no key check): 1 when that changed it. The entry-editor table's relayout.
int menuwin_relayout(WINDOW_RECORD *window);

// Registers the menu kind in the entry-editor table (open, retitle, test, relayout) and starts
// without a marker.
void menuwin_install(void);
