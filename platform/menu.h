// Menus: menu bars and popup menus as the window system keeps them, a list of items per menu
// (text items with their command ids, separators, and items that open a submenu), each with
// its checked, greyed and disabled state. Item texts are CP1252 byte strings in which '&'
// marks the mnemonic ("&&" shows one '&') and a tab puts the shortcut text in its own
// column. The host presents these menus; the model itself draws nothing.
#pragma once

#include <string>

#include "platform/types.h"

enum {
  PF_MF_STRING = 0x0000,
  PF_MF_ENABLED = 0x0000,
  PF_MF_UNCHECKED = 0x0000,
  PF_MF_BYCOMMAND = 0x0000,
  PF_MF_GRAYED = 0x0001,
  PF_MF_DISABLED = 0x0002,
  PF_MF_CHECKED = 0x0008,
  PF_MF_POPUP = 0x0010,
  PF_MF_BYPOSITION = 0x0400,
  PF_MF_SEPARATOR = 0x0800,
};

enum {
  PF_ERROR_MENU_ITEM_NOT_FOUND = 1456,
};

// "Not found" of the calls that answer a number (0xFFFFFFFF).
const PF_UINT PF_MENU_NONE = 0xFFFFFFFFu;

// A new, empty menu bar or popup menu; null when the handle table is full.
PF_HMENU pf_create_menu(void);
PF_HMENU pf_create_popup_menu(void);
// Destroys the menu and every submenu it still holds (a submenu removed first survives).
PF_BOOL pf_destroy_menu(PF_HMENU menu);
PF_BOOL pf_is_menu(PF_HMENU menu);
// 1 for a menu bar, 0 for a popup menu or a bad handle.
int pf_menu_is_bar(PF_HMENU menu);

// Item calls. `flags` combine the item's kind (string, separator, popup), its state (checked,
// greyed, disabled) and, for the calls that name an existing item, how `item` counts: by
// command id (found in submenus too) or by position. With MF_POPUP, `id` is the submenu's
// handle value; a menu that would hold itself, directly or through its submenus, is refused.
PF_BOOL pf_append_menu(PF_HMENU menu, PF_UINT flags, uintptr_t id, const char *text);
// Inserts before the item named (by position: at the end for PF_MENU_NONE or past the end).
PF_BOOL pf_insert_menu(PF_HMENU menu, PF_UINT item, PF_UINT flags, uintptr_t id, const char *text);
// Replaces the item; a submenu it opened and no longer opens is destroyed.
PF_BOOL pf_modify_menu(PF_HMENU menu, PF_UINT item, PF_UINT flags, uintptr_t id, const char *text);
// Takes the item out; its submenu is kept (the caller owns it again).
PF_BOOL pf_remove_menu(PF_HMENU menu, PF_UINT item, PF_UINT flags);
// Takes the item out and destroys its submenu.
PF_BOOL pf_delete_menu(PF_HMENU menu, PF_UINT item, PF_UINT flags);

// Sets MF_ENABLED, or MF_GRAYED and/or MF_DISABLED; returns the former greyed and disabled
// bits, PF_MENU_NONE when there is no such item.
PF_UINT pf_enable_menu_item(PF_HMENU menu, PF_UINT item, PF_UINT flags);
// Sets MF_CHECKED or MF_UNCHECKED; returns the former check bit, PF_MENU_NONE when no item.
PF_UINT pf_check_menu_item(PF_HMENU menu, PF_UINT item, PF_UINT flags);

// Reading a menu: the number of items (-1 for a bad handle); the command id at a position
// (PF_MENU_NONE for a submenu item or no item; 0 for a separator); the state bits (for an item
// with a submenu: its item count in bits 8 to 15 and the state in the low byte with
// MF_POPUP); the submenu at a position (null when the item has none); the item's text into
// buffer (size bytes, always terminated), answering the characters copied, or the text's
// length for a null buffer (0 when there is no such item).
int pf_get_menu_item_count(PF_HMENU menu);
PF_UINT pf_get_menu_item_id(PF_HMENU menu, int position);
PF_UINT pf_get_menu_state(PF_HMENU menu, PF_UINT item, PF_UINT flags);
PF_HMENU pf_get_sub_menu(PF_HMENU menu, int position);
int pf_get_menu_string(PF_HMENU menu, PF_UINT item, char *buffer, int size, PF_UINT flags);

// Counts every change of any menu, so a presentation knows when to rebuild what it shows.
unsigned pf_menu_generation(void);

// The menu as text, one line per item, submenus indented by two blanks:
//   bar
//     popup "&File"
//       item 101 "&Open...\tCtrl+O"
//       separator
//       item 102 "&Save" checked grayed disabled
// A tab in a text shows as \t. For tests and log lines.
std::string pf_menu_dump(PF_HMENU menu);
