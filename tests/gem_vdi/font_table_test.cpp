// Font tables: faces by name, sizes growing, the nearest size with its tie, heights between
// points and pixels, the standard cell.
#include "gem/vdi/font_table.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/mem.h"

namespace {

// Checks the tables of faces and sizes, together with the conversions and fallbacks used to pick a
// font. Tests on the fixture share the global font_tables, which start with one table for device 0
// and are freed afterwards. A face is added first and its sizes are then attached to its entry,
// where the exact and nearest lookups find them. The standard-cell test clears the tables itself,
// because the cell is shared state that goes with them.
class FontTable : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(font_tables_grow(0), 1); }
  void TearDown() override { font_tables_free(); }
};

TEST_F(FontTable, FacesAreFoundByExactNameAndAppendedOtherwise) {
  FONT_TABLE *t = &font_tables[0];
  EXPECT_EQ(font_add(t, "Atari SYS", 1), 1);
  EXPECT_EQ(font_add(t, "Courier New", 0), 2);
  // Adding a known name returns its existing id and keeps the entry's kind at 1, although 0 is
  // passed here.
  EXPECT_EQ(font_add(t, "Atari SYS", 0), 1);
  EXPECT_EQ(font_add(t, "atari sys", 0), 3) << "names compare with case";
  EXPECT_EQ(font_add(t, "A face name much longer than thirty-one characters", 0), 4);
  EXPECT_STREQ(t->fonts[3].name, "A face name much longer than th");
  EXPECT_EQ(t->fonts[0].kind, 1);
}

TEST_F(FontTable, MoreDevicesKeepTheTablesThereAre) {
  font_add(&font_tables[0], "Atari SYS", 1);
  // The argument is the highest device number rather than a count, so 2 gives three tables.
  ASSERT_EQ(font_tables_grow(2), 1);
  EXPECT_EQ(font_table_count, 3);
  EXPECT_EQ(font_tables[0].count, 1);
  EXPECT_EQ(font_tables[2].device, 2);
  EXPECT_EQ(font_tables[2].count, 0);
  EXPECT_EQ(font_tables_grow(-1), 0);
}

TEST_F(FontTable, SizesGrowTwelveAtATimeAndSetTheKind) {
  FONT_TABLE *t = &font_tables[0];
  int id = font_add(t, "Atari SYS", 1);
  // Ids start at 1, so the entry of a face sits at id - 1.
  FONT_ENTRY *e = &t->fonts[id - 1];
  // The thirteenth size overflows the first block of 12, which raises the capacity to 24.
  for (int i = 0; i < 13; ++i) ASSERT_EQ(font_add_size(e, 10 * (i + 1), 0, 0, nullptr, 8, 16, 1), 1);
  EXPECT_EQ(e->count, 13);
  EXPECT_EQ(e->capacity, 24);
  EXPECT_EQ(e->kind, 0) << "the kind of the last size realised";
  EXPECT_EQ(e->sizes[12].height, 130);
}

TEST_F(FontTable, NearestSizeTiesGoToTheSmaller) {
  struct Case {
    const char *what;
    std::vector<int> heights;  // all with effects 0
    int asked;
    int chosen;  // height, -1 none
  };
  // clang-format off
  const Case cases[] = {
      {"tie", {90, 110}, 100, 90},
      {"only smaller", {90}, 100, 90},
      {"only larger", {110}, 100, 110},
      {"larger is nearer", {80, 110}, 100, 110},
      {"smaller is nearer", {95, 110}, 100, 95},
      {"largest of the smaller", {50, 60, 90}, 100, 90},
      {"smallest of the larger", {150, 120, 130}, 100, 120},
      {"none", {}, 100, -1},
  };
  // clang-format on
  for (const Case &c : cases) {
    // The entry is zeroed so that the first size starts an empty array; the array belongs to this
    // test, which frees it at the end of each row.
    FONT_ENTRY e{};
    for (int h : c.heights) font_add_size(&e, h, 0, 0, nullptr, 8, 16, 1);
    // At exactly the asked height this bold size would win every row if effects were ignored. Even
    // with no other size present the answer must stay -1.
    font_add_size(&e, 100, 0, 1, nullptr, 8, 16, 1);  // bold: other effects never count
    int i = font_size_nearest(&e, c.asked, 0);
    EXPECT_EQ(i < 0 ? -1 : e.sizes[i].height, c.chosen) << c.what;
    EXPECT_EQ(font_size_exact(&e, 100, 0), -1) << c.what;
    EXPECT_GE(font_size_exact(&e, 100, 1), 0) << c.what;
    mem_free(e.sizes);
  }
}

TEST(FontHeights, PointsToPixelsAndBack) {
  struct Case {
    int tenths, dpi, pixels, back;
  };
  // At 96 dpi 120 tenths are 12 points, 12 * 96 / 72 = 16 pixels, negative as Windows writes
  // character heights. 50 tenths give 6.67, rounded to 7 pixels; those are 5.25 points, yet 50
  // comes back.
  const Case cases[] = {{120, 96, -16, 120}, {60, 96, -8, 60},  {50, 96, -7, 50},
                        {100, 96, -13, 100}, {90, 96, -12, 90}, {120, 72, -12, 120}};
  for (const Case &c : cases) {
    EXPECT_EQ(font_pixel_height(c.tenths, c.dpi), c.pixels) << c.tenths << " at " << c.dpi;
    EXPECT_EQ(font_realised_tenths(c.pixels, c.dpi), c.back) << c.tenths << " at " << c.dpi;
  }
}

TEST(FontKinds, CharacterSetsBothWays) {
  EXPECT_EQ(font_kind_charset(0), 0);
  EXPECT_EQ(font_kind_charset(1), 255);
  EXPECT_EQ(font_kind_charset(2), 2);
  // The way back is not one to one: 1, 204 and 128 fall into kind 2 along with charset 2.
  const int back[][2] = {{0, 0}, {255, 1}, {2, 2}, {1, 2}, {204, 2}, {128, 2}};
  for (const auto &row : back) EXPECT_EQ(font_charset_kind(row[0]), row[1]) << "charset " << row[0];
}

TEST(FontBases, SizeAskedChoosesTheBaseAndItsCell) {
  struct Case {
    int asked, height, w, h;
  };
  // The base is the largest of 120, 60 and 50 that does not exceed the size asked: 119 drops to
  // 60, and 59 to 50.
  const Case cases[] = {{200, 120, 8, 16}, {120, 120, 8, 16}, {119, 60, 8, 8},
                        {60, 60, 8, 8},    {59, 50, 8, 6},    {50, 50, 8, 6}};
  for (const Case &c : cases) {
    FONT_BASE b = font_base_of(c.asked);
    EXPECT_EQ(b.height, c.height) << c.asked;
    EXPECT_EQ(b.cell_w, c.w) << c.asked;
    EXPECT_EQ(b.cell_h, c.h) << c.asked;
  }
}

TEST(FontFallback, ChainOfFaces) {
  struct Case {
    int height, screen;
    const char *first;
  };
  // Only the first face depends on height and screen; the later steps are the same in each row,
  // and null marks the end of the chain.
  const Case cases[] = {
      {120, 1, "Courier New"}, {60, 1, "Small Fonts"}, {50, 1, "Small Fonts"}, {60, 0, "Courier New"}};
  for (const Case &c : cases) {
    EXPECT_STREQ(font_fallback_face(0, c.height, c.screen), c.first) << c.height << " " << c.screen;
    EXPECT_STREQ(font_fallback_face(1, c.height, c.screen), "Fixedsys");
    EXPECT_STREQ(font_fallback_face(2, c.height, c.screen), "System");
    EXPECT_EQ(font_fallback_face(3, c.height, c.screen), nullptr);
  }
}

TEST(StandardCell, UnsetReadsAsEightBySixteen) {
  font_tables_free();
  int16_t w = 0, h = 0;
  vdi_char_cell(nullptr, &w, &h);
  EXPECT_EQ(w, 8);
  EXPECT_EQ(h, 16);
  EXPECT_EQ(vdi_std_font_height(), 120);
  font_set_std_cell(6, 8);
  vdi_char_cell(nullptr, &w, &h);
  EXPECT_EQ(w, 6);
  EXPECT_EQ(h, 8);
  EXPECT_EQ(vdi_std_font_height(), 60);
  font_tables_free();
  vdi_char_cell(nullptr, &w, &h);
  EXPECT_EQ(h, 16) << "freeing the tables unsets the cell";
}

}  // namespace
