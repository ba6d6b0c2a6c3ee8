// The "not implemented" message and the path message.
#include "editor/core/editor_msg.h"

#include "editor/core/modules/core_module.h"
#include "gem/objects/alert.h"
#include "gem/objects/modules/message_module.h"
#include "support/lang.h"
#include "support/mem.h"

void editor_not_implemented(void) {
  char *text = lang_pick_dup(ui_string(MSG_NOT_IMPLEMENTED), ui_language());
  // Through the install step, as every alert of the program: without it no dialog runner may
  // be there yet, and the message would reach the log instead of the screen.
  alert_show(1, text ? text : "[4][Function not implemented.][Abort]");
  mem_free(text);
}

void gui_path_too_long(const char *path) {
  const char *format = core_module_string(CORE_PATH_TOO_LONG);
  // The path is an argument, escaped, so that its brackets and bars cannot end the alert.
  char *shown = alert_escape_name(path, alert_arg_room(format, 1));
  alert_printf(format, shown ? shown : "");
  mem_free(shown);
}
