// The quitting mark and the desktop's close question it holds back.
#include "editor/core/app_quit.h"

#include "gem/window/win_record.h"

namespace {

struct QUIT_MARK {
  int on;
  int (*desktop_close_query)(WINDOW_RECORD *record, int flag);
};
QUIT_MARK quit_mark = {};

}  // namespace

int app_quitting(void) { return quit_mark.on; }

void app_quit_agreed(void) {
  quit_mark.on = 1;
  if (WINDOW_RECORD *desktop = win_find_desktop()) {
    quit_mark.desktop_close_query = desktop->callbacks.wc_close_query;
    desktop->callbacks.wc_close_query = nullptr;
  }
}

void app_quit_called_off(void) {
  if (!quit_mark.on) return;
  quit_mark.on = 0;
  if (WINDOW_RECORD *desktop = win_find_desktop())
    if (!desktop->callbacks.wc_close_query) desktop->callbacks.wc_close_query = quit_mark.desktop_close_query;
}
