// The pixel editor's commands: one handler keyed by the menu item, reached from the menu bar,
// the tool box (each object mirrored to its item) and the keys; the rules that enable and
// check the items; tools and modes, undo and restore, the whole-image operations, zoom and
// preview, a colour icon's resolutions, its selected image and palettes, the picture entries
// of the menus, and closing with or without the data.
#pragma once

struct EVT_RECORD;
struct WINDOW_RECORD;

// Runs the command of a menu item (item 0: the tool-box object's own action) with the event
// that caused it: 1, or 0 when the command closed the window. An item DISABLED in the menu
// tree for this window does nothing.
int iconed_command(WINDOW_RECORD *window, int item, int object, EVT_RECORD *event);
// The menu slots of an editor window: a command chosen (mirrored into the tool box; always 1,
// since the window system ends the program on a 0) and the items enabled and checked for the
// window.
int iconed_wc_menu_command(WINDOW_RECORD *window, int item);
void iconed_wc_menu_update(WINDOW_RECORD *window);
// A menu item as the tool box would choose it: its object pressed (a momentary button) or
// selected (a radio button) in this window's copy, then the command.
int iconed_menu_to_tools(WINDOW_RECORD *window, EVT_RECORD *event, int item);
// A click on a tool-box object: pressed or selected, then its command once the button is
// released over it (at once for objects that act while held).
int iconed_tool_click(WINDOW_RECORD *window, EVT_RECORD *event, int object);
// The key slot: Undo, then the tool box's shortcuts (letters after '[', the cursor keys).
int iconed_wc_key(WINDOW_RECORD *window, EVT_RECORD *event, int *quit);
// Items 17 to 26 of every editor menu: the desktop's picture icons in ring order, enabled, and
// "  untitled" disabled for the rest.
void iconed_update_picture_lists(void);
// The tool-box object a menu item is mirrored to (-1 for none), and the item of an object
// (-1 for none; 0 for the objects that act on their own).
int iconed_item_object(int item);
int iconed_object_item(int object);
