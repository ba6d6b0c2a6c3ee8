// The rectangle objects cover and the object under a point.
#include "gem/objects/obj_find.h"

#include <gtest/gtest.h>

#include "common/obj_tree_builder.h"

namespace {

struct ExtentCase {
  const char *what;
  uint16_t type;
  uint16_t flags;
  uint16_t state;
  intptr_t spec;
  GRECT expected;  // for an object at 10, 10 of 20 x 10
};

TEST(ObjExtent, CoversFramesOutlinesShadowsAndBorders) {
  // clang-format off
  const ExtentCase cases[] = {
      {"box inside frame", G_BOX, 0, 0, 0x00021100, {10, 10, 20, 10}},
      {"box outside frame", G_BOX, 0, 0, 0x00FE1100, {8, 8, 24, 14}},
      {"shadowed box of 2", G_BOX, 0, OS_SHADOWED, 0x00021100, {10, 10, 24, 14}},
      {"thickness 6 shadow", G_BOX, 0, OS_SHADOWED, 0x00061100, {10, 10, 32, 22}},
      {"outlined box", G_BOX, 0, OS_OUTLINED, 0x00011100, {7, 7, 26, 16}},
      {"exit default button", G_BUTTON, OF_EXIT | OF_DEFAULT, 0, 0, {7, 7, 26, 16}},
      {"outlined exit default button", G_BUTTON, OF_EXIT | OF_DEFAULT, OS_OUTLINED, 0, {7, 7, 26, 16}},
      {"shadowed exit default button", G_BUTTON, OF_EXIT | OF_DEFAULT, OS_SHADOWED, 0, {7, 7, 32, 22}},
      {"3D button", G_BUTTON, OF_FL3DIND, 0, 0, {6, 6, 28, 18}},
      {"user object", G_USERDEF, 0, 0, 0, {9, 9, 22, 12}},
      {"string", G_STRING, 0, OS_OUTLINED | OS_SHADOWED, 0, {10, 10, 20, 10}},
      {"outside frame of 5 outlined", G_BOX, 0, OS_OUTLINED, 0x00FB1100, {5, 5, 30, 20}},
  };
  // clang-format on
  for (const ExtentCase &c : cases) {
    GRECT r{10, 10, 20, 10};
    OBSPEC spec;
    spec.index = c.spec;
    obj_extent_raw(spec, c.type, c.flags, c.state, &r);
    EXPECT_EQ(r.g_x, c.expected.g_x) << c.what;
    EXPECT_EQ(r.g_y, c.expected.g_y) << c.what;
    EXPECT_EQ(r.g_w, c.expected.g_w) << c.what;
    EXPECT_EQ(r.g_h, c.expected.g_h) << c.what;
  }
}

TEST(ObjExtent, IconsCoverTheirImageAndText) {
  ICONBLK icon{};
  icon.ib_xicon = 8;
  icon.ib_wicon = 32;
  icon.ib_hicon = 32;
  icon.ib_xtext = 0;
  icon.ib_ytext = 32;
  icon.ib_wtext = 48;
  icon.ib_htext = 8;
  OBSPEC spec;
  spec.iconblk = &icon;
  GRECT r{100, 50, 40, 30};
  obj_extent_raw(spec, G_ICON, 0, 0, &r);
  EXPECT_EQ(r.g_x, 100);
  EXPECT_EQ(r.g_y, 50);
  EXPECT_EQ(r.g_w, 48);
  EXPECT_EQ(r.g_h, 40);
}

class ObjFind : public ::testing::Test {
 protected:
  void SetUp() override {
    // root (0,0 200x100) > box 1 (10,10 80x40) > string 2 (5,5 30x10), boxchar 3 (40,5 8x16)
    //                    > box 4 (50,20 100x50): drawn later, overlaps box 1
    root = b.add(-1, G_BOX, 0, 0, 200, 100);
    box = b.add(root, G_BOX, 10, 10, 80, 40);
    str = b.add_string(box, G_STRING, "Name", 5, 5, 30, 10);
    marker = b.add(box, G_BOXCHAR, 40, 5, 8, 16, 0, OS_WHITEBAK, static_cast<intptr_t>('_') << 24);
    later = b.add(root, G_BOX, 50, 20, 100, 50);
    tree = b.tree();
  }
  OBJLOOK look(int id) {
    OBJLOOK l = look_current;
    l.look_id = id;
    return l;
  }
  TreeBuilder b;
  OBJECT *tree = nullptr;
  int root = 0, box = 0, str = 0, marker = 0, later = 0;
};

TEST_F(ObjFind, FindsTheDeepestAndLastDrawnObject) {
  OBJLOOK none = look(LOOK_NONE);
  struct Case {
    int x, y, depth, expected;
  };
  // clang-format off
  const Case cases[] = {
      {16, 16, 8, 2},   // the string inside box 1
      {16, 16, 1, 1},   // one level: box 1
      {16, 16, 0, 0},   // depth 0: the start object only
      {60, 30, 8, 4},   // where box 4 overlaps box 1, the one drawn later wins
      {199, 99, 8, 0},  // the last pixel of the root
      {200, 50, 8, -1}, // right of the root
      {5, 5, -1, -1},   // negative depth finds nothing
      {52, 16, 8, 3},   // the marker itself in look 0
  };
  // clang-format on
  for (const Case &c : cases)
    EXPECT_EQ(obj_find(&none, tree, root, c.depth, c.x, c.y), c.expected) << c.x << "," << c.y << " depth " << c.depth;
}

TEST_F(ObjFind, AMarkerCharacterOfLookOneAnswersForTheObjectBeforeIt) {
  OBJLOOK own = look(LOOK_OWN);
  EXPECT_EQ(obj_find(&own, tree, root, 8, 52, 16), str);
}

TEST_F(ObjFind, HiddenSubtreesAreSkipped) {
  tree[box].ob_flags |= OF_HIDETREE;
  OBJLOOK none = look(LOOK_NONE);
  EXPECT_EQ(obj_find(&none, tree, root, 8, 16, 16), root);
}

TEST_F(ObjFind, SearchStartsAtTheStartObjectsAbsolutePosition) {
  OBJLOOK none = look(LOOK_NONE);
  EXPECT_EQ(obj_find(&none, tree, box, 8, 16, 16), str);
  EXPECT_EQ(obj_find(&none, tree, box, 8, 95, 16), -1) << "outside box 1, even though inside the root";
}

}  // namespace
