// The extended kinds of the looks: which glyph a button becomes, where it stands, tri-state
// boxes, the shortcut of look 10, sliders and their pressed parts, 3D buttons and their rings,
// separators, frame boxes, help buttons and the help topic of a dialog.
#include <cstring>
#include <filesystem>
#include <string>

#include "common/obj_tree_builder.h"
#include "gem/draw/obj_kinds.h"
#include "gem/objects/sl_registry.h"
#include "gem_draw/draw_canvas.h"
#include "support/mem.h"

namespace {

// Both helpers use the same canvas size and put their object at 8, 4 by default, so that a button
// and a lone glyph can be compared column by column. The margin of 8 columns at each side and 4
// rows above and below leaves room for frames that grow outwards.
class Kinds : public DrawTest {
 protected:
  // The grid of a button drawn by the painter.
  std::string button(uint16_t type, uint16_t flags, uint16_t state, const char *text, int w = 96) {
    WsCanvas c(w + 16, 24);
    // The painter is given a copy of the text, which must fit in 63 characters and its terminator.
    char buffer[64];
    std::strcpy(buffer, text);
    OBSPEC s;
    s.free_string = buffer;
    draw_one(c, 8, 4, w, 16, type, s, flags, state);
    return c.grid();
  }
  // The grid of a glyph drawn alone where the button's glyph goes.
  std::string glyph_alone(int kind, uint16_t flags, uint16_t state, int x = 8, int w = 96) {
    WsCanvas c(w + 16, 24);
    // The same steps as draw_one, with obj_draw_glyph in place of obj_draw: the look is set first,
    // then the glyph is drawn between the start and the end of a pass.
    obj_look_set(&draw_look);
    GRECT clip = {0, 0, static_cast<int16_t>(c.width), static_cast<int16_t>(c.height)};
    WORKSTATION *previous = obj_draw_begin(&c.ws, &clip);
    obj_draw_glyph(flags, state, x, 4, kind, nullptr, nullptr);
    obj_draw_end(previous, &clip);
    return c.grid();
  }
};

// The columns from..to (exclusive) of every row of a grid.
std::string columns(const std::string &grid, int from, int to) {
  std::string out;
  size_t start = 0;
  // Relies on every row, the last one too, ending in a newline. Without it find would give npos,
  // and adding 1 to that would set start back to 0.
  while (start < grid.size()) {
    size_t end = grid.find('\n', start);
    // The newline is put back after each piece, so that a failed comparison prints as a picture.
    out += grid.substr(start + static_cast<size_t>(from), static_cast<size_t>(to - from)) + '\n';
    start = end + 1;
  }
  return out;
}

// The flags and state are given to the button and to the lone glyph alike; kind is the glyph the
// button should have picked from them.
struct GlyphCase {
  uint16_t flags;
  uint16_t state;
  int kind;
};

// OF_RBUTTON chooses the radio glyphs over the check boxes, OS_WHITEBAK the large form of either,
// and OS_DRAW3D the switch. OS_SELECTED changes the picture, not the kind.
TEST_F(Kinds, LookOneButtonsOfType0x12BecomeGlyphsWithTheirLabel) {
  look(LOOK_OWN);
  screen(MANY_FLAT);
  const GlyphCase cases[] = {
      {0, 0, GLYPH_CHECK},
      {0, OS_SELECTED, GLYPH_CHECK},
      {0, OS_DRAW3D, GLYPH_SWITCH_EA},
      {OF_RBUTTON, 0, GLYPH_RADIO},
      {OF_RBUTTON, OS_SELECTED, GLYPH_RADIO},
      {OF_RBUTTON, OS_WHITEBAK, GLYPH_RADIO_LARGE},
      {0, OS_WHITEBAK, GLYPH_CHECK_LARGE},
  };
  for (const GlyphCase &c : cases) {
    std::string drawn = button(0x1200 | G_BUTTON, c.flags, c.state, "Label");
    std::string alone = glyph_alone(c.kind, c.flags, c.state);
    // The glyph takes columns 8 to 23 and must match pixel for pixel. The label is only looked
    // for, from column 32, one cell after the glyph.
    EXPECT_EQ(columns(drawn, 8, 24), columns(alone, 8, 24)) << "kind " << c.kind << " state 0x" << std::hex << c.state;
    EXPECT_NE(columns(drawn, 32, 100).find('#'), std::string::npos) << "the label after the glyph";
  }
}

TEST_F(Kinds, FlagMoveableMovesTheGlyphRightOfItsLabel) {
  look(LOOK_OWN);
  std::string drawn = button(0x1200 | G_BUTTON, OF_MOVEABLE, 0, "Label");
  // The glyph ends flush with the object: 8 + 96 - 16 = 88, so it covers columns 88 to 103.
  std::string alone = glyph_alone(GLYPH_CHECK, OF_MOVEABLE, 0, 8 + 96 - 16);
  EXPECT_EQ(columns(drawn, 88, 104), columns(alone, 88, 104));
  EXPECT_NE(columns(drawn, 8, 24).find('#'), std::string::npos) << "the label starts at the left edge";
}

// OS_CHECKED alone gives the crossed box. OS_SELECTED gives the empty one, with or without
// OS_CHECKED, and neither bit gives the undecided one.
TEST_F(Kinds, TriStateBoxesShowCrossEmptyOrUndecided) {
  look(LOOK_FLYDIAL);
  const GlyphCase cases[] = {
      {0, OS_CHECKED, GLYPH_CHECK},  // shown as the checked box
      {0, OS_SELECTED, GLYPH_CHECK},
      {0, OS_SELECTED | OS_CHECKED, GLYPH_CHECK},
      {0, 0, GLYPH_UNDECIDED},
  };
  // The state in which the lone glyph has to be drawn to look like each case. The first entry is
  // OS_SELECTED because a check glyph shows its cross for that bit, while the tri-state button
  // says the same with OS_CHECKED.
  const uint16_t shown_as[] = {OS_SELECTED, 0, 0, 0};
  for (size_t i = 0; i < 4; ++i) {
    std::string drawn = button(0x1700 | G_BUTTON, 0, cases[i].state, "Tri");
    std::string alone = glyph_alone(cases[i].kind, 0, shown_as[i]);
    EXPECT_EQ(columns(drawn, 8, 24), columns(alone, 8, 24)) << "state 0x" << std::hex << cases[i].state;
  }
  std::string checked = button(0x1700 | G_BUTTON, 0, OS_CHECKED, "Tri");
  std::string empty = button(0x1700 | G_BUTTON, 0, OS_SELECTED, "Tri");
  std::string undecided = button(0x1700 | G_BUTTON, 0, 0, "Tri");
  // The comparisons above would also hold if the glyphs all looked the same, so the pictures are
  // held against each other as well.
  EXPECT_NE(columns(checked, 8, 24), columns(empty, 8, 24));
  EXPECT_NE(columns(empty, 8, 24), columns(undecided, 8, 24));
}

TEST_F(Kinds, LookTenTakesTheShortcutFromTheStateHighByte) {
  look(LOOK_WDIALOG);
  screen(MANY_3D);
  // The high byte 2 counts letters from 0, so the third letter, the 'd', is underlined. Its cell
  // starts at column 32 + 2 * 8 = 48.
  std::string radio = button(G_BUTTON, OF_RBUTTON, OS_WHITEBAK | 0x0200, "Radio");
  // The label starts one cell after the glyph: 8 + 16 + 8; "Ra" is 16 pixels wide.
  const size_t stride = 96 + 16 + 1;
  std::string underline = radio.substr(19 * stride, stride - 1);
  EXPECT_EQ(underline.substr(48, 8), "########") << radio;
  EXPECT_EQ(underline.substr(32, 16), "................") << "not under the first two letters";
  // 0xFE in the high byte stands for a group frame instead of a letter's position. The object
  // starts at row 4, and half of a 16 pixel cell puts the top line in row 12.
  std::string frame = button(G_BUTTON, 0, OS_WHITEBAK | 0xFE00, "Group");
  EXPECT_EQ(frame.substr(12 * stride + 8, 4), "####") << "a group frame's top line half a cell down\n" << frame;
}

// The two state bits are read together: both press the knob, one alone presses an arrow. A part
// counts as pressed when its sample pixel is black.
TEST_F(Kinds, SliderStatesPressItsParts) {
  look(LOOK_OWN);
  struct Case {
    uint16_t state;
    bool knob, first, second;
  };
  // clang-format off
  const Case cases[] = {
      {0, false, false, false},
      {OS_SELECTED | OS_CHECKED, true, false, false},
      {OS_SELECTED, false, true, false},
      {OS_CHECKED, false, false, true},
  };
  // clang-format on
  for (const Case &c : cases) {
    WsCanvas canvas(140, 24);
    // The box spec is not a registered slider, so the drawing falls back on sample measures.
    draw_one(canvas, 8, 4, 120, 16, 0x3200 | G_BOX, box_spec(0, 0x1100), 0, c.state);
    // Sample knob 30 pixels in, 25 long; arrows 16 square at both ends.
    EXPECT_EQ(canvas.at(8 + 42, 12) == 0, c.knob) << "knob, state " << c.state;
    EXPECT_EQ(canvas.at(8 + 2, 6) == 0, c.first) << "first arrow, state " << c.state;
    EXPECT_EQ(canvas.at(8 + 120 - 3, 6) == 0, c.second) << "second arrow, state " << c.state;
  }
}

// The arrows are measured by comparing a pressed slider with an unpressed one. The extra pixel
// belongs to the drawing only, as arrow_size stays at 16.
TEST_F(Kinds, AVerticalSlidersLowerArrowIsOnePixelTaller) {
  look(LOOK_OWN);
  // Only the knob is filled in. Orientation and arrow size stay zero for the drawing to decide
  // from the object, which is 16 wide and 120 high.
  SL_SLIDER s{};
  s.knob_offset = 40;
  s.knob_length = 20;
  // The slider has to be registered before its address is used as an object's spec, and stay alive
  // until it is forgotten again after the last drawing.
  sl_slider_register(&s);
  OBSPEC spec;
  spec.index = reinterpret_cast<intptr_t>(&s);
  // The pressed arrow is its box inverted: the rows that differ from the unpressed slider.
  auto pressed_rows = [&](uint16_t state) {
    WsCanvas plain(24, 140), pressed(24, 140);
    draw_one(plain, 4, 4, 16, 120, 0x3200 | G_BOXCHAR, spec, 0, 0);
    draw_one(pressed, 4, 4, 16, 120, 0x3200 | G_BOXCHAR, spec, 0, state);
    int rows = 0;
    // Column 5 is one pixel inside the object's left edge. Each row counts once, so the sum is the
    // height of the inverted box.
    for (int y = 0; y < 140; ++y) rows += plain.at(5, y) != pressed.at(5, y);
    return rows;
  };
  EXPECT_EQ(pressed_rows(OS_SELECTED), 16) << "the upper arrow";
  EXPECT_EQ(pressed_rows(OS_CHECKED), 17) << "the lower arrow";
  sl_slider_forget(&s);
  EXPECT_EQ(s.orientation, SL_VERTICAL) << "decided on first drawing";
  EXPECT_EQ(s.arrow_size, 16);
}

TEST_F(Kinds, ThreeDButtonsGrowWithShortcutAndFrameByTheirFlags) {
  look(LOOK_OWN);
  screen(MANY_3D);
  struct Case {
    uint16_t flags;
    const char *text;
    int grow;  // how far the drawing reaches outside the object
    bool black_ring;
  };
  // clang-format off
  const Case cases[] = {
      {OF_EXIT, "OK", 3, true},                 // class 7 grows the button by 1, then the frame 2 out
      {OF_EXIT | OF_DEFAULT, "OK", 4, true},    // doubled bevel, a black frame 3 out
      {OF_EXIT, "[OK", 4, true},                // a shortcut makes the face 1 larger
  };
  // clang-format on
  for (const Case &c : cases) {
    WsCanvas canvas(80, 40);
    // Filled with the grey of the 3D face, so that only bevel, frame and text stand out and the
    // outermost pixels found are those of the frame.
    canvas.fill(0xCCCCCC);
    char text[8];
    std::strcpy(text, c.text);
    OBSPEC s;
    s.free_string = text;
    draw_one(canvas, 20, 12, 40, 16, 0x1200 | G_BUTTON, s, c.flags, 0);
    // Each bound starts beyond the opposite end, so that the first differing pixel sets all four.
    int left = 80, top = 40, right = -1, bottom = -1;
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 80; ++x)
        if (canvas.at(x, y) != 0xCCCCCC) {
          left = std::min(left, x);
          top = std::min(top, y);
          right = std::max(right, x);
          bottom = std::max(bottom, y);
        }
    // The object covers columns 20 to 59. For plain OF_EXIT the drawing should run from 17 to 62,
    // for the other two cases from 16 to 63.
    EXPECT_EQ(left, 20 - c.grow) << c.text << " flags " << c.flags;
    EXPECT_EQ(top, 12 - c.grow) << c.text << " flags " << c.flags;
    EXPECT_EQ(right, 59 + c.grow) << c.text << " flags " << c.flags;
    EXPECT_EQ(canvas.at(left, 20) == 0, c.black_ring) << c.text;
  }
}

TEST_F(Kinds, ADisabledSeparatorIsABarWithoutText) {
  look(LOOK_OWN);
  screen(MANY_3D);
  std::string bar = button(0x1500 | G_STRING, 0, OS_DISABLED, "----------");
  const size_t stride = 96 + 16 + 1;
  // The object covers rows 4 to 19, so rows 11 and 12 are its middle. The bar runs over the full
  // width of 96.
  EXPECT_EQ(bar.substr(11 * stride + 8, 96), std::string(96, 'd'));
  EXPECT_EQ(bar.substr(12 * stride + 8, 96), std::string(96, 'd'));
  EXPECT_EQ(bar.find('#'), std::string::npos) << "no text";
}

TEST_F(Kinds, AFrameBoxDrawsNothingOfItsState) {
  look(LOOK_FLYDIAL);
  screen(MANY_FLAT);
  WsCanvas plain(60, 40), changed(60, 40);
  draw_one(plain, 10, 10, 40, 20, 0x1400 | G_BOX, box_spec(1, 0x1100), 0, 0);
  draw_one(changed, 10, 10, 40, 20, 0x1400 | G_BOX, box_spec(1, 0x1100), 0,
           OS_SELECTED | OS_SHADOWED | OS_CROSSED | OS_OUTLINED);
  EXPECT_EQ(plain.grid(), changed.grid());
  // Guards the comparison above, which two blank canvases would also pass.
  EXPECT_GT(plain.count(0), 0);
}

// OS_DRAW3D takes the symbol away, and what stands before the '$' is shown as the label. In
// "$Topic" nothing does, so only the frame remains.
TEST_F(Kinds, HelpButtonsShowTheSymbolUnlessDraw3D) {
  look(LOOK_OWN);
  std::string symbol = button(0x1F00 | G_BUTTON, OF_TOUCHEXIT, 0, "$Topic", 48);
  std::string none = button(0x1F00 | G_BUTTON, OF_TOUCHEXIT, OS_DRAW3D, "$Topic", 48);
  std::string label = button(0x1F00 | G_BUTTON, OF_TOUCHEXIT, OS_DRAW3D, "Help$Topic", 48);
  auto ink = [](const std::string &g) { return std::count(g.begin(), g.end(), '#'); };
  EXPECT_GT(ink(symbol), ink(none)) << "the symbol";
  EXPECT_GT(ink(label), ink(none)) << "the label before the '$'";
  // One ring has sides of 48 and 16 pixels, the other of 46 and 14, which makes 128 + 120 = 248.
  EXPECT_EQ(ink(none), 2 * (48 + 16) + 2 * (46 + 14)) << "only the two-pixel frame\n" << none;
}

// The last argument chooses the part: 1 the topic after the '$', 0 the label before it. A text
// without '$' is returned whole for both, and a help button with OS_DRAW3D gives no topic.
TEST_F(Kinds, TheHelpTopicFollowsTheLastDollar) {
  TreeBuilder b;
  b.add(-1, G_BOX, 0, 0, 200, 100);
  int help = b.add_string(0, 0x1F00 | G_BUTTON, "Help$Name and Type", 10, 10, 48, 16, OF_TOUCHEXIT);
  OBJECT *tree = b.tree();
  OBJLOOK own = look_current;
  own.look_id = LOOK_OWN;
  own.language = 0;
  struct Case {
    const char *text;
    uint16_t state;
    int after;
    const char *expected;
  };
  // clang-format off
  const Case cases[] = {
      {"Help$Name and Type", 0, 1, "Name and Type"},
      {"Help$Name and Type", 0, 0, "Help"},
      {"Plain", 0, 1, "Plain"},
      {"Plain", 0, 0, "Plain"},
      {"Help$Topic", OS_DRAW3D, 1, nullptr},
  };
  // clang-format on
  for (const Case &c : cases) {
    // One object serves all cases; its text and state are replaced before each call.
    tree[help].ob_spec.free_string = b.buffer(c.text, 0);
    tree[help].ob_state = c.state;
    char *topic = obj_help_topic(tree, &own, c.after);
    if (c.expected)
      EXPECT_STREQ(topic, c.expected) << c.text << " after " << c.after;
    else
      EXPECT_EQ(topic, nullptr);
    // The topic belongs to the caller, who frees it. The null of the last case goes through here
    // too.
    mem_free(topic);
  }
  OBJLOOK none = own;
  none.look_id = LOOK_NONE;
  EXPECT_EQ(obj_help_topic(tree, &none, 1), nullptr) << "no help object in look 0";
}

}  // namespace
