// Text in the system face's 6 x 6 cell on small canvases: the background modes, placement in
// a rectangle by every alignment flag, '&' underlining, clipping to the rectangle and lines.
#include "platform/text.h"

#include <gtest/gtest.h>

#include "canvas.h"
#include "platform/font.h"

namespace {

const PF_COLORREF RED = pf_rgb(255, 0, 0);

struct TextCanvas : Canvas {
  PF_HFONT font;
  TextCanvas(int w, int h) : Canvas(w, h) {
    font = pf_create_font(-7, 0, 0, 0, 400, 0, 0, 0, PF_OEM_CHARSET, 0, 0, 0, 0, PF_SYSTEM_FACE_NAME);
    pf_select_object(dc, (PF_HGDIOBJ)font);
    legend[RED] = 'r';
  }
  ~TextCanvas() {
    pf_select_object(dc, pf_get_stock_object(PF_SYSTEM_FONT));
    pf_delete_object((PF_HGDIOBJ)font);
  }
  // The box of every pixel that is not white (the opaque background box of the text).
  QRect marked() const {
    QRect box;
    for (int y = 0; y < height; y++)
      for (int x = 0; x < width; x++)
        if (at(x, y) != 0xFFFFFF) box |= QRect(x, y, 1, 1);
    return box;
  }
};

TEST(TextOut, OpaqueModePaintsTheCellsTransparentModeOnlyTheInk) {
  TextCanvas canvas(14, 8);
  pf_set_bk_color(canvas.dc, RED);
  pf_text_out(canvas.dc, 1, 1, "Hi", 2);
  EXPECT_EQ(canvas.marked(), QRect(1, 1, 12, 6));
  EXPECT_EQ(canvas.count(RED) + canvas.count(0), 72);
  int ink = canvas.count(0);
  canvas.fill(0xFFFFFF);
  pf_set_bk_mode(canvas.dc, PF_TRANSPARENT);
  pf_text_out(canvas.dc, 1, 1, "Hi", 2);
  EXPECT_EQ(canvas.count(RED), 0);
  EXPECT_EQ(canvas.count(0), ink);
  // Text ignores the mix mode.
  canvas.fill(0xFFFFFF);
  pf_set_rop2(canvas.dc, PF_R2_NOP);
  pf_text_out(canvas.dc, 1, 1, "Hi", 2);
  EXPECT_EQ(canvas.count(0), ink);
}

// A colour image gets the system face's glyph bits straight from the table, a monochrome one
// through a mask; both must show the same pixels in every style, cut by the clip mid-glyph
// and by the image's edges.
TEST(TextOut, ColourAndMonochromeImagesShowTheSameGlyphPixels) {
  struct StyleCase {
    const char *what;
    int height, weight;
    bool italic, underline, strike_out;
  };
  // clang-format off
  const StyleCase cases[] = {
      {"plain 6 x 6", -7, 400, false, false, false},
      {"bold italic 6 x 6", -7, 700, true, false, false},
      {"underlined, struck out 6 x 6", -7, 400, false, true, true},
      {"bold italic underlined, larger cell", -16, 700, true, true, false},
  };
  // clang-format on
  for (const StyleCase &style : cases) {
    std::string grids[2];
    for (int mono = 0; mono < 2; mono++) {
      Canvas canvas(40, 20, mono == 1);
      PF_HFONT font = pf_create_font(style.height, 0, 0, 0, style.weight, style.italic, style.underline,
                                     style.strike_out, PF_OEM_CHARSET, 0, 0, 0, 0, PF_SYSTEM_FACE_NAME);
      PF_HGDIOBJ old = pf_select_object(canvas.dc, (PF_HGDIOBJ)font);
      pf_set_bk_mode(canvas.dc, PF_TRANSPARENT);
      pf_text_out(canvas.dc, -3, 14, "W&g#", 4);
      PF_RECT rect{1, 1, 16, 11};
      pf_draw_text(canvas.dc, "Mg@Hx", -1, &rect, PF_DT_SINGLELINE);
      grids[mono] = canvas.grid();
      pf_select_object(canvas.dc, old);
      pf_delete_object((PF_HGDIOBJ)font);
    }
    EXPECT_EQ(grids[0], grids[1]) << style.what;
    EXPECT_NE(grids[0].find('#'), std::string::npos) << style.what;
  }
}

struct PlaceCase {
  const char *what;
  unsigned format;
  QRect box;  // where the 12 x 6 text lands in the 40 x 20 rectangle at (2, 3)
};

TEST(DrawText, PlacesTheTextByItsAlignmentFlags) {
  // clang-format off
  const PlaceCase cases[] = {
      {"left and top", PF_DT_LEFT | PF_DT_TOP, QRect(2, 3, 12, 6)},
      {"centred", PF_DT_CENTER, QRect(16, 3, 12, 6)},
      {"right", PF_DT_RIGHT, QRect(30, 3, 12, 6)},
      {"vertically centred, one line", PF_DT_VCENTER | PF_DT_SINGLELINE, QRect(2, 10, 12, 6)},
      {"at the bottom, one line", PF_DT_BOTTOM | PF_DT_SINGLELINE, QRect(2, 17, 12, 6)},
      {"at the bottom, lines", PF_DT_BOTTOM, QRect(2, 17, 12, 6)},
      {"centred both ways", PF_DT_CENTER | PF_DT_VCENTER | PF_DT_SINGLELINE, QRect(16, 10, 12, 6)},
  };
  // clang-format on
  for (const PlaceCase &place : cases) {
    TextCanvas canvas(44, 26);
    pf_set_bk_color(canvas.dc, RED);
    PF_RECT rect{2, 3, 42, 23};
    int height = pf_draw_text(canvas.dc, "Va", -1, &rect, place.format);
    EXPECT_EQ(canvas.marked(), place.box) << place.what;
    EXPECT_EQ(height, place.box.bottom() + 1 - 3) << place.what;
  }
}

TEST(DrawText, AmpersandUnderlinesTheNextCharacter) {
  TextCanvas canvas(24, 6);
  PF_RECT rect{0, 0, 24, 6};
  pf_set_bk_mode(canvas.dc, PF_TRANSPARENT);
  pf_draw_text(canvas.dc, "a&bc", -1, &rect, PF_DT_SINGLELINE);
  std::string grid = canvas.grid();
  // The underline is the last row of the 6-pixel cell under the second character.
  EXPECT_EQ(grid.substr(5 * 25, 24), "......######............") << grid;
  canvas.fill(0xFFFFFF);
  pf_set_bk_mode(canvas.dc, PF_OPAQUE);
  pf_set_bk_color(canvas.dc, RED);
  pf_draw_text(canvas.dc, "a&&b", -1, &rect, PF_DT_SINGLELINE);
  EXPECT_EQ(canvas.marked(), QRect(0, 0, 18, 6)) << "\"&&\" writes one '&'";
  canvas.fill(0xFFFFFF);
  pf_draw_text(canvas.dc, "a&b", -1, &rect, PF_DT_SINGLELINE | PF_DT_NOPREFIX);
  EXPECT_EQ(canvas.marked(), QRect(0, 0, 18, 6)) << "without prefixes '&' is a character";
}

TEST(DrawText, ClipsToTheRectangleUnlessAskedNotTo) {
  TextCanvas canvas(30, 6);
  pf_set_bk_color(canvas.dc, RED);
  PF_RECT rect{0, 0, 10, 6};
  pf_draw_text(canvas.dc, "abcd", -1, &rect, PF_DT_SINGLELINE);
  EXPECT_EQ(canvas.marked(), QRect(0, 0, 10, 6));
  canvas.fill(0xFFFFFF);
  pf_draw_text(canvas.dc, "abcd", -1, &rect, PF_DT_SINGLELINE | PF_DT_NOCLIP);
  EXPECT_EQ(canvas.marked(), QRect(0, 0, 24, 6));
}

TEST(DrawText, BreaksLinesAtLineEndsButNotOnOneLine) {
  TextCanvas canvas(30, 20);
  pf_set_bk_color(canvas.dc, RED);
  PF_RECT rect{0, 0, 30, 20};
  EXPECT_EQ(pf_draw_text(canvas.dc, "ab\r\ncde\nf", -1, &rect, PF_DT_LEFT), 18);
  EXPECT_EQ(canvas.marked(), QRect(0, 0, 18, 18));
  canvas.fill(0xFFFFFF);
  EXPECT_EQ(pf_draw_text(canvas.dc, "ab\ncd", -1, &rect, PF_DT_SINGLELINE), 6);
  EXPECT_EQ(canvas.marked(), QRect(0, 0, 30, 6)) << "the line end is a character of its own";
}

}  // namespace
