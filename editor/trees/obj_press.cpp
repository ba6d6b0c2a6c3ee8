// The press on an object: resizing at a corner, dragging its outline, and the drops on the
// desktop.
#include "editor/trees/obj_press.h"

#include <algorithm>

#include "editor/core/doc_windows.h"
#include "editor/core/safety.h"
#include "editor/trees/ed_drag.h"
#include "editor/trees/ed_tree.h"
#include "editor/trees/modules/objdlg_module.h"
#include "editor/trees/obj_move.h"
#include "editor/trees/obj_size.h"
#include "editor/trees/rubber.h"
#include "editor/trees/treewin.h"
#include "gem/desktop/desk.h"
#include "gem/desktop/dnd.h"
#include "gem/objects/alert.h"
#include "gem/vdi/font_table.h"
#include "gem/vdi/settings.h"
#include "gem/window/evt_record.h"
#include "gem/window/win_record.h"
#include "gem/window/win_rect.h"
#include "gem/window/win_scroll.h"
#include "gem/window/win_title.h"
#include "resource/doc.h"
#include "resource/tree.h"

namespace {

// Corner bands are this many pixels wide; an upper or left corner needs an object of at least
// twice that plus one, so that the opposite band stays apart.
const int BAND = 8;
const int CORNER_ROOM = 17;
// A dialog larger than this does not fit the standard screen.
const int STANDARD_W = 640, STANDARD_H = 368;
// Sizes that depend on the parent have this limit at a root.
const int NO_PARENT_LIMIT = 32767;

bool is_link(int kind) {
  return kind == EXT_KIND_POPUP || kind == EXT_KIND_SUBMENU_LINK || kind == EXT_KIND_FTEXT_LINK ||
         kind == EXT_KIND_FTEXT_28;
}

// The sizes a corner track keeps between.
struct LIMITS {
  int min_w, min_h, max_w, max_h;
};

LIMITS corner_limits(WINDOW_RECORD *window, const OBJ_NODE *node, OBJ_CORNER corner) {
  int content_w, content_h;
  obj_natural_size(window->ws, node, &content_w, &content_h);
  // The smallest children leave room: the left and upper edges stop at the first child.
  int least_x = node->ob_width, least_y = node->ob_height;
  if (node->child) {
    if (!is_link(obj_ext_kind(node))) {
      int right = 0, lower = 0;
      tree_children_extent(node->child, &right, &lower, 0, 0);
      content_w = std::max(content_w, right);
      content_h = std::max(content_h, lower);
    }
    const OBJ_NODE *child = node->child;
    do {
      least_x = std::min<int>(least_x, child->ob_x);
      least_y = std::min<int>(least_y, child->ob_y);
      child = child->next;
    } while (child != node->child);
  }
  const OBJ_NODE *parent = node->parent;
  int x = node->ob_x, y = node->ob_y, w = node->ob_width, h = node->ob_height;
  int room_right = parent ? parent->ob_width - x : NO_PARENT_LIMIT;
  int room_down = parent ? parent->ob_height - y : NO_PARENT_LIMIT;
  bool left = corner == OBJ_CORNER_BL || corner == OBJ_CORNER_TL;
  bool top = corner == OBJ_CORNER_TR || corner == OBJ_CORNER_TL;
  LIMITS limits;
  limits.max_w = left ? w + x : room_right;
  limits.max_h = top ? h + y : room_down;
  limits.min_w = left && node->child ? w - least_x : content_w;
  limits.min_h = top && node->child ? h - least_y : content_h;
  // A size of 0 or less is never one; and where the object reaches out of its parent already,
  // the parent's limit gives way to the smallest size.
  limits.min_w = std::max(limits.min_w, 1);
  limits.min_h = std::max(limits.min_h, 1);
  limits.max_w = std::max(limits.max_w, limits.min_w);
  limits.max_h = std::max(limits.max_h, limits.min_h);
  return limits;
}

typedef void (*CORNER_FN)(WINDOW_RECORD *, const GRECT *, int, int, int, int, int, int, int, int, int *, int *,
                          RUBBER_CHANGE_FN, OBJ_NODE *);

// clang-format off
const struct {
  OBJ_CORNER corner;
  CORNER_FN track;
  bool left, top;  // the edges that move, so the origin shifts by the change
} corner_tracks[] = {
    {OBJ_CORNER_BR, rubber_corner_br, false, false},
    {OBJ_CORNER_TR, rubber_corner_tr, false, true},
    {OBJ_CORNER_BL, rubber_corner_bl, true,  false},
    {OBJ_CORNER_TL, rubber_corner_tl, true,  true},
};
// clang-format on

void resize(WINDOW_RECORD *window, RSC_ENTRY *entry, OBJ_NODE *node, OBJ_CORNER corner, const GRECT &shown,
            const EVT_RECORD *event, bool fitted) {
  int16_t cw = 8, ch = 16;
  vdi_char_cell(nullptr, &cw, &ch);
  LIMITS limits = corner_limits(window, node, corner);
  for (const auto &row : corner_tracks) {
    if (row.corner != corner) continue;
    int w = shown.g_w, h = shown.g_h;
    row.track(window, &shown, limits.min_w, limits.min_h, limits.max_w, limits.max_h, settings.snapx ? cw : 0,
              settings.snapy ? ch : 0, event->mouse_x, event->mouse_y, &w, &h, ed_resize_info, node);
    // The info line goes back to what the hover puts there.
    win_set_info(window, nullptr);
    if (settings.safety == PROTECTION_PROTECTED || (w == shown.g_w && h == shown.g_h)) return;
    int old_w = node->ob_width, old_h = node->ob_height;
    node->ob_width = static_cast<int16_t>(w);
    node->ob_height = static_cast<int16_t>(h);
    if (!node->parent) {
      treewin_extent(window, node);
      win_update_scrollbars(window, 3, 3);
    }
    obj_shift_origin(node, row.left ? w - old_w : 0, row.top ? h - old_h : 0);
    if (obj_adopt_covered(window, node, 1)) {
      entry_tree_changed(entry, window);
    } else {
      if (entry->doc) doc_set_modified(entry->doc, 1);
      win_redraw_retitle(window);
    }
    if (entry->kind == ENTRY_DIALOG && !node->parent && fitted && (w > STANDARD_W || h > STANDARD_H))
      alert_printf("%s", objdlg_module_string(OD_TOO_LARGE));
    return;
  }
}

void drag(WINDOW_RECORD *window, RSC_ENTRY *entry, OBJ_NODE *node, GRECT outline, const EVT_RECORD *event) {
  bool shift = (event->shift & EVT_SHIFT) != 0;
  int16_t sx = 0, sy = 0;
  win_to_screen(window->ws, outline.g_x, outline.g_y, &sx, &sy, 1);
  outline.g_x = sx;
  outline.g_y = sy;
  int grab_x = event->mouse_x - sx, grab_y = event->mouse_y - sy;
  int16_t fx = 0, fy = 0, mx = 0, my = 0;
  if (!ed_drag_rect(window->ws, &outline, &fx, &fy, &mx, &my)) return;
  bool moved = outline.g_w || outline.g_h;
  WINDOW_RECORD *target = nullptr;
  int16_t tx = 0, ty = 0, object = -1;
  switch (dnd_drop(mx, my, window, node->index, &target, &tx, &ty, &object)) {
    case -1:
    case -2: {
      if (!target || !moved || settings.safety == PROTECTION_PROTECTED) return;
      int16_t x = 0, y = 0;
      win_to_screen(target->ws, fx, fy, &x, &y, 0);
      treewin_commands.obj_move_to(target, window, node, x, y, event->mouse_x, event->mouse_y, mx - grab_x, my - grab_y,
                                   shift);
      return;
    }
    case DND_HANDED_ON:
      if (target && target == win_find_desktop())
        obj_drop_on_desktop(window, entry, node, object, fx, fy, shift, treewin_commands.treewin_delete);
      return;
    default:
      // Another program never takes a drop here, so nothing reports a move to delete.
      return;
  }
}

}  // namespace

OBJ_CORNER obj_corner_at(int x, int y, int w, int h, int mx, int my) {
  bool right = mx >= x + w - BAND, left = mx <= x + BAND - 1;
  bool lower = my >= y + h - BAND, upper = my <= y + BAND - 1;
  if (right && lower) return OBJ_CORNER_BR;
  if (right && upper && h >= CORNER_ROOM) return OBJ_CORNER_TR;
  if (left && lower && w >= CORNER_ROOM) return OBJ_CORNER_BL;
  if (left && upper && w >= CORNER_ROOM && h >= CORNER_ROOM) return OBJ_CORNER_TL;
  return OBJ_CORNER_NONE;
}

void obj_mouse_press(WINDOW_RECORD *window, OBJ_NODE *node, EVT_RECORD *event) {
  RSC_ENTRY *entry = treewin_entry(window);
  if (!entry || !node || !event) return;
  treewin_hover_clear();
  bool fitted = node->parent || (node->ob_width <= STANDARD_W && node->ob_height <= STANDARD_H);
  if (treewin_view(window) == TREEWIN_TEXT) {
    GRECT line;
    treewin_obj_rect(window, node, &line);
    drag(window, entry, node, line, event);
    return;
  }
  int x, y, w, h;
  ed_obj_screen_pos(window, node, &x, &y);
  treewin_obj_visible_size(window, node, &w, &h);
  GRECT shown = {static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(w), static_cast<int16_t>(h)};
  int mx = event->x - window->ws->origin_x, my = event->y - window->ws->origin_y;
  OBJ_CORNER corner = obj_corner_at(x, y, w, h, mx, my);
  if (corner == OBJ_CORNER_NONE)
    drag(window, entry, node, shown, event);
  else
    resize(window, entry, node, corner, shown, event, fitted);
}

DESK_GROUP *obj_park_copy(const OBJ_NODE *node, int x, int y) {
  OBJ_NODE *copy = tree_copy(node);
  if (!copy) return nullptr;
  tree_userdef_fix(copy, 1);
  DESK_GROUP *group = desk_add_icon(1, DESK_PARKED, x, y, copy);
  if (!group) obj_tree_free(copy);
  return group;
}

int obj_drop_on_desktop(WINDOW_RECORD *window, RSC_ENTRY *entry, OBJ_NODE *node, int object, int x, int y,
                        int park_copy, TREEWIN_OBJECT_FN remove) {
  if (object > 0) {
    DESK_GROUP *group = desk_find_group(object);
    int changed = group && group->kind == DESK_TRASH ? remove(entry, node) : 0;
    desk_deselect_icon(object, 0, 0);
    return changed;
  }
  WINDOW_RECORD *desktop = win_find_desktop();
  if (!desktop || !desk.tree) return 0;
  int16_t wx = 0, wy = 0;
  win_to_screen(desktop->ws, x, y, &wx, &wy, 0);
  int tx = wx - desk.tree[0].ob_x, ty = wy - desk.tree[0].ob_y;
  // Where the tree may not change, the object stays and a copy is parked.
  if (park_copy || settings.safety == PROTECTION_LOCKED || settings.safety == PROTECTION_PROTECTED) {
    obj_park_copy(node, tx, ty);
    return 0;
  }
  if (!safety_confirm_structure(0)) return 0;
  bool root = !node->parent;
  treewin_forget_subtree(node);
  obj_close_editors(node);
  // The desktop's icon takes the node out of its tree and keeps it.
  if (!desk_add_icon(1, DESK_PARKED, tx, ty, node)) return 0;
  tree_userdef_fix(node, 1);
  if (root && entry->data.tree == node) entry->data.tree = nullptr;
  entry_tree_changed(entry, window);
  return 1;
}
