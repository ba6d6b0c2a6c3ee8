// List windows: their selection on the program-wide selection and its owner, and their drawing.
#include "editor/core/list_window.h"

#include "gem/desktop/desk.h"
#include "gem/desktop/dnd.h"
#include "gem/draw/obj_tree.h"
#include "gem/objects/rect.h"
#include "gem/vdi/vdi_clip.h"
#include "gem/vdi/vdi_palette.h"
#include "gem/vdi/vdi_text.h"
#include "gem/window/evt_record.h"
#include "gem/window/win_record.h"
#include "gem/window/win_rect.h"
#include "gem/window/win_tree.h"
#include "support/mem.h"
#include "support/str.h"

namespace {

// The list a rubber band runs over: the desktop's band calls back without one.
const LISTWIN *banding = nullptr;

// The loops over things stop at what the selection can hold: of 1500 things they visit 0 to 1023,
// which also keeps every bit number within a BITSET1024.
int selectable_count(const LISTWIN *list) { return list->count < LISTWIN_MAX ? list->count : LISTWIN_MAX; }

// Also false for a null window, so callers can test it before they read the workstation.
bool is_open(const WINDOW_RECORD *window) { return window && window->open_count > 0; }

// Icon texts are cut to this many characters at most.
const int ICON_TEXT = 12;

// The characters of a label that its icon's text box holds with one character's room to spare,
// so that the labels of neighbouring cells never run into each other: GEM desktops cut an
// icon's text at its box the same way. Icon texts are written in the small face (font 5).
int label_room(WINDOW_RECORD *window, const ICONBLK &block) {
  int16_t w = 0, h = 0;
  vdi_text_extent(window->ws, 1, 50, 0, "M", &w, &h);
  if (w <= 0) return ICON_TEXT;
  // With an M 6 wide, a box of 72 gives 72 / 6 - 1 = 11 characters, one of 120 gives 19, cut to
  // 12, and one of 6 gives 0, raised to 1 so that a label never vanishes altogether.
  int room = block.ib_wtext / w - 1;
  return room < 1 ? 1 : room > ICON_TEXT ? ICON_TEXT : room;
}

// The set is filled or emptied on both paths, so the desktop's band never reads leftover bits.
void band_collect(WINDOW_RECORD *, const GRECT *band, BITSET1024 *set) {
  if (banding)
    listwin_band_collect(banding, band, set);
  else
    bset_clear(set);
}

void band_draw(WINDOW_RECORD *, BITSET1024 *set) {
  if (banding) listwin_redraw(banding, set);
}

}  // namespace

// The test for null matters: without it a null window would count as the owner while nobody owns
// the selection.
int listwin_owned(const WINDOW_RECORD *window) { return window && win_sel_owner == window; }

int listwin_is_selected(const WINDOW_RECORD *window, int n) {
  // Ownership comes first because the bits are bare numbers: bit 3 means thing 3 of the owning
  // window and says nothing about another window's thing 3.
  return listwin_owned(window) && n >= 0 && n < LISTWIN_MAX && bset_test(&win_selection, n);
}

void listwin_redraw(const LISTWIN *list, const BITSET1024 *set) {
  if (!is_open(list->window)) return;
  GRECT all = {0, 0, 0, 0};
  bool any = false;
  GRECT work = list->window->ws->draw_rect;
  for (int n = 0; n < selectable_count(list); ++n) {
    if (!bset_test(set, n)) continue;
    GRECT rect = list->rect(list->window, n);
    // rc_intersect cuts rect to the work area in place, so the union below grows only by the parts
    // that show.
    if (rect.g_w <= 0 || rect.g_h <= 0 || !rc_intersect(&work, &rect)) continue;
    if (any) {
      // The first rectangle starts the union, which keeps the empty start value at 0, 0 out of it.
      grect_union(&rect, &all);
    } else {
      all = rect;
      any = true;
    }
  }
  if (!any) return;
  // Redraw requests take screen rectangles.
  win_to_screen(list->window->ws, all.g_x, all.g_y, &all.g_x, &all.g_y, 1);
  win_redraw_rect(list->window, &all, 0);
}

void listwin_select_only(const LISTWIN *list, int n) {
  BITSET1024 old;
  // The old bits are copied before the clear, since they are needed to redraw what loses its
  // selection.
  bset_copy(&old, &win_selection);
  bool owned = listwin_owned(list->window);
  bset_clear(&win_selection);
  // A number outside 0 to 1023 selects nothing; the selection is then empty and the next line
  // leaves it without an owner.
  if (n >= 0 && n < LISTWIN_MAX) bset_set(&win_selection, n);
  win_sel_owner = bset_count(&win_selection) ? list->window : nullptr;
  // An owner redraws old and new things together: going from 2 and 5 to 3 redraws 2, 3 and 5.
  // Otherwise the old numbers belonged to another window's things, and only the new one is redrawn
  // here.
  if (owned)
    bset_or(&old, &win_selection);
  else
    bset_copy(&old, &win_selection);
  listwin_redraw(list, &old);
}

int listwin_toggle(const LISTWIN *list, int n) {
  if (n < 0 || n >= LISTWIN_MAX) return 0;
  // Bits left by another window must go first, or they would become this window's selection once
  // it is the owner. The toggle then always selects n.
  if (!listwin_owned(list->window)) bset_clear(&win_selection);
  bool now = !bset_test(&win_selection, n);
  if (now)
    bset_set(&win_selection, n);
  else
    bset_clear_bit(&win_selection, n);
  win_sel_owner = bset_count(&win_selection) ? list->window : nullptr;
  BITSET1024 one;
  bset_clear(&one);
  bset_set(&one, n);
  listwin_redraw(list, &one);
  return now;
}

void listwin_clear(const LISTWIN *list) {
  BITSET1024 old;
  bset_copy(&old, &win_selection);
  bool owned = listwin_owned(list->window);
  bset_clear(&win_selection);
  if (owned) {
    // The owner is dropped before the redraw, so listwin_is_selected already answers no when the
    // things are drawn again.
    win_sel_owner = nullptr;
    listwin_redraw(list, &old);
  }
}

void listwin_band_collect(const LISTWIN *list, const GRECT *band, BITSET1024 *set) {
  bset_clear(set);
  if (!is_open(list->window)) return;
  GRECT work = list->window->ws->draw_rect;
  GRECT inside = *band;
  int16_t x = 0, y = 0;
  // The screen position of the work origin turns the band into work coordinates: with the origin
  // at 100, 80 a band at 130, 100 starts at 30, 20.
  win_to_screen(list->window->ws, 0, 0, &x, &y, 1);
  inside.g_x = static_cast<int16_t>(inside.g_x - x);
  inside.g_y = static_cast<int16_t>(inside.g_y - y);
  // This also cuts the band to the work area, so a thing that meets it only outside that area is
  // not collected.
  if (!rc_intersect(&work, &inside)) return;
  for (int n = 0; n < selectable_count(list); ++n) {
    GRECT rect = list->rect(list->window, n);
    if (rect.g_w > 0 && rect.g_h > 0 && rc_intersect(&inside, &rect)) bset_set(set, n);
  }
}

void listwin_rubber_band(const LISTWIN *list, EVT_RECORD *event) {
  // The band's callbacks receive only the window, so the list reaches them through banding. The
  // former value is put back afterwards, which keeps an enclosing band working.
  const LISTWIN *outer = banding;
  banding = list;
  desk_rubber_band(list->window, event, band_collect, band_draw);
  banding = outer;
}

void listwin_drag(const LISTWIN *list, const EVT_RECORD *event, GRECT *result) {
  *result = GRECT{event->mouse_x, event->mouse_y, 0, 0};
  GRECT *rects = static_cast<GRECT *>(mem_alloc(sizeof(GRECT) * LISTWIN_MAX));
  // Without memory there is no drag, and result keeps the mouse position with a displacement of 0.
  if (!rects) return;
  int16_t sx = 0, sy = 0;
  win_to_screen(list->window->ws, 0, 0, &sx, &sy, 1);
  int count = 0;
  for (int n = 0; n < selectable_count(list); ++n) {
    if (!listwin_is_selected(list->window, n)) continue;
    GRECT rect = list->rect(list->window, n);
    // Things that show nowhere get no outline, so count can be smaller than the number of selected
    // things.
    if (rect.g_w <= 0 || rect.g_h <= 0) continue;
    rect.g_x = static_cast<int16_t>(rect.g_x + sx);
    rect.g_y = static_cast<int16_t>(rect.g_y + sy);
    rects[count++] = rect;
  }
  BITSET1024 none;
  bset_clear(&none);
  dnd_drag_boxes(list->window->ws, count, rects, nullptr, &none, result, nullptr, event);
  mem_free(rects);
}

int listwin_selected(const LISTWIN *list, int *out, int max) {
  int written = 0;
  for (int n = 0; n < selectable_count(list) && written < max; ++n)
    if (listwin_is_selected(list->window, n)) out[written++] = n;
  return written;
}

void listwin_press_background(const LISTWIN *list, const EVT_RECORD *event, int x, int y) {
  // Shift or Ctrl keeps the selection, so the band can start with it still in place.
  if (!(event->shift & (EVT_SHIFT | EVT_CTRL)) && listwin_owned(list->window)) listwin_clear(list);
  if (event->clicks != 1 || !(event->buttons & 1)) return;
  // The caller's event stays as it is; the copy carries the work coordinates as the band's
  // starting point.
  EVT_RECORD band = *event;
  band.x = static_cast<int16_t>(x);
  band.y = static_cast<int16_t>(y);
  listwin_rubber_band(list, &band);
}

void listwin_grid(WINDOW_RECORD *window, int count, int width) {
  // A cell width of 0 or less would break the divisions below.
  int cell_w = window->cell_w > 0 ? window->cell_w : 1;
  // Half a cell is added before dividing: with cells 100 wide, a width of 250 gives 3 columns and
  // 240 gives 2.
  int columns = (width + cell_w / 2) / cell_w;
  if (columns > count) columns = count;
  if (columns < 0) columns = 0;
  window->doc_w = static_cast<int32_t>(columns) * cell_w;
  // Rows are rounded up: 7 cells in 3 columns need (7 + 2) / 3 = 3 rows. With no column the height
  // is 0, which also avoids dividing by 0.
  window->doc_h = columns > 0 ? static_cast<int32_t>((count + columns - 1) / columns) * window->cell_h : 0;
}

bool listwin_redraw_begin(WINDOW_RECORD *window, const GRECT *clip, GRECT *area) {
  *area = *clip;
  // A window that is not open gets an empty work area, so its workstation is not read and the
  // result is false.
  GRECT work = is_open(window) ? window->ws->draw_rect : GRECT{0, 0, 0, 0};
  // On false no clip has been set, so listwin_redraw_end belongs only after a true result.
  if (!rc_intersect(&work, area)) return false;
  vdi_init_palette(nullptr);
  vdi_clip(window->ws, 1, area);
  win_clear(window, area, 1);
  return true;
}

void listwin_redraw_end(WINDOW_RECORD *window, const GRECT *area) { vdi_clip(window->ws, 0, area); }

void listwin_draw_icon(WINDOW_RECORD *window, const OBJECT *icon, const char *text, int x, int y, int selected,
                       const GRECT *clip) {
  if (!icon || !icon->ob_spec.iconblk) return;
  OBJECT object = *icon;
  ICONBLK block = *icon->ob_spec.iconblk;
  char own[ICON_TEXT + 1];
  // label_room gives at most 12, so with the NUL the text fits the 13 bytes of own.
  str_lcopy(own, static_cast<size_t>(label_room(window, block)) + 1, text ? text : "");
  block.ib_ptext = own;
  object.ob_spec.iconblk = &block;
  // Without links and with OF_LASTOB the copy is a complete tree of one object; the old links
  // would lead to indexes that do not exist beside it.
  object.ob_next = object.ob_head = object.ob_tail = -1;
  object.ob_flags |= OF_LASTOB;
  object.ob_x = static_cast<int16_t>(x);
  object.ob_y = static_cast<int16_t>(y);
  if (selected)
    object.ob_state |= OS_SELECTED;
  else
    object.ob_state &= static_cast<uint16_t>(~OS_SELECTED);
  // The object, its icon block and its text are locals, so the drawing has to be done before the
  // function returns.
  obj_draw_rect(&window->look, window->ws, &object, 0, 0, clip, 0);
}
