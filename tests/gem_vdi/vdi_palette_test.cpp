// The VDI palette: default colours by index, components in and out, resource palettes listed
// by pixel value.
#include "gem/vdi/vdi_palette.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Rgb {
  int red, green, blue;
};

// Reads the global table directly, so a test sees what is stored there and not what a query
// function would report.
Rgb rgb_of(int index) {
  PF_COLORREF c = vdi_palette[index];
  return {pf_red(c), pf_green(c), pf_blue(c)};
}

// The palette is global and some tests overwrite entries, so the defaults are put back before and
// after each test; a null table asks for them.
class Palette : public ::testing::Test {
 protected:
  void SetUp() override { vdi_init_palette(nullptr); }
  void TearDown() override { vdi_init_palette(nullptr); }
};

TEST_F(Palette, DefaultColoursByIndex) {
  struct Case {
    int index;
    Rgb rgb;
  };
  // clang-format off
  const Case cases[] = {
      {0, {255, 255, 255}}, {1, {0, 0, 0}},       {2, {255, 0, 0}},     {3, {0, 255, 0}},
      {4, {0, 0, 255}},     {5, {0, 255, 255}},   {6, {255, 255, 0}},   {7, {255, 0, 255}},
      {8, {204, 204, 204}}, {9, {136, 136, 136}}, {10, {136, 0, 0}},    {11, {0, 136, 0}},
      {12, {0, 0, 136}},    {13, {0, 136, 136}},  {14, {136, 136, 0}},  {15, {136, 0, 136}},
      {16, {253, 253, 253}}, {23, {135, 135, 135}}, {31, {0, 0, 0}},
      {32, {253, 0, 0}},    {47, {253, 0, 253}},  {121, {253, 16, 0}},  {122, {185, 0, 0}},
      {188, {118, 0, 0}},   {230, {67, 0, 0}},    {253, {67, 16, 0}},   {254, {253, 253, 253}},
      {255, {0, 0, 0}},
  };
  // clang-format on
  for (const Case &c : cases) {
    Rgb got = rgb_of(c.index);
    EXPECT_EQ(got.red, c.rgb.red) << "index " << c.index;
    EXPECT_EQ(got.green, c.rgb.green) << "index " << c.index;
    EXPECT_EQ(got.blue, c.rgb.blue) << "index " << c.index;
    // The top byte is a flag beside the three colour bytes; rgb_of drops it, so it is checked on
    // its own.
    EXPECT_EQ(vdi_palette[c.index] >> 24, 0x02u) << "palette-relative entry " << c.index;
  }
}

// The four hue rings run red, magenta, blue, cyan, green, yellow and back, k steps an edge.
TEST_F(Palette, HueRingsHaveTheirCornersWhereTheStepsSay) {
  // The brightness steps a ring climbs through. A ring with k steps an edge peaks at levels[k]: k
  // = 15 gives 253, 11 gives 185, 7 gives 118 and 4 gives 67.
  const int levels[16] = {0x00, 0x10, 0x21, 0x32, 0x43, 0x54, 0x65, 0x76,
                          0x87, 0x97, 0xA8, 0xB9, 0xCA, 0xDB, 0xEC, 0xFD};
  struct Ring {
    int first, k;
  };
  // A ring takes 6 * k entries and the next one starts right behind it: 32 + 90 = 122, 122 + 66 =
  // 188, 188 + 42 = 230, and 230 + 24 ends before index 254.
  for (Ring ring : {Ring{32, 15}, Ring{122, 11}, Ring{188, 7}, Ring{230, 4}}) {
    int t = levels[ring.k];
    const Rgb corners[6] = {{t, 0, 0}, {t, 0, t}, {0, 0, t}, {0, t, t}, {0, t, 0}, {t, t, 0}};
    for (int edge = 0; edge < 6; ++edge) {
      // Corners are k entries apart, so the first ring has pure blue (edge 2) at 32 + 2 * 15 = 62.
      Rgb got = rgb_of(ring.first + edge * ring.k);
      EXPECT_EQ(got.red, corners[edge].red) << "ring " << ring.first << " edge " << edge;
      EXPECT_EQ(got.green, corners[edge].green) << "ring " << ring.first << " edge " << edge;
      EXPECT_EQ(got.blue, corners[edge].blue) << "ring " << ring.first << " edge " << edge;
    }
  }
}

TEST_F(Palette, ComponentsGoInAsBytesAndComeBackFromTheTable) {
  int16_t in[3] = {1000, 500, 0};
  // The fourth argument chooses the direction: 1 stores the components, 0 reads them back into the
  // array.
  vdi_color(nullptr, 20, 1, in);
  EXPECT_EQ(rgb_of(20).red, 255);
  EXPECT_EQ(rgb_of(20).green, 127);
  EXPECT_EQ(rgb_of(20).blue, 0);
  // The -1 values make a call that leaves the array untouched fail.
  int16_t out[3] = {-1, -1, -1};
  vdi_color(nullptr, 20, 0, out);
  EXPECT_EQ(out[0], 1000);
  // The table keeps bytes, so precision is lost: 500 was stored as 127 and comes back as 498, not
  // 500.
  EXPECT_EQ(out[1], 498);
  EXPECT_EQ(out[2], 0);
  // The index is taken modulo 256.
  vdi_color(nullptr, 256 + 21, 1, in);
  EXPECT_EQ(rgb_of(21).red, 255);

  // These values are not one plain rounding of b * 1000 / 255: 10 gives 40 although the quotient
  // is 39.2, and 65 gives 254 although it is 254.9.
  const int bytes[][2] = {{0, 0},    {1, 4},     {10, 40},   {11, 43},   {64, 251},
                          {65, 254}, {128, 501}, {254, 996}, {255, 1000}};
  for (const auto &row : bytes) EXPECT_EQ(vdi_byte_component(static_cast<uint8_t>(row[0])), row[1]);
  // Reading a colour and setting it again must not make it drift, so all 256 bytes have to survive
  // the way out and back.
  for (int b = 0; b < 256; ++b)
    EXPECT_EQ(vdi_component_byte(vdi_byte_component(static_cast<uint8_t>(b))), b) << "byte " << b;
}

TEST_F(Palette, PixelValuesShowTheirColourIndexes) {
  // With 8 planes, pixel 15 shows index 255 and pixel 255 shows index 1; with 4 planes pixel 15 is
  // the highest value and shows index 1 itself.
  const int eight[16] = {0, 2, 3, 6, 4, 7, 5, 8, 9, 10, 11, 14, 12, 15, 13, 255};
  for (int p = 0; p < 16; ++p) {
    EXPECT_EQ(vdi_pixel_colour(p, 8), eight[p]) << "pixel " << p;
    EXPECT_EQ(vdi_pixel_colour(p, 4), p == 15 ? 1 : eight[p]) << "pixel " << p;
  }
  EXPECT_EQ(vdi_pixel_colour(16, 8), 16);
  EXPECT_EQ(vdi_pixel_colour(254, 8), 254);
  EXPECT_EQ(vdi_pixel_colour(255, 8), 1);
  const int two[4] = {0, 2, 3, 1};
  for (int p = 0; p < 4; ++p) EXPECT_EQ(vdi_pixel_colour(p, 2), two[p]);
}

TEST_F(Palette, ATableByPixelValueLandsOnTheIndexesThoseValuesShow) {
  // Each record takes four values, of which the test fills only the first, red. It rises with the
  // record number, so a red value tells which record landed in an index.
  std::vector<int16_t> table(256 * 4, 0);
  for (int p = 0; p < 256; ++p) table[4 * p] = static_cast<int16_t>(p * 1000 / 255);
  vdi_init_palette(table.data());
  EXPECT_EQ(rgb_of(2).red, vdi_component_byte(table[4 * 1])) << "record 1 in index 2";
  EXPECT_EQ(rgb_of(255).red, vdi_component_byte(table[4 * 15])) << "record 15 in index 255";
  // The defaults have red 0 in index 1 and 255 in index 0, so this check and the next also prove
  // that the table replaced them.
  EXPECT_EQ(rgb_of(1).red, 255) << "record 255 in index 1";
  EXPECT_EQ(rgb_of(0).red, 0) << "record 0 in index 0";
  EXPECT_EQ(rgb_of(100).red, vdi_component_byte(table[4 * 100]));
}

}  // namespace
