// Redrawing the objects of a running dialog, changing their states and stepping the choice of
// a list object, in the dialog's window record or on its dialog window's workstation.
#include "gem/dialog/dlg.h"
#include "gem/dialog/edit_field.h"
#include "gem/draw/obj_draw.h"
#include "gem/draw/obj_tree.h"
#include "gem/objects/obj_ext.h"
#include "gem/window/win_tree.h"

namespace {

void draw(DLG_STATE *state, int object, int depth) {
  obj_draw_tree(&state->look, state->window, state->ws, state->tree, object, depth);
}

}  // namespace

void obj_dlg_redraw(DLG_STATE *state, int object, int depth) {
  if (state->active_edit >= 0 && (object == state->active_edit || object == 0)) {
    edit_step(state, state->active_edit, EDIT_END, nullptr);
    state->active_edit = -1;
  }
  dlg_call_init(state);
  obj_draw_set_change(object != 0, state->tree[object].ob_state);
  draw(state, object, depth);
  obj_draw_set_change(0, 0);
}

void dlg_change_obj(DLG_STATE *state, int object, int depth, int new_state, int redraw) {
  OBJECT &o = state->tree[object];
  uint16_t previous = o.ob_state;
  if (state->in_handler) {
    o.ob_state = (uint16_t)new_state;
  } else {
    obj_look_set(&state->look);
    state->init(state);
    o.ob_state = (uint16_t)new_state;
    state->exit(state);
  }
  if (!redraw) return;
  obj_draw_set_change(1, previous);
  draw(state, object, depth);
  obj_draw_set_change(0, 0);
}

void dlg_cycle_step(DLG_STATE *state, int object) {
  bool backwards = (object & 0x8000) != 0;
  object &= 0x7FFF;
  obj_look_set(&state->look);
  int parent = object;
  OBJECT *choices = obj_ext_tree(state->tree, &parent);
  if (!choices) return;
  // A single child that has children of its own holds the choices.
  int only = choices[parent].ob_head;
  if (only >= 0 && only == choices[parent].ob_tail && choices[only].ob_head >= 0) parent = only;
  int first = choices[parent].ob_head;
  if (first < 0) return;
  int count = 0, selected = -1;
  int order[256];
  for (int c = first; c >= 0 && c != parent && count < 256; c = choices[c].ob_next) {
    if (choices[c].ob_state & OS_SELECTED && selected < 0) selected = count;
    order[count++] = c;
  }
  if (selected < 0) return;
  int step = backwards ? count - 1 : 1;
  int next = -1;
  for (int k = 1; k <= count; k++) {
    int candidate = order[(selected + step * k) % count];
    if (!(choices[candidate].ob_flags & OF_HIDETREE) && !(choices[candidate].ob_state & OS_DISABLED)) {
      next = candidate;
      break;
    }
  }
  if (next < 0) return;
  choices[order[selected]].ob_state = (uint16_t)(choices[order[selected]].ob_state & ~OS_SELECTED);
  choices[next].ob_state |= OS_SELECTED;
  dlg_call_exit(state);
  obj_dlg_redraw(state, object, 8);
  // The last child's link leads back to its parent, which is no sibling.
  int sibling = state->tree[object].ob_next;
  if (sibling > 0 && state->tree[sibling].ob_tail != object) {
    const OBJECT &s = state->tree[sibling];
    if (obj_look_class(&state->look, s.ob_type, s.ob_flags, s.ob_state) == 14) obj_dlg_redraw(state, sibling, 8);
  }
}
