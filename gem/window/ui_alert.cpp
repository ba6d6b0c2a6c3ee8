// Built-in messages as alerts.
#include "gem/window/ui_alert.h"

#include "gem/objects/alert.h"
#include "support/lang.h"
#include "support/mem.h"

// Both functions show a copy of the message picked for the interface language and free it
// afterwards; when no copy comes back they return 0 without an alert.
int ui_alert(int default_button, int message) {
  char *variant = lang_pick_dup(ui_string(message), ui_language());
  if (!variant) return 0;
  int button = alert_show(default_button, variant);
  mem_free(variant);
  return button;
}

int ui_alert_text(int message) {
  char *variant = lang_pick_dup(ui_string(message), ui_language());
  if (!variant) return 0;
  // Passed as an argument, so a percent sign in the message is not read as a format.
  int button = alert_printf("%s", variant);
  mem_free(variant);
  return button;
}
