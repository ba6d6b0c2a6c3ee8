// Drawing primitives of the VDI on a workstation: polylines (plain and with arrow heads),
// polygons, pixels, rectangles (cleared, filled, inverted, dimmed, framed, rounded),
// ellipses, the XOR focus frame of rubber bands and drag outlines, the 3D bevel of bar items
// and the scrolling of a rectangle. Coordinates are relative to the work area.
#pragma once

#include "gem/vdi/workstation.h"

// Points are pairs of x, y.
void vdi_polyline(WORKSTATION *ws, const int16_t *points, int n);
// At most 64 points; more draw nothing. The outline is the current pen.
void vdi_fill_polygon(WORKSTATION *ws, const int16_t *points, int n, int pattern, int colour);
// A line x1, y1, x2, y2 with filled arrow heads: flag 1 at the start, 2 at the end.
void vdi_arrow_line(WORKSTATION *ws, const int16_t *line, int flags);
void vdi_pixels(WORKSTATION *ws, const int16_t *points, int n, int colour);

void vdi_clear_rect(WORKSTATION *ws, const GRECT *rect);
void vdi_fill_rect(WORKSTATION *ws, const GRECT *rect, int pattern, int colour);
// Width and height may be negative: the corners are put in order first.
void vdi_invert_rect(WORKSTATION *ws, const GRECT *rect);
// The disabled look: the grey brush ORed over the rectangle.
void vdi_dim_rect(WORKSTATION *ws, const GRECT *rect);
void vdi_frame_rect(WORKSTATION *ws, const GRECT *rect);
// A rounded frame in the current pen, corners of an 8 by 8 ellipse, not filled.
void vdi_rbox(WORKSTATION *ws, const GRECT *rect);
void vdi_ellipse(WORKSTATION *ws, const GRECT *rect, int filled, int pattern, int colour);
// The XOR focus frame on the screen; drawn twice it is gone. Width and height may be
// negative: the frame then extends left of x or above y.
void vdi_xor_frame(WORKSTATION *ws, const GRECT *rect);
// Flags: 1 pressed, 2 fill the rectangle first, 4 black outline first.
void vdi_bevel(WORKSTATION *ws, const GRECT *rect, int thickness, int flags);
// Draws an area given in work coordinates.
typedef void (*VDI_REDRAW_FN)(void *user, const GRECT *area);
// Moves the contents of a rectangle of the work area by dx, dy and has the uncovered part
// redrawn; a move of at least the rectangle's size redraws it whole.
void vdi_scroll_rect(WORKSTATION *ws, int dx, int dy, const GRECT *rect, VDI_REDRAW_FN redraw, void *user);
