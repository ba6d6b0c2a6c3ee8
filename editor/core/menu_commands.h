// Command dispatch as data: a menu's commands as rows of the command, the enabling rule, the
// check rule and the handler. A window's menu-command slot and its menu update read the same
// rows, so what an item does and when it can be chosen stand in one place; the main menu, the
// document window and every editor's menu take this shape.
#pragma once

#include <cstdint>

struct WINDOW_RECORD;

struct MENU_COMMAND {
  int16_t command;  // the menu item
  int32_t value;    // what the handler and the rules take besides (an entry kind, a view, an index)
  // 1 enabled, 0 disabled, from the menu's state record; null leaves the item as it is.
  int (*enabled)(const void *state, const MENU_COMMAND *row);
  // 1 checked, 0 not; null for an item without a check mark.
  int (*checked)(const void *state, const MENU_COMMAND *row);
  // Runs the command: the result the menu-command slot gives (0 ends the main menu's program);
  // null for an item that does nothing yet.
  int (*run)(WINDOW_RECORD *window, const MENU_COMMAND *row);
};

// The row of a command, or null.
const MENU_COMMAND *menu_command_find(const MENU_COMMAND *rows, int count, int command);
// Runs the row of a command: its handler's result, 1 for a command without a row or handler.
int menu_command_run(const MENU_COMMAND *rows, int count, WINDOW_RECORD *window, int command);
// Puts the menu's items in line with the rows for a state record: mark(data, item, on) is
// called with the enabling of every row that has a rule, check(data, item, on) with its check.
typedef void (*MENU_MARK_FN)(void *data, int item, int on);
void menu_command_update(const MENU_COMMAND *rows, int count, const void *state, MENU_MARK_FN enable,
                         MENU_MARK_FN check, void *data);
// The handler of a command that comes with a later version: the "not implemented" message, 1.
int menu_command_not_implemented(WINDOW_RECORD *window, const MENU_COMMAND *row);
