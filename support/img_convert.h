// Picture resolution converters: turn a picture of one Atari screen resolution (4 planes of
// 320 x 200, 2 of 640 x 200, 1 of 640 x 400) into another, dithering by brightness where the
// colours must go into fewer planes.
#pragma once

#include <cstdint>

#include "support/img.h"

// Brightness level (0 to 15) of each of the first 16 palette entries, the index into the
// dither patterns.
void img_dither_tables(const IMGDESC *desc, uint8_t levels[16]);

// Each converter takes src in the interleaved layout of desc's planes with line_bytes bytes
// a plane line and height lines, and writes the result into dst, which holds at least
// line_bytes rounded up to a multiple of 4, times height, times the source planes. The result
// lines have the layout img_set_layout computes from the new width. On success the
// descriptor's planes, width and height (and, where the conversion says so, palette) are set
// and the result is 1; 0 when nothing was converted, the descriptor unchanged.
int img_conv_4to1(uint8_t *dst, const uint8_t *src, IMGDESC *desc, int line_bytes, int height);
int img_conv_4to2(uint8_t *dst, const uint8_t *src, IMGDESC *desc, int line_bytes, int height);
int img_conv_2to1(uint8_t *dst, const uint8_t *src, IMGDESC *desc, int line_bytes, int height);
int img_conv_2to4(uint8_t *dst, const uint8_t *src, IMGDESC *desc, int line_bytes, int height);
int img_conv_1to2(uint8_t *dst, const uint8_t *src, IMGDESC *desc, int line_bytes, int height);
int img_conv_1to4(uint8_t *dst, const uint8_t *src, IMGDESC *desc, int line_bytes, int height);
