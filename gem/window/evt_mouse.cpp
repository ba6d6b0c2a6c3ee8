// Events from the live input state and the mouse messages of windows.
#include "gem/window/evt_mouse.h"

#include "gem/window/frame.h"
#include "gem/window/menu_bar.h"
#include "gem/window/win_layer.h"
#include "gem/window/win_open.h"
#include "gem/window/win_rect.h"
#include "platform/clock.h"
#include "platform/input.h"
#include "platform/keys.h"
#include "platform/menu.h"
#include "platform/message.h"
#include "platform/window_focus.h"
#include "platform/window_menu.h"
#include "platform/window_paint.h"
#include "platform/window_pos.h"
#include "platform/wndclass.h"

namespace {

int16_t dclick_interval = 100;

// The press a window's button slot is handling, for the loop it may start (evt_loop).
PF_HWND press_window = nullptr;
int press_button = 0;

struct ALT_LETTERS {
  int first, last;
  const char *letters;
};
// The letters of the German Atari keyboard's rows, by scan code.
// clang-format off
const ALT_LETTERS alt_letters[] = {
    {0x10, 0x19, "qwertzuiop"}, {0x1A, 0x1A, "\x81"},    {0x1E, 0x26, "asdfghjkl"},
    {0x27, 0x27, "\x94"},       {0x28, 0x28, "\x84"},    {0x2C, 0x32, "yxcvbnm"},
    {0x78, 0x7D, "123456"},     {0x7E, 0x83, "{[]}\x9e'"},
};
// clang-format on

bool held(int vk) { return pf_get_async_key_state(vk) < 0; }

// The bar's titles as submenus of one popup at the pointer; the submenus stay the bar's.
void title_popup(WINDOW_RECORD *record, PF_HWND hwnd, int x, int y) {
  PF_HMENU popup = pf_create_popup_menu();
  if (!popup) return;
  int count = 0;
  for (MENU_TITLE *t = record->ws->menu_bar + 1; t->title != -1; t++, count++)
    pf_append_menu(popup, PF_MF_POPUP, (uintptr_t)t->menu, t->text);
  pf_track_popup_menu(popup, PF_TPM_CENTERALIGN | PF_TPM_RIGHTBUTTON, x, y, 0, hwnd, nullptr);
  while (count-- > 0) pf_remove_menu(popup, 0, PF_MF_BYPOSITION);
  pf_destroy_menu(popup);
}

// A left click whose button is up again before its press is handled (a quick click, a program
// busy for a moment) may still become a double click: the second press can come within the
// double-click time of the press, and the window's button slot gets a double click as one
// event, as GEM reports it. Meanwhile the host's input is taken in but no message is
// dispatched, so the first click starts nothing (a dialog would take the second press).
// Another press, or the end of the time, makes it a single click.
bool second_press_follows(PF_HWND hwnd) {
  if (!(pf_get_class_long_ptr(hwnd, PF_GCL_STYLE) & PF_CS_DBLCLKS)) return false;
  const int64_t limit = pf_get_double_click_time();
  int64_t now = pf_clock_now();
  int64_t since_press = (int32_t)((uint32_t)now - (uint32_t)pf_get_message_time());
  int64_t until = now + limit - (since_press >= 0 && since_press <= limit ? since_press : 0);
  static const PF_UINT other_presses[] = {PF_WM_LBUTTONDOWN,   PF_WM_LBUTTONDBLCLK, PF_WM_RBUTTONDOWN,
                                          PF_WM_RBUTTONDBLCLK, PF_WM_MBUTTONDOWN,   PF_WM_MBUTTONDBLCLK};
  for (;;) {
    PF_MSG waiting;
    if (pf_peek_message(&waiting, hwnd, PF_WM_LBUTTONDBLCLK, PF_WM_LBUTTONDBLCLK, PF_PM_REMOVE)) return true;
    for (PF_UINT press : other_presses)
      if (pf_peek_message(&waiting, nullptr, press, press, PF_PM_NOREMOVE)) return false;
    if (pf_clock_now() >= until) return false;
    evt_poll_pause(10);
  }
}

void clear_owner_selection(void) {
  if (win_sel_owner && win_sel_owner->callbacks.wc_sel_clear) win_sel_owner->callbacks.wc_sel_clear(win_sel_owner);
}

}  // namespace

int evt_button_of(PF_UINT message) {
  switch (message) {
    case PF_WM_LBUTTONDOWN:
    case PF_WM_LBUTTONDBLCLK:
    case PF_WM_LBUTTONUP: return 1;
    case PF_WM_RBUTTONDOWN:
    case PF_WM_RBUTTONDBLCLK:
    case PF_WM_RBUTTONUP: return 2;
    case PF_WM_MBUTTONDOWN:
    case PF_WM_MBUTTONDBLCLK:
    case PF_WM_MBUTTONUP: return 4;
    default: return 0;
  }
}

int evt_is_double(PF_UINT message) {
  return message == PF_WM_LBUTTONDBLCLK || message == PF_WM_RBUTTONDBLCLK || message == PF_WM_MBUTTONDBLCLK;
}

int evt_alt_letter(int scan, int shift) {
  for (const ALT_LETTERS &row : alt_letters)
    if (scan >= row.first && scan <= row.last) {
      int c = (uint8_t)row.letters[scan - row.first];
      if ((shift & EVT_SHIFT) && c >= 'a' && c <= 'z') c -= 0x20;
      return c;
    }
  return 0;
}

void evt_set_key(EVT_RECORD *event, uint16_t key, int shift) {
  event->key = key;
  event->shift = (int16_t)shift;
  event->scan = (int16_t)(key >> 8);
  event->character = (int16_t)(key & 0xFF);
  if (event->character == 0 && (shift & EVT_ALT)) event->character = (int16_t)evt_alt_letter(event->scan, shift);
  event->shift_bits = (int16_t)(shift & EVT_SHIFT);
  event->ctrl_bit = (int16_t)(shift & EVT_CTRL);
  event->alt_bit = (int16_t)(shift & EVT_ALT);
}

void win_mouse_state(EVT_RECORD *event, uint16_t key, int) {
  *event = EVT_RECORD{};
  evt_mouse_state(&event->mouse_x, &event->mouse_y, &event->buttons);
  event->x = event->y = -1;
  evt_set_key(event, key, evt_shift_state());
}

void evt_mouse_state(int16_t *x, int16_t *y, int16_t *buttons) {
  PF_POINT point = {0, 0};
  pf_get_cursor_pos(&point);
  *x = (int16_t)point.x;
  *y = (int16_t)point.y;
  *buttons = (int16_t)((held(PF_VK_LBUTTON) ? 1 : 0) | (held(PF_VK_RBUTTON) ? 2 : 0) | (held(PF_VK_MBUTTON) ? 4 : 0));
}

int evt_shift_state(void) {
  return (held(PF_VK_SHIFT) ? EVT_SHIFT : 0) | (held(PF_VK_CONTROL) ? EVT_CTRL : 0) | (held(PF_VK_MENU) ? EVT_ALT : 0) |
         (held(PF_VK_CAPITAL) ? EVT_CAPS : 0);
}

void evt_poll_pause(uint32_t ms) {
  pf_pump_input();
  pf_sleep(ms);
}

int evt_wait_release(int buttons) {
  if (!buttons) return 0;
  // The release waited for is over, whatever the queue still holds of it.
  if (press_button & buttons) evt_press_taken();
  for (;;) {
    int16_t x, y, now;
    evt_mouse_state(&x, &y, &now);
    if (!(now & buttons)) return now;
    evt_poll_pause(10);
  }
}

int evt_press_in_hand(PF_HWND hwnd) { return hwnd && hwnd == press_window ? press_button : 0; }

void evt_press_taken(void) {
  press_window = nullptr;
  press_button = 0;
}

int evt_dclick_time(int value) {
  int previous = dclick_interval;
  if (value != -1) dclick_interval = (int16_t)value;
  return previous;
}

void anim_grow_box(const int16_t *, const int16_t *) {}
void anim_shrink_box(const int16_t *, const int16_t *) {}
void anim_move_box(const int16_t *, const int16_t *) {}

void win_mouse_button(PF_HWND hwnd, PF_UINT message, PF_LPARAM lParam) {
  pf_release_capture();
  WINDOW_RECORD *record = win_record_of(hwnd);
  if (!record) {
    clear_owner_selection();
    return;
  }
  if (record->state & WIN_ST_ICONIFIED) {
    if (hwnd == win_layer.frame && win_layer.frame_min_counted) {
      win_layer.frame_min_counted = 0;
      if (win_open_top_count > 0) win_open_top_count--;
    } else if (win_is_mdi_child(hwnd)) {
      pf_send_message(win_layer.client, PF_WM_MDIRESTORE, (PF_WPARAM)hwnd, 0);
    } else {
      pf_show_window(hwnd, PF_SW_RESTORE);
    }
    return;
  }
  EVT_RECORD event;
  win_mouse_state(&event, 0, 0);
  event.x = (int16_t)pf_x_of_lparam(lParam);
  event.y = (int16_t)pf_y_of_lparam(lParam);
  event.button = (int16_t)evt_button_of(message);
  event.clicks = 1;
  if (evt_is_double(message)) {
    event.clicks = 2;
  } else if (message == PF_WM_LBUTTONDOWN) {
    PF_MSG waiting;
    if (pf_peek_message(&waiting, hwnd, PF_WM_LBUTTONDBLCLK, PF_WM_LBUTTONDBLCLK, PF_PM_REMOVE) ||
        (!(event.buttons & 1) && second_press_follows(hwnd)))
      event.clicks = 2;
  }
  win_update_all();
  if (event.button == 2 && !evt_is_double(message) && record->ws->menu_bar) {
    title_popup(record, hwnd, event.mouse_x, event.mouse_y);
    return;
  }
  int result = 0;
  if (record->callbacks.wc_button) {
    press_window = hwnd;
    press_button = event.button;
    result = record->callbacks.wc_button(record, &event);
    evt_press_taken();
  } else {
    clear_owner_selection();
  }
  if (result) frame_close();
}

void win_mouse_motion(PF_HWND hwnd, PF_LPARAM lParam) {
  int client_x = pf_x_of_lparam(lParam), client_y = pf_y_of_lparam(lParam);
  PF_POINT screen = {client_x, client_y};
  pf_client_to_screen(hwnd, &screen);
  PF_HWND focus = pf_get_focus();
  for (WINDOW_RECORD *record = win_list; record;) {
    WINDOW_RECORD *next = record->next;
    if (record->open_count <= 0 || (record->state & (WIN_ST_ICONIFIED | WIN_ST_SUBWINDOW))) {
      record = next;
      continue;
    }
    PF_HWND own = record->ws->window;
    // The desktop window never takes the focus: the frame's stands for it.
    bool focused = focus == hwnd || (hwnd == win_layer.desktop && focus == win_layer.frame);
    bool here = own == hwnd && focused;
    EVT_RECORD event;
    win_mouse_state(&event, 0, 0);
    event.x = (int16_t)(here ? client_x : -1);
    event.y = (int16_t)(here ? client_y : -1);
    PF_RECT client = {0, 0, 0, 0};
    if (own) pf_get_client_rect(own, &client);
    bool inside = here && client_x >= 0 && client_y >= 0 && client_x < client.right && client_y < client.bottom &&
                  pf_send_message(own, PF_WM_NCHITTEST, 0, pf_make_lparam(screen.x, screen.y)) == PF_HTCLIENT;
    if (inside) {
      pf_update_window(own);
      if (pf_get_capture() != own) {
        if (pf_get_capture()) pf_release_capture();
        pf_set_capture(own);
      }
      if (record->state & WIN_ST_HAS_SUBWINDOWS)
        for (WINDOW_RECORD *sub = win_list; sub; sub = sub->next) {
          if (sub->parent != record || sub->open_count <= 0 || !sub->callbacks.wc_motion) continue;
          EVT_RECORD moved = event;
          moved.x = (int16_t)(event.x - sub->ws->origin_x);
          moved.y = (int16_t)(event.y - sub->ws->origin_y);
          sub->callbacks.wc_motion(sub, &moved);
        }
    } else if (own && own == hwnd && pf_get_capture() == own) {
      pf_release_capture();
    }
    if (record->callbacks.wc_motion) record->callbacks.wc_motion(record, &event);
    record = win_is_record(next) ? next : nullptr;
  }
}
