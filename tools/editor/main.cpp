// varn: the program entry on the Qt host.
#include <QApplication>

#include "gem/window/win_main.h"
#include "platform/host/host.h"
#include "tools/editor/start_app.h"

int main(int argc, char **argv) {
  QApplication application(argc, argv);
  pf_host_install();
  const WIN_PROGRAM program = {start_init_hooks, start_app_main};
  int result = win_main(argc, argv, &program);
  pf_host_uninstall();
  return result;
}
