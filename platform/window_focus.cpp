// Focus, activation, enabling and the mouse capture: three window pointers and the messages
// that go with changing them.
#include "platform/window_focus.h"

#include "platform/window_internal.h"
#include "platform/window_pos.h"

namespace {

// None of these pointers owns its window. They stay valid only because pfw_focus_forget clears
// them before a window is freed.
PfWindow *active = nullptr;
PfWindow *focus = nullptr;
PfWindow *capture = nullptr;

PF_HWND handle_of(PfWindow *w) { return w ? w->hwnd : nullptr; }

// The high word tells whether the window is minimised: how 1 gives 0x00001 for an open window and
// 0x10001 for a minimised one.
PF_WPARAM activate_word(int how, const PfWindow *w) {
  return (PF_WPARAM)(uint32_t)(how | ((w->style & PF_WS_MINIMIZE) ? 0x10000 : 0));
}

// The pointer changes before any message goes out, so a handler that asks for the focus sees the
// new state. Either handler may destroy windows or move the focus again, hence the saved handles
// and the second lookup; WM_SETFOCUS is dropped when the focus has gone elsewhere.
void move_focus(PfWindow *w) {
  PfWindow *old = focus;
  if (old == w) return;
  PF_HWND old_hwnd = handle_of(old), new_hwnd = handle_of(w);
  focus = w;
  if (old) pfw_send(old, PF_WM_KILLFOCUS, (PF_WPARAM)new_hwnd, 0);
  w = pfw_live(new_hwnd);
  if (w && focus == w) pfw_send(w, PF_WM_SETFOCUS, (PF_WPARAM)old_hwnd, 0);
}

// Besides hidden, disabled and no-activate windows, this rejects the leaving window itself,
// anything inside it and the windows it owns directly.
bool can_activate(const PfWindow *w, const PfWindow *leaving) {
  return (w->style & PF_WS_VISIBLE) && !(w->style & PF_WS_DISABLED) && !(w->ex_style & PF_WS_EX_NOACTIVATE) &&
         !pfw_within(leaving, w) && w->owner != leaving;
}

}  // namespace

PfWindow *pfw_focus(void) { return focus; }
PfWindow *pfw_active(void) { return active; }
PfWindow *pfw_capture(void) { return capture; }

void pfw_activate(PfWindow *w, int how) {
  w = w ? pfw_top_level(w) : nullptr;
  if (w && w->is_desktop) w = nullptr;
  if (w == active) return;
  PfWindow *old = active;
  PF_HWND old_hwnd = handle_of(old), new_hwnd = handle_of(w);
  // Set before the messages, so a pf_set_focus from a WM_ACTIVATE handler finds its top-level
  // window already active and does not activate it again.
  active = w;
  if (old) {
    pfw_send(old, PF_WM_NCACTIVATE, 0, 0);
    if ((old = pfw_live(old_hwnd))) {
      pfw_send(old, PF_WM_ACTIVATE, activate_word(PF_WA_INACTIVE, old), (PF_LPARAM)new_hwnd);
      if ((old = pfw_live(old_hwnd))) pfw_notify(old, PF_WINDOW_ACTIVATION);
    }
  }
  w = pfw_live(new_hwnd);
  // A handler that activated another window has already run that change in a nested call, so this
  // one stops. With no window active at all, the focus goes too.
  if (!w || active != w) {
    if (!w && active == nullptr && focus) move_focus(nullptr);
    return;
  }
  pfw_raise(w);
  pfw_notify(w, PF_WINDOW_ZORDER);
  pfw_send(w, PF_WM_NCACTIVATE, 1, 0);
  if (!(w = pfw_live(new_hwnd)) || active != w) return;
  pfw_send(w, PF_WM_ACTIVATE, activate_word(how, w), (PF_LPARAM)old_hwnd);
  if (!(w = pfw_live(new_hwnd)) || active != w) return;
  pfw_notify(w, PF_WINDOW_ACTIVATION);
  // A focus left in the window that lost the activation goes.
  if (focus && pfw_top_level(focus) != w) move_focus(nullptr);
}

// The owner is preferred; otherwise the topmost eligible top-level window is taken.
void pfw_activate_other(PfWindow *leaving) {
  PfWindow *next = nullptr;
  PfWindow *owner = leaving->owner;
  if (owner && can_activate(owner, leaving)) next = owner;
  for (PfWindow *top : pfw_desktop()->children) {
    if (next) break;
    if (can_activate(top, leaving)) next = top;
  }
  pfw_activate(next, PF_WA_ACTIVE);
  // When nothing was active, pfw_activate returns at once and leaves the focus alone, so it is
  // dropped here.
  if (!next && focus && pfw_within(leaving, focus)) move_focus(nullptr);
}

// Sends no message and matches only this exact window, not its children.
void pfw_focus_forget(PfWindow *w) {
  if (focus == w) focus = nullptr;
  if (active == w) active = nullptr;
  if (capture == w) capture = nullptr;
}

void pfw_focus_reset(void) { active = focus = capture = nullptr; }

PF_HWND pf_get_focus(void) { return handle_of(focus); }

PF_HWND pf_set_focus(PF_HWND hwnd) {
  PF_HWND old = handle_of(focus);
  if (!hwnd) {
    move_focus(nullptr);
    return old;
  }
  PfWindow *w = pfw_get(hwnd, "SetFocus");
  if (!w || w->is_desktop || !pfw_takes_input(w)) return nullptr;
  PfWindow *top = pfw_top_level(w);
  if (top != active) {
    pfw_activate(top, PF_WA_ACTIVE);
    // The activation handlers may have destroyed the window or activated another one; the focus is
    // then left as they set it.
    if (!(w = pfw_live(hwnd)) || pfw_top_level(w) != active) return old;
  }
  move_focus(w);
  return old;
}

PF_HWND pf_get_active_window(void) { return handle_of(active); }

PF_HWND pf_set_active_window(PF_HWND hwnd) {
  PF_HWND old = handle_of(active);
  PfWindow *w = nullptr;
  if (hwnd && !(w = pfw_get(hwnd, "SetActiveWindow"))) return nullptr;
  pfw_activate(w, PF_WA_ACTIVE);
  return old;
}

PF_BOOL pf_enable_window(PF_HWND hwnd, PF_BOOL enable) {
  PfWindow *w = pfw_get(hwnd, "EnableWindow");
  if (!w) return 0;
  bool was_disabled = w->style & PF_WS_DISABLED;
  if (enable) {
    if (!was_disabled) return 0;
    w->style &= ~PF_WS_DISABLED;
  } else {
    if (was_disabled) return 1;
    // Sent while the window is still enabled; the default procedure answers it by releasing a
    // capture held inside the window.
    pfw_send(w, PF_WM_CANCELMODE, 0, 0);
    if (!(w = pfw_live(hwnd))) return 0;
    w->style |= PF_WS_DISABLED;
    if (focus && pfw_within(w, focus)) move_focus(nullptr);
    if (capture && pfw_within(w, capture)) pf_release_capture();
    if (!(w = pfw_live(hwnd))) return 0;
  }
  pfw_notify(w, PF_WINDOW_ENABLED);
  pfw_send(w, PF_WM_ENABLE, enable ? 1 : 0, 0);
  return was_disabled;
}

// Looks only at the window's own style, so a child of a disabled parent still counts as enabled.
PF_BOOL pf_is_window_enabled(PF_HWND hwnd) {
  PfWindow *w = pfw_live(hwnd);
  return w && !(w->style & PF_WS_DISABLED);
}

PF_HWND pf_get_capture(void) { return handle_of(capture); }

PF_HWND pf_set_capture(PF_HWND hwnd) {
  PF_HWND old = handle_of(capture);
  if (!hwnd) {
    pf_release_capture();
    return old;
  }
  PfWindow *w = pfw_get(hwnd, "SetCapture");
  if (!w) return nullptr;
  PfWindow *previous = capture;
  capture = w;
  if (previous && previous != w) pfw_send(previous, PF_WM_CAPTURECHANGED, 0, (PF_LPARAM)hwnd);
  return old;
}

// Cleared before the message, so a handler that releases again sends nothing more.
PF_BOOL pf_release_capture(void) {
  PfWindow *previous = capture;
  capture = nullptr;
  if (previous) pfw_send(previous, PF_WM_CAPTURECHANGED, 0, 0);
  return 1;
}
