// Tests of the resolution converters: brightness levels and dither patterns, the pixels and
// palettes of all six conversions, widths that are not whole groups, and the cases in which
// nothing is converted and the descriptor stays as it was.
#include "support/img_convert.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

#include "tests/support/img_test_tools.h"

namespace {

using imgtest::BYTES;

// A picture of the plane count and size whose pixel (x, y) has colour f(x, y).
template <typename F>
BYTES make_picture(IMGDESC &d, int planes, int width, int height, F colour) {
  // Initialises the descriptor completely, so a test may reuse one after a conversion; palette
  // entries a test needs must be set after this call.
  img_desc_init(&d);
  d.planes = static_cast<int16_t>(planes);
  d.width = static_cast<uint16_t>(width);
  d.height = static_cast<uint16_t>(height);
  img_set_layout(&d);
  BYTES pixels(d.image_size, 0);
  // Bytes of a whole line: line_bytes covers one plane of it.
  const size_t line = static_cast<size_t>(d.line_bytes) * planes;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      int c = colour(x, y);
      // Bit k of the colour goes into plane k. Planes alternate in 16-bit words: with 4 planes,
      // pixel 20 has its plane 2 bit in byte 8 + 4 + 0 = 12 of the line, mask 0x08.
      for (int k = 0; k < planes; ++k)
        if (c >> k & 1) pixels[y * line + (x / 16) * 2 * planes + 2 * k + (x % 16) / 8] |= 0x80 >> (x % 8);
    }
  return pixels;
}

// The room a caller gives: line bytes rounded up to 4, times height and source planes.
BYTES room_for(const IMGDESC &d) {
  // The size follows the source, and that is enough for the results: 320 by 200 in 4 planes gives
  // 40 * 200 * 4 = 32000 bytes, just what 640 by 400 in one plane takes. The fill value makes
  // stray writes visible.
  return BYTES(static_cast<size_t>((d.line_bytes + 3) / 4 * 4) * d.height * d.planes, 0xEE);
}

// Takes the destination, the source, the descriptor to update, and the source's line bytes and
// height. Returns 1 if it converted and 0 if it left everything alone.
typedef int (*CONVERTER)(uint8_t *, const uint8_t *, IMGDESC *, int, int);

// Converts and installs the result the way the picture window does.
BYTES convert(CONVERTER conv, IMGDESC &d, const BYTES &src, int *result = nullptr) {
  // The room has to be measured before the call, as the converter changes the size and plane count
  // in the descriptor.
  BYTES dst = room_for(d);
  int r = conv(dst.data(), src.data(), &d, d.line_bytes, d.height);
  if (result) *result = r;
  EXPECT_EQ(r, 1);
  // The converter sets the new planes, width and height; line_bytes and image_size are brought
  // into line with them here, before a test reads the result.
  img_set_layout(&d);
  EXPECT_LE(d.image_size, dst.size());
  return dst;
}

void set_all_colours(IMGDESC &d, IMG_RGB c) {
  for (int i = 0; i < 16; ++i) d.palette[i] = c;
}

// The expected levels agree with dropping the low five bits of each part, adding the three and
// taking 3/4, rounded down. White gives 21 * 3 / 4 = 15, pure red 7 * 3 / 4 = 5 and the last
// colour (0 + 1 + 2) * 3 / 4 = 2.
TEST(ImgConvert, BrightnessLevels) {
  IMGDESC d;
  img_desc_init(&d);
  d.palette[0] = {255, 255, 255};
  d.palette[1] = {0, 0, 0};
  d.palette[2] = {128, 128, 128};
  d.palette[3] = {255, 0, 0};
  d.palette[4] = {31, 63, 95};
  uint8_t levels[16];
  img_dither_tables(&d, levels);
  EXPECT_EQ(levels[0], 15);
  EXPECT_EQ(levels[1], 0);
  EXPECT_EQ(levels[2], 9) << "mid grey: 3 * 12 / 4";
  EXPECT_EQ(levels[3], 5);
  EXPECT_EQ(levels[4], 2);
}

TEST(ImgConvert, WhiteLowResolutionBecomesSetMonochromeBits) {
  IMGDESC d;
  // The indexes vary while every entry is white, so the result must come from the palette's
  // brightness and not from the index.
  BYTES src = make_picture(d, 4, 320, 200, [](int x, int y) { return (x + y) % 16; });
  set_all_colours(d, {255, 255, 255});
  BYTES dst = convert(img_conv_4to1, d, src);
  EXPECT_EQ(d.planes, 1);
  EXPECT_EQ(d.width, 640);
  EXPECT_EQ(d.height, 400);
  ASSERT_EQ(d.image_size, 32000u);
  EXPECT_TRUE(std::all_of(dst.begin(), dst.begin() + 32000, [](uint8_t b) { return b == 0xFF; }));
}

TEST(ImgConvert, BlackPictureGivesClearBitsAndColourZero) {
  IMGDESC d;
  BYTES src = make_picture(d, 4, 320, 200, [](int x, int) { return x % 16; });
  set_all_colours(d, {0, 0, 0});
  // The first conversion changes d, so the second needs a descriptor saved beforehand; the source
  // pixels can be shared.
  IMGDESC copy = d;
  BYTES dst = convert(img_conv_4to1, d, src);
  EXPECT_TRUE(std::all_of(dst.begin(), dst.begin() + d.image_size, [](uint8_t b) { return b == 0; }));
  dst = convert(img_conv_4to2, copy, src);
  EXPECT_EQ(copy.planes, 2);
  EXPECT_EQ(copy.width, 640);
  EXPECT_EQ(copy.height, 200);
  EXPECT_TRUE(std::all_of(dst.begin(), dst.begin() + copy.image_size, [](uint8_t b) { return b == 0; }));
  // Colours 1 and 2 are the same grey because one of the two dither bits is set in either. Here
  // clear bits are dark, the reverse of the palettes made from one-plane pictures.
  const IMG_RGB ramp[4] = {{0, 0, 0}, {128, 128, 128}, {128, 128, 128}, {224, 224, 224}};
  for (int i = 0; i < 4; ++i)
    EXPECT_TRUE(std::memcmp(&copy.palette[i], &ramp[i], sizeof ramp[i]) == 0) << "colour " << i;
}

TEST(ImgConvert, MidGreyDithersWithItsPattern) {
  // The four lines of level 9, repeated down the picture.
  const uint8_t pattern[4] = {0x55, 0xBB, 0x55, 0xEE};
  IMGDESC d;
  BYTES src = make_picture(d, 4, 32, 4, [](int, int) { return 3; });
  d.palette[3] = {128, 128, 128};
  BYTES dst = convert(img_conv_4to1, d, src);
  // A source line becomes two result lines, so 4 lines give 8 and the pattern is seen twice.
  for (int y = 0; y < 8; ++y)
    for (int b = 0; b < d.line_bytes; ++b) EXPECT_EQ(dst[y * d.line_bytes + b], pattern[y % 4]) << "line " << y;

  BYTES src2 = make_picture(d, 2, 32, 2, [](int, int) { return 2; });
  d.palette[2] = {128, 128, 128};
  dst = convert(img_conv_2to1, d, src2);
  EXPECT_EQ(d.width, 32);
  EXPECT_EQ(d.height, 4);
  for (int y = 0; y < 4; ++y) EXPECT_EQ(dst[y * 4 + 1], pattern[y]) << "line " << y;

  // 4 to 2 planes: plane 0 takes pattern line 2y, plane 1 line 2y + 1.
  BYTES src3 = make_picture(d, 4, 16, 2, [](int, int) { return 3; });
  // The entry is set again because make_picture has reset the descriptor.
  d.palette[3] = {128, 128, 128};
  dst = convert(img_conv_4to2, d, src3);
  ASSERT_EQ(d.line_bytes, 4);
  EXPECT_EQ(dst[0], 0x55);  // line 0, group 0, plane 0
  EXPECT_EQ(dst[2], 0xBB);  // plane 1
  EXPECT_EQ(dst[8], 0x55);  // line 1, plane 0: pattern line 2
  EXPECT_EQ(dst[10], 0xEE);
}

TEST(ImgConvert, OnePlaneToTwoTakesPairsOfLines) {
  IMGDESC d;
  BYTES src = make_picture(d, 1, 16, 5, [](int x, int y) { return y % 2 == 0 ? x < 8 : x % 2; });
  BYTES dst = convert(img_conv_1to2, d, src);
  EXPECT_EQ(d.planes, 2);
  EXPECT_EQ(d.height, 2) << "the odd last line is dropped";
  EXPECT_EQ(BYTES(dst.begin(), dst.begin() + 8), (BYTES{0xFF, 0x00, 0x55, 0x55, 0xFF, 0x00, 0x55, 0x55}));
  // Clear bits of a one-plane picture are white, so colour 0 is the lightest and 3, with both bits
  // set, is black.
  EXPECT_EQ(d.palette[0].red, 224);
  EXPECT_EQ(d.palette[1].red, 128);
  EXPECT_EQ(d.palette[3].red, 0);
}

TEST(ImgConvert, TwoPlanesToFourCombinePixelPairs) {
  IMGDESC d;
  // The pair (1, 2) gives 6: the first pixel sets result bit 1 and the second result bit 2, as
  // each source pixel has its two planes swapped.
  BYTES src = make_picture(d, 2, 64, 1, [](int x, int) { return x % 2 == 0 ? 1 : 2; });
  IMG_RGB before = d.palette[5];
  BYTES dst = convert(img_conv_2to4, d, src);
  EXPECT_EQ(d.planes, 4);
  EXPECT_EQ(d.width, 32);
  for (int x = 0; x < 32; ++x) EXPECT_EQ(imgtest::pixel_index(d, dst.data(), x, 0), 6) << "pixel " << x;
  EXPECT_EQ(std::memcmp(&before, &d.palette[5], sizeof before), 0) << "the palette is left unchanged";
}

TEST(ImgConvert, OnePlaneToFourCountsTheBlock) {
  IMGDESC d;
  // Each 2 x 2 block: upper left and lower right set.
  BYTES src = make_picture(d, 1, 32, 4, [](int x, int y) { return x % 2 == y % 2; });
  BYTES dst = convert(img_conv_1to4, d, src);
  EXPECT_EQ(d.width, 16);
  EXPECT_EQ(d.height, 2);
  for (int x = 0; x < 16; ++x) EXPECT_EQ(imgtest::pixel_index(d, dst.data(), x, 1), 9) << "pixel " << x;
  // Two of the four pixels are set, so the grey is halfway; the parts 4 and 7 of the palette words
  // become 128 and 224.
  EXPECT_EQ(d.palette[9].red, 128) << "palette word 0x444";
  EXPECT_EQ(d.palette[0].red, 224) << "palette word 0x777";
  EXPECT_EQ(d.palette[15].red, 0);
}

// Reference colours of each conversion at result pixel (x, y), from the source colours.
struct CASE {
  const char *what;
  CONVERTER conv;
  // Plane counts before and after; as two digits they also select the reference formula below.
  int from, to;
  // The new size is size * mul / div in whole numbers, so 5 lines halved become 2 and the odd line
  // is dropped.
  int width_mul, width_div, height_mul, height_div;
};

TEST(ImgConvert, WidthsOfPartGroupsKeepTheLayoutOfTheNewWidth) {
  // clang-format off
  const CASE cases[] = {
      {"4to1", img_conv_4to1, 4, 1, 2, 1, 2, 1}, {"4to2", img_conv_4to2, 4, 2, 2, 1, 1, 1},
      {"2to1", img_conv_2to1, 2, 1, 1, 1, 2, 1}, {"2to4", img_conv_2to4, 2, 4, 1, 2, 1, 1},
      {"1to2", img_conv_1to2, 1, 2, 1, 1, 1, 2}, {"1to4", img_conv_1to4, 1, 4, 1, 2, 1, 2},
  };
  // clang-format on
  for (const CASE &c : cases)
    for (int width : {20, 33, 47, 48, 100}) {
      // Seeded from the case itself, so a failure comes back with the same picture on the next
      // run.
      std::mt19937 rng(static_cast<uint32_t>(width * 7 + c.from));
      std::vector<int> colours(static_cast<size_t>(width) * 5);
      for (int &v : colours) v = static_cast<int>(rng() % (1u << c.from));
      IMGDESC d;
      BYTES src = make_picture(d, c.from, width, 5, [&](int x, int y) { return colours[y * width + x]; });
      // Gives brightness in steps over the indexes: entry 8 has level 6 and entry 15 level 10.
      for (int i = 0; i < 16; ++i) d.palette[i] = {static_cast<uint8_t>(i * 16), static_cast<uint8_t>(i * 16), 0};
      uint8_t levels[16];
      // The levels must be taken from the source palette now, since some conversions replace it.
      img_dither_tables(&d, levels);
      BYTES dst = room_for(d);
      ASSERT_EQ(c.conv(dst.data(), src.data(), &d, d.line_bytes, d.height), 1) << c.what << " width " << width;
      EXPECT_EQ(d.width, width * c.width_mul / c.width_div) << c.what;
      EXPECT_EQ(d.height, 5 * c.height_mul / c.height_div) << c.what;
      img_set_layout(&d);
      ASSERT_LE(d.image_size, dst.size()) << c.what << " width " << width;
      // Reads the colour list and not the packed source, so the reference does not depend on the
      // layout code.
      auto source = [&](int x, int y) { return colours[y * width + x]; };
      // clang-format off
      static const uint8_t P[16][4] = {
          {0x00, 0x00, 0x00, 0x00}, {0x88, 0x00, 0x00, 0x00}, {0x88, 0x00, 0x22, 0x00}, {0x88, 0x00, 0xAA, 0x00},
          {0xAA, 0x00, 0xAA, 0x00}, {0xAA, 0x44, 0xAA, 0x44}, {0xAA, 0x44, 0xAA, 0x11}, {0xAA, 0x44, 0xAA, 0x55},
          {0xAA, 0x55, 0xAA, 0x55}, {0x55, 0xBB, 0x55, 0xEE}, {0x55, 0xBB, 0x55, 0xFF}, {0x55, 0xFF, 0x55, 0xFF},
          {0x77, 0xFF, 0x55, 0xFF}, {0x77, 0xFF, 0xDD, 0xFF}, {0x77, 0xFF, 0xFF, 0xFF}, {0xFF, 0xFF, 0xFF, 0xFF}};
      // clang-format on
      auto dither = [&](int colour, int x, int line) { return P[levels[colour]][line % 4] >> (7 - x % 8) & 1; };
      int differences = 0;
      for (int y = 0; y < d.height; ++y)
        for (int x = 0; x < d.width; ++x) {
          int expect = 0;
          switch (c.from * 10 + c.to) {
            case 41: expect = dither(source(x / 2, y / 2), x, y); break;
            case 21: expect = dither(source(x, y / 2), x, y); break;
            // Each result line holds two pattern lines, 2y in plane 0 and 2y + 1 in plane 1.
            case 42: expect = dither(source(x / 2, y), x, 2 * y) | dither(source(x / 2, y), x, 2 * y + 1) << 1; break;
            case 12: expect = source(x, 2 * y) | source(x, 2 * y + 1) << 1; break;
            case 24: {
              // Two neighbouring pixels become one: a fills bits 0 and 1, b bits 2 and 3, the
              // higher source plane going to the lower bit.
              int a = source(2 * x, y), b = source(2 * x + 1, y);
              expect = (a >> 1 & 1) | (a & 1) << 1 | (b >> 1 & 1) << 2 | (b & 1) << 3;
              break;
            }
            case 14:
              expect = source(2 * x, 2 * y) | source(2 * x + 1, 2 * y) << 1 | source(2 * x, 2 * y + 1) << 2 |
                       source(2 * x + 1, 2 * y + 1) << 3;
              break;
          }
          // Counting gives one message per width instead of one for each wrong pixel.
          differences += imgtest::pixel_index(d, dst.data(), x, y) != expect;
        }
      EXPECT_EQ(differences, 0) << c.what << " width " << width;
    }
}

TEST(ImgConvert, NothingConvertedLeavesTheDescriptor) {
  // The refusals are results that would have no lines, a plane line too short to halve, a wrong
  // number of source planes, and a doubled size of 80000, which does not fit the 16-bit width and
  // height.
  struct REFUSAL {
    const char *what;
    CONVERTER conv;
    int planes, width, height;
  };
  // clang-format off
  const REFUSAL cases[] = {
      {"1to2 of one line", img_conv_1to2, 1, 32, 1},
      {"1to4 of one line", img_conv_1to4, 1, 32, 1},
      {"2to4 of 2 bytes a plane line", img_conv_2to4, 2, 16, 4},
      {"4to1 of a 2-plane picture", img_conv_4to1, 2, 16, 4},
      {"1to4 of a 4-plane picture", img_conv_1to4, 4, 16, 4},
      {"4to1 of a picture too wide for the result", img_conv_4to1, 4, 40000, 1},
      {"2to1 of a picture too high for the result", img_conv_2to1, 2, 16, 40000},
  };
  // clang-format on
  for (const REFUSAL &c : cases) {
    IMGDESC d;
    BYTES src = make_picture(d, c.planes, c.width, c.height, [](int x, int) { return x & 1; });
    // A recognisable colour, so that a palette replaced before the refusal is noticed.
    d.palette[0] = {1, 2, 3};
    IMGDESC before;
    // Copied as raw bytes because the comparison below covers the whole struct, including padding
    // that an assignment need not copy.
    std::memcpy(&before, &d, sizeof d);
    BYTES dst = room_for(d);
    EXPECT_EQ(c.conv(dst.data(), src.data(), &d, d.line_bytes, d.height), 0) << c.what;
    EXPECT_EQ(std::memcmp(&before, &d, sizeof d), 0) << c.what << ": the descriptor changed";
    // The 0xEE filling must survive, so a converter has to decide on refusal before it writes its
    // first byte.
    EXPECT_TRUE(std::all_of(dst.begin(), dst.end(), [](uint8_t b) { return b == 0xEE; })) << c.what << ": dst written";
  }
}

}  // namespace
