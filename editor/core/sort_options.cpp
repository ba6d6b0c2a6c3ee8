// The Sort options dialog.
#include "editor/core/sort_options.h"

#include <cstdint>

#include "editor/core/modules/options_module.h"
#include "gem/dialog/dlg.h"
#include "gem/objects/obj_state.h"
#include "gem/vdi/settings.h"
#include "support/mem.h"

namespace {

// The work record: the two values of the setting.
struct SORT_CHOICE {
  int32_t mode;
  int32_t ascending;
};

// The radio button of each sort mode, in the order of the modes 0 to 4.
constexpr int16_t mode_buttons[] = {SORT_BY_X, SORT_BY_Y, SORT_BY_XY, SORT_BY_YX, SORT_MANUAL};
constexpr int MODE_FALLBACK = 3;

void select(OBJECT *tree, int object, bool on) { obj_set_state_bits(tree, object, OS_SELECTED, on); }

void sort_init(DLG_STATE *state) {
  const SORT_CHOICE *choice = static_cast<const SORT_CHOICE *>(state->user);
  int mode = choice->mode >= 0 && choice->mode <= 4 ? choice->mode : MODE_FALLBACK;
  for (int n = 0; n < 5; n++) select(state->tree, mode_buttons[n], n == mode);
  select(state->tree, SORT_ASCENDING, choice->ascending != 0);
  select(state->tree, SORT_DESCENDING, choice->ascending == 0);
}

void sort_exit(DLG_STATE *state) {
  SORT_CHOICE *choice = static_cast<SORT_CHOICE *>(state->user);
  choice->mode = MODE_FALLBACK;
  for (int n = 0; n < 5; n++)
    if (state->tree[mode_buttons[n]].ob_state & OS_SELECTED) choice->mode = n;
  choice->ascending = (state->tree[SORT_ASCENDING].ob_state & OS_SELECTED) != 0;
}

// Cancel, OK and the close box end the dialog; every other click goes on.
int16_t sort_filter(DLG_STATE *, int object) {
  int exit = object & 0x7FFF;
  return exit == SORT_CANCEL || exit == SORT_OK || object == DLG_EXIT_NONE ? 0 : -2;
}

void sort_close(void *user, int exit_object) {
  SORT_CHOICE *choice = static_cast<SORT_CHOICE *>(user);
  if ((exit_object & 0x7FFF) == SORT_OK) {
    settings.sort = choice->mode;
    settings.sort_ascending = choice->ascending;
  }
  mem_free(choice);
}

}  // namespace

int sort_options_dialog(void) {
  OBJECT *tree = options_module_tree(SORT_DIALOG);
  if (!tree) return 0;
  SORT_CHOICE *choice = static_cast<SORT_CHOICE *>(mem_alloc(sizeof(SORT_CHOICE)));
  if (!choice) return 0;
  choice->mode = settings.sort;
  choice->ascending = settings.sort_ascending;
  // The sort waits for the answer, so the dialog runs modally even while dialogs run in
  // windows.
  DLG_STATE state;
  dlg_state_init(&state, tree, 0, sort_init, sort_exit);
  state.filter = sort_filter;
  state.cancel_object = SORT_CANCEL;
  state.close = sort_close;
  state.user = choice;
  int exit = dlg_run(&state);
  return exit != DLG_EXIT_NONE && (exit & 0x7FFF) == SORT_OK;
}
