// Outline drags and the drop of new objects.
#include "editor/trees/ed_drag.h"

#include "editor/core/winpos.h"
#include "editor/trees/treewin.h"
#include "editor/trees/treewin_commands.h"
#include "gem/desktop/desk.h"
#include "gem/objects/obj_find.h"
#include "gem/vdi/vdi_draw.h"
#include "gem/window/event_loop.h"
#include "gem/window/evt_mouse.h"
#include "gem/window/evt_record.h"
#include "gem/window/mouse_shape.h"
#include "gem/window/win_open.h"
#include "gem/window/win_record.h"
#include "gem/window/win_rect.h"
#include "resource/tree.h"

namespace {

// The program's flat hand while an outline moves.
const int SHAPE_HAND = 4;
const int RIGHT_BUTTON = 2;

// The drag under way. While the button that started it is held, the modal loop takes only
// releases: a press of the right button goes to the window's button slot as a click of its
// own (it would open the window's popup), so the slot is this catcher meanwhile and the press
// cancels the drag, which ends at the next release.
ED_DRAG *active_drag = nullptr;
int catch_press(WINDOW_RECORD *, EVT_RECORD *event) {
  if (active_drag && event->button == RIGHT_BUTTON) active_drag->result = 0;
  return 0;
}

void draw_outline(const ED_DRAG *drag) {
  GRECT frame = drag->outline;
  win_to_screen(drag->ws, frame.g_x + drag->dx, frame.g_y + drag->dy, &frame.g_x, &frame.g_y, 0);
  vdi_xor_frame(drag->ws, &frame);
}

void unlight(ED_DRAG *drag) {
  if (drag->lit >= 0) desk_deselect_icon(drag->lit, 0, 0);
  drag->lit = -1;
}

// The desktop object under a screen point, -1 off the desktop or where its tree is not shown.
int desktop_object_at(int x, int y) {
  int16_t wx = 0, wy = 0;
  WINDOW_RECORD *under = win_find(x, y, &wx, &wy);
  if (!under || under != win_find_desktop() || !desk.tree || under->tool_tree != desk.tree || under->tool_place != 3)
    return -1;
  return obj_find(&look_interface, under->tool_tree, 0, 8, wx, wy);
}

}  // namespace

void ed_drag_track(ED_DRAG *drag, const EVT_RECORD *event) {
  int dx = event->mouse_x - drag->start_x, dy = event->mouse_y - drag->start_y;
  if (dx != drag->dx || dy != drag->dy) {
    draw_outline(drag);
    drag->dx = static_cast<int16_t>(dx);
    drag->dy = static_cast<int16_t>(dy);
    draw_outline(drag);
  }
  int object = desktop_object_at(event->mouse_x, event->mouse_y);
  if (object > 0) {
    // An icon that takes no drop leaves the light where it is.
    if ((desk.tree[object].ob_flags & OF_SELECTABLE) && object != drag->lit) {
      unlight(drag);
      desk_select_icon(object, 0, 0);
      drag->lit = object;
    }
  } else {
    unlight(drag);
  }
  drag->mouse_x = event->mouse_x;
  drag->mouse_y = event->mouse_y;
}

int ed_drag_button(EVT_RECORD *event, void *data) {
  ED_DRAG *drag = static_cast<ED_DRAG *>(data);
  ed_drag_track(drag, event);
  if (event->button == RIGHT_BUTTON || (event->buttons & RIGHT_BUTTON)) drag->result = 0;
  if (event->buttons) evt_wait_release(event->buttons);
  return 1;
}

int ed_drag_motion(EVT_RECORD *event, void *data) {
  ed_drag_track(static_cast<ED_DRAG *>(data), event);
  return 0;
}

int ed_drag_rect(WORKSTATION *ws, GRECT *rect, int16_t *final_x, int16_t *final_y, int16_t *mouse_x, int16_t *mouse_y) {
  mouse_shape(SHAPE_HAND);
  ED_DRAG drag = {};
  drag.outline = *rect;
  drag.ws = ws;
  drag.lit = -1;
  drag.result = 1;
  int16_t buttons = 0;
  evt_mouse_state(&drag.start_x, &drag.start_y, &buttons);
  drag.mouse_x = drag.start_x;
  drag.mouse_y = drag.start_y;
  win_update_all();
  draw_outline(&drag);
  WINDOW_RECORD *record = win_record_of(ws->window);
  int (*button_slot)(WINDOW_RECORD *, EVT_RECORD *) = record ? record->callbacks.wc_button : nullptr;
  if (record) record->callbacks.wc_button = catch_press;
  ED_DRAG *outer = active_drag;
  active_drag = &drag;
  evt_loop(ws, ed_drag_motion, ed_drag_button, ed_drag_motion, nullptr, &drag, 1);
  active_drag = outer;
  if (record && win_is_record(record) && record->callbacks.wc_button == catch_press)
    record->callbacks.wc_button = button_slot;
  draw_outline(&drag);
  // A drop target stays lit for the drop to see; a cancelled drag has none.
  if (!drag.result) unlight(&drag);
  *final_x = static_cast<int16_t>(rect->g_x + drag.dx);
  *final_y = static_cast<int16_t>(rect->g_y + drag.dy);
  rect->g_x = *final_x;
  rect->g_y = *final_y;
  rect->g_w = drag.dx;
  rect->g_h = drag.dy;
  *mouse_x = drag.mouse_x;
  *mouse_y = drag.mouse_y;
  mouse_shape(-3);
  return drag.result;
}

int palette_drag_new(WINDOW_RECORD *window, const OBJ_NODE *node, int16_t *x, int16_t *y, int16_t *mouse_x,
                     int16_t *mouse_y, int16_t *grab_x, int16_t *grab_y) {
  int16_t mx = 0, my = 0, buttons = 0;
  evt_mouse_state(&mx, &my, &buttons);
  // The click on the palette row is over: the outline follows the mouse to the next click, not
  // to the release of the click that made it.
  evt_press_taken();
  int w = node->ob_width, h = node->ob_height;
  GRECT outline = {static_cast<int16_t>(mx - w / 2), static_cast<int16_t>(my - h / 2), static_cast<int16_t>(w),
                   static_cast<int16_t>(h)};
  int result = ed_drag_rect(window->ws, &outline, x, y, mouse_x, mouse_y);
  *grab_x = static_cast<int16_t>(*mouse_x - w / 2);
  *grab_y = static_cast<int16_t>(*mouse_y - h / 2);
  return result;
}

int ed_palette_drop(WINDOW_RECORD *window, OBJ_NODE *node, EVT_RECORD *) {
  if (!window || window->id != WINDOW_KIND_TREE || treewin_view(window) != TREEWIN_OBJECTS || !node) return 0;
  int16_t x = 0, y = 0, mouse_x = 0, mouse_y = 0, grab_x = 0, grab_y = 0;
  if (!palette_drag_new(window, node, &x, &y, &mouse_x, &mouse_y, &grab_x, &grab_y)) return 0;
  treewin_hover_clear();
  int16_t wx = 0, wy = 0;
  win_to_screen(window->ws, x, y, &wx, &wy, 0);
  return treewin_commands.obj_move_to(window, nullptr, node, wx, wy, grab_x, grab_y, mouse_x, mouse_y, 1);
}
