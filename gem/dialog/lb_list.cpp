// List windows: the rows, their sizes and sorting, the window's layout in its object with the
// sliders, drawing, and selection by click and hover.
#include "gem/dialog/lb_list.h"

#include <cstring>

#include "gem/dialog/sl_area.h"
#include "gem/dialog/slider.h"
#include "gem/vdi/font_table.h"
#include "gem/vdi/vdi_draw.h"
#include "gem/vdi/vdi_state.h"
#include "gem/vdi/vdi_text.h"
#include "gem/window/evt_mouse.h"
#include "gem/window/win_rect.h"
#include "gem/window/win_scroll.h"
#include "resource/spec.h"
#include "support/mem.h"
#include "support/sort.h"
#include "support/str.h"

namespace {

const int16_t LB_MARGINS[6] = {4, 4, 8, 0, 0, 0};
const int LB_CHECK_COLUMN = 16;
const int LB_CHECK_MARK = 8;  // the check mark of the Atari character set

// The list font, taken once per program run.
int16_t list_font_height(void) {
  // 0 stands for not yet asked.
  static int16_t height = 0;
  if (!height) height = (int16_t)vdi_std_font_height();
  return height;
}

// Also serves a half-filled list: count covers just the rows lb_fill has reached.
void free_list(LB_LIST *list) {
  if (!list) return;
  for (int32_t i = 0; list->rows && i < list->count; i++) mem_free(list->rows[i].text);
  mem_free(list->rows);
  mem_free(list);
}

// Orders by byte value, so case matters. The result is reduced to -1, 0 or 1 because a strcmp
// result need not fit in int16_t.
int16_t compare_rows(const void *a, const void *b) {
  int c = std::strcmp(((const LB_ENTRY *)a)->text, ((const LB_ENTRY *)b)->text);
  return (int16_t)(c < 0 ? -1 : c > 0 ? 1 : 0);
}

// The rows from the texts (or the text callback); 0 when a copy cannot be made.
int lb_fill(LB_LIST *list, WORKSTATION *ws, const char *const *texts, int count, int preselected) {
  int widest = 0;
  for (int i = 0; i < count; i++) {
    LB_ENTRY &row = list->rows[i];
    // Cleared for each row, so a callback that writes nothing gives an empty row and not the
    // previous text.
    char buffer[LB_TEXT_SIZE] = "";
    const char *text = buffer;
    if (list->text_fn)
      list->text_fn(buffer, LB_TEXT_SIZE, texts, i, list->user);
    else
      text = texts && texts[i] ? texts[i] : "";
    // Sorting moves the rows; source still gives the index that the caller and draw_fn know.
    row.source = i;
    row.text = str_dup(text);
    // Raised before the check so that free_list reaches the rows copied so far when this copy
    // fails.
    list->count = i + 1;
    if (!row.text) return 0;
    row.length = (int16_t)std::strlen(row.text);
    vdi_text_extent(ws, list->font_id, list->font_height, 0, row.text, &row.width, &row.height);
    if (row.width > widest) widest = row.width;
    list->total_height += row.height;
    // A preselected index outside the rows matches none, which leaves selected_count at 0.
    if (i == preselected) {
      row.selected = 1;
      row.marked = (list->options & LB_MULTIPLE) ? 1 : 0;
      list->selected_count = 1;
    }
  }
  list->content_width = (int16_t)widest;
  return 1;
}

// The rectangle of a row in the window's work coordinates.
GRECT row_rect(WINDOW_RECORD *window, int row) {
  GRECT work;
  win_get_work(window, &work);
  int height = lb_row_height(window);
  return GRECT{work.g_x, (int16_t)(work.g_y + row * height - window->scroll_y), work.g_w, (int16_t)height};
}

// Selects or toggles one row and redraws it.
void set_row(WINDOW_RECORD *window, LB_LIST *list, int row, bool on) {
  LB_ENTRY &entry = list->rows[row];
  // An unchanged row is left alone, which saves a redraw and keeps selected_count equal to the
  // number of selected rows.
  if ((entry.selected != 0) == on) return;
  entry.selected = on ? 1 : 0;
  list->selected_count += on ? 1 : -1;
  lb_redraw_row(window, row);
}

}  // namespace

// The fallback keeps the result above zero; the scroll, drawing and hit calculations divide by it.
int lb_row_height(const WINDOW_RECORD *window) { return window->cell_h > 0 ? window->cell_h : 16; }

// The redraw callback serves as the type mark of a list window. The result is also null while
// owner_data is empty, that is before lb_open attaches the list and after lb_closed, so callers
// must test it.
LB_LIST *lb_list_of(WINDOW_RECORD *window) {
  if (!window || window->callbacks.wc_redraw != lb_redraw) return nullptr;
  return (LB_LIST *)window->owner_data;
}

WINDOW_RECORD *lb_open(const char *const *texts, int count, int preselected, LB_TEXT_FN text_fn, LB_DRAW_FN draw_fn,
                       void *user, int options, OBJECT *tree, int object) {
  if (count < 0) count = 0;
  WINDOW_RECORD *window = win_create(0, LB_WINDOW_ID);
  if (!window) return nullptr;
  LB_LIST *list = (LB_LIST *)mem_calloc(sizeof(LB_LIST));
  LB_ENTRY *rows = count ? (LB_ENTRY *)mem_calloc((int32_t)(count * sizeof(LB_ENTRY))) : nullptr;
  if (!list || (count && !rows)) {
    mem_free(list);
    mem_free(rows);
    return nullptr;
  }
  list->font_id = 1;
  list->font_height = list_font_height();
  list->options = (int16_t)options;
  std::memcpy(list->margins, LB_MARGINS, sizeof list->margins);
  list->check_column = LB_CHECK_COLUMN;
  list->rows = rows;
  list->capacity = count;
  list->current = -1;
  list->text_fn = text_fn;
  list->draw_fn = draw_fn;
  list->user = user;
  if (!lb_fill(list, window->ws, texts, count, preselected)) {
    free_list(list);
    return nullptr;
  }
  int current = preselected >= 0 && preselected < count ? preselected : -1;
  // The preselected index refers to the unsorted texts, so the row is found again by its source.
  // For "b", "a" with 0 preselected, "b" ends up in row 1 and current becomes 1. The selected flag
  // moves along with its entry.
  if (options & LB_SORTED) {
    arr_sort(list->rows, list->count, sizeof(LB_ENTRY), compare_rows);
    current = -1;
    for (int i = 0; i < list->count; i++)
      if (list->rows[i].source == preselected) current = i;
  }
  list->current = current;
  // Widens the widest text by the column in which lb_redraw puts the check mark, plus 8 pixels.
  list->content_width = (int16_t)(list->content_width + LB_CHECK_COLUMN + 8);

  GRECT r;
  obj_rect(tree, (int16_t)object, &r);
  int w = r.g_w, h = r.g_h;
  // Fitting only shrinks: the object's own size stays the upper limit. The 8 added to the width
  // equals what lb_calc_work takes off through the default margins.
  if (options & LB_FIT) {
    if (list->content_width + 8 < w) w = list->content_width + 8;
    if (list->total_height < h) h = list->total_height;
  }
  // Must follow the fitting: h is then the content's height or, for longer lists, the object's,
  // and only the latter needs scrolling.
  bool vertical_needed = list->total_height > h;

  window->state |= WIN_ST_OWN_BACKGROUND;
  window->callbacks.wc_closed = lb_closed;
  window->callbacks.wc_redraw = lb_redraw;
  window->callbacks.wc_button = lb_button;
  window->callbacks.wc_motion = (options & LB_NO_HOVER) ? nullptr : lb_motion;
  window->callbacks.wc_calc_work = lb_calc_work;
  window->callbacks.wc_scroll = lb_scroll;
  window->doc_w = list->content_width;
  window->doc_h = list->total_height;
  window->scroll_x = window->scroll_y = 0;
  if (current >= 0) {
    int height = lb_row_height(window);
    // Brings the preselected row near the middle, on a row boundary. With rows of 16, h 160 and
    // current 20 this is (320 - 80) / 16 * 16 = 240, which puts the row 80 pixels below the top.
    int32_t offset = ((current * height - h / 2) / height) * height;
    if (offset > list->total_height - h) offset = list->total_height - h;
    // Has to come after the upper limit, which is negative when the list is shorter than the
    // window.
    if (offset < 0) offset = 0;
    window->scroll_y = offset;
  }

  // The list object's children are its sliders: the first the vertical one, the second the
  // horizontal one; a single child is horizontal when it is wider than high.
  int vslider = -1, hslider = -1;
  int first = tree[object].ob_head;
  // The last child's ob_next leads back to its parent, so a link equal to object ends the
  // children.
  if (first >= 0 && first != object) {
    int second = tree[first].ob_next;
    if (second >= 0 && second != object) {
      vslider = first;
      hslider = second;
    } else if (tree[first].ob_width > tree[first].ob_height) {
      hslider = first;
    } else {
      vslider = first;
    }
  }
  bool vertical_used = false;
  if (vslider >= 0) {
    if (!(options & LB_FIT) || vertical_needed) {
      vertical_used = true;
      // Makes room for the slider without exceeding the object. Without LB_FIT w is already the
      // full width, so the slider takes its place inside it.
      w = w + SL_AREA_SLIDER_WIDTH + 1 < r.g_w ? w + SL_AREA_SLIDER_WIDTH + 1 : r.g_w;
      OBJECT &v = tree[vslider];
      v.ob_x = (int16_t)(w - SL_AREA_SLIDER_WIDTH);
      v.ob_y = 0;
      v.ob_height = (int16_t)h;
      // The flag lives in the caller's tree, where an earlier fitted list may have set it.
      v.ob_flags &= (uint16_t)~OF_HIDETREE;
    } else {
      tree[vslider].ob_flags |= OF_HIDETREE;
      // A hidden slider is passed to sl_area_create as -1, the same as one that does not exist.
      vslider = -1;
    }
  }
  if (hslider >= 0) {
    if (!(options & LB_FIT)) {
      h = h + SL_AREA_SLIDER_WIDTH + 1 < r.g_h ? h + SL_AREA_SLIDER_WIDTH + 1 : r.g_h;
      OBJECT &hs = tree[hslider];
      hs.ob_x = 0;
      hs.ob_y = (int16_t)(h - SL_AREA_SLIDER_WIDTH);
      // Stops short of the vertical slider when that one shows, so the two do not overlap in the
      // corner.
      hs.ob_width = (int16_t)(vertical_used ? w - SL_AREA_SLIDER_WIDTH : w);
      hs.ob_flags &= (uint16_t)~OF_HIDETREE;
    } else {
      tree[hslider].ob_flags |= OF_HIDETREE;
      hslider = -1;
    }
  }
  SL_AREA *area = sl_area_create(tree, object, vslider, hslider, window, nullptr);
  if (!area) {
    free_list(list);
    win_init_record(window);
    return nullptr;
  }
  list->area = area;
  list->tree = tree;
  list->object = (int16_t)object;
  list->current = -1;  // the preselection stays visible as the selected row
  // From here the window owns the list, lb_list_of finds it, and lb_closed frees it.
  window->owner_data = list;
  if (window->requested.g_w > w) window->requested.g_w = (int16_t)w;
  if (window->requested.g_h > h) window->requested.g_h = (int16_t)h;
  return window;
}

int lb_closed(WINDOW_RECORD *window, int) {
  LB_LIST *list = lb_list_of(window);
  if (!list) return 0;
  // Detached before anything is freed, so lb_list_of no longer hands out the list and a second
  // call returns at once.
  window->owner_data = nullptr;
  // The area pointer is stored in the list, so the area goes first.
  sl_area_free(list->area);
  free_list(list);
  return 0;
}

// Reads owner_data directly and falls back to the default margins while no list is attached. With
// those, x 10 and width 200 become 14 and 192, and the vertical values stay as they are.
void lb_calc_work(WINDOW_RECORD *window, GRECT *work) {
  LB_LIST *list = (LB_LIST *)window->owner_data;
  const int16_t *m = list ? list->margins : LB_MARGINS;
  work->g_x = (int16_t)(work->g_x + m[0]);
  work->g_w = (int16_t)(work->g_w - m[2]);
  work->g_y = (int16_t)(work->g_y + m[3]);
  work->g_h = (int16_t)(work->g_h - m[5]);
}

void lb_redraw(WINDOW_RECORD *window, const GRECT *clip) {
  LB_LIST *list = lb_list_of(window);
  WORKSTATION *ws = window->ws;
  // The clip is wiped first because selected rows are shown by inverting, which needs a fresh
  // ground each time.
  vdi_fill_rect(ws, clip, 7, 0);
  if (!list) return;
  vdi_set_text_style(ws, list->font_id, list->font_height, 1, 0);
  int previous_mode = vdi_set_write_mode(ws, 1);
  GRECT work;
  win_get_work(window, &work);
  int height = lb_row_height(window);
  int top = window->scroll_y / height;
  // Skips rows that lie wholly above the clip: with rows of 16 and a clip starting 40 pixels below
  // the work top, drawing begins at top + 2.
  int from = clip->g_y > work.g_y ? top + (clip->g_y - work.g_y) / height : top;
  int last = window->doc_h / height;
  if (last > list->count) last = list->count;
  int16_t cell_w, cell_h;
  vdi_char_cell(nullptr, &cell_w, &cell_h);
  for (int i = from; i < last; i++) {
    int x = work.g_x + LB_CHECK_COLUMN - window->scroll_x;
    int y = work.g_y + (i - top) * height;
    if (y >= clip->g_y + clip->g_h) break;
    const LB_ENTRY &row = list->rows[i];
    if (window->scroll_x < row.width) {
      if (list->draw_fn)
        list->draw_fn(ws, x, y, row.text, row.source, list->user);
      else
        vdi_gtext(ws, x, y, row.text);
    }
    if (row.marked) vdi_gtext_char(ws, x - LB_CHECK_COLUMN, y, window->cell_w, window->cell_h, LB_CHECK_MARK);
    // Inverted after the text so that the letters change along with the ground. The bar leaves one
    // pixel free above and below: 14 of 16.
    if (row.selected) {
      GRECT bar = {work.g_x, (int16_t)(y + 1), work.g_w, (int16_t)(height - 2)};
      vdi_invert_rect(ws, &bar);
    }
  }
  vdi_set_write_mode(ws, previous_mode);
}

void lb_redraw_row(WINDOW_RECORD *window, int row) {
  // Selection can change while the window is not open; then only the flags change and nothing is
  // drawn.
  if (!window || window->open_count <= 0 || !window->ws->window) return;
  GRECT rect = row_rect(window, row);
  // row_rect gives window coordinates, while the redraw takes screen ones, so the corner is
  // converted in place.
  win_to_screen(window->ws, rect.g_x, rect.g_y, &rect.g_x, &rect.g_y, 1);
  win_redraw_rect(window, &rect, 0);
}

int lb_row_at(WINDOW_RECORD *window, int x, int y) {
  LB_LIST *list = lb_list_of(window);
  if (!list) return -1;
  GRECT work;
  win_get_work(window, &work);
  // The right and lower edges are exclusive. Points above the work area must be refused here,
  // before the division could round them into a row.
  if (x < work.g_x || y < work.g_y || x >= work.g_x + work.g_w || y >= work.g_y + work.g_h) return -1;
  // With rows of 16 and scroll_y 32, a point 20 pixels below the work top gives (20 + 32) / 16 =
  // 3. The space below the last row gives -1.
  int row = (y + window->scroll_y - work.g_y) / lb_row_height(window);
  return row < list->count ? row : -1;
}

void lb_clear_selection(WINDOW_RECORD *window) {
  LB_LIST *list = lb_list_of(window);
  if (!list || list->selected_count == 0) return;
  int top = window->scroll_y / lb_row_height(window);
  win_update_begin();
  for (int i = 0; i < list->count; i++) {
    if (!list->rows[i].selected) continue;
    // The flag is cleared before the redraw, since lb_redraw reads it.
    list->rows[i].selected = 0;
    // Rows scrolled off above the top are deselected without a redraw.
    if (i >= top) lb_redraw_row(window, i);
  }
  win_update_end();
  list->selected_count = 0;
}

int lb_click_select(WINDOW_RECORD *window, EVT_RECORD *event) {
  LB_LIST *list = lb_list_of(window);
  if (!list || window->open_count <= 0) return 0;
  // A read-only list answers 1 for any point, even beside the rows.
  if (list->options & LB_READ_ONLY) return 1;
  int row = lb_row_at(window, event->x, event->y);
  bool shift = (event->shift & EVT_SHIFT) != 0;
  bool toggle = shift || (list->options & LB_TOGGLE);
  if (row < 0) {
    // A click beside the rows clears the selection, except a shift click in a multiple list, which
    // keeps what has been gathered.
    if (!((list->options & LB_MULTIPLE) && shift)) lb_clear_selection(window);
    return 0;
  }
  bool selected = list->rows[row].selected != 0;
  // In a single list a click on the selected row deselects it when toggling and otherwise changes
  // nothing. In a multiple list, toggling affects this row alone, and a plain click on an already
  // selected row keeps the whole selection.
  if (!(list->options & LB_MULTIPLE)) {
    if (!selected) lb_clear_selection(window);
    set_row(window, list, row, toggle ? !list->rows[row].selected : true);
  } else if (toggle) {
    set_row(window, list, row, !selected);
  } else if (!selected) {
    lb_clear_selection(window);
    set_row(window, list, row, true);
  }
  // Makes lb_hover_select ignore this row until the pointer leaves it; otherwise the next move
  // would flip a toggled row back.
  list->current = row;
  return 1;
}

void lb_hover_select(WINDOW_RECORD *window, int x, int y) {
  LB_LIST *list = lb_list_of(window);
  if (!list || (list->options & (LB_READ_ONLY | LB_NO_HOVER))) return;
  int row = lb_row_at(window, x, y);
  // A pointer resting on a row acts once: a toggle must not flip with every move.
  if (row >= 0 && row == list->current) return;
  if (row < 0) {
    if (!(list->options & LB_MULTIPLE)) lb_clear_selection(window);
    // Forgetting the row lets it act again when the pointer returns to it.
    list->current = -1;
    return;
  }
  bool toggle = (list->options & LB_TOGGLE) != 0;
  if (!(list->options & LB_MULTIPLE) && !toggle) {
    // Deselects the others one by one instead of calling lb_clear_selection, so a row that stays
    // selected is not redrawn off and on. In a multiple list the rows passed over add up instead.
    for (int i = 0; i < list->count; i++)
      if (i != row && list->rows[i].selected) set_row(window, list, i, false);
  }
  set_row(window, list, row, toggle ? !list->rows[row].selected : true);
  list->current = row;
}

int lb_button(WINDOW_RECORD *window, EVT_RECORD *event) {
  // Whether a row was hit is dropped here; a caller that needs it calls lb_click_select itself.
  lb_click_select(window, event);
  return 0;
}

int lb_motion(WINDOW_RECORD *window, EVT_RECORD *event) {
  lb_hover_select(window, event->x, event->y);
  return 0;
}

// Turns the always-repaint state off just for this scroll. saved holds only that one bit, so
// putting it back with OR keeps other state changes made by win_scroll and adds nothing if the bit
// was clear.
void lb_scroll(WINDOW_RECORD *window, int direction, int32_t amount, const GRECT *work, WIN_PAINTER painter) {
  uint16_t saved = window->state & WIN_ST_ALWAYS_REPAINT;
  window->state &= (uint16_t)~WIN_ST_ALWAYS_REPAINT;
  win_scroll(window, direction, amount, work, painter);
  window->state |= saved;
}
