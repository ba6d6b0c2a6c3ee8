// How desktop icons move: the search for a free place for a new icon, placing a new icon with
// the mouse, and dragging the selected icons onto the background, another icon or a window.
#include <cstring>
#include <vector>

#include "gem/desktop/desk.h"
#include "gem/desktop/desk_internal.h"
#include "gem/desktop/dnd.h"
#include "gem/dialog/dlgwin.h"
#include "gem/draw/obj_place.h"
#include "gem/objects/obj_find.h"
#include "gem/objects/rect.h"
#include "gem/vdi/screen.h"
#include "gem/vdi/vdi_draw.h"
#include "gem/window/event_loop.h"
#include "gem/window/evt_mouse.h"
#include "gem/window/mouse_shape.h"
#include "gem/window/win_rect.h"
#include "resource/look.h"

namespace {

// Finds free places for icons and carries out icon moves with the mouse. desk_icon_drop copies one
// icon into a single-object tree, which desk_drag_popup carries in a popup window until a button
// is pressed. desk_drag_selection collects the selected icons' rectangles, lets dnd_drag_boxes
// move their outlines and dnd_drop resolve the release for each icon, then moves the icon or
// passes it to desk_drop_one. The code shares the desk record, its object tree and win_selection.
enum { SHAPE_MOVE = 4, RIGHT_BUTTON = 2 };

// The first group whose first object's rectangle meets the candidate; the intersection goes
// into meet. Null when none does.
DESK_GROUP *first_meeting(const GRECT *candidate, GRECT *meet) {
  DESK_GROUP *group = desk.groups;
  if (!group) return nullptr;
  do {
    if (group->first != -1) {
      GRECT rect;
      obj_extent(desk.tree, group->first, &rect);
      if (rc_intersect(candidate, &rect)) {
        *meet = rect;
        return group;
      }
    }
    group = group->next;
  } while (group != desk.groups);
  return nullptr;
}

// What the mouse-following popup keeps while it moves.
struct POPUP_STATE {
  OBJECT *tree;  // one object
  int16_t grab_x, grab_y;
  int slot;  // the popup window, or -1 when none opened
  int buttons;
};

void show_popup(POPUP_STATE *state) {
  DLGWIN_SLOT *slot = dlgwin_open_at(&look_interface, state->tree, 0, nullptr);
  state->slot = slot ? static_cast<int>(slot - dlgwin_stack) : -1;
}

void hide_popup(POPUP_STATE *state) {
  if (state->slot >= 0 && state->slot < DLGWIN_SLOTS) dlgwin_close(&dlgwin_stack[state->slot]);
  state->slot = -1;
}

int popup_motion(EVT_RECORD *event, void *user) {
  POPUP_STATE *state = static_cast<POPUP_STATE *>(user);
  OBJECT *object = state->tree;
  int16_t old_x = object->ob_x, old_y = object->ob_y;
  object->ob_x = static_cast<int16_t>(event->mouse_x - state->grab_x);
  object->ob_y = static_cast<int16_t>(event->mouse_y - state->grab_y);
  obj_clamp_desktop(object, 0);
  if (object->ob_x == old_x && object->ob_y == old_y) return 0;
  int16_t new_x = object->ob_x, new_y = object->ob_y;
  // The popup is closed while the object still has the position it was opened at; only then does
  // it take the new one.
  object->ob_x = old_x;
  object->ob_y = old_y;
  hide_popup(state);
  object->ob_x = new_x;
  object->ob_y = new_y;
  show_popup(state);
  return 0;
}

int popup_button(EVT_RECORD *event, void *user) {
  POPUP_STATE *state = static_cast<POPUP_STATE *>(user);
  // The buttons are kept for desk_drag_popup, which treats the right one as a cancel.
  state->buttons = event->button | event->buttons;
  evt_wait_release(state->buttons);
  return 1;
}
}  // namespace

int desk_drag_icons(GRECT *rect) {
  WINDOW_RECORD *record = win_find_desktop();
  if (!record || !desk.tree) return 0;
  int16_t kept_x = desk.tree[0].ob_x, kept_y = desk.tree[0].ob_y;
  // The root is put at 0, 0 during the search so that icon extents compare with a candidate
  // starting there. Each return after this must go through finish, which puts the root back.
  desk.tree[0].ob_x = desk.tree[0].ob_y = 0;
  auto finish = [&](int result) {
    desk.tree[0].ob_x = kept_x;
    desk.tree[0].ob_y = kept_y;
    return result;
  };
  GRECT screen;
  scr_get_rect(&screen);
  GRECT candidate = {0, 0, rect->g_w, rect->g_h};
  int step = screen.g_h;
  if (rect->g_h > screen.g_h) return finish(0);
  for (;;) {
    candidate.g_x = 0;
    // A rectangle wider than the screen skips the row; step is then still the screen's height, so
    // the search ends with 0 and rect keeps its position.
    bool row_done = screen.g_w < rect->g_w;
    while (!row_done) {
      GRECT meet;
      if (!first_meeting(&candidate, &meet)) {
        GRECT further = candidate;
        further.g_x = static_cast<int16_t>(further.g_x + 8);
        // A gap of 8 is left on the left side when the place shifted by 8 is free too; otherwise
        // the icon goes directly at the candidate's place.
        rect->g_x = first_meeting(&further, &meet) ? candidate.g_x : further.g_x;
        rect->g_y = candidate.g_y;
        return finish(1);
      }
      if (meet.g_y + meet.g_h - candidate.g_y < step) step = meet.g_h;
      // The candidate jumps to the right edge of the intersection, not of the icon. A candidate 64
      // wide at 0 that meets an icon from 40 to 100 moves to 64, then meets 64 to 100 and moves to
      // 100.
      candidate.g_x = static_cast<int16_t>(meet.g_x + meet.g_w);
      row_done = candidate.g_x + candidate.g_w > screen.g_w;
    }
    candidate.g_y = static_cast<int16_t>(candidate.g_y + step);
    if (candidate.g_y + candidate.g_h > screen.g_h) return finish(0);
  }
}

int desk_drag_popup(OBJECT *object) {
  WINDOW_RECORD *record = win_find_desktop();
  if (!record) return 0;
  mouse_shape(SHAPE_MOVE);
  int16_t mx, my, held;
  evt_mouse_state(&mx, &my, &held);
  object->ob_x = static_cast<int16_t>(mx - object->ob_width / 2);
  object->ob_y = static_cast<int16_t>(my - object->ob_height / 2);
  POPUP_STATE state = {object, 0, 0, -1, 0};
  show_popup(&state);
  // Measured after the popup opened, so a position changed by the opening is counted.
  state.grab_x = static_cast<int16_t>(mx - object->ob_x);
  state.grab_y = static_cast<int16_t>(my - object->ob_y);
  int ended = evt_loop(record->ws, nullptr, popup_button, popup_motion, nullptr, &state, 1);
  hide_popup(&state);
  mouse_shape(-3);
  if (!ended || (state.buttons & RIGHT_BUTTON)) return 0;
  win_to_screen(record->ws, object->ob_x, object->ob_y, &object->ob_x, &object->ob_y, 0);
  object->ob_x = static_cast<int16_t>(object->ob_x + record->scroll_x);
  object->ob_y = static_cast<int16_t>(object->ob_y + record->scroll_y);
  return 1;
}

int desk_icon_drop(int icon_index, int16_t *x, int16_t *y) {
  if (!win_find_desktop() || !desk.tree || !desk.icon_tree) return 0;
  // The icon as a tree of its own, for the popup.
  OBJECT popup = desk.icon_tree[icon_index];
  // With its links at -1 and OF_LASTOB set, the copy is a complete tree of one object; the entry
  // in desk.icon_tree is not changed.
  popup.ob_next = popup.ob_head = popup.ob_tail = -1;
  popup.ob_flags |= OF_LASTOB;
  if (!desk_drag_popup(&popup)) return 0;
  *x = popup.ob_x;
  *y = popup.ob_y;
  return 1;
}

void desk_drag_selection(WINDOW_RECORD *desktop, EVT_RECORD *event) {
  if (!desk.tree) return;
  BITSET1024 allowed = {};
  std::vector<GRECT> rects;
  if (DESK_GROUP *group = desk.groups) do {
      int first = group->first;
      if (desk.tree[first].ob_flags & OF_SELECTABLE) {
        bset_set(&allowed, first);
        // Selected icons give the outlines; the unselected ones remain in allowed as targets,
        // since the selection is masked out below.
        if (bset_test(&win_selection, first)) {
          GRECT rect;
          rects.push_back(*desk_icon_rect(first, &rect));
        }
      }
      group = group->next;
    } while (group != desk.groups);
  if (rects.empty()) return;
  BITSET1024 unselected;
  bset_copy(&unselected, &win_selection);
  bset_not(&unselected);
  bset_and(&allowed, &unselected);

  GRECT result = {};
  dnd_drag_boxes(desktop->ws, static_cast<int>(rects.size()), rects.data(), desktop, &allowed, &result, nullptr, event);
  int mx = result.g_x, my = result.g_y, dx = result.g_w, dy = result.g_h;

  int16_t target_object = -1;
  bool first_handled = true;
  // Going down keeps the indices still to come valid when desk_drop_one removes objects, because a
  // removal shifts the higher ones.
  for (int k = DESK_MAX_OBJECT; k >= 0; k--) {
    if (!bset_test(&win_selection, k) || k >= desk.count) continue;
    GRECT r;
    desk_icon_rect(k, &r);
    int grab_x = event->mouse_x - r.g_x, grab_y = event->mouse_y - r.g_y;
    int corner_x = mx - grab_x, corner_y = my - grab_y;
    WINDOW_RECORD *target = nullptr;
    int16_t tx = 0, ty = 0, object = -1;
    int code = dnd_drop(mx, my, desktop, k, &target, &tx, &ty, &object);
    // The target index is taken from the first drop; desk_drop_one then keeps it in step with
    // removals.
    if (first_handled) {
      target_object = object;
      first_handled = false;
    }
    if (code == DND_HANDED_ON) {
      if (desk_drop_one(k, target, &target_object, tx - grab_x, ty - grab_y, mx, my, corner_x, corner_y) ||
          target_object == -1)
        desk_deselect_icon(k, 1, 0);
    } else if (code == -1) {
      // A drop on an icon of the selection itself counts as a drop on the background.
      if (target_object > 0 && bset_test(&win_selection, target_object)) target_object = 0;
      if (target_object == 0) {
        if (dx || dy) {
          desk.tree[k].ob_x = static_cast<int16_t>(desk.tree[k].ob_x + dx);
          desk.tree[k].ob_y = static_cast<int16_t>(desk.tree[k].ob_y + dy);
          // Hiding the icon before its old area is redrawn erases it there; the loop at the end
          // shows it at its new place.
          desk.tree[k].ob_flags |= OF_HIDETREE;
          desk_redraw_rect(r.g_x, r.g_y, r.g_w, r.g_h);
        }
      } else {
        desk_drop_one(k, target, &target_object, r.g_x + dx, r.g_y + dy, mx, my, corner_x, corner_y);
      }
    }
  }
  for (int k = 0; k <= DESK_MAX_OBJECT && k < desk.count; k++) {
    if (!bset_test(&win_selection, k)) continue;
    desk.tree[k].ob_flags &= static_cast<uint16_t>(~OF_HIDETREE);
    GRECT rect;
    desk_redraw_icon(k, &rect);
  }
}

// Returns 1 when a hook took the drop or the icon's group was removed. If no hook takes it, only a
// DESK_TRASH icon or the window with id 102 leads to a removal.
int desk_drop_one(int object, WINDOW_RECORD *target, int16_t *target_object, int x, int y, int mouse_x, int mouse_y,
                  int corner_x, int corner_y) {
  DESK_GROUP *group = desk_find_group(object);
  if (!group) return 0;
  // This hook is called before the null check, so it also gets drops that have no target window.
  if (desk.window_drop_hook && desk.window_drop_hook(target, group, x, y, mouse_x, mouse_y, corner_x, corner_y))
    return 1;
  if (!target) return 0;
  if (target->id == WIN_ID_DESKTOP) {
    DESK_GROUP *onto = desk_find_group(*target_object);
    if (!onto) return 0;
    if (desk.icon_drop_hook && desk.icon_drop_hook(onto, group)) return 1;
    if (onto->kind != DESK_TRASH) return 0;
  } else if (target->id != 102) {
    return 0;
  }
  int removed = desk_remove_icon(group, 0, 1);
  // Removing objects below the target shifts it down: object 3 with 2 removed turns target 7 into
  // 5.
  if (object < *target_object) *target_object = static_cast<int16_t>(*target_object - removed);
  return removed > 0;
}
