// Closing windows: one open undone or the window closed completely, with its sub-windows and
// the child closed together with it; every window at program end; and the windows that show
// one desktop icon's document.
#pragma once

#include "gem/window/win_record.h"

struct DESK_GROUP;

// Flag 1 closes completely, 0 undoes one open. 0 when refused, 1 when closed, 2 when closed
// and a wc_closed slot asked for the program to end.
int win_close(WINDOW_RECORD *record, int flag);
// At program end: closes every open window and frees every record.
void win_close_all(void);
// Closes completely every open window whose owner icon is the group.
void win_close_tree(DESK_GROUP *icon);
