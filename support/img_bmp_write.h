// BMP and ICO writers: build the headers, palettes and pixel rows of Windows bitmaps and
// one-image icons in memory from interleaved planar pictures of 1, 4 or 8 planes.
#pragma once

#include <cstdint>

#include "support/img.h"

// Header length (54 + 4 * colours), or 0 for a depth without rows or when memory runs out.
// A null *buffer gets a new block of header length + pixel-data size bytes (mem_alloc).
uint32_t bmp_write_header(uint8_t **buffer, IMGDESC *desc);
uint8_t *bmp_write_palette(uint8_t *out, const IMGDESC *desc);
// Bytes of pixel data written at buffer + data offset, or 0 for planes other than 1, 4, 8.
uint32_t bmp_write_pixels(uint8_t *buffer, const uint8_t *pixels, IMGDESC *desc, int update);
// Writes the 62-byte icon header and the palette; returns 62 + 4 * colours.
uint32_t img_write_ico_header(uint8_t *out, const IMGDESC *desc);
void img_write_ico_pixels(uint8_t *buffer, const uint8_t *pixels, IMGDESC *desc);
