// Tests of the Atari screen formats: DEGAS, NEOchrome and monochrome DEGAS against netpbm,
// compressed DEGAS against pc1toppm, and Imagic, STAD, ColorStar and raw screens from
// fixtures built byte by byte, with the detection sizes and every decoder's bounds.
#include "support/img_atari.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "tests/support/img_test_tools.h"

namespace {

using imgtest::BYTES;
using imgtest::PNM;

// A 320 x 200 picture of 16 colours in netpbm's 0 to 7 levels, with runs and noise so that
// every plane bit varies.
std::vector<int> random_low_picture(uint32_t seed, std::vector<int> *colours_out = nullptr) {
  // A fixed seed makes mt19937 give the same sequence on each run, so a failing picture can be
  // reproduced from its seed alone.
  std::mt19937 rng(seed);
  std::vector<int> colours;
  // A triple already in the list is drawn again, so the loop ends with 16 distinct colours in 48
  // ints, as many as four planes can index.
  while (colours.size() < 16 * 3) {
    int r = rng() % 8, g = rng() % 8, b = rng() % 8;
    bool seen = false;
    for (size_t i = 0; i < colours.size(); i += 3)
      seen |= colours[i] == r && colours[i + 1] == g && colours[i + 2] == b;
    if (!seen) colours.insert(colours.end(), {r, g, b});
  }
  std::vector<int> rgb;
  int current = 0;
  for (int i = 0; i < 320 * 200; ++i) {
    // A new colour is drawn for about one pixel in five and may equal the current one, so runs
    // average somewhat over five pixels. Until the first draw the picture shows colour 0.
    if (rng() % 5 == 0) current = static_cast<int>(rng() % 16);
    rgb.insert(rgb.end(), colours.begin() + current * 3, colours.begin() + current * 3 + 3);
  }
  if (colours_out) *colours_out = colours;
  return rgb;
}

// Our colour bytes are level * 32 (plus the STE's low bit), netpbm's samples the level itself.
void expect_same_as_netpbm(const IMGDESC &d, const BYTES &pixels, const PNM &pnm, const char *what) {
  // ASSERT_* returns from this helper only. The caller carries on, with the test already marked as
  // failed.
  ASSERT_EQ(pnm.width, d.width) << what;
  ASSERT_EQ(pnm.height, d.height) << what;
  ASSERT_EQ(pnm.maxval, 7) << what;
  int differences = 0;
  for (int y = 0; y < d.height; ++y)
    for (int x = 0; x < d.width; ++x) {
      const IMG_RGB &c = d.palette[imgtest::pixel_index(d, pixels.data(), x, y)];
      // The shift drops the STE bit as well: level 7 is 224, or 240 with the low bit set, and both
      // give 7.
      int ours[3] = {c.red >> 5, c.green >> 5, c.blue >> 5};
      // The counter goes up only for a channel that differs, because && stops before it otherwise.
      // The first five differences are reported one by one; the rest only add to the total checked
      // after the loops.
      for (int k = 0; k < 3; ++k)
        if (ours[k] != pnm.at(x, y, k) && differences++ < 5)
          ADD_FAILURE() << what << ": pixel " << x << "," << y << " channel " << k << " is " << ours[k]
                        << ", netpbm has " << pnm.at(x, y, k);
    }
  EXPECT_EQ(differences, 0) << what;
}

// Writes the picture with the tool, decodes the result ourselves and with the reverse tool.
void compare_colour_format(const std::string &writer, const std::string &reader, int32_t id) {
  // GTEST_SKIP and ASSERT_* leave the function with a plain return, which is why the helper
  // returns void. The tests call it as their last statement, so nothing runs after a skip.
  std::string missing = imgtest::missing_tool({writer, reader});
  if (!missing.empty()) GTEST_SKIP() << "netpbm tool " << missing << " is not installed";
  TempDir scratch{"varn-img-"};
  ASSERT_TRUE(scratch.made());
  for (uint32_t seed : {1u, 2u}) {
    // The picture is written with maxval 7, so its samples are already the eight levels of the ST
    // palette and no rounding can blur the comparison.
    ASSERT_TRUE(imgtest::write_file(scratch.at("in.ppm"), imgtest::ppm_bytes(320, 200, 7, random_low_picture(seed))));
    ASSERT_TRUE(imgtest::run_tool(writer, {scratch.at("in.ppm")}, scratch.at("picture")));
    // The reader gets the very file that is decoded below, so both decoders start from the same
    // bytes and the writer's choice of palette order does not matter.
    ASSERT_TRUE(imgtest::run_tool(reader, {scratch.at("picture")}, scratch.at("out.ppm")));
    BYTES file;
    ASSERT_TRUE(imgtest::read_file(scratch.at("picture"), file));
    IMGDESC d;
    BYTES pixels;
    ASSERT_TRUE(imgtest::decode_file(file, d, pixels)) << writer << " output not decoded";
    EXPECT_EQ(d.format_id, id);
    EXPECT_EQ(d.planes, 4);
    PNM pnm;
    ASSERT_TRUE(imgtest::read_pnm(scratch.at("out.ppm"), pnm));
    expect_same_as_netpbm(d, pixels, pnm, writer.c_str());
  }
}

TEST(ImgAtariNetpbm, DegasLowResolutionMatchesPi1toppm) {
  compare_colour_format("ppmtopi1", "pi1toppm", IMG_DEGAS_LOW);
}

TEST(ImgAtariNetpbm, NeochromeMatchesNeotoppm) { compare_colour_format("ppmtoneo", "neotoppm", IMG_NEOCHROME); }

TEST(ImgAtariNetpbm, MonochromeDegasSetsTheBitsOfBlackPixels) {
  std::string missing = imgtest::missing_tool({"pbmtopi3", "pi3topbm"});
  if (!missing.empty()) GTEST_SKIP() << "netpbm tool " << missing << " is not installed";
  TempDir scratch{"varn-img-"};
  std::mt19937 rng(7);
  std::vector<int> bits(640 * 400);
  // Division and modulo bind first, so this is (row + column / 3) % 5: slanted stripes three
  // pixels wide. Row 1, column 12 gives 1 + 4 = 5 and is set. Noise sets about one in nine of the
  // other pixels; the random number is drawn only where no stripe lies.
  for (size_t i = 0; i < bits.size(); ++i) bits[i] = (i / 640 + i % 640 / 3) % 5 == 0 || rng() % 9 == 0;
  ASSERT_TRUE(imgtest::write_file(scratch.at("in.pbm"), imgtest::pbm_bytes(640, 400, bits)));
  ASSERT_TRUE(imgtest::run_tool("pbmtopi3", {scratch.at("in.pbm")}, scratch.at("p.pi3")));
  ASSERT_TRUE(imgtest::run_tool("pi3topbm", {scratch.at("p.pi3")}, scratch.at("out.pbm")));
  BYTES file;
  ASSERT_TRUE(imgtest::read_file(scratch.at("p.pi3"), file));
  IMGDESC d;
  BYTES pixels;
  ASSERT_TRUE(imgtest::decode_file(file, d, pixels));
  EXPECT_EQ(d.format_id, IMG_DEGAS_HIGH);
  ASSERT_EQ(d.planes, 1);
  PNM pnm;
  ASSERT_TRUE(imgtest::read_pnm(scratch.at("out.pbm"), pnm));
  ASSERT_EQ(pnm.width, 640);
  ASSERT_EQ(pnm.height, 400);
  int differences = 0;
  // In a PBM a 1 is black, so comparing the plane bit with the sample directly tests the polarity
  // of the bits. The palette plays no part here.
  for (int y = 0; y < 400; ++y)
    for (int x = 0; x < 640; ++x) differences += imgtest::pixel_index(d, pixels.data(), x, y) != pnm.at(x, y);
  EXPECT_EQ(differences, 0) << "set bits must be the black pixels of pi3topbm";
}

// PackBits rows of a compressed DEGAS file, one plane row at a time: literal runs, repeat
// runs and, when asked, the no-op control byte 0x80 (which pc1toppm does not take).
void pack_row(BYTES &out, const uint8_t *row, int n, std::mt19937 &rng, bool no_ops) {
  // Packs exactly n bytes. Both kinds of run stop at the end of the row, so no run reaches into
  // the next plane row.
  int i = 0;
  while (i < n) {
    if (no_ops && rng() % 7 == 0) out.push_back(0x80);
    // The limit of 128 keeps the control byte clear of the no-op: 1 - 128 is stored as 0x81, while
    // a run of 129 would be stored as 0x80.
    int same = 1;
    while (i + same < n && row[i + same] == row[i] && same < 128) ++same;
    if (same >= 2) {
      // A repeat count is stored as 1 - count in two's complement: 2 equal bytes give 0xFF, 3 give
      // 0xFE.
      out.push_back(static_cast<uint8_t>(1 - same));
      out.push_back(row[i]);
      i += same;
    } else {
      // Literal runs take 1 to 6 bytes without looking for repeats inside them, so the decoder
      // also meets equal neighbours in literal form.
      int lit = 1 + static_cast<int>(rng() % 6);
      if (lit > n - i) lit = n - i;
      out.push_back(static_cast<uint8_t>(lit - 1));
      out.insert(out.end(), row + i, row + i + lit);
      i += lit;
    }
  }
}

// A compressed DEGAS file of the resolution and the plain screen it must decode to.
BYTES make_compressed_degas(int resolution, BYTES &screen, uint32_t seed, bool no_ops = true) {
  // One generator feeds palette, pixels and packing in turn. With no_ops set, the packer draws
  // extra numbers, so the same seed then gives a different picture.
  std::mt19937 rng(seed);
  const int planes = img_st_rez_to_planes(resolution);
  // The three shapes fill the same 32000 bytes: 40 x 4 planes x 200 lines, 80 x 2 x 200 and 80 x 1
  // x 400.
  const int row = planes == 4 ? 40 : 80;
  const int lines = resolution == 2 ? 400 : 200;
  BYTES file;
  // The top bit marks the file as compressed and the low bits hold the resolution. With the 16
  // palette words after it, the header takes 34 bytes.
  imgtest::put16(file, 0x8000 | resolution);
  // The mask 0x777 keeps three bits per channel and leaves the STE's extra bit clear.
  for (int i = 0; i < 16; ++i) imgtest::put16(file, static_cast<unsigned>(rng() & 0x777));
  screen.assign(IMG_ST_SCREEN_BYTES, 0);
  std::vector<uint8_t> plane_row(row);
  for (int y = 0; y < lines; ++y)
    for (int k = 0; k < planes; ++k) {
      for (int b = 0; b < row; ++b) {
        // The first byte of a row has no left neighbour to copy, so it is drawn afresh. Later
        // bytes repeat their neighbour about two times in three, which gives the packer runs to
        // find.
        if (b == 0 || rng() % 3 == 0)
          plane_row[b] = static_cast<uint8_t>(rng());
        else
          plane_row[b] = plane_row[b - 1];
        screen[y * row * planes + (b / 2 * planes + k) * 2 + b % 2] = plane_row[b];
      }
      pack_row(file, plane_row.data(), row, rng, no_ops);
    }
  return file;
}

TEST(ImgAtariNetpbm, CompressedDegasMatchesPc1toppm) {
  std::string missing = imgtest::missing_tool({"pc1toppm"});
  if (!missing.empty()) GTEST_SKIP() << "netpbm tool " << missing << " is not installed";
  TempDir scratch{"varn-img-"};
  BYTES screen;
  BYTES file = make_compressed_degas(0, screen, 11, false);
  ASSERT_TRUE(imgtest::write_file(scratch.at("p.pc1"), file));
  ASSERT_TRUE(imgtest::run_tool("pc1toppm", {scratch.at("p.pc1")}, scratch.at("out.ppm")));
  IMGDESC d;
  BYTES pixels;
  ASSERT_TRUE(imgtest::decode_file(file, d, pixels));
  EXPECT_EQ(d.format_id, IMG_DEGAS_LOW);
  EXPECT_EQ(d.variant, 1);
  PNM pnm;
  ASSERT_TRUE(imgtest::read_pnm(scratch.at("out.ppm"), pnm));
  expect_same_as_netpbm(d, pixels, pnm, "pc1toppm");
}

TEST(ImgAtari, CompressedDegasDecodesEveryResolution) {
  for (int resolution = 0; resolution <= 2; ++resolution) {
    BYTES screen;
    BYTES file = make_compressed_degas(resolution, screen, 20 + resolution);
    IMGDESC d;
    BYTES pixels;
    ASSERT_TRUE(imgtest::decode_file(file, d, pixels)) << "resolution " << resolution;
    // Relies on the ids of low, medium and high DEGAS being consecutive and in the order of the
    // resolution number.
    EXPECT_EQ(d.format_id, IMG_DEGAS_LOW + resolution);
    EXPECT_EQ(d.image_size, IMG_ST_SCREEN_BYTES);
    EXPECT_TRUE(pixels == screen) << "resolution " << resolution << " decoded differently";
  }
}

TEST(ImgAtari, TruncatedCompressedDegasKeepsTheRestOfThePicture) {
  BYTES screen;
  BYTES file = make_compressed_degas(1, screen, 5);
  // Keeps the header and 3000 packed bytes, far fewer than the picture needs. The cut falls
  // wherever it happens to, possibly inside a run.
  file.resize(34 + 3000);
  IMGDESC d;
  img_desc_init(&d);
  ASSERT_EQ(img_detect_read(&d, file.data(), file.size()), IMG_DEGAS_MEDIUM);
  // The decoder is called directly so that the buffer can be filled beforehand: a last byte still
  // at 0xA5 shows that the missing part was not written.
  BYTES pixels(d.image_size, 0xA5);
  ASSERT_EQ(img_unpack_interleaved(pixels.data(), file.data() + 34, &d), 1);
  EXPECT_EQ(pixels.back(), 0xA5) << "bytes after the data must stay as they were";
  EXPECT_EQ(pixels[0], screen[0]);
}

TEST(ImgAtari, PackBitsControlBytes) {
  IMGDESC d;
  img_desc_init(&d);
  d.planes = 1;
  d.width = 32;  // 4 bytes a row
  d.height = 2;
  // The layout is worked out from planes, width and height, so it must come after them. The buffer
  // below is sized by the resulting image_size, here 4 x 2 = 8 bytes.
  img_set_layout(&d);
  d.variant = 1;
  // 0x80 does nothing; 0xFD repeats the next byte 4 times; runs past the row are dropped.
  const BYTES data = {0x80, 0x01, 0x11, 0x22, 0xFE, 0x33, 0xFD, 0x44, 0x80, 0x00, 0x55};
  d.data_size = static_cast<uint32_t>(data.size());
  // Row 0 is full after 0x11, 0x22 and two 0x33. What is left of that run must not spill into row
  // 1, which the four 0x44 fill.
  BYTES pixels(d.image_size, 0);
  ASSERT_EQ(img_unpack_interleaved(pixels.data(), data.data(), &d), 1);
  EXPECT_EQ(pixels, (BYTES{0x11, 0x22, 0x33, 0x33, 0x44, 0x44, 0x44, 0x44}))
      << "0x80 consumes only itself; the fourth 0x33 and the 0x55 fall outside the rows";
}

TEST(ImgAtari, UncompressedPlaneRowsSpreadOverTheWords) {
  IMGDESC d;
  img_desc_init(&d);
  d.planes = 2;
  d.width = 32;
  d.height = 1;
  img_set_layout(&d);
  d.variant = 0;
  const BYTES data = {1, 2, 3, 4, 5, 6, 7, 8};  // plane 0 row, then plane 1 row
  d.data_size = 8;
  BYTES pixels(d.image_size, 0);
  // At 32 pixels each plane row is two words. Word 0 of both planes comes first (1 2, 5 6), then
  // word 1 of both (3 4, 7 8).
  ASSERT_EQ(img_unpack_interleaved(pixels.data(), data.data(), &d), 1);
  EXPECT_EQ(pixels, (BYTES{1, 2, 5, 6, 3, 4, 7, 8}));
}

TEST(ImgAtari, InterleavedDecoderRefusesWhatItCannotHold) {
  IMGDESC d;
  img_desc_init(&d);
  d.planes = 5;
  d.width = 16;
  d.height = 1;
  img_set_layout(&d);
  BYTES data(64, 0), pixels(d.image_size, 0);
  d.data_size = 64;
  EXPECT_EQ(img_unpack_interleaved(pixels.data(), data.data(), &d), 0) << "5 planes";
  d.planes = 1;
  img_set_layout(&d);
  // Raised after the layout was set, so image_size still describes one plane of 16 pixels, 2
  // bytes, while four planes need 8.
  d.planes = 4;
  EXPECT_EQ(img_unpack_interleaved(pixels.data(), data.data(), &d), 0) << "a layout larger than the image size";
}

// The head must not be longer than n, because std::copy does not check the room in the vector.
BYTES sized(size_t n, std::initializer_list<uint8_t> head) {
  BYTES b(n, 0);
  std::copy(head.begin(), head.end(), b.begin());
  return b;
}

BYTES imagic_file(uint16_t resolution, const BYTES &data) {
  BYTES f = {'I', 'M', 'D', 'C'};
  imgtest::put16(f, resolution);
  f.resize(64, 0);
  // The data length is stored high byte first in 16 bits, so fixtures must stay below 65536 bytes.
  // The data begin at byte 64, right after the header.
  f[50] = static_cast<uint8_t>(data.size() >> 8);
  f[51] = static_cast<uint8_t>(data.size());
  f.insert(f.end(), data.begin(), data.end());
  return f;
}

// The sizes sit on both sides of each limit. An all-zero file also reads as a plain low-resolution
// DEGAS header, so for those entries the length alone decides between DEGAS, NEOchrome, ColorStar,
// raw screen and no match.
TEST(ImgAtari, DetectionBySizeAndHeader) {
  struct CASE {
    const char *what;
    BYTES file;
    int32_t id;
  };
  // clang-format off
  const CASE cases[] = {
      {"DEGAS low, 32034 bytes, palette 0x777", sized(32034, {0x00, 0x00, 0x07, 0x77}), IMG_DEGAS_LOW},
      {"DEGAS with animation data, 32066 bytes", sized(32066, {0x00, 0x02}), IMG_DEGAS_HIGH},
      {"DEGAS of 32067 bytes", sized(32067, {0x00, 0x00}), 0},
      {"compressed DEGAS medium of 20000 bytes", sized(20000, {0x80, 0x01}), IMG_DEGAS_MEDIUM},
      {"compressed DEGAS of exactly 32000 bytes is a raw screen", sized(32000, {0x80, 0x00}), IMG_ATARI_SCREEN},
      {"plain DEGAS shorter than a screen", sized(32033, {0x00, 0x00}), 0},
      {"DEGAS resolution 3", sized(32034, {0x00, 0x03}), 0},
      {"NEOchrome, 32128 bytes", sized(32128, {}), IMG_NEOCHROME},
      {"NEOchrome, 32768 bytes", sized(32768, {}), IMG_NEOCHROME},
      {"32769 bytes", sized(32769, {}), 0},
      {"ColorStar, 32032 bytes", sized(32032, {}), IMG_COLORSTAR},
      {"raw screen", sized(32000, {}), IMG_ATARI_SCREEN},
      {"Imagic medium", imagic_file(1, BYTES(100, 7)), IMG_IMAGIC_MEDIUM},
      {"Imagic resolution 3", imagic_file(3, BYTES(100, 7)), 0},
      {"Imagic with a wrong data length", [] { BYTES f = imagic_file(0, BYTES(100, 7)); f.pop_back(); return f; }(), 0},
      {"STAD of 7 bytes", {'p', 'M', '8', '5', 1, 2, 3}, IMG_STAD},
      {"STAD without its three code bytes", {'p', 'M', '8', '6', 1, 2}, 0},
  };
  // clang-format on
  for (const CASE &c : cases) {
    IMGDESC d;
    img_desc_init(&d);
    EXPECT_EQ(img_detect_read(&d, c.file.data(), c.file.size()), c.id) << c.what;
  }
}

TEST(ImgAtari, ProbesStoreTheScreenAndPalette) {
  IMGDESC d;
  img_desc_init(&d);
  // The words are resolution 1, then the colours 0x777, 0xFFF and 0x123. Three bits of each nibble
  // give the level times 32 and the fourth adds 16, so 7 becomes 224, 0xF becomes 240 and the
  // green 2 becomes 64.
  BYTES degas = sized(32034, {0x00, 0x01, 0x07, 0x77, 0x0F, 0xFF, 0x01, 0x23});
  ASSERT_EQ(img_read_degas(&d, degas.data(), degas.size()), 1);
  EXPECT_EQ(d.planes, 2);
  EXPECT_EQ(d.width, 640);
  EXPECT_EQ(d.height, 200);
  EXPECT_EQ(d.data_offset, 34u);
  EXPECT_EQ(d.data_size, 32000u);
  EXPECT_EQ(d.variant, 0);
  EXPECT_EQ(d.palette[0].red, 224);
  EXPECT_EQ(d.palette[1].blue, 240);
  EXPECT_EQ(d.palette[2].green, 64);

  // The palette starts at byte 4 here. The descriptor still holds the DEGAS result, so a green of
  // 0 where 224 stood shows that the probe replaces old colours.
  BYTES neo = sized(32128, {0, 0, 0, 0, 0x07, 0x00});
  ASSERT_EQ(img_read_neo(&d, neo.data(), neo.size()), 1);
  EXPECT_EQ(d.planes, 4);
  EXPECT_EQ(d.data_offset, 128u);
  EXPECT_EQ(d.palette[0].red, 224);
  EXPECT_EQ(d.palette[0].green, 0);

  BYTES stad = {'p', 'M', '8', '6', 1, 2, 3, 4};
  // The data start right behind the four magic bytes, so the size of 4 counts the three code bytes
  // and one byte of packed data.
  ASSERT_EQ(img_read_stad(&d, stad.data(), stad.size()), 1);
  EXPECT_EQ(d.variant, 1) << "pM86 packs vertically";
  EXPECT_EQ(d.data_offset, 4u);
  EXPECT_EQ(d.data_size, 4u);
  EXPECT_EQ(d.planes, 1);
}

TEST(ImgAtari, ColorStarAndRawScreenAreThePictureItself) {
  BYTES file(32032);
  // Multiplying by 7 runs through all 256 byte values before repeating, so a screen copied from
  // the wrong offset, such as 0 instead of 32, would not match.
  for (size_t i = 0; i < file.size(); ++i) file[i] = static_cast<uint8_t>(i * 7);
  IMGDESC d;
  BYTES pixels;
  ASSERT_TRUE(imgtest::decode_file(file, d, pixels));
  EXPECT_EQ(d.format_id, IMG_COLORSTAR);
  EXPECT_TRUE(std::equal(pixels.begin(), pixels.end(), file.begin() + 32));
  file.resize(32000);
  ASSERT_TRUE(imgtest::decode_file(file, d, pixels));
  EXPECT_EQ(d.format_id, IMG_ATARI_SCREEN);
  EXPECT_EQ(d.planes, 1);
  EXPECT_TRUE(pixels == file);
}

// Imagic data decoded into a screen that starts out filled with 0xEE.
BYTES imagic(const BYTES &data) {
  BYTES screen(IMG_ST_SCREEN_BYTES, 0xEE);
  // EXPECT_EQ is used because ASSERT_EQ cannot stand in a function that returns a value. Callers
  // with short or malformed data thus also check that the decoder still reports 1.
  EXPECT_EQ(img_unpack_imagic(screen.data(), data.data(), data.size()), 1);
  return screen;
}

size_t count_of(const BYTES &b, uint8_t v) { return static_cast<size_t>(std::count(b.begin(), b.end(), v)); }

TEST(ImgAtari, ImagicUncompressedCopiesAtMostTheData) {
  BYTES data(32000);
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i % 251 + 1);
  data[0] = 0;
  EXPECT_TRUE(imagic(data) == data) << "K = 0: the data are the screen";
  BYTES shorter(data.begin(), data.begin() + 100);
  BYTES screen = imagic(shorter);
  EXPECT_TRUE(std::equal(shorter.begin(), shorter.end(), screen.begin()));
  EXPECT_EQ(screen[100], 0xEE) << "nothing is read past the data";
}

TEST(ImgAtari, ImagicCodes) {
  // The leading 255, 0, E select straight order and name the escape byte. Counts are stored less
  // one: E,5,v writes 6 bytes. In the long form each 1 adds 256 and the byte that ends the ones is
  // ignored, so 1,0,44 gives 256 + 44 + 1 = 301.
  const uint8_t E = 0x9B;
  struct CASE {
    const char *what;
    BYTES data;
    size_t written;  // leading screen bytes the codes write
    uint8_t value;   // all of them this value (0 = check expected below)
  };
  // clang-format off
  const CASE cases[] = {
      {"long run E,1,0,44,v writes v 301 times", {255, 0, E, E, 1, 0, 44, 0x5A}, 301, 0x5A},
      {"E,1,1,x,n,v counts two 1 bytes", {255, 0, E, E, 1, 1, 9, 3, 0x5A}, 256 * 2 + 3 + 1, 0x5A},
      {"E,0,n,v", {255, 0, E, E, 0, 9, 0x5A}, 10, 0x5A},
      {"E,n,v", {255, 0, E, E, 5, 0x5A}, 6, 0x5A},
      {"E,E is the escape byte", {255, 0, E, E, E}, 1, E},
      {"plain bytes", {255, 0, E, 0x5A, 0x5A, 0x5A}, 3, 0x5A},
      {"E,2,0 ends the data", {255, 0, E, 0x5A, E, 2, 0, 0x5A}, 1, 0x5A},
      {"a code cut short writes nothing", {255, 0, E, 0x5A, E, 0}, 1, 0x5A},
  };
  // clang-format on
  for (const CASE &c : cases) {
    BYTES screen = imagic(c.data);
    // The count covers the whole screen and the loop below checks the leading bytes. Together they
    // show that the value stands at the start and nowhere else.
    EXPECT_EQ(count_of(screen, c.value), c.written) << c.what;
    for (size_t i = 0; i < c.written; ++i)
      if (screen[i] != c.value) {
        ADD_FAILURE() << c.what << ": byte " << i;
        break;
      }
  }
}

TEST(ImgAtari, ImagicSkipsMoveWithoutWriting) {
  const uint8_t E = 0x9B;
  // Skip 4 places (E,2,3), pass over bytes up to a 0 (E,2,2), skip 256 + 1 + 1 (E,2,1,x,1).
  BYTES screen = imagic({255, 0, E, 1, E, 2, 3, 2, E, 2, 2, 7, 7, 0, 3, E, 2, 1, 9, 1, 4});
  // Place 0 takes the 1, places 1 to 4 are skipped and 2 lands on 5. Passing over 7, 7, 0 moves no
  // place, so 3 lands on 6, and the skip of 258 from place 7 puts 4 on 265.
  EXPECT_EQ(screen[0], 1);
  EXPECT_EQ(screen[1], 0xEE);
  EXPECT_EQ(screen[4], 0xEE);
  EXPECT_EQ(screen[5], 2);
  EXPECT_EQ(screen[6], 3) << "the bytes up to the 0 are passed over";
  EXPECT_EQ(screen[7 + 258], 4);
  EXPECT_EQ(count_of(screen, 0xEE), 32000u - 4);
}

TEST(ImgAtari, ImagicFillsBandsColumnByColumn) {
  // K = 2 rows, L = 1: S = 80; each band of 160 bytes takes column c at c and c + 80.
  BYTES data = {2, 1, 0x9B};
  // The six bytes go down before they go across: 1 and 2 fill column 0 of the first band, 3 and 4
  // column 1, 5 and 6 column 2.
  for (int i = 0; i < 6; ++i) data.push_back(static_cast<uint8_t>(i + 1));
  BYTES screen = imagic(data);
  EXPECT_EQ(screen[0], 1);
  EXPECT_EQ(screen[80], 2);
  EXPECT_EQ(screen[1], 3);
  EXPECT_EQ(screen[81], 4);
  EXPECT_EQ(screen[2], 5);
  EXPECT_EQ(screen[82], 6);
  // A run over the whole screen stops at its end: E, 1, 130 more ones, the unused byte, n, v.
  data = {2, 1, 0x9B, 0x9B, 1};
  // With the 1 already there this makes 131 ones, a run of 131 * 256 + 1 = 33537 bytes, longer
  // than the 32000 of the screen.
  data.insert(data.end(), 130, 1);
  data.insert(data.end(), {0, 0, 0x42});
  screen = imagic(data);
  EXPECT_EQ(count_of(screen, 0x42), 32000u);
}

TEST(ImgAtari, ImagicEndsOnBadOrderAndShortData) {
  BYTES screen = imagic({3, 0, 0x9B, 1, 2, 3});  // L = 0: no band to fill
  EXPECT_EQ(count_of(screen, 0xEE), 32000u);
  // In turn: no order byte pair, no escape byte, an escape with no code after it, and a long run
  // that ends among its ones.
  for (const BYTES &data : {BYTES{5}, BYTES{5, 1}, BYTES{255, 0, 0x9B, 0x9B}, BYTES{255, 0, 0x9B, 0x9B, 1, 1}}) {
    screen = imagic(data);
    EXPECT_EQ(count_of(screen, 0xEE), 32000u) << "data of " << data.size() << " bytes";
  }
  // A run that starts past the end of the screen (after a skip of 256 * 130 + 1) writes nothing.
  BYTES skip = {255, 0, 0x9B, 0x9B, 2, 1};
  skip.insert(skip.end(), 129, 1);
  skip.insert(skip.end(), {0, 0, 0x9B, 5, 0x11});
  screen = imagic(skip);
  EXPECT_EQ(count_of(screen, 0x11), 0u);
}

IMGDESC stad_desc(const BYTES &data, bool vertical) {
  IMGDESC d;
  img_desc_init(&d);
  // data_size counts from the three code bytes, without the file's magic. It must be set from the
  // final data, so build a new descriptor whenever the vector has changed length.
  d.data_size = static_cast<uint32_t>(data.size());
  d.variant = vertical ? 1 : 0;
  return d;
}

// STAD codes: id byte 0xA1 (pack byte 0x00 n + 1 times), special byte 0xA2 (v, n).
BYTES stad_codes(std::initializer_list<uint8_t> codes) {
  BYTES b = {0xA1, 0x00, 0xA2};
  b.insert(b.end(), codes);
  return b;
}

TEST(ImgAtari, StadDecodesExactlyOneScreen) {
  // 125 runs of 256 bytes = 32000, then the end code.
  BYTES data = stad_codes({});
  for (int i = 0; i < 125; ++i) data.insert(data.end(), {0xA2, static_cast<uint8_t>(i + 1), 0xFF});
  data.insert(data.end(), {0xA2, 0, 0});
  IMGDESC d = stad_desc(data, false);
  BYTES screen(32000, 0xEE);
  ASSERT_EQ(img_unpack_stad(screen.data(), data.data(), &d), 1);
  EXPECT_EQ(screen[0], 1);
  EXPECT_EQ(screen[31999], 125);

  // One more code after the full screen fails.
  BYTES more = data;
  // The extra plain byte goes in front of the three-byte end code; behind it, decoding would have
  // stopped before reaching it.
  more.insert(more.end() - 3, 0x33);
  d = stad_desc(more, false);
  EXPECT_EQ(img_unpack_stad(screen.data(), more.data(), &d), 0);
  // A run past the screen fails.
  BYTES over = stad_codes({});
  for (int i = 0; i < 126; ++i) over.insert(over.end(), {0xA2, 1, 0xFF});
  d = stad_desc(over, false);
  EXPECT_EQ(img_unpack_stad(screen.data(), over.data(), &d), 0);
}

TEST(ImgAtari, StadCodesAndVerticalPacking) {
  BYTES data = stad_codes({0x07, 0xA1, 0x02, 0xA2, 0x09, 0x01, 0xA2, 0, 0, 0x55});
  BYTES screen(32000, 0xEE);
  IMGDESC d = stad_desc(data, false);
  // 0x07 is a plain byte, 0xA1 0x02 gives three pack bytes and 0xA2 0x09 0x01 two nines: six bytes
  // in all. The seventh keeps its fill, and the 0x55 behind the end code is not used.
  ASSERT_EQ(img_unpack_stad(screen.data(), data.data(), &d), 1);
  EXPECT_EQ(BYTES(screen.begin(), screen.begin() + 7), (BYTES{0x07, 0, 0, 0, 9, 9, 0xEE}))
      << "the end code ends decoding before the screen is full";

  // The refill matters: the first pass left a 0 in byte 1, which must now stay untouched because
  // vertical packing moves 80 bytes down for each byte.
  screen.assign(32000, 0xEE);
  d = stad_desc(data, true);
  ASSERT_EQ(img_unpack_stad(screen.data(), data.data(), &d), 1);
  EXPECT_EQ(screen[0], 0x07);
  EXPECT_EQ(screen[80], 0);
  EXPECT_EQ(screen[4 * 80], 9);
  EXPECT_EQ(screen[1], 0xEE);

  // The 401st byte starts the second column.
  BYTES column = stad_codes({0xA2, 0x01, 0xFF, 0xA2, 0x02, 0x8F, 0x03});
  // The two runs give 256 + 144 = 400 bytes, one full column of 400 lines, so 0x03 moves to the
  // top of column 1.
  screen.assign(32000, 0xEE);
  d = stad_desc(column, true);
  ASSERT_EQ(img_unpack_stad(screen.data(), column.data(), &d), 1);
  EXPECT_EQ(screen[399 * 80], 2);
  EXPECT_EQ(screen[1], 3);
}

TEST(ImgAtari, StadDataCutShortDecodesAsFarAsTheyGo) {
  for (const BYTES &data : {stad_codes({0x11, 0xA2, 0x05}), stad_codes({0x11, 0xA1}), BYTES{0xA1, 0x00, 0xA2}}) {
    BYTES screen(32000, 0xEE);
    IMGDESC d = stad_desc(data, false);
    // Running out of data counts as success, unlike running past the screen. A run whose count is
    // missing writes nothing, so byte 1 keeps its fill even where 0x11 went to byte 0.
    EXPECT_EQ(img_unpack_stad(screen.data(), data.data(), &d), 1);
    EXPECT_EQ(screen[1], 0xEE);
  }
  BYTES tiny = {0xA1, 0x00};
  IMGDESC d = stad_desc(tiny, false);
  BYTES screen(32000);
  EXPECT_EQ(img_unpack_stad(screen.data(), tiny.data(), &d), 0) << "no code bytes";
}

TEST(ImgAtari, StadAndImagicFilesDecodeThroughTheChain) {
  BYTES stad = {'p', 'M', '8', '5', 0xA1, 0x00, 0xA2, 0xA2, 0x42, 0xFF, 0xA2, 0, 0};
  IMGDESC d;
  BYTES pixels;
  ASSERT_TRUE(imgtest::decode_file(stad, d, pixels));
  EXPECT_EQ(d.format_id, IMG_STAD);
  EXPECT_EQ(count_of(pixels, 0x42), 256u);

  // Resolution 2 selects the high format, and the code E,0,0x63,v writes 99 + 1 = 100 bytes.
  BYTES im = imagic_file(2, {255, 0, 0x9B, 0x9B, 0x00, 0x63, 0x42});
  ASSERT_TRUE(imgtest::decode_file(im, d, pixels));
  EXPECT_EQ(d.format_id, IMG_IMAGIC_HIGH);
  EXPECT_EQ(count_of(pixels, 0x42), 100u);
}

}  // namespace
