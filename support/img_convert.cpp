// Picture resolution converters between the three Atari screen resolutions, pixel by pixel:
// each result pixel takes its colour index from the source pixels it covers, through an
// ordered 4-line brightness dither where colours go into fewer planes.
#include "support/img_convert.h"

#include <cstring>

namespace {

// Dither patterns by brightness level, one byte for each line of a repeating 4-line block;
// the leftmost pixel is bit 7.
// clang-format off
const uint8_t dither_pattern[16][4] = {
    {0x00, 0x00, 0x00, 0x00}, {0x88, 0x00, 0x00, 0x00}, {0x88, 0x00, 0x22, 0x00},
    {0x88, 0x00, 0xAA, 0x00}, {0xAA, 0x00, 0xAA, 0x00}, {0xAA, 0x44, 0xAA, 0x44},
    {0xAA, 0x44, 0xAA, 0x11}, {0xAA, 0x44, 0xAA, 0x55}, {0xAA, 0x55, 0xAA, 0x55},
    {0x55, 0xBB, 0x55, 0xEE}, {0x55, 0xBB, 0x55, 0xFF}, {0x55, 0xFF, 0x55, 0xFF},
    {0x77, 0xFF, 0x55, 0xFF}, {0x77, 0xFF, 0xDD, 0xFF}, {0x77, 0xFF, 0xFF, 0xFF},
    {0xFF, 0xFF, 0xFF, 0xFF},
};
// clang-format on

// The grey ramp that 1 plane becomes in 4 planes: the colour index counts the set pixels of a
// 2 x 2 block.
// clang-format off
const uint8_t block_palette_words[32] = {
    0x07, 0x77, 0x03, 0x33, 0x03, 0x33, 0x04, 0x44, 0x03, 0x33, 0x04, 0x44, 0x04, 0x44, 0x06, 0x66,
    0x03, 0x33, 0x04, 0x44, 0x04, 0x44, 0x06, 0x66, 0x04, 0x44, 0x06, 0x66, 0x06, 0x66, 0x00, 0x00,
};
// clang-format on

struct SOURCE {
  const uint8_t *bytes;
  uint64_t line;  // bytes of one line over all planes
  int planes;
  uint8_t levels[16];
};

int colour_at(const SOURCE &s, uint64_t x, uint64_t y) {
  const uint8_t *group = s.bytes + y * s.line + (x / 16) * 2 * s.planes + (x % 16) / 8;
  const uint8_t bit = static_cast<uint8_t>(0x80 >> (x % 8));
  int c = 0;
  for (int k = 0; k < s.planes; ++k)
    if (group[2 * k] & bit) c |= 1 << k;
  return c;
}

int dither_bit(const SOURCE &s, int colour, uint64_t x, uint64_t pattern_line) {
  return (dither_pattern[s.levels[colour & 15]][pattern_line % 4] >> (7 - x % 8)) & 1;
}

// The result colour index of result pixel (x, y).
typedef int (*PIXEL_FN)(const SOURCE &s, uint64_t x, uint64_t y);

int pixel_4to1(const SOURCE &s, uint64_t x, uint64_t y) { return dither_bit(s, colour_at(s, x / 2, y / 2), x, y); }

int pixel_2to1(const SOURCE &s, uint64_t x, uint64_t y) { return dither_bit(s, colour_at(s, x, y / 2), x, y); }

int pixel_4to2(const SOURCE &s, uint64_t x, uint64_t y) {
  int k = colour_at(s, x / 2, y);
  return dither_bit(s, k, x, 2 * y) | dither_bit(s, k, x, 2 * y + 1) << 1;
}

int pixel_1to2(const SOURCE &s, uint64_t x, uint64_t y) {
  return colour_at(s, x, 2 * y) | colour_at(s, x, 2 * y + 1) << 1;
}

int pixel_2to4(const SOURCE &s, uint64_t x, uint64_t y) {
  int a = colour_at(s, 2 * x, y);
  int b = colour_at(s, 2 * x + 1, y);
  return ((a >> 1) & 1) | (a & 1) << 1 | ((b >> 1) & 1) << 2 | (b & 1) << 3;
}

int pixel_1to4(const SOURCE &s, uint64_t x, uint64_t y) {
  return colour_at(s, 2 * x, 2 * y) | colour_at(s, 2 * x + 1, 2 * y) << 1 | colour_at(s, 2 * x, 2 * y + 1) << 2 |
         colour_at(s, 2 * x + 1, 2 * y + 1) << 3;
}

// How a converter changes the picture: plane counts, the scale of width and height
// (numerator / denominator), the least source line and height it needs, and its pixels.
struct CONVERSION {
  int from_planes;
  int to_planes;
  int width_mul;
  int width_div;
  int height_mul;
  int height_div;
  int min_line_bytes;
  int min_height;
  PIXEL_FN pixel;
};

const CONVERSION conv_4to1 = {4, 1, 2, 1, 2, 1, 2, 1, pixel_4to1};
const CONVERSION conv_4to2 = {4, 2, 2, 1, 1, 1, 2, 1, pixel_4to2};
const CONVERSION conv_2to1 = {2, 1, 1, 1, 2, 1, 2, 1, pixel_2to1};
// 32 source pixels make one result group: a line needs two words a plane.
const CONVERSION conv_2to4 = {2, 4, 1, 2, 1, 1, 4, 1, pixel_2to4};
const CONVERSION conv_1to2 = {1, 2, 1, 1, 1, 2, 2, 2, pixel_1to2};
const CONVERSION conv_1to4 = {1, 4, 1, 2, 1, 2, 2, 2, pixel_1to4};

int convert(const CONVERSION &c, uint8_t *dst, const uint8_t *src, IMGDESC *desc, int line_bytes, int height) {
  if (desc->planes != c.from_planes || line_bytes < c.min_line_bytes || height < c.min_height) return 0;
  // Only whole words of the source line hold pixels.
  uint64_t width = desc->width;
  const uint64_t line_pixels = static_cast<uint64_t>(line_bytes / 2) * 16;
  if (width > line_pixels) width = line_pixels;
  const uint64_t new_width = width * c.width_mul / c.width_div;
  const uint64_t new_height = static_cast<uint64_t>(height) * c.height_mul / c.height_div;
  if (new_width == 0 || new_height == 0 || new_width > UINT16_MAX || new_height > UINT16_MAX) return 0;

  SOURCE s{src, static_cast<uint64_t>(line_bytes) * c.from_planes, c.from_planes, {}};
  img_dither_tables(desc, s.levels);
  // The result lines are those img_set_layout computes from the new width, which always fit
  // the room the caller gives (line bytes rounded up to 4, times height and source planes).
  const uint64_t plane_line = (new_width + 15) / 16 * 2;
  const uint64_t line = plane_line * c.to_planes;
  std::memset(dst, 0, line * new_height);
  for (uint64_t y = 0; y < new_height; ++y) {
    uint8_t *out = dst + y * line;
    for (uint64_t x = 0; x < new_width; ++x) {
      const int colour = c.pixel(s, x, y);
      uint8_t *group = out + (x / 16) * 2 * c.to_planes + (x % 16) / 8;
      const uint8_t bit = static_cast<uint8_t>(0x80 >> (x % 8));
      for (int k = 0; k < c.to_planes; ++k)
        if (colour & (1 << k)) group[2 * k] |= bit;
    }
  }
  desc->planes = static_cast<int16_t>(c.to_planes);
  desc->width = static_cast<uint16_t>(new_width);
  desc->height = static_cast<uint16_t>(new_height);
  return 1;
}

void set_grey_ramp(IMGDESC *desc, IMG_RGB zero, IMG_RGB three) {
  desc->palette[0] = zero;
  desc->palette[1] = {128, 128, 128};
  desc->palette[2] = {128, 128, 128};
  desc->palette[3] = three;
}

}  // namespace

void img_dither_tables(const IMGDESC *desc, uint8_t levels[16]) {
  for (int i = 0; i < 16; ++i) {
    const IMG_RGB &c = desc->palette[i];
    levels[i] = static_cast<uint8_t>(3 * ((c.red >> 5) + (c.green >> 5) + (c.blue >> 5)) / 4);
  }
}

int img_conv_4to1(uint8_t *dst, const uint8_t *src, IMGDESC *desc, int line_bytes, int height) {
  return convert(conv_4to1, dst, src, desc, line_bytes, height);
}

int img_conv_2to1(uint8_t *dst, const uint8_t *src, IMGDESC *desc, int line_bytes, int height) {
  return convert(conv_2to1, dst, src, desc, line_bytes, height);
}

int img_conv_4to2(uint8_t *dst, const uint8_t *src, IMGDESC *desc, int line_bytes, int height) {
  if (!convert(conv_4to2, dst, src, desc, line_bytes, height)) return 0;
  set_grey_ramp(desc, {0, 0, 0}, {224, 224, 224});
  return 1;
}

int img_conv_1to2(uint8_t *dst, const uint8_t *src, IMGDESC *desc, int line_bytes, int height) {
  if (!convert(conv_1to2, dst, src, desc, line_bytes, height)) return 0;
  set_grey_ramp(desc, {224, 224, 224}, {0, 0, 0});
  return 1;
}

int img_conv_2to4(uint8_t *dst, const uint8_t *src, IMGDESC *desc, int line_bytes, int height) {
  return convert(conv_2to4, dst, src, desc, line_bytes, height);
}

int img_conv_1to4(uint8_t *dst, const uint8_t *src, IMGDESC *desc, int line_bytes, int height) {
  if (!convert(conv_1to4, dst, src, desc, line_bytes, height)) return 0;
  img_st_pal_to_rgb(desc->palette, block_palette_words);
  return 1;
}
