// The application's event loop and the modal loop: messages of the platform become key
// words for the windows' key callbacks, menu shortcuts and timer events, and everything else
// goes to the window procedures. Loops nest; a quit taken by a nested loop ends the outer
// ones too.
#pragma once

#include <cstdint>

#include "gem/window/evt_record.h"
#include "gem/window/win_record.h"

// The application loop: returns when the program is to end or a nested call is finished.
void event_loop(void);
// The depth of nested event_loop calls.
int event_loop_depth(void);

// A callback of the modal loop: non-zero ends it.
typedef int (*EVT_FN)(EVT_RECORD *event, void *user);
// The modal loop on a workstation's window; 1 when a callback ended it, 0 when the window
// went, the quit arrived or the timer was refused.
int evt_loop(WORKSTATION *ws, EVT_FN key, EVT_FN button, EVT_FN motion, EVT_FN timer, void *user, int capture);

// The default wc_key: scrolling keys, Ctrl+W cycles the windows, Ctrl+U closes this one.
int win_default_keys(WINDOW_RECORD *record, EVT_RECORD *event, int *quit);

// A rubber box from x, y following the mouse until a button event; 1.
int evt_rubber_box(WORKSTATION *ws, int x, int y, int min_w, int min_h, int16_t *w, int16_t *h);
// Moves a box with the mouse inside bounds while a button is held; the new x, y in the box; 1.
int evt_drag_box(WORKSTATION *ws, GRECT *box, const GRECT *bounds);
// Posts button-down messages for the repeat of a held button (0 ends the repeat).
void evt_click_post(WORKSTATION *ws, int button, int x, int y);

// Whether a message is one of the key messages the loops translate.
int evt_is_key_message(PF_UINT message, int with_syschar);
