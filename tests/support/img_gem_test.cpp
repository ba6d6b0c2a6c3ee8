// Tests of GEM IMG pictures: monochrome files against netpbm's pbmtogem and gemtopnm, and
// fixtures built byte by byte for the XIMG palette, every code of the plane lines, several
// planes, and the bounds of header, data and replication.
#include "support/img_gem.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "tests/support/img_test_tools.h"

namespace {

using imgtest::BYTES;

// Values for the eight header words. The defaults give 8 words of header (16 bytes), one plane and
// one line of 16 pixels, so a plane line is 2 bytes. Nothing is range-checked here, which lets the
// tests write values that the probe must refuse.
struct HEADER {
  unsigned words = 8;
  unsigned planes = 1;
  unsigned pattern = 2;
  unsigned width = 16;
  unsigned height = 1;
};

// Writes 16 bytes whatever h.words says; that field just goes into the second word. The callers
// bring the header to its stated length afterwards. The first word is the version, 1, and both
// pixel sizes are 85.
BYTES img_header(const HEADER &h) {
  BYTES b;
  for (unsigned v : {1u, h.words, h.planes, h.pattern, 85u, 85u, h.width, h.height}) imgtest::put16(b, v);
  return b;
}

BYTES img_file(const HEADER &h, const BYTES &codes) {
  BYTES b = img_header(h);
  // The codes have to start at byte h.words * 2, where the header claims to end. For 9 words this
  // adds two zero bytes; for 7 words it cuts the 16 bytes to 14, and the height word is lost.
  b.resize(h.words * 2, 0);
  b.insert(b.end(), codes.begin(), codes.end());
  return b;
}

// Probes and decodes a file; the picture starts out filled with 0xEE.
struct DECODED {
  IMGDESC d;
  int probe = 0;
  // Stays -1 when the probe refuses the file, because the decoder is not run then.
  int result = -1;
  // Filled for supported pictures and empty otherwise. plane_bytes indexes it without a check, so
  // a test has to assert the result first.
  BYTES pixels;
};

DECODED decode(const BYTES &file) {
  DECODED r;
  img_desc_init(&r.d);
  r.probe = img_read_gem_img(&r.d, file.data(), file.size());
  if (r.probe && !r.d.unsupported) {
    // The fill tells bytes that the decoder left alone from zeros that it wrote; the tests with
    // missing data depend on that.
    r.pixels.assign(r.d.image_size, 0xEE);
    r.result = img_unpack_gem_img(r.pixels.data(), file.data() + r.d.data_offset, &r.d);
  } else if (r.probe) {
    // The decoder is called for an unsupported layout too, to show that it refuses by itself. The
    // expected result is 0, so the target need not have the picture's size.
    BYTES dummy(16, 0);
    r.result = img_unpack_gem_img(dummy.data(), file.data() + r.d.data_offset, &r.d);
  }
  return r;
}

bool same_colour(const IMG_RGB &a, const IMG_RGB &b) {
  return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

TEST(ImgGemNetpbm, MonochromePicturesMatchGemtopnm) {
  std::string missing = imgtest::missing_tool({"pbmtogem", "gemtopnm"});
  if (!missing.empty()) GTEST_SKIP() << "netpbm tool " << missing << " is not installed";
  TempDir scratch{"varn-img-"};
  struct SIZE {
    int w, h;
  };
  // The widths cover the ends of a line: 640 fills 40 words exactly, 101 uses 5 bits of its
  // seventh word, and 8 uses half a word.
  for (SIZE size : {SIZE{640, 400}, SIZE{101, 37}, SIZE{8, 3}}) {
    // Seeding with the width gives the same noise on every run, so a failure can be repeated.
    std::mt19937 rng(static_cast<uint32_t>(size.w));
    std::vector<int> bits(static_cast<size_t>(size.w) * size.h);
    // Blank and solid stretches, repeated lines and noise, so that every kind of code is used.
    for (int y = 0; y < size.h; ++y)
      for (int x = 0; x < size.w; ++x) {
        // Bands of 5 lines repeat every 20 lines: blank, solid, stripes 3 pixels wide, noise. The
        // picture of 3 lines has the blank band only, while 37 lines reach all four.
        int band = (y / 5) % 4;
        int v = band == 0 ? 0 : band == 1 ? 1 : band == 2 ? ((x / 3) & 1) : static_cast<int>(rng() & 1);
        bits[static_cast<size_t>(y) * size.w + x] = v;
      }
    ASSERT_TRUE(imgtest::write_file(scratch.at("in.pbm"), imgtest::pbm_bytes(size.w, size.h, bits)));
    // The file from pbmtogem goes to both decoders, gemtopnm here and the tested one below, so the
    // two results can be compared pixel by pixel.
    ASSERT_TRUE(imgtest::run_tool("pbmtogem", {scratch.at("in.pbm")}, scratch.at("p.img")));
    ASSERT_TRUE(imgtest::run_tool("gemtopnm", {scratch.at("p.img")}, scratch.at("out.pbm")));
    BYTES file;
    ASSERT_TRUE(imgtest::read_file(scratch.at("p.img"), file));
    IMGDESC d;
    BYTES pixels;
    ASSERT_TRUE(imgtest::decode_file(file, d, pixels)) << size.w << " x " << size.h;
    EXPECT_EQ(d.format_id, IMG_GEM_IMAGE);
    imgtest::PNM pnm;
    ASSERT_TRUE(imgtest::read_pnm(scratch.at("out.pbm"), pnm));
    // The loop below indexes both pictures with the size of d, so a mismatch has to stop the test
    // here.
    ASSERT_EQ(pnm.width, d.width);
    ASSERT_EQ(pnm.height, d.height);
    int differences = 0;
    for (int y = 0; y < d.height; ++y)
      for (int x = 0; x < d.width; ++x) differences += imgtest::pixel_index(d, pixels.data(), x, y) != pnm.at(x, y);
    EXPECT_EQ(differences, 0) << size.w << " x " << size.h << ": set bits must be gemtopnm's black pixels";
  }
}

// The table tells three outcomes apart: refused by the probe, accepted and decodable, and accepted
// with the unsupported flag set. In the last case the decoder must return 0 as well.
TEST(ImgGem, HeaderChecks) {
  struct CASE {
    const char *what;
    BYTES file;
    int accepted;
    int unsupported;
  };
  HEADER plain;
  HEADER long_header;
  // Claims 200 bytes of header. The case that uses it calls img_header and cuts to 40 bytes,
  // because img_file would pad the header to the full 200.
  long_header.words = 100;
  // clang-format off
  const CASE cases[] = {
      {"a plain header", img_file(plain, {0x80, 2, 1, 2}), 1, 0},
      {"16 bytes only", img_header(plain), 0, 0},
      {"header of 7 words", [] { HEADER h; h.words = 7; return img_file(h, {0, 0, 0}); }(), 0, 0},
      {"version 2", [] { BYTES b = img_file(HEADER{}, {1, 2}); b[1] = 2; return b; }(), 0, 0},
      {"pattern length 1", [] { HEADER h; h.pattern = 1; return img_file(h, {1}); }(), 1, 0},
      {"pattern length 3", [] { HEADER h; h.pattern = 3; return img_file(h, {1}); }(), 0, 0},
      {"a header longer than the file", [&] { BYTES b = img_header(long_header); b.resize(40, 0); return b; }(), 0, 0},
      {"24 planes", [] { HEADER h; h.planes = 24; return img_file(h, {1}); }(), 1, 0},
      {"3 planes", [] { HEADER h; h.planes = 3; return img_file(h, {1}); }(), 1, 1},
      {"7 planes", [] { HEADER h; h.planes = 7; return img_file(h, {1}); }(), 1, 1},
      {"9 planes", [] { HEADER h; h.planes = 9; return img_file(h, {1}); }(), 0, 0},
  };
  // clang-format on
  for (const CASE &c : cases) {
    DECODED r = decode(c.file);
    EXPECT_EQ(r.probe, c.accepted) << c.what;
    // After a refusal the descriptor holds no result to compare.
    if (!r.probe) continue;
    EXPECT_EQ(r.d.unsupported, c.unsupported) << c.what;
    if (c.unsupported) {
      EXPECT_EQ(r.result, 0) << c.what << " must not decode";
    }
  }
}

TEST(ImgGem, ProbeStoresTheHeader) {
  HEADER h;
  // One word more than the plain header, so the data offset must follow the header's length field:
  // 9 * 2 = 18 and not 16.
  h.words = 9;
  h.planes = 4;
  h.pattern = 1;
  h.width = 33;
  h.height = 5;
  BYTES file = img_file(h, {1, 2, 3});
  DECODED r = decode(file);
  ASSERT_EQ(r.probe, 1);
  EXPECT_EQ(r.d.format_id, IMG_GEM_IMAGE);
  EXPECT_EQ(r.d.planes, 4);
  EXPECT_EQ(r.d.pattern_length, 1);
  EXPECT_EQ(r.d.pixel_width, 85);
  EXPECT_EQ(r.d.width, 33);
  EXPECT_EQ(r.d.height, 5);
  EXPECT_EQ(r.d.variant, 1);
  EXPECT_EQ(r.d.data_offset, 18u);
  EXPECT_EQ(r.d.data_size, 3u);
  // 33 pixels round up to 3 words, which is 6 bytes for the line of one plane. The picture then
  // takes 6 * 5 lines * 4 planes = 120 bytes.
  EXPECT_EQ(r.d.line_bytes, 6);
  EXPECT_EQ(r.d.image_size, 6u * 5 * 4);
}

// A 4-plane header of the given words with "XIMG", colour model 0 and VDI triples.
BYTES ximg_file(unsigned words, int colours, unsigned planes = 4) {
  HEADER h;
  h.words = words;
  h.planes = planes;
  BYTES b = img_header(h);
  // The extension begins at byte 16 with the four letters and the colour model word, so the
  // colours start at byte 22, or word 11. With 3 words for a colour, a header for n colours needs
  // 11 + 3 * n words.
  b.insert(b.end(), {'X', 'I', 'M', 'G', 0, 0});
  for (int i = 0; i < colours; ++i)
    for (unsigned v : {1000u, 500u, static_cast<unsigned>(i * 100)}) imgtest::put16(b, v);
  // Cuts as well as pads: a caller that passes fewer words than the colours need gets a header
  // that ends inside the colour list.
  b.resize(words * 2, 0);
  // One data byte, so that the file goes on after its header.
  b.push_back(0);
  return b;
}

TEST(ImgGem, XimgPaletteReadsTheEntriesInsideTheHeader) {
  IMG_RGB def[256];
  img_default_palette(def, 4);

  DECODED r = decode(ximg_file(11 + 3 * 5, 5));
  ASSERT_EQ(r.probe, 1);
  for (int i = 0; i < 5; ++i) {
    // Components run from 0 to 1000 and are scaled in integers, rounding down: 1000 * 25599 / 32 =
    // 799968, and 799968 / 3125 = 255. In the same way 500 gives 127, and the blue 300 of colour 3
    // gives 76.
    EXPECT_EQ(r.d.palette[i].red, 255) << "colour " << i;
    EXPECT_EQ(r.d.palette[i].green, 127) << "colour " << i;
    EXPECT_EQ(r.d.palette[i].blue, ((i * 100 * 25599) / 32) / 3125) << "colour " << i;
  }
  for (int i = 5; i < 16; ++i)
    EXPECT_TRUE(same_colour(r.d.palette[i], def[i])) << "colour " << i << " keeps the default";

  // The last entry sticks out of the header by one word: it is not read.
  r = decode(ximg_file(11 + 3 * 5 - 1, 5));
  // 25 words are 50 bytes. Colour 4 would take bytes 46 to 51, so its blue word lies outside and
  // the whole entry is dropped, while colour 3 ends at byte 45 and is read.
  EXPECT_TRUE(same_colour(r.d.palette[4], def[4]));
  EXPECT_EQ(r.d.palette[3].red, 255);

  // The cut at 20 bytes leaves the four letters but removes the colour model and the colour.
  r = decode(ximg_file(10, 1));
  EXPECT_TRUE(same_colour(r.d.palette[0], def[0])) << "20 bytes are too short for the extension";

  r = decode(img_file(HEADER{}, {}));
  IMG_RGB mono[256];
  img_default_palette(mono, 1);
  EXPECT_TRUE(same_colour(r.d.palette[0], mono[0]) && same_colour(r.d.palette[1], mono[1]))
      << "a header of 8 words keeps the default palette";

  // At most 2 to the power of planes entries.
  r = decode(ximg_file(11 + 3 * 4, 4, 1));
  // All four colours fit in the 23 words of the header, so here the limit comes from the plane
  // count and not from the header's length.
  EXPECT_NE(r.d.palette[2].red, 255) << "a 1-plane picture reads 2 colours";
  EXPECT_EQ(r.d.palette[1].red, 255);

  // Another colour model is not read.
  BYTES other = ximg_file(11 + 3 * 2, 2);
  // Byte 21 is the low half of the colour model word at bytes 20 and 21.
  other[21] = 1;
  r = decode(other);
  EXPECT_TRUE(same_colour(r.d.palette[0], def[0]));
}

// One plane line of width w: the plane bytes as they are decoded, from the picture.
BYTES plane_bytes(const DECODED &r, int y, int k) {
  const int planes = r.d.planes;
  // Planes are interleaved word by word, so a picture line takes words * 2 * planes bytes. With 2
  // planes and 24 pixels, byte 2 of plane 1 is at ((2 / 2) * 2 + 1) * 2 = 6 in its line.
  const size_t words = (r.d.width + 15u) / 16;
  BYTES out;
  for (size_t j = 0; j < words * 2; ++j)
    out.push_back(r.pixels[y * words * 2 * planes + ((j / 2) * planes + k) * 2 + j % 2]);
  return out;
}

TEST(ImgGem, EveryCodeOfAPlaneLine) {
  // A code 0x80 is followed by a count and that many bytes, and 0x00 by a count and a pattern to
  // repeat. Other codes are solid runs: the low 7 bits are the length and the top bit the value,
  // so 0x82 is two bytes of 0xFF and 0x01 one zero byte.
  struct CASE {
    const char *what;
    unsigned width;
    unsigned pattern;
    BYTES codes;
    BYTES line;  // the plane line, whole words
  };
  // clang-format off
  const CASE cases[] = {
      {"bit string", 32, 2, {0x80, 4, 1, 2, 3, 4}, {1, 2, 3, 4}},
      {"pattern run", 32, 2, {0x00, 2, 0xAB, 0xCD}, {0xAB, 0xCD, 0xAB, 0xCD}},
      {"pattern run of 1 byte", 32, 1, {0x00, 4, 0x5A}, {0x5A, 0x5A, 0x5A, 0x5A}},
      {"solid runs", 32, 2, {0x82, 0x01, 0x81}, {0xFF, 0xFF, 0x00, 0xFF}},
      {"00 00 and another byte carry nothing", 32, 2, {0x00, 0x00, 0x84}, {0xFF, 0xFF, 0xFF, 0xFF}},
      {"bytes past the line are dropped", 16, 2, {0x00, 3, 0x11, 0x22}, {0x11, 0x22}},
      {"width 20: the third byte keeps 4 bits, the fourth is 0", 20, 2, {0x80, 3, 0xFF, 0xFF, 0xFF}, {0xFF, 0xFF, 0xF0, 0x00}},
      {"width 13: the last byte keeps 5 bits", 13, 2, {0x82}, {0xFF, 0xF8}},
  };
  // clang-format on
  for (const CASE &c : cases) {
    HEADER h;
    h.width = c.width;
    h.pattern = c.pattern;
    DECODED r = decode(img_file(h, c.codes));
    ASSERT_EQ(r.result, 1) << c.what;
    EXPECT_EQ(plane_bytes(r, 0, 0), c.line) << c.what;
  }
}

TEST(ImgGem, VerticalReplicationRepeatsTheNextLine) {
  HEADER h;
  h.height = 5;
  DECODED r = decode(img_file(h, {0x00, 0x00, 0xFF, 0x03, 0x80, 2, 0x12, 0x34, 0x80, 2, 0x56, 0x78}));
  ASSERT_EQ(r.result, 1);
  for (int y = 0; y < 3; ++y) EXPECT_EQ(plane_bytes(r, y, 0), (BYTES{0x12, 0x34})) << "line " << y;
  EXPECT_EQ(plane_bytes(r, 3, 0), (BYTES{0x56, 0x78}));
  EXPECT_EQ(plane_bytes(r, 4, 0), (BYTES{0xEE, 0xEE})) << "data ended: the line stays as it was";

  // Replication counts 0 and 1 mean once; 255 copies stop at the picture's last line.
  h.height = 2;
  r = decode(img_file(h, {0x00, 0x00, 0xFF, 0x00, 0x82, 0x00, 0x00, 0xFF, 0xFF, 0x80, 2, 1, 1}));
  ASSERT_EQ(r.result, 1);
  // If a count of 0 dropped its line, 01 01 would already appear here.
  EXPECT_EQ(plane_bytes(r, 0, 0), (BYTES{0xFF, 0xFF}));
  EXPECT_EQ(plane_bytes(r, 1, 0), (BYTES{0x01, 0x01}));
  h.height = 3;
  r = decode(img_file(h, {0x00, 0x00, 0xFF, 0xFF, 0x82}));
  ASSERT_EQ(r.result, 1);
  EXPECT_EQ(plane_bytes(r, 2, 0), (BYTES{0xFF, 0xFF}));
}

TEST(ImgGem, SeveralPlanesGoToTheirWords) {
  HEADER h;
  h.planes = 2;
  h.width = 24;
  h.height = 2;
  // Line 0: plane 0 a bit string, plane 1 a solid run; line 1: plane 0 a pattern, plane 1 0x00.
  DECODED r = decode(img_file(h, {0x80, 3, 0x01, 0x02, 0x03, 0x83, 0x00, 2, 0x0F, 0xF0, 0x03}));
  ASSERT_EQ(r.result, 1);
  EXPECT_EQ(r.pixels,
            (BYTES{0x01, 0x02, 0xFF, 0xFF, 0x03, 0x00, 0xFF, 0x00, 0x0F, 0xF0, 0x00, 0x00, 0x0F, 0x00, 0x00, 0x00}));
  imgtest::BYTES expect_plane1 = {0xFF, 0xFF, 0xFF, 0x00};
  EXPECT_EQ(plane_bytes(r, 0, 1), expect_plane1);
}

TEST(ImgGem, DataCutShortDecodeAsFarAsTheyGo) {
  HEADER h;
  h.height = 3;
  for (const BYTES &codes :
       {BYTES{0x80, 2, 0x12}, BYTES{0x00}, BYTES{0x00, 2, 0x11}, BYTES{0x00, 0x00, 0xFF}, BYTES{0x80}}) {
    DECODED r = decode(img_file(h, codes));
    ASSERT_EQ(r.probe, 1);
    EXPECT_EQ(r.result, 1) << codes.size() << " code bytes";
    EXPECT_EQ(plane_bytes(r, 2, 0), (BYTES{0xEE, 0xEE}));
  }
}

TEST(ImgGem, DecoderRefusesALayoutLargerThanThePicture) {
  HEADER h;
  h.width = 64;
  BYTES file = img_file(h, {0x88});
  DECODED r = decode(file);
  // The descriptor is a valid one in which just the size is lowered. The line needs 4 words, or 8
  // bytes, and the decoder has to notice this from image_size, the one thing that tells it how
  // large the buffer is.
  IMGDESC d = r.d;
  d.image_size = 4;  // a buffer for 32 pixels only
  BYTES pixels(4);
  EXPECT_EQ(img_unpack_gem_img(pixels.data(), file.data() + d.data_offset, &d), 0);
}

}  // namespace
