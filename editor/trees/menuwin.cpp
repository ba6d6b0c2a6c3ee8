// The menu editor window: opening over another window's record and giving it back, the two
// views, the slots the window system calls, the drawing of the bar with the open box and
// submenu, what is opened, the hover marker, and the registration of the menu kind.
#include "editor/trees/menuwin.h"

#include "editor/core/editor_upcalls.h"
#include "editor/core/entry_editors.h"
#include "editor/core/info_tree.h"
#include "editor/core/winpos.h"
#include "editor/trees/ed_tree.h"
#include "editor/trees/menu_layout.h"
#include "editor/trees/menu_shape.h"
#include "editor/trees/menutest.h"
#include "editor/trees/menuwin_input.h"
#include "editor/trees/modules/menuwin_module.h"
#include "editor/trees/obj_move.h"
#include "editor/trees/tree_draw.h"
#include "editor/trees/treewin.h"
#include "editor/trees/treewin_commands.h"
#include "editor/trees/treewin_input.h"
#include "editor/trees/treewin_list.h"
#include "gem/dialog/alert_dialog.h"
#include "gem/objects/rect.h"
#include "gem/vdi/font_table.h"
#include "gem/vdi/settings.h"
#include "gem/vdi/vdi_clip.h"
#include "gem/vdi/vdi_draw.h"
#include "gem/vdi/vdi_gdi.h"
#include "gem/vdi/vdi_palette.h"
#include "gem/vdi/vdi_pattern.h"
#include "gem/vdi/vdi_state.h"
#include "gem/window/evt_record.h"
#include "gem/window/win_open.h"
#include "gem/window/win_record.h"
#include "gem/window/win_rect.h"
#include "gem/window/win_scroll.h"
#include "gem/window/win_title.h"
#include "gem/window/win_tree.h"
#include "resource/doc.h"
#include "resource/tree.h"
#include "support/log.h"

namespace {

// How deep the bar and a submenu are drawn and searched; a box shows its entries only.
const int VIEW_DEPTH = 8;
// Submenus hang below entries, one level deeper than this reaches, so a closed submenu is neither
// drawn nor hit. The opened one is drawn and searched in a separate step.
const int BOX_DEPTH = 1;

// One marker serves all menu windows. That is why the destroy, redraw, scroll and deactivate slots
// compare hover.window with their own window before they clear it.
TREEWIN_HOVER hover = {nullptr, nullptr, {0, 0, 0, 0}, 0};

bool is_open(const WINDOW_RECORD *window) { return window && window->open_count > 0; }

bool is_menu_window(const WINDOW_RECORD *window) { return window && window->id == WINDOW_KIND_MENU; }

int view_slot(void) { return win_kind_slot(WINDOW_KIND_MENU); }

// Null for a window of another kind, and also once menuwin_destroy has taken the window off its
// entry.
OBJ_NODE *menu_root(const WINDOW_RECORD *window) {
  RSC_ENTRY *entry = menuwin_entry(window);
  return entry ? entry->data.tree : nullptr;
}

void redraw(WINDOW_RECORD *window) {
  if (is_open(window)) win_redraw_work(window);
}

// Releases the selection when this window holds it.
void give_up_selection(WINDOW_RECORD *window) {
  // The selection is shared by all windows, so one that belongs to another window must survive
  // this one closing or shutting its title.
  if (win_sel_owner != window) return;
  win_sel_owner = nullptr;
  bset_clear(&win_selection);
}

// Emptied before the owner changes, so nodes selected elsewhere never count as this window's.
// Afterwards the window owns an empty selection.
void take_selection(WINDOW_RECORD *window) {
  bset_clear(&win_selection);
  win_sel_owner = window;
}

// The arrow at the right end of an entry that carries a submenu.
void draw_submenu_arrow(WINDOW_RECORD *window, OBJ_NODE *entry) {
  int x, y;
  ed_obj_screen_pos(window, entry, &x, &y);
  int w = entry->ob_width, h = entry->ob_height;
  // The tip points right at half height. For an entry at 0,0 that is 100 wide and 16 high the
  // corners are (93,13), (98,8) and (93,3).
  const int16_t corners[6] = {static_cast<int16_t>(x + w - 7), static_cast<int16_t>(y + h - 3),
                              static_cast<int16_t>(x + w - 2), static_cast<int16_t>(y + h / 2),
                              static_cast<int16_t>(x + w - 7), static_cast<int16_t>(y + 3)};
  vdi_fill_polygon(window->ws, corners, 3, VDI_PATTERN_SOLID, 1);
}

void draw_objects(WINDOW_RECORD *window, RSC_ENTRY *entry, const GRECT *area) {
  MENU_SHAPE shape;
  // Without a bar, title line and area there is nothing to open, so the tree is drawn whole as it
  // stands.
  if (!menu_shape(entry->data.tree, &shape)) {
    tree_draw(window, entry->data.tree, VIEW_DEPTH, area);
    return;
  }
  MENUWIN_OPENED opened = menuwin_opened(entry);
  // The open title shows selected while it is drawn; the document's state of it stays its own.
  uint16_t saved_state = opened.title ? opened.title->ob_state : 0;
  if (opened.title) opened.title->ob_state |= OS_SELECTED;
  // Only the bar's subtree is drawn here. The drop-down area is its sibling, so closed boxes stay
  // out of sight.
  tree_draw(window, shape.bar, VIEW_DEPTH, area);
  // The whole saved word goes back rather than just clearing the bit, so a title that is selected
  // in the document stays selected.
  if (opened.title) opened.title->ob_state = saved_state;
  WORKSTATION *ws = window->ws;
  const GRECT &work = ws->draw_rect;
  int bx, by;
  ed_obj_screen_pos(window, shape.bar, &bx, &by);
  // The first pixel row below the bar: a bar at y 20 with height 19 gives 39. The line spans the
  // full work area, even where the bar is narrower.
  int line_y = by + shape.bar->ob_height;
  vdi_clip(ws, 1, area);
  // The lower bound is inside and the upper one outside: a work area at y 20 with height 100
  // accepts 20 to 119.
  if (line_y >= work.g_y && line_y < work.g_y + work.g_h) {
    int mode = vdi_set_write_mode(ws, 1);
    PF_HPEN pen = vdi_select_pen(ws, 1, 0, 1);
    const int16_t line[4] = {work.g_x, static_cast<int16_t>(line_y), static_cast<int16_t>(work.g_x + work.g_w - 1),
                             static_cast<int16_t>(line_y)};
    vdi_polyline(ws, line, 2);
    vdi_restore_object(ws, vdi_gdi(pen));
    vdi_set_write_mode(ws, mode);
  }
  vdi_clip(ws, 0, area);
  // A title can be open without a box, since menu_box_of_title gives null when the area has fewer
  // boxes than the line has titles.
  if (!opened.box) return;
  tree_draw(window, opened.box, BOX_DEPTH, area);
  if (OBJ_NODE *first = opened.box->child) {
    vdi_clip(ws, 1, area);
    for (OBJ_NODE *child = first;;) {
      // The siblings form a ring, so the walk ends on meeting the first entry again, not on null.
      // A hidden entry gets no arrow, as it is not drawn either.
      if (child->child && !(child->ob_flags & OF_HIDETREE)) draw_submenu_arrow(window, child);
      child = child->next;
      if (child == first) break;
    }
    vdi_clip(ws, 0, area);
  }
  // Drawn last, so that it lies over the box where the two overlap.
  if (opened.submenu) tree_draw(window, opened.submenu, VIEW_DEPTH, area);
}

// Slots.

void menuwin_opened_slot(WINDOW_RECORD *window) {
  window->scroll_x = window->scroll_y = 0;
  treewin_extent(window, menu_root(window));
  win_redraw_frame(window);
}

// Takes the window off its entry: the marker, what was open and the editors of the menu's
// objects go.
void menuwin_destroy(WINDOW_RECORD *window) {
  if (ed_hover_alive(&hover, WINDOW_KIND_MENU) && hover.window == window) menuwin_hover_clear();
  RSC_ENTRY *entry = menuwin_entry(window);
  // A second call ends here, because the first one cleared owner_data. menuwin_closed and the
  // destroy slot can therefore both run for the same window.
  if (!entry) return;
  // The open title, box and submenu are stored on the entry, not the window, and would otherwise
  // still be set when the menu is opened again.
  menuwin_opened_set(entry, MENUWIN_OPENED{nullptr, nullptr, nullptr});
  give_up_selection(window);
  obj_close_editors(entry->data.tree);
  if (entry->window == window) entry->window = nullptr;
  // Cleared last, since menuwin_entry finds the entry through it.
  window->owner_data = nullptr;
}

int menuwin_closed(WINDOW_RECORD *window, int mode) {
  // The menu must be off the record before docwin_rebuild reuses it for the document window. With
  // mode 0 an open_count of 2 gives that window back; a count of 1 or another mode only detaches
  // the menu.
  menuwin_destroy(window);
  // The user's close of a window opened over a document window gives that window back; the
  // record stays open then.
  if (mode == 0 && window->open_count > 1) editor_upcalls.docwin_rebuild(window);
  return 0;
}

void menuwin_redraw(WINDOW_RECORD *window, const GRECT *clip) {
  vdi_init_palette(nullptr);
  if (ed_hover_alive(&hover, WINDOW_KIND_MENU) && hover.window == window) menuwin_hover_clear();
  // A copy, because rc_intersect narrows its second argument in place and clip is const. From
  // there on area is the part of the clip inside the work area, and an empty one ends the redraw.
  GRECT area = *clip;
  GRECT work = window->ws->draw_rect;
  if (!rc_intersect(&work, &area)) return;
  win_clear(window, &area, 1);
  RSC_ENTRY *entry = menuwin_entry(window);
  if (!entry || !entry->data.tree) return;
  if (treewin_view(window) == TREEWIN_TEXT) {
    vdi_clip(window->ws, 1, &area);
    treewin_list(window, &area);
    vdi_clip(window->ws, 0, &area);
    return;
  }
  draw_objects(window, entry, &area);
}

// Scrolling moves the pixels of the work area, the marker's among them: it goes first.
void menuwin_scroll(WINDOW_RECORD *window, int direction, int32_t amount, const GRECT *work, WIN_PAINTER painter) {
  if (ed_hover_alive(&hover, WINDOW_KIND_MENU) && hover.window == window) menuwin_hover_clear();
  win_scroll(window, direction, amount, work, painter);
}

void menuwin_deactivate(WINDOW_RECORD *window) {
  if (ed_hover_alive(&hover, WINDOW_KIND_MENU) && hover.window == window) menuwin_hover_clear();
}

void menuwin_info(WINDOW_RECORD *window) {
  RSC_ENTRY *entry = menuwin_entry(window);
  if (entry) info_tree_dialog(entry, entry->doc);
}

void menuwin_help(WINDOW_RECORD *) { help_show_topic(menuwin_module_string(MENUWIN_HELP_TOPIC)); }

// wc_motion is not among these: init_view sets it, each time the view is chosen.
void install_slots(WINDOW_RECORD *window) {
  WIN_SLOTS &cb = window->callbacks;
  cb.wc_tools = treewin_tools;
  cb.wc_opened = menuwin_opened_slot;
  cb.wc_closed = menuwin_closed;
  cb.wc_destroy = menuwin_destroy;
  cb.wc_redraw = menuwin_redraw;
  cb.wc_scroll = menuwin_scroll;
  cb.wc_drop = menuwin_drop_query;
  cb.wc_button = menuwin_click;
  cb.wc_key = menuwin_key;
  cb.wc_activate = win_nothing;
  cb.wc_deactivate = menuwin_deactivate;
  cb.wc_info = menuwin_info;
  cb.wc_help = menuwin_help;
}

void init_view(WINDOW_RECORD *window) {
  treewin_init_view(window);
  // Set after treewin_init_view, so the menu's own handler stays in place whatever that call
  // installs.
  window->callbacks.wc_motion = menuwin_motion;
  treewin_extent(window, menu_root(window));
}

void retitle(WINDOW_RECORD *window) { menuwin_set_title(window); }

void clear_opened(RSC_ENTRY *entry) { menuwin_opened_set(entry, MENUWIN_OPENED{nullptr, nullptr, nullptr}); }

void test_entry(WINDOW_RECORD *, RSC_ENTRY *entry) { menuwin_test(entry); }

}  // namespace

// The check of the kind guards the cast: owner_data holds other types in other windows, such as
// the test's own record in a menu test window.
RSC_ENTRY *menuwin_entry(const WINDOW_RECORD *window) {
  return is_menu_window(window) ? static_cast<RSC_ENTRY *>(window->owner_data) : nullptr;
}

OBJECT *menuwin_palette(void) { return menuwin_module_tree(MENUWIN_PALETTE); }

// The layout runs only when the entry has no window yet, and the document is marked modified only
// when that layout changed something. An entry of another kind gives null.
WINDOW_RECORD *menuwin_open(WINDOW_RECORD *parent, RSC_ENTRY *entry) {
  if (!entry || entry->kind != ENTRY_MENU) return nullptr;
  // Master mode shows the menu as the program will lay it out, with every language's keys.
  if (!entry->window && master_mode && entry->data.tree &&
      menuwin_layout(entry->data.tree, 1, MENU_CHECK_ALL_LANGUAGES) && entry->doc)
    doc_set_modified(entry->doc, 1);
  static const TREEWIN_KIND menu_kind = {WINDOW_KIND_MENU, menuwin_palette,   clear_opened,   init_view,
                                         install_slots,    menuwin_set_title, menuwin_destroy};
  return treewin_open_as(parent, entry, &menu_kind);
}

void menuwin_set_view(WINDOW_RECORD *window, int view) {
  // The marker belongs to the view being left, so it goes before owner_word switches.
  menuwin_hover_clear();
  window->owner_word = static_cast<int16_t>(view ? TREEWIN_OBJECTS : TREEWIN_TEXT);
  // The choice is also kept in the settings for the menu kind, provided the kind has a slot above
  // 0.
  if (view_slot() > 0) settings.asicons[view_slot()] = window->owner_word;
  init_view(window);
  if (!is_open(window)) return;
  win_update_scrollbars(window, 3, 3);
  win_redraw_work(window);
}

void menuwin_set_title(WINDOW_RECORD *window) {
  RSC_ENTRY *entry = menuwin_entry(window);
  if (entry) win_set_title(window, entry->name);
}

// For use after the tree was altered. The marker goes first, as its object may have moved, and the
// extent is computed before the scroll bars are updated from it.
void menuwin_changed(WINDOW_RECORD *window) {
  RSC_ENTRY *entry = menuwin_entry(window);
  if (!entry) return;
  menuwin_hover_clear();
  treewin_extent(window, entry->data.tree);
  if (!is_open(window)) return;
  win_update_scrollbars(window, 3, 3);
  win_redraw_work(window);
  menuwin_set_title(window);
}

// The three nodes live in general work fields of the entry: title in work[0], box in work[1],
// submenu in work_view.box. menuwin_opened_set must keep to the same places.
MENUWIN_OPENED menuwin_opened(const RSC_ENTRY *entry) {
  if (!entry || entry->kind != ENTRY_MENU) return MENUWIN_OPENED{nullptr, nullptr, nullptr};
  return MENUWIN_OPENED{static_cast<OBJ_NODE *>(entry->work[0]), static_cast<OBJ_NODE *>(entry->work[1]),
                        static_cast<OBJ_NODE *>(entry->work_view.box)};
}

void menuwin_opened_set(RSC_ENTRY *entry, const MENUWIN_OPENED &opened) {
  if (!entry) return;
  entry->work[0] = opened.title;
  entry->work[1] = opened.box;
  entry->work_view.box = opened.submenu;
}

void menuwin_open_title(WINDOW_RECORD *window, OBJ_NODE *title) {
  RSC_ENTRY *entry = menuwin_entry(window);
  MENU_SHAPE shape;
  if (!entry || !title || !menu_shape(entry->data.tree, &shape)) return;
  // Opening a title closes the submenu of the one open before.
  menuwin_opened_set(entry, MENUWIN_OPENED{title, menu_box_of_title(&shape, title), nullptr});
  take_selection(window);
  redraw(window);
}

void menuwin_close_title(WINDOW_RECORD *window) {
  RSC_ENTRY *entry = menuwin_entry(window);
  if (!entry) return;
  // Read before the state is cleared, so a call with nothing open causes no redraw. The selection
  // is given up either way.
  bool shown = menuwin_opened(entry).title != nullptr;
  menuwin_opened_set(entry, MENUWIN_OPENED{nullptr, nullptr, nullptr});
  if (shown) redraw(window);
  give_up_selection(window);
}

// Title and box stay as they are; a null submenu closes the open one.
void menuwin_open_submenu(WINDOW_RECORD *window, OBJ_NODE *submenu) {
  RSC_ENTRY *entry = menuwin_entry(window);
  if (!entry) return;
  MENUWIN_OPENED opened = menuwin_opened(entry);
  opened.submenu = submenu;
  menuwin_opened_set(entry, opened);
  take_selection(window);
  redraw(window);
}

// x and y count from the window's origin, as menuwin_motion passes them. In the object view the
// first hit wins, in the order titles, open box, open submenu; closed boxes are never searched.
OBJ_NODE *menuwin_object_at(WINDOW_RECORD *window, int x, int y) {
  RSC_ENTRY *entry = menuwin_entry(window);
  if (!entry || !entry->data.tree) return nullptr;
  if (treewin_view(window) == TREEWIN_TEXT) return treewin_row_object(window, entry->data.tree, x, y);
  MENU_SHAPE shape;
  if (!menu_shape(entry->data.tree, &shape)) return nullptr;
  if (OBJ_NODE *title = ed_obj_find(window, shape.title_line, VIEW_DEPTH, x, y, 1)) return title;
  MENUWIN_OPENED opened = menuwin_opened(entry);
  if (!opened.box) return nullptr;
  if (OBJ_NODE *in_box = ed_obj_find(window, opened.box, BOX_DEPTH, x, y, 1)) return in_box;
  return opened.submenu ? ed_obj_find(window, opened.submenu, VIEW_DEPTH, x, y, 1) : nullptr;
}

const TREEWIN_HOVER &menuwin_hover(void) {
  ed_hover_alive(&hover, WINDOW_KIND_MENU);
  return hover;
}

void menuwin_hover_clear(void) { ed_hover_clear(&hover, WINDOW_KIND_MENU); }

int menuwin_motion(WINDOW_RECORD *window, EVT_RECORD *event) {
  if (!menuwin_entry(window)) return 0;
  OBJ_NODE *object = nullptr;
  // A negative position leaves object null, so the marker follows to nothing. Otherwise the origin
  // is taken off: x 150 with an origin of 100 becomes 50.
  if (event->x >= 0 && event->y >= 0)
    object = menuwin_object_at(window, event->x - window->ws->origin_x, event->y - window->ws->origin_y);
  ed_hover_follow(&hover, WINDOW_KIND_MENU, window, object, treewin_view(window) == TREEWIN_OBJECTS);
  return 0;
}

int menuwin_relayout(WINDOW_RECORD *window) {
  RSC_ENTRY *entry = menuwin_entry(window);
  if (!entry || !entry->data.tree) return 0;
  // No key check here, so a relayout raises no shortcut warnings. It does not mark the document
  // modified either; the result tells the caller whether anything changed.
  int changed = menuwin_layout(entry->data.tree, 1, MENU_CHECK_NONE);
  if (changed) menuwin_changed(window);
  return changed;
}

void menuwin_install(void) {
  hover = TREEWIN_HOVER{nullptr, nullptr, {0, 0, 0, 0}, 0};
  // Static, because the registration is handed its address and the table has to outlive this call.
  static const ENTRY_EDITOR menu_editor = {menuwin_open, nullptr,          retitle, test_entry,
                                           nullptr,      menuwin_relayout, nullptr};
  entry_editors_register(ENTRY_MENU, &menu_editor);
}
