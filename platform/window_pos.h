// Window geometry: window and client rectangles computed from the styles (borders, caption,
// menu bar, scroll bars), adjust-rectangle as the exact inverse of that, moving, sizing and
// z-order, the show states (minimised, maximised, restored, the start-up default), the
// mapping of points between windows, the hit test and the window under a point.
//
// Non-client sizes come from the metrics configuration: a sizing frame (WS_THICKFRAME) of 4,
// else a dialog frame of 3 (WS_DLGFRAME, so every captioned window, or WS_EX_DLGMODALFRAME),
// else a thin border of 1 (WS_BORDER); a caption of 23 when both caption bits are set; a menu
// bar of 20 for a top-level window with a menu; a client edge of 2 (WS_EX_CLIENTEDGE, plus 1
// for WS_EX_STATICEDGE); scroll bars of 17 (WS_VSCROLL on the right, WS_HSCROLL at the
// bottom). Adjust-rectangle counts the scroll bars too, so that a window made from it has
// exactly the client area asked for.
#pragma once

#include "platform/window.h"

enum {
  PF_SW_HIDE = 0,
  PF_SW_SHOWNORMAL = 1,
  PF_SW_SHOWMINIMIZED = 2,
  PF_SW_SHOWMAXIMIZED = 3,
  PF_SW_MAXIMIZE = 3,
  PF_SW_SHOWNOACTIVATE = 4,
  PF_SW_SHOW = 5,
  PF_SW_MINIMIZE = 6,
  PF_SW_SHOWMINNOACTIVE = 7,
  PF_SW_SHOWNA = 8,
  PF_SW_RESTORE = 9,
  PF_SW_SHOWDEFAULT = 10,
};

enum {
  PF_SWP_NOSIZE = 0x0001,
  PF_SWP_NOMOVE = 0x0002,
  PF_SWP_NOZORDER = 0x0004,
  PF_SWP_NOREDRAW = 0x0008,
  PF_SWP_NOACTIVATE = 0x0010,
  PF_SWP_FRAMECHANGED = 0x0020,
  PF_SWP_SHOWWINDOW = 0x0040,
  PF_SWP_HIDEWINDOW = 0x0080,
  PF_SWP_NOCOPYBITS = 0x0100,
  PF_SWP_NOOWNERZORDER = 0x0200,
  PF_SWP_NOSENDCHANGING = 0x0400,
  // Set by the layer in WM_WINDOWPOSCHANGED when the client area kept its size or place, and
  // when the window was minimised, maximised or restored.
  PF_SWP_NOCLIENTSIZE = 0x0800,
  PF_SWP_NOCLIENTMOVE = 0x1000,
  PF_SWP_DEFERERASE = 0x2000,
  PF_SWP_ASYNCWINDOWPOS = 0x4000,
  PF_SWP_STATECHANGED = 0x8000,
};

#define PF_HWND_TOP ((PF_HWND)(intptr_t)0)
#define PF_HWND_BOTTOM ((PF_HWND)(intptr_t)1)
#define PF_HWND_TOPMOST ((PF_HWND)(intptr_t)-1)
#define PF_HWND_NOTOPMOST ((PF_HWND)(intptr_t)-2)

// WM_SIZE kinds.
enum { PF_SIZE_RESTORED = 0, PF_SIZE_MINIMIZED = 1, PF_SIZE_MAXIMIZED = 2 };

// Hit-test codes of WM_NCHITTEST.
enum {
  PF_HTERROR = -2,
  PF_HTTRANSPARENT = -1,
  PF_HTNOWHERE = 0,
  PF_HTCLIENT = 1,
  PF_HTCAPTION = 2,
  PF_HTSYSMENU = 3,
  PF_HTSIZE = 4,
  PF_HTMENU = 5,
  PF_HTHSCROLL = 6,
  PF_HTVSCROLL = 7,
  PF_HTMINBUTTON = 8,
  PF_HTMAXBUTTON = 9,
  PF_HTLEFT = 10,
  PF_HTRIGHT = 11,
  PF_HTTOP = 12,
  PF_HTTOPLEFT = 13,
  PF_HTTOPRIGHT = 14,
  PF_HTBOTTOM = 15,
  PF_HTBOTTOMLEFT = 16,
  PF_HTBOTTOMRIGHT = 17,
  PF_HTBORDER = 18,
  PF_HTCLOSE = 20,
};

// Child-from-point flags.
enum { PF_CWP_ALL = 0, PF_CWP_SKIPINVISIBLE = 1, PF_CWP_SKIPDISABLED = 2, PF_CWP_SKIPTRANSPARENT = 4 };

// The record of WM_WINDOWPOSCHANGING (a procedure may change it) and WM_WINDOWPOSCHANGED.
struct PF_WINDOWPOS {
  PF_HWND hwnd;
  PF_HWND hwndInsertAfter;
  int x, y, cx, cy;
  PF_UINT flags;
};

// The start-up information: wShowWindow counts when dwFlags has STARTF_USESHOWWINDOW.
enum { PF_STARTF_USESHOWWINDOW = 0x00000001 };
struct PF_STARTUPINFO {
  uint32_t cb;
  uint32_t dwFlags;
  uint16_t wShowWindow;
};
void pf_get_startup_info(PF_STARTUPINFO *info);
// The host (or a test) sets the show command the program was started with.
void pf_set_startup_show_command(uint32_t flags, uint16_t show);

// Rectangles: the window rectangle in screen coordinates, the client rectangle from 0, 0.
PF_BOOL pf_get_window_rect(PF_HWND hwnd, PF_RECT *rect);
PF_BOOL pf_get_client_rect(PF_HWND hwnd, PF_RECT *rect);
// Grows a client rectangle to the window rectangle of the style (see above).
PF_BOOL pf_adjust_window_rect(PF_RECT *rect, uint32_t style, PF_BOOL menu);
PF_BOOL pf_adjust_window_rect_ex(PF_RECT *rect, uint32_t style, PF_BOOL menu, uint32_t ex_style);

PF_BOOL pf_set_window_pos(PF_HWND hwnd, PF_HWND insert_after, int x, int y, int cx, int cy, PF_UINT flags);
PF_BOOL pf_move_window(PF_HWND hwnd, int x, int y, int width, int height, PF_BOOL repaint);
PF_BOOL pf_bring_window_to_top(PF_HWND hwnd);
// Returns whether the window was visible before.
PF_BOOL pf_show_window(PF_HWND hwnd, int command);
PF_BOOL pf_is_window_visible(PF_HWND hwnd);  // the window and all its ancestors
PF_BOOL pf_is_iconic(PF_HWND hwnd);
PF_BOOL pf_is_zoomed(PF_HWND hwnd);
// Places the minimised children of a window in rows from the bottom left of its client area;
// returns the height of one row, 0 when there is none to place.
PF_UINT pf_arrange_iconic_windows(PF_HWND hwnd);

PF_BOOL pf_client_to_screen(PF_HWND hwnd, PF_POINT *point);
PF_BOOL pf_screen_to_client(PF_HWND hwnd, PF_POINT *point);
// Maps points from the client coordinates of one window (null: the screen) to another's;
// returns the offset packed as two signed 16-bit halves (x low), 0 on failure.
int pf_map_window_points(PF_HWND from, PF_HWND to, PF_POINT *points, PF_UINT count);

// The deepest visible window under a screen point; a disabled child stops the search at its
// parent, as input would.
PF_HWND pf_window_from_point(PF_POINT point);
// The child of parent that holds a point in parent's client coordinates; parent itself when
// no child does; null when the point lies outside parent.
PF_HWND pf_child_window_from_point(PF_HWND parent, PF_POINT point);
PF_HWND pf_child_window_from_point_ex(PF_HWND parent, PF_POINT point, PF_UINT flags);
