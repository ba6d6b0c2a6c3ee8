// The bars as the window system sees them: the frame layout hook, the bar windows' classes,
// binding and painting, and the service entries through which the window system releases,
// shows and places the bars and puts a window's info text into the status bar.
#include "gem/desktop/bars.h"

#include "gem/desktop/statusbar.h"
#include "gem/desktop/toolbar.h"
#include "gem/vdi/vdi_clip.h"
#include "gem/vdi/vdi_state.h"
#include "gem/window/win_layer.h"
#include "gem/window/win_record.h"
#include "gem/window/win_upcalls.h"
#include "platform/cursor.h"
#include "platform/handle.h"
#include "platform/paint.h"
#include "platform/window_paint.h"
#include "platform/window_pos.h"
#include "platform/wndclass.h"
#include "support/log.h"

namespace {

// Null until set_layout_hook has run; bars_changed tests for that, so a change reported earlier
// simply asks for no layout.
void (*layout_hook)(void);

void set_layout_hook(void (*hook)(void)) { layout_hook = hook; }

// Finds the record through win_list, so it has to run while the record is still linked there;
// otherwise nothing is released.
void release(WORKSTATION *ws) {
  WINDOW_RECORD *record = bars_record_of(ws);
  if (!record) return;
  // The window is dealt with before the bar's record is freed, because painting a bar window takes
  // the bar from this workstation.
  if (ws->tool_bar) {
    tb_window_detach(record);
    tb_free_record(record);
  }
  if (ws->status_bar) {
    sb_destroy_window(record);
    sb_free_record(record);
  }
}

// Places a bar window along the upper or lower edge of an area and takes its room out.
void place(PF_HWND hwnd, int height, int at_top, PF_RECT *area) {
  if (!hwnd) return;
  pf_show_window(hwnd, PF_SW_SHOW);
  int width = area->right - area->left;
  // Capped to the room left, then raised to 0 in case the area is already inverted. With 20 rows
  // left, a bar of 28 gets 20 and the next one gets 0.
  if (height > area->bottom - area->top) height = area->bottom - area->top;
  if (height < 0) height = 0;
  if (at_top) {
    pf_move_window(hwnd, area->left, area->top, width, height, 1);
    // The caller's area shrinks with each bar. From rows 0 to 400, a tool bar of 30 at the top and
    // a status bar of 20 at the bottom leave 30 to 380.
    area->top += height;
  } else {
    pf_move_window(hwnd, area->left, area->bottom - height, width, height, 1);
    area->bottom -= height;
  }
}

void frame_place(WORKSTATION *ws, PF_RECT *area) {
  // Both bars are measured against the full area, taken before either has used any of it.
  GRECT rect = {0, 0, static_cast<int16_t>(area->right - area->left), static_cast<int16_t>(area->bottom - area->top)};
  // The tool bar goes first, so it gets the room when space is short and lies outermost when both
  // bars share an edge.
  if (TB_RECORD *bar = ws->tool_bar)
    if (ws->tool_window && bar->shown) place(ws->tool_window, bar->ops.height(bar, &rect), bar->at_top, area);
  if (SB_RECORD *bar = ws->status_bar)
    if (ws->status_window && bar->shown) place(ws->status_window, bar->ops.height(bar, &rect), bar->at_top, area);
}

// Creates the bar windows of an opening window that are switched on; a window other than
// the desktop (whose bars the frame places) gets them along the edges of its client area.
void show(WINDOW_RECORD *record) {
  WORKSTATION *ws = record->ws;
  if (ws->tool_bar && ws->tool_bar->shown) tb_create_window(record);
  if (ws->status_bar && ws->status_bar->shown) sb_create_window(record);
  if (record->id == WIN_ID_DESKTOP || !ws->window) return;
  PF_RECT area = {0, 0, 0, 0};
  pf_get_client_rect(ws->window, &area);
  frame_place(ws, &area);
}

int status_text(WORKSTATION *ws, const char *text) {
  if (!ws || !ws->status_bar) return 0;
  sb_set_text(ws, text, 0, 1);
  return 1;
}

int register_classes(int flag, PF_HINSTANCE instance, int) {
  // Both calls are made before the results are combined, so a failure of the first does not skip
  // the second.
  int tool = tb_register_classes(flag, instance);
  int status = sb_register_class(flag, instance);
  return tool && status;
}
}  // namespace

void bars_changed(void) {
  if (layout_hook) layout_hook();
}

void bars_redraw_all(WINDOW_RECORD *window) {
  // Null stands for the desktop's record. The layout is requested even if no record or tool window
  // is found.
  WINDOW_RECORD *record = window ? window : win_find_desktop();
  if (record && record->ws->tool_window) pf_invalidate_rect(record->ws->tool_window, nullptr, 1);
  bars_changed();
}

int bars_register_class(int flag, PF_HINSTANCE instance, const char *name, PF_WNDPROC proc) {
  if (!flag) {
    int done = pf_unregister_class(name, instance);
    if (!done) log_printf(LOG_TRACE, "UnregisterClass %s %ld", name, static_cast<long>(pf_get_last_error()));
    return done;
  }
  PF_WNDCLASS wndclass = {};
  wndclass.style = PF_CS_OWNDC | PF_CS_HREDRAW | PF_CS_VREDRAW;
  wndclass.lpfnWndProc = proc;
  // One pointer wide: bars_bind stores the record at offset 0 and bars_bound_record reads it
  // there.
  wndclass.cbWndExtra = sizeof(void *);  // the record
  wndclass.hInstance = instance;
  wndclass.hCursor = pf_load_cursor(nullptr, PF_IDC_ARROW);
  wndclass.lpszClassName = name;
  int done = pf_register_class(&wndclass) != 0;
  if (!done) log_printf(LOG_TRACE, "RegisterClass %s %ld", name, static_cast<long>(pf_get_last_error()));
  return done;
}

WINDOW_RECORD *bars_record_of(WORKSTATION *ws) {
  // Compares addresses, so a temporary workstation such as the one in bars_paint yields null.
  for (WINDOW_RECORD *record = win_list; record; record = record->next)
    if (record->ws == ws) return record;
  return nullptr;
}

WINDOW_RECORD *bars_bound_record(PF_HWND hwnd) {
  WINDOW_RECORD *record = reinterpret_cast<WINDOW_RECORD *>(pf_get_window_long_ptr(hwnd, 0));
  // The stored pointer may be null before bars_bind or outlive its record, so it counts only while
  // win_is_record accepts it.
  return record && win_is_record(record) ? record : nullptr;
}

WINDOW_RECORD *bars_bind(PF_HWND hwnd, PF_LPARAM lParam, int kind) {
  const PF_CREATESTRUCT *create = reinterpret_cast<const PF_CREATESTRUCT *>(lParam);
  WINDOW_RECORD *record = create ? static_cast<WINDOW_RECORD *>(create->lpCreateParams) : nullptr;
  // Any kind other than 1 is checked as a status bar. On refusal the window's slot is left
  // unwritten.
  if (!record || !(kind == 1 ? record->ws->tool_bar != nullptr : record->ws->status_bar != nullptr)) return nullptr;
  pf_set_window_long_ptr(hwnd, 0, reinterpret_cast<intptr_t>(record));
  return record;
}

void bars_paint(PF_HWND hwnd, WINDOW_RECORD *record, void (*draw)(WORKSTATION *, const GRECT *, WINDOW_RECORD *)) {
  WORKSTATION ws;
  vdi_ws_init(&ws);
  ws.window = hwnd;
  // The bar pointers are borrowed from the record; nothing here frees them.
  ws.tool_bar = record ? record->ws->tool_bar : nullptr;
  ws.status_bar = record ? record->ws->status_bar : nullptr;
  PF_RECT client = {0, 0, 0, 0};
  pf_get_client_rect(hwnd, &client);
  ws.work_w = static_cast<int16_t>(client.right);
  ws.work_h = static_cast<int16_t>(client.bottom);
  PF_PAINTSTRUCT paint;
  GRECT area;
  PF_HDC previous = vdi_begin_paint(&ws, &paint, &area, nullptr);
  GRECT whole = {0, 0, ws.work_w, ws.work_h};
  // Without a record nothing is drawn, but painting is still begun and ended as a pair.
  if (record) draw(&ws, &whole, record);
  vdi_end_paint(&ws, &paint, nullptr, previous);
}

void bars_install(void) {
  win_upcalls.bars_release = release;
  win_upcalls.bars_show = show;
  win_upcalls.bars_frame_place = frame_place;
  win_upcalls.bars_set_layout_hook = set_layout_hook;
  win_upcalls.status_set_text = status_text;
  win_upcalls.bars_register_classes = register_classes;
}
