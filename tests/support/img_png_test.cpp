// Tests of the PNG probe: depths and colour types, the palette, the chunk walk and its bounds,
// with fixtures built chunk by chunk and a palette picture written by netpbm's pnmtopng.
#include "support/img_png.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/img_test_tools.h"

namespace {

using imgtest::BYTES;

// The length field is passed apart from the data, so a test can claim more bytes than follow it;
// the data are appended whole whatever the field says. The type must hold at least four
// characters, and its terminating zero is not written.
void chunk(BYTES &out, const char *type, const BYTES &data, uint32_t length_field) {
  imgtest::put32(out, length_field);
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  imgtest::put32(out, 0);  // the CRC, which the probe does not test
}

void chunk(BYTES &out, const char *type, const BYTES &data) {
  chunk(out, type, data, static_cast<uint32_t>(data.size()));
}

// Builds the 13 data bytes of a header: two 4-byte big-endian sizes and five single bytes. The
// last two, filter and interlace, stay 0.
BYTES ihdr(uint32_t width, uint32_t height, uint8_t depth, uint8_t colour_type, uint8_t compression = 0) {
  BYTES b;
  imgtest::put32(b, width);
  imgtest::put32(b, height);
  b.insert(b.end(), {depth, colour_type, compression, 0, 0});
  return b;
}

BYTES png_start() { return {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}; }

// Yields signature, header, text, optional palette, data and end chunk. The palette needs its own
// flag because an empty PLTE chunk and a missing one are different files. The three IDAT bytes are
// no compressed picture, so the result suits a probe but not a decoder.
BYTES png(const BYTES &header, const BYTES &palette = {}, bool with_palette = false) {
  BYTES b = png_start();
  chunk(b, "IHDR", header);
  // Lies between the header and the palette, so the walk has to step over its three data bytes to
  // reach PLTE.
  chunk(b, "tEXt", {'a', 0, 'b'});
  if (with_palette) chunk(b, "PLTE", palette);
  chunk(b, "IDAT", {1, 2, 3});
  chunk(b, "IEND", {});
  return b;
}

struct PROBED {
  int accepted;
  IMGDESC d;
};

// The descriptor is initialised before the probe runs, because a rejected file may leave fields
// unset. The tests read the fields of d after an accepted probe.
PROBED probe(const BYTES &file) {
  PROBED r;
  img_desc_init(&r.d);
  r.accepted = img_read_png(&r.d, file.data(), file.size());
  return r;
}

TEST(ImgPng, DepthsAndColourTypes) {
  struct CASE {
    const char *what;
    uint8_t depth, colour_type;
    int accepted, planes;
  };
  // clang-format off
  const CASE cases[] = {
      {"grey 1 bit", 1, 0, 1, 1},  {"grey 8 bits", 8, 0, 1, 8},       {"RGB 8 bits", 8, 2, 1, 32},
      {"RGB 16 bits", 16, 2, 0, 0}, {"RGBA 4 bits", 4, 6, 1, 16},     {"grey and alpha", 8, 4, 1, 16},
      {"colour type 5", 8, 5, 0, 0}, {"depth 0", 0, 0, 0, 0},
  };
  // clang-format on
  for (const CASE &c : cases) {
    // Both sizes exceed 16 bits on purpose: 0x10030 must come out as 0x30 and 0x20007 as 7.
    PROBED r = probe(png(ihdr(0x10030, 0x20007, c.depth, c.colour_type)));
    EXPECT_EQ(r.accepted, c.accepted) << c.what;
    if (!r.accepted) continue;
    EXPECT_EQ(r.d.format_id, IMG_PNG) << c.what;
    // Planes are not just samples times depth: RGBA at 4 bits gives 4 x 4 = 16, but RGB at 8 bits
    // gives 32, not 24.
    EXPECT_EQ(r.d.planes, c.planes) << c.what;
    EXPECT_EQ(r.d.width, 0x30) << c.what << ": the low 16 bits of the width";
    EXPECT_EQ(r.d.height, 7) << c.what;
    EXPECT_EQ(r.d.variant, 1) << c.what;
  }
  // The same depth and colour type pass in the table with compression 0.
  EXPECT_EQ(probe(png(ihdr(4, 4, 8, 0, 1))).accepted, 0) << "compression method 1";
}

TEST(ImgPng, PalettePictures) {
  // Twelve bytes are four colours, exactly the 2^2 that a depth of 2 bits can index.
  BYTES four = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  PROBED r = probe(png(ihdr(4, 4, 2, 3), four, true));
  ASSERT_EQ(r.accepted, 1);
  EXPECT_EQ(r.d.planes, 2);
  // Entry 3 takes bytes 9 to 11, which are 10, 11 and 12, so blue is the last byte of the chunk.
  EXPECT_EQ(r.d.palette[3].blue, 12);
  BYTES five = four;
  five.insert(five.end(), {13, 14, 15});
  EXPECT_EQ(probe(png(ihdr(4, 4, 2, 3), five, true)).accepted, 0) << "5 colours for 2 bits";
  EXPECT_EQ(probe(png(ihdr(4, 4, 2, 3))).accepted, 0) << "no PLTE";
  // A palette before the header has no colour limit yet.
  BYTES early = png_start();
  // These are the colours and the header accepted above, now with the palette first.
  chunk(early, "PLTE", four);
  chunk(early, "IHDR", ihdr(4, 4, 2, 3));
  chunk(early, "IEND", {});
  EXPECT_EQ(probe(early).accepted, 0);
}

TEST(ImgPng, ChunkWalkStaysInsideTheFile) {
  struct CASE {
    const char *what;
    BYTES file;
  };
  std::vector<CASE> cases;
  {
    BYTES b = png_start();
    // The data start at offset 16, and 16 + 0xFFFFFFF0 is 0 in 32 bits. A walk that let the sum
    // wrap would land back inside the file instead of stopping; the valid header behind this chunk
    // must not rescue the file.
    chunk(b, "tEXt", {1, 2, 3}, 0xFFFFFFF0);
    chunk(b, "IHDR", ihdr(4, 4, 8, 0));
    cases.push_back({"a length that runs past the file", b});
  }
  {
    BYTES b = png_start();
    // The 13 header bytes are present and valid, so the false length of 200 is the reason to
    // reject.
    chunk(b, "IHDR", ihdr(4, 4, 8, 0), 200);
    cases.push_back({"a header whose data run past the file", b});
  }
  {
    BYTES b = png_start();
    // One byte short of the 13 a header needs.
    chunk(b, "IHDR", BYTES(12, 1));
    chunk(b, "IEND", {});
    cases.push_back({"a header of 12 bytes", b});
  }
  {
    BYTES b = png(ihdr(4, 4, 8, 0));
    b[1] = 'p';
    cases.push_back({"a wrong signature", b});
  }
  {
    BYTES b = png_start();
    chunk(b, "IEND", {});
    // Signature and end chunk make 8 + 12 = 20 bytes. The four zero bytes added here are too few
    // for another chunk's length and type.
    b.resize(24, 0);
    cases.push_back({"no header chunk", b});
  }
  {
    BYTES b = png_start();
    chunk(b, "IHDR", ihdr(4, 4, 2, 3));
    // Six bytes follow a claim of the largest 32-bit length, to which adding even 1 in 32 bits
    // gives 0.
    chunk(b, "PLTE", {1, 2, 3, 4, 5, 6}, 0xFFFFFFFF);
    cases.push_back({"a palette of 2^32 bytes", b});
  }
  for (const CASE &c : cases) EXPECT_EQ(probe(c.file).accepted, 0) << c.what;

  // A palette whose chunk claims 2 colours but whose file ends after one copies only one.
  BYTES b = png_start();
  chunk(b, "IHDR", ihdr(4, 4, 1, 3));
  chunk(b, "PLTE", {1, 2, 3, 4, 5, 6});
  // Cuts the 4 CRC bytes and the 3 bytes of the second colour. The length field still says 6, but
  // 3 data bytes remain.
  b.resize(b.size() - 4 - 3);
  IMGDESC d;
  img_desc_init(&d);
  // Must come after the initialisation, which sets colour 1 to black. The value 77 differs from
  // that black and from the 4, 5, 6 cut from the file, so any write to the entry shows.
  d.palette[1] = {77, 77, 77};
  ASSERT_EQ(img_read_png(&d, b.data(), b.size()), 1);
  EXPECT_EQ(d.palette[0].red, 1);
  EXPECT_EQ(d.palette[1].red, 77) << "colour 2 lies past the end of the file";
}

TEST(ImgPngNetpbm, PalettePictureOfPnmtopng) {
  std::string missing = imgtest::missing_tool({"pnmtopng"});
  if (!missing.empty()) GTEST_SKIP() << "netpbm tool " << missing << " is not installed";
  TempDir scratch{"varn-img-"};
  std::vector<int> rgb;
  // Three colours repeat along the pixels: (0, 50, 0), (100, 50, 0) and (200, 50, 200). So few
  // colours let the tool store a palette.
  for (int i = 0; i < 37 * 11; ++i) rgb.insert(rgb.end(), {i % 3 * 100, 50, i % 3 == 2 ? 200 : 0});
  ASSERT_TRUE(imgtest::write_file(scratch.at("in.ppm"), imgtest::ppm_bytes(37, 11, 255, rgb)));
  ASSERT_TRUE(imgtest::run_tool("pnmtopng", {scratch.at("in.ppm")}, scratch.at("p.png")));
  BYTES file;
  ASSERT_TRUE(imgtest::read_file(scratch.at("p.png"), file));
  IMGDESC d;
  img_desc_init(&d);
  // Goes through the whole detection chain, not straight to the PNG probe as the other tests do.
  ASSERT_EQ(img_detect_read(&d, file.data(), file.size()), IMG_PNG);
  EXPECT_EQ(d.width, 37);
  EXPECT_EQ(d.height, 11);
  EXPECT_GE(d.planes, 1);
  bool found = false;
  for (int i = 0; i < (1 << d.planes) && i < 256; ++i)
    found |= d.palette[i].red == 200 && d.palette[i].green == 50 && d.palette[i].blue == 200;
  // The tool chooses how it stores the picture, so the palette is checked just for depths that can
  // index one, up to 2^8 = 256 entries.
  if (d.planes <= 8) {
    EXPECT_TRUE(found) << "the palette holds the picture's colours";
  }
}

}  // namespace
