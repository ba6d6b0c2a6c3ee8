// The background dialog: the fill pattern and colour of the desktop and of the window
// backgrounds, chosen on two pages (desktop and window) from eight patterns and sixteen colours
// with a preview. OK applies the choice: the settings keep it, and what changed is drawn anew.
#pragma once

#include <cstdint>

struct DLG_STATE;
struct WINDOW_RECORD;

// The choice while the dialog runs; allocated by bgdlg_run, freed by bg_close.
struct BG_CHOICE {
  int16_t win_pattern;   // 0 to 7
  int16_t win_colour;    // 0 to 15
  int16_t desk_pattern;  // 0 to 7
  int16_t desk_colour;   // 0 to 15
  int32_t page;          // 1 the desktop page, 0 the window page
};

// Runs the dialog: what dlg_do gives (null after a modal run, the window of one that runs in a
// window); null when the tree or the memory is missing.
WINDOW_RECORD *bgdlg_run(void);

// The dialog's steps: writing the choice into the tree, showing the page, the clicks, reading
// the page back and the close step, which applies the choice after OK and frees it.
void bg_init(DLG_STATE *state);
void bg_show(DLG_STATE *state, int redraw);
int16_t bg_filter(DLG_STATE *state, int object);
void bg_exit(DLG_STATE *state);
void bg_close(void *user, int exit_object);
