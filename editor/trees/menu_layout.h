// Menu layout and shortcut check: a GEM menu tree laid out after every change as the running
// program will show it (titles side by side, each drop-down box as wide as its widest entry in
// any language, shortcut texts right-aligned, separators refilled, submenus beside their entry,
// the desk-accessory lines of the first menu marked), warning on the way about shortcut keys
// used twice or not recognised.
#pragma once

#include <cstdint>

struct OBJ_NODE;

// Check modes: no key check; the keys checked, unrecognised ones reported only in the
// document's language; unrecognised ones reported in every language while master mode is on.
enum { MENU_CHECK_NONE = 0, MENU_CHECK_KEYS = 1, MENU_CHECK_ALL_LANGUAGES = 2 };

// The key table of one layout run: per object number the key recorded in each of the six
// language variants, and whether a duplicate of it was reported; and whether the user still
// wants warnings (Exit in a warning ends them for the run).
struct MENU_KEY_ROW {
  uint16_t key[6];
  int16_t reported;
};
struct MENU_KEY_TABLE {
  MENU_KEY_ROW *rows;
  int count;
  int warnings;
};

// Lays the menu out; with title_line also the bar, the titles and the places of the boxes.
// 1 when anything changed. Nothing happens for a tree without the menu's shape.
int menuwin_layout(OBJ_NODE *root, int title_line, int check_mode);
// Lays one drop-down box (or submenu) of the menu out, its submenus too: 0 when the user chose
// Exit in a key warning, else 1. check_mode checks the keys, record_mode records them in the
// table for the duplicate check; count is the menu's object count. *changed is set when
// anything changed.
int menu_layout_dropdown(OBJ_NODE *root, OBJ_NODE *box, int check_mode, int record_mode, int *changed,
                         MENU_KEY_TABLE *table, int count);
// 0 when a menu text carries no shortcut or one of "1" to "6" (the desk-accessory lines of
// the first menu), else 1.
int menu_is_desk_slot_text(const char *text);
