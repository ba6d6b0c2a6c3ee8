// Messages and the message queue: the window system's message numbers, the message record,
// sending (a direct call of the window procedure), posting, getting and peeking in the
// window system's order, translating keys into characters, dispatching, the quit message,
// and the hooks through which a host waits for input and a test watches the traffic.
//
// Order of get and peek: posted messages first, then a pending quit, then input (keys and
// mouse), then a paint message made up for a window with an update region when nothing else
// waits, then the timer that is due first. A quit, once posted, stays pending for every later
// get and peek: a nested loop that ends on it leaves it for each outer loop.
#pragma once

#include "platform/types.h"

enum {
  PF_WM_NULL = 0x0000,
  PF_WM_CREATE = 0x0001,
  PF_WM_DESTROY = 0x0002,
  PF_WM_MOVE = 0x0003,
  PF_WM_SIZE = 0x0005,
  PF_WM_ACTIVATE = 0x0006,
  PF_WM_SETFOCUS = 0x0007,
  PF_WM_KILLFOCUS = 0x0008,
  PF_WM_ENABLE = 0x000A,
  PF_WM_SETREDRAW = 0x000B,
  PF_WM_SETTEXT = 0x000C,
  PF_WM_GETTEXT = 0x000D,
  PF_WM_GETTEXTLENGTH = 0x000E,
  PF_WM_PAINT = 0x000F,
  PF_WM_CLOSE = 0x0010,
  PF_WM_QUERYENDSESSION = 0x0011,
  PF_WM_QUIT = 0x0012,
  PF_WM_QUERYOPEN = 0x0013,
  PF_WM_ERASEBKGND = 0x0014,
  PF_WM_SYSCOLORCHANGE = 0x0015,
  PF_WM_ENDSESSION = 0x0016,
  PF_WM_SHOWWINDOW = 0x0018,
  PF_WM_ACTIVATEAPP = 0x001C,
  PF_WM_FONTCHANGE = 0x001D,
  PF_WM_CANCELMODE = 0x001F,
  PF_WM_SETCURSOR = 0x0020,
  PF_WM_MOUSEACTIVATE = 0x0021,
  PF_WM_CHILDACTIVATE = 0x0022,
  PF_WM_GETMINMAXINFO = 0x0024,
  PF_WM_SETFONT = 0x0030,
  PF_WM_GETFONT = 0x0031,
  PF_WM_WINDOWPOSCHANGING = 0x0046,
  PF_WM_WINDOWPOSCHANGED = 0x0047,
  PF_WM_CONTEXTMENU = 0x007B,
  PF_WM_GETICON = 0x007F,
  PF_WM_SETICON = 0x0080,
  PF_WM_NCCREATE = 0x0081,
  PF_WM_NCDESTROY = 0x0082,
  PF_WM_NCCALCSIZE = 0x0083,
  PF_WM_NCHITTEST = 0x0084,
  PF_WM_NCPAINT = 0x0085,
  PF_WM_NCACTIVATE = 0x0086,
  PF_WM_NCMOUSEMOVE = 0x00A0,
  PF_WM_NCLBUTTONDOWN = 0x00A1,
  PF_WM_NCLBUTTONUP = 0x00A2,
  PF_WM_NCLBUTTONDBLCLK = 0x00A3,
  PF_WM_NCRBUTTONDOWN = 0x00A4,
  PF_WM_NCRBUTTONUP = 0x00A5,
  PF_WM_NCRBUTTONDBLCLK = 0x00A6,
  PF_WM_NCMBUTTONDOWN = 0x00A7,
  PF_WM_NCMBUTTONUP = 0x00A8,
  PF_WM_NCMBUTTONDBLCLK = 0x00A9,
  PF_WM_KEYFIRST = 0x0100,
  PF_WM_KEYDOWN = 0x0100,
  PF_WM_KEYUP = 0x0101,
  PF_WM_CHAR = 0x0102,
  PF_WM_DEADCHAR = 0x0103,  // never generated: the host delivers composed characters
  PF_WM_SYSKEYDOWN = 0x0104,
  PF_WM_SYSKEYUP = 0x0105,
  PF_WM_SYSCHAR = 0x0106,
  PF_WM_SYSDEADCHAR = 0x0107,  // never generated
  PF_WM_KEYLAST = 0x0108,
  PF_WM_INITDIALOG = 0x0110,
  PF_WM_COMMAND = 0x0111,
  PF_WM_SYSCOMMAND = 0x0112,
  PF_WM_TIMER = 0x0113,
  PF_WM_HSCROLL = 0x0114,
  PF_WM_VSCROLL = 0x0115,
  PF_WM_INITMENU = 0x0116,
  PF_WM_INITMENUPOPUP = 0x0117,
  PF_WM_MENUSELECT = 0x011F,
  PF_WM_MENUCHAR = 0x0120,
  PF_WM_ENTERIDLE = 0x0121,
  PF_WM_MOUSEFIRST = 0x0200,
  PF_WM_MOUSEMOVE = 0x0200,
  PF_WM_LBUTTONDOWN = 0x0201,
  PF_WM_LBUTTONUP = 0x0202,
  PF_WM_LBUTTONDBLCLK = 0x0203,
  PF_WM_RBUTTONDOWN = 0x0204,
  PF_WM_RBUTTONUP = 0x0205,
  PF_WM_RBUTTONDBLCLK = 0x0206,
  PF_WM_MBUTTONDOWN = 0x0207,
  PF_WM_MBUTTONUP = 0x0208,
  PF_WM_MBUTTONDBLCLK = 0x0209,
  PF_WM_MOUSEWHEEL = 0x020A,
  PF_WM_MOUSEHWHEEL = 0x020E,
  PF_WM_MOUSELAST = 0x020E,
  PF_WM_PARENTNOTIFY = 0x0210,
  PF_WM_ENTERMENULOOP = 0x0211,
  PF_WM_EXITMENULOOP = 0x0212,
  PF_WM_CAPTURECHANGED = 0x0215,
  PF_WM_MDICREATE = 0x0220,
  PF_WM_MDIDESTROY = 0x0221,
  PF_WM_MDIACTIVATE = 0x0222,
  PF_WM_MDIRESTORE = 0x0223,
  PF_WM_MDINEXT = 0x0224,
  PF_WM_MDIMAXIMIZE = 0x0225,
  PF_WM_MDITILE = 0x0226,
  PF_WM_MDICASCADE = 0x0227,
  PF_WM_MDIICONARRANGE = 0x0228,
  PF_WM_MDIGETACTIVE = 0x0229,
  PF_WM_MDISETMENU = 0x0230,
  PF_WM_ENTERSIZEMOVE = 0x0231,
  PF_WM_EXITSIZEMOVE = 0x0232,
  PF_WM_MDIREFRESHMENU = 0x0234,
  PF_WM_USER = 0x0400,
  PF_WM_APP = 0x8000,
};

// Peek flags.
enum { PF_PM_NOREMOVE = 0x0000, PF_PM_REMOVE = 0x0001, PF_PM_NOYIELD = 0x0002 };

// The window a message goes to every top-level window.
#define PF_HWND_BROADCAST ((PF_HWND)(uintptr_t)0xFFFF)

// One message. The key text is the layer's own: the characters (Unicode) the key of a key-down
// message produced, which translate-message turns into character messages.
struct PF_MSG {
  PF_HWND hwnd;
  PF_UINT message;
  PF_WPARAM wParam;
  PF_LPARAM lParam;
  uint32_t time;
  PF_POINT pt;
  uint32_t key_text[4];
};

// Calls the window procedure of hwnd at once and returns its result; 0 (last error set) for a
// stale handle. PF_HWND_BROADCAST sends to every top-level window and returns 0.
PF_LRESULT pf_send_message(PF_HWND hwnd, PF_UINT message, PF_WPARAM wParam, PF_LPARAM lParam);
// Queues a message for hwnd (null: for the program itself, with no window); 0 for a stale handle.
PF_BOOL pf_post_message(PF_HWND hwnd, PF_UINT message, PF_WPARAM wParam, PF_LPARAM lParam);
// Makes the quit message pending, with the exit code as its wParam.
void pf_post_quit_message(int exit_code);

// Takes the next message of the window (null: any; (PF_HWND)-1: only those without a window)
// in the number range (0, 0: all), waiting for input through the host when nothing waits.
// Returns 0 for the quit message, -1 for a stale window handle, else 1.
int pf_get_message(PF_MSG *msg, PF_HWND hwnd, PF_UINT first, PF_UINT last);
// The same without waiting: 1 with the message (removed with PF_PM_REMOVE), 0 when none waits.
// The host may first deliver input that it holds.
PF_BOOL pf_peek_message(PF_MSG *msg, PF_HWND hwnd, PF_UINT first, PF_UINT last, PF_UINT remove);
// Posts the character messages of a key-down message (WM_CHAR, or WM_SYSCHAR for a system key)
// from the text the key produced, in CP1252 ('?' for a character CP1252 lacks). Returns 1 for
// any key message, 0 for others.
PF_BOOL pf_translate_message(const PF_MSG *msg);
// Calls the window procedure of the message's window (or the timer procedure of a WM_TIMER
// whose lParam names one) and returns its result.
PF_LRESULT pf_dispatch_message(const PF_MSG *msg);

// Time (clock milliseconds) and cursor position (screen, packed as two signed 16-bit halves)
// of the last message taken from the queue.
int32_t pf_get_message_time(void);
uint32_t pf_get_message_pos(void);

// The name of a message number ("WM_CREATE"), or null for one the layer does not know.
const char *pf_message_name(PF_UINT message);

// Nesting of message loops: 1 while no message is being dispatched, 2 inside the dispatch of
// one message (a modal loop there waits at depth 2), and so on.
int pf_message_loop_depth(void);

// The host's wait: called by get-message when nothing waits; it returns when input may have
// arrived or the deadline (clock time of the next timer, -1 for none) has passed. 0 means
// nothing will ever arrive: the layer then makes the quit message pending so loops end.
typedef int (*PF_WAIT_HOOK)(int64_t deadline, int depth);
PF_WAIT_HOOK pf_set_wait_hook(PF_WAIT_HOOK hook);
// The host's pump: delivers the input it holds without waiting. Peek calls it when nothing
// waits, and the asynchronous key and cursor queries call it, so a polling loop sees input.
typedef void (*PF_PUMP_HOOK)(void);
PF_PUMP_HOOK pf_set_pump_hook(PF_PUMP_HOOK hook);
void pf_pump_input(void);

// Watches every message the layer hands to a window procedure: sent (kind 0) or dispatched
// from the queue (kind 1).
enum { PF_TRACE_SENT = 0, PF_TRACE_DISPATCHED = 1 };
typedef void (*PF_TRACE_HOOK)(PF_HWND hwnd, PF_UINT message, PF_WPARAM wParam, PF_LPARAM lParam, int kind);
PF_TRACE_HOOK pf_set_trace_hook(PF_TRACE_HOOK hook);

// Empties the queues and forgets a pending quit (the test kit, between tests).
void pf_queue_reset(void);
