// The system face "Atari SYS": the glyph table the build makes is complete in every cell,
// the face always realises, its metrics are its cells, and the three sizes the editor asks
// for (120, 60, 50 at 96 dpi) realise the 16, 8 and 6-pixel cells and read back unchanged.
#include "platform/sysface.h"

#include <gtest/gtest.h>

#include <cstring>

#include "canvas.h"
#include "platform/font.h"
#include "platform/text.h"

namespace {

// The pixel height the editor asks for a size in tenths of a point, and back.
int pixel_height(int size) { return -((size * 96 / 72 + 5) / 10); }
// Undoes the conversion above, rounding to whole points. Size 50 gives 66 + 5 = 71, so height -7;
// back, 7 * 720 / 96 = 52, plus 5 is 57, which is cut to 50. Size 120 goes to -16 and returns as
// 120.
int size_of(int height) { return ((height < 0 ? -height : height) * 720 / 96 + 5) / 10 * 10; }

// Asks for the face by name with the size in tenths of a point. The caller owns the font and
// deletes it once another font is selected in its place.
PF_HFONT system_face(int size, int weight = 400, int italic = 0, int precision = PF_OUT_DEFAULT_PRECIS) {
  return pf_create_font(pixel_height(size), 0, 0, 0, weight, italic, 0, 0, PF_OEM_CHARSET, precision, 0,
                        PF_DRAFT_QUALITY, PF_FIXED_PITCH, PF_SYSTEM_FACE_NAME);
}

struct CellCase {
  int size;
  int width;
  int height;
};
// In the order of the built table, because the first test compares the two index by index.
const CellCase CELLS[] = {{120, 8, 16}, {60, 8, 8}, {50, 6, 6}};

TEST(SystemFace, EveryCodeHasAGlyphInEveryCell) {
  // Has to stop the test on failure: the loop runs to the table's count but also indexes the three
  // entries above.
  ASSERT_EQ(PF_SYSFACE_CELL_COUNT, 3);
  for (int c = 0; c < PF_SYSFACE_CELL_COUNT; c++) {
    const PF_SYSFACE_CELL &cell = PF_SYSFACE_CELL_TABLE[c];
    EXPECT_EQ(cell.width, CELLS[c].width);
    EXPECT_EQ(cell.height, CELLS[c].height);
    EXPECT_EQ(cell.size, CELLS[c].size);
    // The bits of a row to the right of the cell: 0x03 for a width of 6, none for a width of 8.
    uint8_t outside = (uint8_t)(0xFF >> cell.width);
    for (int code = 0; code < 256; code++) {
      int ink = 0;
      for (int r = 0; r < cell.height; r++) {
        // The glyphs lie one after the other, one byte per row, so a code starts at code times
        // height: 'A' (65) begins at byte 1040 in the 16-pixel cell.
        uint8_t row = cell.glyphs[code * cell.height + r];
        ink += __builtin_popcount(row);
        EXPECT_EQ(row & outside, 0) << "code " << code << " row " << r << " leaves its " << cell.width << "-pixel cell";
      }
      // Only the codes 0x00 and 0x20 may be blank, and they must be; the other 254 need at least
      // one pixel.
      bool printable = code != 0x00 && code != 0x20;
      if (printable)
        EXPECT_GT(ink, 0) << "code 0x" << std::hex << code << " is empty in the " << std::dec << cell.width << " x "
                          << cell.height << " cell";
      else
        EXPECT_EQ(ink, 0) << "code " << code << " is blank";
    }
  }
}

TEST(SystemFace, SizesRealiseTheirCellsAndReadBack) {
  for (const CellCase &cell : CELLS) {
    Canvas canvas(1, 1);
    // The height asked for need not be the cell's: size 50 asks for 7 pixels and must get the cell
    // of 6.
    PF_HFONT font = system_face(cell.size);
    PF_HGDIOBJ previous = pf_select_object(canvas.dc, (PF_HGDIOBJ)font);
    PF_TEXTMETRIC metrics{};
    ASSERT_TRUE(pf_get_text_metrics(canvas.dc, &metrics));
    EXPECT_EQ(metrics.tmHeight, cell.height) << cell.size;
    EXPECT_EQ(metrics.tmAveCharWidth, cell.width) << cell.size;
    EXPECT_EQ(metrics.tmMaxCharWidth, cell.width) << cell.size;
    EXPECT_EQ(metrics.tmExternalLeading, 0);
    EXPECT_EQ(metrics.tmInternalLeading, 0);
    EXPECT_EQ(metrics.tmAscent + metrics.tmDescent, cell.height);
    EXPECT_EQ(metrics.tmCharSet, PF_OEM_CHARSET);
    // The flag reads against its name: it is set for variable pitch, so a fixed face has it clear.
    EXPECT_EQ(metrics.tmPitchAndFamily & PF_TMPF_FIXED_PITCH, 0) << "fixed pitch";
    EXPECT_EQ(metrics.tmFirstChar, 0);
    EXPECT_EQ(metrics.tmLastChar, 255);
    char face[32];
    // The count returned includes the terminating null.
    EXPECT_EQ(pf_get_text_face(canvas.dc, sizeof face, face), (int)std::strlen(PF_SYSTEM_FACE_NAME) + 1);
    EXPECT_STREQ(face, PF_SYSTEM_FACE_NAME);
    PF_LOGFONT request{};
    EXPECT_EQ(pf_get_object((PF_HGDIOBJ)font, sizeof request, &request), 60);
    // The font object keeps the height that was requested, not the cell's. From the cell's 6
    // pixels the size would come out as 40 and not as 50.
    EXPECT_EQ(size_of(request.lfHeight), cell.size) << "the size reads back, so the sizes stay apart";
    PF_SIZE extent{};
    ASSERT_TRUE(pf_get_text_extent_point32(canvas.dc, "Varn", 4, &extent));
    EXPECT_EQ(extent.cx, 4 * cell.width) << "\"Varn\" is four cells wide at size " << cell.size;
    EXPECT_EQ(extent.cy, cell.height);
    // A font must not be deleted while a device context has it selected, so the earlier one goes
    // back first.
    pf_select_object(canvas.dc, previous);
    pf_delete_object((PF_HGDIOBJ)font);
  }
}

TEST(SystemFace, AlwaysRealisesInEveryStyleAndPrecision) {
  for (const CellCase &cell : CELLS)
    for (int style = 0; style < 4; style++)
      for (int precision : {PF_OUT_DEFAULT_PRECIS, PF_OUT_TT_PRECIS}) {
        Canvas canvas(1, 1);
        // Bit 0 of the style is bold and bit 1 italic, so 3 is both. Italic is passed as 0 or 2
        // and must read back as 0 or 1.
        PF_HFONT font = system_face(cell.size, style & 1 ? 700 : 400, style & 2, precision);
        pf_select_object(canvas.dc, (PF_HGDIOBJ)font);
        char face[32];
        pf_get_text_face(canvas.dc, sizeof face, face);
        EXPECT_STREQ(face, PF_SYSTEM_FACE_NAME);
        PF_TEXTMETRIC metrics{};
        pf_get_text_metrics(canvas.dc, &metrics);
        EXPECT_EQ(metrics.tmAveCharWidth, cell.width) << "bold and italic keep the cell";
        EXPECT_EQ(metrics.tmWeight, style & 1 ? 700 : 400);
        EXPECT_EQ(metrics.tmItalic, style & 2 ? 1 : 0);
        pf_select_object(canvas.dc, pf_get_stock_object(PF_SYSTEM_FONT));
        pf_delete_object((PF_HGDIOBJ)font);
      }
}

TEST(SystemFace, TextOutShowsTheGlyphsOfTheTable) {
  for (int c = 0; c < PF_SYSFACE_CELL_COUNT; c++) {
    const PF_SYSFACE_CELL &cell = PF_SYSFACE_CELL_TABLE[c];
    Canvas canvas(3 * cell.width, cell.height);
    PF_HFONT font = system_face(cell.size);
    pf_select_object(canvas.dc, (PF_HGDIOBJ)font);
    // There is no terminating null, so the length is passed with the text.
    const char text[] = {'A', (char)0x9E, (char)0xC2};  // A, sharp s, alef
    pf_text_out(canvas.dc, 0, 0, text, 3);
    for (int i = 0; i < 3; i++)
      for (int y = 0; y < cell.height; y++)
        for (int x = 0; x < cell.width; x++) {
          // The leftmost pixel is the highest bit. The cast to unsigned matters: where char is
          // signed, 0x9E would be -98 and index in front of the table.
          bool ink = cell.glyphs[(uint8_t)text[i] * cell.height + y] & (0x80 >> x);
          // Relies on the colours of a fresh canvas: black ink on white, with each cell checked in
          // full, background included.
          EXPECT_EQ(canvas.at(i * cell.width + x, y), ink ? 0u : 0xFFFFFFu)
              << "character " << i << " at " << x << "," << y << " in the " << cell.height << "-pixel cell";
        }
    pf_select_object(canvas.dc, pf_get_stock_object(PF_SYSTEM_FONT));
    pf_delete_object((PF_HGDIOBJ)font);
  }
}

TEST(SystemFace, TheFontFileNameAddsAndRemovesNothingButCounts) {
  EXPECT_EQ(pf_add_font_resource(PF_SYSTEM_FACE_FILE), 1);
  EXPECT_EQ(pf_remove_font_resource(PF_SYSTEM_FACE_FILE), 1);
  EXPECT_EQ(pf_remove_font_resource(PF_SYSTEM_FACE_FILE), 0) << "nothing left to remove";
  // The face realises with the file removed as well: the editor cannot start without it.
  Canvas canvas(1, 1);
  // Runs after the last removal, so the face has to come from the built-in table.
  PF_HFONT font = system_face(120);
  pf_select_object(canvas.dc, (PF_HGDIOBJ)font);
  char face[32];
  pf_get_text_face(canvas.dc, sizeof face, face);
  EXPECT_STREQ(face, PF_SYSTEM_FACE_NAME);
  pf_select_object(canvas.dc, pf_get_stock_object(PF_SYSTEM_FONT));
  pf_delete_object((PF_HGDIOBJ)font);
}

}  // namespace
