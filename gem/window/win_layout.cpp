// The window layout through the save and restore hooks.
#include "gem/window/win_layout.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <vector>

#include "gem/window/mouse_shape.h"
#include "gem/window/win_close.h"
#include "support/mem.h"

namespace {

uint16_t swap16(uint16_t v) { return (uint16_t)((v >> 8) | (v << 8)); }
uint32_t swap32(uint32_t v) { return __builtin_bswap32(v); }

// The record a saved id is re-created in: the desktop's for 100 (a new one when there is
// none), else the closed record of that id or a new one; null for ids of 0 or less.
WINDOW_RECORD *record_for(int id) {
  if (id <= 0) return nullptr;
  if (id == WIN_ID_DESKTOP)
    if (WINDOW_RECORD *desktop = win_find_desktop()) return desktop;
  return win_create(0, id);
}

// Re-creates windows from saved records, the last first, and tops the one nearest the start
// that asks for it (topped: 2, or any open flag when top_any). False when memory ran out.
bool recreate(const WIN_LAYOUT_REC *records, int count, WIN_LAYOUT_RESTORE_HOOK restore, bool top_any) {
  WINDOW_RECORD *top = nullptr;
  for (int i = count - 1; i >= 0; i--) {
    const WIN_LAYOUT_REC &saved = records[i];
    WINDOW_RECORD *record = record_for(saved.id);
    if (saved.id > 0 && !record) return false;
    if (record) record->outer = {saved.x, saved.y, saved.w, saved.h};
    if (saved.open <= 0) continue;
    int32_t code = saved.owner_code;
    restore(0, saved.id, record, &code);
    if (record && (saved.open == 2 || top_any)) top = record;
  }
  if (top) win_top(top);
  return true;
}

int save_layout(void) {
  WIN_CLOSE_ALL_HOOK close_all = win_close_all_hook();
  if (close_all && !close_all()) return 0;
  WIN_LAYOUT_SAVE_HOOK save = win_layout_save_hook();
  WIN_LAYOUT_RESTORE_HOOK restore = win_layout_restore_hook();
  if (!save || !restore) {
    for (WINDOW_RECORD *r = win_list; r;) {
      WINDOW_RECORD *next = r->next;
      if (r->open_count > 0 && !win_close(r, 0)) return 0;
      r = next;
    }
    return 1;
  }
  if (!win_list) return 0;
  mouse_shape(3);
  // The desktop goes to the end of the list: it is saved and closed last.
  std::vector<WINDOW_RECORD *> order;
  for (WINDOW_RECORD *r = win_list; r; r = r->next)
    if (r->id != WIN_ID_DESKTOP) order.push_back(r);
  if (WINDOW_RECORD *desktop = win_find_desktop()) order.push_back(desktop);
  std::vector<WINDOW_RECORD *> original;
  for (WINDOW_RECORD *r = win_list; r; r = r->next) original.push_back(r);
  auto relink = [](const std::vector<WINDOW_RECORD *> &records) {
    for (size_t i = 0; i < records.size(); i++) records[i]->next = i + 1 < records.size() ? records[i + 1] : nullptr;
    win_list = records.empty() ? nullptr : records[0];
  };
  relink(order);
  int count = (int)order.size();
  WIN_LAYOUT_REC *records = (WIN_LAYOUT_REC *)mem_calloc((int32_t)sizeof(WIN_LAYOUT_REC) * count);
  if (!records) {
    mouse_shape(-3);
    return 0;
  }
  for (int i = 0; i < count; i++) {
    WINDOW_RECORD *r = order[i];
    WIN_LAYOUT_REC &saved = records[i];
    saved.id = r->id;
    if (r->open_count > 0) restore(1, r->id, r, &saved.owner_code);
    saved.x = r->outer.g_x;
    saved.y = r->outer.g_y;
    saved.w = r->outer.g_w;
    saved.h = r->outer.g_h;
    saved.open = (int16_t)(r->open_count > 0 && !(r->state & WIN_ST_NO_LAYOUT) ? 1 : 0);
  }
  std::vector<WIN_LAYOUT_REC> closed;
  for (int i = 0; i < count; i++) {
    WINDOW_RECORD *r = order[i];
    if (r->open_count <= 0) continue;
    if (!win_close(r, 1)) {
      // The end is called off: the windows closed so far come back as they would at the next
      // start, from their layout records through the restore hook, since closing them freed
      // what their owners had hung on them.
      relink(original);
      recreate(closed.data(), (int)closed.size(), restore, true);
      mem_free(records);
      mouse_shape(-3);
      return 0;
    }
    WIN_LAYOUT_REC again = records[i];
    again.open = again.open ? again.open : 1;
    closed.push_back(again);
  }
  // Closing a window activates the one below it, which moves that one to the head of the
  // list; the save hook pairs the records with the list, one by one, so the list goes back to
  // the order the records were made in (a record that came up meanwhile stays, behind them).
  std::vector<WINDOW_RECORD *> saved_order = order;
  for (WINDOW_RECORD *r = win_list; r; r = r->next)
    if (std::find(order.begin(), order.end(), r) == order.end()) saved_order.push_back(r);
  relink(saved_order);
  win_layout_swap(records, count);
  int result = save(1, records, count);
  mem_free(records);
  mouse_shape(-3);
  return result;
}

int restore_layout(void) {
  WIN_LAYOUT_SAVE_HOOK save = win_layout_save_hook();
  WIN_LAYOUT_RESTORE_HOOK restore = win_layout_restore_hook();
  if (!save || !restore) return 0;
  WIN_LAYOUT_REC *records = (WIN_LAYOUT_REC *)mem_calloc((int32_t)sizeof(WIN_LAYOUT_REC) * WIN_LAYOUT_MAX);
  if (!records) return 0;
  int result = save(0, records, WIN_LAYOUT_MAX);
  if (result) {
    win_layout_swap(records, WIN_LAYOUT_MAX);
    recreate(records, WIN_LAYOUT_MAX, restore, false);
  }
  mem_free(records);
  return result;
}

}  // namespace

int win_layout_sync(int flag) { return flag ? save_layout() : restore_layout(); }

void win_layout_swap(WIN_LAYOUT_REC *records, int count) {
  if constexpr (std::endian::native == std::endian::big) return;
  for (int i = 0; i < count; i++) {
    WIN_LAYOUT_REC &r = records[i];
    r.id = (int16_t)swap16((uint16_t)r.id);
    r.owner_code = (int32_t)swap32((uint32_t)r.owner_code);
    r.x = (int16_t)swap16((uint16_t)r.x);
    r.y = (int16_t)swap16((uint16_t)r.y);
    r.w = (int16_t)swap16((uint16_t)r.w);
    r.h = (int16_t)swap16((uint16_t)r.h);
    r.open = (int16_t)swap16((uint16_t)r.open);
  }
}
