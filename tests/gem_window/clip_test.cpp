// Clipboard transfer rules: formats of the scrap kinds, the growth of a write, the carriage
// return of a closing line feed, and how much of a read is handed on.
#include "gem/window/clip.h"

#include <gtest/gtest.h>

namespace {

TEST(ClipRules, FormatsOfTheKinds) {
  const int rows[][2] = {{1, 1}, {2, 3}, {3, 8}, {4, 12}, {0, 1}, {5, 1}, {-1, 1}};
  for (const auto &row : rows) EXPECT_EQ(clip_format_of(row[0]), row[1]) << "kind " << row[0];
}

TEST(ClipRules, CapacityGrowth) {
  struct Case {
    uint32_t capacity, length, n, extra, grown;
  };
  const Case cases[] = {
      {0, 0, 3000, 0, 4024},      // capacity + n + 1024
      {0, 0, 4, 1, 1028},         // "abc\n": 0 + 4 + 1024
      {1028, 5, 4, 1, 1028},      // fits: 5 + 4 + 1 + 1 <= 1028
      {1028, 1024, 4, 0, 2056},   // 1028 + 4 + 1024
      {10, 5000, 100, 0, 5120},   // 10 + 100 + 1024 is too small: (5000 + 100 + 1024) / 1024 * 1024
      {0, 0, 0, 0, 1024},         // even an empty chunk needs the zero byte
      {0, 0xFFFFFFF0u, 100, 0, 0},  // past 32 bits
  };
  for (const Case &c : cases)
    EXPECT_EQ(clip_grown_capacity(c.capacity, c.length, c.n, c.extra), c.grown)
        << c.capacity << " " << c.length << " " << c.n << " " << c.extra;
}

TEST(ClipRules, OnlyTheLastLineFeedOfATextChunkGetsACarriageReturn) {
  EXPECT_EQ(clip_needs_cr(1, "abc\n", 4), 1);
  EXPECT_EQ(clip_needs_cr(1, "a\nbc", 4), 0);
  EXPECT_EQ(clip_needs_cr(1, "", 0), 0);
  EXPECT_EQ(clip_needs_cr(3, "abc\n", 4), 0) << "other data stays as it is";
}

TEST(ClipRules, ReadHandsOnTheShorterOfSizeLessOneAndTheText) {
  struct Case {
    int kind;
    const char *data;
    uint32_t size, handed;
  };
  const Case cases[] = {
      {1, "abc\0\0\0\0", 8, 3},   // the platform's block is larger than the text
      {1, "abcd", 5, 4},          // the writer's zero byte
      {1, "abcdefg", 5, 4},       // no zero byte within: size - 1
      {1, "", 1, 0},
      {1, "x", 0, 0},
      {3, "ab\0cd", 6, 5},        // other data is not text: size - 1
  };
  for (const Case &c : cases) EXPECT_EQ(clip_read_length(c.kind, c.data, c.size), c.handed) << c.data;
}

}  // namespace
