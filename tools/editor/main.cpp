// varn: the program entry on the Qt host.
#include <QApplication>

#include "gem/objects/dialog/dlg.h"
#include "gem/objects/draw/obj_services.h"
#include "gem/window/desk.h"
#include "gem/window/win_main.h"
#include "platform/host/host.h"
#include "tools/editor/start_app.h"

int main(int argc, char **argv) {
  QApplication application(argc, argv);
  pf_host_install();
  // The window system calls object drawing, dialogs, the desktop, the bars and help through
  // its service table, as it is built below them.
  obj_services_install();
  dlg_services_install();
  desk_install_services();
  const WIN_PROGRAM program = {start_init_hooks, start_app_main};
  int result = win_main(argc, argv, &program);
  pf_host_uninstall();
  return result;
}
