// Tool bars of windows: the bar record made from its definition, the bar and tip windows,
// drawing the buttons, the mouse on the bar (press, track, release) and the tool tips.
#include "gem/desktop/toolbar.h"

#include <cstring>

#include "gem/desktop/bars.h"
#include "gem/desktop/desk.h"
#include "gem/desktop/tb_custom.h"
#include "gem/draw/obj_tree.h"
#include "gem/objects/alert.h"
#include "gem/vdi/screen.h"
#include "gem/vdi/vdi_clip.h"
#include "gem/vdi/vdi_draw.h"
#include "gem/vdi/vdi_palette.h"
#include "gem/vdi/vdi_state.h"
#include "gem/vdi/vdi_text.h"
#include "gem/window/menu_bar.h"
#include "gem/window/menu_items.h"
#include "gem/window/win_layer.h"
#include "gem/window/win_record.h"
#include "platform/cursor.h"
#include "platform/dc.h"
#include "platform/input.h"
#include "platform/paint.h"
#include "platform/text.h"
#include "platform/timer.h"
#include "platform/window.h"
#include "platform/window_focus.h"
#include "platform/window_paint.h"
#include "platform/window_pos.h"
#include "platform/wndclass.h"
#include "support/exit_list.h"
#include "support/lang.h"
#include "support/log.h"
#include "support/mem.h"
#include "support/str.h"

// Gives a window's workstation a bar record made from its definition and drives it through two
// window procedures, one for the bar and one for its tips. tb_attach makes the record,
// tb_create_window then adds the window and the three operations that need it, and
// tb_window_detach has to run before tb_free_record. The bar's window procedure turns mouse
// messages into calls of the record's operations, which find buttons by walking tb_layout with a
// visitor, so drawing and hit testing share one geometry. Mouse capture, tip timer and tip delay
// are single values shared by the bars of all windows.
TB_DEF *(*tb_def_lookup)(int bar_id);
uintptr_t tb_tip_timer;
int tb_tip_delay = TB_TIP_DELAY;
FONT_SPEC tb_tip_font;

namespace {

const char bar_class[] = "GEM_Toolbar";
const char tip_class[] = "GEM_Toolhelp";
const char default_tip_font[] = "MS Sans Serif,,120,Ansi";

char *tip_font_text;
// The bar window that holds the mouse capture, or null.
PF_HWND capture_bar;

// Modes of the hit test.
enum { HIT_TIP, HIT_PRESS, HIT_TRACK };

// Unlike bar_of, this tries to create the desktop record when there is none yet, so tb_attach can
// be called for the desktop early.
WINDOW_RECORD *record_or_desktop(WINDOW_RECORD *window) {
  if (window) return window;
  WINDOW_RECORD *desktop = win_find_desktop();
  if (!desktop && desk_create()) desktop = win_find_desktop();
  return desktop;
}

// Null stands for the desktop. The result is null for a window without a bar and for a missing
// desktop.
TB_RECORD *bar_of(WINDOW_RECORD *window) {
  WINDOW_RECORD *record = window ? window : win_find_desktop();
  return record ? record->ws->tool_bar : nullptr;
}

// Maps a position in the bar's order to an index into the definition's buttons. With the order 2,
// -1, 0 and three buttons, position 0 gives 2 and position 2 gives 0, while position 1 gives -1,
// as do a missing order, a position outside it and an entry beyond the button count.
int button_index(const TB_RECORD *bar, int position) {
  const TB_DEF *def = bar->def;
  if (!def->order || position < 0 || position >= def->order_length) return -1;
  int entry = def->order[position];
  return entry >= 0 && entry < def->count ? entry : -1;
}

void invalidate_box(WINDOW_RECORD *window, TB_RECORD *bar, int x, int y) {
  // The operation is null while the bar has no window, and then there is nothing to repaint.
  if (!bar->ops.invalidate) return;
  GRECT box = {static_cast<int16_t>(x), static_cast<int16_t>(y), TB_BUTTON_SIZE, TB_BUTTON_SIZE};
  bar->ops.invalidate(window, &box);
}

struct HIT {
  WINDOW_RECORD *window;
  TB_RECORD *bar;
  int mode;
  int x, y;  // the pointer in the bar
  int tracked_seen;
};

// In tip mode the button under the pointer only has its text shown; in the other modes it becomes
// the pressed one. Tracking returns 0 even on a hit, because the button left behind may come later
// in the order and still has to be repainted.
int hit_visit(const TB_PLACE *place, void *user) {
  HIT *hit = static_cast<HIT *>(user);
  if (place->entry < 0) return 0;
  int inside = hit->x >= place->x && hit->x < place->x + TB_BUTTON_SIZE && hit->y >= place->y &&
               hit->y < place->y + TB_BUTTON_SIZE;
  TB_RECORD *bar = hit->bar;
  // The pointer has left the button that was drawn pressed. op_press has already set pressed to
  // -1, so the repaint asked for here shows it raised.
  if (hit->mode == HIT_TRACK && place->position == bar->tracked) {
    hit->tracked_seen = 1;
    if (!inside) {
      invalidate_box(hit->window, bar, place->x, place->y);
      bar->tracked = -1;
    }
  }
  if (!inside) return 0;
  if (hit->mode == HIT_TIP) {
    int index = button_index(bar, place->position);
    const char *text = index >= 0 ? bar->def->buttons[index].text : nullptr;
    if (!text || !bar->ops.show_tip) return 1;
    // The definition's text stays untouched, as the split works on a copy. The copy is freed only
    // after show_tip returns, and op_show_tip keeps a duplicate of what it displays.
    char *copy = str_dup(text);
    if (!copy) return 1;
    LANG_PARTS parts;
    lang_split(&parts, copy);
    const char *variant = parts.part[ui_language()].text;
    while (*variant == ' ') variant++;
    bar->ops.show_tip(hit->window, variant, place->x, place->y);
    mem_free(copy);
    return 1;
  }
  bar->pressed = place->position;
  // The corner is kept because op_release repaints the button without walking the layout again.
  bar->pressed_x = place->x;
  bar->pressed_y = place->y;
  // While tracking, a pointer that stays on the same button causes no repaint. Moving from
  // position 3 to 4 repaints 3 in the branch above and 4 here.
  if (hit->mode == HIT_PRESS || place->position != bar->tracked) invalidate_box(hit->window, bar, place->x, place->y);
  return hit->mode == HIT_PRESS;
}

// The pointer is shifted into the bar's coordinates, in which the places are given. The
// rectangle's width must be the one the bar is drawn with, or the rows would break at other
// buttons.
void hit_test(WINDOW_RECORD *window, TB_RECORD *bar, int mode, const GRECT *rect, int x, int y) {
  HIT hit = {window, bar, mode, x - rect->g_x, y - rect->g_y, 0};
  tb_layout(bar->def->order, bar->def->order_length, rect->g_w, hit_visit, &hit);
}

// The operations.

int op_height(TB_RECORD *bar, const GRECT *rect) {
  return tb_layout(bar->def->order, bar->def->order_length, rect->g_w, nullptr, nullptr);
}

struct DRAW {
  WORKSTATION *ws;
  TB_RECORD *bar;
  const GRECT *rect;
};

int draw_visit(const TB_PLACE *place, void *user) {
  DRAW *draw = static_cast<DRAW *>(user);
  int index = button_index(draw->bar, place->position);
  if (place->entry < 0 || index < 0) return 0;
  GRECT box = {static_cast<int16_t>(place->x + draw->rect->g_x), static_cast<int16_t>(place->y + draw->rect->g_y),
               TB_BUTTON_SIZE, TB_BUTTON_SIZE};
  // A pressed button gets the other bevel, and its picture moves one pixel to the right, from 2 to
  // 3; the vertical offset stays 2.
  int pressed = place->position == draw->bar->pressed;
  vdi_bevel(draw->ws, &box, 2, pressed ? 5 : 4);
  if (draw->bar->ops.draw_picture)
    draw->bar->ops.draw_picture(draw->ws, box.g_x + (pressed ? 3 : 2), box.g_y + 2, draw->bar->icon_tree,
                                draw->bar->def->buttons[index].icon);
  return 0;
}

void op_draw(WORKSTATION *ws, const GRECT *rect) {
  TB_RECORD *bar = ws->tool_bar;
  if (!bar) return;
  int mode = vdi_set_write_mode(ws, 1);
  // The bar's own bevel goes first, as the buttons are painted on top of it.
  vdi_bevel(ws, rect, 1, 6);
  DRAW draw = {ws, bar, rect};
  tb_layout(bar->def->order, bar->def->order_length, rect->g_w, draw_visit, &draw);
  vdi_set_write_mode(ws, mode);
}

// The result tells bar_proc whether to follow with a press call. While the mouse button is held,
// the position pressed so far is saved in tracked, since op_press clears pressed before it looks
// for the button now under the pointer. Otherwise the move only offers a tip.
int op_motion(WINDOW_RECORD *window, const GRECT *rect, int x, int y) {
  TB_RECORD *bar = bar_of(window);
  if (!bar) return 0;
  if (bar->held) {
    bar->tracked = bar->pressed;
    return 1;
  }
  hit_test(window, bar, HIT_TIP, rect, x, y);
  return 0;
}

void op_press(WINDOW_RECORD *window, int down, const GRECT *rect, int x, int y) {
  TB_RECORD *bar = bar_of(window);
  if (!bar) return;
  // Cleared before the search, so a pointer that is on no button leaves nothing pressed, and a
  // release there posts nothing.
  bar->pressed = -1;
  if (down) {
    // Set even when the press misses the buttons, so dragging onto one afterwards presses it.
    bar->held = 1;
    hit_test(window, bar, HIT_PRESS, rect, x, y);
  } else {
    hit_test(window, bar, HIT_TRACK, rect, x, y);
  }
}

// Acts on the button pressed at the moment of release, which tracking may have changed since the
// mouse button went down.
void op_release(WINDOW_RECORD *window) {
  TB_RECORD *bar = bar_of(window);
  if (!bar) return;
  int index = button_index(bar, bar->pressed);
  if (bar->pressed >= 0 && index >= 0) {
    menu_post_command(nullptr, bar->def->buttons[index].command);
    bar->pressed = -1;
    invalidate_box(window, bar, bar->pressed_x, bar->pressed_y);
  }
  bar->held = 0;
}

void op_invalidate(WINDOW_RECORD *window, const GRECT *rect) {
  WINDOW_RECORD *record = window ? window : win_find_desktop();
  if (!record || !record->ws->tool_window) return;
  PF_RECT area = {rect->g_x, rect->g_y, rect->g_x + rect->g_w, rect->g_y + rect->g_h};
  pf_invalidate_rect(record->ws->tool_window, &area, 1);
}

// A button picture: the icon tree's object alone, 24 x 24 at x, y, through the object library.
void op_draw_picture(WORKSTATION *ws, int x, int y, OBJECT *icon_tree, int object) {
  if (!icon_tree) return;
  // With no siblings or children and the last-object flag set, the copy is a complete tree of one
  // object, and the shared icon tree keeps its links and position.
  OBJECT alone = icon_tree[object];
  alone.ob_next = alone.ob_head = alone.ob_tail = -1;
  alone.ob_flags |= OF_LASTOB;
  alone.ob_x = static_cast<int16_t>(x);
  alone.ob_y = static_cast<int16_t>(y);
  alone.ob_width = alone.ob_height = TB_PICTURE_SIZE;
  GRECT clip = {static_cast<int16_t>(x), static_cast<int16_t>(y), TB_PICTURE_SIZE, TB_PICTURE_SIZE};
  obj_draw_rect(&look_interface, ws, &alone, 0, 0, &clip, 0);
}

// Replaces the window's tip. The new window is created hidden, 8 pixels right of the button's left
// edge, and appears when the timer fires. The button's y is ignored, so in a bar of several rows
// the tip still hangs below the last one.
void op_show_tip(WINDOW_RECORD *window, const char *text, int x, int) {
  WINDOW_RECORD *record = window ? window : win_find_desktop();
  if (!record || !record->ws->tool_bar) return;
  WORKSTATION *ws = record->ws;
  TB_RECORD *bar = ws->tool_bar;
  char tip[80];
  str_lcopy(tip, sizeof tip, text ? text : "");
  char converted[160];
  PF_UINT flags = 0;
  if (menu_text_convert(converted, sizeof converted, tip, 0, 0, nullptr, &flags) == MENU_TEXT_FAILED) return;
  // Moves within one button ask for the same text again. Without this test each of them would
  // destroy the tip and start its delay anew.
  if (ws->tip_window && bar->tip_text && std::strcmp(bar->tip_text, converted) == 0) return;
  PF_HWND owner = tb_owner_window(record);
  PF_RECT client = {0, 0, 0, 0};
  pf_get_client_rect(owner, &client);
  // The tip is a child of the owner, so its position counts from the owner's client area. The
  // bar's height at that width is therefore the y just below a bar along the upper edge.
  GRECT owner_rect = {0, 0, static_cast<int16_t>(client.right), static_cast<int16_t>(client.bottom)};
  int bar_height = op_height(bar, &owner_rect);
  // Must come before tip_text is set, because it frees the old text. It also stops the old timer,
  // so that a new one is started below.
  tb_remove_tip(record);
  int16_t w = 0, h = 0;
  vdi_text_extent(ws, tb_tip_font.id, tb_tip_font.size, tb_tip_font.effects, converted, &w, &h);
  bar->tip_text = str_dup(converted);
  // The extra 20 and 6 leave 10 pixels on either side and 3 above and below the centred text.
  // tip_proc stores the handle in the workstation during this call.
  PF_HWND tip_window = pf_create_window_ex(PF_WS_EX_TOPMOST, tip_class, converted, PF_WS_CHILD, x + 8, bar_height,
                                           w + 20, h + 6, owner, nullptr, win_instance, record);
  if (!tip_window) return;
  if (!tb_tip_timer) {
    tb_tip_timer = pf_set_timer(tip_window, TB_TIP_TIMER, static_cast<PF_UINT>(tb_tip_delay), nullptr);
    // Without a timer nothing would ever show the window, so it is shown at once.
    if (!tb_tip_timer) pf_show_window(tip_window, PF_SW_SHOW);
  }
}

void op_free_record(WINDOW_RECORD *window) { tb_free_record(window); }
void op_destroy_window(WINDOW_RECORD *window) { tb_window_detach(window); }
void op_create_window(WINDOW_RECORD *window) { tb_create_window(window); }

// Ends the pointer's stay on a bar: the tip goes, and the next one waits the full first delay
// again.
void release_capture_and_tip(WINDOW_RECORD *record) {
  tb_remove_tip(record);
  if (capture_bar) {
    capture_bar = nullptr;
    pf_release_capture();
  }
  tb_tip_delay = TB_TIP_DELAY;
}

// The first bar to ask keeps the capture until it is given up. Plain movement is enough to take
// it, since otherwise the bar would get no message once the pointer had left, and the tip would
// stay.
void take_capture(PF_HWND hwnd) {
  if (capture_bar) return;
  capture_bar = hwnd;
  pf_set_capture(hwnd);
  tb_tip_delay = TB_TIP_DELAY;
}

void draw_bar(WORKSTATION *ws, const GRECT *rect, WINDOW_RECORD *record) {
  if (record->ws->tool_bar) record->ws->tool_bar->ops.draw(ws, rect);
}

// The tip's text is already in the Windows character set (converted as menu texts are), so
// it is written to the context as it is: the VDI's text calls would convert it a second time.
void draw_tip(WORKSTATION *ws, const GRECT *rect, WINDOW_RECORD *record) {
  TB_RECORD *bar = record->ws->tool_bar;
  int mode = vdi_set_write_mode(ws, 1);
  vdi_fill_rect(ws, rect, 7, 6);
  vdi_frame_rect(ws, rect);
  int16_t font, height, colour, effects;
  vdi_get_text_style(ws, &font, &height, &colour, &effects);
  vdi_set_text_style(ws, tb_tip_font.id, tb_tip_font.size, tb_tip_font.colour, tb_tip_font.effects);
  vdi_set_write_mode(ws, 2);
  // The text is null when its copy failed in op_show_tip; the tip is then an empty frame.
  if (bar && bar->tip_text && ws->vdi->dc) {
    PF_RECT box = {rect->g_x, rect->g_y, rect->g_x + rect->g_w, rect->g_y + rect->g_h};
    pf_set_text_color(ws->vdi->dc, vdi_colour_ref(tb_tip_font.colour));
    pf_draw_text(ws->vdi->dc, bar->tip_text, static_cast<int>(std::strlen(bar->tip_text)), &box,
                 PF_DT_CENTER | PF_DT_VCENTER | PF_DT_SINGLELINE);
  }
  vdi_set_text_style(ws, font, height, colour, effects);
  vdi_set_write_mode(ws, mode);
}

PF_LRESULT bar_proc(PF_HWND hwnd, PF_UINT message, PF_WPARAM wParam, PF_LPARAM lParam) {
  WINDOW_RECORD *record = bars_bound_record(hwnd);
  // The sign matters under capture: a pointer 5 pixels left of the bar arrives as 0xFFFB and must
  // read as -5, not as 65531.
  int x = static_cast<int16_t>(pf_loword(static_cast<uintptr_t>(lParam)));
  int y = static_cast<int16_t>(pf_hiword(static_cast<uintptr_t>(lParam)));
  PF_RECT client = {0, 0, 0, 0};
  pf_get_client_rect(hwnd, &client);
  GRECT rect = {0, 0, static_cast<int16_t>(client.right), static_cast<int16_t>(client.bottom)};
  TB_RECORD *bar = record ? record->ws->tool_bar : nullptr;
  switch (message) {
    case PF_WM_CREATE:
      if (WINDOW_RECORD *made = bars_bind(hwnd, lParam, 1)) made->ws->tool_window = hwnd;
      break;
    case PF_WM_DESTROY:
      if (record) record->ws->tool_window = nullptr;
      // A destroyed bar must not remain the holder, or take_capture would turn away every later
      // bar.
      if (capture_bar == hwnd) capture_bar = nullptr;
      pf_set_window_long_ptr(hwnd, 0, 0);
      break;
    case PF_WM_PAINT: bars_paint(hwnd, record, draw_bar); return 0;
    case PF_WM_MOUSEMOVE:
      if (!bar) break;
      if (!capture_bar) {
        take_capture(hwnd);
      } else if (capture_bar == hwnd &&
                 (x <= rect.g_x || x >= rect.g_x + rect.g_w || y <= rect.g_y || y >= rect.g_y + rect.g_h) &&
                 !(wParam & (PF_MK_LBUTTON | PF_MK_RBUTTON | PF_MK_MBUTTON))) {
        // The pointer is off the bar with no mouse button down. During a drag the capture is kept
        // instead, so the pointer can come back and the release still arrives here. The first
        // column and the first row already count as outside.
        release_capture_and_tip(record);
      }
      // During a held press, motion returns 1, and the call with down 0 moves the pressed state to
      // the button now under the pointer.
      if (bar->ops.motion(record, &rect, x, y)) bar->ops.press(record, 0, &rect, x, y);
      break;
    case PF_WM_LBUTTONDOWN:
      if (bar) bar->ops.press(record, 1, &rect, x, y);
      take_capture(hwnd);
      break;
    case PF_WM_RBUTTONDOWN:
    case PF_WM_MBUTTONDOWN: take_capture(hwnd); break;
    case PF_WM_LBUTTONUP:
      if (capture_bar == hwnd) release_capture_and_tip(record);
      if (bar) bar->ops.release(record);
      break;
    case PF_WM_RBUTTONUP:
    case PF_WM_MBUTTONUP:
      release_capture_and_tip(record);
      if (bar) {
        bar->held = 0;
        if (message == PF_WM_RBUTTONUP && bar->ops.customise) bar->ops.customise(record, bars_redraw_all);
      }
      break;
    default: break;
  }
  return pf_def_window_proc(hwnd, message, wParam, lParam);
}

PF_LRESULT tip_proc(PF_HWND hwnd, PF_UINT message, PF_WPARAM wParam, PF_LPARAM lParam) {
  WINDOW_RECORD *record = bars_bound_record(hwnd);
  switch (message) {
    case PF_WM_CREATE:
      if (WINDOW_RECORD *made = bars_bind(hwnd, lParam, 1)) made->ws->tip_window = hwnd;
      break;
    case PF_WM_DESTROY:
      // The handle is compared so that a tip going away cannot clear the entry of another one.
      if (record && record->ws->tip_window == hwnd) record->ws->tip_window = nullptr;
      pf_set_window_long_ptr(hwnd, 0, 0);
      break;
    case PF_WM_PAINT: bars_paint(hwnd, record, draw_tip); return 0;
    case PF_WM_TIMER:
      // Platform timers repeat, so this one is killed on its first message. The delay then drops
      // to 1 ms, and tips for neighbouring buttons follow almost at once until the capture is next
      // taken or released.
      if (wParam == TB_TIP_TIMER && !pf_is_window_visible(hwnd)) {
        pf_kill_timer(hwnd, TB_TIP_TIMER);
        tb_tip_timer = 0;
        tb_tip_delay = 1;
        pf_show_window(hwnd, PF_SW_SHOW);
      }
      return 0;
    default: break;
  }
  return pf_def_window_proc(hwnd, message, wParam, lParam);
}

void attach_hook(WINDOW_RECORD *record) { tb_attach(record); }
}  // namespace

PF_HWND tb_owner_window(WINDOW_RECORD *window) {
  if (!window) return nullptr;
  if (window->id == WIN_ID_DESKTOP) return win_layer.frame;
  return window->ws->window;
}

// Besides making the definition, this connects tool bars to the rest of the program: the lookup,
// the hook that attaches a bar to a new window record, and the reader and writer of the layout
// settings.
TB_DEF *tb_register(int bar_id, OBJECT *menu_tree, const TB_BUTTON *buttons, int count, OBJECT *icon_tree) {
  exit_list_add(tb_defs_free);
  tb_def_lookup = tb_def_find;
  win_set_created_hook(attach_hook);
  cfg_token_hooks.reader = tb_layout_read;
  cfg_token_hooks.writer = tb_layout_write;
  return tb_def_make(bar_id, menu_tree, buttons, count, icon_tree);
}

void tb_defs_free(void) {
  tb_def_free_all();
  mem_free(tip_font_text);
  tip_font_text = nullptr;
}

TB_RECORD *tb_attach(WINDOW_RECORD *window) {
  WINDOW_RECORD *record = record_or_desktop(window);
  if (!record) return nullptr;
  if (record->ws->tool_bar) {
    tb_window_detach(record);
    // Freeing writes shown and at_top back to the definition, from which the new record reads them
    // below, so a bar attached again keeps its state.
    tb_free_record(record);
  }
  TB_DEF *def = tb_def_find(record->id);
  if (!def) return nullptr;
  TB_RECORD *bar = static_cast<TB_RECORD *>(mem_calloc(sizeof(TB_RECORD)));
  if (!bar) return nullptr;
  // Position 0 is a real place in the order, so the zeroed record needs -1 for none.
  bar->tracked = -1;
  bar->pressed = -1;
  bar->icon_tree = def->icon_tree;
  bar->def = def;
  bar->shown = def->shown;
  bar->at_top = def->at_top;
  // The three operations not set here stay null from the zeroed allocation until tb_create_window
  // fills them in.
  bar->ops.draw = op_draw;
  bar->ops.height = op_height;
  bar->ops.motion = op_motion;
  bar->ops.press = op_press;
  bar->ops.release = op_release;
  bar->ops.customise = tb_customise;
  bar->ops.free_record = op_free_record;
  bar->ops.destroy_window = op_destroy_window;
  bar->ops.create_window = op_create_window;
  record->ws->tool_bar = bar;
  return bar;
}

TB_RECORD *tb_get(WINDOW_RECORD *window) { return bar_of(window); }

void tb_free_record(WINDOW_RECORD *window) {
  WINDOW_RECORD *record = window ? window : win_find_desktop();
  if (!record || !record->ws->tool_bar) return;
  TB_RECORD *bar = record->ws->tool_bar;
  bar->def->shown = bar->shown;
  bar->def->at_top = bar->at_top;
  mem_free(bar->tip_text);
  mem_free(bar);
  record->ws->tool_bar = nullptr;
}

void tb_create_window(WINDOW_RECORD *window) {
  WINDOW_RECORD *record = window ? window : win_find_desktop();
  if (!record || !record->ws->tool_bar) return;
  TB_RECORD *bar = record->ws->tool_bar;
  // This may hand the stored text back to its own setter, which is why tb_set_tip_font compares
  // the pointers before it frees anything.
  tb_set_tip_font(tip_font_text ? tip_font_text : default_tip_font);
  if (!record->ws->tool_window) {
    PF_HWND hwnd =
        pf_create_window_ex(0, bar_class, "", PF_WS_CHILD, PF_CW_USEDEFAULT, PF_CW_USEDEFAULT, PF_CW_USEDEFAULT,
                            PF_CW_USEDEFAULT, tb_owner_window(record), nullptr, win_instance, record);
    if (!hwnd) {
      log_printf(LOG_FATAL, "Create Toolhelp Window %ld", static_cast<long>(pf_get_last_error()));
      return;
    }
  }
  bar->ops.show_tip = op_show_tip;
  bar->ops.invalidate = op_invalidate;
  bar->ops.draw_picture = op_draw_picture;
  bars_changed();
}

void tb_window_detach(WINDOW_RECORD *window) {
  WINDOW_RECORD *record = window ? window : win_find_desktop();
  if (!record) return;
  tb_remove_tip(record);
  if (record->ws->tool_window) pf_destroy_window(record->ws->tool_window);
  record->ws->tool_window = nullptr;
  if (TB_RECORD *bar = record->ws->tool_bar) {
    // The code that calls these three tests each for null, so the record can stay attached without
    // a window.
    bar->ops.show_tip = nullptr;
    bar->ops.invalidate = nullptr;
    bar->ops.draw_picture = nullptr;
  }
  bars_changed();
}

void tb_remove_tip(WINDOW_RECORD *window) {
  WINDOW_RECORD *record = window ? window : win_find_desktop();
  if (!record) return;
  PF_HWND tip = record->ws->tip_window;
  // The timer belongs to the tip window, so it is killed while that window still exists.
  if (tb_tip_timer) {
    if (tip) pf_kill_timer(tip, TB_TIP_TIMER);
    tb_tip_timer = 0;
  }
  if (tip) pf_destroy_window(tip);
  record->ws->tip_window = nullptr;
  if (TB_RECORD *bar = record->ws->tool_bar) {
    mem_free(bar->tip_text);
    bar->tip_text = nullptr;
  }
}

int tb_set_tip_font(const char *text) {
  if (!text) text = default_tip_font;
  if (text != tip_font_text) {
    char *copy = str_dup(text);
    // If the copy fails, the old text stays stored, but the font is still set from the new one.
    if (copy) {
      mem_free(tip_font_text);
      tip_font_text = copy;
    }
  }
  FONT_SPEC spec;
  // A spec that cannot be read or added gives id 0 and so leads to the default font.
  int id = font_spec_from_text(text, &spec) ? font_add_spec(0, &spec) : 0;
  if (id > 0) {
    spec.id = static_cast<int16_t>(id);
    tb_tip_font = spec;
  } else {
    font_spec_default(&tb_tip_font);
  }
  return tb_tip_font.id;
}

int tb_register_classes(int flag, PF_HINSTANCE instance) {
  const char *names[2] = {tip_class, bar_class};
  PF_WNDPROC procs[2] = {tip_proc, bar_proc};
  int result = 1;
  // The call stands left of the && so that the second class is registered even when the first
  // fails. The result is 1 only if both succeed.
  for (int i = 0; i < 2; i++) result = bars_register_class(flag, instance, names[i], procs[i]) && result;
  return result;
}

const char *tb_tip_font_text(void) { return tip_font_text ? tip_font_text : default_tip_font; }
