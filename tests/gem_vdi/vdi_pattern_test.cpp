// Fill patterns: the rows of the bitmaps and the brush each pattern and colour takes.
#include "gem/vdi/vdi_pattern.h"

#include <gtest/gtest.h>

namespace {

// The bitmaps are 16 rows high even where the design is shorter: 4 repeats every two rows, 14
// every eight, while 32 and 35 need all sixteen.
TEST(Patterns, RowsRepeatDownSixteenRows) {
  struct Case {
    int pattern;
    uint16_t rows[16];
  };
  // clang-format off
  const Case cases[] = {
      {0, {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF,
           0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF}},
      {1, {0xFFFF, 0xDDDD, 0xFFFF, 0x7777, 0xFFFF, 0xDDDD, 0xFFFF, 0x7777, 0xFFFF, 0xDDDD, 0xFFFF,
           0x7777, 0xFFFF, 0xDDDD, 0xFFFF, 0x7777}},
      {4, {0xAAAA, 0x5555, 0xAAAA, 0x5555, 0xAAAA, 0x5555, 0xAAAA, 0x5555, 0xAAAA, 0x5555, 0xAAAA,
           0x5555, 0xAAAA, 0x5555, 0xAAAA, 0x5555}},
      {7, {0}},
      {14, {0x9F99, 0x9C9C, 0xE4E4, 0xE7E7, 0x7E7E, 0x724E, 0x33CF, 0xFFF9, 0x9F99, 0x9C9C, 0xE4E4,
            0xE7E7, 0x7E7E, 0x724E, 0x33CF, 0xFFF9}},
      {32, {0x3FFE, 0x1FFF, 0x8FFF, 0xC7FF, 0xE3FF, 0xF1FF, 0xF8FF, 0xFC7F, 0xFE3F, 0xFF1F, 0xFF8F,
            0xFFC7, 0xFFE3, 0xFFF1, 0xFFF8, 0x7FFC}},
      {35, {0x0000, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF,
            0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF}},
      {36, {0x0000, 0xFEFE, 0xFEFE, 0xFEFE, 0xFEFE, 0xFEFE, 0xFEFE, 0xFEFE, 0x0000, 0xFEFE, 0xFEFE,
            0xFEFE, 0xFEFE, 0xFEFE, 0xFEFE, 0xFEFE}},
  };
  // clang-format on
  for (const Case &c : cases) {
    const uint16_t *rows = vdi_pattern_rows(c.pattern);
    // Stops the test before the loop below reads through a null pointer, which is the answer for a
    // number without a bitmap, as for 37 and -1.
    ASSERT_NE(rows, nullptr) << "pattern " << c.pattern;
    for (int r = 0; r < 16; ++r) EXPECT_EQ(rows[r], c.rows[r]) << "pattern " << c.pattern << " row " << r;
  }
  EXPECT_EQ(vdi_pattern_rows(37), nullptr);
  EXPECT_EQ(vdi_pattern_rows(-1), nullptr);
}

// The dithers 1 to 6 get darker: fewer 1 bits (background) in each.
TEST(Patterns, DithersGetDarker) {
  // One more than a 16 x 16 bitmap can hold, so the first pattern passes whatever its count.
  int previous = 16 * 16 + 1;
  for (int p = 1; p <= 6; ++p) {
    int ones = 0;
    // Pattern 1 alternates rows of 16 and 12 ones, 224 in all; pattern 4 has 8 in each row, 128 in
    // all.
    for (int r = 0; r < 16; ++r) ones += __builtin_popcount(vdi_pattern_rows(p)[r]);
    EXPECT_LT(ones, previous) << "pattern " << p;
    previous = ones;
  }
}

// The pattern is decided before the colour: pattern 0 stays white with colour 5, and 37 is white
// although it has no rows. For pattern 7 the colour counts modulo 256, so 256 acts as 0 (white)
// and 257 as 1 (black), while 2 takes a solid brush.
TEST(Patterns, BrushOfEachPatternAndColour) {
  struct Case {
    int pattern, colour;
    VDI_BRUSH_KIND kind;
  };
  // clang-format off
  const Case cases[] = {
      {0, 1, VDI_BRUSH_WHITE},     {0, 5, VDI_BRUSH_WHITE},    {7, 0, VDI_BRUSH_WHITE},
      {7, 1, VDI_BRUSH_BLACK},     {7, 2, VDI_BRUSH_SOLID},    {7, 256, VDI_BRUSH_WHITE},
      {7, 257, VDI_BRUSH_BLACK},   {1, 1, VDI_BRUSH_PATTERN},  {36, 3, VDI_BRUSH_PATTERN},
      {37, 1, VDI_BRUSH_WHITE},    {38, 1, VDI_BRUSH_NONE},    {-1, 1, VDI_BRUSH_NONE},
  };
  // clang-format on
  for (const Case &c : cases)
    EXPECT_EQ(vdi_brush_kind(c.pattern, c.colour), c.kind) << "pattern " << c.pattern << " colour " << c.colour;
}

}  // namespace
