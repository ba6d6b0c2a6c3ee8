// Status bars of windows: the record with its fields, the bar's height and drawing, field
// texts, the bar window, and the status font with its chooser.
#include "gem/desktop/statusbar.h"

#include <cstdarg>
#include <cstring>

#include "gem/desktop/bars.h"
#include "gem/desktop/desk.h"
#include "gem/vdi/font_table.h"
#include "gem/vdi/screen.h"
#include "gem/vdi/vdi_draw.h"
#include "gem/vdi/vdi_state.h"
#include "gem/vdi/vdi_text.h"
#include "gem/window/win_layer.h"
#include "gem/window/win_record.h"
#include "platform/metrics.h"
#include "platform/window.h"
#include "platform/window_paint.h"
#include "support/exit_list.h"
#include "support/log.h"
#include "support/mem.h"
#include "support/str.h"

// Keeps a status bar for a window: a record of text fields hung on the window's workstation, and a
// child window that paints it. sb_create builds the record and must come before sb_create_window,
// which returns at once without one. Painting runs from bar_proc through draw_bar to op_draw,
// which also stores where each field lies so that sb_set_text can invalidate just that field. The
// bars share this one font; choosing another in the font chooser measures the bar again and makes
// its window anew.
FONT_SPEC sb_font;

namespace {

const char bar_class[] = "GEM_Statusbar";
const char default_font[] = "MS Sans Serif,,120,Ansi";

// An owned copy of the last font text set. It is null before the first sb_set_font and after
// sb_font_free, and callers then use default_font.
char *font_text;

WINDOW_RECORD *record_of(WINDOW_RECORD *window) { return window ? window : win_find_desktop(); }

// The cell size depends on sb_font, so it has to be measured again after the font changes.
void measure_cell(WINDOW_RECORD *record, SB_RECORD *bar) {
  vdi_text_extent(record->ws, sb_font.id, sb_font.size, sb_font.effects, "m", &bar->cell_w, &bar->cell_h);
}

int op_height(SB_RECORD *bar, const GRECT *rect) {
  int row = bar->cell_h + 12;
  int rows = 1, x = 12, available = rect->g_w;
  for (int i = 0; i < bar->count; i++) {
    int f = bar->fields[i].width;
    // A field moves to a new row only if it would fit there. With a bar 200 wide, a cell 16 high
    // and two fields of 100, the second would end at 120 + 100 = 220, so there are two rows of 28
    // and the height is 56.
    if (available < x + f && f < available) {
      rows++;
      x = 12;
    }
    x += f + 8;
  }
  return rows * row;
}

void op_draw(WORKSTATION *ws, const GRECT *rect) {
  SB_RECORD *bar = ws->status_bar;
  if (!bar) return;
  vdi_bevel(ws, rect, 1, 6);
  int16_t font, height, colour, effects;
  vdi_get_text_style(ws, &font, &height, &colour, &effects);
  vdi_set_text_style(ws, sb_font.id, sb_font.size, sb_font.colour, sb_font.effects);
  // In the VDI mode 2 is transparent, so the text does not wipe out the bevel behind it; mode 1,
  // replace, is set at the end.
  vdi_set_write_mode(ws, 2);
  int x = 3, y = 3, h = bar->cell_h, w = rect->g_w;
  for (int i = 0; i < bar->count; i++) {
    SB_FIELD &field = bar->fields[i];
    int f = field.width;
    // With w 200 and two fields of 100, the first leaves x at 115; 115 + 108 is past 200, so the
    // second starts again at x 3, one row lower.
    if (x + f + 8 >= w && f < w) {
      x = 3;
      y += h + 12;
    }
    GRECT box = {static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(f + 6),
                 static_cast<int16_t>(h + 6)};
    // A field wider than what is left of the bar is cut at the bar's right edge.
    if (x + f + 6 + 2 >= rect->g_x + w) box.g_w = static_cast<int16_t>(rect->g_x + w - 3 - x);
    vdi_bevel(ws, &box, 1, 3);
    GRECT text = {static_cast<int16_t>(x + 3), static_cast<int16_t>(y + 3), static_cast<int16_t>(f),
                  static_cast<int16_t>(h)};
    vdi_text_box(ws, &text, field.text, -1, 0);
    // The position is kept for sb_set_text, which invalidates the field there; until the first
    // drawing it is 0, 0.
    field.x = text.g_x;
    field.y = text.g_y;
    x += f + 12;
  }
  vdi_set_text_style(ws, font, height, colour, effects);
  vdi_set_write_mode(ws, 1);
}

void op_invalidate(WORKSTATION *ws, const GRECT *rect) {
  if (!ws->status_window) return;
  PF_RECT area = {rect->g_x, rect->g_y, rect->g_x + rect->g_w, rect->g_y + rect->g_h};
  pf_invalidate_rect(ws->status_window, &area, 1);
}

void op_refresh(WINDOW_RECORD *window) {
  WINDOW_RECORD *record = record_of(window);
  if (!record || !record->ws->status_bar) return;
  sb_set_font(font_text ? font_text : default_font);
  measure_cell(record, record->ws->status_bar);
  sb_create_window(record);
}

void draw_bar(WORKSTATION *ws, const GRECT *rect, WINDOW_RECORD *record) {
  if (SB_RECORD *bar = record->ws->status_bar) bar->ops.draw(ws, rect);
}

PF_LRESULT bar_proc(PF_HWND hwnd, PF_UINT message, PF_WPARAM wParam, PF_LPARAM lParam) {
  WINDOW_RECORD *record = bars_bound_record(hwnd);
  switch (message) {
    case PF_WM_CREATE:
      if (WINDOW_RECORD *made = bars_bind(hwnd, lParam, 2)) made->ws->status_window = hwnd;
      break;
    case PF_WM_DESTROY:
      // The handle is cleared only if it is still this window's, so a newer bar window keeps its
      // own.
      if (record && record->ws->status_window == hwnd) record->ws->status_window = nullptr;
      pf_set_window_long_ptr(hwnd, 0, 0);
      break;
    case PF_WM_PAINT: bars_paint(hwnd, record, draw_bar); return 0;
    case PF_WM_RBUTTONUP:
    case PF_WM_MBUTTONUP:
      if (record) font_choose(font_text ? font_text : default_font, nullptr, nullptr, sb_font_chosen, record);
      // A font chosen makes the bar window again: this one may be gone.
      if (!pf_is_window(hwnd)) return 0;
      break;
    default: break;
  }
  return pf_def_window_proc(hwnd, message, wParam, lParam);
}
}  // namespace

int sb_field_width(int width, int flags, int screen_width) {
  if (!(flags & SB_PERCENT)) return width;
  // A percentage is taken of the screen width less 24: 50 on a screen 1024 wide gives 50 * 1000 /
  // 100 = 500.
  return static_cast<int>(static_cast<long>(width) * (screen_width - 24) / 100);
}

// The arguments after n are n pairs of int, width then flags. A null window means the desktop,
// which is created if needed. Null is returned for a negative n, a missing record or failed
// memory.
SB_RECORD *sb_create(WINDOW_RECORD *window, int n, ...) {
  WINDOW_RECORD *record = window;
  if (!record) {
    record = win_find_desktop();
    if (!record && desk_create()) record = win_find_desktop();
  }
  if (!record || n < 0) return nullptr;
  sb_set_font(font_text ? font_text : default_font);
  exit_list_add(sb_font_free);
  // An existing bar is replaced, window first and record after it, so pointers to the old record
  // or its fields become invalid.
  if (record->ws->status_bar) {
    sb_destroy_window(record);
    sb_free_record(record);
  }
  size_t size = sizeof(SB_RECORD) + sizeof(SB_FIELD) * static_cast<size_t>(n);
  if (size > 0x7FFFFFFF) return nullptr;
  SB_RECORD *bar = static_cast<SB_RECORD *>(mem_calloc(static_cast<int32_t>(size)));
  if (!bar) return nullptr;
  // The fields lie directly behind the record in the same block, so the single mem_free in
  // sb_free_record releases both.
  bar->fields = reinterpret_cast<SB_FIELD *>(bar + 1);
  bar->count = static_cast<int16_t>(n);
  bar->at_top = 0;
  bar->shown = 1;
  measure_cell(record, bar);
  int screen_width = pf_get_system_metrics(PF_SM_CXSCREEN);
  va_list args;
  va_start(args, n);
  for (int i = 0; i < n; i++) {
    int width = va_arg(args, int);
    int flags = va_arg(args, int);
    bar->fields[i].flags = static_cast<int16_t>(flags);
    bar->fields[i].width = static_cast<int16_t>(sb_field_width(width, flags, screen_width));
  }
  va_end(args);
  // The invalidate slot stays null here; sb_create_window fills it once there is a window to
  // repaint.
  bar->ops.height = op_height;
  bar->ops.draw = op_draw;
  bar->ops.set_text = sb_set_text;
  bar->ops.free_record = sb_free_record;
  bar->ops.refresh = op_refresh;
  bar->ops.destroy_window = sb_destroy_window;
  record->ws->status_bar = bar;
  return bar;
}

SB_RECORD *sb_get(WINDOW_RECORD *window) {
  WINDOW_RECORD *record = record_of(window);
  return record ? record->ws->status_bar : nullptr;
}

void sb_set_text(WORKSTATION *ws, const char *text, int index, int redraw) {
  SB_RECORD *bar = ws ? ws->status_bar : nullptr;
  if (!bar || index < 0 || index >= bar->count) return;
  SB_FIELD &field = bar->fields[index];
  str_lcopy(field.text, sizeof field.text, text ? text : "");
  // The text is stored even without a window and appears at the next drawing. A null text empties
  // the field, and a long one is cut to the field's buffer.
  if (redraw && bar->ops.invalidate) {
    GRECT area = {field.x, field.y, field.width, bar->cell_h};
    bar->ops.invalidate(ws, &area);
  }
}

int sb_set_font(const char *text) {
  if (!text) text = default_font;
  // Callers may pass font_text itself, which must not be freed and copied. If copying another text
  // fails, the old text is kept, but the font below is still set from the new one.
  if (text != font_text) {
    char *copy = str_dup(text);
    if (copy) {
      mem_free(font_text);
      font_text = copy;
    }
  }
  FONT_SPEC spec;
  int id = font_spec_from_text(text, &spec) ? font_add_spec(0, &spec) : 0;
  if (id > 0) {
    spec.id = static_cast<int16_t>(id);
    sb_font = spec;
  } else {
    // A text that cannot be read, or a font that gets no positive id, leads to the default font.
    font_spec_default(&sb_font);
  }
  return sb_font.id;
}

void sb_font_free(void) {
  mem_free(font_text);
  font_text = nullptr;
}

void sb_create_window(WINDOW_RECORD *window) {
  WINDOW_RECORD *record = record_of(window);
  if (!record || !record->ws->status_bar) return;
  if (!record->ws->status_window) {
    // The desktop's bar is a child of the frame window, another window's bar a child of that
    // window.
    PF_HWND owner = record->id == WIN_ID_DESKTOP ? win_layer.frame : record->ws->window;
    PF_HWND hwnd = pf_create_window_ex(0, bar_class, "", PF_WS_CHILD, PF_CW_USEDEFAULT, PF_CW_USEDEFAULT,
                                       PF_CW_USEDEFAULT, PF_CW_USEDEFAULT, owner, nullptr, win_instance, record);
    if (!hwnd) {
      log_printf(LOG_ERROR, "Create StatusBar Window %ld", static_cast<long>(pf_get_last_error()));
      return;
    }
  }
  // Reached with a new or an already existing window, but not after a failed creation.
  record->ws->status_bar->ops.invalidate = op_invalidate;
  bars_changed();
}

void sb_destroy_window(WINDOW_RECORD *window) {
  WINDOW_RECORD *record = record_of(window);
  if (!record) return;
  if (record->ws->status_window) pf_destroy_window(record->ws->status_window);
  record->ws->status_window = nullptr;
  // The record and its texts survive, so sb_create_window can show the bar again; until then
  // sb_set_text only stores.
  if (SB_RECORD *bar = record->ws->status_bar) bar->ops.invalidate = nullptr;
  bars_changed();
}

void sb_free_record(WINDOW_RECORD *window) {
  WINDOW_RECORD *record = record_of(window);
  if (!record || !record->ws->status_bar) return;
  // Only the record is freed; the bar window is the business of sb_destroy_window, which sb_create
  // calls first.
  mem_free(record->ws->status_bar);
  record->ws->status_bar = nullptr;
}

int sb_register_class(int flag, PF_HINSTANCE instance) {
  return bars_register_class(flag, instance, bar_class, bar_proc);
}

void sb_font_chosen(const char *text, FONT_SPEC *, void *window) {
  WINDOW_RECORD *record = static_cast<WINDOW_RECORD *>(window);
  // A null text or a bar freed in the meantime leaves font and window as they are.
  if (!text || !record || !record->ws->status_bar) return;
  sb_set_font(text);
  sb_destroy_window(record);
  // The cell is measured after the new font is set and before the window is made again, so the new
  // bar is laid out with the right height.
  measure_cell(record, record->ws->status_bar);
  sb_create_window(record);
}
