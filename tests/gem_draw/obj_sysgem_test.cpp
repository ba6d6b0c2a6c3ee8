// The SysGem look: its colours by screen, buttons and their frames, menu separators, empty
// fields, invisible boxes and the progress bar, as pixels.
#include <cstring>
#include <string>

#include "common/obj_tree_builder.h"
#include "gem/draw/obj_sysgem.h"
#include "gem_draw/draw_canvas.h"

namespace {

class SysGem : public DrawTest {
 protected:
  // The base class sets LOOK_NONE, so the look has to be chosen after it.
  void SetUp() override {
    DrawTest::SetUp();
    look(LOOK_SYSGEM);
  }
  // obj_sg keeps the colours of the screen it was last fixed for. It is worked out again for the
  // 3D screen here, so that the black of FEW_FLAT does not reach later tests.
  void TearDown() override {
    screen(MANY_3D);
    obj_sg_images_fix();
    DrawTest::TearDown();
  }
  // The rectangle of everything drawn off the background.
  static GRECT ink_box(const WsCanvas &c, PF_COLORREF background) {
    // The bounds start beyond the opposite ends. A canvas with nothing on it therefore gives a
    // negative width and height instead of a box.
    int left = c.width, top = c.height, right = -1, bottom = -1;
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < c.width; ++x)
        if (c.at(x, y) != background) {
          left = std::min(left, x);
          top = std::min(top, y);
          right = std::max(right, x);
          bottom = std::max(bottom, y);
        }
    return {static_cast<int16_t>(left), static_cast<int16_t>(top), static_cast<int16_t>(right - left + 1),
            static_cast<int16_t>(bottom - top + 1)};
  }
};

TEST_F(SysGem, ItsColoursAreBlackOnScreensOfFewColours) {
  screen(FEW_FLAT);
  // The colours follow the screen only when this is called, so each change of screen needs its own
  // call before they are read.
  obj_sg_images_fix();
  EXPECT_EQ(obj_sg.shortcut_colour, 1);
  EXPECT_EQ(obj_sg.title_colour, 1);
  EXPECT_EQ(obj_sg.menu_selection_colour, 1);
  EXPECT_EQ(obj_sg.menu_selected_text_colour, 1);
  screen(MANY_3D);
  obj_sg_images_fix();
  EXPECT_EQ(obj_sg.shortcut_colour, 2);
  EXPECT_EQ(obj_sg.menu_selected_text_colour, 0);
  EXPECT_EQ(obj_sg.small_cells, 0) << "the standard cell is 16 high";
}

TEST_F(SysGem, ADefaultButtonReachesThreePixelsBeyondItsFace) {
  screen(FEW_FLAT);
  char text[] = "OK";
  OBSPEC s;
  s.free_string = text;
  WsCanvas c(100, 50);
  // A grey ground makes the white face count as drawn too, so that the box found is the button's
  // whole extent, 44 by 26.
  c.fill(0xCCCCCC);
  draw_one(c, 20, 20, 40, 16, G_BUTTON, s, OF_EXIT | OF_DEFAULT | OF_SELECTABLE, 0);
  // x' = 19, y' = 20 - (16 / 4 + 2) = 14; r = 19 + 40 + 2 + 1 = 62, B = 14 + 16 + 8 + 1 = 39.
  GRECT box = ink_box(c, 0xCCCCCC);
  EXPECT_EQ(box.g_x, 19);
  EXPECT_EQ(box.g_y, 14);
  EXPECT_EQ(box.g_x + box.g_w - 1, 62);
  EXPECT_EQ(box.g_y + box.g_h - 1, 39);
  EXPECT_EQ(c.at(19, 14), 0xCCCCCCu) << "the outer frame has no corner pixels";
  EXPECT_EQ(c.at(22, 17), 0xFFFFFFu) << "the white face starts three pixels in";
  EXPECT_EQ(c.at(21, 17), 0x000000u);
}

TEST_F(SysGem, ATouchExitButtonHasAnEtchedFrameAndNoRaisedFace) {
  screen(MANY_3D);
  char text[] = "";
  OBSPEC s;
  s.free_string = text;
  WsCanvas c(100, 50);
  // The canvas starts out white and is not filled here, so the grey checked below was laid down by
  // the button itself.
  draw_one(c, 20, 20, 40, 16, G_BUTTON, s, OF_TOUCHEXIT, 0);
  // The etching: a dark rectangle from (x'+2, y'+2), white just inside it; the rest grey.
  EXPECT_EQ(c.at(21, 16), 0x888888u);
  EXPECT_EQ(c.at(22, 17), 0xFFFFFFu);
  EXPECT_EQ(c.at(30, 25), 0xCCCCCCu) << "no face of its own";
}

// Being disabled is what turns the dashes into a bar; the same text in an enabled entry stays
// text.
TEST_F(SysGem, ADisabledMenuEntryOfDashesIsASeparator) {
  screen(FEW_FLAT);
  char dashes[] = "---------";
  OBSPEC s;
  s.free_string = dashes;
  auto menu_entry = [&](uint16_t state) {
    WsCanvas c(100, 24);
    obj_look_set(&draw_look);
    GRECT clip = {0, 0, 100, 24};
    WORKSTATION *previous = obj_draw_begin(&c.ws, &clip);
    // The pass is written out because the argument before the last is 1 here, for a menu entry,
    // where draw_one passes 0.
    obj_draw(10, 4, 80, 16, G_STRING, s, 0, state, 1, 0);
    obj_draw_end(previous, &clip);
    return c.grid();
  };
  std::string separator = menu_entry(OS_DISABLED), entry = menu_entry(0);
  const size_t stride = 101;
  // The bar is two rows of the grey dither, nothing above or below it.
  int ink_rows = 0;
  // A dithered row has gaps, so a single black pixel is enough for a row to count.
  for (int y = 0; y < 24; ++y) ink_rows += separator.substr(y * stride, 100).find('#') != std::string::npos;
  EXPECT_EQ(ink_rows, 2) << separator;
  EXPECT_NE(entry, separator) << "an enabled entry shows its dashes as text";
}

// Both fields have the same size and template. The one of '@' alone must leave exactly the frame,
// 94 + 36 = 130 black pixels; the one with "ab" must have more.
TEST_F(SysGem, AFieldOfAtSignsShowsNothingInsideItsFrame) {
  screen(FEW_FLAT);
  TreeBuilder b;
  int full = b.add_ted(-1, G_FTEXT, "@@@@", "____", "XXXX", 0, 0, 40, 16, OF_EDITABLE, 0, 0x1180, 0, 5);
  int typed = b.add_ted(-1, G_FTEXT, "ab@@", "____", "XXXX", 0, 0, 40, 16, OF_EDITABLE, 0, 0x1180, 0, 5);
  WsCanvas empty(60, 24), text(60, 24);
  draw_one(empty, 10, 4, 40, 16, G_FTEXT, b.objects[full].ob_spec, OF_EDITABLE, 0);
  draw_one(text, 10, 4, 40, 16, G_FTEXT, b.objects[typed].ob_spec, OF_EDITABLE, 0);
  // The frame: from (9, 2) to (55, 21), 47 by 20.
  EXPECT_EQ(empty.count(0x000000), 2 * 47 + 2 * 18) << empty.grid();
  EXPECT_GT(text.count(0x000000), 2 * 47 + 2 * 18);
}

// The outer box is the trough and its child the bar, whose width is the progress. The pair is
// drawn through the tree walk, because the percentage depends on both objects.
TEST_F(SysGem, AnEmptyProgressBarIsWhiteAndSaysZeroPercent) {
  screen(MANY_3D);
  TreeBuilder b;
  int box = b.add(-1, 0x3300 | G_BOX, 0, 0, 200, 20, 0, 0, 0x00011100);
  b.add(box, 0x3400 | G_BOX, 0, 0, 0, 20, 0, 0, 0x00001172);
  OBJECT *tree = b.tree();
  WsCanvas c(220, 40);
  tree[0].ob_x = 10;
  tree[0].ob_y = 10;
  draw(c, tree);
  EXPECT_EQ(c.at(11, 11), 0xFFFFFFu);
  EXPECT_EQ(c.at(208, 28), 0xFFFFFFu) << "white up to the frame";
  EXPECT_EQ(c.count(0x0000FF), 0) << "no bar";
  int text_ink = 0;
  // Stays one pixel inside the frame, which is black as well, so that only the text is counted.
  for (int y = 11; y < 29; ++y)
    for (int x = 11; x < 209; ++x) text_ink += c.at(x, y) == 0;
  EXPECT_GT(text_ink, 0) << "the text 0 %";
  // The same tree is drawn again after the change. The bar starts inside the frame at column 11,
  // and 100 pixels take it to column 110.
  tree[1].ob_width = 100;
  WsCanvas half(220, 40);
  draw(half, tree);
  EXPECT_GT(half.count(0x0000FF), 0) << "a red bar";
  EXPECT_EQ(half.at(11 + 100, 15), 0xFFFFFFu) << "the bar ends after its width";
}

TEST_F(SysGem, ABoxOfType4IsInvisibleWithout3DUnlessWhiteBack) {
  screen(FEW_FLAT);
  WsCanvas plain(60, 40), white_back(60, 40);
  // On a grey ground even a box drawn in pure white would show, so 2400 grey pixels mean that
  // nothing was drawn.
  plain.fill(0xCCCCCC);
  white_back.fill(0xCCCCCC);
  draw_one(plain, 10, 10, 40, 20, 0x0400 | G_BOX, box_spec(1, 0x1170), 0, 0);
  draw_one(white_back, 10, 10, 40, 20, 0x0400 | G_BOX, box_spec(1, 0x1170), 0, OS_WHITEBAK);
  EXPECT_EQ(plain.count(0xCCCCCC), 60 * 40);
  EXPECT_LT(white_back.count(0xCCCCCC), 60 * 40);
}

}  // namespace
