// The main window's menu: its enabling rules and command table, the function-key bar, the
// application's Ctrl keys, the program information box and the question asked before quitting.
#pragma once

#include "gem/desktop/desk.h"
#include "gem/window/win_record.h"

struct RSC_ENTRY;

struct MENU_COMMAND;

// The command table of the main menu: every command but the desk accessories with its enabling
// and check rules and its handler, which the menu update and the command slot read.
const MENU_COMMAND *main_menu_commands(int *count);
void main_menu_update(WINDOW_RECORD *window);
// 0 ends the program (Quit and Cancel, which the quit question of the close may call off), else
// non-zero.
int main_menu_command(WINDOW_RECORD *window, int item);
void fkey_command(int code);
int main_key_shortcut(int *handled, int key, int shift);
// 1 to go on quitting, 0 to stay.
int quit_query(void);

// The resource the File commands act on: the top window's when it is tied to one, else the
// only resource icon; with select it is selected on the desktop.
DESK_GROUP *current_resource_icon(int select);
// Runs command on each selected resource icon (in object order) with a copy of its path;
// a zero result stops the loop.
typedef int (*RESOURCE_COMMAND)(DESK_GROUP *icon, char *path);
void for_selected_resources(RESOURCE_COMMAND command);
void about_dialog(void);
// The main menu for the Window menu's document list (editor/core's window_menu_docs): the
// tree, the Window menu's box and its first document item (49 to 57 are the documents).
OBJECT *main_menu_window_menu(int16_t *box, int16_t *first_item);
// The entry the top window tests with F9, or null.
RSC_ENTRY *top_testable_entry(WINDOW_RECORD *window);
