// Outline dragging with lit drop targets, and the resolution of a drop through the window
// under the release point.
#include "gem/desktop/dnd.h"

#include <algorithm>

#include "gem/desktop/desk.h"
#include "gem/desktop/desk_internal.h"
#include "gem/objects/obj_find.h"
#include "gem/vdi/vdi_draw.h"
#include "gem/window/event_loop.h"
#include "gem/window/evt_mouse.h"
#include "gem/window/frame.h"
#include "gem/window/mouse_shape.h"
#include "gem/window/win_rect.h"
#include "resource/look.h"

namespace {

// Drags XOR outlines after the mouse and resolves the place where they are released.
// dnd_drag_boxes fills a DRAG_STATE, runs evt_loop with follow as callback and hands back the
// release point and the displacement. On each call follow erases the outlines, updates the lit
// target and draws them again. dnd_drop is a separate step after the drag: it finds the window and
// object under the point and asks that window's wc_drop.
enum { SHAPE_MOVE = 4 };

// What a drag keeps while the mouse moves.
struct DRAG_STATE {
  const GRECT *rects;
  int count;
  // Can name an object outside allowed; flip_lit then leaves its look alone.
  int lit;       // the object lit now, -1 none
  int previous;  // the object lit at the step before
  GRECT bounds;
  WORKSTATION *ws;
  int16_t start_x, start_y;
  GRECT moved;  // the union of the outlines as moved
  GRECT union_at_start;
  int dx, dy;
  GRECT result;
  int16_t mouse_x, mouse_y;
  WINDOW_RECORD *target;
  OBJECT *target_tree;
  BITSET1024 allowed;
};

// Toggles the selected bit, so a second call for the same object undoes the first. Objects outside
// allowed and -1 are ignored.
void flip_lit(DRAG_STATE *state, int object) {
  if (object < 0 || !state->target_tree || !bset_test(&state->allowed, object)) return;
  state->target_tree[object].ob_state ^= OS_SELECTED;
  desk_redraw_window_object(state->target, object);
}

void draw(DRAG_STATE *state) {
  dnd_draw_boxes(state->ws, state->count, state->rects, state->dx, state->dy, &state->bounds, &state->moved,
                 &state->result);
}

int follow(EVT_RECORD *event, void *user) {
  DRAG_STATE *state = static_cast<DRAG_STATE *>(user);
  // Drawn with the old dx, dy and moved, this erases the outlines. It must come before a target is
  // redrawn, since an XOR over changed pixels would leave marks.
  draw(state);
  state->mouse_x = event->mouse_x;
  state->mouse_y = event->mouse_y;
  WINDOW_RECORD *target = state->target;
  state->previous = state->lit;
  if (target && target->open_count > 0 && target->tool_tree && target->tool_place == 3) {
    int16_t x, y;
    WINDOW_RECORD *under = win_find(event->mouse_x, event->mouse_y, &x, &y);
    // Over another window there is no target, so the one lit before goes out.
    int lit = under == target ? obj_find(&look_interface, target->tool_tree, 0, 8, x, y) : -1;
    if (lit != state->lit) {
      flip_lit(state, state->lit);
      flip_lit(state, lit);
      state->lit = lit;
    }
  }
  state->dx = event->mouse_x - state->start_x;
  state->dy = event->mouse_y - state->start_y;
  state->moved = state->union_at_start;
  state->moved.g_x = static_cast<int16_t>(state->moved.g_x + state->dx);
  state->moved.g_y = static_cast<int16_t>(state->moved.g_y + state->dy);
  draw(state);
  return 0;
}
}  // namespace

void dnd_draw_boxes(WORKSTATION *ws, int count, const GRECT *rects, int dx, int dy, const GRECT *bounds,
                    const GRECT *moved_union, GRECT *result) {
  // Whatever part of the moved union lies outside the bounds is taken back from dx, so moved_union
  // must already include dx and dy. With bounds 0 to 100, a union 20 wide starting at 10 and dx
  // 80, the union lies at 90 to 110, the correction is -10 and ax becomes 70.
  int ax = dx + std::min(std::max(bounds->g_x - moved_union->g_x, 0),
                         bounds->g_x + bounds->g_w - moved_union->g_x - moved_union->g_w);
  int ay = dy + std::min(std::max(bounds->g_y - moved_union->g_y, 0),
                         bounds->g_y + bounds->g_h - moved_union->g_y - moved_union->g_h);
  result->g_w = static_cast<int16_t>(ax);
  result->g_h = static_cast<int16_t>(ay);
  win_update_begin();
  for (int i = 0; i < count; i++) {
    GRECT frame = rects[i];
    win_to_screen(ws, frame.g_x + ax, frame.g_y + ay, &frame.g_x, &frame.g_y, 0);
    vdi_xor_frame(ws, &frame);
  }
  win_update_end();
}

void dnd_drag_boxes(WORKSTATION *ws, int count, const GRECT *rects, WINDOW_RECORD *target, const BITSET1024 *allowed,
                    GRECT *result, const GRECT *bounds, const EVT_RECORD *event) {
  mouse_shape(SHAPE_MOVE);
  DRAG_STATE state = {};
  state.rects = rects;
  state.count = count;
  state.lit = state.previous = -1;
  state.ws = ws;
  state.start_x = state.mouse_x = event->mouse_x;
  state.start_y = state.mouse_y = event->mouse_y;
  for (int i = 0; i < count; i++) grect_union(&rects[i], &state.union_at_start);
  state.moved = state.union_at_start;
  // Without bounds a range far beyond usual screens is used; its right edge, -16000 + 32000 =
  // 16000, still fits 16 bits.
  state.bounds = bounds ? *bounds : GRECT{-16000, -16000, 32000, 32000};
  if (allowed) bset_copy(&state.allowed, allowed);
  state.target = target;
  state.target_tree = target && target->open_count > 0 ? target->tool_tree : nullptr;

  // Pending repaints are done first; one arriving between two XOR draws would spoil the erasing.
  win_update_all();
  draw(&state);
  evt_loop(ws, follow, nullptr, follow, nullptr, &state, 1);
  draw(&state);
  // A target lit by the last movement stays lit for the drop to see; one lit before is unlit.
  if (state.lit >= 0 && state.lit == state.previous) flip_lit(&state, state.lit);
  result->g_x = state.mouse_x;
  result->g_y = state.mouse_y;
  result->g_w = state.result.g_w;  // the displacement drawn, kept inside the bounds
  result->g_h = state.result.g_h;
  mouse_shape(-3);
}

int dnd_drop(int x, int y, WINDOW_RECORD *source, int source_object, WINDOW_RECORD **target, int16_t *target_x,
             int16_t *target_y, int16_t *target_object) {
  *target = nullptr;
  *target_object = -1;
  WINDOW_RECORD *under = win_find(x, y, target_x, target_y);
  if (!under) {
    int object = 0;
    // The result is DND_NO_WINDOW whatever win_find_foreign stores in target and object.
    win_find_foreign(x, y, target, &object);
    *target_object = static_cast<int16_t>(object);
    return DND_NO_WINDOW;
  }
  *target = under;
  if (under->tool_tree && under->tool_place == 3)
    *target_object = static_cast<int16_t>(obj_find(&look_interface, under->tool_tree, 0, 8, *target_x, *target_y));
  int code =
      under->callbacks.wc_drop ? under->callbacks.wc_drop(source, source_object, under, *target_object) : DND_REFUSED;
  // A lit desktop icon is unlit. An icon of the desktop's own selection was never lit (only
  // unselected icons light up), so it keeps its selected look.
  int own_selection = win_sel_owner == under && bset_test(&win_selection, *target_object);
  // After DND_HANDED_ON the target icon is not unlit here, and the dragged icon itself is left
  // alone too.
  if (code != DND_HANDED_ON && under->id == WIN_ID_DESKTOP && *target_object > 0 && *target_object != source_object &&
      !own_selection)
    desk_deselect_icon(*target_object, 0, 0);
  return code;
}
