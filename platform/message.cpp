// Messages: sending (a direct call of the window procedure), dispatching, the trace hook, the
// nesting depth of message loops and the names of message numbers.
#include "platform/message.h"

#include "platform/timer.h"
#include "platform/window_internal.h"

namespace {

// One hook at a time, null when nobody watches.
PF_TRACE_HOOK trace_hook = nullptr;
// Raised only while pf_dispatch_message runs a procedure; a plain send leaves it alone, however
// deeply sends nest.
int dispatch_depth = 0;

struct MessageName {
  PF_UINT message;
  const char *name;
};

// Builds number and text from one word, so they cannot drift apart: NAME(WM_SIZE) becomes {
// PF_WM_SIZE, "WM_SIZE" }.
#define NAME(message) \
  { PF_##message, #message }
// clang-format off
const MessageName message_names[] = {
    NAME(WM_NULL), NAME(WM_CREATE), NAME(WM_DESTROY), NAME(WM_MOVE), NAME(WM_SIZE),
    NAME(WM_ACTIVATE), NAME(WM_SETFOCUS), NAME(WM_KILLFOCUS), NAME(WM_ENABLE),
    NAME(WM_SETREDRAW), NAME(WM_SETTEXT), NAME(WM_GETTEXT), NAME(WM_GETTEXTLENGTH),
    NAME(WM_PAINT), NAME(WM_CLOSE), NAME(WM_QUERYENDSESSION), NAME(WM_QUIT), NAME(WM_QUERYOPEN),
    NAME(WM_ERASEBKGND), NAME(WM_SYSCOLORCHANGE), NAME(WM_ENDSESSION), NAME(WM_SHOWWINDOW),
    NAME(WM_ACTIVATEAPP), NAME(WM_FONTCHANGE), NAME(WM_CANCELMODE), NAME(WM_SETCURSOR),
    NAME(WM_MOUSEACTIVATE), NAME(WM_CHILDACTIVATE), NAME(WM_GETMINMAXINFO), NAME(WM_SETFONT),
    NAME(WM_GETFONT), NAME(WM_WINDOWPOSCHANGING), NAME(WM_WINDOWPOSCHANGED), NAME(WM_CONTEXTMENU),
    NAME(WM_GETICON), NAME(WM_SETICON), NAME(WM_NCCREATE), NAME(WM_NCDESTROY),
    NAME(WM_NCCALCSIZE), NAME(WM_NCHITTEST), NAME(WM_NCPAINT), NAME(WM_NCACTIVATE),
    NAME(WM_NCMOUSEMOVE), NAME(WM_NCLBUTTONDOWN), NAME(WM_NCLBUTTONUP), NAME(WM_NCLBUTTONDBLCLK),
    NAME(WM_NCRBUTTONDOWN), NAME(WM_NCRBUTTONUP), NAME(WM_NCRBUTTONDBLCLK),
    NAME(WM_NCMBUTTONDOWN), NAME(WM_NCMBUTTONUP), NAME(WM_NCMBUTTONDBLCLK), NAME(WM_KEYDOWN),
    NAME(WM_KEYUP), NAME(WM_CHAR), NAME(WM_DEADCHAR), NAME(WM_SYSKEYDOWN), NAME(WM_SYSKEYUP),
    NAME(WM_SYSCHAR), NAME(WM_SYSDEADCHAR), NAME(WM_INITDIALOG), NAME(WM_COMMAND),
    NAME(WM_SYSCOMMAND), NAME(WM_TIMER), NAME(WM_HSCROLL), NAME(WM_VSCROLL), NAME(WM_INITMENU),
    NAME(WM_INITMENUPOPUP), NAME(WM_MENUSELECT), NAME(WM_MENUCHAR), NAME(WM_ENTERIDLE),
    NAME(WM_MOUSEMOVE), NAME(WM_LBUTTONDOWN), NAME(WM_LBUTTONUP), NAME(WM_LBUTTONDBLCLK),
    NAME(WM_RBUTTONDOWN), NAME(WM_RBUTTONUP), NAME(WM_RBUTTONDBLCLK), NAME(WM_MBUTTONDOWN),
    NAME(WM_MBUTTONUP), NAME(WM_MBUTTONDBLCLK), NAME(WM_MOUSEWHEEL), NAME(WM_MOUSEHWHEEL),
    NAME(WM_PARENTNOTIFY), NAME(WM_ENTERMENULOOP), NAME(WM_EXITMENULOOP), NAME(WM_CAPTURECHANGED),
    NAME(WM_MDICREATE), NAME(WM_MDIDESTROY), NAME(WM_MDIACTIVATE), NAME(WM_MDIRESTORE),
    NAME(WM_MDINEXT), NAME(WM_MDIMAXIMIZE), NAME(WM_MDITILE), NAME(WM_MDICASCADE),
    NAME(WM_MDIICONARRANGE), NAME(WM_MDIGETACTIVE), NAME(WM_MDISETMENU), NAME(WM_ENTERSIZEMOVE),
    NAME(WM_EXITSIZEMOVE), NAME(WM_MDIREFRESHMENU),
};
// clang-format on
#undef NAME

// Common last step of sending and dispatching. The hook runs before the procedure, so a message is
// traced ahead of those its procedure sends in turn. A window without a procedure answers 0.
PF_LRESULT deliver(PfWindow *w, PF_UINT message, PF_WPARAM wParam, PF_LPARAM lParam, int kind) {
  if (trace_hook) trace_hook(w->hwnd, message, wParam, lParam, kind);
  // Read after the hook has returned, so a procedure the hook replaced is already in effect.
  PF_WNDPROC proc = w->proc;
  return proc ? proc(w->hwnd, message, wParam, lParam) : 0;
}

}  // namespace

PF_LRESULT pf_send_message(PF_HWND hwnd, PF_UINT message, PF_WPARAM wParam, PF_LPARAM lParam) {
  if (hwnd == PF_HWND_BROADCAST) {
    // Each handle is looked up again just before delivery, because the procedure of an earlier
    // window may have destroyed a later one. The individual results are dropped.
    for (PF_HWND top : pfw_children_of(pfw_desktop()))
      if (PfWindow *w = pfw_live(top)) deliver(w, message, wParam, lParam, PF_TRACE_SENT);
    return 0;
  }
  PfWindow *w = pfw_get(hwnd, "SendMessage");
  return w ? deliver(w, message, wParam, lParam, PF_TRACE_SENT) : 0;
}

PF_LRESULT pf_dispatch_message(const PF_MSG *msg) {
  if (!msg) return 0;
  // A timer message with lParam 0 has no procedure of its own and goes on to the window like any
  // other message.
  if (msg->message == PF_WM_TIMER && msg->lParam) {
    // Only a procedure that a live timer was set with is called, never an arbitrary pointer.
    PF_TIMERPROC proc = (PF_TIMERPROC)msg->lParam;
    // A timer message can still be waiting when its timer is gone; it is then dropped with result
    // 0.
    if (!pft_has_proc(msg->hwnd, msg->wParam, proc)) return 0;
    dispatch_depth++;
    // Called directly and not through deliver, so the trace hook does not see it.
    proc(msg->hwnd, PF_WM_TIMER, msg->wParam, msg->time);
    dispatch_depth--;
    return 0;
  }
  // This comes after the timer branch, so a timer procedure can run without a window, while other
  // messages without one are dropped.
  if (!msg->hwnd) return 0;
  PfWindow *w = pfw_get(msg->hwnd, "DispatchMessage");
  if (!w) return 0;
  // Raised around the call so that a modal loop started inside the procedure sees depth 2, or 3 if
  // it dispatches a message that starts another loop.
  dispatch_depth++;
  PF_LRESULT result = deliver(w, msg->message, msg->wParam, msg->lParam, PF_TRACE_DISPATCHED);
  dispatch_depth--;
  return result;
}

// Numbers that share a value get the name listed in the table: 0x0100 is WM_KEYDOWN, as
// PF_WM_KEYFIRST is not listed. PF_WM_USER and unlisted numbers give null.
const char *pf_message_name(PF_UINT message) {
  for (const MessageName &entry : message_names)
    if (entry.message == message) return entry.name;
  return nullptr;
}

// Counts the outermost loop as well, hence one more than the number of dispatches in progress.
int pf_message_loop_depth(void) { return dispatch_depth + 1; }
int pfq_dispatch_depth(void) { return dispatch_depth; }

// Returns the hook it replaces, so a temporary watcher can put it back; null turns tracing off.
PF_TRACE_HOOK pf_set_trace_hook(PF_TRACE_HOOK hook) {
  PF_TRACE_HOOK previous = trace_hook;
  trace_hook = hook;
  return previous;
}
