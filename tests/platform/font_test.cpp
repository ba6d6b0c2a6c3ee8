// Fonts through Qt on the offscreen platform: the alias table answers the Windows faces the
// editor names as exact matches, unknown faces get a substitute that says so, heights and
// styles realise as asked, stock fonts realise, and font files come and go.
#include "platform/font.h"

#include <gtest/gtest.h>

#include <QFile>

#include <cstring>
#include <string>

#include "canvas.h"
#include "platform/text.h"
#include "qt_app.h"

namespace {

// Checks the font layer by creating fonts, selecting them into a memory canvas and reading back
// what was realised. Most tests build a font with request() and pass it to realise(), which fills
// this struct with the face and metrics the device context reports. Fonts made by request() are
// deleted by the test that made them, after they have been deselected; stock fonts are not
// deleted.
struct Realised {
  std::string face;
  PF_TEXTMETRIC metrics{};
};

// The canvas lives only for this call, so the face and metrics are copied out before it goes. The
// previous object is selected back first, which leaves the font free of any device context and
// lets the caller delete it.
Realised realise(PF_HFONT font) {
  Canvas canvas(1, 1);
  PF_HGDIOBJ previous = pf_select_object(canvas.dc, (PF_HGDIOBJ)font);
  Realised out;
  // Zero-filled, so the face reads as an empty string if nothing is written to it.
  char face[32] = {};
  pf_get_text_face(canvas.dc, sizeof face, face);
  out.face = face;
  pf_get_text_metrics(canvas.dc, &out.metrics);
  pf_select_object(canvas.dc, previous);
  return out;
}

// The sign of the height matters: -20 asks for characters 20 pixels high, 20 for a cell of that
// height with the internal leading included.
PF_HFONT request(const char *face, int height, int charset = PF_ANSI_CHARSET, int pitch = 0, int weight = 400,
                 int italic = 0, int precision = PF_OUT_DEFAULT_PRECIS) {
  return pf_create_font(height, 0, 0, 0, weight, italic, 0, 0, charset, precision, 0, 0, pitch, face);
}

TEST(Fonts, QtFontsAreThere) { ASSERT_TRUE(pf_font_qt_available()); }

struct FaceCase {
  const char *asked;
  int charset;
  int pitch;
  const char *reported;  // null: some installed face, not the one asked for
  // The pitch the realised face must have, also checked for substitutes whose name is not known in
  // advance.
  bool fixed;
};

TEST(Fonts, AliasesStandInForTheWindowsFacesAndSayTheMatchIsExact) {
  // clang-format off
  const FaceCase cases[] = {
      {"MS Sans Serif", PF_ANSI_CHARSET, 0, "MS Sans Serif", false},
      {"ms sans serif", PF_ANSI_CHARSET, 0, "MS Sans Serif", false},
      {"Courier New", PF_ANSI_CHARSET, 0, "Courier New", true},
      {"Fixedsys", PF_ANSI_CHARSET, 0, "Fixedsys", true},
      {"Small Fonts", PF_ANSI_CHARSET, 0, "Small Fonts", false},
      {"System", PF_ANSI_CHARSET, 0, "System", false},
      {"DejaVu Sans", PF_ANSI_CHARSET, 0, "DejaVu Sans", false},
      {"No Such Face Anywhere", PF_ANSI_CHARSET, PF_FIXED_PITCH, nullptr, true},
      {"No Such Face Anywhere", PF_ANSI_CHARSET, PF_VARIABLE_PITCH, nullptr, false},
      {"No Such Face Anywhere", PF_OEM_CHARSET, 0, PF_SYSTEM_FACE_NAME, true},
  };
  // clang-format on
  for (const FaceCase &face : cases) {
    PF_HFONT font = request(face.asked, -13, face.charset, face.pitch);
    Realised realised = realise(font);
    // The comparison is exact, so the lower-case "ms sans serif" row shows that lookup ignores
    // case while the reported name keeps the alias table's spelling.
    if (face.reported)
      EXPECT_EQ(realised.face, face.reported) << face.asked;
    else
      EXPECT_NE(realised.face, face.asked) << "a substitute gives its own name";
    EXPECT_FALSE(realised.face.empty()) << face.asked;
    // The Windows bit is inverted: TMPF_FIXED_PITCH set means variable pitch. Courier New must
    // therefore have it clear, which makes the left side true.
    EXPECT_EQ((realised.metrics.tmPitchAndFamily & PF_TMPF_FIXED_PITCH) == 0, face.fixed) << face.asked;
    pf_delete_object((PF_HGDIOBJ)font);
  }
}

TEST(Fonts, HeightsAndStylesRealiseAsAsked) {
  PF_HFONT character = request("MS Sans Serif", -20);
  Realised a = realise(character);
  // The cell height includes the internal leading, so taking that away leaves the character
  // height: a request of -20 must give exactly 20.
  EXPECT_EQ(a.metrics.tmHeight - a.metrics.tmInternalLeading, 20) << "a negative height is the character height";
  EXPECT_EQ(a.metrics.tmAscent + a.metrics.tmDescent, a.metrics.tmHeight);
  EXPECT_EQ(a.metrics.tmCharSet, PF_ANSI_CHARSET);
  PF_HFONT cell = request("MS Sans Serif", 20);
  Realised b = realise(cell);
  // One pixel of slack, because a whole cell height need not be reachable exactly with a scaled
  // font.
  EXPECT_NEAR(b.metrics.tmHeight, 20, 1) << "a positive height is the cell height";
  PF_HFONT bold = request("Courier New", -16, PF_ANSI_CHARSET, 0, 700, 1, PF_OUT_TT_PRECIS);
  Realised c = realise(bold);
  EXPECT_EQ(c.metrics.tmWeight, 700);
  EXPECT_EQ(c.metrics.tmItalic, 1);
  EXPECT_NE(c.metrics.tmPitchAndFamily & PF_TMPF_TRUETYPE, 0);
  PF_LOGFONT read{};
  // The call returns the bytes copied. 60 is the size of the Windows LOGFONTA layout: five 4-byte
  // fields, eight single bytes and a 32-byte face name.
  ASSERT_EQ(pf_get_object((PF_HGDIOBJ)bold, sizeof read, &read), 60);
  EXPECT_EQ(read.lfHeight, -16);
  EXPECT_EQ(read.lfWeight, 700);
  EXPECT_EQ(read.lfOutPrecision, PF_OUT_TT_PRECIS);
  EXPECT_STREQ(read.lfFaceName, "Courier New");
  for (PF_HFONT font : {character, cell, bold}) pf_delete_object((PF_HGDIOBJ)font);
}

TEST(Fonts, StockFontsRealise) {
  struct {
    int index;
    bool fixed;
  } cases[] = {{PF_SYSTEM_FONT, false},
               {PF_SYSTEM_FIXED_FONT, true},
               {PF_DEFAULT_GUI_FONT, false},
               {PF_ANSI_FIXED_FONT, true},
               {PF_OEM_FIXED_FONT, true}};
  for (auto stock : cases) {
    Realised realised = realise((PF_HFONT)pf_get_stock_object(stock.index));
    EXPECT_GT(realised.metrics.tmHeight, 0) << stock.index;
    EXPECT_EQ((realised.metrics.tmPitchAndFamily & PF_TMPF_FIXED_PITCH) == 0, stock.fixed) << stock.index;
  }
}

TEST(Fonts, ExtentsAreTheWidthTextOutCovers) {
  Canvas canvas(200, 40);
  PF_HFONT font = request("MS Sans Serif", -14);
  pf_select_object(canvas.dc, (PF_HGDIOBJ)font);
  PF_SIZE extent{};
  ASSERT_TRUE(pf_get_text_extent_point32(canvas.dc, "Varn Wiki", 9, &extent));
  // Text is drawn with an opaque background, so red fills the whole text cell. Without it, only
  // inked pixels would differ from white, and blank space beside or below the letters would be
  // missed.
  pf_set_bk_color(canvas.dc, pf_rgb(255, 0, 0));
  pf_text_out(canvas.dc, 0, 0, "Varn Wiki", 9);
  // Both are exclusive edges: if the last covered column is 57, right becomes 58, which is
  // directly comparable with a width.
  int right = 0, bottom = 0;
  for (int y = 0; y < 40; y++)
    for (int x = 0; x < 200; x++)
      if (canvas.at(x, y) != 0xFFFFFF) right = std::max(right, x + 1), bottom = std::max(bottom, y + 1);
  EXPECT_EQ(right, extent.cx);
  EXPECT_EQ(bottom, extent.cy);
  // The red background alone would satisfy the two checks above, so this one demands black pixels
  // too.
  EXPECT_GT(canvas.count(0), 20) << "the letters have ink";
  // The font must leave the device context before it is deleted; a stock font takes its place.
  pf_select_object(canvas.dc, pf_get_stock_object(PF_SYSTEM_FONT));
  pf_delete_object((PF_HGDIOBJ)font);
}

TEST(Fonts, FontFilesAddTheirFacesAndAreRemoved) {
  const char *path = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
  if (!QFile::exists(path)) GTEST_SKIP() << path << " is not installed";
  EXPECT_GE(pf_add_font_resource(path), 1);
  PF_HFONT font = request("DejaVu Sans Mono", -12);
  EXPECT_EQ(realise(font).face, "DejaVu Sans Mono");
  pf_delete_object((PF_HGDIOBJ)font);
  EXPECT_TRUE(pf_remove_font_resource(path));
  // One add is undone by one remove, so a second remove finds nothing and fails.
  EXPECT_FALSE(pf_remove_font_resource(path));
  EXPECT_EQ(pf_add_font_resource("/no/such/file.ttf"), 0);
}

}  // namespace
