// Drawing with pens and brushes: pixels, lines by the midpoint rule with the last pixel left
// out, the pen styles with their dash pattern running on across the corners of a polyline,
// wide pens, rectangles, polygons, ellipses, rounded rectangles, arcs and pies filled with
// the brush and framed with the pen, all through the context's mix mode; rectangle fills,
// inversions and the dotted focus frame.
#pragma once

#include "platform/types.h"

// Sets a pixel through the clip; returns the colour set, or -1 (as a colour) outside.
PF_COLORREF pf_set_pixel(PF_HDC hdc, int x, int y, PF_COLORREF colour);
// The colour of a pixel; PF_CLR_INVALID outside the image or the clip.
PF_COLORREF pf_get_pixel(PF_HDC hdc, int x, int y);

PF_BOOL pf_move_to_ex(PF_HDC hdc, int x, int y, PF_POINT *previous);
// A line from the current position to (x, y) without its last pixel; (x, y) becomes the
// current position.
PF_BOOL pf_line_to(PF_HDC hdc, int x, int y);
// Lines through n points, each without its last pixel; the dash pattern of a styled pen runs
// on from one line to the next.
PF_BOOL pf_polyline(PF_HDC hdc, const PF_POINT *points, int count);

// Calls back for every pixel of the line from (x1, y1) to (x2, y2) but the last, in order;
// the same pixels a one-pixel pen draws.
typedef void (*PF_LINEDDAPROC)(int x, int y, PF_LPARAM data);
PF_BOOL pf_line_dda(int x1, int y1, int x2, int y2, PF_LINEDDAPROC callback, PF_LPARAM data);

// Filled with the brush (alternate rule) and framed with the pen; the frame closes.
PF_BOOL pf_polygon(PF_HDC hdc, const PF_POINT *points, int count);
// Shapes inside the box (left, top) to (right, bottom), right and bottom excluded: the pen
// frames the box's edge pixels, the brush fills what lies inside. Without a pen the fill
// covers the box less its last column and row, as the window system does it.
PF_BOOL pf_rectangle(PF_HDC hdc, int left, int top, int right, int bottom);
PF_BOOL pf_ellipse(PF_HDC hdc, int left, int top, int right, int bottom);
// Corners cut by quarters of a corner_width x corner_height ellipse.
PF_BOOL pf_round_rect(PF_HDC hdc, int left, int top, int right, int bottom, int corner_width, int corner_height);
// The part of the ellipse's frame from the ray through (x_start, y_start) counterclockwise
// to the ray through (x_end, y_end); a pie also fills that sector and frames its two radii.
PF_BOOL pf_arc(PF_HDC hdc, int left, int top, int right, int bottom, int x_start, int y_start, int x_end, int y_end);
PF_BOOL pf_pie(PF_HDC hdc, int left, int top, int right, int bottom, int x_start, int y_start, int x_end, int y_end);

// Paints the rectangle with a brush (not the selected one), ignoring the mix mode.
int pf_fill_rect(PF_HDC hdc, const PF_RECT *rect, PF_HBRUSH brush);
// Inverts every pixel of the rectangle.
PF_BOOL pf_invert_rect(PF_HDC hdc, const PF_RECT *rect);
// Inverts every other pixel of the rectangle's edge (a dotted frame); drawn twice it is gone.
PF_BOOL pf_draw_focus_rect(PF_HDC hdc, const PF_RECT *rect);
