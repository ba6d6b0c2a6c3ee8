// Fill patterns of the VDI: 38 indexes, of which 0 paints white, 7 is solid and 37 has no
// bitmap; the others are 16x16 monochrome pattern bitmaps. Which brush a fill takes.
#pragma once

#include <cstdint>

enum { VDI_PATTERN_COUNT = 38, VDI_PATTERN_BITMAPS = 37, VDI_PATTERN_SOLID = 7 };

// The sixteen rows of the bitmap of pattern 0 to 36, top row first, leftmost pixel in the top
// bit, stored inverted as the platform's pattern brushes take them: a 0 bit takes the fill
// colour, a 1 bit the background colour. Null for any other index.
const uint16_t *vdi_pattern_rows(int pattern);

// The brush of a fill with a pattern and a colour index (taken modulo 256).
enum VDI_BRUSH_KIND {
  VDI_BRUSH_NONE,     // the fill paints nothing (patterns above 37)
  VDI_BRUSH_WHITE,    // the stock white brush
  VDI_BRUSH_BLACK,    // the stock black brush
  VDI_BRUSH_SOLID,    // a new solid brush of the colour, deleted after the fill
  VDI_BRUSH_PATTERN,  // the pattern brush of the index, 0 bits in the colour
};
VDI_BRUSH_KIND vdi_brush_kind(int pattern, int colour);
