// Keys, clicks, the expansion of link objects, new objects of the palette and the drop query
// of the tree editor window.
#include "editor/trees/treewin_input.h"

#include "editor/core/entry_nav.h"
#include "editor/core/winpos.h"
#include "editor/trees/ed_drag.h"
#include "editor/trees/ed_tree.h"
#include "editor/trees/modules/objdlg_module.h"
#include "editor/trees/treewin.h"
#include "editor/trees/treewin_commands.h"
#include "gem/desktop/desk.h"
#include "gem/dialog/bubble.h"
#include "gem/dialog/dlg_input.h"
#include "gem/draw/obj_draw.h"
#include "gem/draw/obj_kinds.h"
#include "gem/objects/obj_find.h"
#include "gem/vdi/font_table.h"
#include "gem/window/evt_record.h"
#include "gem/window/win_record.h"
#include "gem/window/win_rect.h"
#include "gem/window/win_tree.h"
#include "resource/doc.h"
#include "resource/tree.h"

namespace {

// Turns keys, clicks and drops on a tree editor window into actions on its tree. A point is first
// resolved to an object, by the hit test of the object view or by the row of the text view; a
// click then ends in the command table, in an expanded link or in a new palette object. The
// expansion is stored with the entry while the selection and its owner are global, so expanding,
// collapsing and clearing have to keep both in step.
const int VIEW_DEPTH = 8;
const int LEFT_BUTTON = 1;
// Scan codes of the view keys, and the key words and scan codes of the entry keys.
const int SCAN_T = 0x14, SCAN_O = 0x18, SCAN_LEFT = 0x4B, SCAN_RIGHT = 0x4D;
const uint16_t KEY_CTRL_LEFT = 0x7300, KEY_CTRL_RIGHT = 0x7400;
// The dialog parts box, whose parts drop into tree windows.
const int WINDOW_KIND_DIALOG_PARTS = 15;

bool is_link(int kind) {
  return kind == EXT_KIND_POPUP || kind == EXT_KIND_SUBMENU_LINK || kind == EXT_KIND_FTEXT_LINK ||
         kind == EXT_KIND_FTEXT_SELF || kind == EXT_KIND_FTEXT_28;
}

// Where a link's tree stands relative to the link's parent: at the value text of a popup text
// object or popup button, at the link itself for a popup of its own entries.
void expansion_offset(WINDOW_RECORD *window, OBJ_NODE *link, int16_t *x, int16_t *y) {
  int kind = obj_ext_kind(link);
  *x = link->ob_x;
  *y = link->ob_y;
  // A popup of its own entries, or a link without a text, keeps the link's own corner as the
  // offset.
  if (kind == EXT_KIND_POPUP || !link->spec.tedinfo) return;
  int lx, ly;
  ed_obj_screen_pos(window, link, &lx, &ly);
  GRECT value;
  // The painter measures the label inside a drawing pass.
  GRECT clip = window->ws->draw_rect;
  // The measuring calls need the drawing state that this sets up, so the begin and end calls must
  // stay paired around them, with no return in between.
  WORKSTATION *previous = obj_draw_begin(window->ws, &clip);
  if (kind == EXT_KIND_SUBMENU_LINK)
    obj_cycle_text_rect(window->ws, lx, ly, link->ob_width, link->ob_height, link->spec.tedinfo, link->ob_flags,
                        link->ob_state, &value);
  else
    obj_popup_text_rect(window->ws, lx, ly, link->ob_width, link->ob_height, link->spec.tedinfo, link->ob_flags,
                        link->ob_state, &value);
  // The value rectangle is in work coordinates, so the origin of the link's parent is taken off
  // again. With the link drawn at 120 and ob_x 40 the parent starts at 80, and a value text at 150
  // gives the offset 70.
  obj_draw_end(previous, &clip);
  *x = static_cast<int16_t>(value.g_x - (lx - link->ob_x));
  *y = static_cast<int16_t>(value.g_y - (ly - link->ob_y));
}

// A window that isn't open is left alone.
void redraw(WINDOW_RECORD *window) {
  if (window->open_count > 0) win_redraw_work(window);
}

}  // namespace

int treewin_open_neighbour(WINDOW_RECORD *window, int next) {
  RSC_ENTRY *entry = win_owner_entry(window);
  if (!entry) return 0;
  // At either end of the ring no window opens, yet the result is still 1, so the key counts as
  // used.
  if (next ? doc_entry_has_next(entry) : doc_entry_has_prev(entry))
    doc_entry_open_window(window, next ? entry->next : entry->prev);
  return 1;
}

OBJ_NODE *treewin_object_at(WINDOW_RECORD *window, int x, int y) {
  RSC_ENTRY *entry = treewin_entry(window);
  if (!entry || !entry->data.tree) return nullptr;
  if (treewin_view(window) == TREEWIN_OBJECTS) return ed_obj_find(window, entry->data.tree, VIEW_DEPTH, x, y, 1);
  return treewin_row_object(window, entry->data.tree, x, y);
}

OBJ_NODE *treewin_row_object(WINDOW_RECORD *window, OBJ_NODE *root, int x, int y) {
  int16_t cw = 8, ch = 16;
  vdi_char_cell(nullptr, &cw, &ch);
  const GRECT &work = window->ws->draw_rect;
  // Division rounds toward zero, so without this test a point 5 pixels above the work area would
  // give row 0 instead of none.
  if (y < work.g_y) return nullptr;
  // The row on screen plus the rows scrolled away: with 16 pixel cells, scroll_y 48 and a point 20
  // pixels below the top, this is 1 + 3 = row 4. Rows and object indices are the same numbers,
  // which is why the tree must be numbered again after a change.
  int row = (y - work.g_y) / ch + static_cast<int>(window->scroll_y / ch);
  if (row >= treewin_rows(window)) return nullptr;
  OBJ_NODE *node = obj_find_by_index(root, row);
  if (!node) return nullptr;
  GRECT line;
  treewin_obj_rect(window, node, &line);
  // The row alone isn't enough: a point beside the line's rectangle counts as empty space.
  bool on_line = x >= line.g_x && x < line.g_x + line.g_w && y >= line.g_y && y < line.g_y + line.g_h;
  return on_line ? node : nullptr;
}

int treewin_key(WINDOW_RECORD *window, EVT_RECORD *event, int *) {
  RSC_ENTRY *entry = treewin_entry(window);
  if (!entry) return 0;
  // The palette's keys work whether it is shown or not.
  if (OBJECT *palette = treewin_palette()) {
    // The palette is asked first, so a shortcut of one of its rows wins over the view and entry
    // keys below. Row 0 is no match.
    int row = dlg_shortcut(&window->look, palette, event, 0);
    if (row > 0) {
      treewin_hover_clear();
      treewin_insert_palette(window, row, event);
      return 1;
    }
  }
  int scan = event->key >> 8;
  if (scan == SCAN_T || scan == SCAN_O) {
    treewin_set_view(window, scan == SCAN_O ? TREEWIN_OBJECTS : TREEWIN_TEXT);
    return 1;
  }
  // Ctrl with an arrow may come as a key word of its own or as the plain arrow's scan code with
  // the Ctrl state set; both forms are accepted.
  bool ctrl = (event->shift & EVT_CTRL) != 0;
  if (event->key == KEY_CTRL_LEFT || (scan == SCAN_LEFT && ctrl)) {
    treewin_hover_clear();
    return treewin_open_neighbour(window, 0);
  }
  if (event->key == KEY_CTRL_RIGHT || (scan == SCAN_RIGHT && ctrl)) {
    treewin_hover_clear();
    return treewin_open_neighbour(window, 1);
  }
  return 0;
}

// Order decides here: empty space and the palette come first, then a multiple click, then a button
// still held, and last a finished single click.
int treewin_click(WINDOW_RECORD *window, EVT_RECORD *event) {
  treewin_hover_clear();
  RSC_ENTRY *entry = treewin_entry(window);
  if (!entry) return 0;
  // The event has screen coordinates, while the hit tests work relative to the workstation's
  // origin.
  int x = event->x - window->ws->origin_x, y = event->y - window->ws->origin_y;
  OBJ_NODE *object = treewin_object_at(window, x, y);
  if (!object) {
    win_clear_other_selection(window);
    OBJECT *palette = window->tool_tree;
    // The palette takes clicks only where it is shown inside the window. A hit returns before the
    // selection is cleared, so this window's selection and expansion survive the insertion.
    if (palette && window->tool_place == 1) {
      int row = obj_find(&window->look, palette, 0, 1, x, y);
      if (row > 0) {
        treewin_insert_palette(window, row, event);
        return 0;
      }
    }
    treewin_sel_clear(window);
    return 0;
  }
  if (event->clicks != 1) {
    treewin_commands.objdlg_edit_all(entry, object);
    return 0;
  }
  // buttons is what is still held now, button further down is what made the click. A held left
  // button starts a press; once it is released, the click expands a link or opens the popup.
  if (event->buttons & LEFT_BUTTON) {
    // A press moves only in the window on top (the active one where no window frame stacks them).
    if (win_get_top() == window || (window->state & WIN_ST_ACTIVE))
      treewin_commands.obj_mouse_press(window, object, event);
    return 0;
  }
  win_clear_other_selection(window);
  if (event->button == LEFT_BUTTON && is_link(obj_ext_kind(object))) {
    treewin_expand(window, object);
    return 0;
  }
  treewin_commands.treewin_popup(entry, object, treewin_commands.treewin_delete);
  return 0;
}

void treewin_expand(WINDOW_RECORD *window, OBJ_NODE *link) {
  RSC_ENTRY *entry = treewin_entry(window);
  if (!entry || !link) return;
  // The old expansion goes first, so at most one link per entry is expanded.
  treewin_collapse(window);
  OBJ_NODE *root = obj_ext_target(link);
  if (!root) {
    ed_expansion_set(entry, ED_EXPANSION{nullptr, nullptr, 0, 0});
    int x, y;
    ed_obj_screen_pos(window, link, &x, &y);
    const char *name = obj_ext_target_name(link);
    bubble_show(window->ws, objdlg_module_string(OD_POPUP_MISSING), x, y, link->ob_width, link->ob_height,
                name ? name : "");
    redraw(window);
    return;
  }
  ED_EXPANSION expansion = {link, root, 0, 0};
  expansion_offset(window, link, &expansion.x, &expansion.y);
  // A tree that would reach below the edited tree's root is moved up to the root's edge, never
  // down.
  int lx, ly, tx, ty;
  ed_obj_screen_pos(window, link, &lx, &ly);
  OBJ_NODE *tree = entry->data.tree;
  ed_obj_screen_pos(window, tree, &tx, &ty);
  // How far the linked tree passes the root's lower edge, counted from the link's top. A link at
  // 100 with a tree 80 high ends at 180; a root at 20 and 128 high ends at 148, so the expansion
  // moves up by 32.
  int over = ly + root->ob_height - (ty + tree->ob_height);
  if (over > 0) expansion.y = static_cast<int16_t>(expansion.y - over);
  ed_expansion_set(entry, expansion);
  // The window becomes owner of an empty selection, and treewin_sel_clear later gives that
  // ownership up together with the expansion.
  bset_clear(&win_selection);
  win_sel_owner = window;
  redraw(window);
}

void treewin_collapse(WINDOW_RECORD *window) {
  RSC_ENTRY *entry = treewin_entry(window);
  if (!entry) return;
  // Must be read before the expansion is reset, or the redraw would never happen.
  bool shown = ed_expansion(window).link != nullptr;
  ed_expansion_set(entry, ED_EXPANSION{nullptr, nullptr, 0, 0});
  if (shown) redraw(window);
}

void treewin_sel_clear(WINDOW_RECORD *window) {
  treewin_collapse(window);
  // The selection is global: one that belongs to another window is left as it is.
  if (win_sel_owner == window) {
    win_sel_owner = nullptr;
    bset_clear(&win_selection);
  }
}

int treewin_insert_palette(WINDOW_RECORD *window, int row, EVT_RECORD *event) {
  OBJECT *palette = treewin_palette();
  if (!palette || row <= 0 || (palette[row].ob_state & OS_DISABLED)) return 0;
  // Only mouse events are tested for their click count; a key event, or no event at all, passes.
  if (event && !event->key && event->clicks != 1) return 0;
  // The palette's key of the row is no key of the new object.
  OBJ_NODE *node = obj_new_from_palette(palette, row, 1);
  if (!node) return 0;
  int result = ed_palette_drop(window, node, event);
  // The new object belongs to this function and is freed whether or not the drop succeeded, so the
  // edited tree must hold a copy of it and never this node.
  obj_tree_free(node);
  return result;
}

// The tests run in order: the text view refuses even a drag inside its own window, and another
// tree window is accepted before source_object is looked at.
int treewin_drop(WINDOW_RECORD *source, int source_object, WINDOW_RECORD *target, int) {
  if (treewin_view(target) == TREEWIN_TEXT) return 0;
  if (source == target) return -1;
  if (source && source->id == WINDOW_KIND_TREE) return -2;
  if (source_object < 0) return 0;
  if (source && source == win_find_desktop()) {
    // On the desktop only a parked group can be dropped here; other icons are refused.
    DESK_GROUP *group = desk_find_group(source_object);
    return group && group->kind == DESK_PARKED ? -5 : 0;
  }
  if (source && source->id == WINDOW_KIND_DIALOG_PARTS) return -5;
  return 0;
}
