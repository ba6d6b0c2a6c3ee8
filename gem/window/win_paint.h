// Painting windows through their callbacks: the tool tree and the work area of a paint
// message or a scroll, the iconified box, and the off-screen bitmap of windows that keep one.
#pragma once

#include "gem/window/win_record.h"

// Paints the tool tree, then hands the rest of the clip (work coordinates) to wc_redraw.
void win_redraw_tools(WINDOW_RECORD *record, const GRECT *clip);
// The painter of scrolls: clears the area (unless the window paints its whole work area) and
// redraws it inside a clip bracket.
void win_scroll_painter(WINDOW_RECORD *record, const GRECT *area);
// The paint message of a window's record.
void win_paint(WINDOW_RECORD *record);
// Draws an iconified window: a box the size of the work area with the iconify object centred.
void win_paint_iconified(WINDOW_RECORD *record);
// The attach function that binds a sub-window to its host's window.
int win_attach_subwindow(WINDOW_RECORD *sub, WINDOW_RECORD *host, WORKSTATION *host_ws);
