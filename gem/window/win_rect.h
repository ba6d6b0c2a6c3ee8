// The rectangles of a window (outer, work, a proposed size), conversions between work and
// screen coordinates, the window under a point, and redrawing parts of windows.
//
// Work coordinates are relative to the workstation's origin (the client area's top-left
// corner for a window of its own, its place in the parent for a sub-window); the drawing
// rectangle and every rectangle handed to wc_redraw are in work coordinates. Redraw requests
// take screen rectangles, as GEM's redraw messages do.
#pragma once

#include <cstdint>

#include "gem/window/win_record.h"

GRECT *win_get_outer(WINDOW_RECORD *record, GRECT *rect);
GRECT *win_get_rect(WINDOW_RECORD *record, GRECT *rect);
// Lays out the work area and gives the drawing rectangle; all zero when the window is closed.
GRECT *win_get_work(WINDOW_RECORD *record, GRECT *rect);
// Adjusts a proposed size (width and height only) through the tool layout and the
// wc_calc_work and wc_size_adjust slots; the differences are set to 0.
void win_size_work(WINDOW_RECORD *record, GRECT *size, int flags, int16_t *dx, int16_t *dy);
// Direction 1 converts work coordinates to screen coordinates, 0 the reverse.
void win_to_screen(WORKSTATION *ws, int x, int y, int16_t *x_out, int16_t *y_out, int direction);
// The record whose own window lies under a screen point, with the point in its work
// coordinates; null elsewhere.
WINDOW_RECORD *win_find(int x, int y, int16_t *x_out, int16_t *y_out);
// b becomes the smallest rectangle holding a and b (a when b is empty).
void grect_union(const GRECT *a, GRECT *b);
// The work area of an open window on the screen.
GRECT *win_work_on_screen(WINDOW_RECORD *record, GRECT *rect);

void win_redraw_rect(WINDOW_RECORD *record, const GRECT *rect, int now);
void win_redraw_work(WINDOW_RECORD *record);
void win_redraw_frame(WINDOW_RECORD *record);
void win_redraw_each(void);
void win_update_all(void);
// Sets the tool tree of a window (the desktop's icon tree); with redraw the whole window is
// painted again at once. Does nothing and gives 0 while the desktop is a window of its own.
int win_set_tree(WINDOW_RECORD *record, OBJECT *tree, int redraw);
// wc_tools when the window has a tool tree, else -1.
int win_tools_layout(WINDOW_RECORD *record);
