// The tool bar customise dialog: its state, the working order and its changes, the two strips
// (window records shown in scroll areas of the dialog) and what OK and Cancel leave behind.
#include "gem/desktop/tb_custom.h"

#include <cstring>

#include "gem/desktop/modules/tb_custom_module.h"
#include "gem/desktop/tb_def.h"
#include "gem/dialog/dlg.h"
#include "gem/dialog/sl_area.h"
#include "gem/objects/alert.h"
#include "gem/objects/obj_text.h"
#include "gem/vdi/font_table.h"
#include "gem/vdi/screen.h"
#include "gem/vdi/vdi_draw.h"
#include "gem/vdi/vdi_state.h"
#include "gem/vdi/vdi_text.h"
#include "gem/window/evt_mouse.h"
#include "gem/window/win_record.h"
#include "gem/window/win_scroll.h"
#include "platform/shell.h"
#include "support/lang.h"
#include "support/mem.h"

namespace {

// The arrangement's document: one row of a very wide bar, and room after its last entry.
const int ONE_ROW_WIDTH = 32000;
// tb_custom_update adds this to the x of the end mark, which leaves room for the mark's 28 pixel
// box and the shift of the drawing. Two buttons put the mark at 2 + 28 + 28 = 58, so the document
// becomes 92 pixels wide.
const int AFTER_LAST = 34;
const int STRIP_HEIGHT = 32;

TB_CUSTOM *custom_of(DLG_STATE *state) { return state ? (TB_CUSTOM *)state->user : nullptr; }

void redraw_object(DLG_STATE *state, int object) { obj_dlg_redraw(state, object, 8); }

// The drawing rectangle lies 2 pixels inside the strip on every side.
void strip_work(WINDOW_RECORD *, GRECT *work) {
  work->g_x = (int16_t)(work->g_x + 2);
  work->g_y = (int16_t)(work->g_y + 2);
  work->g_w = (int16_t)(work->g_w - 4);
  work->g_h = (int16_t)(work->g_h - 4);
}

// The x after the last entry of the order laid out in one row.
int end_of_row(const TB_CUSTOM *c) {
  int end_x = 0;
  tb_layout(
      c->order, c->length, ONE_ROW_WIDTH,
      [](const TB_PLACE *place, void *user) {
        // tb_layout finishes with a TB_END place, and only its x is kept; returning 0 for the
        // others lets the walk get that far. An empty order gives 2.
        if (place->entry == TB_END) *(int *)user = place->x;
        return 0;
      },
      &end_x);
  return end_x;
}

void set_disabled(OBJECT *tree, int object, bool disabled) {
  if (disabled)
    tree[object].ob_state |= OS_DISABLED;
  else
    tree[object].ob_state &= (uint16_t)~OS_DISABLED;
}

// ---- the symbol strip ----

void symbol_redraw(WINDOW_RECORD *strip, const GRECT *) {
  TB_CUSTOM *c = (TB_CUSTOM *)strip->owner_data;
  // Tested before win_update_begin, so that this early return cannot leave an update open.
  if (!c || !c->bar || !c->bar->def) return;
  WORKSTATION *ws = strip->ws;
  TB_DEF *def = c->bar->def;
  bool many_colours = scr_num_colors() > 15;
  win_update_begin();
  PF_HPEN saved = vdi_select_pen(ws, 1, 0, 1);
  for (int i = 0; i < def->count; i++) {
    // The cell's x in the window is its place in the document less the scroll offset, plus a
    // margin of 2. tb_custom_symbol_click undoes the same sum, so both must change together. Cell
    // 3 scrolled by 28 is drawn at 84 - 28 + 2 = 58.
    GRECT box = {(int16_t)(i * TB_CUSTOM_CELL - strip->scroll_x + 2), (int16_t)(2 - strip->scroll_y), TB_CUSTOM_CELL,
                 TB_CUSTOM_CELL};
    vdi_fill_rect(ws, &box, many_colours ? 7 : 4, many_colours ? 8 : 1);
    vdi_frame_rect(ws, &box);
    // The selected button gets a second frame one pixel inside the first, so its border looks two
    // pixels thick.
    if (i == c->symbol) {
      GRECT inner = {(int16_t)(box.g_x + 1), (int16_t)(box.g_y + 1), (int16_t)(box.g_w - 2), (int16_t)(box.g_h - 2)};
      vdi_frame_rect(ws, &inner);
    }
    if (c->bar->ops.draw_picture)
      c->bar->ops.draw_picture(ws, box.g_x + 2, box.g_y + 2, c->bar->icon_tree, def->buttons[i].icon);
  }
  vdi_restore_object(ws, (PF_HGDIOBJ)saved);
  win_update_end();
}

// ---- the arrangement strip ----

struct HIT {
  int x, y;
  int position;
};

// Visitor for tb_layout that looks for the box under the pointer and stops the walk with 1 when it
// finds it. The widths must match those tb_layout advances by: a button at x 2 covers 2 to 29 and
// the next starts at 30. The end mark counts as a full button box, so it can be selected to append
// entries.
int hit_place(const TB_PLACE *place, void *user) {
  HIT *hit = (HIT *)user;
  int width = place->entry == TB_SEPARATOR ? 6 : TB_CUSTOM_CELL;
  if (hit->x >= place->x && hit->x <= place->x + width - 1 && hit->y >= place->y &&
      hit->y <= place->y + TB_CUSTOM_CELL - 1) {
    hit->position = place->position;
    return 1;
  }
  return 0;
}

// What draw_place needs besides the place itself; dx and dy turn layout coordinates into window
// coordinates.
struct DRAW_ORDER {
  TB_CUSTOM *custom;
  WORKSTATION *ws;
  int dx, dy;
};

// Paints one entry and returns 0 so that tb_layout goes on to the end mark. A selected box has
// another bevel and its picture moves one pixel to the right. Separators get the bevel alone, the
// end mark an "E".
int draw_place(const TB_PLACE *place, void *user) {
  DRAW_ORDER *d = (DRAW_ORDER *)user;
  TB_CUSTOM *c = d->custom;
  bool selected = place->position == c->position;
  int flags = selected ? 5 : 4;
  GRECT box = {(int16_t)(place->x + d->dx), (int16_t)(place->y + d->dy),
               (int16_t)(place->entry == TB_SEPARATOR ? 6 : TB_CUSTOM_CELL), TB_CUSTOM_CELL};
  vdi_bevel(d->ws, &box, 2, flags);
  if (place->entry >= 0) {
    if (c->bar->ops.draw_picture)
      c->bar->ops.draw_picture(d->ws, box.g_x + (selected ? 3 : 2), box.g_y + 2, c->bar->icon_tree,
                               c->bar->def->buttons[place->entry].icon);
  } else if (place->entry == TB_END) {
    vdi_set_text_style(d->ws, 1, vdi_std_font_height(), 1, 0);
    int previous_mode = vdi_set_write_mode(d->ws, 2);
    vdi_text_box(d->ws, &box, "E", 0, 0);
    vdi_set_write_mode(d->ws, previous_mode);
  }
  return 0;
}

void order_redraw(WINDOW_RECORD *strip, const GRECT *clip) {
  TB_CUSTOM *c = (TB_CUSTOM *)strip->owner_data;
  WORKSTATION *ws = strip->ws;
  win_update_begin();
  vdi_clear_rect(ws, clip);
  if (c && c->bar) {
    // Only x gets an extra 2 pixels, and tb_custom_order_click takes off exactly these offsets
    // again. The layout itself starts at (2, 2), so without scrolling the first box is drawn at
    // (4, 2).
    int dx = 2 - strip->scroll_x, dy = -strip->scroll_y;
    GRECT frame = {(int16_t)dx, (int16_t)dy, (int16_t)(strip->doc_w - 4), (int16_t)strip->doc_h};
    vdi_bevel(ws, &frame, 1, 6);
    DRAW_ORDER d = {c, ws, dx, dy};
    // The width passed here has to be the one tb_custom_order_click passes, or clicks would be
    // matched against other rows than those drawn.
    tb_layout(c->order, c->length, strip->doc_w, draw_place, &d);
  }
  win_update_end();
}

// A strip record: horizontal scroll components, a cell of one button, the whole work area
// painted by its redraw.
WINDOW_RECORD *make_strip(TB_CUSTOM *c, int doc_w, int (*button)(WINDOW_RECORD *, EVT_RECORD *),
                          void (*redraw)(WINDOW_RECORD *, const GRECT *)) {
  WINDOW_RECORD *strip = win_create(WC_HSCROLL, 0);
  if (!strip) return nullptr;
  strip->callbacks.wc_button = button;
  strip->callbacks.wc_redraw = redraw;
  strip->callbacks.wc_calc_work = strip_work;
  strip->state |= WIN_ST_OWN_BACKGROUND;
  strip->scroll_x = strip->scroll_y = 0;
  strip->cell_w = strip->cell_h = TB_CUSTOM_CELL;
  strip->doc_w = doc_w;
  strip->doc_h = STRIP_HEIGHT;
  // The callbacks find the dialog state through this pointer; the strip does not own it.
  strip->owner_data = c;
  return strip;
}

// Also called by tb_custom_new for a state that is only partly built, hence the tests of the two
// records. The scroll areas go before the records they were created with, and the state itself
// goes last because its fields are read until then.
void release(TB_CUSTOM *c) {
  sl_area_free(c->arrangement_area);
  sl_area_free(c->symbol_area);
  c->arrangement_area = c->symbol_area = nullptr;
  if (c->arrangement) win_init_record(c->arrangement);
  if (c->symbols) win_init_record(c->symbols);
  mem_free(c->order);
  mem_free(c);
}

// After a change of the order: the dialog's states and the arrangement's size again.
void order_changed(DLG_STATE *state, TB_CUSTOM *c) {
  // Must come first: it sets the document width and the disabled flags that the scroll bar update
  // and the redraws below rely on.
  tb_custom_update(state);
  win_update_scrollbars(c->arrangement, 1, 3);
  for (int object : {TBC_ORDER, TBC_ADD, TBC_SEPARATOR, TBC_REMOVE}) redraw_object(state, object);
}

// The tip font is set as soon as the chooser answers; it is not part of the working order that OK
// stores.
void font_chosen(const char *text, FONT_SPEC *, void *) { tb_set_tip_font(text); }

}  // namespace

// Needs a position from 0 to length; the caller checks for -1. The gap still holds the old entry,
// so the caller must write the new one at the position. When memory runs out the order is left as
// it was.
int tb_order_make_room(TB_CUSTOM *c) {
  if (c->length >= c->capacity) {
    int capacity = c->capacity + TB_CUSTOM_GROWTH;
    // The capacity leaves out the end mark, so the block has one entry more: a full order of 3
    // grows to a capacity of 53 in a block of 54.
    int16_t *grown = (int16_t *)mem_alloc((int32_t)((capacity + 1) * sizeof(int16_t)));
    if (!grown) return 0;
    std::memcpy(grown, c->order, (size_t)(c->length + 1) * sizeof(int16_t));
    mem_free(c->order);
    c->order = grown;
    c->capacity = (int16_t)capacity;
  }
  int at = c->position;
  // The count includes the end mark. With length 3 and position 1, three values move up: entries 1
  // and 2 and TB_END.
  std::memmove(c->order + at + 1, c->order + at, (size_t)(c->length - at + 1) * sizeof(int16_t));
  c->length++;
  return 1;
}

int tb_custom_symbol_click(WINDOW_RECORD *strip, EVT_RECORD *event) {
  TB_CUSTOM *c = (TB_CUSTOM *)strip->owner_data;
  if (!c) return 0;
  int x = event->x + strip->scroll_x - 2;
  // Division rounds toward zero, so -1 / 28 would give 0 and a click in the left margin would
  // select the first button; negative x is therefore sorted out first.
  int index = x >= 0 ? x / TB_CUSTOM_CELL : -1;
  if (index < 0 || index >= c->bar->def->count) {
    pf_message_beep(0);
    return 0;
  }
  // Only the selection is stored here; the tip, the Add button and the strip are brought up to
  // date by tb_custom_exit.
  c->symbol = (int16_t)index;
  return 0;
}

int tb_custom_order_click(WINDOW_RECORD *strip, EVT_RECORD *event) {
  TB_CUSTOM *c = (TB_CUSTOM *)strip->owner_data;
  if (!c) return 0;
  // The position starts at -1, so a click beside all boxes leaves the old selection in place.
  HIT hit = {event->x + strip->scroll_x - 2, event->y + strip->scroll_y, -1};
  tb_layout(c->order, c->length, strip->doc_w, hit_place, &hit);
  if (hit.position >= 0) c->position = (int16_t)hit.position;
  return 0;
}

void tb_custom_update(DLG_STATE *state) {
  TB_CUSTOM *c = custom_of(state);
  if (!c) return;
  OBJECT *tree = state->tree;
  char *tip = nullptr;
  if (c->symbol >= 0 && c->symbol < c->bar->def->count && c->bar->def->buttons[c->symbol].text)
    tip = lang_pick_dup(c->bar->def->buttons[c->symbol].text, ui_language());
  // A separate pointer skips the blanks, because mem_free below needs the start of the duplicated
  // text.
  const char *shown = tip ? tip : "";
  while (*shown == ' ') shown++;
  obj_set_text(tree, TBC_TIP, shown);
  mem_free(tip);
  // Inserting needs a position, and Add a selected symbol as well. Remove is also disabled on the
  // end mark, which has to stay in the order.
  bool no_position = c->position < 0;
  set_disabled(tree, TBC_ADD, no_position || c->symbol < 0);
  set_disabled(tree, TBC_SEPARATOR, no_position);
  set_disabled(tree, TBC_REMOVE, no_position || c->order[c->position] == TB_END);
  if (c->arrangement) c->arrangement->doc_w = end_of_row(c) + AFTER_LAST;
}

int16_t tb_custom_exit(DLG_STATE *state, int object) {
  TB_CUSTOM *c = custom_of(state);
  if (!c) return 0;
  // The top bit is masked off, so an object number reported with it set takes the same case.
  switch (object & 0x7FFF) {
    case TBC_SYMBOLS:
      tb_custom_update(state);
      for (int o : {TBC_SYMBOLS, TBC_TIP, TBC_ADD}) redraw_object(state, o);
      return -2;
    case TBC_ORDER:
      tb_custom_update(state);
      for (int o : {TBC_ORDER, TBC_SEPARATOR, TBC_ADD, TBC_REMOVE}) redraw_object(state, o);
      return -2;
    case TBC_ADD:
    case TBC_SEPARATOR: {
      bool separator = (object & 0x7FFF) == TBC_SEPARATOR;
      // Making room comes last in the test because it already changes the order; with nothing
      // selected the order must stay untouched.
      if (c->position < 0 || (!separator && c->symbol < 0) || !tb_order_make_room(c)) return -1;
      // With the end mark selected, adding symbol 2 to {4, TB_END} gives {4, 2, TB_END} and
      // position 2, so repeated adding appends in sequence.
      c->order[c->position] = separator ? (int16_t)TB_SEPARATOR : c->symbol;
      // The selection stays on the entry it was on, the end mark included.
      c->position++;
      order_changed(state, c);
      return -1;
    }
    case TBC_REMOVE: {
      if (c->position < 0 || c->order[c->position] == TB_END) return -1;
      // Moves the later entries down together with the end mark. The position keeps its number and
      // so names the following entry or the end mark, which keeps it valid for the next removal.
      std::memmove(c->order + c->position, c->order + c->position + 1,
                   (size_t)(c->length - c->position) * sizeof(int16_t));
      c->length--;
      order_changed(state, c);
      return -1;
    }
    case TBC_FONT: font_choose(tb_tip_font_text(), nullptr, nullptr, font_chosen, nullptr); return -1;
    case TBC_CANCEL:
    case TBC_OK:
    // The working order is neither stored nor freed here; tb_custom_free does both, judging by the
    // exit object.
    case TB_CUSTOM_CLOSED: return 0;
    default: return -2;
  }
}

void tb_custom_free(void *user, int exit_object) {
  TB_CUSTOM *c = (TB_CUSTOM *)user;
  if (!c) return;
  if (exit_object >= 0 && (exit_object & 0x7FFF) == TBC_OK) {
    // The definition is looked up again by window id, and nothing is stored if it is not in the
    // list. tb_def_set_order takes a copy, so the working order can be released afterwards.
    TB_DEF *def = tb_def_find(c->window_id);
    if (def && tb_def_set_order(def, c->order, c->length) && c->redraw) {
      for (WINDOW_RECORD *w = win_list; w; w = w->next)
        if (w->id == c->window_id && w->open_count > 0 && w->ws->tool_bar) c->redraw(w);
    }
  }
  release(c);
}

TB_CUSTOM *tb_custom_new(WINDOW_RECORD *window, TB_REDRAW_FN redraw, OBJECT *tree) {
  TB_RECORD *bar = window ? window->ws->tool_bar : nullptr;
  if (!bar || !tree) return nullptr;
  // Zeroed memory lets release and the test of the scroll areas below tell what has been created.
  TB_CUSTOM *c = (TB_CUSTOM *)mem_calloc(sizeof(TB_CUSTOM));
  if (!c) return nullptr;
  TB_DEF *def = bar->def;
  c->symbol = c->position = -1;
  c->redraw = redraw;
  c->bar = bar;
  c->window_id = window->id;
  c->tree = tree;
  c->length = c->capacity = def->order ? def->order_length : 0;
  c->order = (int16_t *)mem_alloc((int32_t)((c->capacity + 1) * sizeof(int16_t)));
  if (!c->order) {
    release(c);
    return nullptr;
  }
  if (c->length) std::memcpy(c->order, def->order, (size_t)c->length * sizeof(int16_t));
  c->order[c->length] = TB_END;
  // For buttons alone this equals the width tb_custom_update works out: 2 + 28 n + 34. Separators
  // are counted as full buttons until that function sets the exact width.
  c->arrangement = make_strip(c, c->length * TB_CUSTOM_CELL + 36, tb_custom_order_click, order_redraw);
  c->symbols = make_strip(c, def->count * TB_CUSTOM_CELL + 4, tb_custom_symbol_click, symbol_redraw);
  if (c->arrangement && c->symbols) {
    c->arrangement_area = sl_area_create(tree, TBC_ORDER, -1, TBC_ORDER_SLIDER, c->arrangement, nullptr);
    c->symbol_area = sl_area_create(tree, TBC_SYMBOLS, -1, TBC_SYMBOLS_SLIDER, c->symbols, nullptr);
  }
  // The areas are created only when both strips exist, so this one test catches a failure of any
  // of the four.
  if (!c->arrangement_area || !c->symbol_area) {
    release(c);
    return nullptr;
  }
  return c;
}

void tb_customise(WINDOW_RECORD *window, TB_REDRAW_FN redraw) {
  OBJECT *tree = tb_custom_module_tree(TBC_DIALOG);
  if (!tree) return;
  TB_RECORD *bar = window ? window->ws->tool_bar : nullptr;
  // The alert covers a bar with nothing to offer, so the strips are built only for a definition
  // with at least one button.
  if (!bar || !bar->icon_tree || !bar->def || !bar->def->buttons || bar->def->count <= 0) {
    char *alert = lang_pick_dup(tb_custom_module_string(TBC_NO_ICONS), ui_language());
    if (alert) alert_show(1, alert);
    mem_free(alert);
    return;
  }
  TB_CUSTOM *c = tb_custom_new(window, redraw, tree);
  if (!c) return;
  // Cancel is the object reported when the dialog is closed without a choice.
  int16_t cancel = TBC_CANCEL;
  DLG_STATE *state =
      dlg_create(tree, tb_custom_exit, &cancel, 0, tb_custom_free, tb_custom_update, nullptr, c, nullptr);
  // Without a dialog its free function has run already.
  if (!state) return;
  int16_t exit_object = cancel;
  dlg_close(state, &exit_object);
}
