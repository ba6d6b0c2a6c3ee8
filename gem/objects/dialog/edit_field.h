// Editing of EDITABLE fields in running dialogs: starting, keys, ending, the caret.
#pragma once

#include "gem/objects/dialog/dlg.h"

enum { EDIT_START = 1, EDIT_KEY = 2, EDIT_END = 3 };

// Mode 1 starts editing the object, 2 handles the event's key, 3 ends editing. For a key, 1
// when the key was used.
int edit_step(DLG_STATE *state, int object, int mode, EVT_RECORD *event);
