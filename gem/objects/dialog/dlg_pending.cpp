// Entry points of the dialog modules that are not in place yet: each does nothing, so the
// modules that are link and run. Each goes as its module comes.
#include "gem/objects/dialog/dlg.h"
#include "gem/objects/dialog/dlg_input.h"
#include "gem/objects/dialog/dlgwin.h"
#include "gem/objects/dialog/edit_field.h"

// The dialog manager.
DLG_NOTIFY_HOOK dlg_notify_hook = nullptr;
DLG_STATE *dlg_create(OBJECT *, DLG_FILTER_FN, int16_t *, int, DLG_CLOSE_FN, DLG_DATA_FN, DLG_DATA_FN, void *,
                      WINDOW_RECORD *) { return nullptr; }
WINDOW_RECORD *dlg_close(DLG_STATE *, int16_t *) { return nullptr; }
WINDOW_RECORD *dlg_do(OBJECT *, DLG_FILTER_FN, int16_t *, int, DLG_CLOSE_FN, DLG_DATA_FN, DLG_DATA_FN, void *) {
  return nullptr;
}
int dlg_run(DLG_STATE *state) { return state->cancel_object; }
int dlg_run_plain(DLG_STATE *state) { return state->cancel_object; }
int dlg_form_loop(DLG_STATE *state) { return state->cancel_object; }
void dlg_center(OBJECT *, GRECT *) {}
void dlg_set_title(DLG_STATE *) {}
void obj_dlg_redraw(DLG_STATE *, int, int) {}
void dlg_change_obj(DLG_STATE *state, int object, int, int new_state, int) {
  state->tree[object].ob_state = static_cast<uint16_t>(new_state);
}
void dlg_cycle_step(DLG_STATE *, int) {}
int dlg_tick(DLG_STATE *state, EVT_RECORD *) { return state->done; }

// Dialog windows.
DLG_RUN_HOOK dlg_run_hook = nullptr;
DLG_RUN_HOOK dlg_alt_run_hook = nullptr;
int16_t dlg_window_flag = 1;
int dlgwin_install(int, int) { return 0; }
DLGWIN_SLOT *dlgwin_open(OBJECT *, int, int, const OBJLOOK *) { return nullptr; }
DLGWIN_SLOT *dlgwin_open_centered(const OBJLOOK *, OBJECT *) { return nullptr; }
DLGWIN_SLOT *dlgwin_open_at(const OBJLOOK *, OBJECT *, int, WORKSTATION *) { return nullptr; }
int dlgwin_close(DLGWIN_SLOT *) { return 0; }
void dlgwin_drag(DLGWIN_SLOT *, int) {}

// Dialog input.
int dlg_key(DLG_STATE *, EVT_RECORD *) { return 0; }
int dlg_button(DLG_STATE *, EVT_RECORD *) { return 0; }
void dlg_sync_edit(DLG_STATE *) {}
void dlg_end_edit(DLG_STATE *) {}

// Editable fields.
int edit_step(DLG_STATE *, int, int, EVT_RECORD *) { return 0; }
