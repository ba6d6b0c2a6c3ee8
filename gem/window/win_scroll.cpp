// Scrolling arithmetic, the default scroll slot and the scroll bars of a window.
#include "gem/window/win_scroll.h"

#include "gem/vdi/vdi_draw.h"
#include "gem/window/win_rect.h"
#include "gem/window/win_upcalls.h"
#include "platform/scrollbar.h"
#include "platform/window_scroll.h"

namespace {

// Turns scroll requests into offsets kept inside the document and on whole steps, moves or
// repaints the pixels, and reports the result to scroll bars or sliders. win_scroll_rect converts
// a count to pixels and calls the wc_scroll slot; win_scroll, its default, limits the target,
// stores the offset, paints and updates the bars. The workstation's scroll_memory holds the last
// reported values, so unchanged ones are not sent again. This table maps a direction to its axis,
// 1 or 2, which also serves as a bit in axes masks.
const int8_t axis_of_direction[WIN_SCROLL_DIRECTIONS] = {2, 2, 2, 2, 1, 1, 1, 1, 2, 1};

int32_t floor_to(int32_t value, int step) {
  int32_t q = value / step;
  // Division truncates towards zero, so a negative value with a remainder needs one step less: -5
  // with step 8 gives -8, not 0.
  if (value % step != 0 && value < 0) q--;
  return q * step;
}

int32_t ceil_to(int32_t value, int step) {
  int32_t q = value / step;
  // Only positive values need the extra step: 17 with step 8 gives 24, while -5 has already been
  // truncated up to 0.
  if (value % step != 0 && value > 0) q++;
  return q * step;
}

bool has_axis(const WINDOW_RECORD *record, int axis) {
  return (record->components & (axis == 1 ? WC_HSCROLL : WC_VSCROLL)) != 0;
}

// The record and painter of one scroll, for the raster copy's redraw of the uncovered strip.
struct STRIP_PAINT {
  WINDOW_RECORD *record;
  WIN_PAINTER painter;
};

void paint_strip(void *user, const GRECT *area) {
  // The pointer refers to a local of win_scroll, so it is valid only while that scroll is running.
  STRIP_PAINT *strip = (STRIP_PAINT *)user;
  if (strip->painter) strip->painter(strip->record, area);
}

}  // namespace

int win_scroll_axis(int direction) {
  if (direction < 0 || direction >= WIN_SCROLL_DIRECTIONS) return 0;
  return axis_of_direction[direction];
}

// With doc 1000, work 305 and step 16 the limit is 688: from 0, an amount of 100 gives 112 and an
// amount of 900 gives 688. The limit is itself a whole step, so rounding up cannot pass it. A
// document smaller than the work area makes the limit negative, and the last line turns that into
// 0.
int32_t win_scroll_target(int32_t old, int32_t amount, int32_t doc, int32_t work, int step) {
  if (step <= 0) step = 1;
  int32_t limit = floor_to(doc - work, step);
  int32_t target = old + amount;
  if (target > limit) target = limit;
  target = ceil_to(target, step);
  return target < 0 ? 0 : target;
}

void win_scroll(WINDOW_RECORD *record, int direction, int32_t amount, const GRECT *work, WIN_PAINTER painter) {
  int axis = win_scroll_axis(direction);
  if (!record || !axis || amount == 0) return;
  bool horizontal = axis == 1;
  int step = horizontal ? record->cell_w : record->cell_h;
  int32_t work_size = horizontal ? work->g_w : work->g_h;
  int32_t *offset = horizontal ? &record->scroll_x : &record->scroll_y;
  int32_t target = win_scroll_target(*offset, amount, horizontal ? record->doc_w : record->doc_h, work_size, step);
  int32_t moved = target - *offset;
  // The amount really moved can be smaller than requested, or zero at either end of the document;
  // then nothing is painted or reported.
  if (moved == 0) return;
  *offset = target;
  int32_t distance = moved < 0 ? -moved : moved;
  // Copying helps only while some old pixels stay visible: moving 32 in a work area of 300 keeps
  // 268. The offset is already stored, so the painter draws the uncovered strip at the new
  // position.
  if (distance < work_size && !(record->state & WIN_ST_ALWAYS_REPAINT)) {
    STRIP_PAINT strip = {record, painter};
    // Content moves against the offset, hence the minus sign: scrolling down shifts the pixels up.
    vdi_scroll_rect(record->ws, horizontal ? -moved : 0, horizontal ? 0 : -moved, work, paint_strip, &strip);
  } else {
    win_redraw_work(record);
  }
  win_update_scrollbars(record, axis, 1);
}

int32_t win_scroll_amount(const WINDOW_RECORD *record, int direction, int32_t count, const GRECT *work) {
  int32_t amount;
  switch (direction) {
    case 0:
    case 1: amount = count * work->g_h; break;
    case 2:
    case 3: amount = count * record->cell_h * record->line_y; break;
    case 4:
    case 5: amount = count * work->g_w; break;
    case 6:
    case 7: amount = count * record->cell_w * record->line_x; break;
    case 8:
    case 9: amount = count; break;
    default: return 0;
  }
  // Even directions below 8 go up or left: three lines up with cell_h 16 and line_y 1 give -48.
  // Directions 8 and 9 carry their sign in the count.
  if (direction < 8 && direction % 2 == 0) amount = -amount;
  return amount;
}

void win_scroll_rect(WINDOW_RECORD *record, int direction, int32_t count, const GRECT *work, WIN_PAINTER painter) {
  int axis = win_scroll_axis(direction);
  // A window without scroll components for this axis ignores the request before its slot is
  // called.
  if (!record || !axis || !has_axis(record, axis)) return;
  int32_t amount = win_scroll_amount(record, direction, count, work);
  if (amount != 0 && record->callbacks.wc_scroll) record->callbacks.wc_scroll(record, direction, amount, work, painter);
}

void win_scroll_to(WINDOW_RECORD *record, int32_t offset) {
  // Pending paint must be finished first, or the raster copy would move stale pixels.
  win_update_all();
  GRECT work;
  win_get_work(record, &work);
  // Direction 8 takes a relative amount, so the absolute offset is turned into a difference; the
  // default slot still limits and rounds it.
  win_scroll_rect(record, 8, offset - record->scroll_y, &work, record->callbacks.wc_redraw);
}

int win_slider_size(int32_t work, int32_t doc) {
  if (doc <= 0) return 1000;
  // The product is formed in 64 bits so that large sizes do not overflow; work 300 of doc 1200
  // gives 250.
  int64_t size = (int64_t)work * 1000 / doc;
  return size > 1000 ? 1000 : (int)size;
}

int win_slider_position(int32_t offset, int32_t doc, int32_t work) {
  int64_t room = (int64_t)doc - work;
  // A document that fits has no room to scroll and sits at 0; otherwise offset 450 of room 900
  // gives 500.
  if (room <= 0) return 0;
  return (int)((int64_t)offset * 1000 / room);
}

void win_update_scrollbars(WINDOW_RECORD *record, int axes, int what) {
  if (!record) return;
  WORKSTATION *ws = record->ws;
  for (int axis = 1; axis <= 2; axis++) {
    if (!(axes & axis) || !has_axis(record, axis)) continue;
    bool horizontal = axis == 1;
    int32_t offset = horizontal ? record->scroll_x : record->scroll_y;
    int32_t doc = horizontal ? record->doc_w : record->doc_h;
    int32_t work = horizontal ? ws->draw_rect.g_w : ws->draw_rect.g_h;
    // Slots 0 and 1 remember the horizontal position and range, 2 and 3 the vertical ones; the
    // references let the code below update them in place.
    int32_t &last_pos = ws->scroll_memory[horizontal ? 0 : 2];
    int32_t &last_range = ws->scroll_memory[horizontal ? 1 : 3];
    if (record->state & WIN_ST_SUBWINDOW) {
      WINDOW_RECORD *parent = record->parent;
      // The sliders belong to the host, so its workstation is passed along, taken from the
      // workstation's own parent link when the record has no parent.
      WORKSTATION *parent_ws = parent ? parent->ws : ws->parent;
      if ((what & 2) && doc != last_range) {
        last_range = doc;
        win_upcalls.sl_slider_size(record, parent, parent_ws, axis, win_slider_size(work, doc));
      }
      if ((what & 1) && offset != last_pos) {
        last_pos = offset;
        win_upcalls.sl_slider_position(record, parent, parent_ws, axis, win_slider_position(offset, doc, work));
      }
      continue;
    }
    if (offset == last_pos && doc == last_range) continue;
    PF_SCROLLINFO info = {};
    info.cbSize = sizeof info;
    info.fMask = PF_SIF_RANGE | PF_SIF_PAGE;
    if (what & 1) info.fMask |= PF_SIF_POS | PF_SIF_TRACKPOS;
    info.nMin = 0;
    // The range includes its last value, so doc 1000 becomes 0 to 999; with a page of 300 the
    // thumb then stops at 700, which is doc less work.
    info.nMax = doc - 1 < 0 ? 0 : doc - 1;
    info.nPage = (PF_UINT)(work < 0 ? 0 : work);
    info.nPos = info.nTrackPos = offset;
    last_pos = offset;
    last_range = doc;
    if (ws->window) pf_set_scroll_info(ws->window, horizontal ? PF_SB_HORZ : PF_SB_VERT, &info, 1);
  }
}
