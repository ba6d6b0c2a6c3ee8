// Bitmaps: word-padded monochrome rows, the kinds compatible bitmaps take, DIBs of every bit
// count read bottom-up and top-down, DIBs written back, and the headers that are refused.
#include "platform/bitmap.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "canvas.h"

namespace {

TEST(MonoBitmaps, RowsArePaddedToWordsAndZeroBitsAreBlack) {
  // 20 x 2 pixels, rows of 4 bytes.
  const uint8_t bits[8] = {0xFF, 0xF0, 0x00, 0x00, 0x0F, 0x00, 0x00, 0x00};
  // Twenty pixels need 3 bytes, which rounding up to a 16-bit word makes 4. The highest bit is the
  // leftmost pixel: 0xFF 0xF0 gives twelve white pixels and then black, while 0x0F in the second
  // row starts with four black ones.
  PF_BITMAP description{0, 20, 2, 4, 1, 1, (void *)bits};
  PF_HBITMAP bitmap = pf_create_bitmap_indirect(&description);
  ASSERT_NE(bitmap, nullptr);
  PF_BITMAP read{};
  EXPECT_EQ(pf_get_object((PF_HGDIOBJ)bitmap, sizeof read, &read), (int)sizeof read);
  EXPECT_EQ(read.bmWidth, 20);
  EXPECT_EQ(read.bmHeight, 2);
  EXPECT_EQ(read.bmWidthBytes, 4);
  EXPECT_EQ(read.bmPlanes, 1);
  EXPECT_EQ(read.bmBitsPixel, 1);
  PF_HDC dc = pf_create_compatible_dc(nullptr);
  PF_HGDIOBJ previous = pf_select_object(dc, (PF_HGDIOBJ)bitmap);
  std::string grid;
  for (int y = 0; y < 2; y++, grid += '\n')
    for (int x = 0; x < 20; x++) grid += pf_get_pixel(dc, x, y) ? '.' : '#';
  EXPECT_EQ(grid, rows("............########", "####....############"));
  // The old bitmap goes back first, because a bitmap should not be deleted while a context still
  // holds it.
  pf_select_object(dc, previous);
  pf_delete_dc(dc);
  pf_delete_object((PF_HGDIOBJ)bitmap);
}

TEST(CompatibleBitmaps, FollowTheKindOfTheContextsImage) {
  PF_HDC dc = pf_create_compatible_dc(nullptr);
  PF_BITMAP read{};
  PF_HBITMAP mono = pf_create_compatible_bitmap(dc, 8, 8);
  pf_get_object((PF_HGDIOBJ)mono, sizeof read, &read);
  EXPECT_EQ(read.bmBitsPixel, 1) << "a fresh memory context holds a monochrome bitmap";
  PF_HBITMAP colour = pf_create_bitmap(4, 4, 1, 32, nullptr);
  // From here on the context holds a 32-bit bitmap, so the same call that gave a monochrome bitmap
  // above now gives a colour one. Eight pixels of 4 bytes make the 32 bytes per row.
  PF_HGDIOBJ previous = pf_select_object(dc, (PF_HGDIOBJ)colour);
  PF_HBITMAP second = pf_create_compatible_bitmap(dc, 8, 8);
  pf_get_object((PF_HGDIOBJ)second, sizeof read, &read);
  EXPECT_EQ(read.bmBitsPixel, 32);
  EXPECT_EQ(read.bmWidthBytes, 32);
  PF_HBITMAP empty = pf_create_compatible_bitmap(dc, 0, 5);
  pf_get_object((PF_HGDIOBJ)empty, sizeof read, &read);
  EXPECT_EQ(read.bmWidth, 1) << "no size gives a 1 x 1 monochrome bitmap";
  EXPECT_EQ(read.bmBitsPixel, 1);
  // This also releases colour from the context, which its deletion below needs in order to
  // succeed.
  pf_select_object(dc, previous);
  pf_delete_dc(dc);
  for (PF_HBITMAP made : {mono, colour, second, empty}) EXPECT_TRUE(pf_delete_object((PF_HGDIOBJ)made));
}

// A DIB in memory: the header, a colour table and the rows.
struct Dib {
  // Header and colour table lie in one block without a gap, the layout a PF_BITMAPINFO pointer
  // expects.
  std::vector<uint8_t> info;
  std::vector<uint8_t> bits;
  // The rows are taken as given, so a case must pad each one to 4 bytes itself. A negative height
  // marks the rows as top-down.
  Dib(int width, int height, int bit_count, std::vector<uint32_t> table, std::vector<uint8_t> rows)
      : bits(std::move(rows)) {
    // Even without a table there is room for one entry, so the block is never smaller than a
    // header followed by one colour.
    info.resize(sizeof(PF_BITMAPINFOHEADER) + 4 * std::max<size_t>(table.size(), 1));
    PF_BITMAPINFOHEADER header{};
    header.biSize = sizeof header;
    header.biWidth = width;
    header.biHeight = height;
    header.biPlanes = 1;
    header.biBitCount = (uint16_t)bit_count;
    header.biClrUsed = (uint32_t)table.size();
    std::memcpy(info.data(), &header, sizeof header);
    for (size_t i = 0; i < table.size(); i++) {
      // Table entries are blue, green, red, 0; the cases give them as 0x00RRGGBB.
      uint8_t entry[4] = {(uint8_t)table[i], (uint8_t)(table[i] >> 8), (uint8_t)(table[i] >> 16), 0};
      std::memcpy(info.data() + sizeof header + 4 * i, entry, 4);
    }
  }
  // Worked out on each call, so a copied Dib points at its own bytes. The pointer is good for as
  // long as the Dib lives.
  const PF_BITMAPINFO *bitmap_info() const { return (const PF_BITMAPINFO *)info.data(); }
};

struct DibCase {
  const char *what;
  Dib dib;
  std::string grid;  // 'r' red, 'g' green, 'b' blue, '#' black, '.' white
};

TEST(Dibs, EveryBitCountReadsBottomUpAndTopDown) {
  // In the 1-bit case 0x40 is 010, the bottom row "rbr", and 0xA0 is 101, the top row "brb". In
  // the 15-bit case the four bytes form 0x3E0003E0, lowest byte first: the low 15 bits are 0x03E0,
  // green, and the next 15 are 0x7C00, red. At 24 bits the bytes run blue, green, red, and each
  // 3-byte row is padded to 4.
  const uint32_t R = 0xFF0000, G = 0x00FF00, B = 0x0000FF;
  // clang-format off
  const DibCase cases[] = {
      {"1 bit, bottom-up", Dib(3, 2, 1, {R, B}, {0x40, 0, 0, 0, 0xA0, 0, 0, 0}), rows("brb", "rbr")},
      {"4 bits, top-down", Dib(3, -2, 4, {0, R, G, B}, {0x12, 0x30, 0, 0, 0x01, 0x20, 0, 0}),
       rows("rgb", "#rg")},
      {"8 bits with an index past the table (black)", Dib(2, 1, 8, {R, G}, {1, 7, 0, 0}), rows("g#")},
      {"16 bits, 5-5-5", Dib(2, 1, 16, {}, {0x00, 0x7C, 0x1F, 0x00}), rows("rb")},
      {"15 bits packed", Dib(2, 1, 15, {}, {0xE0, 0x03, 0x00, 0x3E}), rows("gr")},
      {"24 bits, bottom-up", Dib(1, 2, 24, {}, {0xFF, 0, 0, 0, 0, 0, 0xFF, 0}), rows("r", "b")},
      {"32 bits", Dib(2, -1, 32, {}, {0, 0xFF, 0, 0, 0xFF, 0xFF, 0xFF, 0}), rows("g.")},
  };
  // clang-format on
  for (const DibCase &dib : cases) {
    // A colour canvas, so that the bitmap made for its context can hold the colours; a bare memory
    // context would give a monochrome one.
    Canvas canvas(1, 1);
    const PF_BITMAPINFO *info = dib.dib.bitmap_info();
    PF_HBITMAP made =
        pf_create_di_bitmap(canvas.dc, &info->bmiHeader, PF_CBM_INIT, dib.dib.bits.data(), info, PF_DIB_RGB_COLORS);
    ASSERT_NE(made, nullptr) << dib.what;
    PF_HDC dc = pf_create_compatible_dc(nullptr);
    PF_HGDIOBJ previous = pf_select_object(dc, (PF_HGDIOBJ)made);
    PF_BITMAP size{};
    pf_get_object((PF_HGDIOBJ)made, sizeof size, &size);
    std::string grid;
    // The height comes from the bitmap and not from the header, where it may be negative. The grid
    // is in image order, top row first, whichever way the rows were stored.
    for (int y = 0; y < size.bmHeight; y++, grid += '\n')
      for (int x = 0; x < size.bmWidth; x++) {
        PF_COLORREF c = pf_get_pixel(dc, x, y);
        grid += c == pf_rgb(255, 0, 0)   ? 'r'
                : c == pf_rgb(0, 255, 0) ? 'g'
                : c == pf_rgb(0, 0, 255) ? 'b'
                : c == 0                 ? '#'
                : c == 0xFFFFFF          ? '.'
                                         : '?';
      }
    EXPECT_EQ(grid, dib.grid) << dib.what;
    pf_select_object(dc, previous);
    pf_delete_dc(dc);
    pf_delete_object((PF_HGDIOBJ)made);
  }
}

TEST(Dibs, ColoursGoIntoAMonochromeBitmapAsTheNearerOfBlackAndWhite) {
  // Besides pure black and white there is a dark and a light grey, which must fall to black and to
  // white.
  Dib dib(4, 1, 8, {0x000000, 0xFFFFFF, 0x202020, 0xE0E0E0}, {0, 1, 2, 3});
  PF_HDC dc = pf_create_compatible_dc(nullptr);  // holds a monochrome bitmap: compatible is mono
  const PF_BITMAPINFO *info = dib.bitmap_info();
  PF_HBITMAP made = pf_create_di_bitmap(dc, &info->bmiHeader, PF_CBM_INIT, dib.bits.data(), info, PF_DIB_RGB_COLORS);
  PF_HGDIOBJ previous = pf_select_object(dc, (PF_HGDIOBJ)made);
  std::string grid;
  for (int x = 0; x < 4; x++) grid += pf_get_pixel(dc, x, 0) ? '.' : '#';
  EXPECT_EQ(grid, "#.#.");
  pf_select_object(dc, previous);
  pf_delete_dc(dc);
  pf_delete_object((PF_HGDIOBJ)made);
}

TEST(Dibs, ReadBackAsThirtyTwoTwentyFourAndOneBit) {
  Canvas canvas(3, 2);
  pf_set_pixel(canvas.dc, 0, 0, pf_rgb(1, 2, 3));
  pf_set_pixel(canvas.dc, 2, 1, 0);
  // The two colours directly after the header give the 1-bit read its place for the colour table.
  struct {
    PF_BITMAPINFOHEADER header;
    PF_RGBQUAD colours[2];
  } info{};
  info.header.biSize = sizeof info.header;
  info.header.biBitCount = 32;
  // The sign sets the direction, while the number of rows comes from the call: two are read
  // although the height says 1.
  info.header.biHeight = -1;  // top-down
  uint8_t rows32[24];
  ASSERT_EQ(pf_get_di_bits(canvas.dc, canvas.bitmap, 0, 2, rows32, (PF_BITMAPINFO *)&info, 0), 2);
  EXPECT_EQ(info.header.biWidth, 3);
  EXPECT_EQ(info.header.biSizeImage, 24u);
  EXPECT_EQ(rows32[0], 3);  // blue first
  EXPECT_EQ(rows32[2], 1);
  // Row 1 starts at byte 12 and pixel 2 is 8 bytes further on: the black pixel set above.
  EXPECT_EQ(rows32[12 + 8], 0);
  info.header.biBitCount = 24;
  info.header.biHeight = 1;  // bottom-up: the first row read is the last image row
  uint8_t rows24[24];
  ASSERT_EQ(pf_get_di_bits(canvas.dc, canvas.bitmap, 0, 2, rows24, (PF_BITMAPINFO *)&info, 0), 2);
  EXPECT_EQ(info.header.biSizeImage, 24u) << "rows of 9 bytes padded to 12";
  // The last image row is stored first, and its third pixel starts at byte 2 * 3 = 6.
  EXPECT_EQ(rows24[6], 0) << "last pixel of the last row";
  EXPECT_EQ(rows24[12 + 0], 3);
  info.header.biBitCount = 1;
  uint8_t rows1[8];
  ASSERT_EQ(pf_get_di_bits(canvas.dc, canvas.bitmap, 0, 2, rows1, (PF_BITMAPINFO *)&info, 0), 2);
  EXPECT_EQ(rows1[0], 0xC0) << "white, white, black";
  // The height is still positive, so the top image row comes second, at byte 4 after padding. 0x60
  // is 011: the dark pixel and then two white ones.
  EXPECT_EQ(rows1[4], 0x60) << "dark red is black; white, white";
  EXPECT_EQ(info.colours[1].rgbRed, 255);
}

TEST(Dibs, BadHeadersAreRefused) {
  const uint8_t bits[64] = {};
  struct Bad {
    const char *what;
    int width, height, bit_count;
    uint32_t compression;
  } cases[] = {
      {"3 bits per pixel", 4, 4, 3, 0},
      {"run-length compression", 4, 4, 8, 1},
      {"zero width", 0, 4, 8, 0},
      {"a width far beyond any screen", 1 << 30, 1, 1, 0},
  };
  Canvas canvas(1, 1);
  for (const Bad &bad : cases) {
    PF_BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = bad.width;
    info.bmiHeader.biHeight = bad.height;
    info.bmiHeader.biBitCount = (uint16_t)bad.bit_count;
    info.bmiHeader.biCompression = bad.compression;
    EXPECT_EQ(pf_create_di_bitmap(canvas.dc, &info.bmiHeader, PF_CBM_INIT, bits, &info, 0), nullptr) << bad.what;
  }
  // The limit is on device bitmaps: 8-bit DIBs are accepted as input above, where they are
  // converted to the kind of the context.
  EXPECT_EQ(pf_create_bitmap(4, 4, 1, 8, nullptr), nullptr) << "8-bit device bitmaps are not built";
  EXPECT_EQ(pf_create_bitmap(-4, 4, 1, 1, nullptr), nullptr);
}

}  // namespace
