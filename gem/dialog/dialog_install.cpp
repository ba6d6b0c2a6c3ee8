// The dialog library at its start: its globals as a program starts with them, its slots of the
// window system's upcall table (the dialog window classes, the placement mode, the look of a
// dialog window's tree, the scroll areas' sub-windows and sliders), and the alerts' runner.
#include "gem/dialog/alert_dialog.h"
#include "gem/dialog/dlg.h"
#include "gem/dialog/dlgwin.h"
#include "gem/dialog/sl_area.h"
#include "gem/dialog/slider.h"
#include "gem/window/win_upcalls.h"

namespace {

const OBJLOOK *dialog_look(WINDOW_RECORD *record) {
  DLG_STATE *state = dlg_of_window(record);
  return state ? &state->look : nullptr;
}

int register_classes(int flag, PF_HINSTANCE instance, int) { return dlgwin_register_classes(flag, instance); }

}  // namespace

void dialog_install(void) {
  dlgwin_depth = 0;
  dlgwin_top = nullptr;
  dlgwin_popup_active = 0;
  dlgwin_caption = nullptr;
  dlgwin_last_rect = GRECT{};
  dlgwin_place_mode = 0;
  dlg_window_flag = 1;
  dlg_run_hook = nullptr;
  dlg_alt_run_hook = nullptr;
  dlg_notify_hook = nullptr;
  win_upcalls.dlgwin_register_classes = register_classes;
  win_upcalls.dlg_place_mode = dlg_place_mode;
  win_upcalls.dlg_look = dialog_look;
  win_upcalls.sl_subwin = sl_area_attach_subwindows;
  win_upcalls.sl_slider_size = sl_hook_size;
  win_upcalls.sl_slider_position = sl_hook_pos;
  alert_dialog_install();
}
