// Input: the key state as of the current message and the live (asynchronous) one, the cursor
// position, double clicks by the system interval and distance, and the entry points through
// which the host (or the test kit) feeds keys, mouse moves, buttons and the wheel in.
//
// Keys go to the focus window (to the active window as system keys when nothing has the
// focus). With Alt held and Ctrl not, and for F10, they are WM_SYSKEYDOWN and WM_SYSKEYUP.
// Mouse messages go to the capture window, else to the window under the cursor: WM_NCHITTEST
// decides between client messages (client coordinates) and non-client ones (hit code, screen
// coordinates). A disabled window gets none of them. A press in a window that is not active
// (or in an MDI child that is not the active one) first asks WM_MOUSEACTIVATE. A second press
// of the same button in the same window within the double-click time and box is a
// double-click message when the class has CS_DBLCLKS (non-client ones always); a third press
// is a plain one again.
#pragma once

#include "platform/types.h"

// Key flags of mouse messages.
enum {
  PF_MK_LBUTTON = 0x0001,
  PF_MK_RBUTTON = 0x0002,
  PF_MK_SHIFT = 0x0004,
  PF_MK_CONTROL = 0x0008,
  PF_MK_MBUTTON = 0x0010,
};
enum { PF_WHEEL_DELTA = 120 };

// The state of a key as of the message last taken from the queue: negative while it was
// down, bit 0 its toggle (Caps Lock).
int16_t pf_get_key_state(int vk);
// The live state: bit 15 while it is down, bit 0 when it went down since the last query. The
// host first delivers the input it holds, so a polling loop sees a button go up.
int16_t pf_get_async_key_state(int vk);
PF_BOOL pf_get_cursor_pos(PF_POINT *point);

PF_UINT pf_get_double_click_time(void);
PF_BOOL pf_set_double_click_time(PF_UINT ms);  // 0 restores the configured time

// Buttons of the input entry points.
enum { PF_BUTTON_LEFT = 1, PF_BUTTON_RIGHT = 2, PF_BUTTON_MIDDLE = 3 };

// A key went down (again, for a repeat) or up; text is the UTF-8 text the key produced
// (null or "" for none), which translate-message turns into character messages.
void pf_input_key(int vk, bool down, const char *text);
// The cursor moved to a screen point.
void pf_input_mouse_move(int x, int y);
void pf_input_mouse_button(int button, bool down, int x, int y);
// A wheel turn (multiples of 120 per notch) at a screen point; it goes to the focus window.
void pf_input_mouse_wheel(int delta, bool horizontal, int x, int y);

// Shift, Ctrl or Alt (the general key), or a mouse button, as the host knows it to be, when the
// layer may have missed its press or its release (they went to a window of the host outside
// the layer: Qt's menu bar takes the release of a tapped Alt, a Qt menu the release of the
// right button that opened it): held but up, it goes up (on both sides) without a message;
// a modifier down but not held goes down as a press of its left key (a button's press comes
// with its place, so only its release is made good). Nothing happens when the layer has it
// right.
void pf_input_key_sync(int vk, bool down);

// Forgets all held keys and buttons and the last click (the test kit, between tests and when
// a test ran out of input); no message is sent.
void pf_input_reset(void);
