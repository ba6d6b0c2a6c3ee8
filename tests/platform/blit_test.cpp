// Pattern and bit blits: every ternary raster code against its truth table, on monochrome
// values and on colour channels, the colour rules between monochrome and colour images, the
// clip, overlapping moves within one image and the refused calls.
#include "platform/blit.h"

#include <gtest/gtest.h>

#include "canvas.h"
#include "platform/region.h"

namespace {

// The result of a raster code for one combination, straight from its index byte.
bool truth(int index, int p, int s, int d) { return (index >> (p * 4 + s * 2 + d)) & 1; }

// 24 colour bits combined one bit at a time.
PF_COLORREF reference(int index, PF_COLORREF p, PF_COLORREF s, PF_COLORREF d) {
  PF_COLORREF out = 0;
  for (int bit = 0; bit < 24; bit++)
    if (truth(index, (p >> bit) & 1, (s >> bit) & 1, (d >> bit) & 1)) out |= 1u << bit;
  return out;
}

// A memory context holding a bitmap, for sources.
struct Source {
  PF_HDC dc;
  PF_HBITMAP bitmap;
  PF_HGDIOBJ previous;
  explicit Source(PF_HBITMAP made) : bitmap(made) {
    dc = pf_create_compatible_dc(nullptr);
    previous = pf_select_object(dc, (PF_HGDIOBJ)bitmap);
  }
  ~Source() {
    pf_select_object(dc, previous);
    pf_delete_dc(dc);
    pf_delete_object((PF_HGDIOBJ)bitmap);
  }
};

TEST(RasterCodes, EveryCodeMatchesItsTruthTableOverAllEightCombinations) {
  // Pixel i holds destination bit i & 1, source bit (i >> 1) & 1 and pattern bit i >> 2,
  // as black (0) and white (1); monochrome source and pattern take the default black text
  // and white background colours.
  uint8_t source_bits[2] = {0x33, 0};  // s = 0,0,1,1,0,0,1,1
  Source source(pf_create_bitmap(8, 1, 1, 1, source_bits));
  uint8_t pattern_bits[16];
  for (int row = 0; row < 8; row++) pattern_bits[row * 2] = 0x0F, pattern_bits[row * 2 + 1] = 0;
  PF_HBITMAP pattern_bitmap = pf_create_bitmap(8, 8, 1, 1, pattern_bits);
  PF_HBRUSH pattern = pf_create_pattern_brush(pattern_bitmap);
  Canvas canvas(8, 1);
  pf_select_object(canvas.dc, (PF_HGDIOBJ)pattern);
  for (int index = 0; index < 256; index++) {
    for (int i = 0; i < 8; i++) pf_set_pixel(canvas.dc, i, 0, (i & 1) ? 0xFFFFFF : 0);
    ASSERT_TRUE(pf_bit_blt(canvas.dc, 0, 0, 8, 1, source.dc, 0, 0, (uint32_t)index << 16));
    for (int i = 0; i < 8; i++) {
      int d = i & 1, s = (i >> 1) & 1, p = i >> 2;
      EXPECT_EQ(canvas.at(i, 0), truth(index, p, s, d) ? 0xFFFFFFu : 0u)
          << "code " << std::hex << (index << 16) << " p" << p << " s" << s << " d" << d;
    }
  }
  pf_select_object(canvas.dc, pf_get_stock_object(PF_WHITE_BRUSH));
  pf_delete_object((PF_HGDIOBJ)pattern);
  pf_delete_object((PF_HGDIOBJ)pattern_bitmap);
}

TEST(RasterCodes, EveryCodeCombinesColourChannelsBitByBit) {
  const PF_COLORREF d = pf_rgb(0x12, 0x34, 0x56), s = pf_rgb(0x65, 0x43, 0x21), p = pf_rgb(0x0F, 0xF0, 0x3C);
  Source source(pf_create_bitmap(1, 1, 1, 32, nullptr));
  pf_set_pixel(source.dc, 0, 0, s);
  Canvas canvas(1, 1);
  PF_HBRUSH brush = pf_create_solid_brush(p);
  pf_select_object(canvas.dc, (PF_HGDIOBJ)brush);
  for (int index = 0; index < 256; index++) {
    pf_set_pixel(canvas.dc, 0, 0, d);
    pf_bit_blt(canvas.dc, 0, 0, 1, 1, source.dc, 0, 0, (uint32_t)index << 16);
    EXPECT_EQ(canvas.at(0, 0), reference(index, p, s, d)) << "index " << index;
  }
  pf_select_object(canvas.dc, pf_get_stock_object(PF_WHITE_BRUSH));
  pf_delete_object((PF_HGDIOBJ)brush);
}

TEST(RasterCodes, PatternBlitsTakeTheBrushAndRefuseASource) {
  Canvas canvas(6, 3);
  pf_select_object(canvas.dc, pf_get_stock_object(PF_GRAY_BRUSH));
  // The disabled look: destination OR pattern.
  pf_set_pixel(canvas.dc, 0, 0, 0);
  EXPECT_TRUE(pf_pat_blt(canvas.dc, 0, 0, 2, 1, 0x00FA0089));
  EXPECT_EQ(canvas.at(0, 0), 0x808080u);
  EXPECT_EQ(canvas.at(1, 0), 0xFFFFFFu);
  // A negative width and height extend to the left and upwards.
  EXPECT_TRUE(pf_pat_blt(canvas.dc, 6, 3, -2, -2, PF_BLACKNESS));
  canvas.legend[0x808080] = 'g';
  EXPECT_EQ(canvas.grid(), rows("g.....", "....##", "....##"));
  EXPECT_FALSE(pf_pat_blt(canvas.dc, 0, 0, 1, 1, PF_SRCCOPY)) << "a code that reads a source";
  pf_select_object(canvas.dc, pf_get_stock_object(PF_WHITE_BRUSH));
}

TEST(ColourRules, MonochromeIntoColourTakesTheTextAndBackgroundColours) {
  uint8_t bits[2] = {0xA0, 0};  // 1, 0, 1, 0
  Source mono(pf_create_bitmap(4, 1, 1, 1, bits));
  Canvas canvas(4, 1);
  canvas.legend[pf_rgb(255, 0, 0)] = 'r';
  canvas.legend[pf_rgb(0, 0, 255)] = 'b';
  pf_set_text_color(canvas.dc, pf_rgb(255, 0, 0));
  pf_set_bk_color(canvas.dc, pf_rgb(0, 0, 255));
  pf_bit_blt(canvas.dc, 0, 0, 4, 1, mono.dc, 0, 0, PF_SRCCOPY);
  EXPECT_EQ(canvas.grid(), "brbr\n") << "0 bits take the text colour, 1 bits the background";
}

TEST(ColourRules, ColourIntoMonochromeMarksTheSourceBackgroundColour) {
  Source colour(pf_create_bitmap(4, 1, 1, 32, nullptr));
  const PF_COLORREF pixels[4] = {pf_rgb(0, 255, 0), pf_rgb(255, 255, 255), pf_rgb(0, 255, 0), 0};
  for (int x = 0; x < 4; x++) pf_set_pixel(colour.dc, x, 0, pixels[x]);
  pf_set_bk_color(colour.dc, pf_rgb(0, 255, 0));
  Canvas mono(4, 1, true);
  pf_bit_blt(mono.dc, 0, 0, 4, 1, colour.dc, 0, 0, PF_SRCCOPY);
  EXPECT_EQ(mono.grid(), ".#.#\n") << "the background colour gives 1 bits (white), all else 0";
  // Back into colour: the 1 bits take the background colour again.
  Canvas back(4, 1);
  back.legend[pf_rgb(0, 255, 0)] = 'g';
  pf_set_bk_color(back.dc, pf_rgb(0, 255, 0));
  pf_bit_blt(back.dc, 0, 0, 4, 1, mono.dc, 0, 0, PF_SRCCOPY);
  EXPECT_EQ(back.grid(), "g#g#\n");
}

TEST(ColourRules, MonochromeIntoMonochromeKeepsTheBits) {
  uint8_t bits[2] = {0xC0, 0};
  Source source(pf_create_bitmap(4, 1, 1, 1, bits));
  Canvas mono(4, 1, true);
  pf_set_text_color(mono.dc, 0xFFFFFF);
  pf_set_bk_color(mono.dc, 0);
  pf_bit_blt(mono.dc, 0, 0, 4, 1, source.dc, 0, 0, PF_SRCCOPY);
  EXPECT_EQ(mono.grid(), "..##\n");
}

TEST(Clip, AClipRegionCutsABlit) {
  Source black(pf_create_bitmap(6, 4, 1, 1, nullptr));
  Canvas canvas(6, 4);
  PF_HRGN clip = pf_create_rect_rgn(1, 1, 4, 3);
  EXPECT_EQ(pf_select_clip_rgn(canvas.dc, clip), PF_SIMPLEREGION);
  pf_delete_object((PF_HGDIOBJ)clip);  // the context keeps its own copy
  pf_bit_blt(canvas.dc, 0, 0, 6, 4, black.dc, 0, 0, PF_SRCCOPY);
  EXPECT_EQ(pf_get_pixel(canvas.dc, 0, 0), PF_CLR_INVALID) << "pixels outside the clip read as invalid";
  pf_select_clip_rgn(canvas.dc, nullptr);
  EXPECT_EQ(canvas.grid(), rows("......", ".###..", ".###..", "......"));
  pf_bit_blt(canvas.dc, 0, 0, 6, 4, black.dc, 0, 0, PF_SRCCOPY);
  EXPECT_EQ(canvas.count(0), 24);
}

TEST(Blits, OverlappingMoveWithinOneImageReadsTheOldPixels) {
  Canvas canvas(6, 1);
  pf_set_pixel(canvas.dc, 0, 0, 0);
  pf_set_pixel(canvas.dc, 2, 0, 0);
  pf_bit_blt(canvas.dc, 1, 0, 5, 1, canvas.dc, 0, 0, PF_SRCCOPY);
  EXPECT_EQ(canvas.grid(), "##.#..\n");
  pf_bit_blt(canvas.dc, 0, 0, 5, 1, canvas.dc, 1, 0, PF_SRCCOPY);
  EXPECT_EQ(canvas.grid(), "#.#...\n");
}

TEST(Blits, SourceOutsideItsImageLeavesTheDestination) {
  Source black(pf_create_bitmap(2, 2, 1, 1, nullptr));
  Canvas canvas(4, 2);
  pf_bit_blt(canvas.dc, 0, 0, 4, 2, black.dc, 0, 0, PF_SRCCOPY);
  EXPECT_EQ(canvas.grid(), rows("##..", "##.."));
  EXPECT_FALSE(pf_bit_blt(canvas.dc, 0, 0, -1, 2, black.dc, 0, 0, PF_SRCCOPY));
  EXPECT_FALSE(pf_bit_blt(canvas.dc, 0, 0, 1, 1, nullptr, 0, 0, PF_SRCCOPY));
}

}  // namespace
