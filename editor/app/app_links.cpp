// Weak stand-ins for what the editor's other modules provide (see app_links.h): each keeps the
// program working in the plainest way until the real one is linked in, which then replaces it.
#include "editor/app/app_links.h"

#include <cstdarg>

#include "resource/doc.h"
#include "support/lang.h"
#include "support/log.h"
#include "support/mem.h"
#include <cstdio>
#include "gem/objects/alert.h"

#define APP_LINK __attribute__((weak))

namespace {
// Logs a balloon's text in the interface language, where no balloon can be shown.
void log_balloon(const char *format, va_list args) {
  if (!format) return;
  char *variant = lang_pick_dup(format, ui_language());
  char text[600];
  std::vsnprintf(text, sizeof text, variant ? variant : format, args);
  mem_free(variant);
  log_printf(LOG_INFO, "balloon: %s", text);
}
}  // namespace

APP_LINK int safety_confirm_structure(int) { return 1; }

APP_LINK int bubble_show(WORKSTATION *, const char *format, int, int, int, int h, ...) {
  va_list args;
  va_start(args, h);
  log_balloon(format, args);
  va_end(args);
  return format != nullptr;
}

APP_LINK int bubble_show_obj(DLG_STATE *, int, const char *format, ...) {
  va_list args;
  va_start(args, format);
  log_balloon(format, args);
  va_end(args);
  return format != nullptr;
}

APP_LINK int help_show_topic(const char *topic) { return topic != nullptr && 0; }

