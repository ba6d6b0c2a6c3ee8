// varn: the program entry on the Qt host.
#include <QApplication>

#include "editor/app/app_main.h"
#include "gem/desktop/gem_install.h"
#include "gem/window/win_main.h"
#include "platform/host/host.h"

int main(int argc, char **argv) {
  QApplication application(argc, argv);
  pf_host_install();
  // The window system calls the dialogs, the desktop and its bars through its upcall table.
  gem_install();
  const WIN_PROGRAM program = {host_init_hooks, app_main};
  int result = win_main(argc, argv, &program);
  pf_host_uninstall();
  return result;
}
