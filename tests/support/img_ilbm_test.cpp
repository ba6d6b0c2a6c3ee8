// Tests of IFF ILBM pictures: colour-mapped files of up to 16 colours against netpbm's
// ppmtoilbm and ilbmtoppm, and fixtures built byte by byte for the chunk walk, the colour map
// and the pictures that are recognised but not decoded.
#include "support/img_ilbm.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "tests/support/img_test_tools.h"

namespace {

using imgtest::BYTES;

// Appends a type of four characters, the 32-bit length and the data. An odd length gets a padding
// byte that the length field does not count: 3 bytes of data are stored with length 3 but take up
// 12 bytes in all.
void chunk(BYTES &out, const char *type, const BYTES &data) {
  out.insert(out.end(), type, type + 4);
  imgtest::put32(out, static_cast<uint32_t>(data.size()));
  out.insert(out.end(), data.begin(), data.end());
  if (data.size() & 1) out.push_back(0);
}

// The defaults describe a complete small picture: 16 pixels are 2 bytes per line, and 2 lines in
// one plane fill the 4 bytes of the body. The colour map holds two colours of three bytes. Tests
// change single fields and keep the rest valid.
struct ILBM {
  unsigned width = 16;
  unsigned height = 2;
  uint8_t planes = 1;
  uint8_t masking = 0;
  uint8_t compression = 0;
  BYTES cmap = {10, 20, 30, 40, 50, 60};
  bool with_cmap = true;
  std::vector<std::pair<std::string, BYTES>> between;  // chunks between CMAP and BODY
  BYTES body = BYTES(4, 0x5A);
};

// Several tests patch the result at fixed places, so the order and sizes here matter. The form
// type is at 8, the BMHD chunk at 12 with the low byte of its length at 19, its 20 bytes of data
// run from 20 to 39, and BODY comes last.
BYTES ilbm_file(const ILBM &p) {
  BYTES header;
  imgtest::put16(header, p.width);
  imgtest::put16(header, p.height);
  imgtest::put32(header, 0);
  header.insert(header.end(), {p.planes, p.masking, p.compression, 0, 0, 0, 10, 11});
  imgtest::put16(header, p.width);
  imgtest::put16(header, p.height);
  BYTES form = {'I', 'L', 'B', 'M'};
  chunk(form, "BMHD", header);
  if (p.with_cmap) chunk(form, "CMAP", p.cmap);
  for (const auto &c : p.between) chunk(form, c.first.c_str(), c.second);
  chunk(form, "BODY", p.body);
  BYTES file = {'F', 'O', 'R', 'M'};
  // The FORM length counts everything behind this field, including the "ILBM" type, so it is the
  // file size minus 8.
  imgtest::put32(file, static_cast<uint32_t>(form.size()));
  file.insert(file.end(), form.begin(), form.end());
  return file;
}

// The colours of a picture with the given number of colours, all different.
std::vector<int> random_colours(std::mt19937 &rng, int count) {
  std::vector<int> colours;
  while (static_cast<int>(colours.size()) < count * 3) {
    int r = rng() % 256, g = rng() % 256, b = rng() % 256;
    bool seen = false;
    for (size_t i = 0; i < colours.size(); i += 3)
      seen |= colours[i] == r && colours[i + 1] == g && colours[i + 2] == b;
    // A colour already present is dropped and drawn again. Repeats would lower the number of
    // colours in the picture and so could change the plane count the test expects.
    if (!seen) colours.insert(colours.end(), {r, g, b});
  }
  return colours;
}

// The same picture takes two ways from one ILBM file: ilbmtoppm turns it into the reference, and
// the decoder under test reads it directly. The plane counts are the fewest bits that can number
// the colours: 3 colours need 2 planes, 11 need 4.
TEST(ImgIlbmNetpbm, ColourMappedPicturesMatchIlbmtoppm) {
  std::string missing = imgtest::missing_tool({"ppmtoilbm", "ilbmtoppm"});
  if (!missing.empty()) GTEST_SKIP() << "netpbm tool " << missing << " is not installed";
  TempDir scratch{"varn-img-"};
  struct CASE {
    int colours, width, height, planes;
    const char *method;
  };
  // clang-format off
  const CASE cases[] = {
      {2, 101, 37, 1, "byterun1"}, {4, 64, 20, 2, "none"},  {3, 33, 9, 2, "byterun1"},
      {16, 320, 200, 4, "byterun1"}, {11, 47, 31, 4, "none"},
  };
  // clang-format on
  for (const CASE &c : cases) {
    // The seed depends only on the case, for example 2101 for 2 colours at width 101, so a failure
    // can be repeated with the same picture.
    std::mt19937 rng(static_cast<uint32_t>(c.colours * 1000 + c.width));
    std::vector<int> colours = random_colours(rng, c.colours);
    std::vector<int> rgb;
    int current = 0;
    for (int i = 0; i < c.width * c.height; ++i) {
      // Every colour at least once, then runs and noise.
      if (i < c.colours)
        current = i;
      else if (rng() % 4 == 0)
        current = static_cast<int>(rng() % c.colours);
      rgb.insert(rgb.end(), colours.begin() + current * 3, colours.begin() + current * 3 + 3);
    }
    std::string what = std::to_string(c.colours) + " colours, " + c.method;
    ASSERT_TRUE(imgtest::write_file(scratch.at("in.ppm"), imgtest::ppm_bytes(c.width, c.height, 255, rgb)));
    ASSERT_TRUE(imgtest::run_tool("ppmtoilbm", {"-cmethod", c.method, scratch.at("in.ppm")}, scratch.at("p.iff")))
        << what;
    ASSERT_TRUE(imgtest::run_tool("ilbmtoppm", {scratch.at("p.iff")}, scratch.at("out.ppm"))) << what;
    BYTES file;
    ASSERT_TRUE(imgtest::read_file(scratch.at("p.iff"), file));
    IMGDESC d;
    BYTES pixels;
    ASSERT_TRUE(imgtest::decode_file(file, d, pixels)) << what;
    EXPECT_EQ(d.format_id, IMG_IFF) << what;
    EXPECT_EQ(d.planes, c.planes) << what;
    // The variant repeats the compression byte of the bitmap header: 0 for plain lines, 1 for
    // byterun1.
    EXPECT_EQ(d.variant, std::string(c.method) == "none" ? 0 : 1) << what;
    imgtest::PNM pnm;
    ASSERT_TRUE(imgtest::read_pnm(scratch.at("out.ppm"), pnm)) << what;
    ASSERT_EQ(pnm.width, d.width) << what;
    ASSERT_EQ(pnm.height, d.height) << what;
    // With a maximum of 255 the samples can be compared with the palette bytes without scaling.
    ASSERT_EQ(pnm.maxval, 255) << what;
    int differences = 0;
    for (int y = 0; y < d.height; ++y)
      for (int x = 0; x < d.width; ++x) {
        // Colours are compared rather than indexes, as the converter is free to order its colour
        // map as it likes.
        const IMG_RGB &p = d.palette[imgtest::pixel_index(d, pixels.data(), x, y)];
        if (p.red != pnm.at(x, y, 0) || p.green != pnm.at(x, y, 1) || p.blue != pnm.at(x, y, 2))
          if (differences++ < 3) ADD_FAILURE() << what << ": pixel " << x << "," << y << " differs";
      }
    EXPECT_EQ(differences, 0) << what;
  }
}

TEST(ImgIlbm, ProbeStoresTheBitmapHeaderAndBody) {
  ILBM p;
  p.width = 20;
  p.height = 3;
  p.planes = 2;
  p.compression = 1;
  BYTES file = ilbm_file(p);
  IMGDESC d;
  img_desc_init(&d);
  ASSERT_EQ(img_detect_read(&d, file.data(), file.size()), IMG_IFF);
  EXPECT_EQ(d.width, 20);
  EXPECT_EQ(d.height, 3);
  EXPECT_EQ(d.planes, 2);
  EXPECT_EQ(d.variant, 1);
  // BODY is the last chunk and its default data is 4 bytes long, so the data starts 4 bytes before
  // the end.
  EXPECT_EQ(d.data_offset, file.size() - 4);
  EXPECT_EQ(d.data_size, 4u);
  // Lines are padded to whole 16-bit words: 20 pixels take 2 words, or 4 bytes, in each plane.
  EXPECT_EQ(d.line_bytes, 4);
  EXPECT_EQ(d.unsupported, 0);
}

TEST(ImgIlbm, ChunkWalk) {
  struct CASE {
    const char *what;
    BYTES file;
    int accepted;
  };
  ILBM odd;
  // The 3 bytes of ANNO are followed by a padding byte. A walk that did not skip it would read the
  // next chunk header one byte too early and miss the BODY.
  odd.between = {{"ANNO", {'a', 'b', 'c'}}, {"CAMG", {0, 0, 0, 4}}};
  ILBM no_cmap;
  no_cmap.with_cmap = false;
  // clang-format off
  const CASE cases[] = {
      {"an odd-length chunk before the BODY", ilbm_file(odd), 1},
      {"no colour map", ilbm_file(no_cmap), 1},
      {"FORM length one short of the file", [] { BYTES f = ilbm_file(ILBM{}); f.push_back(0); return f; }(), 0},
      {"FORM length one more than the file", [] { BYTES f = ilbm_file(ILBM{}); f.pop_back(); return f; }(), 0},
      {"no BODY", [] { BYTES f = ilbm_file(ILBM{}); std::memcpy(f.data() + f.size() - 12, "BODX", 4); return f; }(), 0},
      {"not ILBM", [] { BYTES f = ilbm_file(ILBM{}); f[11] = 'X'; return f; }(), 0},
      {"a bitmap header of 19 bytes", [] { BYTES f = ilbm_file(ILBM{}); f[19] = 19; return f; }(), 0},
      {"a chunk length past the file", [] {
         ILBM p;
         p.between = {{"JUNK", {1, 2}}};
         BYTES f = ilbm_file(p);
         // Counted from the end, BODY takes 12 bytes and JUNK 10, both including their 8-byte
         // headers, which puts JUNK at 54 in this file.
         size_t junk = f.size() - 12 - 10;
         imgtest::BYTES len;
         // In 32-bit arithmetic this length would wrap: 54 + 8 + 0xFFFFFFF0 gives 46, a place
         // before the chunk itself. The walk has to refuse it instead of going backwards.
         imgtest::put32(len, 0xFFFFFFF0);
         std::copy(len.begin(), len.end(), f.begin() + static_cast<std::ptrdiff_t>(junk + 4));
         return f;
       }(), 0},
  };
  // clang-format on
  for (const CASE &c : cases) {
    IMGDESC d;
    img_desc_init(&d);
    EXPECT_EQ(img_read_iff(&d, c.file.data(), c.file.size()), c.accepted) << c.what;
  }
}

TEST(ImgIlbm, ColourMapReadsWhatItsChunkHolds) {
  IMG_RGB def[256];
  // The expected colours are those of the default palette for 4 planes, although the picture has
  // only one.
  img_default_palette(def, 4);
  ILBM p;  // two colours
  BYTES file = ilbm_file(p);
  IMGDESC d;
  img_desc_init(&d);
  ASSERT_EQ(img_read_iff(&d, file.data(), file.size()), 1);
  EXPECT_EQ(d.palette[0].red, 10);
  EXPECT_EQ(d.palette[1].blue, 60);
  for (int i = 2; i < 16; ++i)
    EXPECT_TRUE(d.palette[i].red == def[i].red && d.palette[i].green == def[i].green &&
                d.palette[i].blue == def[i].blue)
        << "colour " << i << " keeps the default palette";

  // More than 16 colours: the first 16.
  p.cmap.clear();
  // Each byte equals its own position, so the blue of colour 15 is 15 * 3 + 2 = 47, and colour 16
  // would have red 48 if it were taken.
  for (int i = 0; i < 32 * 3; ++i) p.cmap.push_back(static_cast<uint8_t>(i));
  file = ilbm_file(p);
  // The descriptor is initialised again so that no colour from the previous read can satisfy the
  // checks.
  img_desc_init(&d);
  ASSERT_EQ(img_read_iff(&d, file.data(), file.size()), 1);
  EXPECT_EQ(d.palette[15].blue, 47);
  EXPECT_EQ(d.palette[16].red, 0) << "the 17th colour is not taken";

  // A colour map that is not the chunk behind the bitmap header is not read.
  ILBM late;
  late.with_cmap = false;
  late.between = {{"CAMG", {0, 0, 0, 0}}, {"CMAP", {1, 2, 3}}};
  file = ilbm_file(late);
  img_desc_init(&d);
  ASSERT_EQ(img_read_iff(&d, file.data(), file.size()), 1);
  EXPECT_EQ(d.palette[0].red, def[0].red);
}

// A picture of this kind is still identified and described, so a caller can report what it is;
// only the decoding is refused, both by the full decode and by a direct call of the unpacker.
TEST(ImgIlbm, DeepAndMaskedPicturesAreRecognisedButNotDecoded) {
  for (int variant = 0; variant < 2; ++variant) {
    ILBM p;
    if (variant == 0)
      p.planes = 8;
    else
      p.masking = 1;
    BYTES file = ilbm_file(p);
    IMGDESC d;
    BYTES pixels;
    EXPECT_FALSE(imgtest::decode_file(file, d, pixels));
    EXPECT_EQ(d.format_id, IMG_IFF);
    EXPECT_EQ(d.unsupported, 1);
    EXPECT_EQ(d.planes, variant == 0 ? 8 : 1) << "the plane count is kept";
    BYTES dst(d.image_size + 16);
    EXPECT_EQ(img_unpack_interleaved(dst.data(), file.data() + d.data_offset, &d), 0);
  }
}

// 320 * 200 pixels in 4 planes are 32000 bytes, so a file of just this length could also be bare
// screen memory. Detection must go by the contents here.
TEST(ImgIlbm, CompleteIlbmOfAScreenSizeIsIlbm) {
  ILBM p;
  p.width = 320;
  p.height = 200;
  p.planes = 4;
  p.body.assign(32000 - 80, 0x11);
  BYTES file = ilbm_file(p);
  // The first build shows how much the headers add: 62 bytes and a body of 31920 make 31982. The
  // missing 18 bytes go into the body, whose length stays even, so no padding byte upsets the
  // total.
  size_t extra = 32000 - file.size();
  p.body.resize(p.body.size() + extra, 0x11);
  file = ilbm_file(p);
  ASSERT_EQ(file.size(), 32000u);
  IMGDESC d;
  img_desc_init(&d);
  EXPECT_EQ(img_detect_read(&d, file.data(), file.size()), IMG_IFF);
}

// Six lines of 2 bytes need 12 bytes, but only 8 are present, enough for four lines.
TEST(ImgIlbm, BodyCutShortDecodesAsFarAsItGoes) {
  ILBM p;
  p.height = 6;
  p.body = {1, 2, 3, 4, 5, 6, 7, 8};
  BYTES file = ilbm_file(p);
  // Claim a longer BODY and a matching FORM: the BODY runs past the end of the file.
  size_t body_length = file.size() - 8 - 4;
  // This is the low byte of the BODY length, which goes from 8 to 40; the FORM length still agrees
  // with the file size.
  file[body_length + 3] = 40;
  IMGDESC d;
  img_desc_init(&d);
  ASSERT_EQ(img_read_iff(&d, file.data(), file.size()), 1);
  // The size is cut down to the bytes that are really in the file, which keeps the unpacker from
  // reading past its end.
  EXPECT_EQ(d.data_size, 8u);
  // The fill value makes the untouched lines visible after unpacking.
  BYTES pixels(d.image_size, 0xEE);
  ASSERT_EQ(img_unpack_interleaved(pixels.data(), file.data() + d.data_offset, &d), 1);
  EXPECT_EQ(pixels, (BYTES{1, 2, 3, 4, 5, 6, 7, 8, 0xEE, 0xEE, 0xEE, 0xEE}))
      << "the lines the BODY does not reach stay as they were";
}

}  // namespace
