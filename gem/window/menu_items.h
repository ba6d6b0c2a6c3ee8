// Changes to the entries of a window's menu that keep the GEM tree and the menu bar in step:
// enabling, checking and new texts; and menu commands posted to a window.
#pragma once

#include "gem/window/menu_bar.h"

// A null record means the desktop's. The bar is left alone when the record has no window.
void menu_ienable(WINDOW_RECORD *record, OBJECT *tree, int entry, int enable);
void menu_icheck(WINDOW_RECORD *record, OBJECT *tree, int entry, int check);
// Copies text into the entry's own text (no longer than the old one) and replaces the item;
// 0 when the entry has no popup in the bar. A null tree means the shown, else the kept tree.
int menu_set_text(WINDOW_RECORD *record, OBJECT *tree, int entry, const char *text);
// Posts the command of an entry to the record's window (the frame for the desktop and null).
void menu_post_command(WINDOW_RECORD *record, int entry);
