// Non-modal dialogs: the callbacks of the window record a dialog lives in while dialogs run as
// windows. The state hangs on the record until the window is destroyed.
#include "gem/dialog/dlg.h"
#include "gem/dialog/dlg_input.h"
#include "gem/objects/obj_find.h"
#include "gem/vdi/edit_caret.h"
#include "gem/window/win_close.h"
#include "gem/window/win_record.h"
#include "gem/window/win_rect.h"
#include "platform/window_pos.h"
#include "support/mem.h"

DLG_STATE *dlg_of_window(WINDOW_RECORD *record) {
  if (!record || record->id != WIN_ID_DIALOG) return nullptr;
  return (DLG_STATE *)record->owner_data;
}

void dlg_win_opened(WINDOW_RECORD *record) {
  DLG_STATE *state = dlg_of_window(record);
  if (!state) return;
  state->ws = record->ws;
  dlg_sync_edit(state);
}

int dlg_win_tools(WINDOW_RECORD *record) {
  DLG_STATE *state = dlg_of_window(record);
  if (!state) return 0;
  OBJECT *tree = state->tree;
  if (dlg_box_root(tree)) dlg_root_frame(tree, 0, 0);
  dlg_hide_title(state, nullptr);
  dlg_call_init(state);
  record->tool_place = 3;
  return 8;
}

void dlg_win_activate(WINDOW_RECORD *record) {
  DLG_STATE *state = dlg_of_window(record);
  if (!state) return;
  obj_look_set(&state->look);
  bool caret = state->active_edit >= 0 && record->open_count > 0 && caret_hide(record->ws);
  if (!state->in_handler) state->init(state);
  if (caret) caret_show(record->ws, record->ws->caret_shape);
}

int dlg_win_button(WINDOW_RECORD *record, EVT_RECORD *event) {
  // A click that ends the dialog closes only its window: a button slot's non-zero result
  // would close the frame.
  if (DLG_STATE *state = dlg_of_window(record)) dlg_button(state, event);
  return 0;
}

int dlg_win_timer(WINDOW_RECORD *record, EVT_RECORD *event) {
  DLG_STATE *state = dlg_of_window(record);
  if (!state) return 0;
  // A timer callback that ends the dialog closes its window as a click on an exit does.
  if (dlg_tick(state, event)) win_close(record, 1);
  return 0;
}

int dlg_close_query(WINDOW_RECORD *record, int flag) {
  DLG_STATE *state = dlg_of_window(record);
  if (!state || flag != 0) return 1;
  state->exit_object = state->cancel_object;
  if (state->filter && state->filter(state, state->cancel_object)) {
    state->done = 0;
    return 0;
  }
  return 1;
}

int dlg_win_closed(WINDOW_RECORD *record, int flag) {
  DLG_STATE *state = dlg_of_window(record);
  if (!state) return 0;
  if (flag != 1) state->exit_object = state->cancel_object;
  state->done = 1;
  dlg_end_edit(state);
  OBJECT *tree = state->tree;
  int exit = state->exit_object;
  dlg_deselect_exit(tree, exit);
  // The dialog opens again where its window was: the tree's extent takes the place of the
  // work area (the outer position less the frame and caption), which the next open places.
  GRECT extent, outer;
  obj_extent(tree, 0, &extent);
  win_get_outer(record, &outer);
  PF_RECT frame;
  PF_POINT work = {0, 0};
  if (record->ws->window && pf_get_window_rect(record->ws->window, &frame) &&
      pf_client_to_screen(record->ws->window, &work)) {
    outer.g_x = (int16_t)(outer.g_x + work.x - frame.left);
    outer.g_y = (int16_t)(outer.g_y + work.y - frame.top);
  }
  tree[0].ob_x = (int16_t)(tree[0].ob_x + outer.g_x - extent.g_x);
  tree[0].ob_y = (int16_t)(tree[0].ob_y + outer.g_y - extent.g_y);
  return 0;
}

void dlg_win_destroy(WINDOW_RECORD *record) {
  DLG_STATE *state = dlg_of_window(record);
  if (!state) return;
  int exit = state->exit_object;
  DLG_CLOSE_FN close = state->close;
  void *user = state->user;
  mem_free(state);
  record->owner_data = nullptr;
  if (close) close(user, exit);
}
