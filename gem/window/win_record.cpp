// Window records: creation and reuse by id, reset to the default slots, the list and its
// order, activation and topping, and the hooks of the window list.
#include "gem/window/win_record.h"

#include <cstring>

#include "gem/vdi/font_table.h"
#include "gem/vdi/settings.h"
#include "gem/window/event_loop.h"
#include "gem/window/menu_bar.h"
#include "gem/window/win_layer.h"
#include "gem/window/win_open.h"
#include "gem/window/win_scroll.h"
#include "platform/mdi.h"
#include "platform/window_pos.h"
#include "support/mem.h"

// Records are held in one linked list whose front is the record last created or activated:
// win_create adds new ones there and win_set_active moves a record there. Closing does not take a
// record out, so win_create can reuse it by id; win_records_free empties the list. The lookups and
// win_top_last depend on this order.
WINDOW_RECORD *win_list = nullptr;
int16_t win_open_top_count = 0;
WINDOW_RECORD *win_sel_owner = nullptr;
BITSET1024 win_selection = {};

namespace {

int16_t next_free_id = WIN_FIRST_FREE_ID;
WIN_CLOSE_ALL_HOOK close_all_hook = nullptr;
WIN_IDLE_HOOK idle_hook = nullptr;
WIN_LAYOUT_SAVE_HOOK layout_save = nullptr;
WIN_LAYOUT_RESTORE_HOOK layout_restore = nullptr;
WIN_CREATED_HOOK created_hook = nullptr;

// Both pointers are nulled after the free, so a later reset of the same record does not free its
// texts twice.
void free_texts(WINDOW_RECORD *record) {
  mem_free(record->title);
  mem_free(record->info);
  record->title = nullptr;
  record->info = nullptr;
}

}  // namespace

int win_default_tools(WINDOW_RECORD *record) {
  record->tool_place = 0;
  return -1;
}
int win_default_close_query(WINDOW_RECORD *, int) { return 1; }
int win_default_drop(WINDOW_RECORD *, int, WINDOW_RECORD *, int) { return -4; }
void win_nothing(WINDOW_RECORD *) {}
void win_nothing_redraw(WINDOW_RECORD *, const GRECT *) {}
void win_nothing_calc_work(WINDOW_RECORD *, GRECT *) {}

// Gives a record its default slots and values. It frees the title and info, so a new record must
// come in zeroed. The id, components, state, open count, menus and list link are not touched;
// callers set those they need.
void win_init_record(WINDOW_RECORD *record) {
  record->ws = &record->workstation;
  record->look = look_interface;
  vdi_char_cell(nullptr, &record->cell_w, &record->cell_h);
  record->line_x = 1;
  record->line_y = 1;
  record->scroll_x = record->scroll_y = 0;
  record->doc_w = record->doc_h = 0;
  // Slots without a default below, such as wc_menu_command, stay null, so their callers must test
  // them.
  record->callbacks = WIN_SLOTS{};
  record->callbacks.wc_tools = win_default_tools;
  record->callbacks.wc_close_query = win_default_close_query;
  record->callbacks.wc_destroy = win_nothing;
  record->callbacks.wc_redraw = win_nothing_redraw;
  record->callbacks.wc_scroll = win_scroll;
  record->callbacks.wc_drop = win_default_drop;
  record->callbacks.wc_key = win_default_keys;
  record->callbacks.wc_activate = win_nothing;
  record->callbacks.wc_deactivate = win_nothing;
  record->callbacks.wc_calc_work = win_nothing_calc_work;
  record->tool_place = 0;
  record->tool_start = 0;
  record->tool_tree = nullptr;
  record->iconify = OBJECT{};
  record->owner_rect1 = record->owner_rect2 = GRECT{};
  record->cursor_hint = -1;
  free_texts(record);
  record->first_child = nullptr;
  record->parent = nullptr;
  record->owner_data = nullptr;
  record->owner_value = 0;
  // A reused record must not lead win_close_tree to the icon of its former use.
  record->owner_icon = nullptr;
  record->owner_word = 0;
  record->word1 = record->word2 = record->word3 = record->word4 = 0;
}

WINDOW_RECORD *win_create(uint16_t components, int id) {
  if (id == WIN_ID_DIALOG && !settings.dialwind) return nullptr;
  // An id of 0 or less means that the caller wants a free one, taken from a counter that only goes
  // up until win_records_free resets it.
  if (id <= 0) id = next_free_id++;
  WINDOW_RECORD *record = nullptr;
  // Only a closed record is reused. If the id belongs to an open one, a second record with the
  // same id is made, and win_find_id then returns whichever stands nearer the front. A reused
  // record keeps its place in the list.
  for (WINDOW_RECORD *r = win_list; r; r = r->next)
    if (r->id == id && r->open_count == 0) {
      record = r;
      break;
    }
  if (record) {
    // A closed record normally has no menu left; one given a menu and never opened has.
    if (record->ws->menu_bar || record->shortcuts) menu_bar_set(record, nullptr, nullptr);
  } else {
    // The memory must be zeroed because win_init_record frees the old texts.
    record = (WINDOW_RECORD *)mem_calloc((int32_t)sizeof(WINDOW_RECORD));
    if (!record) return nullptr;
    record->next = win_list;
    win_list = record;
  }
  win_init_record(record);
  record->id = (int16_t)id;
  record->components = record->components_open = components;
  record->state = 0;
  record->open_count = 0;
  record->tool_tree = nullptr;
  record->menu_shown = record->menu_kept = nullptr;
  vdi_ws_init(&record->workstation);
  // The hook runs last, when the id, components and workstation are already set.
  if (created_hook) created_hook(record);
  return record;
}

// Resets a given record in place, or makes one when it is null. The menu is taken off first, while
// the workstation and shortcuts still describe it. The state and open count of a given record stay
// as they were.
WINDOW_RECORD *win_record_init(WINDOW_RECORD *record, uint16_t components, int id) {
  if (!record) record = win_create(components, id);
  if (!record) return nullptr;
  menu_bar_set(record, nullptr, nullptr);
  win_init_record(record);
  record->menu_shown = record->menu_kept = nullptr;
  record->shortcuts = nullptr;
  record->components = components;
  record->id = (int16_t)id;
  return record;
}

WINDOW_RECORD *win_find_id(int id) {
  for (WINDOW_RECORD *r = win_list; r; r = r->next)
    if (r->id == id) return r;
  return nullptr;
}

WINDOW_RECORD *win_find_desktop(void) { return win_find_id(WIN_ID_DESKTOP); }

// Only addresses are compared and the argument is never read through, so a pointer to a record
// that has since been freed can be tested.
int win_is_record(const WINDOW_RECORD *record) {
  for (WINDOW_RECORD *r = win_list; r; r = r->next)
    if (r == record) return 1;
  return 0;
}

WIN_CLOSE_ALL_HOOK win_set_close_all_hook(WIN_CLOSE_ALL_HOOK hook) {
  WIN_CLOSE_ALL_HOOK old = close_all_hook;
  close_all_hook = hook;
  return old;
}
WIN_IDLE_HOOK win_set_idle_hook(WIN_IDLE_HOOK hook) {
  WIN_IDLE_HOOK old = idle_hook;
  idle_hook = hook;
  return old;
}
// Both hooks are replaced together, and the former ones are not returned as the other setters do;
// they can be read beforehand through the two getters below.
int win_set_layout_hooks(WIN_LAYOUT_SAVE_HOOK save, WIN_LAYOUT_RESTORE_HOOK restore) {
  layout_save = save;
  layout_restore = restore;
  return 1;
}
WIN_CREATED_HOOK win_set_created_hook(WIN_CREATED_HOOK hook) {
  WIN_CREATED_HOOK old = created_hook;
  created_hook = hook;
  return old;
}
WIN_CLOSE_ALL_HOOK win_close_all_hook(void) { return close_all_hook; }
WIN_LAYOUT_SAVE_HOOK win_layout_save_hook(void) { return layout_save; }
WIN_LAYOUT_RESTORE_HOOK win_layout_restore_hook(void) { return layout_restore; }

// Moves the record to the front by relinking: with A, B, C in the list, activating C gives C, A,
// B. A record that is not in the list is not added.
void win_set_active(WINDOW_RECORD *record) {
  if (!record) return;
  if (win_list != record) {
    for (WINDOW_RECORD **link = &win_list; *link; link = &(*link)->next)
      if (*link == record) {
        *link = record->next;
        record->next = win_list;
        win_list = record;
        break;
      }
  }
  // The flag keeps wc_activate from running again for a record already active; during the callback
  // the record still counts as inactive.
  if (!(record->state & WIN_ST_ACTIVE)) {
    if (record->callbacks.wc_activate) record->callbacks.wc_activate(record);
    record->state |= WIN_ST_ACTIVE;
  }
}

void win_set_inactive(WINDOW_RECORD *record) {
  if (!record || !(record->state & WIN_ST_ACTIVE)) return;
  // The callback runs while the active flag is still set, and a record that is not active gets no
  // call.
  if (record->callbacks.wc_deactivate) record->callbacks.wc_deactivate(record);
  record->state &= (uint16_t)~WIN_ST_ACTIVE;
}

WINDOW_RECORD *win_get_top(void) {
  if (!win_layer.client) return nullptr;
  PF_HWND top = pf_get_top_window(win_layer.client);
  WINDOW_RECORD *record = win_record_of(top);
  // The binding must agree from both sides: the window names the record, and the record names that
  // same window.
  if (!record || record->ws->window != top) return nullptr;
  return record;
}

void win_top(WINDOW_RECORD *record) {
  // A sub-window carries the handle of its host, so topping it would top the host; it is left out,
  // as is a record without a window.
  if (!record || (record->state & WIN_ST_SUBWINDOW) || !record->ws->window) return;
  PF_HWND hwnd = record->ws->window;
  // The MDI client has to do the activation of its own children, so they are topped by a message
  // to it; free windows are raised directly.
  if (win_layer.client && pf_get_parent(hwnd) == win_layer.client)
    pf_send_message(win_layer.client, PF_WM_MDIACTIVATE, (PF_WPARAM)hwnd, 0);
  else
    pf_bring_window_to_top(hwnd);
}

// Walks the whole list and keeps the last match, which is the open window nearest the end and so
// the one longest without activation. Sub-windows are passed over, and so is the desktop when
// desktop_mode is 0.
void win_top_last(void) {
  WINDOW_RECORD *last = nullptr;
  for (WINDOW_RECORD *r = win_list; r; r = r->next) {
    if (r->open_count <= 0 || (r->state & WIN_ST_SUBWINDOW)) continue;
    if (r->id == WIN_ID_DESKTOP && win_layer.desktop_mode == 0) continue;
    last = r;
  }
  if (last) win_top(last);
}

void win_records_free(void) {
  while (win_list) {
    WINDOW_RECORD *record = win_list;
    // The record is unlinked before its parts are freed, so the list never leads to freed memory.
    // No window is destroyed and no wc_destroy is called here.
    win_list = record->next;
    free_texts(record);
    menu_bar_destroy(record->ws->menu_bar);
    mem_free(record->shortcuts);
    mem_free(record);
  }
  next_free_id = WIN_FIRST_FREE_ID;
  win_open_top_count = 0;
  win_sel_owner = nullptr;
  bset_clear(&win_selection);
  close_all_hook = nullptr;
  idle_hook = nullptr;
  layout_save = nullptr;
  layout_restore = nullptr;
  created_hook = nullptr;
}
