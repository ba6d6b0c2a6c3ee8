// What happens on the desktop: its window callbacks (drawing, closing, sizing, drops, help),
// the selection, clicks and rubber bands on its icons, keys and the function-key bar.
#include <cstring>

#include "gem/desktop/desk.h"
#include "gem/desktop/desk_internal.h"
#include "gem/desktop/modules/desk_module.h"
#include "gem/objects/alert.h"
#include "gem/objects/modules/message_module.h"
#include "gem/objects/obj_find.h"
#include "gem/objects/rect.h"
#include "gem/vdi/screen.h"
#include "gem/vdi/settings.h"
#include "gem/vdi/vdi_draw.h"
#include "gem/vdi/vdi_state.h"
#include "gem/window/event_loop.h"
#include "gem/window/evt_mouse.h"
#include "gem/window/evt_record.h"
#include "gem/window/helpview.h"
#include "gem/window/menu_items.h"
#include "gem/window/mouse_shape.h"
#include "gem/window/win_layer.h"
#include "gem/window/win_rect.h"
#include "resource/spec.h"
#include "support/lang.h"
#include "support/mem.h"

namespace {

// The Help key's word.
enum { KEY_HELP = 0x6200 };
// Pointer shape of the rubber band.
enum { SHAPE_RUBBER_BAND = 7 };

// Holds the desktop's window callbacks and the drawing and selection functions they share.
// desk_install_slots hooks the callbacks into the window record; clicks then arrive at
// desk_button, which selects, starts a rubber band or a drag, or passes an opened icon to
// desk_sel_action. Keys go through desk_key to the function-key bar, the key hook or the help. The
// selection lives twice, as numbers in win_selection and as the selected bit in the tree's
// objects, and the two must change together. win_sel_owner names the window the set belongs to and
// returns to null when the set becomes empty.
WINDOW_RECORD *desktop_record(void) { return win_find_desktop(); }

// Shows the current-language variant of a multi-language help topic.
void show_help_topic(const char *topic) {
  // The variant is a copy made for this call and is freed after use; when there is none, no help
  // appears.
  char *variant = lang_pick_dup(topic, ui_language());
  if (!variant) return;
  helpview_show(variant);
  mem_free(variant);
}

// Asks for the button's present state, not the one in the event, which tells a finished click from
// the start of a drag.
int left_button_held(void) {
  int16_t x, y, buttons;
  evt_mouse_state(&x, &y, &buttons);
  return buttons & 1;
}

// The desktop drops the selection it owns (or another owner is asked to drop its own).
void clear_owner_selection(void) {
  WINDOW_RECORD *owner = win_sel_owner;
  // The owner's own callback is preferred because it also redraws its objects; without one, just
  // the set and the owner are cleared.
  if (owner && owner->callbacks.wc_sel_clear)
    owner->callbacks.wc_sel_clear(owner);
  else if (owner) {
    win_sel_owner = nullptr;
    bset_clear(&win_selection);
  }
}

// The key box of the function-key bar that a key selects: the box whose state carries the
// key's scan code in its high byte and whose flags carry the key's Alt, Ctrl and Shift bits,
// as for every object key. The bar's boxes carry none, so Ctrl+F1 and Ctrl+F5 reach the key
// hook instead of pressing F1 (help) or F5 (save).
int fkey_box_of(const EVT_RECORD *event) {
  // The scan code is the high byte of the key word: 0x3B00 for F1 gives 0x3B.
  int scan = event->key >> 8;
  uint16_t mask = evt_object_key_flags(event->shift);
  for (int k = 0; k < 10; k++) {
    int box = desk_fkey_box(k);
    // The modifier bits must match exactly, not merely be included. The count test covers
    // templates with a shorter bar.
    if (box < desk.count && (desk.tree[box].ob_state >> 8) == scan && (desk.tree[box].ob_flags & 0xE000) == mask)
      return box;
  }
  return -1;
}

int desk_tools(WINDOW_RECORD *record) {
  record->tool_place = 3;
  return desk.tree ? 1 : -1;
}

// Gives 0 only in desktop mode 100 with mode 0, when no other open window remains that is not a
// subwindow.
int desk_close_query(WINDOW_RECORD *record, int mode) {
  if (win_layer.desktop_mode != 100 || mode != 0) return 1;
  for (WINDOW_RECORD *other = win_list; other; other = other->next)
    if (other != record && other->open_count > 0 && !(other->state & WIN_ST_SUBWINDOW)) return 1;
  return 0;
}

int desk_closed(WINDOW_RECORD *, int) { return 1; }

void desk_wc_redraw(WINDOW_RECORD *record, const GRECT *clip) {
  // With a tree, its background box carries the fill, so this paints only a desktop without one.
  if (settings.no_desktop || desk.tree) return;
  vdi_set_write_mode(record->ws, 1);
  vdi_fill_rect(record->ws, clip, desk.fill_pattern, desk.fill_colour);
}

int desk_size_adjust(WINDOW_RECORD *, GRECT *rect, int flags) {
  // Outside mode 100 the desktop covers the whole screen, whatever size was asked for.
  if (win_layer.desktop_mode != 100) {
    scr_get_rect(rect);
    return 1;
  }
  // Clearing three bits moves x left to a multiple of 8: 45 becomes 40 and -3 becomes -8.
  if (flags & 1) rect->g_x = static_cast<int16_t>(rect->g_x & ~7);
  if ((flags & 2) && desk.tree) {
    if (rect->g_w > desk.tree[0].ob_width) rect->g_w = desk.tree[0].ob_width;
    if (rect->g_h > desk.tree[0].ob_height) rect->g_h = desk.tree[0].ob_height;
  }
  return 1;
}

void desk_help(WINDOW_RECORD *) { show_help_topic(desk_module_string(DESK_HELP_DESKTOP)); }

int desk_sel_action(WINDOW_RECORD *window, BITSET1024 *set, int action, int count) {
  // The select hook is asked first about the whole selection, with a null group. If it takes that,
  // the single icons are not visited.
  if (desk.select_hook && desk.select_hook(nullptr, set, action, count)) return 1;
  if (DESK_GROUP *group = desk.groups) do {
      // The successor is read first, because handling the icon may remove its group. For the same
      // reason the loop also ends when the ring has become empty.
      DESK_GROUP *next = group->next;
      int first = group->first;
      if (bset_test(set, first) && !(desk.select_hook && desk.select_hook(group, set, action, count))) {
        int trash = group->kind == DESK_TRASH, printer = group->kind == DESK_PRINTER;
        if ((trash || printer) && (action == 0 || action == 1)) {
          alert_printf(ui_string(trash ? MSG_LEAVE_CLOSED : MSG_PRINTER_CANNOT_OPEN));
          // The trash can and the printer cannot be opened, so after the message the icon leaves
          // the selection.
          desk_deselect_icon(first, 1, 0);
        } else if (action == 2) {
          if (trash)
            show_help_topic(desk_module_string(DESK_HELP_TRASHCAN));
          else if (printer)
            show_help_topic(desk_module_string(DESK_HELP_PRINTER));
          else
            desk_help(window);
        }
      }
      group = next;
    } while (desk.groups && group != desk.groups);
  // Action 0 uses up the selection, but one that has passed to another window meanwhile is left
  // alone.
  if (action == 0 && win_sel_owner == window) clear_owner_selection();
  return 0;
}

int desk_wc_drop(WINDOW_RECORD *source, int, WINDOW_RECORD *desktop, int target_object) {
  // Objects that cannot be selected, such as parts of the function-key bar, refuse the drop with
  // 0. Other results tell the sources apart: -1 for this same window, -2 for another record with
  // the desktop's id, -5 for the rest, including no source.
  if (target_object > 0 && desk.tree && target_object < desk.count &&
      !(desk.tree[target_object].ob_flags & OF_SELECTABLE))
    return 0;
  if (source == desktop) return -1;
  if (source && source->id == WIN_ID_DESKTOP) return -2;
  return -5;
}

void desk_sel_clear(WINDOW_RECORD *window) {
  // The drawing is flipped while the set still names the objects. This relies on every object in
  // the set being drawn selected; one that was not would become selected here.
  desk_toggle_drawn(window, &win_selection);
  win_sel_owner = nullptr;
  bset_clear(&win_selection);
}

// A non-zero result would ask the frame to close, so every click gives 0.
int desk_button(WINDOW_RECORD *window, EVT_RECORD *event) {
  if (!desk.tree) return 0;
  int object = obj_find(&window->look, desk.tree, 0, 8, event->x, event->y);
  if (object > 0 && (desk.tree[object].ob_type & 0xFF) == G_ICON) {
    GRECT rect;
    objc_offset(desk.tree, static_cast<int16_t>(object), &rect.g_x, &rect.g_y);
    rect.g_w = desk.tree[object].ob_width;
    rect.g_h = desk.tree[object].ob_height;
    // A click in the blank part of an icon's box counts as one on the background.
    if (!desk_hit_icon(event->x, event->y, desk.tree[object].ob_spec.iconblk, &rect)) object = -1;
  }
  if (desk.fkeys_on && object >= 1 && object <= 33) {
    // This second search starts at the bar and goes one level deep, so it finds the key box and
    // not the label or text inside it. The bar itself, object 1, presses nothing.
    int box = obj_find(&window->look, desk.tree, 1, 1, event->x, event->y);
    if (box > 1) desk_press_fkey(box);
    return 0;
  }
  // There is one selection for the whole program, so another window's must go before this one
  // changes the set.
  if (win_sel_owner && win_sel_owner != window) clear_owner_selection();
  int with_shift = (event->shift & EVT_SHIFT) != 0;
  int with_ctrl = (event->shift & EVT_CTRL) != 0;
  if (object <= 0) {
    // Shift and Ctrl keep the old selection, so that the rubber band below can add to it or toggle
    // it.
    if (!with_shift && !with_ctrl && win_sel_owner == window) desk_sel_clear(window);
    if (event->clicks == 1 && left_button_held()) desk_rubber_band(window, event, desk_band_collect, desk_toggle_drawn);
    return 0;
  }
  if (!(desk.tree[object].ob_flags & OF_SELECTABLE)) return 0;
  if (with_shift) {
    BITSET1024 one = {};
    bset_set(&one, object);
    // Shift flips the drawn state here and the set below, so the two stay in step.
    desk_toggle_drawn(window, &one);
    if (bset_test(&win_selection, object)) {
      bset_clear_bit(&win_selection, object);
      // An icon just taken out of the selection must not be dragged or opened, and -1 stops the
      // steps below.
      object = -1;
    } else {
      bset_set(&win_selection, object);
    }
  } else {
    // A click on an icon already selected keeps the whole selection, so that several icons can be
    // dragged together. A click on another one replaces it.
    if (!bset_test(&win_selection, object)) {
      if (win_sel_owner == window) desk_sel_clear(window);
      desk.tree[object].ob_state |= OS_SELECTED;
      desk_redraw_window_object(window, object);
    }
    bset_set(&win_selection, object);
  }
  if (bset_count(&win_selection) == 0) {
    win_sel_owner = nullptr;
    return 0;
  }
  win_sel_owner = window;
  if (object < 0 || !bset_test(&win_selection, object)) return 0;
  if (event->clicks == 1 && left_button_held()) desk_drag_selection(window, event);
  // A double click opens the selection; objects with the exit flag open on a single click.
  if (event->clicks == 2 || (event->clicks == 1 && (desk.tree[object].ob_flags & OF_EXIT))) {
    // The owner is read again because the drag just before may have changed it.
    WINDOW_RECORD *owner = win_sel_owner;
    if (owner && owner->callbacks.wc_sel_action)
      owner->callbacks.wc_sel_action(owner, &win_selection, 0, event->clicks);
  }
  return 0;
}

int desk_key(WINDOW_RECORD *, EVT_RECORD *event, int *quit) {
  // The keys work even while the bar is hidden; desk_press_fkey then leaves out the drawing of the
  // box.
  if (desk.tree && desk.fkeys_on) {
    uint16_t flags = desk.tree[1].ob_flags;
    desk.tree[1].ob_flags &= static_cast<uint16_t>(~OF_HIDETREE);
    int box = fkey_box_of(event);
    desk.tree[1].ob_flags = flags;
    // A matching key ends the search here even when it has no command: the result is then 0 and
    // the key hook is not asked.
    if (box > 0) return desk_press_fkey(box);
  }
  if (desk.key_hook) {
    int handled = 0;
    // The hook answers two things at once: a zero result asks to quit, and handled tells whether
    // the key was used. Help is tried only for a key left unhandled.
    if (!desk.key_hook(&handled, event->key, event->shift) && quit) *quit = 1;
    if (handled) return handled;
  }
  if (!(event->shift & EVT_CTRL) && event->key == KEY_HELP) {
    win_help();
    return 1;
  }
  return 0;
}

void desk_info(WINDOW_RECORD *) {
  if (desk.tree && desk.fkeys_on && desk.fkey_hook) desk.fkey_hook(4);
}

}  // namespace

void desk_install_slots(WINDOW_RECORD *record) {
  WIN_SLOTS &cb = record->callbacks;
  cb.wc_tools = desk_tools;
  cb.wc_close_query = desk_close_query;
  cb.wc_closed = desk_closed;
  cb.wc_redraw = desk_wc_redraw;
  cb.wc_size_adjust = desk_size_adjust;
  cb.wc_sel_action = desk_sel_action;
  cb.wc_drop = desk_wc_drop;
  cb.wc_button = desk_button;
  cb.wc_sel_clear = desk_sel_clear;
  cb.wc_key = desk_key;
  cb.wc_info = desk_info;
  cb.wc_help = desk_help;
}

// Works like desk_icon_rect but on the given window's tree. It does not check the upper end, so
// object must be a number within that tree.
GRECT *desk_object_screen_rect(WINDOW_RECORD *window, int object, GRECT *rect) {
  *rect = GRECT{0, 0, 0, 0};
  if (!window || window->open_count <= 0 || !window->tool_tree || object < 0) return rect;
  obj_extent(window->tool_tree, object, rect);
  win_to_screen(window->ws, rect->g_x, rect->g_y, &rect->g_x, &rect->g_y, 1);
  return rect;
}

void desk_redraw_window_object(WINDOW_RECORD *window, int object) {
  GRECT rect;
  desk_object_screen_rect(window, object, &rect);
  if (rect.g_w > 0 && rect.g_h > 0) win_redraw_rect(window, &rect, 1);
}

// With add 0 only the look changes and the selection stays, which is how a pressed function key is
// shown. An object already drawn selected is not drawn again.
void desk_select_icon(int object, int add, int) {
  WINDOW_RECORD *record = desktop_record();
  if (!record || !desk.tree || object < 0 || object >= desk.count) return;
  if (!(desk.tree[object].ob_state & OS_SELECTED)) {
    desk.tree[object].ob_state |= OS_SELECTED;
    desk_redraw_window_object(record, object);
  }
  if (!add) return;
  if (win_sel_owner && win_sel_owner != record) clear_owner_selection();
  bset_set(&win_selection, object);
  win_sel_owner = record;
}

void desk_deselect_icon(int object, int remove, int) {
  WINDOW_RECORD *record = desktop_record();
  if (!record || !desk.tree || object < 0 || object >= desk.count) return;
  if (desk.tree[object].ob_state & OS_SELECTED) {
    desk.tree[object].ob_state &= static_cast<uint16_t>(~OS_SELECTED);
    desk_redraw_window_object(record, object);
  }
  // The number leaves the set only if the desktop owns it; otherwise the same number would mean an
  // object of another window.
  if (remove && win_sel_owner == record) {
    bset_clear_bit(&win_selection, object);
    if (bset_count(&win_selection) == 0) win_sel_owner = nullptr;
  }
}

// Replaces the set's content with the first object of each selectable group. It neither flips nor
// draws anything; desk_toggle_drawn does that.
void desk_toggle_groups(BITSET1024 *set) {
  bset_clear(set);
  if (DESK_GROUP *group = desk.groups) do {
      if (desk.tree && (desk.tree[group->first].ob_flags & OF_SELECTABLE)) bset_set(set, group->first);
      group = group->next;
    } while (group != desk.groups);
}

void desk_toggle_drawn(WINDOW_RECORD *window, BITSET1024 *set) {
  OBJECT *tree = window ? window->tool_tree : nullptr;
  if (!tree) return;
  for (int n = 0; n <= DESK_MAX_OBJECT; n++) {
    if (!bset_test(set, n)) continue;
    // Flipping means that a second call with the same set restores the old state. The set must
    // name only objects that exist in the window's tree.
    tree[n].ob_state ^= OS_SELECTED;
    desk_redraw_window_object(window, n);
  }
}

void desk_rubber_band(WINDOW_RECORD *window, EVT_RECORD *event, DESK_COLLECT_FN collect, DESK_DRAW_FN draw) {
  // Ownership is taken before the band is drawn and given up again at the end if nothing is
  // selected.
  win_sel_owner = window;
  mouse_shape(SHAPE_RUBBER_BAND);
  int16_t w = 0, h = 0;
  evt_rubber_box(window->ws, event->x, event->y, -event->x, -event->y, &w, &h);
  GRECT band = {event->x, event->y, w, h};
  // A band drawn to the left or upwards has a negative size and is turned round: x 200 with width
  // -50 becomes x 150 with width 50.
  if (band.g_w < 0) {
    band.g_x = static_cast<int16_t>(band.g_x + band.g_w);
    band.g_w = static_cast<int16_t>(-band.g_w);
  }
  if (band.g_h < 0) {
    band.g_y = static_cast<int16_t>(band.g_y + band.g_h);
    band.g_h = static_cast<int16_t>(-band.g_h);
  }
  // The band moves to screen coordinates because desk_band_collect compares it with icon
  // rectangles on the screen.
  win_to_screen(window->ws, band.g_x, band.g_y, &band.g_x, &band.g_y, 1);
  if (event->shift & EVT_CTRL) {
    // The set starts with no defined content, so a collect function must clear it before adding,
    // as desk_band_collect does.
    BITSET1024 collected;
    collect(window, &band, &collected);
    // Ctrl toggles: with 40 and 41 selected and a band over 41 and 42, the selection becomes 40
    // and 42, and just 41 and 42 are redrawn.
    bset_xor(&win_selection, &collected);
    draw(window, &collected);
  } else if (event->shift & EVT_SHIFT) {
    BITSET1024 collected, selected;
    collect(window, &band, &collected);
    bset_copy(&selected, &win_selection);
    bset_not(&selected);
    // Shift adds. Icons already selected are taken out of the collected set first, because drawing
    // flips the state and would show them unselected. In the same example only 42 is drawn, and
    // 40, 41 and 42 are selected.
    bset_and(&collected, &selected);
    bset_or(&win_selection, &collected);
    draw(window, &collected);
  } else {
    // The set is replaced, not extended, so the old selection must already have been drawn as
    // unselected; desk_button does that before a plain band.
    collect(window, &band, &win_selection);
    draw(window, &win_selection);
  }
  if (bset_count(&win_selection) == 0) win_sel_owner = nullptr;
  mouse_shape(-3);
}

void desk_band_collect(WINDOW_RECORD *window, const GRECT *band, BITSET1024 *set) {
  bset_clear(set);
  GRECT work;
  win_work_on_screen(window, &work);
  if (DESK_GROUP *group = desk.groups) do {
      int first = group->first;
      if (desk.tree && (desk.tree[first].ob_flags & OF_SELECTABLE)) {
        GRECT inside;
        desk_icon_rect(first, &inside);
        // Touching an icon is enough. The second test uses what the first left over, so the part
        // under the band must also lie within the visible work area.
        if (rc_intersect(band, &inside) && rc_intersect(&work, &inside)) bset_set(set, first);
      }
      group = group->next;
    } while (group != desk.groups);
}

void desk_redraw(void) {
  WINDOW_RECORD *record = desktop_record();
  if (!record) return;
  if (!win_set_tree(record, desk.tree, 0)) {
    win_redraw_work(record);
    return;
  }
  GRECT screen;
  scr_get_rect(&screen);
  desk_redraw_rect(screen.g_x, screen.g_y, screen.g_w, screen.g_h);
}

// Takes screen coordinates and draws only the part inside the work area. Nothing happens while the
// desktop is closed or has no tree.
void desk_redraw_rect(int x, int y, int w, int h) {
  if (win_layer.desktop_mode == 0 && settings.no_desktop) return;
  WINDOW_RECORD *record = desktop_record();
  if (!record || record->open_count <= 0 || !desk.tree) return;
  GRECT rect = {static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(w), static_cast<int16_t>(h)};
  GRECT work;
  win_work_on_screen(record, &work);
  if (!rc_intersect(&work, &rect)) return;
  win_update_all();
  win_redraw_rect(record, &rect, 1);
}

// The caller gets the icon's screen rectangle even if nothing was drawn; it is empty when the
// desktop is closed.
GRECT *desk_redraw_icon(int object, GRECT *rect) {
  desk_icon_rect(object, rect);
  if (rect->g_w > 0 && rect->g_h > 0) desk_redraw_rect(rect->g_x, rect->g_y, rect->g_w, rect->g_h);
  return rect;
}

int desk_press_fkey(int box) {
  // Key boxes are numbered 2, 5, 8 up to 29, each followed by its label and command text. Box 8
  // gives (8 - 2) / 3 = 2, the entry for F3.
  if (!desk.tree || box < 2 || box > 29 || (box - 2) % 3 != 0 || box + 2 >= desk.count) return 0;
  int code = desk.fkey_codes[(box - 2) / 3];
  // A hidden command text marks a key that is switched off, which desk_set_icon_pos does.
  if (!(desk.tree[box].ob_flags & OF_SELECTABLE) || (desk.tree[box + 2].ob_flags & OF_HIDETREE) || code <= 0) return 0;
  desk.tree[box + 1].ob_state |= OS_SELECTED;
  desk.tree[box + 2].ob_state |= OS_SELECTED;
  // The box is passed with add 0, so a pressed key never becomes part of the icon selection.
  if (!(desk.tree[1].ob_flags & OF_HIDETREE)) desk_select_icon(box, 0, 0);
  if (desk.fkey_hook) desk.fkey_hook(code);
  menu_post_command(nullptr, -box);
  return 1;
}

// Shows or hides the command text of the keys with this code, which also turns those keys on or
// off. The search goes on after a match, since several keys may carry the same code.
void desk_set_icon_pos(int code, int show) {
  if (!desk.tree || !desk.fkeys_on || settings.no_desktop) return;
  for (int k = 0; k < 10; k++) {
    if (desk.fkey_codes[k] != code) continue;
    int box = desk_fkey_box(k);
    if (box + 2 >= desk.count) continue;
    OBJECT &text = desk.tree[box + 2];
    int hidden = (text.ob_flags & OF_HIDETREE) != 0;
    // Both sides are 0 or 1, so the flag changes only if the present state differs from the one
    // wanted.
    if (hidden != !show) {
      if (show)
        text.ob_flags &= static_cast<uint16_t>(~OF_HIDETREE);
      else
        text.ob_flags |= OF_HIDETREE;
    }
    if (!(desk.tree[1].ob_flags & OF_HIDETREE)) desk_redraw_window_object(desktop_record(), box);
  }
}

// Looks for the most specific help first: the selection, through its owner's action 2, then the
// top window's own help, and finally the general help view.
void win_help(void) {
  WINDOW_RECORD *owner = win_sel_owner;
  if (owner && owner->callbacks.wc_sel_action) {
    owner->callbacks.wc_sel_action(owner, &win_selection, 2, 1);
    return;
  }
  WINDOW_RECORD *top = win_get_top();
  if (top && top->open_count > 0 && top->callbacks.wc_help) {
    top->callbacks.wc_help(top);
    return;
  }
  helpview_show(nullptr);
}
