// Protection checks and the protection-mode dialog.
#include "editor/core/safety.h"

#include "editor/core/modules/options_module.h"
#include "gem/dialog/bubble.h"
#include "gem/dialog/dlg.h"
#include "gem/objects/alert.h"
#include "gem/vdi/settings.h"
#include "support/mem.h"

namespace {

// A balloon without target, centred on the mouse pointer, until a click. The refusal is the
// program's own message, whose bars break its lines: it is the balloon's format, not an
// argument, whose bars would be escaped and shown.
void show_balloon(const char *text) { bubble_show(nullptr, text, 0, 0, 0, 0); }

SAFETY_REFUSAL_FN refusal = show_balloon;

// The three checks differ only in their question.
int confirm(int question, int ask) {
  switch (settings.safety) {
    case PROTECTION_LOCKED:
    case PROTECTION_PROTECTED: {
      char *text = lang_pick_dup(options_module_string(SAFETY_REFUSED), ui_language());
      refusal(text ? text : options_module_string(SAFETY_REFUSED));
      mem_free(text);
      return 0;
    }
    case PROTECTION_NORMAL:
      if (!ask) return 1;
      [[fallthrough]];
    // The question is the alert itself, so that its variant in the interface language shows.
    case PROTECTION_BEGINNER: return alert_printf(options_module_string(question)) != 2;
    default: return 1;
  }
}

// The radio button of each level, in the order of the levels 0 to 4.
constexpr int16_t level_buttons[] = {SAFETY_LOCKED, SAFETY_NORMAL, SAFETY_EXPERT, SAFETY_PROTECTED, SAFETY_BEGINNER};

void dialog_init(DLG_STATE *state) {
  int16_t level = *static_cast<int16_t *>(state->user);
  if (level < 0 || level > 4) level = PROTECTION_EXPERT;
  for (int n = 0; n < 5; n++) {
    uint16_t &flags = state->tree[level_buttons[n]].ob_state;
    flags = n == level ? static_cast<uint16_t>(flags | OS_SELECTED) : static_cast<uint16_t>(flags & ~OS_SELECTED);
  }
}

void dialog_exit(DLG_STATE *state) {
  int16_t *level = static_cast<int16_t *>(state->user);
  *level = PROTECTION_EXPERT;
  for (int n = 0; n < 5; n++)
    if (state->tree[level_buttons[n]].ob_state & OS_SELECTED) *level = static_cast<int16_t>(n);
}

// 0 ends the dialog (Cancel, OK, the close box); -2 goes on and leaves the object as it is.
int16_t dialog_filter(DLG_STATE *, int object) {
  int exit = object & 0x7FFF;
  return exit == SAFETY_CANCEL || exit == SAFETY_OK || object == DLG_EXIT_NONE ? 0 : -2;
}

void dialog_close(void *user, int exit_object) {
  int16_t *level = static_cast<int16_t *>(user);
  if ((exit_object & 0x7FFF) == SAFETY_OK) settings.safety = *level;
  mem_free(level);
}

}  // namespace

SAFETY_REFUSAL_FN safety_set_refusal_hook(SAFETY_REFUSAL_FN hook) {
  SAFETY_REFUSAL_FN old = refusal;
  refusal = hook ? hook : show_balloon;
  return old;
}

int safety_confirm_structure(int ask) { return confirm(SAFETY_ASK_STRUCTURE, ask); }
int safety_confirm_type_change(int ask) { return confirm(SAFETY_ASK_TYPE, ask); }
int safety_confirm_data_loss(int ask) { return confirm(SAFETY_ASK_DATA_LOSS, ask); }

void protection_dialog(void) {
  int16_t *level = static_cast<int16_t *>(mem_alloc(sizeof(int16_t)));
  if (!level) return;
  *level = settings.safety;
  int16_t cancel = SAFETY_CANCEL;
  OBJECT *tree = options_module_tree(SAFETY_DIALOG);
  if (!tree) {
    mem_free(level);
    return;
  }
  dlg_do(tree, dialog_filter, &cancel, 0, dialog_close, dialog_init, dialog_exit, level);
}
