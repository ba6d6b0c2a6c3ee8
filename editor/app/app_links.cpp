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
// Slots of the per-kind view settings: 13 each, all on but the last two.
int32_t view_values[3][13] = {
    {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0},
    {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0},
    {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0},
};
// The slot of the document window and the slot-less kinds; other kinds keep slot 0.
int kind_slot(int kind) {
  switch (kind) {
    case 2: return 1;
    case 3: case 4: return 2;
    default: return 0;
  }
}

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
APP_LINK int protection_level(void) { return PROTECT_NORMAL; }
APP_LINK int doc_ensure_loaded(RSC_DOC *doc) { return doc && doc->loaded; }
APP_LINK int host_save_lst(RSC_ENTRY *) { return 0; }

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

APP_LINK void parked_objects_forget(RSC_DOC *, RSC_ENTRY *) {}
APP_LINK void window_menu_docs(void) {}
APP_LINK int help_show_topic(const char *topic) { return topic != nullptr && 0; }

APP_LINK int32_t view_setting(int which, int kind) {
  if (which < 0 || which > 2) return 0;
  return view_values[which][kind_slot(kind)];
}
APP_LINK void view_setting_set(int which, int kind, int32_t value) {
  int slot = kind_slot(kind);
  if (which < 0 || which > 2 || slot <= 0) return;
  view_values[which][slot] = value;
}
