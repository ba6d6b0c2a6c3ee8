// Dialog input: keys, shortcuts, clicks on buttons, radio groups, touch-exit objects, popups
// and help buttons, and the moves of the field focus.
#pragma once

#include "gem/dialog/dlg.h"

// 1 when the key was used.
int dlg_key(DLG_STATE *state, EVT_RECORD *event);
// dlg_key for a non-modal dialog window (its key callback); *quit is set when the key closed the
// window (the state is gone then).
int dlg_win_key(WINDOW_RECORD *record, EVT_RECORD *event, int *quit);
// A click at the event's work position; 0, or for a non-modal dialog window 1 when the click
// closed it.
int dlg_button(DLG_STATE *state, EVT_RECORD *event);
// The click step for the state's exit object, from the mouse or from a key; 1 when it closed
// the window of a non-modal dialog.
int dlg_click(DLG_STATE *state, EVT_RECORD *event, int from_mouse);
// The object a key selects, or -1; dlg_shortcut also tries the partner key of the key pairs
// (Return and Enter, main-row and keypad digits, ...).
int dlg_shortcut(const OBJLOOK *look, OBJECT *tree, EVT_RECORD *event, int edit_active);
int dlg_find_key_object(const OBJLOOK *look, OBJECT *tree, EVT_RECORD *event, int edit_active);
// Starts the cursor on the requested edit object; ends an active edit.
void dlg_sync_edit(DLG_STATE *state);
void dlg_end_edit(DLG_STATE *state);
// The next object after n in depth-first order, passing over hidden subtrees; negative at the
// end.
int obj_next_visible(OBJECT *tree, int n);
// The next editable field after n (after the root for -1), n itself when there is none.
int dlg_next_edit(OBJECT *tree, int n);
// The last editable field before n, or -1.
int dlg_prev_edit(OBJECT *tree, int n);
// Selects the radio button and clears the other selected radio buttons of its parent.
void dlg_radio_select(DLG_STATE *state, OBJECT *tree, int object);

// The pairs of scan codes tried in place of each other; ends with 0/0.
extern const uint8_t DLG_KEY_PAIRS[15][2];

// The hooks of the list popups (obj_ext5_click_hook), the sliders (sl_click_hook) and the
// scroll areas (sl_button_hook) are set by their modules; null while none is set.
