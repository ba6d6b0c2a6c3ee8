// Fixing GEM image data into platform bitmaps: the block's layout byte for byte, every pixel
// value showing the colour its index has, the row order, refusals, and releasing.
#include "gem/vdi/w_bitmap.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "gem/vdi/vdi_palette.h"

namespace {

// A GEM image of some planes, plane after plane, rows word-padded.
struct GemImage {
  int width, height, planes;
  std::vector<uint8_t> bytes;
  // The size of the bytes comes from row(), which reads width. Members are initialised in the
  // order of their declaration, so width has to stay declared ahead of bytes.
  GemImage(int w, int h, int p) : width(w), height(h), planes(p), bytes(row() * h * p, 0) {}
  // Bytes of one row of one plane: 20 pixels give (20 + 15) / 16 = 2 words, or 4 bytes.
  int row() const { return (width + 15) / 16 * 2; }
  // Spreads the value over the planes, bit k going to plane k, with the leftmost pixel in the
  // highest bit of its byte. Bits that are 0 are cleared, so a pixel can be set again. In a 16 x 1
  // image of 4 planes, value 1 at x = 0 sets 0x80 in byte 0 and clears that bit in bytes 2, 4 and
  // 6.
  void set(int x, int y, int value) {
    for (int k = 0; k < planes; ++k) {
      uint8_t &b = bytes[(k * height + y) * row() + x / 8];
      uint8_t bit = static_cast<uint8_t>(0x80 >> (x % 8));
      b = static_cast<uint8_t>(value >> k & 1 ? b | bit : b & ~bit);
    }
  }
};

// The stored value of pixel (x, y) of a multi-plane block (the image row, not the DIB row).
int dib_pixel(const FIXED_BITMAP *block, int x, int y) {
  W_DIB_HEADER h = W_Dib_Header(block);
  // DIB rows run from the bottom up: in an image 3 rows high, y = 2 is the first stored row and y
  // = 0 the last.
  const uint8_t *row = block->pixels + (h.height - 1 - y) * W_Row_Bytes(block);
  // Anything but 8 bits is read as 4 bits a pixel, the even x in the high half of the byte. Blocks
  // of more than 8 planes can't be read this way.
  if (h.bit_count == 8) return row[x];
  return x & 1 ? row[x / 2] & 15 : row[x / 2] >> 4;
}

PF_COLORREF table_colour(const FIXED_BITMAP *block, int entry) {
  // A table entry is four bytes in the order blue, green, red and a spare one, hence the reversed
  // indices. Blocks of more than 8 planes have no table, so this is for 2, 4 and 8 planes.
  const uint8_t *c = W_Dib_Colours(block) + 4 * entry;
  return pf_rgb(c[2], c[1], c[0]);
}

// gtest captures standard output once at a time, so calls must not be nested. A check that fails
// inside the action still counts, but its message lands in the returned text.
std::string captured_log(const std::function<void()> &action) {
  testing::internal::CaptureStdout();
  action();
  return testing::internal::GetCapturedStdout();
}

class FixedBitmaps : public ::testing::Test {
 protected:
  // A palette whose 256 colours all differ, so a wrong colour index shows.
  void SetUp() override {
    // The red part alone tells all entries apart. The flag sits above the 24 colour bits, which is
    // why the tests mask palette entries with 0xFFFFFF before comparing.
    for (int i = 0; i < 256; ++i) vdi_palette[i] = VDI_PALETTE_FLAG | pf_rgb(i, 255 - i, i * 7);
  }
  // The palette is shared by the whole program, so the default is put back for the tests that run
  // next.
  void TearDown() override { vdi_init_palette(nullptr); }
};

TEST_F(FixedBitmaps, MonochromeImageBecomesInvertedWordPaddedRows) {
  uint8_t gem[8] = {0xFF, 0xF0, 0x00, 0x00, 0x0F, 0x00, 0x00, 0x00};
  uint8_t *slot = gem;
  ASSERT_EQ(W_Fix_Bitmap(&slot, 20, 2, 1), 1);
  FIXED_BITMAP *block = W_Fixed_Block(slot);
  ASSERT_NE(block, nullptr);
  // Fixing puts the address of the block itself into the slot, and the old pointer goes into the
  // block's saved field. Releasing relies on that field to put the slot back.
  EXPECT_EQ(reinterpret_cast<uint8_t *>(block), slot);
  EXPECT_EQ(block->mark, W_FIXED_MARK);
  EXPECT_EQ(block->saved, gem);
  EXPECT_EQ(block->description, reinterpret_cast<uint8_t *>(block + 1));
  const W_MONO_BITMAP *mono = W_Mono_Of(block);
  ASSERT_NE(mono, nullptr);
  EXPECT_EQ(mono->bmType, 0);
  EXPECT_EQ(mono->bmWidth, 20);
  EXPECT_EQ(mono->bmHeight, 2);
  EXPECT_EQ(mono->bmWidthBytes, 4);
  EXPECT_EQ(mono->bmPlanes, 1);
  EXPECT_EQ(mono->bmBitsPixel, 1);
  EXPECT_EQ(mono->bmBits, block->pixels);
  // Every bit is inverted, the padding included: FF F0 00 00 becomes 00 0F FF FF, although only
  // the first 20 bits of the row are pixels.
  const uint8_t expected[8] = {0x00, 0x0F, 0xFF, 0xFF, 0xF0, 0xFF, 0xFF, 0xFF};
  EXPECT_EQ(std::memcmp(block->pixels, expected, 8), 0);
  EXPECT_EQ(W_Release_Bitmap(&slot, 20, 2, 1), 0);
  EXPECT_EQ(slot, gem);
  const uint8_t original[8] = {0xFF, 0xF0, 0x00, 0x00, 0x0F, 0x00, 0x00, 0x00};
  EXPECT_EQ(std::memcmp(gem, original, 8), 0) << "fixing never changes the GEM data";
}

TEST_F(FixedBitmaps, HeaderAndColourTableOfEachPlaneCount) {
  struct Case {
    int planes;
    int bit_count;
    int header_width;  // for an image 20 pixels wide (rounded to 32)
    // A row holds 32 pixels at the stored depth: 2 planes are stored with 4 bits, so 32 * 4 / 8 =
    // 16 bytes. With 15 planes the width of 34 gives 34 * 15 = 510 bits, which fill 64 bytes once
    // rounded up to a multiple of four.
    uint32_t row_bytes;
    uint32_t colours;
  };
  // clang-format off
  const Case cases[] = {
      {2, 4, 32, 16, 4},    {4, 4, 32, 16, 16},   {8, 8, 32, 32, 256},  {15, 15, 34, 64, 0},
      {16, 16, 32, 64, 0},  {24, 24, 32, 96, 0},  {32, 32, 32, 128, 0},
  };
  // clang-format on
  for (const Case &c : cases) {
    GemImage image(20, 3, c.planes);
    // Filled with something other than zero, so that GEM data copied through unconverted would
    // show up in the check for zeroed pixels.
    std::fill(image.bytes.begin(), image.bytes.end(), 0xA5);
    uint8_t *slot = image.bytes.data();
    ASSERT_EQ(W_Fix_Bitmap(&slot, 20, 3, c.planes), 1) << c.planes;
    FIXED_BITMAP *block = W_Fixed_Block(slot);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(W_Mono_Of(block), nullptr);
    W_DIB_HEADER h = W_Dib_Header(block);
    EXPECT_EQ(h.size, 40u);
    EXPECT_EQ(h.width, c.header_width) << c.planes;
    EXPECT_EQ(h.height, 3) << c.planes;
    EXPECT_EQ(h.planes, 1);
    EXPECT_EQ(h.bit_count, c.bit_count) << c.planes;
    EXPECT_EQ(h.compression, 0u);
    EXPECT_EQ(h.size_image, 0u);
    EXPECT_EQ(h.x_pels_per_metre, 100);
    EXPECT_EQ(h.y_pels_per_metre, 100);
    EXPECT_EQ(h.colours_used, c.colours) << c.planes;
    EXPECT_EQ(h.colours_important, c.colours) << c.planes;
    EXPECT_EQ(W_Row_Bytes(block), c.row_bytes) << c.planes;
    // The pixels follow the 40-byte header and a table of 4-byte entries: 40 + 4 * 16 = 104 bytes
    // in for 4 planes, 40 bytes in where there is no table.
    EXPECT_EQ(block->pixels, block->description + 40 + 4 * c.colours) << c.planes;
    if (c.planes > 8) {
      // Not converted: the pixels start zeroed, not as what the allocator left.
      std::vector<uint8_t> zero(c.row_bytes * 3, 0);
      EXPECT_EQ(std::memcmp(block->pixels, zero.data(), zero.size()), 0) << c.planes;
      EXPECT_EQ(W_Dib_Colours(block), nullptr);
    }
    // Releasing works with sizes of 0 too, since the original pointer comes from the block.
    EXPECT_EQ(W_Release_Bitmap(&slot, 0, 0, 0), 0);
    EXPECT_EQ(slot, image.bytes.data());
  }
}

// Every pixel value shows, through the colour table, the colour of the index that the pixel
// value has in the palette's pixel-value order.
TEST_F(FixedBitmaps, EveryPixelValueShowsItsColourIndex) {
  for (int planes : {2, 4, 8}) {
    int values = 1 << planes;
    GemImage image(values, 1, planes);
    // Pixel v holds the value v, so a single row covers each value of the plane count: 4, 16 or
    // 256 pixels.
    for (int v = 0; v < values; ++v) image.set(v, 0, v);
    uint8_t *slot = image.bytes.data();
    ASSERT_EQ(W_Fix_Bitmap(&slot, values, 1, planes), 1);
    FIXED_BITMAP *block = W_Fixed_Block(slot);
    for (int v = 0; v < values; ++v) {
      // The stored number may differ from v; what has to agree is the colour at the end of the
      // chain. With 4 planes, value 1 is stored as 9, table entry 9 holds palette entry 2, and 2
      // is the index expected for value 1.
      int stored = dib_pixel(block, v, 0);
      PF_COLORREF shown = table_colour(block, stored);
      EXPECT_EQ(shown, vdi_palette[vdi_pixel_colour(v, planes)] & 0xFFFFFF)
          << planes << " planes, pixel value " << v << " stored as " << stored;
    }
    W_Release_Bitmap(&slot, 0, 0, 0);
  }
}

TEST_F(FixedBitmaps, StoredValuesAndTableEntriesTheImagesUse) {
  GemImage four(16, 1, 4);
  four.set(0, 0, 1);
  uint8_t *slot = four.bytes.data();
  ASSERT_EQ(W_Fix_Bitmap(&slot, 16, 1, 4), 1);
  FIXED_BITMAP *block = W_Fixed_Block(slot);
  EXPECT_EQ(block->pixels[0] >> 4, 9) << "4-plane pixel value 1 is DIB value 9 in the high half";
  EXPECT_EQ(table_colour(block, 9), vdi_palette[2] & 0xFFFFFF) << "DIB colour 9 is palette entry 2";
  // Position is the DIB value, content the palette index: position 9 holds 2. Stored values and
  // table are permuted together, so changing one without the other shows wrong colours.
  const int four_entries[16] = {1, 10, 11, 14, 12, 15, 13, 9, 8, 2, 3, 6, 4, 7, 5, 0};
  for (int e = 0; e < 16; ++e) EXPECT_EQ(table_colour(block, e), vdi_palette[four_entries[e]] & 0xFFFFFF) << e;
  W_Release_Bitmap(&slot, 0, 0, 0);

  GemImage eight(16, 1, 8);
  eight.set(3, 0, 255);
  slot = eight.bytes.data();
  ASSERT_EQ(W_Fix_Bitmap(&slot, 16, 1, 8), 1);
  block = W_Fixed_Block(slot);
  EXPECT_EQ(block->pixels[3], 15) << "8-plane pixel value 255 is stored as 15";
  EXPECT_EQ(block->pixels[0], 255) << "pixel value 0 is stored as 255";
  EXPECT_EQ(table_colour(block, 15), vdi_palette[1] & 0xFFFFFF);
  // With 8 planes the low 16 entries are out of order, and 255 and 0 have moved: entry 13 holds
  // palette index 255 and entry 255 holds index 0. Entry 100 samples the range between, where
  // entry and index agree.
  const int eight_entries[16] = {2, 3, 6, 5, 4, 8, 7, 9, 10, 11, 14, 13, 12, 255, 15, 1};
  for (int e = 0; e < 16; ++e) EXPECT_EQ(table_colour(block, e), vdi_palette[eight_entries[e]] & 0xFFFFFF) << e;
  EXPECT_EQ(table_colour(block, 100), vdi_palette[100] & 0xFFFFFF);
  EXPECT_EQ(table_colour(block, 255), vdi_palette[0] & 0xFFFFFF);
  W_Release_Bitmap(&slot, 0, 0, 0);

  GemImage two(16, 1, 2);
  slot = two.bytes.data();
  ASSERT_EQ(W_Fix_Bitmap(&slot, 16, 1, 2), 1);
  block = W_Fixed_Block(slot);
  const int two_entries[4] = {1, 2, 3, 0};
  for (int e = 0; e < 4; ++e) EXPECT_EQ(table_colour(block, e), vdi_palette[two_entries[e]] & 0xFFFFFF) << e;
  W_Release_Bitmap(&slot, 0, 0, 0);
}

TEST_F(FixedBitmaps, LastImageRowIsStoredFirst) {
  GemImage image(16, 3, 8);
  // The values 20 to 22 are stored unchanged with 8 planes, unlike 0 or 255, so the bytes checked
  // below depend on the row order alone.
  image.set(0, 0, 20);
  image.set(0, 1, 21);
  image.set(0, 2, 22);
  uint8_t *slot = image.bytes.data();
  ASSERT_EQ(W_Fix_Bitmap(&slot, 16, 3, 8), 1);
  FIXED_BITMAP *block = W_Fixed_Block(slot);
  uint32_t row = W_Row_Bytes(block);
  EXPECT_EQ(block->pixels[0], 22);
  EXPECT_EQ(block->pixels[row], 21);
  EXPECT_EQ(block->pixels[2 * row], 20);
  W_Release_Bitmap(&slot, 0, 0, 0);
}

TEST_F(FixedBitmaps, RefusalsLeaveTheSlotAlone) {
  GemImage image(16, 2, 4);
  uint8_t *data = image.bytes.data();
  struct Case {
    const char *what;
    int width, height, planes;
  };
  // The buffer has just 2 * 2 * 4 = 16 bytes, so a refusal has to come before any pixel is read.
  // The last case would need about 32768 * 4 * 32767 bytes, some 4.29 billion, more than a signed
  // 32-bit size can hold.
  const Case cases[] = {{"3 planes", 16, 2, 3},
                        {"0 planes", 16, 2, 0},
                        {"negative width", -16, 2, 1},
                        {"negative height", 16, -2, 1},
                        {"too large", 32767, 32767, 32}};
  for (const Case &c : cases) {
    uint8_t *slot = data;
    EXPECT_EQ(W_Fix_Bitmap(&slot, c.width, c.height, c.planes), 0) << c.what;
    EXPECT_EQ(slot, data) << c.what;
  }
  // A slot holding null and a null slot address are both refused with 0.
  uint8_t *null_image = nullptr;
  EXPECT_EQ(W_Fix_Bitmap(&null_image, 16, 2, 1), 0);
  EXPECT_EQ(W_Fix_Bitmap(nullptr, 16, 2, 1), 0);
}

TEST_F(FixedBitmaps, FixingTwiceKeepsTheFirstBlockAndReleasingTwiceOnlyLogs) {
  GemImage image(16, 2, 1);
  uint8_t *slot = image.bytes.data();
  ASSERT_EQ(W_Fix_Bitmap(&slot, 16, 2, 1), 1);
  uint8_t *first = slot;
  // A second fixing reports an error but returns 1, because the slot does hold a fixed block.
  // Blocks are not nested: the one release below brings back the original data.
  std::string log = captured_log([&] { EXPECT_EQ(W_Fix_Bitmap(&slot, 16, 2, 1), 1); });
  EXPECT_NE(log.find("ERROR: W_Fix_Bitmap: already fixed"), std::string::npos) << log;
  EXPECT_EQ(slot, first);
  EXPECT_EQ(W_Release_Bitmap(&slot, 16, 2, 1), 0);
  EXPECT_EQ(slot, image.bytes.data());
  // Unlike the second fixing, a second release returns -1. It must not take the plain image data
  // for a block and follow a saved pointer that isn't there.
  log = captured_log([&] { EXPECT_EQ(W_Release_Bitmap(&slot, 16, 2, 1), -1); });
  EXPECT_NE(log.find("ERROR: W_Release_Bitmap: data not fixed"), std::string::npos) << log;
  EXPECT_EQ(slot, image.bytes.data());
  uint8_t *null_slot = nullptr;
  log = captured_log([&] { W_Release_Bitmap(&null_slot, 0, 0, 0); });
  EXPECT_NE(log.find("data not fixed"), std::string::npos);
}

// Image data from a file may begin with the mark's bytes; it is still GEM data.
TEST_F(FixedBitmaps, DataThatBeginsWithTheMarkIsNotABlock) {
  std::vector<uint8_t> data(64, 0);
  uint32_t mark = W_FIXED_MARK;
  // Copied in the machine's own byte order, so reading the first four bytes as a number gives
  // exactly the mark. A lookup that tested the mark alone would take this data for a block.
  std::memcpy(data.data(), &mark, 4);
  EXPECT_EQ(W_Fixed_Block(data.data()), nullptr);
  uint8_t *slot = data.data();
  // At 16 x 2 with one plane the image is 4 bytes long, so the mark's bytes are all of its pixels.
  ASSERT_EQ(W_Fix_Bitmap(&slot, 16, 2, 1), 1) << "it is fixed like any image";
  EXPECT_NE(slot, data.data());
  EXPECT_EQ(W_Release_Bitmap(&slot, 0, 0, 0), 0);
  EXPECT_EQ(slot, data.data());
  std::string log = captured_log([&] { EXPECT_EQ(W_Release_Bitmap(&slot, 0, 0, 0), -1); });
  EXPECT_NE(log.find("data not fixed"), std::string::npos);
}

}  // namespace
