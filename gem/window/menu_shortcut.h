// Keyboard shortcuts of a window's menu: the table of key words named at the right end of
// the entry texts, and a key that is found in it run as the menu command of its entry.
#pragma once

#include <cstdint>

#include "gem/window/menu_bar.h"

// One row; a row with key 0 ends the table.
struct MENU_SHORTCUT {
  uint16_t key;   // Atari key word
  int16_t entry;  // object number
  int16_t title;  // the title whose drop-down holds the entry, -1 for none
};

// Makes the tree the kept one, sets the command slot (when a function is given or the tree is
// null) and builds the table anew from every G_STRING and G_SHORTCUT entry. Null record: the
// desktop's.
void menu_shortcuts_build(WINDOW_RECORD *record, OBJECT *tree, MENU_COMMAND_FN command);
// Looks the key up: 0 without a command slot or a table; 1 with *handled 0 when the key is not
// in the table; with *handled 1, 1 for a missing tree or a disabled entry (nothing runs), else
// the result of the command.
int menu_shortcut_find(WINDOW_RECORD *record, int *handled, uint16_t key);
