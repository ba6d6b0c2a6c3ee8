// varn: the program entry on the Qt host.
#include <QApplication>

#include "editor/app/app_main.h"
#include "gem/objects/dialog/dlg.h"
#include "gem/objects/dialog/sl_services.h"
#include "gem/objects/draw/obj_services.h"
#include "gem/window/desk.h"
#include "gem/window/win_main.h"
#include "platform/host/host.h"

int main(int argc, char **argv) {
  QApplication application(argc, argv);
  pf_host_install();
  // The window system calls object drawing, dialogs, the desktop, the bars and help through
  // its service table, as it is built below them.
  obj_services_install();
  dlg_services_install();
  sl_services_install();
  desk_install_services();
  const WIN_PROGRAM program = {host_init_hooks, app_main};
  int result = win_main(argc, argv, &program);
  pf_host_uninstall();
  return result;
}
