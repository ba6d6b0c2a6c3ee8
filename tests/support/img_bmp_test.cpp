// Tests of the BMP reader: what the probe accepts, rejects and marks unsupported, the
// decoding of every depth into the interleaved layout with the palette remapping, RLE4
// fixtures built byte by byte, and agreement with netpbm's bmptopnm on netpbm's own files.
#include "support/img_bmp.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/img.h"
#include "tests/support/img_bmp_fixture.h"

namespace {

using bmptest::BmpSpec;
using bmptest::Bytes;
using bmptest::Rgb;

// Entries up to 256 stay distinct because the second part, 255 - i, differs for each i; the other
// two wrap (i = 37 gives 37 * 7 + 1 = 260, stored as 4). Tests can therefore tell a wrong index by
// its colour. Entry 3 is (22, 252, 49).
std::vector<Rgb> distinct_palette(int count) {
  std::vector<Rgb> p;
  for (int i = 0; i < count; ++i)
    p.push_back({static_cast<uint8_t>(i * 7 + 1), static_cast<uint8_t>(255 - i), static_cast<uint8_t>(i * 3 + 40)});
  return p;
}

// Result of a whole decode, owning the pixel buffer in d: the destructor releases it, so a test
// may leave through a failed ASSERT without cleaning up.
struct Decoded {
  IMGDESC d;
  bool ok = false;
  // Zeroing leaves d.pixels null, so the destructor's free does nothing if the decode ends before
  // it has stored a buffer.
  Decoded() { std::memset(&d, 0, sizeof d); }
  ~Decoded() { std::free(d.pixels); }
};

// The maps turn file pixel values into picture indexes. M4 serves both directions, while M8 needs
// the separate inverse P8.
TEST(ImgBmpMaps, MapsAreTheTablesAndInverses) {
  // M4 swaps 0 with 15 and 7 with 8, and pairs 1 to 6 with 9 to 14, which is why applying it twice
  // returns the start value.
  const uint8_t m4[16] = {15, 9, 10, 11, 12, 13, 14, 8, 7, 1, 2, 3, 4, 5, 6, 0};
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(img_bmp_map4(static_cast<uint8_t>(i)), m4[i]) << i;
    EXPECT_EQ(img_bmp_map4(img_bmp_map4(static_cast<uint8_t>(i))), i) << "M4 is its own inverse";
  }
  // M8 is not its own inverse: 0 goes to 255, and 255 goes to 15. The last loop of this test runs
  // P8 over the results for all 256 values, which also proves that no two values share an index.
  const uint8_t m8[16] = {255, 0, 1, 2, 4, 6, 3, 5, 7, 8, 9, 10, 12, 14, 11, 13};
  for (int i = 0; i < 16; ++i) EXPECT_EQ(img_bmp_map8(static_cast<uint8_t>(i)), m8[i]) << i;
  EXPECT_EQ(img_bmp_map8(255), 15);
  EXPECT_EQ(img_bmp_map8(100), 100);
  for (int i = 0; i < 256; ++i)
    EXPECT_EQ(img_bmp_pal8(img_bmp_map8(static_cast<uint8_t>(i))), i) << "P8 inverts M8 at " << i;
}

// Rows are padded to whole groups of 4 bytes: 33 pixels of 1 bit need 33 bits, so 8 bytes, and 5
// pixels of 24 bits need 15 bytes, so 16. Depths 16 and 2 give 0, which callers have to take as
// "no row size".
TEST(ImgBmpRowStride, ByDepth) {
  struct Case {
    uint32_t width;
    int bits;
    uint32_t stride;
  } cases[] = {{17, 1, 4}, {32, 1, 4},  {33, 1, 8},  {7, 4, 4},   {9, 4, 8},  {5, 8, 8},
               {4, 8, 4},  {3, 24, 12}, {5, 24, 16}, {3, 32, 12}, {3, 16, 0}, {3, 2, 0}};
  for (const Case &c : cases) {
    EXPECT_EQ(bmp_row_stride(c.width, c.bits), c.stride) << c.width << " pixels of " << c.bits << " bits";
    EXPECT_EQ(img_bmp_row_bytes(c.width, c.bits), c.stride);
  }
}

// Probe results: accepted, accepted but unsupported, or rejected.
TEST(ImgBmpProbe, AcceptsRejectsAndMarksUnsupported) {
  // Reject means the probe returns 0. The other two both return 1 and differ in d.unsupported;
  // with that flag set, unpacking must return 0.
  enum Want { Reject, Accept, Unsupported };
  // One probe case: make_bmp builds a file from spec, then patch, unless null, damages the
  // finished bytes. Damage such as a cut file or a wrong magic byte is done that way because it
  // concerns the bytes and not the picture.
  struct Case {
    const char *what;
    BmpSpec spec;
    void (*patch)(Bytes &);
    Want want;
  };
  // Builds a spec whose pixel data has the full size for its rows, so that a case fails for the
  // reason it names and not for missing data. 17 by 3 pixels of 1 bit get 4 * 3 = 12 zero bytes.
  // Depth 16 has stride 0 and would get no bytes, so the 16-bit cases fill in their own.
  auto spec = [](uint16_t bits, int32_t w, int32_t h, int colours) {
    BmpSpec s;
    s.bits = bits;
    s.width = w;
    // The size computed below needs a positive row count; the signed height is put back after it,
    // since the sign goes into the header.
    s.height = h < 0 ? -h : h;
    s.palette = distinct_palette(colours);
    s.pixels.assign(bmp_row_stride(w, bits ? bits : 1) * s.height, 0);
    s.height = h;
    return s;
  };
  // clang-format off
  std::vector<Case> cases = {
      {"plain 1 bit", spec(1, 17, 3, 2), nullptr, Accept},
      {"plain 4 bits", spec(4, 9, 2, 16), nullptr, Accept},
      {"plain 8 bits", spec(8, 5, 2, 256), nullptr, Accept},
      {"24 bits", spec(24, 5, 2, 0), nullptr, Accept},
      {"32 bits", spec(32, 5, 2, 0), nullptr, Accept},
      {"16 bits", [] { BmpSpec s; s.bits = 16; s.width = 4; s.pixels.assign(16, 0); return s; }(), nullptr, Unsupported},
      {"two planes", [&] { BmpSpec s = spec(4, 8, 2, 16); s.planes = 2; return s; }(), nullptr, Unsupported},
      {"bit fields", [&] { BmpSpec s = spec(8, 8, 2, 256); s.compression = 3; return s; }(), nullptr, Unsupported},
      {"RLE4 with 8 bits", [&] { BmpSpec s = spec(8, 8, 2, 256); s.compression = 2; return s; }(), nullptr, Unsupported},
      {"20 colours of 4 bits", [&] { BmpSpec s = spec(4, 8, 2, 20); s.colours_used = 20; return s; }(), nullptr, Reject},
      {"zero width", spec(1, 0, 2, 2), nullptr, Reject},
      {"zero height", spec(1, 8, 0, 2), nullptr, Unsupported},
      {"not BM", spec(1, 8, 2, 2), [](Bytes& b) { b[1] = 'A'; }, Reject},
      {"unknown header size", spec(1, 8, 2, 2), [](Bytes& b) { bmptest::set32(b, 14, 41); }, Reject},
      {"header beyond the file", spec(1, 8, 2, 2), [](Bytes& b) { b.resize(40); }, Reject},
      {"too short", spec(1, 8, 2, 2), [](Bytes& b) { b.resize(17); }, Reject},
      {"palette beyond the file", spec(8, 4, 1, 256), [](Bytes& b) { b.resize(54 + 4 * 100); }, Reject},
      {"pixels beyond the file", spec(8, 40, 40, 256), [](Bytes& b) { b.resize(b.size() - 1); }, Reject},
      {"data offset beyond the file", spec(1, 8, 2, 2), [](Bytes& b) { bmptest::set32(b, 10, 0x7FFFFFF0); }, Reject},
      {"16 bits with data offset beyond the file",
       [] { BmpSpec s; s.bits = 16; s.width = 4; s.pixels.assign(16, 0); return s; }(),
       [](Bytes& b) { bmptest::set32(b, 10, 0x10000); }, Reject},
      {"huge declared picture", spec(24, 8, 2, 0), [](Bytes& b) { bmptest::set32(b, 18, 0xFFFF); bmptest::set32(b, 22, 0x7FFF); }, Reject},
      {"RLE size beyond the file", [&] { BmpSpec s = spec(4, 8, 2, 16); s.compression = 2; s.image_size = 5000; return s; }(), nullptr, Reject},
  };
  // clang-format on
  for (Case &c : cases) {
    // The file is built afresh from the spec, so a patch affects its own case alone.
    Bytes file = bmptest::make_bmp(c.spec);
    if (c.patch) c.patch(file);
    IMGDESC d;
    // A fresh descriptor per case keeps the unsupported flag of one case from showing up in the
    // next.
    img_desc_init(&d);
    int got = img_read_bmp(&d, file.data(), file.size());
    if (c.want == Reject) {
      EXPECT_EQ(got, 0) << c.what << " must be rejected";
      // After a rejection nothing is promised about the descriptor, so its fields are not looked
      // at.
      continue;
    }
    EXPECT_EQ(got, 1) << c.what << " must be accepted";
    EXPECT_EQ(d.format_id, IMG_WINDOWS_BITMAP) << c.what;
    EXPECT_EQ(d.unsupported, c.want == Unsupported ? 1 : 0) << c.what;
    if (c.want == Unsupported) {
      // The extra byte keeps the buffer from being empty even if image_size is 0, as can happen in
      // the case with zero height.
      std::vector<uint8_t> dst(d.image_size + 1, 0xEE);
      EXPECT_EQ(img_unpack_bmp(dst.data(), file.data() + d.data_offset, &d), 0) << c.what << " must be refused";
    }
  }
}

// Reads one spec twice, first with height -3 and then with 3. The sign must move into top_down
// while d.height holds the plain line count.
TEST(ImgBmpProbe, ReadsHeaderFieldsAndTopDownRule) {
  BmpSpec s;
  s.bits = 4;
  s.width = 9;
  s.height = -3;
  s.palette = distinct_palette(16);
  // 9 pixels of 4 bits are 36 bits, padded to 8 bytes, for 3 rows.
  s.pixels.assign(8 * 3, 0);
  Bytes file = bmptest::make_bmp(s);
  IMGDESC d;
  img_desc_init(&d);
  ASSERT_EQ(img_read_bmp(&d, file.data(), file.size()), 1);
  EXPECT_EQ(d.width, 9);
  EXPECT_EQ(d.height, 3);
  EXPECT_EQ(d.top_down, 1) << "a negative height stores the first line first";
  EXPECT_EQ(d.planes, 4);
  // 54 bytes of headers plus 16 palette entries of 4 bytes.
  EXPECT_EQ(d.data_offset, 54u + 64);
  EXPECT_EQ(d.data_size, 24u);
  EXPECT_EQ(d.pixel_width, 2835);
  EXPECT_EQ(d.variant, 0);
  // After the probe the palette is still in file order: index 3 shows file entry 3. The reordering
  // shows only after a decode, where file entry 0 is found at index 15.
  EXPECT_EQ(bmptest::colour_of(d, 3), s.palette[3]);

  s.height = 3;
  file = bmptest::make_bmp(s);
  // The descriptor is initialised again so that top_down from the first read cannot survive into
  // the second.
  img_desc_init(&d);
  ASSERT_EQ(img_read_bmp(&d, file.data(), file.size()), 1);
  EXPECT_EQ(d.top_down, 0);
}

TEST(ImgBmpProbe, ReadsCoreHeader) {
  // 12-byte header, 3-byte palette entries.
  Bytes b = {'B', 'M'};
  // The file size field is left at 0 and the probe must still accept the file, so the length
  // passed in is what counts here.
  bmptest::put32(b, 0);
  bmptest::put32(b, 0);
  // Data offset: 14 bytes of file header, 12 of the core header and two palette entries of 3 bytes
  // make 32.
  bmptest::put32(b, 14 + 12 + 6);
  bmptest::put32(b, 12);
  // In the 12-byte header width and height are 16-bit fields, followed by planes and bits per
  // pixel.
  bmptest::put16(b, 10);
  bmptest::put16(b, 2);
  bmptest::put16(b, 1);
  bmptest::put16(b, 1);
  // Entry 0 is black and entry 1 white, the order that makes the decoder invert the bits.
  for (uint8_t v : {0, 0, 0, 255, 255, 255}) b.push_back(v);
  // Two rows of 10 pixels, 2 bytes used and 2 of padding; the first row stored is the bottom line
  // of the picture.
  for (uint8_t v : {0xF0, 0x40, 0, 0, 0x0F, 0x80, 0, 0}) b.push_back(v);
  IMGDESC d;
  img_desc_init(&d);
  ASSERT_EQ(img_read_bmp(&d, b.data(), b.size()), 1);
  EXPECT_EQ(d.width, 10);
  EXPECT_EQ(d.height, 2);
  EXPECT_EQ(d.data_offset, 32u);
  std::vector<uint8_t> pic(d.image_size);
  ASSERT_EQ(img_unpack_bmp(pic.data(), b.data() + d.data_offset, &d), 1);
  // Colour 1 is white, so the bits are inverted; the last stored row is line 0.
  EXPECT_EQ(pic[0], 0xF0);
  // Inverting acts on whole bytes: 0x80 becomes 0x7F, so the six bits after pixel 9 end up set as
  // well. The next picture line starts at byte 2, as 10 pixels fill one 16-bit word.
  EXPECT_EQ(pic[1], 0x7F);
  EXPECT_EQ(pic[2], 0x0F);
  EXPECT_EQ(pic[3], 0xBF);
}

// Runs the fixture's decode with the bitmap format expected. Callers must check ok before they
// look at the pixels.
Decoded decode_file(const Bytes &file) {
  Decoded out;
  out.ok = bmptest::decode(out.d, file, IMG_WINDOWS_BITMAP);
  return out;
}

// With white as colour 0 the file already has the picture's meaning of a set bit, black, so the
// bits are kept and just the row order is turned round.
TEST(ImgBmpDecode, MonochromeCopiedWhenColourOneIsBlack) {
  BmpSpec s;
  s.width = 17;
  s.height = 2;
  s.palette = {{255, 255, 255}, {0, 0, 0}};
  s.pixels = {0x81, 0x42, 0xFF, 0, 0x01, 0x02, 0x80, 0};  // bottom row first
  Decoded r = decode_file(bmptest::make_bmp(s));
  ASSERT_TRUE(r.ok);
  // The file's second row comes first. A 17-pixel line takes 4 bytes both in the file and in the
  // picture, since 17 pixels need two 16-bit words.
  const uint8_t expect[8] = {0x01, 0x02, 0x80, 0, 0x81, 0x42, 0xFF, 0};
  EXPECT_EQ(0, std::memcmp(r.d.pixels, expect, 8)) << "rows copied, the rest of each line 0";
}

TEST(ImgBmpDecode, MonochromeInvertedWhenColourOneIsWhite) {
  BmpSpec s;
  s.width = 17;
  s.height = 1;
  s.palette = {{0, 0, 0}, {255, 255, 255}};
  s.pixels = {0x81, 0x42, 0x80, 0x00};
  Decoded r = decode_file(bmptest::make_bmp(s));
  ASSERT_TRUE(r.ok);
  // Each byte is the complement of the stored one, padding included: 0x81 gives 0x7E and the final
  // 0x00 gives 0xFF.
  const uint8_t expect[4] = {0x7E, 0xBD, 0x7F, 0xFF};
  EXPECT_EQ(0, std::memcmp(r.d.pixels, expect, 4)) << "set bits stand for the file's colour 0";
  EXPECT_EQ(bmptest::colour_of(r.d, 1), (Rgb{255, 255, 255})) << "the palette is left as it is";
}

// All stored nibbles are 0, and M4 sends 0 to 15, so pixels and palette must move together: index
// 15 shows what was file entry 0.
TEST(ImgBmpDecode, FourBitBlackBecomesIndexFifteen) {
  BmpSpec s;
  s.bits = 4;
  s.width = 20;
  s.height = 2;
  s.palette = distinct_palette(16);
  // 20 pixels of 4 bits are 80 bits, padded to 12 bytes a row.
  s.pixels.assign(12 * 2, 0);
  Decoded r = decode_file(bmptest::make_bmp(s));
  ASSERT_TRUE(r.ok);
  for (unsigned y = 0; y < 2; ++y)
    for (unsigned x = 0; x < 20; ++x) ASSERT_EQ(bmptest::pixel_at(r.d.pixels, r.d, x, y), 15u) << x << "," << y;
  EXPECT_EQ(bmptest::colour_of(r.d, 15), s.palette[0]);
}

// Compares colours and not indexes, because decoding renumbers pixels and palette alike. The test
// holds for whatever mapping is used, as long as both sides apply the same one.
TEST(ImgBmpDecode, FourAndEightBitPixelsKeepTheirColours) {
  for (uint16_t bits : {4, 8}) {
    const int colours = 1 << bits;
    BmpSpec s;
    s.bits = bits;
    // 37 is two groups of 16 pixels and 5 more, so the partly filled last group is covered too.
    s.width = 37;
    s.height = 3;
    s.palette = distinct_palette(colours);
    // 20 bytes for 4 bits (148 bits padded to 160) and 40 bytes for 8 bits (37 padded to 40).
    const uint32_t row = bmp_row_stride(37, bits);
    s.pixels.assign(row * 3, 0);
    // File colour of pixel x in stored row r: x = 3, r = 1 gives 26, which is 10 with 16 colours
    // and stays 26 with 256.
    auto value = [&](unsigned x, unsigned r) { return (x * 5 + r * 11) % colours; };
    for (unsigned r = 0; r < 3; ++r)
      for (unsigned x = 0; x < 37; ++x) {
        // With 8 bits a pixel is a byte; with 4 bits two share a byte, the even x in the high
        // nibble. The OR relies on the buffer having been zeroed.
        if (bits == 8)
          s.pixels[r * row + x] = static_cast<uint8_t>(value(x, r));
        else
          s.pixels[r * row + x / 2] |= static_cast<uint8_t>(x & 1 ? value(x, r) : value(x, r) << 4);
      }
    Decoded dec = decode_file(bmptest::make_bmp(s));
    ASSERT_TRUE(dec.ok) << bits;
    for (unsigned r = 0; r < 3; ++r)
      for (unsigned x = 0; x < 37; ++x) {
        unsigned y = 2 - r;  // bottom-up
        ASSERT_EQ(bmptest::colour_of(dec.d, bmptest::pixel_at(dec.d.pixels, dec.d, x, y)), s.palette[value(x, r)])
            << bits << " bits, pixel " << x << "," << y;
      }
  }
}

// M8 sends file value 1 to index 0, so index 0 must carry file entry 1 afterwards.
TEST(ImgBmpDecode, EightBitValueOneBecomesIndexZero) {
  BmpSpec s;
  s.bits = 8;
  s.width = 4;
  s.height = 1;
  s.palette = distinct_palette(256);
  s.pixels = {1, 1, 1, 1};
  Decoded r = decode_file(bmptest::make_bmp(s));
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(bmptest::pixel_at(r.d.pixels, r.d, 0, 0), 0u);
  EXPECT_EQ(bmptest::colour_of(r.d, 0), s.palette[1]);
}

TEST(ImgBmpDecode, TwentyFourBitRowsCopiedUnchanged) {
  BmpSpec s;
  s.bits = 24;
  s.width = 3;
  // The negative height makes the rows top-down, so they can be compared in the order they are
  // stored.
  s.height = -2;
  // 3 pixels take 9 bytes, followed by 3 bytes of padding to reach the stride of 12.
  s.pixels = {1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 0, 11, 12, 13, 14, 15, 16, 17, 18, 19, 0, 0, 0};
  Decoded r = decode_file(bmptest::make_bmp(s));
  ASSERT_TRUE(r.ok);
  // Used as the distance between two picture rows; comparing just 9 bytes of each leaves the
  // padding out of the test.
  const size_t line = img_plane_size(&r.d);
  EXPECT_EQ(0, std::memcmp(r.d.pixels, s.pixels.data(), 9));
  EXPECT_EQ(0, std::memcmp(r.d.pixels + line, s.pixels.data() + 12, 9)) << "top-down rows stay in order";
}

// --- RLE ----------------------------------------------------------------------------

// An RLE4 fixture: stored bytes and the file colour index of every pixel, first stored row
// (the last picture line) first.
struct Rle4Fixture {
  // Printed with a failure, to tell which fixture it came from.
  const char *what;
  int width, height;
  Bytes data;
  // One string per stored row, so rows[0] is the bottom line; the digits are file colours, before
  // any renumbering.
  std::vector<std::string> rows;  // hex digits per pixel
  // Set when the data jumps over pixels. The decoder tests expect file colour 0 there, while the
  // comparison with bmptopnm leaves such fixtures out.
  bool has_delta;
};

// In RLE4 a non-zero count is followed by a byte whose two nibbles alternate: 03 BC gives B, C, B.
// A zero count introduces end of line (0), end of bitmap (1), a move (2) or, from 3 up, that many
// literal nibbles padded to an even number of bytes: 7 pixels take 4 bytes and the last nibble is
// unused. In the delta fixture the move starts at x 2 and goes 3 right, so drawing goes on at x 5
// of the next row.
std::vector<Rle4Fixture> rle4_fixtures() {
  return {
      {"absolute runs of 3 to 8 pixels, encoded runs, end of line, end of bitmap",
       8,
       4,
       {0x00, 0x04, 0x12, 0x34, 0x00, 0x04, 0x56, 0x78, 0x00, 0x00,  // 4 + 4, 2 bytes each
        0x00, 0x06, 0x9A, 0xBC, 0xDE, 0x00, 0x02, 0xFF, 0x00, 0x00,  // 6 pixels take 4 bytes
        0x00, 0x08, 0x01, 0x23, 0x45, 0x67, 0x00, 0x00,              // 8 pixels take 4 bytes
        0x00, 0x03, 0xAB, 0xC0, 0x00, 0x05, 0x12, 0x34, 0x50, 0x00,  // 3 take 2, 5 take 4
        0x00, 0x01},
       {"12345678", "9ABCDEFF", "01234567", "ABC12345"},
       false},
      {"absolute run of 7, encoded run of 1",
       8,
       2,
       {0x00, 0x07, 0x34, 0x56, 0x78, 0x90, 0x01, 0x11, 0x00, 0x00, 0x08, 0xC5, 0x00, 0x01},
       {"34567891", "C5C5C5C5"},
       false},
      {"delta and early end of line",
       8,
       4,
       {0x04, 0x12, 0x00, 0x00,              // row 0: 4 pixels, then end of line
        0x02, 0xAA, 0x00, 0x02, 0x03, 0x01,  // row 1: 2 pixels, move 3 right and 1 down
        0x03, 0xBC,                          // row 2 from x 5
        0x00, 0x00, 0x08, 0xDD, 0x00, 0x01},
       {"12120000", "AA000000", "00000BCB", "DDDDDDDD"},
       true},
  };
}

// Takes digits and capital letters, which is all the fixtures use: 'C' gives 12.
unsigned hex(char c) { return c <= '9' ? c - '0' : c - 'A' + 10; }

// Wraps a fixture's coded bytes in a file of 16 colours. Compression 2 is RLE4, and the distinct
// palette makes each file colour recognisable after decoding.
BmpSpec rle4_spec(const Rle4Fixture &f) {
  BmpSpec s;
  s.bits = 4;
  s.compression = 2;
  s.width = f.width;
  s.height = f.height;
  s.palette = distinct_palette(16);
  s.pixels = f.data;
  return s;
}

TEST(ImgBmpRle, Rle4FixturesDecodeToTheirPixels) {
  for (const Rle4Fixture &f : rle4_fixtures()) {
    BmpSpec s = rle4_spec(f);
    Decoded r = decode_file(bmptest::make_bmp(s));
    ASSERT_TRUE(r.ok) << f.what;
    // The probe keeps the file's compression value in variant, and unpacking depends on it being
    // carried along.
    EXPECT_EQ(r.d.variant, 2);
    for (int row = 0; row < f.height; ++row)
      for (int x = 0; x < f.width; ++x) {
        unsigned y = f.height - 1 - row;
        unsigned want = hex(f.rows[row][x]);
        EXPECT_EQ(bmptest::colour_of(r.d, bmptest::pixel_at(r.d.pixels, r.d, x, y)), s.palette[want])
            << f.what << ": stored row " << row << " pixel " << x << " should be file colour " << want;
      }
  }
}

TEST(ImgBmpRle, Rle4StopsAtDataSizeAndPictureEdges) {
  // Runs past the right edge, rows past the top and a size that cuts an absolute run: the
  // decoder keeps inside both buffers (the sanitizers watch) and decodes what fits.
  BmpSpec s;
  s.bits = 4;
  s.compression = 2;
  s.width = 3;
  s.height = 2;
  s.palette = distinct_palette(16);
  // The first run asks for 255 pixels, of which 3 fit: 1, 2, 1. Then come a move of 255 right and
  // 255 down, two ends of line, a run of 5 and an absolute run of 9 pixels of which a single data
  // byte is left.
  s.pixels = {0xFF, 0x12, 0x00, 0x02, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x05, 0x33, 0x00, 0x09, 0x12};
  Decoded r = decode_file(bmptest::make_bmp(s));
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(bmptest::colour_of(r.d, bmptest::pixel_at(r.d.pixels, r.d, 0, 1)), s.palette[1]);
  EXPECT_EQ(bmptest::colour_of(r.d, bmptest::pixel_at(r.d.pixels, r.d, 2, 1)), s.palette[1]);
}

// The hook is a plain function without a context argument, so what it was told has to be left in a
// variable outside the test.
std::string rle8_name;
void record_rle8(const char *name) { rle8_name = name; }

// RLE8 passes the probe as supported, yet unpacking draws nothing: it calls the hook with the file
// name, clears the picture and still returns 1. Callers cannot tell this case from the return
// value.
TEST(ImgBmpRle, Rle8IsReportedAndLoadsBlank) {
  BmpSpec s;
  s.bits = 8;
  s.compression = 1;
  s.width = 4;
  s.height = 2;
  s.palette = distinct_palette(256);
  s.pixels = {0x04, 0x07, 0x00, 0x00, 0x04, 0x09, 0x00, 0x01};
  Bytes file = bmptest::make_bmp(s);
  IMGDESC d;
  img_desc_init(&d);
  ASSERT_EQ(img_detect_read(&d, file.data(), file.size()), IMG_WINDOWS_BITMAP);
  EXPECT_EQ(d.unsupported, 0);
  // Set by hand before unpacking, because the bytes were read from memory and the report takes the
  // name from the descriptor.
  std::strcpy(d.file_name, "C:\\PICS\\RLE8.BMP");
  // The fill value differs from 0, so a blank picture proves that unpacking cleared the buffer.
  std::vector<uint8_t> pic(d.image_size, 0xEE);
  // Setting a hook returns the one before it, which is put back below so that later tests do not
  // call the recorder.
  IMG_RLE8_HOOK before = img_bmp_set_rle8_hook(record_rle8);
  rle8_name.clear();
  EXPECT_EQ(img_unpack_bmp(pic.data(), file.data() + d.data_offset, &d), 1);
  EXPECT_EQ(img_bmp_set_rle8_hook(before), record_rle8);
  EXPECT_EQ(rle8_name, "C:\\PICS\\RLE8.BMP") << "the report names the picture's file";
  EXPECT_EQ(pic, std::vector<uint8_t>(d.image_size, 0)) << "the picture is blank";
}

// --- independent decoder --------------------------------------------------------------

class ImgBmpNetpbm : public ::testing::Test {
 protected:
  // Skipping here keeps the test bodies from running, so they may take both tool paths and the
  // directory as given.
  void SetUp() override {
    bmptopnm_ = bmptest::find_tool({"/usr/bin/bmptopnm", "/usr/local/bin/bmptopnm"});
    ppmtobmp_ = bmptest::find_tool({"/usr/bin/ppmtobmp", "/usr/local/bin/ppmtobmp"});
    if (bmptopnm_.empty() || ppmtobmp_.empty())
      GTEST_SKIP() << "netpbm's bmptopnm and ppmtobmp are not installed (Debian package netpbm)";
    ASSERT_TRUE(dir_.made());
  }

  // Leaves bmptopnm's output beside the bitmap as a .pnm file. False means that the program failed
  // or that its output could not be parsed.
  bool to_pnm(const std::string &bmp, bmptest::Pnm &out) {
    std::string pnm = bmp + ".pnm";
    if (bmptest::run_program({bmptopnm_, bmp}, pnm) != 0) return false;
    return bmptest::parse_pnm(bmptest::read_file(pnm), out);
  }

  std::string bmptopnm_, ppmtobmp_;
  TempDir dir_{"varn-bmp-"};
};

// Our colour for a pixel: the palette colour of its index, or for one plane "set is black".
Rgb shown_colour(const IMGDESC &d, unsigned x, unsigned y) {
  unsigned index = bmptest::pixel_at(d.pixels, d, x, y);
  // The palette cannot be used for one plane: after the bits of a file with white as colour 1 are
  // inverted, its palette stays as it was and no longer matches them.
  if (d.planes == 1) return index ? Rgb{0, 0, 0} : Rgb{255, 255, 255};
  return bmptest::colour_of(d, index);
}

void expect_same_picture(const IMGDESC &d, const bmptest::Pnm &ref, const std::string &what) {
  // The sizes must agree first, as the loops below read the reference picture at our coordinates.
  ASSERT_EQ(ref.width, d.width) << what;
  ASSERT_EQ(ref.height, d.height) << what;
  // Reports the first five wrong pixels at most, so that a fault affecting the whole picture stays
  // readable.
  int wrong = 0;
  for (unsigned y = 0; y < d.height; ++y)
    for (unsigned x = 0; x < d.width; ++x) {
      Rgb ours = shown_colour(d, x, y), theirs = ref.at(x, y);
      if (!(ours == theirs) && wrong++ < 5)
        ADD_FAILURE() << what << ": pixel " << x << "," << y << " is (" << int(ours.r) << "," << int(ours.g) << ","
                      << int(ours.b) << ") but bmptopnm says (" << int(theirs.r) << "," << int(theirs.g) << ","
                      << int(theirs.b) << ")";
    }
}

// Writes a plain PPM, lets ppmtobmp turn it into a bitmap and decodes that with our reader and
// with bmptopnm. Neither the encoder nor the reference decoder is our own code, so a shared
// misreading of the format would show up.
TEST_F(ImgBmpNetpbm, NetpbmBitmapsDecodeToTheColoursBmptopnmSees) {
  struct Case {
    const char *name;
    int bits;
    int colours;
    bool os2;
  } cases[] = {{"mono", 1, 2, false},    {"mono-os2", 1, 2, true}, {"c16", 4, 16, false},
               {"c16-os2", 4, 16, true}, {"c200", 8, 200, false},  {"c256-os2", 8, 256, true}};
  for (const Case &c : cases) {
    const unsigned w = 37, h = 11;
    std::string text = "P3\n" + std::to_string(w) + " " + std::to_string(h) + "\n255\n";
    for (unsigned y = 0; y < h; ++y)
      for (unsigned x = 0; x < w; ++x) {
        // Index of the pixel's colour, below c.colours; the x * y term keeps neighbouring lines
        // from being shifted copies of one another.
        unsigned i = (x * 3 + y * 7 + x * y) % c.colours;
        unsigned r, g, b;
        if (c.bits == 1) {
          r = g = b = i ? 0 : 255;
        } else {
          // Blue alone makes the colours distinct. Index 3 gives (111, 34, 252), green being 3 *
          // 91 + 17 = 290 reduced to 34.
          r = (i * 37) & 255;
          g = (i * 91 + 17) & 255;
          b = (255 - i) & 255;
        }
        text += std::to_string(r) + " " + std::to_string(g) + " " + std::to_string(b) + "\n";
      }
    std::string ppm = dir_.at(std::string(c.name) + ".ppm");
    std::string bmp = dir_.at(std::string(c.name) + ".bmp");
    ASSERT_TRUE(bmptest::write_file(ppm, Bytes(text.begin(), text.end())));
    std::vector<std::string> args = {ppmtobmp_, "-bpp=" + std::to_string(c.bits)};
    if (c.os2) args.push_back("-os2");
    args.push_back(ppm);
    ASSERT_EQ(bmptest::run_program(args, bmp), 0) << "ppmtobmp failed for " << c.name;
    Bytes file = bmptest::read_file(bmp);
    // Makes sure ppmtobmp wrote the depth and header asked for: the bit count is at byte 28 after
    // a 40-byte header's 32-bit sizes and at 24 in the 12-byte one.
    ASSERT_EQ(bmptest::get16(&file[28 - (c.os2 ? 4 : 0)]), unsigned(c.bits)) << c.name;
    Decoded ours = decode_file(file);
    ASSERT_TRUE(ours.ok) << c.name;
    bmptest::Pnm ref;
    ASSERT_TRUE(to_pnm(bmp, ref)) << "bmptopnm failed for " << c.name;
    expect_same_picture(ours.d, ref, c.name);
  }
}

TEST_F(ImgBmpNetpbm, Rle4FixturesWithoutDeltaAgreeWithBmptopnm) {
  int n = 0;
  for (const Rle4Fixture &f : rle4_fixtures()) {
    // Skipped fixtures do not use up a number, so the files are numbered without gaps.
    if (f.has_delta) continue;
    std::string bmp = dir_.at("rle4-" + std::to_string(n++) + ".bmp");
    ASSERT_TRUE(bmptest::write_file(bmp, bmptest::make_bmp(rle4_spec(f))));
    bmptest::Pnm ref;
    ASSERT_TRUE(to_pnm(bmp, ref)) << "bmptopnm failed on " << f.what;
    // Decodes the bytes read back from disk, the same ones bmptopnm was given.
    Decoded ours = decode_file(bmptest::read_file(bmp));
    ASSERT_TRUE(ours.ok) << f.what;
    expect_same_picture(ours.d, ref, f.what);
  }
}

}  // namespace
