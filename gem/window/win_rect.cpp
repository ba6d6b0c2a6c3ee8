// Window rectangles, coordinate conversion, hit search and redraw requests.
#include "gem/window/win_rect.h"

#include "gem/objects/rect.h"
#include "gem/vdi/osb.h"
#include "gem/window/menu_bar.h"
#include "gem/window/win_layer.h"
#include "gem/window/win_open.h"
#include "platform/paint.h"
#include "platform/window_paint.h"
#include "platform/window_pos.h"

namespace {

// Measures windows, converts points between work and screen coordinates, and turns repaint
// requests into invalidated client areas. A closed or null record yields a zero rectangle and no
// redraw, which is what is_open decides. Work and frame redraws build a screen rectangle and pass
// it to win_redraw_rect, which clips it to the work area and converts it to client pixels. Two of
// the getters do more than read: win_get_outer may install or remove the menu bar, and
// win_get_work lays the window out first.
bool is_open(const WINDOW_RECORD *record) { return record && record->open_count > 0; }

}  // namespace

GRECT *win_get_outer(WINDOW_RECORD *record, GRECT *rect) {
  *rect = GRECT{};
  if (!is_open(record)) return rect;
  // A kept menu tree is reconciled with menu_shown here, and win_rect_sync runs after either
  // change and before the rectangle is read below.
  if (record->menu_kept) {
    bool installed = record->ws->menu != nullptr;
    if (record->menu_shown && !installed) {
      menu_bar_install(record);
      win_rect_sync(record);
    } else if (!record->menu_shown && installed) {
      menu_bar_uninstall(record);
      win_rect_sync(record);
    }
  }
  // A sub-window draws inside its parent, so its outer rectangle is its origin and work size
  // there, not the outer field.
  if (record->state & WIN_ST_SUBWINDOW) {
    WORKSTATION *ws = record->ws;
    *rect = {ws->origin_x, ws->origin_y, ws->work_w, ws->work_h};
    return rect;
  }
  *rect = record->outer;
  return rect;
}

GRECT *win_get_rect(WINDOW_RECORD *record, GRECT *rect) {
  win_get_outer(record, rect);
  rect->g_x = rect->g_y = 0;
  return rect;
}

GRECT *win_get_work(WINDOW_RECORD *record, GRECT *rect) {
  *rect = GRECT{};
  if (!is_open(record)) return rect;
  // The layout must come first, because the drawing rectangle is copied from the workstation
  // straight after it.
  win_work_layout(record);
  *rect = record->ws->draw_rect;
  return rect;
}

// Only the change made by wc_size_adjust reaches size; tools and wc_calc_work merely set the work
// area it starts from. With 400x300 and a top tool strip 20 high, work is 400x280; if the slot
// makes that 400x272, size becomes 400x292.
void win_size_work(WINDOW_RECORD *record, GRECT *size, int flags, int16_t *dx, int16_t *dy) {
  if (record->callbacks.wc_tools) record->callbacks.wc_tools(record);
  GRECT work = {0, 0, size->g_w, size->g_h};
  if (record->tool_tree && record->tool_place == 1) work.g_h = (int16_t)(work.g_h - record->tool_tree->ob_height);
  if (record->tool_tree && record->tool_place == 2) work.g_w = (int16_t)(work.g_w - record->tool_tree->ob_width);
  if (record->callbacks.wc_calc_work) record->callbacks.wc_calc_work(record, &work);
  if (record->callbacks.wc_size_adjust) {
    GRECT adjusted = work;
    record->callbacks.wc_size_adjust(record, &adjusted, flags);
    size->g_w = (int16_t)(size->g_w + adjusted.g_w - work.g_w);
    size->g_h = (int16_t)(size->g_h + adjusted.g_h - work.g_h);
  }
  if (dx) *dx = 0;
  if (dy) *dy = 0;
}

void win_to_screen(WORKSTATION *ws, int x, int y, int16_t *x_out, int16_t *y_out, int direction) {
  PF_POINT point = {x, y};
  // The origin is added before the client-to-screen step and subtracted after the reverse one, so
  // the directions undo each other. With origin (10,20) and the client corner at screen (100,100),
  // work point (5,5) becomes (115,125). Without a window only the origin is applied.
  if (direction) {
    point.x += ws->origin_x;
    point.y += ws->origin_y;
    if (ws->window) pf_client_to_screen(ws->window, &point);
  } else {
    if (ws->window) pf_screen_to_client(ws->window, &point);
    point.x -= ws->origin_x;
    point.y -= ws->origin_y;
  }
  *x_out = (int16_t)point.x;
  *y_out = (int16_t)point.y;
}

WINDOW_RECORD *win_find(int x, int y, int16_t *x_out, int16_t *y_out) {
  PF_HWND hwnd = pf_window_from_point(PF_POINT{x, y});
  WINDOW_RECORD *record = win_record_of(hwnd);
  // A hit counts only on the record's own window handle; otherwise the result is null and the
  // output point is left unset.
  if (!record || record->ws->window != hwnd) return nullptr;
  win_to_screen(record->ws, x, y, x_out, y_out, 0);
  return record;
}

void grect_union(const GRECT *a, GRECT *b) {
  // A zero-sized b is replaced by a, so a zero rectangle can start an accumulation. Otherwise
  // (10,10,20,20) joined to (25,5,10,10) gives (10,5,25,25).
  if (b->g_w == 0 || b->g_h == 0) {
    *b = *a;
    return;
  }
  int left = a->g_x < b->g_x ? a->g_x : b->g_x;
  int top = a->g_y < b->g_y ? a->g_y : b->g_y;
  int right = a->g_x + a->g_w > b->g_x + b->g_w ? a->g_x + a->g_w : b->g_x + b->g_w;
  int bottom = a->g_y + a->g_h > b->g_y + b->g_h ? a->g_y + a->g_h : b->g_y + b->g_h;
  *b = {(int16_t)left, (int16_t)top, (int16_t)(right - left), (int16_t)(bottom - top)};
}

GRECT *win_work_on_screen(WINDOW_RECORD *record, GRECT *rect) {
  *rect = GRECT{};
  if (!is_open(record) || !record->ws->window) return rect;
  WORKSTATION *ws = record->ws;
  win_to_screen(ws, 0, 0, &rect->g_x, &rect->g_y, 1);
  rect->g_w = ws->work_w;
  rect->g_h = ws->work_h;
  return rect;
}

void win_redraw_rect(WINDOW_RECORD *record, const GRECT *rect, int now) {
  if (!is_open(record) || !record->ws->window) return;
  GRECT area;
  win_work_on_screen(record, &area);
  // From here area holds only the part of the request inside the work area; with no overlap
  // nothing is invalidated.
  if (!rc_intersect(rect, &area)) return;
  WORKSTATION *ws = record->ws;
  // This precedes the redraw because the immediate variant paints before it returns.
  if (ws->osb) osb_invalidate(ws->osb);
  PF_POINT corner = {area.g_x, area.g_y};
  pf_screen_to_client(ws->window, &corner);
  PF_RECT client = {corner.x, corner.y, corner.x + area.g_w, corner.y + area.g_h};
  if (now) {
    // Paint already pending is carried out first, then this part is painted at once; the other
    // branch just adds it to what the next paint covers.
    pf_update_window(ws->window);
    pf_redraw_window(ws->window, &client, nullptr, PF_RDW_INVALIDATE | PF_RDW_ERASE | PF_RDW_UPDATENOW);
  } else {
    pf_invalidate_rect(ws->window, &client, 1);
  }
}

void win_redraw_work(WINDOW_RECORD *record) {
  GRECT area;
  win_work_on_screen(record, &area);
  win_redraw_rect(record, &area, 0);
}

void win_redraw_frame(WINDOW_RECORD *record) {
  if (!is_open(record) || !record->ws->window) return;
  PF_RECT outer;
  pf_get_window_rect(record->ws->window, &outer);
  GRECT rect = {(int16_t)outer.left, (int16_t)outer.top, (int16_t)(outer.right - outer.left),
                (int16_t)(outer.bottom - outer.top)};
  // The whole window rectangle goes in, but win_redraw_rect cuts it down to the work area.
  win_redraw_rect(record, &rect, 0);
}

void win_redraw_each(void) {
  for (WINDOW_RECORD *r = win_list; r; r = r->next)
    if (is_open(r)) win_redraw_work(r);
}

// Nothing new is invalidated; only pending paint is carried out, which win_scroll_to needs before
// pixels are copied.
void win_update_all(void) {
  for (WINDOW_RECORD *r = win_list; r; r = r->next)
    if (is_open(r) && r->ws->window) pf_update_window(r->ws->window);
}

int win_set_tree(WINDOW_RECORD *record, OBJECT *tree, int redraw) {
  // A refusal comes before the assignment, so the previous tree stays in place.
  if (win_layer.desktop_mode != 0) return 0;
  record->tool_tree = tree;
  if (redraw && is_open(record) && record->ws->window)
    pf_redraw_window(record->ws->window, nullptr, nullptr,
                     PF_RDW_INVALIDATE | PF_RDW_ERASE | PF_RDW_ALLCHILDREN | PF_RDW_UPDATENOW);
  return 1;
}

int win_tools_layout(WINDOW_RECORD *record) {
  // The test is on tool_place, so a window with place 0 gives -1 without calling the slot, unlike
  // win_size_work, which calls it for any place.
  if (record->tool_place != 0 && record->callbacks.wc_tools) return record->callbacks.wc_tools(record);
  return -1;
}
