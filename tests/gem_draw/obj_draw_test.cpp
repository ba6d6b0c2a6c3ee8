// The object painter: frames of every thickness and their shadows, buttons, the shortcut mark of
// texts, the state effects, scrolling fields, colour icons and the clip of a pass, as pixels.
#include <cstring>
#include <string>

#include "common/obj_tree_builder.h"
#include "gem/vdi/vdi_clip.h"
#include "gem_draw/draw_canvas.h"

namespace {

// Each test starts on the flat screen of many colours with LOOK_NONE, set in DrawTest's SetUp. A
// test that needs 3D or another look calls screen() or look() itself, and TearDown puts the shared
// look and screen back.
class Painter : public DrawTest {};

// A grid row is the canvas width plus a newline, so row y starts at y * (width + 1): row 10 of a
// canvas 32 wide starts at character 330. The newline is left off so that the result compares with
// a plain literal. y must lie inside the canvas.
std::string row_of(const WsCanvas &c, int y) {
  std::string grid = c.grid();
  return grid.substr(static_cast<size_t>(y) * (c.width + 1), static_cast<size_t>(c.width));
}

// The sign of the thickness picks the side: positive rings grow inwards from the object's edge,
// negative ones outwards from it. The middle row crosses only the upright sides, so it shows the
// count and place of the rings without the top and bottom lines.
struct RingCase {
  int type;
  int thickness;
  const char *row;  // the middle row of a box at x 10, 10 pixels wide
};

// The box covers columns 10 to 19. Thickness -2 gives columns 8 and 9 on the left and 20 and 21 on
// the right; thickness 6 stops after columns 10 to 13 and 16 to 19. G_IBOX at -2 also inks columns
// 10 and 19, its own edge.
TEST_F(Painter, FramesRingTheBoxInsideOrOutsideByTheirThickness) {
  const RingCase cases[] = {
      {G_BOX, 0, "................................"},
      {G_BOX, 1, "..........#........#............"},
      {G_BOX, 2, "..........##......##............"},
      {G_BOX, -1, ".........#..........#..........."},
      {G_BOX, -2, "........##..........##.........."},
      {G_BOX, 6, "..........####..####............"},  // at most four rings
      {G_BOX, -6, "......####..........####........"},
      {G_IBOX, 2, "..........##......##............"},
      {G_IBOX, -2, "........###........###.........."},  // and one on the object's own edge
  };
  for (const RingCase &c : cases) {
    WsCanvas canvas(32, 21);
    // The box covers rows 5 to 15, so row 10 stays clear of its top and bottom frame even at the
    // four rings that a thickness of 6 gives.
    draw_one(canvas, 10, 5, 10, 11, static_cast<uint16_t>(c.type), box_spec(c.thickness, 0x1100), 0, 0);
    EXPECT_EQ(row_of(canvas, 10), c.row) << "type " << c.type << " thickness " << c.thickness;
  }
}

// The frame stops at four rings but the shadow takes the full thickness twice, 2 * 6 = 12. The box
// ends at column 23 and row 13, so the shadow reaches column 35 and row 25.
TEST_F(Painter, ThicknessSixShadowsTwelvePixels) {
  WsCanvas c(44, 32);
  draw_one(c, 4, 4, 20, 10, G_BOX, box_spec(6, 0x1100), 0, OS_SHADOWED);
  // Row 9 is above the start of the shadow, which is set in six pixels from the box's top left
  // corner. Only the frame shows here, in columns 4 to 7 and 20 to 23.
  EXPECT_EQ(row_of(c, 9), "....####............####....................");
  // Row 12 lies in the bottom frame, rows 10 to 13. The frame runs on into the shadow at the right
  // without a gap, columns 4 to 35.
  EXPECT_EQ(row_of(c, 12), "....################################........");
  // Below the box only the shadow is left. It starts at column 10, six to the right of the box's
  // left edge.
  EXPECT_EQ(row_of(c, 20), "..........##########################........");
  EXPECT_EQ(row_of(c, 26), "............................................") << "12 rows of shadow below";
}

// The object covers columns 10 to 39 and rows 10 to 21, and the three rings lie outside it. At the
// right, columns 40 to 42 are rings and 43 to 48 shadow; below, the rings end at row 24 and the
// shadow at row 30.
TEST_F(Painter, ExitAndDefaultButtonHasThreeRingsAndASixPixelShadow) {
  WsCanvas c(56, 36);
  OBSPEC s;
  char text[] = "";
  s.free_string = text;
  draw_one(c, 10, 10, 30, 12, G_BUTTON, s, OF_EXIT | OF_DEFAULT, OS_SHADOWED);
  EXPECT_EQ(row_of(c, 16), ".......###..............................#########.......");
  EXPECT_EQ(row_of(c, 28), "..........#######################################.......")
      << "the shadow band starts three pixels outside";
  EXPECT_EQ(row_of(c, 31), "........................................................") << "six rows of shadow";
}

// How a text object shows "[Save": with the '[' as it stands, or with it taken out and the S
// underlined. The other pixels are those of the same object showing "Save" (or "[Save") in look 0.
struct ShortcutCase {
  int look;
  uint16_t type;
  uint16_t flags;
  bool removed;
};

// The low byte of the type is the basic kind and the byte above it the extended one. Plain types
// keep the '['. The extended string loses it in LOOK_OWN and LOOK_MAGICLIB, the extended button in
// LOOK_OWN and LOOK_FLYDIAL.
TEST_F(Painter, TheShortcutMarkIsKeptOrRemovedByLookAndExtendedType) {
  // clang-format off
  const ShortcutCase cases[] = {
      {LOOK_OWN, G_STRING, 0, false},         {LOOK_OWN, 0x1000 | G_STRING, 0, true},
      {LOOK_MAGICLIB, 0x1000 | G_STRING, 0, true}, {LOOK_FLYDIAL, 0x1000 | G_STRING, 0, false},
      {LOOK_WDIALOG, 0x1000 | G_STRING, 0, false}, {LOOK_OWN, G_BUTTON, 0, false},
      {LOOK_OWN, 0x1200 | G_BUTTON, OF_EXIT, true}, {LOOK_FLYDIAL, 0x1200 | G_BUTTON, OF_EXIT, true},
      {LOOK_WDIALOG, 0x1200 | G_BUTTON, OF_EXIT, false},
  };
  // clang-format on
  screen(MANY_FLAT);
  for (const ShortcutCase &c : cases) {
    // The case and its reference both go through here with the same flags, place and canvas size,
    // so that their grids differ only by look, type and text. The look is set on every call
    // because the reference call leaves LOOK_NONE behind.
    auto render = [&](int look_id, uint16_t type, const char *text) {
      look(look_id);
      WsCanvas canvas(80, 24);
      char buffer[16];
      std::strcpy(buffer, text);
      OBSPEC s;
      s.free_string = buffer;
      draw_one(canvas, 8, 4, 64, 16, type, s, c.flags, 0);
      return canvas.grid();
    };
    std::string drawn = render(c.look, c.type, "[Save");
    bool button = (c.type & 0xFF) == G_BUTTON;
    // The reference: a plain object of the same type, grown as the extended kind grows it.
    uint16_t plain = static_cast<uint16_t>(c.type & 0xFF);
    // The reference text follows the expected result: "Save" where the mark is taken out, "[Save"
    // where it stays.
    std::string reference = render(LOOK_NONE, plain, c.removed ? "Save" : "[Save");
    if (!c.removed) {
      // Where the '[' is kept the whole grid has to match, except for a LOOK_WDIALOG button, which
      // is not compared with the plain one.
      if (!button || c.look != LOOK_WDIALOG) {
        EXPECT_EQ(drawn, reference) << "look " << c.look << " type 0x" << std::hex << c.type << " keeps its '['";
      }
      continue;
    }
    // Row 19 is the last row of the text cell: the underline.
    const size_t stride = 81;
    std::string underline = drawn.substr(19 * stride, 80);
    // Eight black pixels in a row are the width of one character cell, which is the length of the
    // line under a single letter.
    EXPECT_NE(underline.find("########"), std::string::npos) << "look " << c.look << ": the S is underlined\n" << drawn;
    // Rows 5 to 18, which leaves out the underline in row 19: the reference has none there, so a
    // comparison of whole grids would fail.
    std::string above = drawn.substr(5 * stride, 14 * stride),
                reference_above = reference.substr(5 * stride, 14 * stride);
    // Only strings are compared with the plain drawing above the underline; for buttons the
    // underline itself is the check.
    if (!button) {
      EXPECT_EQ(above, reference_above) << "look " << c.look << ": the text reads Save\n" << drawn;
    }
  }
}

// Selection works on a different area for each type: the whole rectangle of a box or string, but
// only the inside of a framed text. A solid 3D box is left as it is. The counts are exact, so a
// pixel too many or too few shows up.
TEST_F(Painter, SelectedObjectsInvertWhereTheirTypeSays) {
  screen(MANY_FLAT);
  {
    WsCanvas c(20, 12);
    draw_one(c, 2, 2, 16, 8, G_BOX, box_spec(0, 0x1100), 0, OS_SELECTED);
    EXPECT_EQ(c.count(0x000000), 16 * 8) << "a selected white box is all black";
  }
  {
    // The builder holds the text record that ob_spec refers to, so it has to live until the
    // drawing is done.
    TreeBuilder b;
    int t = b.add_ted(-1, G_BOXTEXT, "", "", "", 2, 2, 16, 8, 0, OS_SELECTED, 0x1100, 2);
    WsCanvas c(20, 12);
    draw_one(c, 2, 2, 16, 8, G_BOXTEXT, b.objects[t].ob_spec, 0, OS_SELECTED);
    EXPECT_EQ(c.count(0x000000), 16 * 8) << "frame black, the inside inverted to black";
    // Were the frame inverted along with the inside, it would turn white and leave gaps at both
    // ends of this row.
    EXPECT_EQ(row_of(c, 6), "..################..");
  }
  {
    WsCanvas c(24, 20);
    OBSPEC s;
    char text[] = "";
    s.free_string = text;
    draw_one(c, 2, 2, 20, 16, G_STRING, s, 0, OS_SELECTED);
    EXPECT_EQ(c.count(0x000000), 20 * 16) << "a selected string inverts its whole rectangle";
  }
  // The 3D flags of an object take effect only on a screen with 3D, so the last block switches
  // over from the flat one.
  screen(MANY_3D);
  {
    WsCanvas c(20, 12);
    draw_one(c, 2, 2, 16, 8, G_BOX, box_spec(0, 0x1100), OF_FL3DBAK, OS_SELECTED);
    EXPECT_EQ(c.count(0xCCCCCC), 16 * 8) << "a solid 3D box is not inverted";
  }
}

// Both boxes get the same white colour word and the same selected state; only the 3D flag differs.
// The exact count of 128 means that one shade fills each box from edge to edge.
TEST_F(Painter, ThreeDIndicatorsTurnDarkWhenSelectedActivatorsKeepTheirColour) {
  screen(MANY_3D);
  WsCanvas indicator(20, 12), activator(20, 12);
  draw_one(indicator, 2, 2, 16, 8, G_BOX, box_spec(0, 0x1100), OF_FL3DIND, OS_SELECTED);
  draw_one(activator, 2, 2, 16, 8, G_BOX, box_spec(0, 0x1100), OF_FL3DACT, OS_SELECTED);
  EXPECT_EQ(indicator.count(0x888888), 16 * 8);
  EXPECT_EQ(activator.count(0xCCCCCC), 16 * 8);
}

// The text object covers columns 4 to 51 and rows 2 to 17. The dimming is seen as a loss of black
// pixels against the same text drawn enabled, and the loop at the end makes sure that nothing
// outside the rectangle was touched.
TEST_F(Painter, DisabledTextIsDimmedOverItsEffectRectangle) {
  TreeBuilder b;
  int t = b.add_ted(-1, G_TEXT, "Hello", "", "", 0, 0, 48, 16, 0, 0, 0x1180, 0);
  WsCanvas plain(60, 20), disabled(60, 20);
  draw_one(plain, 4, 2, 48, 16, G_TEXT, b.objects[t].ob_spec, 0, 0);
  draw_one(disabled, 4, 2, 48, 16, G_TEXT, b.objects[t].ob_spec, 0, OS_DISABLED);
  int black = plain.count(0x000000);
  // Checked first so that a text that was not drawn at all is told apart from one that was not
  // dimmed.
  EXPECT_GT(black, 0);
  EXPECT_LT(disabled.count(0x000000), black) << "part of the text goes grey";
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 60; ++x)
      if (x < 4 || x >= 52 || y < 2 || y >= 18) {
        EXPECT_EQ(disabled.at(x, y), 0xFFFFFFu) << x << "," << y;
      }
}

// The canvas has 480 pixels and the box 320, so 160 white ones lie outside it. White beyond those
// 160 must belong to the mark, and the same number has to turn up in black when the box is not
// selected.
TEST_F(Painter, CheckMarkOfASelectedObjectIsWhite) {
  WsCanvas c(24, 20);
  draw_one(c, 2, 2, 20, 16, G_BOX, box_spec(0, 0x1100), 0, OS_SELECTED | OS_CHECKED);
  EXPECT_GT(c.count(0xFFFFFF), 24 * 20 - 20 * 16) << "white pixels of the mark inside the black box";
  WsCanvas plain(24, 20);
  draw_one(plain, 2, 2, 20, 16, G_BOX, box_spec(0, 0x1100), 0, OS_CHECKED);
  EXPECT_EQ(plain.count(0x000000), c.count(0xFFFFFF) - (24 * 20 - 20 * 16)) << "the same mark, black on white";
}

// Type 36 has no drawing of its own. Selected, outlined and shadowed together leave all 480 pixels
// white, while the check mark still appears.
TEST_F(Painter, TypesWithoutADrawingShowOnlyTheirStateEffects) {
  WsCanvas nothing(24, 20), checked(24, 20);
  draw_one(nothing, 2, 2, 20, 16, 36, box_spec(2, 0x1171), 0, OS_SELECTED | OS_OUTLINED | OS_SHADOWED);
  EXPECT_EQ(nothing.count(0xFFFFFF), 24 * 20);
  draw_one(checked, 2, 2, 20, 16, 36, box_spec(2, 0x1171), 0, OS_CHECKED);
  EXPECT_GT(checked.count(0x000000), 0);
  // The object starts at column 2, so the mark has columns 4 to 11, one character cell.
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 24; ++x)
      if (x < 4 || x >= 12) {
        EXPECT_EQ(checked.at(x, y), 0xFFFFFFu) << "only the mark, at x + 2";
      }
}

// Look 1: a formatted text whose window (te_fontid) is smaller than its text shows scroll
// arrows and fewer characters.
struct WindowCase {
  // The width of the window in characters. A window shorter than the text spends two cells on each
  // arrow: of 10, 2 + 2 go to the arrows and 6 stay for text. At 3 no text fits, yet both arrows
  // are drawn and take four cells.
  int16_t fontid;
  const char *text;
  int left_arrow, text_start, right_arrow;  // in cells from the object's x; -1 none
  int shown;
};

TEST_F(Painter, ScrollingFieldsOfLookOneShowArrowsAndAWindowOfTheirText) {
  look(LOOK_OWN);
  // clang-format off
  const WindowCase cases[] = {
      {10, "ABCDEFGHIJKLMNO", 0, 2, 8, 6},   // 15 characters in a window of 10: 6 shown
      {20, "ABCDEFGHIJKLMNO", -1, 0, -1, 15},
      {3, "ABCDEFGHIJKLMNO", 0, 2, 2, 0},    // the right arrow right after the left one
  };
  // clang-format on
  for (const WindowCase &c : cases) {
    TreeBuilder b;
    int t = b.add_ted(-1, G_FTEXT, c.text, "_______________", "XXXXXXXXXXXXXXX", 0, 0, 160, 16, 0, 0, 0x1180, 0, 16);
    // Set before the drawing because the painter reaches the record through ob_spec.
    b.ted(t)->te_fontid = c.fontid;
    WsCanvas canvas(200, 20);
    draw_one(canvas, 8, 2, 160, 16, G_FTEXT, b.objects[t].ob_spec, 0, 0);
    // Cell n covers columns 8 + 8n to 15 + 8n, and counts once however many black pixels it holds.
    // The sample text has no blanks, so inked cells equal characters shown.
    auto cells_with_ink = [&](int from, int to) {
      int n = 0;
      for (int cell = from; cell < to; ++cell) {
        bool ink = false;
        for (int y = 2; y < 18; ++y)
          for (int x = 8 + cell * 8; x < 16 + cell * 8; ++x) ink |= canvas.at(x, y) == 0;
        n += ink;
      }
      return n;
    };
    int text_cells = cells_with_ink(c.text_start, c.text_start + 20);
    if (c.left_arrow >= 0) {
      EXPECT_GT(cells_with_ink(0, 2), 0) << "left arrow, window " << c.fontid;
      EXPECT_GT(cells_with_ink(c.right_arrow, c.right_arrow + 2), 0) << "right arrow, window " << c.fontid;
      // Cell 23 ends at column 199, the last of the canvas, so the check covers everything to the
      // right of the arrow.
      EXPECT_EQ(cells_with_ink(c.right_arrow + 2, 24), 0) << "nothing after the right arrow, window " << c.fontid;
      // With no characters shown the text range is empty, as text_start and right_arrow are both
      // 2.
      if (c.shown) {
        EXPECT_EQ(cells_with_ink(c.text_start, c.right_arrow), c.shown) << "window " << c.fontid;
      }
    } else {
      EXPECT_EQ(text_cells, c.shown) << "window " << c.fontid;
    }
  }
}

TEST_F(Painter, ColourIconShowsItsSelectedPictureWhenSelected) {
  // A 16 x 16 colour icon of 4 planes: pixel value 1 (red) unselected, 2 (green) selected.
  static uint8_t mono[32], mask[32], data[4 * 32], sel[4 * 32], sel_mask[32];
  std::memset(mono, 0, sizeof mono);
  std::memset(mask, 0xFF, sizeof mask);
  std::memset(sel_mask, 0xFF, sizeof sel_mask);
  std::memset(data, 0, sizeof data);
  std::memset(sel, 0, sizeof sel);
  std::memset(data, 0xFF, 32);      // plane 0
  std::memset(sel + 32, 0xFF, 32);  // plane 1
  CICON res{4, data, mask, sel, sel_mask, nullptr};
  CICONBLK icon{};
  icon.monoblk.ib_pmask = mask;
  icon.monoblk.ib_pdata = mono;
  icon.monoblk.ib_char = 0x1000;
  icon.monoblk.ib_wicon = 16;
  icon.monoblk.ib_hicon = 16;
  icon.mainlist = &res;
  OBJECT tree[1] = {{-1, -1, -1, G_CICON, OF_LASTOB, 0, {0}, 0, 0, 16, 16}};
  tree[0].ob_spec.ciconblk = &icon;
  // Both drawings have to fall between this call and obj_release_tree_images; each takes the
  // number of objects in the tree.
  obj_fix_tree_images(tree, 1);
  WsCanvas normal(20, 20), selected(20, 20);
  normal.legend[0x00FF00] = 'g';
  draw_one(normal, 2, 2, 16, 16, G_CICON, tree[0].ob_spec, 0, 0);
  draw_one(selected, 2, 2, 16, 16, G_CICON, tree[0].ob_spec, 0, OS_SELECTED);
  obj_release_tree_images(tree, 1);
  // Pixel values are not colour indices: value 1 shows as index 2 and value 2 as index 3. The
  // masks are full, so all 16 * 16 = 256 pixels take the colour. Red is the low byte of a colour
  // value.
  EXPECT_EQ(normal.count(0x0000FF), 256) << "red, colour index 2";
  EXPECT_EQ(selected.count(0x00FF00), 256) << "green, colour index 3, from the selected data";
}

// The pass is opened by hand because draw_one hands over the whole canvas as its clip. The box
// would fill all 400 pixels, but the clip set on the workstation lets through columns and rows 5
// to 8.
TEST_F(Painter, AnEmptyClipMeansTheWorkstationsCurrentClip) {
  WsCanvas c(20, 20);
  GRECT small = {5, 5, 4, 4};
  vdi_clip(&c.ws, 1, &small);
  GRECT none = {0, 0, 0, 0};
  obj_look_set(&draw_look);
  WORKSTATION *previous = obj_draw_begin(&c.ws, &none);
  obj_draw(0, 0, 20, 20, G_BOX, box_spec(0, 0x1171), 0, 0, 0, 0);
  obj_draw_end(previous, &none);
  // Clipping is switched off again once the pass has ended, so that the setting does not outlast
  // the drawing it is for.
  vdi_clip(&c.ws, 0, nullptr);
  EXPECT_EQ(c.count(0x000000), 16) << "only the 4 x 4 of the clip is filled";
  EXPECT_EQ(c.at(5, 5), 0u);
  // 9, 9 is the first pixel past the lower right corner of the clip, 5 + 4.
  EXPECT_EQ(c.at(9, 9), 0xFFFFFFu);
}

// The routine is a plain function that gets nothing but the parameter block, so what it saw has to
// be kept outside the test. The count runs from the start of the program.
int userdef_calls = 0;
int previous_seen = -1;
// Draws nothing itself. The returned state tells the painter which effects are still to be drawn;
// returning all of it leaves them all to the painter.
int count_routine(PARMBLK *p) {
  ++userdef_calls;
  previous_seen = p->pb_prevstate;
  return p->pb_currstate;
}

TEST_F(Painter, UserObjectsWithoutARoutineGetTheDefaultOne) {
  USERBLK none{nullptr, 0};
  OBSPEC s;
  s.userblk = &none;
  WsCanvas c(20, 16);
  draw_one(c, 2, 2, 16, 12, G_USERDEF, s, 0, 0);
  EXPECT_EQ(row_of(c, 2), "..################..") << "a white box with a black frame";
  EXPECT_EQ(row_of(c, 6), "..#..............#..");
  USERBLK own{reinterpret_cast<void *>(&count_routine), 7};
  s.userblk = &own;
  // A fresh canvas, so that black pixels on it can only come from the check mark and not from the
  // default box drawn before.
  WsCanvas d(20, 16);
  draw_one(d, 2, 2, 16, 12, G_USERDEF, s, 0, OS_CHECKED);
  EXPECT_EQ(userdef_calls, 1);
  EXPECT_GT(d.count(0x000000), 0) << "the state the routine gave back still draws its effects";
}

}  // namespace
