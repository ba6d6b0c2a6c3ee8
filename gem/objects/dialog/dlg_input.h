// Dialog input: keys, shortcuts, clicks on buttons, radio groups, touch-exit objects, popups
// and help buttons, and the moves of the field focus.
#pragma once

#include "gem/objects/dialog/dlg.h"

int dlg_key(DLG_STATE *state, EVT_RECORD *event);
int dlg_button(DLG_STATE *state, EVT_RECORD *event);
// dlg_key for a non-modal dialog window; *quit is set when the window closed.
int dlg_win_key(WINDOW_RECORD *record, EVT_RECORD *event, int *quit);
// Starts the cursor on the requested edit object; ends an active edit.
void dlg_sync_edit(DLG_STATE *state);
void dlg_end_edit(DLG_STATE *state);
// The next object after n in tree order, passing over hidden subtrees; negative at the end.
int obj_next_visible(OBJECT *tree, int n);
