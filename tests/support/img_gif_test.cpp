// Tests of GIF pictures: 1, 4 and 8 planes against netpbm's pamtogif and giftopnm, and
// fixtures built byte by byte (with a literal-only LZW coder) for the plane counts, colour
// tables, interlacing, extensions, the code-size limit and every way a file can go wrong.
#include "support/img_gif.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

#include "support/mem.h"
#include "tests/support/img_test_tools.h"

namespace {

using imgtest::BYTES;

// GIF stores 16-bit values low byte first, so imgtest::put16, which puts the high byte first, does
// not fit here.
void put_le16(BYTES &b, unsigned v) {
  b.push_back(static_cast<uint8_t>(v));
  b.push_back(static_cast<uint8_t>(v >> 8));
}

// Codes of the given widths, least significant bit first, cut into data sub-blocks.
BYTES code_blocks(const std::vector<std::pair<int, int>> &codes, bool terminate = true) {
  BYTES bytes;
  uint32_t bits = 0;
  int count = 0;
  for (auto [code, width] : codes) {
    // At most 7 bits wait from the code before, so a 12-bit code always fits in 32 bits. Code 16
    // and then code 1, both 5 bits wide, give 16 | 1 << 5 = 0x30 as the first byte, with 2 bits
    // left over.
    bits |= static_cast<uint32_t>(code) << count;
    count += width;
    while (count >= 8) {
      bytes.push_back(static_cast<uint8_t>(bits));
      bits >>= 8;
      count -= 8;
    }
  }
  // The last byte is filled up with zero bits.
  if (count > 0) bytes.push_back(static_cast<uint8_t>(bits));
  BYTES out;
  // The length of a sub-block is stored in one byte, so 255 is the most it can hold.
  for (size_t i = 0; i < bytes.size(); i += 255) {
    size_t n = std::min<size_t>(255, bytes.size() - i);
    out.push_back(static_cast<uint8_t>(n));
    out.insert(out.end(), bytes.begin() + static_cast<std::ptrdiff_t>(i),
               bytes.begin() + static_cast<std::ptrdiff_t>(i + n));
  }
  // A block of length 0 ends the data of the image.
  if (terminate) out.push_back(0);
  return out;
}

// LZW data that hold every pixel as a literal: a clear code before the table would make the
// codes grow, so every code has initial size + 1 bits.
std::vector<std::pair<int, int>> literal_codes(const std::vector<int> &pixels, int initial_size) {
  // The code after the literals clears the table and the next one ends the data. Pixels must be
  // below the clear code, or they would be read as something else, and initial_size must be at
  // least 2 for the clearing below to repeat.
  const int clear = 1 << initial_size;
  const int width = initial_size + 1;
  std::vector<std::pair<int, int>> codes{{clear, width}};
  int count = 0;
  for (int p : pixels) {
    // The decoder adds an entry for each literal but the first after a clear. For size 4, 14
    // literals add 13 entries and the next free code is 18 + 13 = 31; one more literal would make
    // it 32 and widen the codes to 6 bits.
    if (count == clear - 2) {
      codes.push_back({clear, width});
      count = 0;
    }
    codes.push_back({p, width});
    ++count;
  }
  codes.push_back({clear + 1, width});
  return codes;
}

// A real LZW coder: codes of the table as GIF encoders write them, the width following the
// decoder's table (which runs one code behind), a clear code when the table is full.
std::vector<std::pair<int, int>> lzw_codes(const std::vector<int> &pixels, int initial_size) {
  const int clear = 1 << initial_size;
  std::vector<std::pair<int, int>> codes;
  // Maps a known string's code and the pixel after it to the code of the longer string.
  std::map<std::pair<int, int>, int> table;
  int next = clear + 2;
  int width = initial_size + 1;
  // The decoder's next free code is tracked apart from the coder's own, because the width has to
  // change when the decoder's table reaches the limit, one code later than the coder's.
  int decoder_next = clear + 2;
  bool decoder_has_previous = false;
  auto emit = [&](int code) {
    codes.push_back({code, width});
    if (code == clear) {
      decoder_next = clear + 2;
      width = initial_size + 1;
      decoder_has_previous = false;
      return;
    }
    // The first code after a clear adds no entry, hence the check for a previous one. The new
    // width holds from the next code on. For size 4 the decoder starts at 18, so the first code
    // and 14 more bring it to 32 and the width to 6. A full table adds nothing, and the width
    // stops at 12.
    if (decoder_has_previous && decoder_next < 4096 && ++decoder_next >= (1 << width) && width < 12) ++width;
    decoder_has_previous = true;
  };
  emit(clear);
  // Needs at least one pixel; literal_codes also accepts an empty list.
  int prefix = pixels[0];
  for (size_t i = 1; i < pixels.size(); ++i) {
    auto key = std::make_pair(prefix, pixels[i]);
    auto found = table.find(key);
    // A known string is lengthened without output. For the pixels 1 1 1 and size 4 the codes are 1
    // and 18, and 18 is used before the decoder has finished that entry.
    if (found != table.end()) {
      prefix = found->second;
      continue;
    }
    emit(prefix);
    table[key] = next++;
    // Codes have 12 bits at most, so 4095 is the last one. The clear code goes out at the current
    // width, and the pixel that follows starts a new string from an empty table.
    if (next == 4096) {
      emit(clear);
      table.clear();
      next = clear + 2;
    }
    prefix = pixels[i];
  }
  // The loop writes a string when it meets a pixel that does not extend it, so the last string is
  // still waiting here.
  emit(prefix);
  codes.push_back({clear + 1, width});
  return codes;
}

// One image block of a fixture. The default size equals the default screen, and position and size
// may reach outside the screen, since gif_file writes them as they are.
struct IMAGE {
  unsigned left = 0, top = 0, width = 4, height = 2;
  bool interlaced = false;
  int local_size_bits = -1;  // -1: no local table
  std::vector<IMG_RGB> local;
  std::vector<int> pixels;  // in the order of the data
  int initial_size = 4;
  bool table_codes = false;  // a real LZW coder instead of literals
  // Has to begin with the initial code size byte and bring its own sub-blocks, because gif_file
  // writes neither when this is set.
  BYTES data;                // used instead of the pixels when not empty
};

struct GIF {
  unsigned width = 4, height = 2;
  // This and size_bits are the raw 3-bit fields, 0 to 7. A table has 2 << size_bits colours, so
  // the default 3 stands for 16.
  int resolution_bits = 3;
  int size_bits = 3;
  bool global = true;
  std::vector<IMG_RGB> colours;
  BYTES before_image;  // extensions and other blocks
  std::vector<IMAGE> images{IMAGE{}};
  bool trailer = true;
};

void put_table(BYTES &b, const std::vector<IMG_RGB> &colours, int size_bits) {
  // The table must have exactly the length that the size bits announce, or the blocks after it
  // would be read from the wrong place. Missing colours become black and surplus ones are left
  // out.
  for (int i = 0; i < (2 << size_bits); ++i) {
    IMG_RGB c = i < static_cast<int>(colours.size()) ? colours[i] : IMG_RGB{0, 0, 0};
    b.insert(b.end(), {c.red, c.green, c.blue});
  }
}

BYTES gif_file(const GIF &g) {
  BYTES b = {'G', 'I', 'F', '8', '9', 'a'};
  put_le16(b, g.width);
  put_le16(b, g.height);
  // With the defaults this is 0x80 | 3 << 4 | 3 = 0xB3. The size bits are written even without a
  // global table, as the test for one plane needs them.
  b.push_back(static_cast<uint8_t>((g.global ? 0x80 : 0) | g.resolution_bits << 4 | g.size_bits));
  // Background colour and aspect ratio. They complete the 13 bytes before the global table, a
  // number that the cuts in the tests use.
  b.insert(b.end(), {0, 0});
  if (g.global) put_table(b, g.colours, g.size_bits);
  b.insert(b.end(), g.before_image.begin(), g.before_image.end());
  for (const IMAGE &im : g.images) {
    b.push_back(0x2C);
    put_le16(b, im.left);
    put_le16(b, im.top);
    put_le16(b, im.width);
    put_le16(b, im.height);
    uint8_t packed = im.interlaced ? 0x40 : 0;
    if (im.local_size_bits >= 0) packed |= static_cast<uint8_t>(0x80 | im.local_size_bits);
    b.push_back(packed);
    if (im.local_size_bits >= 0) put_table(b, im.local, im.local_size_bits);
    if (!im.data.empty()) {
      b.insert(b.end(), im.data.begin(), im.data.end());
      continue;
    }
    b.push_back(static_cast<uint8_t>(im.initial_size));
    BYTES blocks =
        code_blocks(im.table_codes ? lzw_codes(im.pixels, im.initial_size) : literal_codes(im.pixels, im.initial_size));
    b.insert(b.end(), blocks.begin(), blocks.end());
  }
  if (g.trailer) b.push_back(0x3B);
  return b;
}

std::vector<IMG_RGB> grey_colours(int n) {
  std::vector<IMG_RGB> c;
  // Red is 255 - i and green is i, so a palette entry tells its own index: entry 5 has red 250.
  // Blue is 7, so no entry is black. n may be 256 at most.
  for (int i = 0; i < n; ++i) c.push_back({static_cast<uint8_t>(255 - i), static_cast<uint8_t>(i), 7});
  return c;
}

struct DECODED {
  IMGDESC d;
  int probe = 0;
  int ok = 0;
  BYTES pixels;
  // Valid after a successful decode; otherwise pixels is empty.
  int at(int x, int y) const { return imgtest::pixel_index(d, pixels.data(), x, y); }
};

DECODED decode(const BYTES &file) {
  DECODED r;
  img_desc_init(&r.d);
  // The decoder below receives a pointer without a length, so the size has to travel in the
  // descriptor.
  r.d.file_size = static_cast<uint32_t>(file.size());
  r.probe = img_read_gif(&r.d, file.data(), file.size());
  uint8_t *buffer = nullptr;
  // Runs even if the probe refused the file, so broken and cut files reach the decoder too. The
  // null pointer asks it to allocate the buffer, which this function copies and frees.
  r.ok = img_read_gif_mem(&buffer, file.data(), &r.d);
  // image_size is read after decoding, because the decoder may change the plane count that the
  // probe guessed.
  if (r.ok) r.pixels.assign(buffer, buffer + r.d.image_size);
  mem_free(buffer);
  return r;
}

// A picture with every pixel of its own colour index, for 8 planes.
std::vector<int> counting_pixels(int n, int colours) {
  std::vector<int> p;
  for (int i = 0; i < n; ++i) p.push_back(i % colours);
  return p;
}

bool is_black_in(const imgtest::PNM &pnm, int x, int y) {
  // In a bitmap the sample 1 is black, while in a grey picture 0 is black; a single channel with a
  // maximum of 1 is taken as a bitmap.
  if (pnm.channels == 1) return pnm.maxval == 1 ? pnm.at(x, y) == 1 : pnm.at(x, y) == 0;
  return pnm.at(x, y, 0) == 0 && pnm.at(x, y, 1) == 0 && pnm.at(x, y, 2) == 0;
}

TEST(ImgGifNetpbm, PicturesMatchGiftopnm) {
  std::string missing = imgtest::missing_tool({"pamtogif", "giftopnm"});
  if (!missing.empty()) GTEST_SKIP() << "netpbm tool " << missing << " is not installed";
  TempDir scratch{"varn-img-"};
  struct CASE {
    int colours, width, height, planes;
    bool interlace;
  };
  // clang-format off
  const CASE cases[] = {
      {16, 320, 200, 4, false}, {3, 37, 11, 4, true}, {200, 101, 57, 8, false},
      {256, 64, 64, 8, true},   {2, 45, 19, 1, false}, {2, 640, 400, 1, true},
  };
  // clang-format on
  for (const CASE &c : cases) {
    std::mt19937 rng(static_cast<uint32_t>(c.colours + c.width));
    std::vector<int> colours;
    for (int i = 0; i < c.colours; ++i) {
      if (c.colours == 2) {
        colours.insert(colours.end(), {i ? 0 : 255, i ? 0 : 255, i ? 0 : 255});
        continue;
      }
      // Red is the index itself, so up to 256 colours are distinct whatever the random green is.
      colours.insert(colours.end(), {i, static_cast<int>(rng() % 256), (i * 37) % 256});
    }
    std::vector<int> rgb;
    int current = 0;
    for (int i = 0; i < c.width * c.height; ++i) {
      // The first pixels use every colour once, so the file really has the number of colours from
      // which the expected planes follow. After that the colour changes in about one pixel of
      // three, which gives the coder runs to work with.
      if (i < c.colours)
        current = i;
      else if (rng() % 3 == 0)
        current = static_cast<int>(rng() % c.colours);
      rgb.insert(rgb.end(), colours.begin() + current * 3, colours.begin() + current * 3 + 3);
    }
    std::string what = std::to_string(c.colours) + " colours " + std::to_string(c.width) + " x " +
                       std::to_string(c.height) + (c.interlace ? " interlaced" : "");
    ASSERT_TRUE(imgtest::write_file(scratch.at("in.ppm"), imgtest::ppm_bytes(c.width, c.height, 255, rgb)));
    std::vector<std::string> args;
    if (c.interlace) args.push_back("-interlace");
    args.push_back(scratch.at("in.ppm"));
    ASSERT_TRUE(imgtest::run_tool("pamtogif", args, scratch.at("p.gif"))) << what;
    ASSERT_TRUE(imgtest::run_tool("giftopnm", {scratch.at("p.gif")}, scratch.at("out.pnm"))) << what;
    BYTES file;
    ASSERT_TRUE(imgtest::read_file(scratch.at("p.gif"), file));
    IMGDESC d;
    BYTES pixels;
    ASSERT_TRUE(imgtest::decode_file(file, d, pixels)) << what;
    EXPECT_EQ(d.format_id, IMG_GIF);
    ASSERT_EQ(d.planes, c.planes) << what;
    imgtest::PNM pnm;
    ASSERT_TRUE(imgtest::read_pnm(scratch.at("out.pnm"), pnm)) << what;
    ASSERT_EQ(pnm.width, d.width) << what;
    ASSERT_EQ(pnm.height, d.height) << what;
    int differences = 0;
    for (int y = 0; y < d.height; ++y)
      for (int x = 0; x < d.width; ++x) {
        int index = imgtest::pixel_index(d, pixels.data(), x, y);
        bool same;
        // With one plane the decoder stores black as 1 whatever the order of the table, so
        // blackness is compared. With more planes the colours are compared through the palette,
        // because the encoder may order its table as it likes.
        if (c.planes == 1) {
          same = (index == 1) == is_black_in(pnm, x, y);
        } else {
          const IMG_RGB &p = d.palette[index];
          same = p.red == pnm.at(x, y, 0) && p.green == pnm.at(x, y, 1) && p.blue == pnm.at(x, y, 2);
        }
        // The count goes up for every differing pixel, but just the first three are reported one
        // by one.
        if (!same && differences++ < 3) ADD_FAILURE() << what << ": pixel " << x << "," << y << " differs";
      }
    EXPECT_EQ(differences, 0) << what;
  }
}

TEST(ImgGif, ProbeReadsTheScreenAndGlobalTable) {
  struct CASE {
    int resolution_bits;
    int planes;
  };
  // The field holds the bits per colour less one: 0 gives 1 plane, 1 to 3 give 4 planes, and 4 to
  // 7 give 8.
  for (CASE c : {CASE{0, 1}, CASE{1, 4}, CASE{3, 4}, CASE{4, 8}, CASE{7, 8}}) {
    GIF g;
    g.resolution_bits = c.resolution_bits;
    g.colours = grey_colours(16);
    BYTES file = gif_file(g);
    IMGDESC d;
    img_desc_init(&d);
    ASSERT_EQ(img_read_gif(&d, file.data(), file.size()), 1);
    EXPECT_EQ(d.planes, c.planes) << "colour resolution bits " << c.resolution_bits;
    EXPECT_EQ(d.width, 4);
    EXPECT_EQ(d.height, 2);
    EXPECT_EQ(d.variant, 1);
    EXPECT_EQ(d.palette[5].red, 250);
  }
  GIF g;
  g.colours = grey_colours(16);
  BYTES file = gif_file(g);
  file.resize(13 + 3 * 2 + 1);  // the table stops after two colours and a byte
  IMGDESC d;
  img_desc_init(&d);
  // A marker: the file ends after the red byte of colour 2, so an entry read in part would replace
  // this 1 by 253.
  d.palette[2] = {1, 2, 3};
  ASSERT_EQ(img_read_gif(&d, file.data(), file.size()), 1);
  EXPECT_EQ(d.palette[1].red, 254);
  EXPECT_EQ(d.palette[2].red, 1) << "the palette copy stops at the end of the data";
  // One byte less than the 13 that come before the table.
  BYTES short_file(file.begin(), file.begin() + 12);
  EXPECT_EQ(img_read_gif(&d, short_file.data(), short_file.size()), 0);
  BYTES other = gif_file(g);
  other[4] = '8';
  EXPECT_EQ(img_read_gif(&d, other.data(), other.size()), 0) << "GIF88a";
}

TEST(ImgGif, PlanesFollowTheSizeOfTheGlobalTable) {
  struct CASE {
    int size_bits;
    int planes;
  };
  for (CASE c : {CASE{1, 4}, CASE{3, 4}, CASE{4, 8}, CASE{7, 8}}) {
    GIF g;
    g.size_bits = c.size_bits;
    g.resolution_bits = 0;  // the probe guesses 1 plane; the decoder knows better
    g.colours = grey_colours(2 << c.size_bits);
    g.images[0].pixels = {0, 1, 2, 3, 1, 1, 0, 3};
    // The code size must cover the indexes of the table and is at least 2 in GIF. For 4 colours it
    // is 2, for 256 colours 8.
    g.images[0].initial_size = c.size_bits + 1 < 2 ? 2 : c.size_bits + 1;
    DECODED r = decode(gif_file(g));
    ASSERT_EQ(r.ok, 1) << "size bits " << c.size_bits;
    EXPECT_EQ(r.d.planes, c.planes) << "size bits " << c.size_bits;
    // 4 pixels take one word, so a plane line is 2 bytes, times 2 lines and the number of planes.
    EXPECT_EQ(r.d.image_size, static_cast<uint32_t>(2 * 2 * c.planes));
    EXPECT_EQ(r.at(2, 0), 2);
    EXPECT_EQ(r.at(3, 1), 3);
  }
}

TEST(ImgGif, OnePlaneSetsTheBitsOfBlackColours) {
  GIF g;
  g.global = false;
  // Stands for 2 colours although no global table is written, and the decoder takes 1 plane from
  // it. The local table below has 4 colours all the same.
  g.size_bits = 0;
  g.images[0].local_size_bits = 1;
  // Entry 2 is almost black and must give 0: a bit is set for exactly 0, 0, 0 and not for dark
  // colours in general. Indexes 0 1 2 3 therefore become 0 1 0 1.
  g.images[0].local = {{255, 255, 255}, {0, 0, 0}, {0, 0, 1}, {0, 0, 0}};
  g.images[0].initial_size = 2;
  g.images[0].pixels = {0, 1, 2, 3, 3, 2, 1, 0};
  DECODED r = decode(gif_file(g));
  ASSERT_EQ(r.ok, 1);
  ASSERT_EQ(r.d.planes, 1);
  const int expect[2][4] = {{0, 1, 0, 1}, {1, 0, 1, 0}};
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(r.at(x, y), expect[y][x]) << x << "," << y;
  EXPECT_EQ(r.d.palette[1].red, 0) << "the first local table is the palette";
  EXPECT_EQ(r.d.palette[0].red, 255);
}

TEST(ImgGif, InterlacedRowsFollowThePasses) {
  GIF g;
  g.width = 1;
  g.height = 10;
  g.colours = grey_colours(16);
  IMAGE &im = g.images[0];
  im.width = 1;
  im.height = 10;
  im.interlaced = true;
  // The value of a pixel is the number of its row in the data, so the decoded picture shows where
  // each row went.
  for (int i = 0; i < 10; ++i) im.pixels.push_back(i);
  DECODED r = decode(gif_file(g));
  ASSERT_EQ(r.ok, 1);
  // The passes take rows 0 and 8, then 4, then 2 and 6, then the odd rows. Data row 3, for
  // example, lands on row 2.
  const int order[10] = {0, 8, 4, 2, 6, 1, 3, 5, 7, 9};
  for (int i = 0; i < 10; ++i) EXPECT_EQ(r.at(0, order[i]), i) << "data row " << i;
}

TEST(ImgGif, OnlyTheFirstImageInsideTheScreenIsStored) {
  GIF g;
  g.width = 4;
  g.height = 2;
  g.colours = grey_colours(16);
  IMAGE first;
  first.left = 2;
  first.top = 1;
  first.width = 3;
  first.height = 2;
  // The screen has room for the first two pixels, 5 and 6 at row 1. The 7 would be at column 4 and
  // the second row at row 2, both outside, yet their codes still have to be read.
  first.pixels = {5, 6, 7, 8, 9, 10};
  IMAGE second;
  // Covers the whole screen with 15, so it would show in the pixels that the first image leaves at
  // 0.
  second.pixels = std::vector<int>(8, 15);
  g.images = {first, second};
  DECODED r = decode(gif_file(g));
  ASSERT_EQ(r.ok, 1);
  EXPECT_EQ(r.at(2, 1), 5);
  EXPECT_EQ(r.at(3, 1), 6);
  EXPECT_EQ(r.at(0, 0), 0) << "the second image is not read";
  EXPECT_EQ(r.at(1, 1), 0);
}

TEST(ImgGif, ExtensionsArePassedOver) {
  GIF g;
  g.colours = grey_colours(16);
  g.images[0].pixels = {1, 2, 3, 4, 5, 6, 7, 8};
  g.before_image = {0x21, 0xF9, 4, 1,   0,   0,   3, 0,  // graphic control, transparent 3
                    0x21, 0xFE, 3, 'a', 'b', 'c', 0,     // comment
                    0x21, 0xFF, 2, 1,   2,   1,   9, 0,  // application, two sub-blocks
                    0x00, 0x17};                         // stray bytes
  DECODED r = decode(gif_file(g));
  ASSERT_EQ(r.ok, 1);
  EXPECT_EQ(r.at(3, 1), 8);
}

TEST(ImgGif, BrokenFilesFail) {
  struct CASE {
    const char *what;
    GIF gif;
  };
  std::vector<CASE> cases;
  // The file that each case starts from is complete, so one change at a time is what makes it
  // fail.
  auto base = [] {
    GIF g;
    g.colours = grey_colours(16);
    g.images[0].pixels = {1, 2, 3, 4, 5, 6, 7, 8};
    return g;
  };
  {
    GIF g = base();
    g.images.clear();
    g.before_image = {0x21, 0xFE, 1, 'x', 0};
    cases.push_back({"only extensions and the trailer", g});
  }
  {
    GIF g = base();
    g.images.clear();
    g.trailer = false;
    cases.push_back({"no image and no trailer", g});
  }
  {
    GIF g = base();
    g.before_image = {0x21, 0xF9, 3, 1, 0, 0, 0};
    cases.push_back({"a graphic control extension of 3 bytes", g});
  }
  {
    GIF g = base();
    g.images[0].pixels[3] = 20;
    // With size 4 the value 20 would be a table code; size 5 makes it a literal, so that the
    // missing colour is the reason for the failure.
    g.images[0].initial_size = 5;
    cases.push_back({"pixel index 20 with a 16-colour table", g});
  }
  {
    GIF g = base();
    // Codes start one bit wider than the initial size, and 13 bits exceed the 12 that GIF allows.
    g.images[0].data = {12, 1, 0xFF, 0};
    cases.push_back({"initial code size 12", g});
  }
  // Code streams of initial size 4 (clear 16, end 17), each broken its own way.
  const struct {
    // Every code is 5 bits wide and the image needs 8 pixels. In the second stream the codes 1 and
    // 2 make entry 18, so 19 is the next free code and 25 is out of reach. In the last one 18
    // follows the clear code, when there is no string to build it from.
    const char *what;
    std::vector<std::pair<int, int>> codes;
  } streams[] = {
      {"the end code before the image is complete", {{16, 5}, {1, 5}, {17, 5}}},
      {"a code above the next free code", {{16, 5}, {1, 5}, {2, 5}, {25, 5}}},
      {"the sub-blocks end before the image is complete", {{16, 5}, {1, 5}, {2, 5}}},
      {"a table code right after the clear code", {{16, 5}, {18, 5}}},
  };
  for (const auto &stream : streams) {
    GIF g = base();
    // The raw data start with the initial code size, as gif_file adds none.
    g.images[0].data = {4};
    BYTES blocks = code_blocks(stream.codes);
    g.images[0].data.insert(g.images[0].data.end(), blocks.begin(), blocks.end());
    cases.push_back({stream.what, g});
  }
  for (const CASE &c : cases) {
    DECODED r = decode(gif_file(c.gif));
    EXPECT_EQ(r.ok, 0) << c.what;
  }
}

TEST(ImgGif, LargestInitialCodeSizeDecodes) {
  GIF g;
  g.size_bits = 7;
  g.colours = grey_colours(256);
  g.images[0].pixels = {200, 1, 2, 3, 4, 5, 6, 255};
  // The largest size with codes of 12 bits: clear is 2048 and end 2049, far above the 256 colours,
  // and the literals must still come out unchanged.
  g.images[0].initial_size = 11;
  DECODED r = decode(gif_file(g));
  ASSERT_EQ(r.ok, 1);
  EXPECT_EQ(r.at(0, 0), 200);
  EXPECT_EQ(r.at(3, 1), 255);
}

TEST(ImgGif, TableCodesAndTheirGrowth) {
  // Initial size 2: clear 4, end 5. After the literals 1 and 2, code 6 is "1 2"; reading it
  // frees code 8, so the width grows to 4 bits, and code 8 is the string being built
  // ("1 2" and its own first pixel).
  GIF g;
  g.width = 8;
  g.height = 1;
  g.size_bits = 1;
  g.colours = grey_colours(4);
  g.images[0].width = 7;
  g.images[0].height = 1;
  g.images[0].data = {2};
  // The strings are 1, 2, 1 2 and 1 2 1, together 7 pixels, which is the width of the image. The
  // end code is already 4 bits wide.
  BYTES blocks = code_blocks({{4, 3}, {1, 3}, {2, 3}, {6, 3}, {8, 4}, {5, 4}});
  g.images[0].data.insert(g.images[0].data.end(), blocks.begin(), blocks.end());
  DECODED r = decode(gif_file(g));
  ASSERT_EQ(r.ok, 1);
  // The last 0 is the screen's eighth column, which the image does not cover.
  const int expect[8] = {1, 2, 1, 2, 1, 2, 1, 0};
  for (int x = 0; x < 8; ++x) EXPECT_EQ(r.at(x, 0), expect[x]) << "pixel " << x;
}

TEST(ImgGif, ImagesLargerThanTheScreenKeepTheirPartInside) {
  // Long runs make long strings that cross the screen's edges.
  std::mt19937 rng(3);
  const int w = 300, h = 40;
  std::vector<int> picture(w * h);
  int current = 0;
  for (int &v : picture) {
    // Runs average about 40 pixels, so strings often pass from one row to the next.
    if (rng() % 40 == 0) current = static_cast<int>(rng() % 16);
    v = current;
  }
  struct CASE {
    unsigned screen_w, screen_h, left, top;
    bool interlaced;
  };
  for (CASE c :
       {CASE{300, 40, 0, 0, false}, CASE{7, 5, 0, 0, false}, CASE{301, 41, 1, 1, false}, CASE{20, 30, 290, 3, false},
        CASE{1, 40, 0, 0, true}, CASE{64, 64, 9, 33, true}, CASE{16, 16, 400, 0, false}}) {
    GIF g;
    g.width = c.screen_w;
    g.height = c.screen_h;
    g.colours = grey_colours(16);
    IMAGE &im = g.images[0];
    im.width = w;
    im.height = h;
    im.left = c.left;
    im.top = c.top;
    im.interlaced = c.interlaced;
    im.table_codes = true;
    std::vector<int> rows;
    if (c.interlaced) {
      // Rows are listed in the order in which an interlaced file stores them: from 0 and 4 in
      // steps of 8, from 2 in steps of 4, from 1 in steps of 2.
      for (int start : {0, 4, 2, 1})
        for (int y = start; y < h; y += start == 0 ? 8 : start == 4 ? 8 : start == 2 ? 4 : 2) rows.push_back(y);
    } else {
      for (int y = 0; y < h; ++y) rows.push_back(y);
    }
    for (int y : rows) im.pixels.insert(im.pixels.end(), picture.begin() + y * w, picture.begin() + (y + 1) * w);
    DECODED r = decode(gif_file(g));
    ASSERT_EQ(r.ok, 1) << "screen " << c.screen_w << " x " << c.screen_h;
    int differences = 0;
    for (unsigned y = 0; y < c.screen_h; ++y)
      for (unsigned x = 0; x < c.screen_w; ++x) {
        // The comparisons with left and top come first, since the unsigned differences after them
        // would wrap for pixels before the image. An image that starts beyond the screen, such as
        // left 400 on 16 columns, leaves it at 0 and still decodes.
        bool inside =
            x >= c.left && y >= c.top && x - c.left < static_cast<unsigned>(w) && y - c.top < static_cast<unsigned>(h);
        int expect = inside ? picture[(y - c.top) * w + (x - c.left)] : 0;
        differences += r.at(static_cast<int>(x), static_cast<int>(y)) != expect;
      }
    EXPECT_EQ(differences, 0) << "screen " << c.screen_w << " x " << c.screen_h << " image at " << c.left << ","
                              << c.top;
  }
}

TEST(ImgGif, LongStringsOutsideTheScreenCostNoWalk) {
  // A hostile file: the table grows into one string of 4090 pixels, which then repeats, for an
  // image of 65535 x 65535 pixels on a screen of 2 x 2; its data end before the image does.
  std::vector<std::pair<int, int>> codes{{4, 3}, {1, 3}};
  int next = 6, width = 3;
  while (next < 4096) {
    // Each code is the one the decoder is about to create, so its string is the previous one plus
    // a pixel: code 6 gives 2 pixels, code 7 gives 3. The width grows with the decoder's table, to
    // 4 bits after code 7.
    codes.push_back({next, width});
    if (++next >= (1 << width) && width < 12) ++width;
  }
  // These codes make roughly 80 million pixels, while 65535 x 65535 is about 4.3 billion, so the
  // data run out first.
  for (int i = 0; i < 20000; ++i) codes.push_back({4095, 12});
  GIF g;
  g.width = 2;
  g.height = 2;
  g.size_bits = 1;
  g.colours = grey_colours(4);
  g.images[0].width = 65535;
  g.images[0].height = 65535;
  g.images[0].data = {2};
  BYTES blocks = code_blocks(codes);
  g.images[0].data.insert(g.images[0].data.end(), blocks.begin(), blocks.end());
  DECODED r = decode(gif_file(g));
  EXPECT_EQ(r.ok, 0) << "the image is not complete";
}

TEST(ImgGif, TruncatedFilesNeverReadPastTheirEnd) {
  GIF g;
  g.colours = grey_colours(16);
  g.images[0].pixels = {1, 2, 3, 4, 5, 6, 7, 8};
  // Puts an extension before the image, so that some of the cuts fall inside it.
  g.before_image = {0x21, 0xF9, 4, 0, 0, 0, 0, 0};
  const BYTES file = gif_file(g);
  ASSERT_EQ(decode(file).ok, 1);
  // The last three cuts are left out because they can still hold all pixels. The codes take 50
  // bits, or 7 bytes, and the eighth pixel ends in the sixth, so the file must lose that byte too
  // before it has to fail.
  for (size_t n = 0; n + 3 < file.size(); ++n) {
    // A copy of exactly n bytes, and not a smaller length on the full file, so that nothing valid
    // lies behind the cut.
    BYTES part(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(n));
    DECODED r = decode(part);
    EXPECT_EQ(r.ok, 0) << "cut after " << n << " bytes";
  }
}

TEST(ImgGif, BufferIsSizedFromTheDecodedScreen) {
  // The probe takes 1 plane from the colour resolution; the table size makes 8.
  GIF g;
  g.width = 64;
  g.height = 4;
  g.resolution_bits = 0;
  g.size_bits = 7;
  g.colours = grey_colours(256);
  g.images[0].width = 64;
  g.images[0].height = 4;
  // Uses every index once; the last pixel, at 63, 3, is 255 and needs all 8 planes.
  g.images[0].pixels = counting_pixels(256, 256);
  g.images[0].initial_size = 8;
  BYTES file = gif_file(g);
  IMGDESC d;
  img_desc_init(&d);
  ASSERT_EQ(img_detect_read(&d, file.data(), file.size()), IMG_GIF);
  ASSERT_EQ(d.planes, 1);
  // A caller's buffer of the probe's size is too small for 8 planes: refused, not overrun.
  BYTES small(d.image_size);
  uint8_t *given = small.data();
  // The buffer has 64 / 8 * 4 = 32 bytes for one plane, but the decoded picture needs 256. The
  // caller's pointer must come back unchanged.
  EXPECT_EQ(img_read_gif_mem(&given, file.data(), &d), 0);
  EXPECT_EQ(given, small.data());
  // Without a buffer the decoder allocates one of the decoded size.
  img_desc_init(&d);
  // Probed again from a fresh descriptor, so that the refused call has no influence on this one.
  ASSERT_EQ(img_detect_read(&d, file.data(), file.size()), IMG_GIF);
  uint8_t *buffer = nullptr;
  ASSERT_EQ(img_read_gif_mem(&buffer, file.data(), &d), 1);
  EXPECT_EQ(d.planes, 8);
  EXPECT_EQ(d.image_size, 64u / 8 * 8 * 4);
  BYTES pixels(buffer, buffer + d.image_size);
  mem_free(buffer);
  EXPECT_EQ(imgtest::pixel_index(d, pixels.data(), 63, 3), 255);
  // A big enough buffer of the caller's is used.
  BYTES big(d.image_size);
  given = big.data();
  // The descriptor still holds the 8 planes and 256 bytes of the decode before, which match the
  // buffer. The pointer stays the caller's, so nothing is to be freed.
  ASSERT_EQ(img_read_gif_mem(&given, file.data(), &d), 1);
  EXPECT_EQ(given, big.data());
  EXPECT_TRUE(big == pixels);
}

}  // namespace
