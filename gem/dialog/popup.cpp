// Object popups: the choices of a radio cycle, a popup button or a list of a running dialog,
// opened in a popup window so that the current choice lies exactly over the object's text,
// picked with the mouse or the keys, and applied to the dialog. The highlight is the choices'
// SELECTED state while the popup is open; the choices get their states back afterwards, so a
// popup ended without a choice leaves the dialog's choice as it was.
#include "gem/dialog/popup.h"

#include <cstring>
#include <vector>

#include "gem/draw/obj_draw.h"
#include "gem/draw/obj_kinds.h"
#include "gem/draw/obj_place.h"
#include "gem/draw/obj_tree.h"
#include "gem/objects/obj_ext.h"
#include "gem/objects/obj_find.h"
#include "gem/objects/obj_spec.h"
#include "gem/vdi/font_table.h"
#include "gem/window/event_loop.h"
#include "gem/window/win_rect.h"
#include "gem/window/win_tree.h"
#include "resource/spec.h"
#include "support/lang.h"

namespace {

enum {
  KEY_ESC = 0x011B,
  KEY_UNDO = 0x6100,
  KEY_RETURN = 0x1C0D,
  KEY_ENTER = 0x720D,
  KEY_HOME = 0x4700,
  KEY_SHIFT_HOME = 0x4737,
  KEY_END = 0x4F00,
  KEY_UP = 0x4800,
  KEY_DOWN = 0x5000
};

// The drawing class of the arrow box drawn beside a popup.
constexpr int kArrowBoxClass = 14;

bool usable(const OBJECT &choice) { return !(choice.ob_state & OS_DISABLED) && !(choice.ob_flags & OF_HIDETREE); }

// The children of a parent in sibling order.
std::vector<int> children_of(const OBJECT *tree, int parent) {
  std::vector<int> list;
  for (int i = tree[parent].ob_head; i >= 0 && i != parent && list.size() < 0x7FFF; i = tree[i].ob_next)
    list.push_back(i);
  return list;
}

TEDINFO *ted_of(const OBJECT *object) {
  int type = object->ob_type & 0xFF;
  if (type != G_TEXT && type != G_BOXTEXT && type != G_FTEXT && type != G_FBOXTEXT) return nullptr;
  return obj_spec(object).tedinfo;
}

// The text rectangle of the popup object, relative to the object.
GRECT text_rect(DLG_STATE *state, int object, bool cycle) {
  const OBJECT &o = state->tree[object];
  GRECT r = {0, 0, o.ob_width, o.ob_height};
  const TEDINFO *ted = ted_of(&o);
  if (!ted || !state->ws) return r;
  // The label is measured as the painter draws it, inside a drawing pass.
  GRECT clip = r;
  WORKSTATION *previous = obj_draw_begin(state->ws, &clip);
  if (cycle)
    obj_cycle_text_rect(state->ws, 0, 0, o.ob_width, o.ob_height, ted, o.ob_flags, o.ob_state, &r);
  else
    obj_popup_text_rect(state->ws, 0, 0, o.ob_width, o.ob_height, ted, o.ob_flags, o.ob_state, &r);
  obj_draw_end(previous, &clip);
  return r;
}

// Stacks the choices in a column of the given width, when they stand one above the other.
void column_layout(OBJECT *tree, int box, int width) {
  std::vector<int> list = children_of(tree, box);
  int x = -1;
  for (int i : list) {
    if (tree[i].ob_flags & OF_HIDETREE) continue;
    if (x >= 0 && tree[i].ob_x != x) return;
    x = tree[i].ob_x;
  }
  int sum = 0;
  for (int i : list) {
    tree[i].ob_y = static_cast<int16_t>(sum);
    tree[i].ob_width = static_cast<int16_t>(width);
    if (!(tree[i].ob_flags & OF_HIDETREE)) sum += tree[i].ob_height;
  }
  tree[box].ob_width = static_cast<int16_t>(width);
  tree[box].ob_height = static_cast<int16_t>(sum);
}

// The width of an object of a popup tree: texts by their characters, others as they are.
int object_width(const OBJECT &o, int language, int cell_w) {
  int type = o.ob_type & 0xFF;
  if (type == G_BUTTON || type == G_STRING || type == G_SHORTCUT)
    return (lang_variant_length(obj_spec(&o).free_string, language) + 1) * cell_w;
  return o.ob_width;
}

// A popup button's choices get one width: the widest choice, at least the object's text.
void size_popup_tree(DLG_STATE *state, OBJECT *choices, int object, const GRECT &r) {
  int16_t cw, ch;
  vdi_char_cell(nullptr, &cw, &ch);
  int width = state->tree[object].ob_width - (r.g_x + cw);
  for (int i = 0;; i++) {
    if (!(choices[i].ob_flags & OF_HIDETREE)) {
      int w = object_width(choices[i], static_cast<int>(state->look.language), cw);
      if (w > width) width = w;
    }
    if (choices[i].ob_flags & OF_LASTOB) break;
  }
  OBJECT &root = choices[ROOT];
  root.ob_width = static_cast<int16_t>(width);
  root.ob_state &= static_cast<uint16_t>(~OS_SHADOWED);
  int height = 0;
  for (int child : children_of(choices, ROOT)) {
    OBJECT &c = choices[child];
    int old_width = c.ob_width;
    c.ob_width = static_cast<int16_t>(width);
    for (int grandchild : children_of(choices, child)) {
      OBJECT &g = choices[grandchild];
      if (g.ob_x + g.ob_width == old_width) g.ob_width = static_cast<int16_t>(width - g.ob_x);
    }
    if (!(c.ob_flags & OF_HIDETREE) && c.ob_y + c.ob_height > height) height = c.ob_y + c.ob_height;
  }
  root.ob_height = static_cast<int16_t>(height + 1);
}

int ordinal_of(const OBJECT *tree, int box, int choice) {
  int n = 0;
  for (int i : children_of(tree, box)) {
    if (i == choice) return n;
    n++;
  }
  return -1;
}

void change_choice(POPUP_STATE *p, int choice, uint16_t new_state) {
  if (!p->slot) {
    p->choices[choice].ob_state = new_state;
    return;
  }
  objc_change(&p->state->look, nullptr, p->slot->ws, p->choices, choice, 0, new_state, 1);
}

}  // namespace

void popup_hilite(POPUP_STATE *p) {
  if (p->candidate == p->result || p->candidate == -1) return;
  OBJECT *tree = p->choices;
  if (p->result >= 0) change_choice(p, p->result, tree[p->result].ob_state & ~OS_SELECTED);
  if (p->candidate >= 0) {
    const OBJECT &c = tree[p->candidate];
    if ((c.ob_state & OS_DISABLED) || (p->kind == EXT_MULTI_LIST && !(c.ob_flags & OF_SELECTABLE))) p->candidate = -1;
  }
  bool inside = false;
  for (int i : children_of(tree, p->box))
    if (i == p->candidate) inside = true;
  if (!inside) {
    p->candidate = -1;
    p->result = -1;
    return;
  }
  change_choice(p, p->candidate, tree[p->candidate].ob_state | OS_SELECTED);
  p->result = p->candidate;
}

int popup_key(EVT_RECORD *event, void *user) {
  POPUP_STATE *p = static_cast<POPUP_STATE *>(user);
  if (event->key == KEY_ESC || event->key == KEY_UNDO) {
    p->result = -1;
    return 1;
  }
  if (event->key == KEY_RETURN || event->key == KEY_ENTER) return 1;
  std::vector<int> list = children_of(p->choices, p->box);
  std::vector<int> usable_list;
  for (int i : list)
    if (usable(p->choices[i])) usable_list.push_back(i);
  int start = p->result >= 0 ? p->result : p->current;
  int at = -1;
  for (size_t k = 0; k < list.size(); k++)
    if (list[k] == start) at = static_cast<int>(k);
  int n = static_cast<int>(list.size());
  int candidate = p->candidate;
  switch (event->key) {
    case KEY_HOME:
      if (!usable_list.empty()) candidate = usable_list.front();
      break;
    case KEY_END:
    case KEY_SHIFT_HOME:
      if (!usable_list.empty()) candidate = usable_list.back();
      break;
    case KEY_UP:
    case KEY_DOWN: {
      bool up = event->key == KEY_UP;
      if (at < 0) {
        // Starting at the box itself.
        if (!usable_list.empty()) candidate = up ? usable_list.back() : usable_list.front();
        break;
      }
      for (int step = 1; step <= n; step++) {
        int k = up ? (at - step % n + n) % n : (at + step) % n;
        if (usable(p->choices[list[k]])) {
          candidate = list[k];
          break;
        }
      }
      break;
    }
    default: return 0;
  }
  p->candidate = static_cast<int16_t>(candidate);
  popup_hilite(p);
  return 0;
}

int popup_motion(EVT_RECORD *event, void *user) {
  POPUP_STATE *p = static_cast<POPUP_STATE *>(user);
  int found = obj_find(&p->state->look, p->choices, p->box, 1, event->x, event->y);
  p->candidate = static_cast<int16_t>(found >= 0 && found != p->box ? found : -2);
  popup_hilite(p);
  return 0;
}

int popup_button(EVT_RECORD *event, void *user) {
  POPUP_STATE *p = static_cast<POPUP_STATE *>(user);
  int found = obj_find(&p->state->look, p->choices, p->box, 1, event->x, event->y);
  if (found < 0 || found == p->box || event->button == 2) found = -2;
  p->candidate = static_cast<int16_t>(found);
  popup_hilite(p);
  return 1;
}

int popup_timer(EVT_RECORD *event, void *user) {
  POPUP_STATE *p = static_cast<POPUP_STATE *>(user);
  dlg_tick(p->state, event);
  if (!p->state->done) return 0;
  p->result = -2;
  return 1;
}

namespace {
// The depth of a redraw of a popup object that draws its value too.
constexpr int VALUE_DEPTH = 1;
}  // namespace

int popup_open(DLG_STATE *state, int n, int select) {
  OBJECT *dialog = state->tree;
  // The object's value is drawn by its choice, one level below it: every redraw of the object
  // takes that level along, so the field never shows an empty box.
  obj_look_set(&state->look);
  if (select) {
    dialog[n].ob_state |= OS_SELECTED;
    obj_dlg_redraw(state, n, VALUE_DEPTH);
  }
  int box = n;
  OBJECT *choices = obj_ext_tree(dialog, &box);
  if (!choices) {
    if (select) {
      dialog[n].ob_state &= static_cast<uint16_t>(~OS_SELECTED);
      obj_dlg_redraw(state, n, VALUE_DEPTH);
    }
    return 0;
  }
  POPUP_STATE p = {};
  p.dialog = dialog;
  p.choices = choices;
  p.object = static_cast<int16_t>(n);
  p.state = state;
  p.kind = obj_ext_kind_rt(&dialog[n]);
  int16_t px, py;
  objc_offset(dialog, static_cast<int16_t>(n), &px, &py);
  int current = obj_ext_value(dialog, n, nullptr);
  int only = choices[box].ob_head;
  if (only >= 0 && only == choices[box].ob_tail && choices[only].ob_head >= 0) box = only;
  p.box = static_cast<int16_t>(box);
  p.current = static_cast<int16_t>(current);
  p.start_choice = p.current;
  OBJECT &b = choices[box];
  p.saved_x = b.ob_x;
  p.saved_y = b.ob_y;
  p.saved_next = b.ob_next;
  if (current >= 0) p.current_flags = choices[current].ob_flags;
  b.ob_next = NIL;
  // The highlight runs on SELECTED; every choice gets its state back at the end.
  std::vector<int> list = children_of(choices, box);
  std::vector<uint16_t> selected;
  for (int i : list) selected.push_back(choices[i].ob_state & OS_SELECTED);

  switch (p.kind) {
    case EXT_RADIO_CYCLE:
      dialog[n].ob_flags &= static_cast<uint16_t>(~OF_POPUP);
      column_layout(choices, box, dialog[n].ob_width);
      break;
    case EXT_POPUP: {
      GRECT r = text_rect(state, n, true);
      px = static_cast<int16_t>(px + r.g_x);
      py = static_cast<int16_t>(py + r.g_y);
      size_popup_tree(state, choices, n, r);
      break;
    }
    case EXT_LIST:
    case EXT_MULTI_LIST: {
      GRECT r = text_rect(state, n, false);
      column_layout(choices, box, r.g_w);
      px = static_cast<int16_t>(px + r.g_x);
      py = static_cast<int16_t>(py + r.g_y);
      if (p.kind == EXT_MULTI_LIST && current >= 0 && current != b.ob_tail) {
        uint16_t next_flags = choices[choices[current].ob_next].ob_flags & OF_FL3DACT;
        choices[current].ob_flags = static_cast<uint16_t>((choices[current].ob_flags & ~OF_FL3DACT) | next_flags);
      }
      break;
    }
    default: break;
  }
  if ((p.kind == EXT_RADIO_CYCLE || p.kind == EXT_LIST || p.kind == EXT_MULTI_LIST) && (b.ob_state & OS_CHECKED))
    for (int i : list) choices[i].ob_state &= static_cast<uint16_t>(~OS_CHECKED);

  // The current choice lies over the object's text.
  if (current >= 0) {
    int16_t bx, by, cx, cy;
    objc_offset(choices, static_cast<int16_t>(box), &bx, &by);
    objc_offset(choices, static_cast<int16_t>(current), &cx, &cy);
    px = static_cast<int16_t>(px + bx - cx);
    py = static_cast<int16_t>(py + by - cy);
  }
  // Inside the dialog, then inside the screen.
  GRECT extent;
  b.ob_x = 0;
  b.ob_y = 0;
  obj_extent(choices, box, &extent);
  const OBJECT &root = dialog[ROOT];
  if (py + extent.g_h > root.ob_y + root.ob_height) py = static_cast<int16_t>(root.ob_y + root.ob_height - extent.g_h);
  if (px + extent.g_w > root.ob_x + root.ob_width) px = static_cast<int16_t>(root.ob_x + root.ob_width - extent.g_w);
  if (state->ws) {
    int16_t sx, sy;
    win_to_screen(state->ws, px, py, &sx, &sy, 1);
    obj_clamp_rect(&sx, &sy, extent.g_w, extent.g_h);
    win_to_screen(state->ws, sx, sy, &px, &py, 0);
  }
  b.ob_x = px;
  b.ob_y = py;

  p.slot = dlgwin_open_at(&state->look, choices, box, state->ws);
  p.result = -1;
  p.candidate = p.current;
  p.first = b.ob_head;
  p.last = b.ob_tail;
  if (p.slot) {
    int32_t saved_done = state->done;
    state->done = 0;
    popup_hilite(&p);
    evt_loop(p.slot->ws, popup_key, popup_button, popup_motion, popup_timer, &p, 1);
    state->done |= saved_done;
    if (p.result >= 0) choices[p.result].ob_state &= static_cast<uint16_t>(~OS_SELECTED);
    dlgwin_close(p.slot);
  }
  for (size_t k = 0; k < list.size(); k++)
    choices[list[k]].ob_state = static_cast<uint16_t>((choices[list[k]].ob_state & ~OS_SELECTED) | selected[k]);
  b.ob_x = p.saved_x;
  b.ob_y = p.saved_y;
  b.ob_next = p.saved_next;
  if (current >= 0) choices[current].ob_flags = p.current_flags;
  if (p.kind == EXT_RADIO_CYCLE) dialog[n].ob_flags |= OF_POPUP;
  if (select) dialog[n].ob_state &= static_cast<uint16_t>(~OS_SELECTED);

  if (p.result == p.start_choice || p.result < 0) {
    if (select) obj_dlg_redraw(state, n, VALUE_DEPTH);
    return 0;
  }
  int ordinal = ordinal_of(choices, box, p.result);
  if (p.kind == EXT_MULTI_LIST) {
    choices[p.result].ob_state ^= OS_CHECKED;
    obj_ext_set(dialog, n, ordinal, (choices[p.result].ob_state & OS_CHECKED) != 0);
  } else {
    if (current >= 0) choices[current].ob_state &= static_cast<uint16_t>(~OS_CHECKED);
    choices[p.result].ob_state |= OS_CHECKED;
    obj_ext_select(dialog, n, ordinal);
  }
  state->exit(state);
  obj_dlg_redraw(state, n, VALUE_DEPTH);
  int next = dialog[n].ob_next;
  if (next >= 0 && obj_parent(dialog, static_cast<int16_t>(n)) != next &&
      obj_look_class(&state->look, dialog[next].ob_type, dialog[next].ob_flags, dialog[next].ob_state) ==
          kArrowBoxClass)
    obj_dlg_redraw(state, next, 0);
  return 1;
}
