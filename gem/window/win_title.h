// The title and info texts of a window and the caption made of them (or, when the desktop has
// a status bar, the info text shown there).
#pragma once

#include <cstddef>

#include "gem/window/win_record.h"

void win_set_title(WINDOW_RECORD *record, const char *text);
void win_set_info(WINDOW_RECORD *record, const char *text);
// The caption of a window from its title and info (shown language variants); "" for none.
void win_caption(const WINDOW_RECORD *record, char *out, size_t size);
// Puts the caption on the window (or the info into the desktop's status bar).
void win_apply_texts(WINDOW_RECORD *record);
// Re-applies the texts of every open window of the id (0: all) and repaints its work area.
void win_refresh_frames(int id);
