// `evt_loop`, the modal loop (not `event_loop`, the application's main loop of event_loop.cpp)
// of dialogs, popups, sliders, rubber bands and drags, and the boxes that follow the mouse.
#include "gem/objects/modules/message_module.h"
#include "gem/vdi/vdi_clip.h"
#include "gem/vdi/vdi_draw.h"
#include "gem/window/event_loop.h"
#include "gem/window/evt_mouse.h"
#include "gem/window/helpview.h"
#include "gem/window/key_translate.h"
#include "gem/window/ui_alert.h"
#include "gem/window/win_rect.h"
#include "gem/window/win_upcalls.h"
#include "platform/input.h"
#include "platform/keys.h"
#include "platform/message.h"
#include "platform/timer.h"
#include "platform/window_focus.h"
#include "platform/window_paint.h"
#include "platform/window_pos.h"

namespace {

bool is_press(PF_UINT message) {
  return message == PF_WM_LBUTTONDOWN || message == PF_WM_RBUTTONDOWN || message == PF_WM_MBUTTONDOWN;
}
bool is_release(PF_UINT message) {
  return message == PF_WM_LBUTTONUP || message == PF_WM_RBUTTONUP || message == PF_WM_MBUTTONUP;
}

// An event of a mouse message for the loop's window: the client position of the message.
void mouse_event(EVT_RECORD *event, const PF_MSG &msg) {
  win_mouse_state(event, 0, 0);
  event->mouse_x = (int16_t)msg.pt.x;
  event->mouse_y = (int16_t)msg.pt.y;
  event->x = (int16_t)pf_x_of_lparam(msg.lParam);
  event->y = (int16_t)pf_y_of_lparam(msg.lParam);
}

void dispatch(const PF_MSG &msg) {
  pf_translate_message(&msg);
  pf_dispatch_message(&msg);
}

// The buttons held at the start: those held now, and the button of the press that a window's
// button slot is handling when its release for the loop's window waits in the queue still. A
// loop that follows a held button (a drag, a rubber box) starts from a press that was handled
// while its button was down; a quick click can be over by the time the loop starts, and the
// loop must then end at that release, not take the next click (the second press of a double
// click) for its end.
int16_t held_at_entry(PF_HWND hwnd) {
  int16_t x, y, held;
  evt_mouse_state(&x, &y, &held);
  int pressed = evt_press_in_hand(hwnd);
  evt_press_taken();
  static const struct {
    PF_UINT release;
    int16_t button;
  } releases[] = {{PF_WM_LBUTTONUP, 1}, {PF_WM_RBUTTONUP, 2}, {PF_WM_MBUTTONUP, 4}};
  PF_MSG waiting;
  for (const auto &r : releases)
    if ((pressed & r.button) && pf_peek_message(&waiting, hwnd, r.release, r.release, PF_PM_NOREMOVE)) held |= r.button;
  return held;
}

}  // namespace

int evt_loop(WORKSTATION *ws, EVT_FN key_fn, EVT_FN button_fn, EVT_FN motion_fn, EVT_FN timer_fn, void *user,
             int capture) {
  PF_HWND hwnd = ws->window;
  if (pf_get_capture() && pf_get_capture() != hwnd) pf_release_capture();
  if (capture && hwnd) pf_set_capture(hwnd);
  int16_t held_at_start = held_at_entry(hwnd);
  bool timer_started = false;
  if (timer_fn) {
    while (!pf_set_timer(hwnd, 2, (PF_UINT)evt_dclick_time(-1), nullptr)) {
      if (ui_alert(1, MSG_TOO_MANY_TIMERS) != 1) {
        if (capture && pf_get_capture() == hwnd) pf_release_capture();
        return 0;
      }
    }
    timer_started = true;
  }
  int result = 0;
  PF_MSG msg;
  for (;;) {
    if (pf_get_message(&msg, nullptr, 0, 0) <= 0) break;
    if (!capture && helpview_filter(&msg)) continue;
    if (!pf_is_window(hwnd)) break;
    if (msg.hwnd != hwnd) {
      dispatch(msg);
      if (!pf_is_window(hwnd)) break;
      continue;
    }
    if (evt_is_key_message(msg.message, 0)) {
      uint16_t key = 0;
      int16_t shift = 0;
      key_translate(&key, &shift, msg.message, (int)msg.wParam);
      // Alt with a letter or digit arrives as a system key, which the application loop leaves
      // to the menu bar's mnemonics. A modal loop's window has no menu bar: it gets the Atari
      // key word of the Alt key, so the shortcuts of dialogs work while a field is edited.
      bool alt_key = false;
      if (!key && msg.message == PF_WM_SYSKEYDOWN && (shift & EVT_ALT) && !(shift & EVT_CTRL)) {
        key = key_translate_with(PF_WM_KEYDOWN, (int)msg.wParam, 1, 0, shift & EVT_SHIFT);
        alt_key = key != 0;
      }
      if (!key) {
        dispatch(msg);
        continue;
      }
      EVT_RECORD event;
      win_mouse_state(&event, key, shift);
      // The Alt key may be up again by now; the shortcut is the one typed.
      if (alt_key) evt_set_key(&event, key, shift);
      if (!key_fn || key_fn(&event, user)) {
        result = 1;
        break;
      }
      continue;
    }
    if (msg.message == PF_WM_TIMER && msg.wParam == 2 && timer_fn) {
      EVT_RECORD event;
      win_mouse_state(&event, 0, 0);
      win_to_screen(ws, event.mouse_x, event.mouse_y, &event.x, &event.y, 0);
      if (timer_fn(&event, user)) {
        result = 1;
        break;
      }
      continue;
    }
    if (msg.message == PF_WM_MOUSEMOVE && motion_fn) {
      EVT_RECORD event;
      mouse_event(&event, msg);
      if (motion_fn(&event, user)) {
        result = 1;
        break;
      }
      continue;
    }
    int button = evt_button_of(msg.message);
    if (button) {
      bool counted = false;
      EVT_RECORD event;
      mouse_event(&event, msg);
      if (held_at_start) {
        // Entered with a button held: the release of it is the click, presses are not.
        if (is_release(msg.message)) {
          counted = true;
          event.button = 0;
          event.clicks = 1;
          held_at_start = 0;
        }
      } else if (is_press(msg.message) || evt_is_double(msg.message)) {
        counted = true;
        event.button = (int16_t)button;
        event.clicks = (int16_t)(evt_is_double(msg.message) ? 2 : 1);
      }
      if (counted) {
        pf_release_capture();
        pf_update_window(hwnd);
        if (!button_fn || button_fn(&event, user)) {
          result = 1;
          break;
        }
        if (capture) pf_set_capture(hwnd);
        continue;
      }
      if (!is_release(msg.message)) dispatch(msg);
      continue;
    }
    dispatch(msg);
    if (!pf_is_window(hwnd)) break;
  }
  if (timer_started && pf_is_window(hwnd)) pf_kill_timer(hwnd, 2);
  if (capture && pf_get_capture() == hwnd) pf_release_capture();
  return result;
}

namespace {

struct RUBBER {
  WORKSTATION *ws;
  int x, y;
  int start_x, start_y;  // the pointer at the start
  int min_w, min_h;
  int w, h;
};

void rubber_draw(RUBBER *rubber) {
  GRECT box = {(int16_t)rubber->x, (int16_t)rubber->y, (int16_t)rubber->w, (int16_t)rubber->h};
  vdi_xor_frame(rubber->ws, &box);
}

int rubber_motion(EVT_RECORD *event, void *user) {
  RUBBER *rubber = (RUBBER *)user;
  int w = event->mouse_x - rubber->start_x, h = event->mouse_y - rubber->start_y;
  if (w < rubber->min_w) w = rubber->min_w;
  if (h < rubber->min_h) h = rubber->min_h;
  if (w == rubber->w && h == rubber->h) return 0;
  rubber_draw(rubber);
  rubber->w = w;
  rubber->h = h;
  rubber_draw(rubber);
  return 0;
}

}  // namespace

int evt_rubber_box(WORKSTATION *ws, int x, int y, int min_w, int min_h, int16_t *w, int16_t *h) {
  GRECT clip = {(int16_t)(min_w < 0 ? x + min_w : x), (int16_t)(min_h < 0 ? y + min_h : y), 32000, 32000};
  vdi_clip(ws, 1, &clip);
  win_update_all();
  RUBBER rubber = {ws, x, y, 0, 0, min_w, min_h, 0, 0};
  int16_t buttons;
  int16_t sx, sy;
  evt_mouse_state(&sx, &sy, &buttons);
  rubber.start_x = sx;
  rubber.start_y = sy;
  rubber.w = min_w > 0 ? min_w : 0;
  rubber.h = min_h > 0 ? min_h : 0;
  rubber_draw(&rubber);
  evt_loop(ws, nullptr, nullptr, rubber_motion, nullptr, &rubber, 1);
  rubber_draw(&rubber);
  *w = (int16_t)rubber.w;
  *h = (int16_t)rubber.h;
  vdi_clip(ws, 0, &clip);
  return 1;
}

int evt_drag_box(WORKSTATION *ws, GRECT *box, const GRECT *bounds) {
  GRECT clip = {-16000, -16000, 32000, 32000};
  vdi_clip(ws, 1, &clip);
  GRECT shown = *box;
  vdi_xor_frame(ws, &shown);
  int16_t start_x, start_y, buttons;
  evt_mouse_state(&start_x, &start_y, &buttons);
  while (buttons) {
    evt_poll_pause(10);
    int16_t mx, my;
    evt_mouse_state(&mx, &my, &buttons);
    GRECT moved = *box;
    moved.g_x = (int16_t)(box->g_x + mx - start_x);
    moved.g_y = (int16_t)(box->g_y + my - start_y);
    if (moved.g_x + moved.g_w > bounds->g_x + bounds->g_w) moved.g_x = (int16_t)(bounds->g_x + bounds->g_w - moved.g_w);
    if (moved.g_y + moved.g_h > bounds->g_y + bounds->g_h) moved.g_y = (int16_t)(bounds->g_y + bounds->g_h - moved.g_h);
    if (moved.g_x < bounds->g_x) moved.g_x = bounds->g_x;
    if (moved.g_y < bounds->g_y) moved.g_y = bounds->g_y;
    if (moved.g_x == shown.g_x && moved.g_y == shown.g_y) continue;
    vdi_xor_frame(ws, &shown);
    shown = moved;
    vdi_xor_frame(ws, &shown);
  }
  vdi_xor_frame(ws, &shown);
  box->g_x = shown.g_x;
  box->g_y = shown.g_y;
  vdi_clip(ws, 0, &clip);
  return 1;
}

namespace {
bool repeating = false;
}

void evt_click_post(WORKSTATION *ws, int button, int x, int y) {
  PF_LPARAM where = pf_make_lparam(x, y);
  switch (button) {
    case 0: repeating = false; return;
    case 1: {
      uint32_t wait = repeating ? 50 : 200;
      for (uint32_t waited = 0; waited < wait; waited += 10) {
        evt_poll_pause(10);
        if (!repeating && pf_get_async_key_state(PF_VK_LBUTTON) >= 0) return;
      }
      repeating = true;
      pf_post_message(ws->window, PF_WM_LBUTTONDOWN, PF_MK_LBUTTON, where);
      return;
    }
    case 2: pf_post_message(ws->window, PF_WM_RBUTTONDOWN, PF_MK_RBUTTON, where); return;
    case 4: pf_post_message(ws->window, PF_WM_MBUTTONDOWN, PF_MK_MBUTTON, where); return;
    default: return;
  }
}
