// Line styles, writing modes and arrow heads of the VDI: what the drawing calls take from the
// workstation's state before they draw.
#pragma once

#include <cstdint>

// A VDI line style (0 to 7; others are solid) as a platform pen style and the dash mask that
// the styled polylines step through, leftmost dash in the top bit.
struct VDI_LINE_STYLE {
  int pen_style;
  uint16_t mask;
};
VDI_LINE_STYLE vdi_line_style(int style);

// How a writing mode draws: the platform's binary raster operation and background mode.
// Mode 3 (XOR) takes the not-XOR operation over a white background (colour index 0).
struct VDI_WRITE_RULE {
  int rop2;
  int bk_mode;
};
VDI_WRITE_RULE vdi_write_rule(int mode, int bg_colour);

// The arrow head at a line end: the tip, the direction the line arrives in (from the other
// end to the tip), the four points of the filled head (tip, wing, wing, tip) and how far the
// line end moves back to the head's base.
struct VDI_ARROW_HEAD {
  int16_t points[8];
  int16_t move_x;
  int16_t move_y;
};
VDI_ARROW_HEAD vdi_arrow_head(int tip_x, int tip_y, int dx, int dy);
