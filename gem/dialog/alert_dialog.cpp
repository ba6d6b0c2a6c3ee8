// Alerts shown as dialogs. The tree is laid out in the character cell of the screen and the
// interface look, and runs through the do-dialog hook like any hook dialog.
#include "gem/dialog/alert_dialog.h"

#include "gem/dialog/dlgwin.h"
#include "gem/objects/alert_tree.h"
#include "gem/vdi/font_table.h"
#include "gem/vdi/screen.h"
#include "gem/window/helpview.h"
#include "resource/look.h"
#include "support/lang.h"
#include "support/log.h"
#include "support/mem.h"

FORM_ALERT_FN form_alert_hook = nullptr;

namespace {

bool hook_look(intptr_t look) { return look == LOOK_NONE || look == LOOK_AES || look == LOOK_OTHER; }

// Set while the missing runner is logged: an ERROR line shows an alert itself, which must not
// come back here for ever.
bool logging_missing_runner = false;

}  // namespace

int alert_dialog_form(int default_button, const char *alert) {
  if ((dlg_window_flag == 2 || hook_look(look_interface.look_id)) && form_alert_hook)
    return form_alert_hook(default_button, alert);
  ALERT_METRICS metrics;
  metrics.look_id = static_cast<int>(look_interface.look_id);
  metrics.language = static_cast<int>(look_interface.language);
  vdi_char_cell(nullptr, &metrics.cell_w, &metrics.cell_h);
  metrics.many_colours = scr_num_colors() > 15;
  ALERT_TREE tree;
  if (!alert_tree_build(&tree, default_button, alert, &metrics)) return 0;
  DLG_RUN_HOOK run = dlg_run_hook ? dlg_run_hook : dlg_alt_run_hook;
  if (!run) {
    if (!logging_missing_runner) {
      logging_missing_runner = true;
      log_printf(LOG_ERROR, "Form_Alert(%s)", alert ? alert : "");
      logging_missing_runner = false;
    }
    return -1;
  }
  return alert_tree_button(&tree, run(tree.tree));
}

void alert_dialog_install(void) {
  alert_set_form_hook(alert_dialog_form);
  alert_set_install_hook(dlgwin_install);
  alert_init();
}

int help_show_topic(const char *topic) {
  if (!topic) return 0;
  char *variant = lang_pick_dup(topic, ui_language());
  if (!variant) return 0;
  int result = helpview_show(variant);
  mem_free(variant);
  return result;
}
