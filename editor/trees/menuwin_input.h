// What the user does in a menu editor window: the palette's keys and E, D and T, the view and
// entry keys, clicks that open titles and submenus, double clicks that edit, presses that drag
// objects into this or another menu window or onto the desktop, and the window's answer to a
// drop.
#pragma once

struct EVT_RECORD;
struct OBJECT;
struct OBJ_NODE;
struct RSC_ENTRY;
struct WINDOW_RECORD;

// The key slot: 1 when the key was the window's.
int menuwin_key(WINDOW_RECORD *window, EVT_RECORD *event, int *quit);
// The button slot (always 0).
int menuwin_click(WINDOW_RECORD *window, EVT_RECORD *event);
// Makes a new object of a palette row (1 entry, 2 separator line, 3 title) and, in the object
// view, drags it into the menu; 0 for row 0, a double click or a refusal.
int menuwin_insert_palette(WINDOW_RECORD *window, int row, EVT_RECORD *event);
// A new menu object of row of a palette of menu objects (entries, separators, titles), its text
// the variant of the interface's language: null without memory. mode as obj_new_from_palette.
OBJ_NODE *menuwin_new_object(OBJECT *palette, int row, int mode);
// The property dialogs of node and, while the user chooses Next, the objects after it, as
// objects of a menu.
int menuwin_edit_all(RSC_ENTRY *entry, OBJ_NODE *node);
// The drop slot: -1 a drag inside this window, -2 from another menu window, -5 an object parked
// on the desktop or a part of the menu parts box, 0 refused (the text view, a tree window).
int menuwin_drop_query(WINDOW_RECORD *source, int source_object, WINDOW_RECORD *target, int target_object);
