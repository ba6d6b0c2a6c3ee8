// Drawing with fixed bitmaps: icons in their plain and selected looks, colour icons with the
// darkened look, two-colour bitmaps, images of memory forms and cursor bitmaps, as pixels.
#include "gem/vdi/w_draw.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gem/vdi/vdi_state.h"
#include "gem/vdi/w_bitmap.h"
#include "gem_vdi/ws_canvas.h"

namespace {

// GEM image data of 16-pixel rows.
std::vector<uint8_t> rows16(std::initializer_list<uint16_t> words) {
  // GEM image words have their high byte first, whatever the machine's order: 0x0180 becomes 01
  // 80, which sets pixels 7 and 8.
  std::vector<uint8_t> out;
  for (uint16_t w : words) {
    out.push_back(static_cast<uint8_t>(w >> 8));
    out.push_back(static_cast<uint8_t>(w));
  }
  return out;
}

std::string captured(const std::function<void()> &action) {
  testing::internal::CaptureStdout();
  action();
  return testing::internal::GetCapturedStdout();
}

class Icons : public ::testing::Test {
 protected:
  void SetUp() override {
    vdi_init_palette(nullptr);
    vdi_init_patterns();
    mask_slot = mask.data();
    data_slot = data.data();
  }
  // A test may leave both slots fixed, one or none, so each is looked up first; releasing an
  // unfixed slot would log an error.
  void TearDown() override {
    if (W_Fixed_Block(mask_slot)) W_Release_Bitmap(&mask_slot, 16, 3, 1);
    if (W_Fixed_Block(data_slot)) W_Release_Bitmap(&data_slot, 16, 3, 1);
    vdi_release_patterns();
  }
  // A failed ASSERT here leaves this helper but not the test that called it.
  void fix_both() {
    ASSERT_EQ(W_Fix_Bitmap(&mask_slot, 16, 3, 1), 1);
    ASSERT_EQ(W_Fix_Bitmap(&data_slot, 16, 3, 1), 1);
  }
  // The mask covers pixels 4 to 11, and the data pixels, 7 and 8 or 6 to 9, lie within it. Pixels
  // outside the mask show whether the drawing keeps to the icon's shape.
  std::vector<uint8_t> mask = rows16({0x0FF0, 0x0FF0, 0x0FF0});
  std::vector<uint8_t> data = rows16({0x0180, 0x03C0, 0x0180});
  uint8_t *mask_slot = nullptr;
  uint8_t *data_slot = nullptr;
};

TEST_F(Icons, PlainAndSelectedLooks) {
  fix_both();
  struct Case {
    int selected;
    std::string grid;
  };
  // clang-format off
  const Case cases[] = {
      {0, rows("dddd...rr...dddd", "dddd..rrrr..dddd", "dddd...rr...dddd")},
      {1, rows("ddddrrr..rrrdddd", "ddddrr....rrdddd", "ddddrrr..rrrdddd")},
  };
  // clang-format on
  for (const Case &k : cases) {
    // A fresh canvas for each look, filled with dark grey, so that an untouched pixel reads as 'd'
    // and can't be mistaken for the white or red of the icon.
    WsCanvas c(16, 3);
    c.fill(0x888888);
    // Colour 2 is the red foreground and 0 the white background. Plain, the mask area turns white
    // and the data red; selected, the two are exchanged. Pixels outside the mask stay grey both
    // times.
    W_Draw_Icon(&c.ws, 0, 0, 16, 3, data_slot, mask_slot, 2, 0, k.selected);
    EXPECT_EQ(c.grid(), k.grid) << "selected " << k.selected;
    EXPECT_EQ(pf_get_text_color(c.dc), 0x000000u) << "the context's colours are put back";
    EXPECT_EQ(pf_get_bk_color(c.dc), 0xFFFFFFu);
  }
}

TEST_F(Icons, UnfixedMaskDrawsNothingAndUnfixedDataLeavesTheMask) {
  WsCanvas c(16, 3);
  c.fill(0x888888);
  std::string log = captured([&] { W_Draw_Icon(&c.ws, 0, 0, 16, 3, data_slot, mask_slot, 2, 0, 0); });
  EXPECT_NE(log.find("ERROR: W_Draw_Icon: mask not fixed"), std::string::npos) << log;
  // All 16 * 3 pixels are still grey: without a fixed mask the drawing stops before its first
  // pixel.
  EXPECT_EQ(c.count(0x888888), 48);
  ASSERT_EQ(W_Fix_Bitmap(&mask_slot, 16, 3, 1), 1);
  // The mask is drawn before the data is looked at, so pixels 4 to 11 are already white when the
  // error is reported.
  log = captured([&] { W_Draw_Icon(&c.ws, 0, 0, 16, 3, data_slot, mask_slot, 2, 0, 0); });
  EXPECT_NE(log.find("ERROR: W_Draw_Icon: data not fixed"), std::string::npos) << log;
  EXPECT_EQ(c.grid(), rows("dddd........dddd", "dddd........dddd", "dddd........dddd"));
}

TEST_F(Icons, ColourIconsFixedForTheDrawingKeepTheirRecord) {
  // Four planes of pixel value 0 (white) over a full mask, 16 x 2.
  std::vector<uint8_t> colour(4 * 4, 0x00), full = rows16({0xFFFF, 0xFFFF});
  // Four planes with a normal form and its mask; the selected form and its mask are null, so the
  // selected look has to be made from the normal form.
  CICON resolution = {4, colour.data(), full.data(), nullptr, nullptr, nullptr};
  struct Case {
    int selected;
    std::string grid;
  };
  // Selected without a selected form: every other pixel of the icon inverted.
  const Case cases[] = {{0, rows("................", "................")},
                        {1, rows("#.#.#.#.#.#.#.#.", ".#.#.#.#.#.#.#.#")}};
  for (const Case &k : cases) {
    WsCanvas c(16, 2);
    c.fill(0x888888);
    W_Draw_Cicon(&c.ws, 0, 0, 16, 2, &resolution, 1, 0, k.selected, 1);
    EXPECT_EQ(c.grid(), k.grid) << "selected " << k.selected;
    // The blocks last no longer than the call: the record holds its own pointers again, and a
    // second drawing can fix them afresh.
    EXPECT_EQ(resolution.col_data, colour.data());
    EXPECT_EQ(resolution.col_mask, full.data());
    EXPECT_EQ(W_Fixed_Block(colour.data()), nullptr);
  }
}

TEST_F(Icons, ColourIconsWithASelectedFormDrawIt) {
  // Pixel value 1 (red) as the normal form, value 3 (yellow) as the selected one.
  std::vector<uint8_t> normal = rows16({0xFFFF, 0, 0, 0}), chosen = rows16({0xFFFF, 0xFFFF, 0, 0});
  std::vector<uint8_t> full = rows16({0xFFFF});
  CICON resolution = {4, normal.data(), full.data(), chosen.data(), full.data(), nullptr};
  WsCanvas c(16, 1);
  // The lowest byte of a colour number is red and the next one green, so 0x00FFFF is yellow.
  c.legend[0x00FFFF] = 'y';
  W_Draw_Cicon(&c.ws, 0, 0, 16, 1, &resolution, 1, 0, 0, 1);
  EXPECT_EQ(c.grid(), rows("rrrrrrrrrrrrrrrr"));
  // Drawn over the red icon on the same canvas; the full mask lets the selected form replace each
  // pixel.
  W_Draw_Cicon(&c.ws, 0, 0, 16, 1, &resolution, 1, 0, 1, 1);
  EXPECT_EQ(c.grid(), rows("yyyyyyyyyyyyyyyy"));
}

TEST_F(Icons, ColourIconsWithoutFixedBlocksReport) {
  std::vector<uint8_t> colour(4 * 2, 0), full = rows16({0xFFFF});
  CICON resolution = {4, colour.data(), full.data(), nullptr, nullptr, nullptr};
  WsCanvas c(16, 1);
  // With a last argument of 0 the images are expected to be fixed already. They aren't, and the
  // mask is the first to be reported.
  std::string log = captured([&] { W_Draw_Cicon(&c.ws, 0, 0, 16, 1, &resolution, 1, 0, 0, 0); });
  EXPECT_NE(log.find("ERROR: W_Draw_Cicon: mask not fixed"), std::string::npos) << log;
}

TEST_F(Icons, TwoColourBitmapsCopyOrAnd) {
  std::vector<uint8_t> bits = rows16({0xF0F0});
  uint8_t *slot = bits.data();
  ASSERT_EQ(W_Fix_Bitmap(&slot, 16, 1, 1), 1);
  struct Case {
    int mode;
    std::string grid;
  };
  // Set bits are drawn black and clear ones white. Mode 1 copies both; mode 2 combines them with
  // the canvas by AND, so white leaves the red fill and black covers it. Mode 0 gives the same
  // result as mode 1.
  const Case cases[] = {{1, rows("####....####....")}, {2, rows("####rrrr####rrrr")}, {0, rows("####....####....")}};
  for (const Case &k : cases) {
    WsCanvas c(16, 1);
    c.fill(0x0000FF);
    EXPECT_EQ(vdi_draw_bitmap(&c.ws, 0, 0, 16, 1, slot, 1, 0, k.mode), 1);
    EXPECT_EQ(c.grid(), k.grid) << "mode " << k.mode;
  }
  W_Release_Bitmap(&slot, 0, 0, 0);

  WsCanvas c(16, 1);
  c.fill(0x0000FF);
  std::string log;
  log = captured([&] { EXPECT_EQ(vdi_draw_bitmap(&c.ws, 0, 0, 16, 1, bits.data(), 1, 0, 1), 0); });
  EXPECT_NE(log.find("ERROR: vdi_draw_bitmap: data not fixed"), std::string::npos) << log;
  EXPECT_EQ(vdi_draw_bitmap(&c.ws, 0, 0, 16, 1, nullptr, 1, 0, 1), 0);
  EXPECT_EQ(c.count(0x0000FF), 16) << "nothing drawn";
}

TEST_F(Icons, ImagesOfMemoryFormsShowTheirPixelValuesColours) {
  // One 16-pixel group of four interleaved planes: pixel x has the value x.
  std::vector<uint8_t> interleaved;
  for (int k = 0; k < 4; ++k) {
    uint16_t word = 0;
    // Gathers bit k of each x into plane k, with pixel 0 in the highest bit: plane 0 becomes
    // 0x5555 and plane 3 becomes 0x00FF.
    for (int x = 0; x < 16; ++x) word |= static_cast<uint16_t>(((x >> k) & 1) << (15 - x));
    interleaved.push_back(static_cast<uint8_t>(word >> 8));
    interleaved.push_back(static_cast<uint8_t>(word));
  }
  IMG_MFDB form = {interleaved.data(), 16, 1, 1, 0, 4, 0, 0, 0};
  WsCanvas c(16, 1);
  GRECT source = {0, 0, 16, 1};
  vdi_draw_image(&c.ws, 0, 0, &source, &form);
  for (int x = 0; x < 16; ++x)
    EXPECT_EQ(c.at(x, 0), vdi_palette[vdi_pixel_colour(x, 4)] & 0xFFFFFF) << "pixel value " << x;
  EXPECT_EQ(W_Fixed_Block(interleaved.data()), nullptr);

  // Rows of two words for an image 10 pixels wide: the second row starts at its own words.
  std::vector<uint8_t> mono = rows16({0xC000, 0x0000, 0x2000, 0x0000});
  // Ten pixels would fit in one word, but the form says two words a row. Row 1 therefore starts at
  // byte 4 with 0x2000; a row length worked out from the width would read the empty word at byte
  // 2.
  IMG_MFDB one = {mono.data(), 10, 2, 2, 0, 1, 0, 0, 0};
  WsCanvas m(4, 2);
  // The source starts at x = 1, so the canvas shows pixels 1 to 4. Pixels 0 and 1 are set in row
  // 0, which leaves one at column 0; pixel 2 of row 1 lands in column 1.
  GRECT part = {1, 0, 4, 2};
  vdi_draw_image(&m.ws, 0, 0, &part, &one);
  EXPECT_EQ(m.grid(), rows("#...", ".#.."));
}

TEST_F(Icons, CursorBitmapsKeepTheGemSense) {
  std::vector<uint8_t> bits = rows16({0x8000, 0x0001});
  BITBLK image = {bits.data(), 2, 2, 0, 0, 1};
  std::string log = captured([&] { EXPECT_EQ(W_Cursor_Bitmap(&image, 16, 2, 1), nullptr); });
  EXPECT_NE(log.find("ERROR: W_Cursor_Bitmap: data not fixed"), std::string::npos);
  ASSERT_EQ(W_Fix_Bitmap(&image.bi_pdata, 16, 2, 1), 1);
  PF_HBITMAP bitmap = W_Cursor_Bitmap(&image, 16, 2, 1);
  ASSERT_NE(bitmap, nullptr);
  // Released before the bitmap is read, which shows that the bitmap has its own copy of the pixels
  // and doesn't depend on the block.
  W_Release_Bitmap(&image.bi_pdata, 16, 2, 1);
  PF_HDC dc = pf_create_compatible_dc(nullptr);
  PF_HGDIOBJ before = pf_select_object(dc, (PF_HGDIOBJ)bitmap);
  // Fixing inverts one-plane data, so a set GEM pixel is a 0 bit in the block; the cursor bitmap
  // has it as 1 again, which reads as white.
  EXPECT_EQ(pf_get_pixel(dc, 0, 0), 0xFFFFFFu) << "a set GEM pixel is a 1 bit";
  EXPECT_EQ(pf_get_pixel(dc, 1, 0), 0x000000u);
  EXPECT_EQ(pf_get_pixel(dc, 15, 1), 0xFFFFFFu);
  // The old bitmap goes back into the context first, because a bitmap can't be deleted while it is
  // selected. The caller owns the bitmap and has to delete it.
  pf_select_object(dc, before);
  pf_delete_dc(dc);
  pf_delete_object((PF_HGDIOBJ)bitmap);
}

}  // namespace
