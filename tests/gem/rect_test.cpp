// rc_intersect: the intersection lands in the second rectangle, the flag says if any.
#include "gem/objects/rect.h"

#include <gtest/gtest.h>

namespace {

struct IntersectCase {
  GRECT a, b, expected;
  int result;
};

TEST(RcIntersect, WritesTheIntersectionIntoTheSecondRectangle) {
  // clang-format off
  const IntersectCase cases[] = {
      {{0, 0, 10, 10}, {5, 5, 10, 10}, {5, 5, 5, 5}, 1},
      {{0, 0, 10, 10}, {2, 3, 4, 5}, {2, 3, 4, 5}, 1},
      {{0, 0, 10, 10}, {10, 0, 5, 5}, {10, 0, 0, 5}, 0},    // touching edges: width 0
      {{0, 0, 10, 10}, {20, 30, 5, 5}, {20, 30, -10, -20}, 0},  // apart: negative size
      {{-5, -5, 10, 10}, {0, 0, 10, 10}, {0, 0, 5, 5}, 1},
      {{0, 0, 0, 0}, {0, 0, 10, 10}, {0, 0, 0, 0}, 0},
      {{30000, 0, 30000, 1}, {30000, 0, 2000, 1}, {30000, 0, 2000, 1}, 1},  // edges past 32767
  };
  // clang-format on
  for (const IntersectCase &c : cases) {
    GRECT a = c.a, b = c.b;
    EXPECT_EQ(rc_intersect(&a, &b), c.result) << "b at " << c.b.g_x << "," << c.b.g_y;
    EXPECT_EQ(b.g_x, c.expected.g_x);
    EXPECT_EQ(b.g_y, c.expected.g_y);
    EXPECT_EQ(b.g_w, c.expected.g_w);
    EXPECT_EQ(b.g_h, c.expected.g_h);
    EXPECT_EQ(a.g_x, c.a.g_x) << "a is not changed";
    EXPECT_EQ(a.g_w, c.a.g_w) << "a is not changed";
  }
}

}  // namespace
