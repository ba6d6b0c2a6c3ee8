// Text: writing with the selected font in the text colour (on the background colour in the
// opaque background mode), text in a rectangle with alignment and '&' underlining, and
// text extents. Texts are byte strings: the system face shows the Atari character set as
// it is, other faces read CP1252 (CP437 for an OEM request).
#pragma once

#include "platform/types.h"

// Formats of pf_draw_text.
enum {
  PF_DT_TOP = 0x0000,
  PF_DT_LEFT = 0x0000,
  PF_DT_CENTER = 0x0001,
  PF_DT_RIGHT = 0x0002,
  PF_DT_VCENTER = 0x0004,
  PF_DT_BOTTOM = 0x0008,
  PF_DT_SINGLELINE = 0x0020,
  PF_DT_NOCLIP = 0x0100,
  PF_DT_NOPREFIX = 0x0800,
};

// Writes n bytes with the top-left corner of the first cell at (x, y).
PF_BOOL pf_text_out(PF_HDC hdc, int x, int y, const char *text, int count);
// The width of n bytes and the font's height.
PF_BOOL pf_get_text_extent_point32(PF_HDC hdc, const char *text, int count, PF_SIZE *size);
// Writes text (count -1: up to its terminator) inside the rectangle: lines broken at line
// ends unless PF_DT_SINGLELINE; each line placed left, centred or right; the block at the
// top, centred or at the bottom; clipped to the rectangle unless PF_DT_NOCLIP. Unless
// PF_DT_NOPREFIX, '&' underlines the character after it and "&&" writes one '&'. Returns
// the height of the text, measured from the rectangle's top when it is centred or at the
// bottom; 0 on failure.
int pf_draw_text(PF_HDC hdc, const char *text, int count, PF_RECT *rect, unsigned format);
