// Saving the layout of the open windows at program end and restoring it at start, through the
// two hooks of the editor (save: the settings file; restore: the owner code of a window and
// its re-creation from that code).
#pragma once

#include "gem/window/win_record.h"

enum { WIN_LAYOUT_MAX = 32 };

// Flag 1 saves (asks the close-all hook, closes every window, hands the records to the save
// hook and returns its result; 0 when refused); flag 0 restores what the save hook gives.
int win_layout_sync(int flag);
// Swaps the records between the machine's order and big-endian (the order of the hooks).
void win_layout_swap(WIN_LAYOUT_REC *records, int count);
