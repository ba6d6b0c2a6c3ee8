// Input: the live and the per-message key state, the cursor, and the routing of keys and mouse
// events from the host to the windows, with mouse activation and double clicks.
#include "platform/input.h"

#include <QList>
#include <QString>
#include <cstdlib>
#include <cstring>

#include "platform/clock.h"
#include "platform/keys.h"
#include "platform/message.h"
#include "platform/metrics.h"
#include "platform/window_focus.h"
#include "platform/window_internal.h"
#include "platform/window_pos.h"

namespace {

// Both key tables share this layout: the high bit says the key is held, the low bit flips with
// each new press, as Caps Lock needs.
const uint8_t KEY_DOWN = 0x80;
const uint8_t KEY_TOGGLED = 0x01;

// Host events change live_keys at once, while message_keys changes only when a snapshot is applied
// or everything is reset, so the two differ while input waits in the queue.
uint8_t live_keys[256];      // as the host reports them
uint8_t pressed_since[256];  // went down since the last asynchronous query
uint8_t message_keys[256];   // as of the message last taken from the queue
PF_POINT cursor = {0, 0};
PF_UINT double_click_time = 0;  // 0: the configured time

// The last press that was not eaten, against which the next one is judged as a double click.
struct Click {
  bool valid;
  PF_HWND hwnd;
  int button;
  int64_t time;
  PF_POINT at;
  bool nonclient;
  bool was_double;
};
Click last_click = {};

void set_key(int vk, bool down) {
  if (down) {
    // Only a change from up to down counts as a press, so auto-repeat neither flips the toggle nor
    // marks the key again. From 0x00 a press gives 0x81, a repeat leaves 0x81, the release gives
    // 0x01 and the next press 0x80.
    if (!(live_keys[vk] & KEY_DOWN)) {
      pressed_since[vk] = 1;
      live_keys[vk] ^= KEY_TOGGLED;
    }
    live_keys[vk] |= KEY_DOWN;
  } else {
    live_keys[vk] &= ~KEY_DOWN;
  }
}

// Shift, Ctrl and Alt exist as a general key and a left and right one; the general key is
// down while either side is.
struct KeySides {
  int general, left, right;
};
const KeySides key_sides[] = {
    {PF_VK_SHIFT, PF_VK_LSHIFT, PF_VK_RSHIFT},
    {PF_VK_CONTROL, PF_VK_LCONTROL, PF_VK_RCONTROL},
    {PF_VK_MENU, PF_VK_LMENU, PF_VK_RMENU},
};

bool held(int vk);

// Returns the key a message names: the general one for a left or right Shift, Ctrl or Alt.
int set_key_with_sides(int vk, bool down) {
  for (const KeySides &sides : key_sides) {
    // A general key from the host does not say which side it was; it is recorded as the left one.
    if (vk == sides.general) {
      set_key(sides.left, down);
      set_key(sides.general, down);
      return vk;
    }
    if (vk == sides.left || vk == sides.right) {
      set_key(vk, down);
      // The side must be stored first, because held() reads the new state: with both Shift keys
      // down, letting the left one go keeps PF_VK_SHIFT down.
      set_key(sides.general, held(sides.left) || held(sides.right));
      return sides.general;
    }
  }
  set_key(vk, down);
  return vk;
}

bool held(int vk) { return live_keys[vk] & KEY_DOWN; }

bool is_alt(int vk) { return vk == PF_VK_MENU || vk == PF_VK_LMENU || vk == PF_VK_RMENU; }

PF_WPARAM mouse_flags(void) {
  PF_WPARAM flags = 0;
  if (held(PF_VK_LBUTTON)) flags |= PF_MK_LBUTTON;
  if (held(PF_VK_RBUTTON)) flags |= PF_MK_RBUTTON;
  if (held(PF_VK_MBUTTON)) flags |= PF_MK_MBUTTON;
  if (held(PF_VK_SHIFT)) flags |= PF_MK_SHIFT;
  if (held(PF_VK_CONTROL)) flags |= PF_MK_CONTROL;
  return flags;
}

PfKeySnapshot snapshot(void) {
  PfKeySnapshot keys;
  memcpy(keys.keys, live_keys, sizeof keys.keys);
  return keys;
}

// Stamps the message with the current cursor, so callers with a new position store it before they
// come here.
PF_MSG input_message(PfWindow *w, PF_UINT message, PF_WPARAM wParam, PF_LPARAM lParam) {
  PF_MSG msg = {};
  msg.hwnd = w->hwnd;
  msg.message = message;
  msg.wParam = wParam;
  msg.lParam = lParam;
  msg.time = (uint32_t)pf_clock_now();
  msg.pt = cursor;
  return msg;
}

// The window a mouse event goes to and the hit code it has there; null when the event goes
// nowhere (over no window of the program, over a disabled one).
PfWindow *mouse_target(int *hit) {
  // A captured window gets the mouse wherever it is, without a hit test, and always as client
  // input.
  if (PfWindow *captured = pfw_capture()) {
    *hit = PF_HTCLIENT;
    return captured;
  }
  PfWindow *w = pfw_from_point(cursor);
  if (!w || w->is_desktop || !pfw_takes_input(w)) return nullptr;
  // The hit test runs window code that may destroy the window, so the handle is kept and looked up
  // again afterwards.
  PF_HWND hwnd = w->hwnd;
  *hit = (int)(PF_LRESULT)pfw_send(w, PF_WM_NCHITTEST, 0, pf_make_lparam(cursor.x, cursor.y));
  w = pfw_live(hwnd);
  if (!w || *hit == PF_HTERROR || *hit == PF_HTTRANSPARENT) return nullptr;
  return w;
}

// Under capture the result can be negative: cursor (5, 40) with the client origin at (10, 30)
// gives (-5, 10).
PF_LPARAM client_point(PfWindow *w) {
  PF_POINT origin = pfw_client_origin(w);
  return pf_make_lparam(cursor.x - origin.x, cursor.y - origin.y);
}

// The MDI child a window lies in, or null.
PfWindow *mdi_child_of(PfWindow *w) {
  // Climbs from a nested control to the ancestor directly below the MDI client.
  for (; w && pfw_is_child(w); w = w->parent)
    if (w->parent->is_mdi_client) return w;
  return nullptr;
}

// A press in a window that is not active asks it whether to activate and whether the press
// still counts; returns false when it is eaten (or the window went).
bool mouse_activation(PF_HWND hwnd, int hit, PF_UINT press) {
  // The caller must pass a live window. After every call that runs window code the handle is
  // looked up again, since a handler may have destroyed the window.
  PfWindow *w = pfw_live(hwnd);
  PfWindow *top = pfw_top_level(w);
  PfWindow *child = mdi_child_of(w);
  bool inactive = top != pfw_active() || (child && child->parent->mdi_active != child);
  if (!inactive) return true;
  PF_LRESULT answer = pfw_send(w, PF_WM_MOUSEACTIVATE, (PF_WPARAM)top->hwnd, pf_make_lparam(hit, press));
  if (!(w = pfw_live(hwnd))) return false;
  // Activating and eating are separate choices: PF_MA_ACTIVATEANDEAT activates here and still
  // returns false below, while an answer that is none of the three named here activates and lets
  // the press through.
  if (answer != PF_MA_NOACTIVATE && answer != PF_MA_NOACTIVATEANDEAT) {
    top = pfw_top_level(w);
    if (top != pfw_active()) pfw_activate(top, PF_WA_CLICKACTIVE);
    if (!(w = pfw_live(hwnd))) return false;
    child = mdi_child_of(w);
    if (child && child->parent->mdi_active != child) pfw_send(child, PF_WM_CHILDACTIVATE, 0, 0);
    if (!pfw_live(hwnd)) return false;
  }
  return answer != PF_MA_ACTIVATEANDEAT && answer != PF_MA_NOACTIVATEANDEAT;
}

bool is_double_click(PF_HWND hwnd, int button, bool nonclient, int64_t now) {
  const PF_SCREEN_CONFIG *screen = pf_metrics_config();
  // A press that was itself a double cannot start another, so four quick presses give single,
  // double, single, double. The distance is half the configured size to either side: a width of 4
  // allows 2 pixels left or right.
  return last_click.valid && !last_click.was_double && last_click.hwnd == hwnd && last_click.button == button &&
         last_click.nonclient == nonclient && now - last_click.time <= (int64_t)pf_get_double_click_time() &&
         std::abs(cursor.x - last_click.at.x) <= screen->double_click_width / 2 &&
         std::abs(cursor.y - last_click.at.y) <= screen->double_click_height / 2;
}

const int button_keys[4] = {0, PF_VK_LBUTTON, PF_VK_RBUTTON, PF_VK_MBUTTON};

}  // namespace

int16_t pf_get_key_state(int vk) {
  uint8_t state = message_keys[vk & 0xFF];
  // A held key gives a negative number with the toggle in bit 0, so 0x81 becomes 0xFF81.
  return (int16_t)(((state & KEY_DOWN) ? 0xFF80 : 0) | (state & KEY_TOGGLED));
}

int16_t pf_get_async_key_state(int vk) {
  // Host events still waiting are taken in first, so that the answer is current.
  pf_pump_input();
  vk &= 0xFF;
  int16_t state = (int16_t)(((live_keys[vk] & KEY_DOWN) ? 0x8000 : 0) | pressed_since[vk]);
  // Asking uses up the mark: a key tapped since the last query answers 1 once, then 0.
  pressed_since[vk] = 0;
  return state;
}

PF_BOOL pf_get_cursor_pos(PF_POINT *point) {
  if (!point) return 0;
  pf_pump_input();
  *point = cursor;
  return 1;
}

PF_UINT pf_get_double_click_time(void) {
  return double_click_time ? double_click_time : (PF_UINT)pf_metrics_config()->double_click_time;
}

PF_BOOL pf_set_double_click_time(PF_UINT ms) {
  // Zero brings the configured time back.
  double_click_time = ms;
  return 1;
}

void pf_input_key(int vk, bool down, const char *text) {
  vk &= 0xFF;
  if (!vk) return;
  // Read before the state changes, since bit 30 of lParam tells whether the key was already down.
  bool was_down = held(vk);
  int named = set_key_with_sides(vk, down);
  bool alt = held(PF_VK_MENU), ctrl = held(PF_VK_CONTROL);
  // Keys go to the focus window; with no focus, to the active window as system keys.
  PfWindow *target = pfw_focus();
  bool system = false;
  if (!target || !pfw_takes_input(target)) {
    target = pfw_active();
    system = true;
  }
  if (!target || !pfw_takes_input(target)) return;
  // When Alt is released, alt is already false here; is_alt(vk) keeps that release a system key.
  // Ctrl held with Alt makes ordinary keys, except for F10.
  if ((alt && !ctrl) || vk == PF_VK_F10 || (is_alt(vk) && !ctrl)) system = true;
  PF_UINT message = system ? (down ? PF_WM_SYSKEYDOWN : PF_WM_SYSKEYUP) : (down ? PF_WM_KEYDOWN : PF_WM_KEYUP);
  // Repeat count 1 in the low word, the scan code from bit 16. A release with scan code 0x1C that
  // is not extended and has no Alt bit gives 0xC01C0001.
  uint32_t lParam = 1 | ((uint32_t)pf_key_scan_code(vk) << 16);
  if (pf_key_is_extended(vk)) lParam |= 1u << 24;
  // The Alt bit stays clear when there is no focus window and the key merely falls to the active
  // one.
  if (system && (alt || is_alt(vk)) && pfw_focus()) lParam |= 1u << 29;
  if (was_down || !down) lParam |= 1u << 30;
  if (!down) lParam |= 1u << 31;
  PF_MSG msg = input_message(target, message, (PF_WPARAM)named, (PF_LPARAM)lParam);
  if (down && text) {
    int count = 0;
    // Whole code points are stored, at most four; further ones are dropped.
    for (uint32_t character : QString::fromUtf8(text).toUcs4())
      if (count < 4) msg.key_text[count++] = character;
  }
  pfq_post_input(msg, snapshot(), false);
}

void pf_input_key_sync(int vk, bool down) {
  vk &= 0xFF;
  for (const KeySides &sides : key_sides) {
    if (vk != sides.general) continue;
    // A missed press goes the normal way and can post a message, whereas a missed release below
    // only corrects the state.
    if (down && !held(sides.general)) pf_input_key(sides.left, true, nullptr);
    if (!down && held(sides.general)) {
      set_key_with_sides(sides.left, false);
      set_key_with_sides(sides.right, false);
    }
    return;
  }
  bool button = vk == PF_VK_LBUTTON || vk == PF_VK_RBUTTON || vk == PF_VK_MBUTTON;
  // Buttons are only ever let go here, never pressed; other keys are left alone.
  if (button && !down) set_key(vk, false);
}

void pf_input_mouse_move(int x, int y) {
  cursor = {x, y};
  int hit;
  PfWindow *w = mouse_target(&hit);
  if (!w) return;
  PF_MSG msg = hit == PF_HTCLIENT ? input_message(w, PF_WM_MOUSEMOVE, mouse_flags(), client_point(w))
                                  : input_message(w, PF_WM_NCMOUSEMOVE, (PF_WPARAM)hit, pf_make_lparam(x, y));
  pfq_post_input(msg, snapshot(), true);
}

void pf_input_mouse_button(int button, bool down, int x, int y) {
  if (button < PF_BUTTON_LEFT || button > PF_BUTTON_MIDDLE) return;
  cursor = {x, y};
  // Set before a target is sought, so the state is right even when no window takes the event, and
  // the flags of a press include its own button.
  set_key(button_keys[button], down);
  int hit;
  PfWindow *w = mouse_target(&hit);
  if (!w) return;
  PF_HWND hwnd = w->hwnd;
  bool client = hit == PF_HTCLIENT;
  // Each button has three messages in a row, down, up and double click, hence the step of 3 per
  // button and press + 1 and press + 2 below.
  PF_UINT press = (client ? PF_WM_LBUTTONDOWN : PF_WM_NCLBUTTONDOWN) + 3 * (button - 1);
  // An eaten press leaves before last_click is stored, so it cannot be the first half of a double
  // click.
  if (down && !pfw_capture() && !mouse_activation(hwnd, hit, press)) return;
  if (!(w = pfw_live(hwnd))) return;
  PF_UINT message = down ? press : press + 1;
  if (down) {
    int64_t now = pf_clock_now();
    // Outside the client area doubles always count; inside, the window class must ask for them.
    bool doubles = !client || (w->window_class->info.style & PF_CS_DBLCLKS);
    bool is_double = doubles && is_double_click(hwnd, button, !client, now);
    if (is_double) message = press + 2;
    last_click = {true, hwnd, button, now, cursor, !client, is_double};
  }
  PF_MSG msg = client ? input_message(w, message, mouse_flags(), client_point(w))
                      : input_message(w, message, (PF_WPARAM)hit, pf_make_lparam(x, y));
  pfq_post_input(msg, snapshot(), false);
}

void pf_input_mouse_wheel(int delta, bool horizontal, int x, int y) {
  cursor = {x, y};
  // The wheel follows the keyboard focus, not the window under the cursor.
  PfWindow *w = pfw_focus() ? pfw_focus() : pfw_active();
  if (!w || !pfw_takes_input(w)) return;
  // Narrowing to 16 bits keeps the sign within the high word: -120 becomes 0xFF88, and the flags
  // stay intact below it.
  PF_WPARAM wParam = (PF_WPARAM)(mouse_flags() | ((uint32_t)(uint16_t)(int16_t)delta << 16));
  PF_MSG msg = input_message(w, horizontal ? PF_WM_MOUSEHWHEEL : PF_WM_MOUSEWHEEL, wParam, pf_make_lparam(x, y));
  pfq_post_input(msg, snapshot(), false);
}

// The cursor position survives a reset.
void pf_input_reset(void) {
  memset(live_keys, 0, sizeof live_keys);
  memset(pressed_since, 0, sizeof pressed_since);
  memset(message_keys, 0, sizeof message_keys);
  last_click = {};
  double_click_time = 0;
}

void pfi_snapshot(PfKeySnapshot *keys) { *keys = snapshot(); }

// Moves the state that pf_get_key_state reports on to that of the given snapshot.
void pfi_apply_snapshot(const PfKeySnapshot &keys) { memcpy(message_keys, keys.keys, sizeof message_keys); }

PF_POINT pfi_cursor(void) { return cursor; }

void pfi_forget_window(PF_HWND hwnd) {
  // Otherwise a new window given the same handle could complete the old one's double click.
  if (last_click.hwnd == hwnd) last_click = {};
}
