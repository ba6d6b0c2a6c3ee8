// The dialog library's entries of the window system's services for its customise dialog.
#include "gem/objects/dialog/sl_services.h"

#include "gem/objects/dialog/dlg.h"
#include "gem/objects/dialog/sl_area.h"
#include "gem/window/win_services.h"

void sl_services_install(void) {
  win_services.dlg_create = dlg_create;
  win_services.dlg_close = dlg_close;
  win_services.obj_dlg_redraw = obj_dlg_redraw;
  win_services.sl_area_create = sl_area_create;
  win_services.sl_area_free = sl_area_free;
}
