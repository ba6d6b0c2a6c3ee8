// Redrawing objects of trees that windows show.
#include "gem/window/win_tree.h"

#include "gem/draw/obj_draw.h"
#include "gem/draw/obj_tree.h"

#include "gem/objects/obj_ext.h"
#include "gem/objects/obj_find.h"
#include "gem/objects/rect.h"
#include "gem/vdi/settings.h"
#include "gem/vdi/vdi_clip.h"
#include "gem/vdi/vdi_draw.h"
#include "gem/vdi/vdi_state.h"
#include "gem/window/win_record.h"
#include "gem/window/win_rect.h"
#include "resource/spec.h"

namespace {

bool shows_tree(const WINDOW_RECORD *window) {
  return window && window->open_count > 0 && window->tool_tree && window->tool_place != 0;
}

}  // namespace

GRECT *win_obj_rect(WINDOW_RECORD *window, int object, GRECT *out) {
  *out = GRECT{};
  // out is already zeroed, so a refused call hands back an empty rectangle rather than old
  // contents.
  if (!shows_tree(window) || object < 0) return out;
  obj_extent(window->tool_tree, object, out);
  return out;
}

void win_redraw_part(WINDOW_RECORD *window, const GRECT *rect, int start, int selected) {
  if (!window || window->open_count <= 0 || !window->tool_tree) return;
  // Must run before state and tool_start are changed below, or the pending repaints would be
  // painted with the temporary values.
  win_update_all();
  uint16_t state = window->state;
  int16_t first = window->tool_start;
  if (selected)
    window->state = static_cast<uint16_t>(window->state & ~WIN_ST_OWN_BACKGROUND);
  else
    window->state = static_cast<uint16_t>(window->state | WIN_ST_OWN_BACKGROUND);
  window->tool_start = static_cast<int16_t>(start);
  // The window system's redraw takes screen rectangles.
  GRECT screen = *rect;
  // Only the origin is translated; width and height stay as copied from rect.
  win_to_screen(window->ws, rect->g_x, rect->g_y, &screen.g_x, &screen.g_y, 1);
  win_redraw_rect(window, &screen, 1);
  // The paint reads both fields from the record, so they are put back only after win_redraw_rect()
  // has returned.
  window->state = state;
  window->tool_start = first;
}

void win_redraw_obj(WINDOW_RECORD *window, int object, int selected) {
  if (!shows_tree(window) || object < 0) return;
  OBJECT *tree = window->tool_tree;
  int shown = object;
  // For a radio cycle only the rectangle comes from the first child; the redraw below still starts
  // at the object itself.
  if (obj_ext_kind_rt(&tree[object]) == EXT_RADIO_CYCLE && tree[object].ob_head >= 0) shown = tree[object].ob_head;
  GRECT r;
  win_obj_rect(window, shown, &r);
  GRECT area;
  if (window->tool_place == 3)
    win_get_work(window, &area);
  else
    win_get_rect(window, &area);
  // The intersection is left in r, so the redraw covers just the visible part of the object.
  if (!rc_intersect(&area, &r)) return;
  win_redraw_part(window, &r, object, selected);
}

// Values are cut to 16 bits: an x of 40000 is stored as -25536.
GRECT *obj_rect_set(int x, int y, int w, int h, GRECT *out) {
  *out = {static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(w), static_cast<int16_t>(h)};
  return out;
}

void win_clear(WINDOW_RECORD *window, const GRECT *rect, int flag) {
  if (!window || !rect || rect->g_w <= 0 || rect->g_h <= 0) return;
  WORKSTATION *ws = window->ws;
  vdi_clip(ws, 1, rect);
  // The call hands back the mode in force before, which is restored after the fill so that later
  // drawing is not affected.
  int mode = vdi_set_write_mode(ws, 1);
  if (flag == 0)
    vdi_fill_rect(ws, rect, 7, 0);
  else
    vdi_fill_rect(ws, rect, settings.windcol, settings.windcol_color);
  vdi_set_write_mode(ws, mode);
  vdi_clip(ws, 0, rect);
}

void win_toggle_obj(WINDOW_RECORD *window, OBJECT *tree, int object) {
  if (!tree || object < 0) return;
  // The bit is flipped even when the window cannot redraw. The redraw works on window->tool_tree,
  // so the change shows only if tree is that same tree.
  tree[object].ob_state ^= OS_SELECTED;
  win_redraw_obj(window, object, 1);
}

void win_call_update(WINDOW_RECORD *window) {
  if (window && window->callbacks.wc_sel_clear) window->callbacks.wc_sel_clear(window);
}

void win_clear_other_selection(WINDOW_RECORD *window) {
  WINDOW_RECORD *owner = win_sel_owner;
  if (!owner || owner == window) return;
  // The owner may no longer be a record, so its callback is reached only after win_is_record()
  // accepts the pointer. The selection is emptied either way, and after the callback, which can
  // therefore still read it.
  if (win_is_record(owner)) win_call_update(owner);
  bset_clear(&win_selection);
  win_sel_owner = nullptr;
}

int win_call_handler(WINDOW_RECORD *window, EVT_RECORD *event) {
  if (window && window->callbacks.wc_button) return window->callbacks.wc_button(window, event);
  // The owner may be this very window. Unlike win_clear_other_selection(), this leaves
  // win_selection and win_sel_owner to the callback.
  if (win_sel_owner && win_sel_owner->callbacks.wc_sel_clear) win_sel_owner->callbacks.wc_sel_clear(win_sel_owner);
  return 0;
}

void obj_draw_tree(const OBJLOOK *look, WINDOW_RECORD *window, WORKSTATION *ws, OBJECT *tree, int start, int depth) {
  if (!window) {
    obj_draw_extent(look, ws, tree, start, depth);
    return;
  }
  // win_redraw_obj() takes no look, so it has to be made current first. On this path ws, tree and
  // depth are not used: the window's own tool tree is drawn.
  obj_look_set(look);
  win_redraw_obj(window, start, 0);
}

void objc_change(const OBJLOOK *look, WINDOW_RECORD *window, WORKSTATION *ws, OBJECT *tree, int object, int depth,
                 uint16_t new_state, int redraw) {
  // Read before the new state overwrites it, since the drawing code needs the old state to tell
  // what changed.
  uint16_t previous = tree[object].ob_state;
  tree[object].ob_state = new_state;
  obj_draw_set_change(1, previous);
  if (redraw) obj_draw_tree(look, window, ws, tree, object, depth);
  // Change mode is switched off even without a redraw; left on, it would affect the next ordinary
  // drawing.
  obj_draw_set_change(0, 0);
}
