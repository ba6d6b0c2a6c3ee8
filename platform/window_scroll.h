// The scroll bars of windows: each window with WS_HSCROLL or WS_VSCROLL (or whose bar a call
// sets up) holds a scroll-bar record per bar (scrollbar.h). Showing or hiding a bar sets or
// clears the style bit and gives its room to the client area, with the WM_SIZE that follows,
// as the window system does. The host reports what the user does to a bar; the window gets
// the scroll messages of it at once.
#pragma once

#include "platform/scrollbar.h"
#include "platform/types.h"

// SB_HORZ or SB_VERT of a window (SB_CTL, a scroll-bar control window, is not offered). A
// redraw flag of 0 leaves the presentation for later. Failures (a bad window or bar) give 0.
int32_t pf_set_scroll_info(PF_HWND hwnd, int bar, const PF_SCROLLINFO *info, PF_BOOL redraw);
PF_BOOL pf_get_scroll_info(PF_HWND hwnd, int bar, PF_SCROLLINFO *info);
int32_t pf_set_scroll_pos(PF_HWND hwnd, int bar, int32_t pos, PF_BOOL redraw);  // the position before
int32_t pf_get_scroll_pos(PF_HWND hwnd, int bar);
PF_BOOL pf_set_scroll_range(PF_HWND hwnd, int bar, int32_t min, int32_t max, PF_BOOL redraw);
PF_BOOL pf_get_scroll_range(PF_HWND hwnd, int bar, int32_t *min, int32_t *max);
// Shows or hides SB_HORZ, SB_VERT or SB_BOTH.
PF_BOOL pf_show_scroll_bar(PF_HWND hwnd, int bar, PF_BOOL show);

// For the host and the test kit: a window's bar as it stands (null for a bad window or bar),
// and a user's action on it, which sends WM_HSCROLL or WM_VSCROLL with each scroll code
// (the thumb position in the high word for the thumb codes, lParam 0). 0 when nothing was sent.
const PF_SCROLLBAR *pf_window_scroll_bar(PF_HWND hwnd, int bar);
int pf_scroll_bar_user_action(PF_HWND hwnd, int bar, PF_SCROLL_ACTION action, int32_t pos);

// Forgets a window's bars (the window is being freed).
void pf_scroll_forget_window(PF_HWND hwnd);
