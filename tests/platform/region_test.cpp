// Regions: the set operations with the kind of their result, boxes, and the clip a device
// context reports with a clip region selected.
#include "platform/region.h"

#include <gtest/gtest.h>

#include "canvas.h"

namespace {

// Checks region arithmetic from a table that gives the expected kind and bounding box for each
// mode, then follows a clip region through the device context of a 10 x 8 image. A combination
// writes into a region that already exists and answers the kind of the result. The tests delete
// the regions they create, and the clip is reset before its regions go.
struct CombineCase {
  const char *what;
  int mode;
  int kind;
  PF_RECT box;
};

TEST(Regions, CombineGivesTheSetAndItsKind) {
  // Two overlapping rectangles: (0,0)-(4,4) and (2,2)-(6,6).
  // clang-format off
  const CombineCase cases[] = {
      {"and", PF_RGN_AND, PF_SIMPLEREGION, {2, 2, 4, 4}},
      {"or", PF_RGN_OR, PF_COMPLEXREGION, {0, 0, 6, 6}},
      {"xor", PF_RGN_XOR, PF_COMPLEXREGION, {0, 0, 6, 6}},
      {"diff", PF_RGN_DIFF, PF_COMPLEXREGION, {0, 0, 4, 4}},
      {"copy", PF_RGN_COPY, PF_SIMPLEREGION, {0, 0, 4, 4}},
  };
  // clang-format on
  for (const CombineCase &combine : cases) {
    // The corners of the second region are given the wrong way round on purpose; the expected
    // boxes hold only if creation orders them into (2,2)-(6,6).
    PF_HRGN a = pf_create_rect_rgn(0, 0, 4, 4), b = pf_create_rect_rgn(6, 6, 2, 2);
    PF_HRGN out = pf_create_rect_rgn(0, 0, 0, 0);
    // The overlap is one rectangle, (2,2)-(4,4), so "and" is simple. "Diff" cuts that corner out
    // of the first square, which leaves an L: complex, yet its box is still (0,0)-(4,4).
    EXPECT_EQ(pf_combine_rgn(out, a, b, combine.mode), combine.kind) << combine.what;
    PF_RECT box;
    pf_get_rgn_box(out, &box);
    EXPECT_EQ(box.left, combine.box.left) << combine.what;
    EXPECT_EQ(box.top, combine.box.top) << combine.what;
    EXPECT_EQ(box.right, combine.box.right) << combine.what;
    EXPECT_EQ(box.bottom, combine.box.bottom) << combine.what;
    for (PF_HRGN region : {a, b, out}) pf_delete_object((PF_HGDIOBJ)region);
  }
  // These two do not touch, so their intersection is empty.
  PF_HRGN a = pf_create_rect_rgn(0, 0, 2, 2), b = pf_create_rect_rgn(5, 5, 6, 6);
  EXPECT_EQ(pf_combine_rgn(a, a, b, PF_RGN_AND), PF_NULLREGION) << "a destination may be a source";
  EXPECT_EQ(pf_combine_rgn(a, a, b, 9), PF_ERROR);
  pf_delete_object((PF_HGDIOBJ)b);
  // The old handle is passed on purpose: it must be recognised as no region.
  EXPECT_EQ(pf_combine_rgn(a, a, b, PF_RGN_OR), PF_ERROR) << "a deleted region";
  pf_delete_object((PF_HGDIOBJ)a);
}

TEST(Regions, ClipBoxIsTheClipWithinTheImage) {
  Canvas canvas(10, 8);
  PF_RECT box;
  EXPECT_EQ(pf_get_clip_box(canvas.dc, &box), PF_SIMPLEREGION);
  EXPECT_EQ(box.right, 10);
  EXPECT_EQ(box.bottom, 8);
  // Reaches past the left and bottom edges, so the box is cut to the image: left -5 becomes 0 and
  // bottom 20 becomes 8.
  PF_HRGN clip = pf_create_rect_rgn(-5, 2, 4, 20);
  EXPECT_EQ(pf_select_clip_rgn(canvas.dc, clip), PF_SIMPLEREGION);
  EXPECT_EQ(pf_get_clip_box(canvas.dc, &box), PF_SIMPLEREGION);
  EXPECT_EQ(box.left, 0);
  EXPECT_EQ(box.top, 2);
  EXPECT_EQ(box.right, 4);
  EXPECT_EQ(box.bottom, 8);
  PF_HRGN outside = pf_create_rect_rgn(20, 20, 30, 30);
  EXPECT_EQ(pf_select_clip_rgn(canvas.dc, outside), PF_NULLREGION);
  EXPECT_EQ(pf_get_clip_box(canvas.dc, &box), PF_NULLREGION);
  EXPECT_EQ(box.right, 0);
  EXPECT_EQ(pf_select_object(canvas.dc, (PF_HGDIOBJ)clip), (PF_HGDIOBJ)(uintptr_t)PF_SIMPLEREGION)
      << "selecting a region selects the clip and answers its kind";
  // A null region takes the clip away, so neither region is in use when it is deleted.
  pf_select_clip_rgn(canvas.dc, nullptr);
  pf_delete_object((PF_HGDIOBJ)clip);
  pf_delete_object((PF_HGDIOBJ)outside);
}

}  // namespace
