// What the dialog library hands to the layers below it at start: the window system's entries
// (the dialog window classes, the placement mode, the look of a dialog window's tree), the
// desktop's popup window for icons that follow the mouse, and the alerts' runner.
#include "gem/objects/dialog/alert_dialog.h"
#include "gem/objects/dialog/dlg.h"
#include "gem/objects/dialog/dlgwin.h"
#include "gem/objects/draw/obj_place.h"
#include "gem/window/desk.h"
#include "gem/window/win_services.h"

namespace {

const OBJLOOK *dialog_look(WINDOW_RECORD *record) {
  DLG_STATE *state = dlg_of_window(record);
  return state ? &state->look : nullptr;
}

int popup_open_at(const OBJLOOK *look, OBJECT *tree) {
  DLGWIN_SLOT *slot = dlgwin_open_at(look, tree, 0, nullptr);
  return slot ? (int)(slot - dlgwin_stack) : -1;
}

void popup_close(int slot) {
  if (slot >= 0 && slot < DLGWIN_SLOTS) dlgwin_close(&dlgwin_stack[slot]);
}

void popup_clamp(OBJECT *tree) { obj_clamp_desktop(tree, 0); }

}  // namespace

void dlg_services_install(void) {
  win_services.dlgwin_register_classes = dlgwin_register_classes;
  win_services.dlg_place_mode = dlg_place_mode;
  win_services.dlg_look = dialog_look;
  desk_popup.open_at = popup_open_at;
  desk_popup.close = popup_close;
  desk_popup.clamp = popup_clamp;
  alert_dialog_install();
}
