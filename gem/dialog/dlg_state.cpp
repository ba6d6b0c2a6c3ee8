// A fresh dialog state: what every dialog, modal or not, starts from.
#include <cstring>

#include "gem/dialog/dlg.h"

// Zeroes a dialog state, then fills in the fields whose resting value is not zero. The do-nothing
// callbacks let other code call init, exit and key without testing for null.
static void dlg_no_data(DLG_STATE *) {}
static int dlg_no_key(DLG_STATE *, EVT_RECORD *) { return 0; }

void dlg_state_init(DLG_STATE *state, OBJECT *tree, int start, DLG_DATA_FN init, DLG_DATA_FN exit) {
  std::memset(state, 0, sizeof *state);
  state->tree = tree;
  state->edit_object = -1;
  state->active_edit = -1;
  // Start 0 is stored as 1; other values, negative ones included, are kept as they are.
  state->requested_edit = static_cast<int16_t>(start == 0 ? 1 : start);
  state->requested_column = -1;
  state->exit_object = DLG_EXIT_NONE;
  state->cancel_object = -1;
  state->init = init ? init : dlg_no_data;
  state->exit = exit ? exit : dlg_no_data;
  state->key = dlg_no_key;
  state->look = look_interface;
  state->blink_period = 600;
}
