// Colour icons: the resolution for a screen, where the bitmaps of a plane count are kept, and
// resizing every bitmap at once.
#include "gem/objects/cicon.h"

#include <gtest/gtest.h>

#include <vector>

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

namespace {

// A colour icon of 16 x 2 pixels with its icon part, a 4-plane resolution with selected forms
// and a 2-plane one without; every block from mem_alloc, as a document's icons are.
struct TestIcon {
  CICONBLK icon{};
  CICON *four = nullptr, *two = nullptr;
  static uint8_t *block(int size, uint8_t fill) {
    uint8_t *b = static_cast<uint8_t *>(mem_alloc(size));
    for (int i = 0; i < size; ++i) b[i] = static_cast<uint8_t>(fill + i);
    return b;
  }
  TestIcon() {
    icon.monoblk.ib_wicon = 16;
    icon.monoblk.ib_hicon = 2;
    icon.monoblk.ib_pdata = block(4, 0x10);
    icon.monoblk.ib_pmask = block(4, 0x20);
    four = static_cast<CICON *>(mem_calloc(sizeof(CICON)));
    four->num_planes = 4;
    four->col_data = block(16, 0x30);
    four->col_mask = block(4, 0x40);
    four->sel_data = block(16, 0x50);
    four->sel_mask = block(4, 0x60);
    two = static_cast<CICON *>(mem_calloc(sizeof(CICON)));
    two->num_planes = 2;
    two->col_data = block(8, 0x70);
    two->col_mask = block(4, 0x80);
    four->next_res = two;
    icon.mainlist = four;
  }
  ~TestIcon() {
    mem_free(icon.monoblk.ib_pdata);
    mem_free(icon.monoblk.ib_pmask);
    for (CICON *res : {four, two}) {
      mem_free(res->col_data);
      mem_free(res->col_mask);
      mem_free(res->sel_data);
      mem_free(res->sel_mask);
      mem_free(res);
    }
  }
};

TEST(Cicon, PlaneDataAndMaskNameTheResolutionsBitmapsAndTheIconPartForOnePlane) {
  TestIcon t;
  CICONBLK *icon = &t.icon;
  EXPECT_EQ(cicon_plane_data(icon, 4, 0), &t.four->col_data);
  EXPECT_EQ(cicon_plane_data(icon, 4, 1), &t.four->sel_data);
  EXPECT_EQ(cicon_plane_mask(icon, 4, 1), &t.four->sel_mask);
  EXPECT_EQ(cicon_plane_mask(icon, 2, 0), &t.two->col_mask);
  uint8_t **none = cicon_plane_data(icon, 2, 1);
  ASSERT_NE(none, nullptr);
  EXPECT_EQ(*none, nullptr) << "a resolution without a selected form";
  EXPECT_EQ(cicon_plane_data(icon, 1, 0), &icon->monoblk.ib_pdata) << "one plane is the icon part";
  EXPECT_EQ(cicon_plane_mask(icon, 1, 0), &icon->monoblk.ib_pmask);
  EXPECT_EQ(cicon_plane_data(icon, 1, 1), nullptr) << "the icon part has no selected form";
  EXPECT_EQ(cicon_plane_data(icon, 8, 0), nullptr);
  EXPECT_EQ(cicon_plane_data(nullptr, 1, 0), nullptr);
  EXPECT_EQ(cicon_planes_mask(icon), 1 | 2 | 4);
  CICONBLK plain{};
  EXPECT_EQ(cicon_planes_mask(&plain), 1) << "the icon part alone";
}

TEST(Cicon, ResizeCopiesEveryBitmapIntoTheNewSize) {
  TestIcon t;
  ASSERT_EQ(cicon_resize(&t.icon, 32, 3, 16, 2), 1);
  EXPECT_EQ(t.icon.monoblk.ib_wicon, 32);
  EXPECT_EQ(t.icon.monoblk.ib_hicon, 3);
  // The icon part: rows of 4 bytes, the old 2 bytes first, the third row zero.
  const uint8_t data[12] = {0x10, 0x11, 0, 0, 0x12, 0x13, 0, 0, 0, 0, 0, 0};
  for (int i = 0; i < 12; ++i) EXPECT_EQ(t.icon.monoblk.ib_pdata[i], data[i]) << "byte " << i;
  // The last plane of the selected 4-plane data: the old plane 3 (bytes 12 to 15).
  const uint8_t plane3[12] = {0x5C, 0x5D, 0, 0, 0x5E, 0x5F, 0, 0, 0, 0, 0, 0};
  for (int i = 0; i < 12; ++i) EXPECT_EQ(t.four->sel_data[36 + i], plane3[i]) << "byte " << i;
  EXPECT_EQ(t.two->col_mask[4], 0x82);
}

// Memory running out at any one of the nine new bitmaps leaves the icon as it was.
TEST(Cicon, ResizeThatRunsOutOfMemoryAtAnyBitmapLeavesTheIconWhole) {
  static int allowed;
  static std::vector<void *> given;
  CICON_ALLOC_FN limited = [](int32_t size) -> void * {
    if (allowed-- <= 0) return nullptr;
    given.push_back(mem_alloc(size));
    return given.back();
  };
  for (int fail_at = 0; fail_at < 8; ++fail_at) {
    TestIcon t;
    uint8_t *before[] = {t.icon.monoblk.ib_pdata, t.icon.monoblk.ib_pmask, t.four->col_data, t.four->col_mask,
                         t.four->sel_data,        t.four->sel_mask,        t.two->col_data,  t.two->col_mask};
    allowed = fail_at;
    EXPECT_EQ(cicon_resize(&t.icon, 32, 3, 16, 2, limited), 0) << "failing at allocation " << fail_at;
    uint8_t *after[] = {t.icon.monoblk.ib_pdata, t.icon.monoblk.ib_pmask, t.four->col_data, t.four->col_mask,
                        t.four->sel_data,        t.four->sel_mask,        t.two->col_data,  t.two->col_mask};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(after[i], before[i]) << "bitmap " << i << ", failing at " << fail_at;
    EXPECT_EQ(t.icon.monoblk.ib_wicon, 16);
    EXPECT_EQ(t.icon.monoblk.ib_hicon, 2);
    EXPECT_EQ(t.icon.monoblk.ib_pdata[1], 0x11) << "the old data kept";
  }
  given.clear();
  allowed = 8;
  TestIcon t;
  EXPECT_EQ(cicon_resize(&t.icon, 32, 3, 16, 2, limited), 1) << "eight bitmaps, eight allocations";
}

}  // namespace
