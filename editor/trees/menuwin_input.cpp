// Keys, clicks, drags, new objects of the palette and the drop query of the menu editor
// window.
#include "editor/trees/menuwin_input.h"

#include "editor/core/safety.h"
#include "editor/core/winpos.h"
#include "editor/trees/ed_drag.h"
#include "editor/trees/ed_tree.h"
#include "editor/trees/menu_shape.h"
#include "editor/trees/menuwin.h"
#include "editor/trees/menuwin_drop.h"
#include "editor/trees/obj_press.h"
#include "editor/trees/objdlg.h"
#include "editor/trees/treewin.h"
#include "editor/trees/treewin_commands.h"
#include "editor/trees/treewin_input.h"
#include "gem/desktop/desk.h"
#include "gem/desktop/dnd.h"
#include "gem/dialog/dlg_input.h"
#include "gem/objects/alert.h"
#include "gem/objects/obj_find.h"
#include "gem/vdi/settings.h"
#include "gem/window/evt_record.h"
#include "gem/window/win_record.h"
#include "gem/window/win_rect.h"
#include "gem/window/win_tree.h"
#include "resource/doc.h"
#include "resource/tree.h"
#include "support/lang.h"
#include "support/mem.h"

namespace {

const int LEFT_BUTTON = 1;
// Whole key words of the view keys (Alt+T, Alt+O) and the entry keys.
const uint16_t KEY_ALT_T = 0x1400, KEY_ALT_O = 0x1800, KEY_CTRL_LEFT = 0x7300, KEY_CTRL_RIGHT = 0x7400;
const int SCAN_LEFT = 0x4B, SCAN_RIGHT = 0x4D;
// The menu parts box, whose parts drop into menu windows.
const int WINDOW_KIND_MENU_PARTS = 14;

// The letters that insert the palette's rows without Shift, Ctrl or Alt.
struct PALETTE_KEY {
  char upper, lower;
  int row;
};
const PALETTE_KEY palette_keys[] = {{'E', 'e', 1}, {'D', 'd', 2}, {'T', 't', 3}};

// Entries are the children of boxes; boxes are the drop-down area's children and the submenus
// that entries carry.
bool is_entry(const OBJ_NODE *node, const MENU_SHAPE &shape);
bool is_box(const OBJ_NODE *node, const MENU_SHAPE &shape) {
  return node->parent && (node->parent == shape.area || is_entry(node->parent, shape));
}
bool is_entry(const OBJ_NODE *node, const MENU_SHAPE &shape) { return node->parent && is_box(node->parent, shape); }

// The press on an object while the button is held: its outline is dragged and dropped into a
// menu window (Shift copies), onto the trash can (deleted) or onto free desktop space (a copy
// parked there; the menu keeps the object).
void drag_object(WINDOW_RECORD *window, RSC_ENTRY *entry, OBJ_NODE *node, EVT_RECORD *event) {
  bool copy = (event->shift & EVT_SHIFT) != 0;
  GRECT outline;
  treewin_obj_rect(window, node, &outline);
  win_to_screen(window->ws, outline.g_x, outline.g_y, &outline.g_x, &outline.g_y, 1);
  int16_t corner_x = 0, corner_y = 0, mouse_x = 0, mouse_y = 0;
  if (!ed_drag_rect(window->ws, &outline, &corner_x, &corner_y, &mouse_x, &mouse_y)) return;
  bool moved = outline.g_w != 0 || outline.g_h != 0;
  WINDOW_RECORD *target = nullptr;
  int16_t tx = 0, ty = 0, object = -1;
  int code = dnd_drop(mouse_x, mouse_y, window, node->index, &target, &tx, &ty, &object);
  // On the desktop: the trash can deletes, free space parks a copy; the menu keeps the object.
  if (code == DND_HANDED_ON && target && target == win_find_desktop()) {
    obj_drop_on_desktop(window, entry, node, object, corner_x, corner_y, 1, menuwin_delete);
    return;
  }
  if ((code != -1 && code != -2) || !target || !moved || settings.safety == PROTECTION_PROTECTED) return;
  int16_t x = 0, y = 0;
  win_to_screen(target->ws, corner_x, corner_y, &x, &y, 0);
  menuwin_drop(target, window, node, x, y, tx, ty, tx, ty, copy);
}

}  // namespace

int menuwin_key(WINDOW_RECORD *window, EVT_RECORD *event, int *) {
  if (!menuwin_entry(window)) return 0;
  if (OBJECT *palette = menuwin_palette()) {
    int row = dlg_shortcut(&window->look, palette, event, 0);
    if (row > 0) {
      menuwin_hover_clear();
      menuwin_insert_palette(window, row, event);
      return 1;
    }
  }
  if (event->key == KEY_ALT_T || event->key == KEY_ALT_O) {
    menuwin_set_view(window, event->key == KEY_ALT_O ? TREEWIN_OBJECTS : TREEWIN_TEXT);
    return 1;
  }
  int scan = event->key >> 8;
  bool ctrl = (event->shift & EVT_CTRL) != 0;
  if (event->key == KEY_CTRL_LEFT || event->key == KEY_CTRL_RIGHT ||
      ((scan == SCAN_LEFT || scan == SCAN_RIGHT) && ctrl)) {
    menuwin_hover_clear();
    return treewin_open_neighbour(window, event->key == KEY_CTRL_RIGHT || scan == SCAN_RIGHT);
  }
  if (!(event->shift & (EVT_SHIFT | EVT_CTRL | EVT_ALT))) {
    for (const PALETTE_KEY &key : palette_keys) {
      if (event->character != key.upper && event->character != key.lower) continue;
      menuwin_hover_clear();
      menuwin_insert_palette(window, key.row, event);
      return 1;
    }
  }
  menuwin_hover_clear();
  return 0;
}

int menuwin_click(WINDOW_RECORD *window, EVT_RECORD *event) {
  menuwin_hover_clear();
  win_clear_other_selection(window);
  RSC_ENTRY *entry = menuwin_entry(window);
  MENU_SHAPE shape;
  if (!entry || !menu_shape(entry->data.tree, &shape)) return 0;
  int x = event->x - window->ws->origin_x, y = event->y - window->ws->origin_y;
  OBJ_NODE *object = menuwin_object_at(window, x, y);
  if (!object) {
    OBJECT *palette = window->tool_tree;
    if (palette && window->tool_place == 1) {
      int row = obj_find(&window->look, palette, 0, 1, x, y);
      if (row > 0) {
        menuwin_insert_palette(window, row, event);
        return 0;
      }
    }
    menuwin_close_title(window);
    return 0;
  }
  if (event->clicks != 1) {
    menuwin_edit_all(entry, object);
    return 0;
  }
  if (event->buttons & LEFT_BUTTON) {
    // A press moves only in the window on top (the active one where no window frame stacks them).
    if (win_get_top() == window || (window->state & WIN_ST_ACTIVE)) drag_object(window, entry, object, event);
    return 0;
  }
  bool left = event->button == LEFT_BUTTON;
  if (object->parent == shape.title_line) {
    if (object != menuwin_opened(entry).title) menuwin_open_title(window, object);
    if (left) return 0;
  } else if (left && is_entry(object, shape)) {
    if (object->child)
      menuwin_open_submenu(window, object->child);
    else
      menuwin_edit_all(entry, object);
    return 0;
  }
  treewin_commands.treewin_popup(entry, object, menuwin_delete);
  return 0;
}

int menuwin_insert_palette(WINDOW_RECORD *window, int row, EVT_RECORD *event) {
  OBJECT *palette = menuwin_palette();
  if (!palette || row <= 0) return 0;
  if (event && !event->key && event->clicks != 1) return 0;
  OBJ_NODE *node = menuwin_new_object(palette, row, 1);
  if (!node) return 0;
  int result = 0;
  if (safety_confirm_structure(0) && treewin_view(window) == TREEWIN_OBJECTS) {
    int16_t x = 0, y = 0, mouse_x = 0, mouse_y = 0, grab_x = 0, grab_y = 0;
    if (palette_drag_new(window, node, &x, &y, &mouse_x, &mouse_y, &grab_x, &grab_y)) {
      menuwin_hover_clear();
      WINDOW_RECORD *target = nullptr;
      int16_t tx = 0, ty = 0, object = -1;
      int code = dnd_drop(mouse_x, mouse_y, window, row, &target, &tx, &ty, &object);
      if ((code == -1 || code == -2) && target) {
        int16_t cx = 0, cy = 0;
        win_to_screen(target->ws, x, y, &cx, &cy, 0);
        result = menuwin_drop(target, nullptr, node, cx, cy, tx, ty, tx, ty, 1);
      }
    }
  }
  obj_tree_free(node);
  return result;
}

OBJ_NODE *menuwin_new_object(OBJECT *palette, int row, int mode) {
  OBJ_NODE *node = obj_new_from_palette(palette, row, mode);
  if (!node || !node->spec.free_string) return node;
  // The palette speaks the interface's language; the document gets the text the user saw.
  char *shown = lang_pick_dup(node->spec.free_string, ui_language());
  if (!shown) {
    obj_tree_free(node);
    return nullptr;
  }
  mem_free(node->spec.free_string);
  node->spec.free_string = shown;
  return node;
}

int menuwin_edit_all(RSC_ENTRY *entry, OBJ_NODE *node) { return objdlg_edit_walk(entry, node, 1); }

int menuwin_drop_query(WINDOW_RECORD *source, int source_object, WINDOW_RECORD *target, int) {
  if (treewin_view(target) == TREEWIN_TEXT) return 0;
  if (source == target) return -1;
  if (source && source->id == WINDOW_KIND_MENU) return -2;
  if (source_object < 0) return 0;
  if (source && source == win_find_desktop()) {
    DESK_GROUP *group = desk_find_group(source_object);
    return group && group->kind == DESK_PARKED ? -5 : 0;
  }
  if (source && source->id == WINDOW_KIND_MENU_PARTS) return -5;
  return 0;
}
