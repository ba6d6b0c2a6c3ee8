// Text and fonts on the platform: the system face in its twelve sizes and the standard cell,
// the fallback faces, selecting a workstation's text style, writing text (converted only for
// ANSI fonts, in XOR mode, in a box) and measuring it.
#include "gem/vdi/vdi_text.h"

#include <gtest/gtest.h>

#include <string>

#include "gem/vdi/vdi_state.h"
#include "gem_vdi/ws_canvas.h"
#include "platform/paint.h"
#include "platform/qt_app.h"
#include "platform/text.h"

// The installed faces are only asked for under a Qt application (the offscreen one here).
namespace {

// The font tables are global, so they are emptied before and after each test. A failed ASSERT in
// SetUp keeps the test body from running without a system face.
class Fonts : public ::testing::Test {
 protected:
  void SetUp() override {
    font_tables_free();
    ASSERT_EQ(vdi_init_device_fonts(0, nullptr), 1);
  }
  void TearDown() override { font_tables_free(); }
  // Looked up anew at each use, because tests free the tables or add sizes to the face.
  FONT_ENTRY &system_face() { return font_tables[0].fonts[0]; }
};

// Columns of a canvas that hold pixels other than white.
std::string inked_columns(const Canvas &c) {
  std::string out;
  for (int x = 0; x < c.width; ++x) {
    bool ink = false;
    for (int y = 0; y < c.height; ++y) ink = ink || c.at(x, y) != 0xFFFFFF;
    out += ink ? '#' : '.';
  }
  return out;
}

TEST_F(Fonts, TheSystemFaceIsFontOneInTwelveSizes) {
  ASSERT_EQ(font_tables[0].count, 1);
  EXPECT_STREQ(system_face().name, "Atari SYS");
  EXPECT_EQ(system_face().kind, 1) << "OEM";
  ASSERT_EQ(system_face().count, 12);
  struct Size {
    int height, w, h;
  };
  const Size sizes[3] = {{120, 8, 16}, {60, 8, 8}, {50, 6, 6}};
  const int effects[4] = {0, 1, 4, 5};
  for (int s = 0; s < 3; ++s)
    for (int e = 0; e < 4; ++e) {
      // The sizes lie in groups of four, one group for each height and one entry for each effect
      // value, so height 60 with effect 1 is entry 4 * 1 + 1 = 5.
      const FONT_SIZE &size = system_face().sizes[4 * s + e];
      EXPECT_EQ(size.height, sizes[s].height) << s << " " << e;
      EXPECT_EQ(size.effects, effects[e]) << s << " " << e;
      EXPECT_EQ(size.cell_w, sizes[s].w) << s << " " << e;
      EXPECT_EQ(size.cell_h, sizes[s].h) << s << " " << e;
      EXPECT_EQ(size.fixed, 1);
    }
  int16_t w = 0, h = 0;
  vdi_char_cell(nullptr, &w, &h);
  EXPECT_EQ(w, 8);
  EXPECT_EQ(h, 16) << "the standard cell is the cell of size 120";
  EXPECT_EQ(vdi_std_font_height(), 120);
}

TEST_F(Fonts, WithoutTheSystemFaceFontOneFallsBackToCourierNew) {
  // Drops the face that SetUp installed, then builds a table by hand whose font 1 has a name no
  // installed face carries.
  font_tables_free();
  ASSERT_EQ(font_tables_grow(0), 1);
  FONT_TABLE *table = &font_tables[0];
  ASSERT_EQ(font_add(table, "No Such Face", 1), 1);
  PF_HDC dc = pf_get_dc(nullptr);
  EXPECT_EQ(font_realize_base(table, dc, 120, 1), 1);
  EXPECT_STREQ(table->fonts[0].name, "Courier New") << "the height is above 60";
  // Realising one height adds four entries, as for the system face; the second height below brings
  // the count to 8.
  EXPECT_EQ(table->fonts[0].count, 4);
  EXPECT_EQ(table->fonts[0].kind, 0) << "the fallback faces are ANSI";
  EXPECT_EQ(font_realize_base(table, dc, 60, 1), 1) << "60 asks for Courier New first";
  EXPECT_STREQ(table->fonts[0].name, "Courier New");
  EXPECT_EQ(table->fonts[0].count, 8);
  pf_release_dc(nullptr, dc);
}

TEST_F(Fonts, SelectingSizesExactlyOrByRealisingThem) {
  WsCanvas c(8, 8);
  FONT_TABLE *table = &font_tables[0];
  // Neither a valid index nor the -1 that reports failure, so a call that does not write it shows
  // up.
  int16_t index = -2;
  font_select(table->fonts, table->count, c.dc, 1, 60, 1, &index);
  EXPECT_EQ(index, 5) << "60 bold";
  font_select(table->fonts, table->count, c.dc, 0, 120, 0, &index);
  EXPECT_EQ(index, 0) << "a font id below 1 counts as 1";
  EXPECT_EQ(font_select(table->fonts, table->count, c.dc, 2, 120, 0, &index), nullptr);
  EXPECT_EQ(index, -1) << "an id beyond the table";
  // Without a place for the index the call only looks among the sizes already there; with one, as
  // below, a missing size is realised and appended behind the twelve.
  EXPECT_EQ(font_select(table->fonts, table->count, c.dc, 1, 100, 0, nullptr), nullptr) << "lookup finds no 100";
  EXPECT_EQ(system_face().count, 12) << "lookup realises nothing";
  font_select(table->fonts, table->count, c.dc, 1, 100, 0, &index);
  EXPECT_EQ(index, 12) << "100 realised and added";
  EXPECT_EQ(system_face().sizes[12].height, 100);
}

// In vdi_set_text_style an id or height of 0 and a colour or effects of -1 mean "keep the current
// one". The test changes one value at a time and reads the whole style back.
TEST_F(Fonts, TextStyleKeepsWhatItIsNotGiven) {
  WsCanvas c(8, 8);
  vdi_set_text_style(&c.ws, 1, 120, 2, 0);
  // The colour value has red in its lowest byte, so 0x0000FF is red.
  EXPECT_EQ(pf_get_text_color(c.dc) & 0xFFFFFF, 0x0000FFu);
  EXPECT_EQ(vdi_cell_width(&c.ws), 8);
  EXPECT_EQ(vdi_cell_height(&c.ws), 16);
  // Changes the context behind the workstation's back; if the next call set colour 2 again, this
  // green would be lost.
  pf_set_text_color(c.dc, 0x00FF00);
  vdi_set_text_style(&c.ws, 0, 0, 2, -1);
  EXPECT_EQ(pf_get_text_color(c.dc) & 0xFFFFFF, 0x00FF00u) << "the colour in use is not set again";
  vdi_set_text_style(&c.ws, 0, 60, -1, 1);
  int16_t id, height, colour, effects;
  vdi_get_text_style(&c.ws, &id, &height, &colour, &effects);
  EXPECT_EQ(id, 1);
  EXPECT_EQ(height, 60);
  EXPECT_EQ(colour, 2) << "a negative colour is the current one";
  EXPECT_EQ(effects, 1);
  EXPECT_EQ(vdi_cell_height(&c.ws), 8);
  vdi_set_text_style(&c.ws, 0, 0, -1, -1);
  vdi_get_text_style(&c.ws, &id, &height, &colour, &effects);
  EXPECT_EQ(height, 60);
  EXPECT_EQ(effects, 1);
  EXPECT_EQ(colour, 2);
  // A face that cannot be had falls back to font 1.
  FONT_SPEC spec;
  font_spec_from_text("No Such Face,,120,Oem", &spec);
  // Adding the spec succeeds and gives id 2 although the face does not exist; the failure only
  // shows when the style is selected, and the id then reads 1.
  int other = font_add_spec(0, &spec);
  EXPECT_EQ(other, 2);
  vdi_set_text_style(&c.ws, other, 120, 1, 0);
  vdi_get_text_style(&c.ws, &id, nullptr, nullptr, nullptr);
  EXPECT_EQ(id, 1);
  EXPECT_EQ(vdi_cell_height(&c.ws), 16);
  WsCanvas none(4, 4);
  EXPECT_EQ(vdi_cell_width(&none.ws), 0) << "no text font";
}

TEST_F(Fonts, OemTextIsWrittenAsItIs) {
  // Atari 0x84 is a-umlaut; converted for Windows it would be 0xE4, the Atari sigma.
  WsCanvas gem(8, 16), plain(8, 16), converted(8, 16);
  vdi_set_text_style(&gem.ws, 1, 120, 1, 0);
  vdi_gtext(&gem.ws, 0, 0, "\x84");
  // Both reference canvases bypass the VDI and write one raw byte with the system font, height 120
  // without effects.
  for (Canvas *c : {static_cast<Canvas *>(&plain), static_cast<Canvas *>(&converted)}) {
    FONT_ENTRY &face = system_face();
    PF_HGDIOBJ before = pf_select_object(c->dc, (PF_HGDIOBJ)face.sizes[0].font);
    pf_text_out(c->dc, 0, 0, c == &plain ? "\x84" : "\xE4", 1);
    // Puts the former font back, so the system font is no longer selected in the canvas's context.
    pf_select_object(c->dc, before);
  }
  EXPECT_EQ(gem.grid(), plain.grid());
  // Proves that the two glyphs differ; otherwise the equality above would hold even if the text
  // had been converted.
  EXPECT_NE(gem.grid(), converted.grid());
}

TEST_F(Fonts, NoTextFontWritesNothing) {
  WsCanvas c(16, 16);
  vdi_gtext(&c.ws, 0, 0, "AB");
  GRECT box = {0, 0, 16, 16};
  vdi_text_box(&c.ws, &box, "AB", 0, 0);
  // All 16 * 16 pixels are still white after both calls.
  EXPECT_EQ(c.count(0xFFFFFF), 256);
}

// Effect 2 replaces the text colour: colour 1 would be black, but the glyph must show 0x888888 and
// no black pixel at all.
TEST_F(Fonts, LightTextTakesTheLightColour) {
  WsCanvas c(8, 16);
  vdi_set_text_style(&c.ws, 1, 120, 1, 2);
  vdi_gtext(&c.ws, 0, 0, "W");
  EXPECT_GT(c.count(0x888888), 0);
  EXPECT_EQ(c.count(0x000000), 0);
}

// The same text goes normally onto white and in mode 3 onto black. Inverting black gives white, so
// the white pixels of one canvas must match the black ones of the other, in number and in place.
TEST_F(Fonts, XorTextInvertsUnderItsGlyphs) {
  WsCanvas normal(16, 16), inverted(16, 16);
  vdi_set_text_style(&normal.ws, 1, 120, 1, 0);
  vdi_gtext(&normal.ws, 0, 0, "Ag");
  inverted.fill(0x000000);
  vdi_set_text_style(&inverted.ws, 1, 120, 1, 0);
  vdi_set_write_mode(&inverted.ws, 3);
  vdi_gtext(&inverted.ws, 0, 0, "Ag");
  EXPECT_GT(normal.count(0x000000), 0);
  EXPECT_EQ(inverted.count(0xFFFFFF), normal.count(0x000000));
  // ASSERT ends the test at the first wrong pixel instead of reporting up to 256 of them.
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) ASSERT_EQ(inverted.at(x, y) == 0xFFFFFF, normal.at(x, y) == 0x000000) << x << "," << y;
}

// Rows of a canvas that hold pixels other than white.
std::string inked_rows(const Canvas &c) {
  std::string out;
  for (int y = 0; y < c.height; ++y) {
    bool ink = false;
    for (int x = 0; x < c.width; ++x) ink = ink || c.at(x, y) != 0xFFFFFF;
    out += ink ? '#' : '.';
  }
  return out;
}

// Writes one "H" into a box that fills a fresh canvas and returns the ink pattern along one axis:
// columns for horizontal alignment, rows for vertical.
std::string boxed(int width, int height, int horizontal, int vertical, bool columns) {
  WsCanvas c(width, height);
  vdi_set_text_style(&c.ws, 1, 120, 1, 0);
  GRECT box = {0, 0, static_cast<int16_t>(width), static_cast<int16_t>(height)};
  vdi_text_box(&c.ws, &box, "H", horizontal, vertical);
  return columns ? inked_columns(c) : inked_rows(c);
}

TEST_F(Fonts, TextInABoxIsAlignedByTheFlags) {
  // One 8 x 16 cell in a box of 24 x 40.
  const std::string left = boxed(24, 16, 2, 0, true);
  // Without ink, the comparisons below would match strings of dots and prove nothing.
  ASSERT_NE(left.find('#'), std::string::npos);
  EXPECT_EQ(left.substr(8), std::string(16, '.'));
  // The 8 wide cell has 24 - 8 = 16 columns to spare: centring shifts the left-aligned pattern by
  // 8, right alignment by 16.
  EXPECT_EQ(boxed(24, 16, 0, 0, true), std::string(8, '.') + left.substr(0, 16)) << "centred";
  EXPECT_EQ(boxed(24, 16, 1, 0, true), std::string(16, '.') + left.substr(0, 8)) << "right";
  const std::string top = boxed(8, 40, 2, 2, false);
  ASSERT_EQ(top.substr(16), std::string(24, '.'));
  // Here 40 - 16 = 24 rows are spare, so the lower edge shifts the top pattern by 24 and centring
  // by 12.
  EXPECT_EQ(boxed(8, 40, 2, 1, false), std::string(24, '.') + top.substr(0, 16)) << "lower edge";
  EXPECT_EQ(boxed(8, 40, 2, 0, false), std::string(12, '.') + top.substr(0, 28)) << "centred on one line";
}

TEST_F(Fonts, ExtentsMeasureCellsOfTheSize) {
  WsCanvas c(8, 8);
  int16_t w = 0, h = 0;
  // The font and size come as arguments: no text style has been set on this workstation yet. Four
  // cells of 8 make 32, and at height 50 four cells of 6 make 24.
  vdi_text_extent(&c.ws, 1, 120, 0, "Varn", &w, &h);
  EXPECT_EQ(w, 32);
  EXPECT_EQ(h, 16);
  vdi_text_extent(&c.ws, 1, 50, 0, "Varn", &w, &h);
  EXPECT_EQ(w, 24);
  EXPECT_EQ(h, 6);
  vdi_set_text_style(&c.ws, 1, 60, 1, 0);
  // The width functions take no size and use the selected style instead: three cells of 8, then
  // only the first two characters.
  EXPECT_EQ(vdi_text_width(&c.ws, "abc"), 24);
  EXPECT_EQ(vdi_text_width_n(&c.ws, "abc", 2), 16);
  // Without a context of its own the workstation measures on the screen.
  WsCanvas off(8, 8);
  off.ws.vdi->dc = nullptr;
  vdi_text_extent(&off.ws, 1, 120, 0, "ab", &w, &h);
  EXPECT_EQ(w, 16);
}

// Longer texts than the converting buffer holds are written whole (an ANSI font converts).
TEST_F(Fonts, LongAnsiTextsAreWrittenWhole) {
  FONT_SPEC spec;
  font_spec_from_text("Courier New,,120,Ansi", &spec);
  int id = font_add_spec(0, &spec);
  ASSERT_GT(id, 1);
  std::string text(2000, ' ');
  // The only character with ink, placed far into the text, so a text cut short would leave the
  // canvas white.
  text[1500] = 'M';
  WsCanvas c(1, 16);
  vdi_set_text_style(&c.ws, id, 120, 1, 0);
  int cell = vdi_cell_width(&c.ws);
  ASSERT_GT(cell, 0);
  // The canvas is one pixel wide, so the origin moves left until the middle of the M falls on x =
  // 0; with a cell of 8 that is -12004. The result must fit int16_t, which holds for cells up to
  // 21 wide.
  c.ws.origin_x = static_cast<int16_t>(-1500 * cell - cell / 2);  // the middle of character 1500
  vdi_gtext(&c.ws, 0, 0, text.c_str());
  EXPECT_GT(c.count(0x000000), 0) << "character 1500 was written";
}

}  // namespace
