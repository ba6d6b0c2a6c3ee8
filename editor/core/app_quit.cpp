// The quitting mark and the desktop's close question it holds back.
#include "editor/core/app_quit.h"

#include "gem/window/win_record.h"

namespace {

struct QUIT_MARK {
  int on;
  int requested_without_settings;  // Cancel asked for the end that comes next
  int without_settings;            // the agreed end was Cancel's
  int (*desktop_close_query)(WINDOW_RECORD *record, int flag);
};
QUIT_MARK quit_mark = {};

}  // namespace

int app_quitting(void) { return quit_mark.on; }

void app_quit_agreed(void) {
  quit_mark.on = 1;
  quit_mark.without_settings = quit_mark.requested_without_settings;
  quit_mark.requested_without_settings = 0;
  if (WINDOW_RECORD *desktop = win_find_desktop()) {
    quit_mark.desktop_close_query = desktop->callbacks.wc_close_query;
    desktop->callbacks.wc_close_query = nullptr;
  }
}

void app_quit_called_off(void) {
  quit_mark.requested_without_settings = 0;
  if (!quit_mark.on) return;
  quit_mark.on = 0;
  quit_mark.without_settings = 0;
  if (WINDOW_RECORD *desktop = win_find_desktop())
    if (!desktop->callbacks.wc_close_query) desktop->callbacks.wc_close_query = quit_mark.desktop_close_query;
}

void app_quit_request_without_settings(void) { quit_mark.requested_without_settings = 1; }

void app_quit_refused(void) { quit_mark.requested_without_settings = 0; }

int app_quit_keeps_settings_file(void) { return quit_mark.on && quit_mark.without_settings; }
