// Closing windows in the order of their callbacks.
#include "gem/window/win_close.h"

#include "gem/vdi/screen.h"
#include "gem/window/win_layer.h"
#include "gem/window/win_open.h"
#include "gem/window/win_rect.h"
#include "gem/window/win_upcalls.h"
#include "platform/window_focus.h"
#include "support/mem.h"

namespace {

bool is_open(const WINDOW_RECORD *record) { return record->open_count > 0; }

// Step 6 and 7 of one close: the window goes when its last open is undone; false when the
// call ends here with the child closed (flag 0 and opens left).
bool undo_open(WINDOW_RECORD *record, int flag, int *result) {
  for (;;) {
    bool subwindow = (record->state & WIN_ST_SUBWINDOW) != 0;
    if (record->id == WIN_ID_DESKTOP && win_layer.desktop && record->ws->window == win_layer.desktop) {
      win_destroy_hwnd(win_layer.desktop);
      win_set_tree(record, nullptr, 1);
    } else if (record->id == WIN_ID_DESKTOP && record->ws->window == win_layer.frame) {
      win_set_tree(record, nullptr, 1);
    } else if (record->open_count == 1) {
      if (subwindow) {
        record->open_count = 0;
        record->state &= (uint16_t)~WIN_ST_ACTIVE;
        record->callbacks.wc_closed = nullptr;
        return true;
      }
      if (record->ws->window) {
        win_destroy_hwnd(record->ws->window);
        if (win_open_top_count > 0) win_open_top_count--;
      }
    }
    record->open_count--;
    if (record->open_count <= 0) {
      record->open_count = 0;
      record->state &= (uint16_t)~WIN_ST_ACTIVE;
      record->callbacks.wc_closed = nullptr;
      return true;
    }
    if (flag == 0) {
      WINDOW_RECORD *child = record->first_child;
      if (child && win_close(child, 1) == 2) *result = 2;
      return false;
    }
    record->state &= (uint16_t)~WIN_ST_ACTIVE;
    record->callbacks.wc_closed = nullptr;
  }
}

}  // namespace

int win_close(WINDOW_RECORD *record, int flag) {
  if (!record) return 1;
  if (!record->ws->window) {
    record->open_count = 0;
    return 1;
  }
  if (record->state & WIN_ST_HAS_SUBWINDOWS) {
    for (WINDOW_RECORD *sub = win_list; sub;) {
      WINDOW_RECORD *next = sub->next;
      if (sub->parent == record && is_open(sub) && (sub->state & WIN_ST_SUBWINDOW) && !win_close(sub, flag)) return 0;
      next = win_is_record(next) ? next : nullptr;
      sub = next;
    }
  }
  if (record->callbacks.wc_close_query && !record->callbacks.wc_close_query(record, flag)) return 0;
  if (win_sel_owner == record && record->callbacks.wc_sel_clear) record->callbacks.wc_sel_clear(record);
  WINDOW_RECORD *child = record->first_child;
  pf_release_capture();
  if (!is_open(record)) return 1;
  // Every close of an open window tells its owner, also one that only undoes one of several
  // opens: a folder window goes back to the parent folder then, and an editor that took over a
  // document window gives the record back to it.
  int result = 1;
  if (record->callbacks.wc_closed && record->callbacks.wc_closed(record, flag)) result = 2;
  if (!undo_open(record, flag, &result)) return result;
  mem_free(record->title);
  mem_free(record->info);
  record->title = record->info = nullptr;
  PF_HWND bound = record->ws->window;
  bool layer_window = bound && (bound == win_layer.frame || bound == win_layer.desktop);
  if (bound && !layer_window) {
    if (record->state & WIN_ST_SUBWINDOW) {
      if (record->callbacks.wc_destroy) record->callbacks.wc_destroy(record);
    } else {
      win_destroy_hwnd(bound);
    }
  }
  record->open_count = 0;
  if (!layer_window) record->ws->window = nullptr;
  win_upcalls.bars_release(record->ws);
  if (child && win_close(child, 1) == 2) result = 2;
  return result;
}

void win_close_all(void) {
  WINDOW_RECORD *list = win_list;
  win_list = nullptr;
  for (WINDOW_RECORD *r = list; r; r = r->next)
    if (is_open(r)) win_close(r, 1);
  // Records made by callbacks meanwhile join the list again.
  WINDOW_RECORD **end = &list;
  while (*end) end = &(*end)->next;
  *end = win_list;
  win_list = list;
  if (win_gui) win_records_free();
}

void win_close_tree(DESK_GROUP *icon) {
  if (!icon) return;
  for (WINDOW_RECORD *r = win_list; r;) {
    WINDOW_RECORD *next = r->next;
    if (is_open(r) && r->owner_icon == icon) {
      win_close(r, 1);
      next = r->next;  // the list may have changed order while the window closed
    }
    r = next;
  }
}
