// Raster-code blits: the pattern blit (brush and destination) and the bit blit (brush,
// source and destination), any of the 256 ternary raster codes, between colour and
// monochrome images.
#pragma once

#include "platform/types.h"

// Named raster codes; any other code works the same way, by the index in its bits 16 to 23.
enum : uint32_t {
  PF_BLACKNESS = 0x00000042,
  PF_NOTSRCERASE = 0x001100A6,
  PF_NOTSRCCOPY = 0x00330008,
  PF_SRCERASE = 0x00440328,
  PF_DSTINVERT = 0x00550009,
  PF_PATINVERT = 0x005A0049,
  PF_SRCINVERT = 0x00660046,
  PF_SRCAND = 0x008800C6,
  PF_MERGEPAINT = 0x00BB0226,
  PF_MERGECOPY = 0x00C000CA,
  PF_SRCCOPY = 0x00CC0020,
  PF_SRCPAINT = 0x00EE0086,
  PF_PATCOPY = 0x00F00021,
  PF_PATPAINT = 0x00FB0A09,
  PF_WHITENESS = 0x00FF0062,
};

// The selected brush combined with the rectangle; a negative width or height extends the
// rectangle to the left or upwards. A code that reads a source is refused.
PF_BOOL pf_pat_blt(PF_HDC hdc, int x, int y, int width, int height, uint32_t rop);
// The source context's pixels from (x_source, y_source) combined with the destination
// rectangle and the destination's brush. Monochrome into colour: 0 bits take the
// destination's text colour, 1 bits its background colour; colour into monochrome: pixels of
// the source's background colour become 1 bits, all others 0 bits. A code without a source
// needs no source context.
PF_BOOL pf_bit_blt(PF_HDC dest, int x, int y, int width, int height, PF_HDC source, int x_source, int y_source,
                   uint32_t rop);
