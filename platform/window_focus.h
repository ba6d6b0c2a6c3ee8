// Focus, activation, enabling and the mouse capture. One top-level window is active; the
// keyboard focus lies in it (or nowhere); a disabled window takes no input (no clicks, keys
// or focus) but still paints; the capture window gets every mouse message.
//
// Activation sends WM_NCACTIVATE and WM_ACTIVATE (WA_INACTIVE) to the window that loses it,
// brings the new one to the top (its owned windows above it) and sends it WM_NCACTIVATE and
// WM_ACTIVATE; the default procedure then gives it the focus. A focus change sends
// WM_KILLFOCUS to the old window, then WM_SETFOCUS to the new one.
#pragma once

#include "platform/window.h"

enum { PF_WA_INACTIVE = 0, PF_WA_ACTIVE = 1, PF_WA_CLICKACTIVE = 2 };
// Answers to WM_MOUSEACTIVATE.
enum {
  PF_MA_ACTIVATE = 1,
  PF_MA_ACTIVATEANDEAT = 2,
  PF_MA_NOACTIVATE = 3,
  PF_MA_NOACTIVATEANDEAT = 4,
};

PF_HWND pf_get_focus(void);
// Gives the focus (activating the window's top-level window first); null takes it away. A
// disabled window is refused (null). Returns the window that had the focus.
PF_HWND pf_set_focus(PF_HWND hwnd);
PF_HWND pf_get_active_window(void);
// Activates the top-level window of hwnd; returns the previously active window.
PF_HWND pf_set_active_window(PF_HWND hwnd);

// Returns non-zero when the window was disabled before. Disabling takes the focus and the
// capture away from the window and its children and sends WM_CANCELMODE; then WM_ENABLE.
PF_BOOL pf_enable_window(PF_HWND hwnd, PF_BOOL enable);
PF_BOOL pf_is_window_enabled(PF_HWND hwnd);

PF_HWND pf_get_capture(void);
PF_HWND pf_set_capture(PF_HWND hwnd);  // the previous capture window
PF_BOOL pf_release_capture(void);
