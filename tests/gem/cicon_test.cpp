// Choosing the resolution of a colour icon for a screen.
#include "gem/objects/cicon.h"

#include <gtest/gtest.h>

namespace {

TEST(Cicon, BestPlanesIsTheDeepestNotAboveTheScreen) {
  CICON res[4]{};
  const int16_t planes[4] = {4, 1, 8, 4};
  for (int i = 0; i < 4; ++i) {
    res[i].num_planes = planes[i];
    res[i].next_res = i < 3 ? &res[i + 1] : nullptr;
  }
  CICONBLK icon{};
  icon.mainlist = &res[0];
  struct Case {
    int screen;
    CICON *expected;
  };
  // clang-format off
  const Case cases[] = {
      {32, &res[2]}, {8, &res[2]}, {7, &res[0]},  // the first of two 4-plane resolutions
      {2, &res[1]},  {1, &res[1]}, {0, nullptr},
  };
  // clang-format on
  for (const Case &c : cases) EXPECT_EQ(cicon_best_planes(&icon, c.screen), c.expected) << c.screen << " planes";
  EXPECT_EQ(cicon_best_planes(nullptr, 8), nullptr);
  EXPECT_EQ(cicon_find_planes(&res[0], 4), &res[0]);
  EXPECT_EQ(cicon_find_planes(&res[1], 4), &res[3]) << "from the given resolution onward";
  EXPECT_EQ(cicon_find_planes(&res[0], 2), nullptr);
  res[1].num_planes = 0;
  EXPECT_EQ(cicon_best_planes(&icon, 2), nullptr) << "a resolution of 0 planes never fits";
}

}  // namespace
