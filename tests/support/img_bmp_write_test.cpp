// Tests of the BMP and ICO writers: header and palette bytes, pixel rows in the Windows
// palette order, round trips through our own readers, and agreement of independent
// decoders (netpbm's bmptopnm for BMP, ImageMagick for ICO) with the pictures written.
#include "support/img_bmp_write.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/img.h"
#include "support/img_bmp.h"
#include "support/mem.h"
#include "tests/support/img_bmp_fixture.h"

namespace {

using bmptest::Bytes;
using bmptest::Rgb;

// A test picture in the interleaved layout with a palette of distinct colours.
struct Picture {
  // Describes the picture; the pixels are in the vector below and are passed to the writers
  // separately.
  IMGDESC d;
  std::vector<uint8_t> pixels;

  // The plane count and size must be set before img_set_layout, which derives image_size, and with
  // it the length of the pixel vector, from them. The picture starts with index 0 everywhere.
  Picture(int planes, int width, int height) {
    img_desc_init(&d);
    d.planes = static_cast<int16_t>(planes);
    d.width = static_cast<uint16_t>(width);
    d.height = static_cast<uint16_t>(height);
    img_set_layout(&d);
    pixels.assign(d.image_size, 0);
    // Deeper pictures get no palette; 8 planes already use 256 entries.
    if (planes > 8) return;
    for (int i = 0; i < (1 << planes); ++i)
      d.palette[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), static_cast<uint8_t>((i * 7) & 255)};
  }
  // Sets each pixel from a function of its place, keeping as many low bits as there are planes. A
  // value of 75 becomes 11 with 4 planes and 1 with one plane.
  void fill(unsigned (*value)(unsigned x, unsigned y)) {
    for (unsigned y = 0; y < d.height; ++y)
      for (unsigned x = 0; x < d.width; ++x)
        bmptest::set_pixel(pixels.data(), d, x, y, value(x, y) & ((1u << d.planes) - 1));
  }
  unsigned at(unsigned x, unsigned y) const { return bmptest::pixel_at(pixels.data(), d, x, y); }
};

// The product term makes the step from one line to the next depend on x, so swapped or shifted
// rows do not look alike. Pixel (10, 6) gives 30 + 30 + 15 = 75.
unsigned pattern(unsigned x, unsigned y) { return x * 3 + y * 5 + (x * y) / 4; }

// Produces a whole file in memory. Passing a null buffer makes the header call allocate one with
// room for the pixels too; it belongs to the caller and goes back through mem_free.
Bytes write_bmp(Picture &p) {
  uint8_t *buffer = nullptr;
  uint32_t header = bmp_write_header(&buffer, &p.d);
  // A header length of 0 means nothing was allocated, so there is nothing to release; callers see
  // an empty file.
  if (!header) return {};
  // Gets the start of the buffer, not the end of the header, so it has to run after the header
  // call, which stores the data offset in the descriptor.
  uint32_t data = bmp_write_pixels(buffer, p.pixels.data(), &p.d, 1);
  Bytes out(buffer, buffer + header + data);
  mem_free(buffer);
  return out;
}

// The icon as the RC output writes it: header, then colour bitmap and an all-zero mask.
Bytes write_icon(Picture &p) {
  IMGDESC &d = p.d;
  d.variant = 0;
  // The colour bitmap alone, without the mask: 32 by 32 pixels of one plane give 4 * 32 = 128
  // bytes. It is set before the header is written.
  d.data_size = bmp_row_stride(d.width, d.planes) * d.height;
  // Room for the largest header: 6 bytes of directory, 16 of entry, 40 of bitmap header and 256
  // palette entries of 4 bytes.
  std::vector<uint8_t> header(62 + 4 * 256);
  uint32_t header_len = img_write_ico_header(header.data(), &d);
  // The mask has one bit a pixel whatever the depth of the colours, in rows padded to 4 bytes.
  uint32_t mask = bmp_row_stride(d.width, 1) * d.height;
  std::vector<uint8_t> body(d.data_size + mask, 0);
  // The body buffer has no header in front, so the rows must start at its first byte.
  d.data_offset = 0;
  img_write_ico_pixels(body.data(), p.pixels.data(), &d);
  Bytes out(header.begin(), header.begin() + header_len);
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

// Checks the fields at their fixed places: directory at 0, entry at 6, bitmap header at 22 and
// palette at 62.
TEST(ImgBmpWrite, MonochromeIconHeader) {
  Picture p(1, 32, 32);
  Bytes ico = write_icon(p);
  ASSERT_EQ(ico.size(), 62u + 8 + 128 + 128);
  EXPECT_EQ(bmptest::get16(&ico[2]), 1u);
  EXPECT_EQ(bmptest::get16(&ico[4]), 1u);
  EXPECT_EQ(ico[6], 32);
  EXPECT_EQ(ico[7], 32);
  EXPECT_EQ(ico[8], 2) << "colour count";
  // The entry counts everything from the bitmap header on, 304 bytes here, whereas the size at
  // offset 42 covers the 128 bytes of the colour bitmap.
  EXPECT_EQ(bmptest::get32(&ico[14]), 40u + 8 + 128 + 128) << "bytes in the image";
  // The image starts right after the 6-byte directory and its single 16-byte entry.
  EXPECT_EQ(bmptest::get32(&ico[18]), 22u);
  EXPECT_EQ(bmptest::get32(&ico[22]), 40u);
  // Twice the picture's 32 lines, because the format counts the mask in the height.
  EXPECT_EQ(bmptest::get32(&ico[30]), 64u) << "colour bitmap and mask";
  EXPECT_EQ(bmptest::get16(&ico[36]), 1u);
  EXPECT_EQ(bmptest::get32(&ico[42]), 128u);
  EXPECT_EQ(bmptest::get32(&ico[54]), 2u);
  // The file's palette is fixed for one plane and does not come from the test picture, whose own
  // entries 0 and 1 are other colours.
  const uint8_t palette[8] = {0, 0, 0, 0, 255, 255, 255, 0};
  EXPECT_EQ(0, std::memcmp(&ico[62], palette, 8)) << "black then white";
  EXPECT_EQ(ico[70], 0xFF) << "a clear picture bit is white, palette index 1";
}

// The count in the entry is a single byte, which cannot hold 256; the full number is in the bitmap
// header at 22 + 32 = 54.
TEST(ImgBmpWrite, ColourCountOfSixteenAndTwoHundredFiftySixColours) {
  Picture p4(4, 16, 16), p8(8, 16, 16);
  Bytes i4 = write_icon(p4), i8 = write_icon(p8);
  EXPECT_EQ(i4[8], 16);
  EXPECT_EQ(i8[8], 0) << "256 colours are stored as 0";
  EXPECT_EQ(bmptest::get32(&i8[54]), 256u);
}

TEST(ImgBmpWrite, FourPlaneIndexFifteenIsWrittenAsNibbleZero) {
  Picture p(4, 8, 2);
  p.fill([](unsigned, unsigned) { return 15u; });
  Bytes bmp = write_bmp(p);
  // Headers, 16 entries of 4 bytes, then two rows of 8 pixels at 4 bytes each.
  ASSERT_EQ(bmp.size(), 54u + 64 + 8);
  EXPECT_EQ(bmptest::get32(&bmp[46]), 16u);
  // Palette entries are stored blue, green, red and a zero byte, hence the reversed order in the
  // comparison.
  const uint8_t *entry0 = &bmp[54];
  EXPECT_EQ(Rgb({entry0[2], entry0[1], entry0[0]}), bmptest::colour_of(p.d, 15)) << "entry 0 is our colour 15";
  for (size_t i = 54 + 64; i < bmp.size(); ++i) EXPECT_EQ(bmp[i], 0) << "byte " << i;
}

// The writer applies the inverse of the reader's 8-bit map: file value 1 is read as index 0, so
// index 0 is written as 1. The picture is left at its initial zeros.
TEST(ImgBmpWrite, EightPlaneIndexZeroIsWrittenAsByteOne) {
  Picture p(8, 4, 1);
  Bytes bmp = write_bmp(p);
  ASSERT_EQ(bmp.size(), 54u + 1024 + 4);
  const uint8_t *entry1 = &bmp[54 + 4];
  EXPECT_EQ(Rgb({entry1[2], entry1[1], entry1[0]}), bmptest::colour_of(p.d, 0)) << "entry 1 is our colour 0";
  for (size_t i = 54 + 1024; i < bmp.size(); ++i) EXPECT_EQ(bmp[i], 1) << "byte " << i;
}

TEST(ImgBmpWrite, HeaderFieldsAndSizes) {
  Picture p(1, 17, 3);
  p.pixels[0] = 0x81;
  p.pixels[1] = 0x42;
  p.pixels[2] = 0x80;
  Bytes bmp = write_bmp(p);
  ASSERT_EQ(bmp.size(), 62u + 12);
  EXPECT_EQ(bmp[0], 'B');
  EXPECT_EQ(bmp[1], 'M');
  EXPECT_EQ(bmptest::get32(&bmp[2]), 74u) << "file size";
  EXPECT_EQ(bmptest::get32(&bmp[10]), 62u) << "header length";
  EXPECT_EQ(bmptest::get32(&bmp[14]), 40u);
  EXPECT_EQ(bmptest::get32(&bmp[18]), 17u);
  EXPECT_EQ(bmptest::get32(&bmp[22]), 3u);
  EXPECT_EQ(bmptest::get16(&bmp[26]), 1u);
  EXPECT_EQ(bmptest::get16(&bmp[28]), 1u);
  EXPECT_EQ(bmptest::get32(&bmp[34]), 12u) << "pixel-data size";
  EXPECT_EQ(bmptest::get32(&bmp[46]), 2u);
  // Writing also updates the descriptor, which then describes the file just produced.
  EXPECT_EQ(p.d.data_offset, 62u);
  EXPECT_EQ(p.d.data_size, 12u);
  EXPECT_EQ(p.d.top_down, 0);
  // 17 pixels: rows of 4 bytes, 3 inverted picture bytes and a 0; line 0 is stored last.
  const uint8_t last_row[4] = {0x7E, 0xBD, 0x7F, 0x00};
  EXPECT_EQ(0, std::memcmp(&bmp[70], last_row, 4));
  const uint8_t first_row[4] = {0xFF, 0xFF, 0xFF, 0x00};
  EXPECT_EQ(0, std::memcmp(&bmp[62], first_row, 4));
}

// A depth can have a header and still no pixel rows: 24 planes give 54 bytes of header and 0 bytes
// of pixels. With no row size the header is refused as well, and the buffer pointer stays null.
TEST(ImgBmpWrite, ChunkyAndOddDepthsWriteNoPixels) {
  Picture p(24, 4, 2);
  uint8_t *buffer = nullptr;
  EXPECT_EQ(bmp_write_header(&buffer, &p.d), 54u) << "24 bits: no palette";
  ASSERT_NE(buffer, nullptr);
  EXPECT_EQ(bmptest::get32(buffer + 46), 0u);
  EXPECT_EQ(bmp_write_pixels(buffer, p.pixels.data(), &p.d, 1), 0u);
  mem_free(buffer);

  for (int planes : {2, 16}) {
    Picture q(planes, 4, 2);
    uint8_t *none = nullptr;
    EXPECT_EQ(bmp_write_header(&none, &q.d), 0u) << planes << " planes have no row size";
    EXPECT_EQ(none, nullptr);
    // The header call allocated nothing here, so the pixel writer is given a local buffer to show
    // that it refuses on its own.
    uint8_t scratch[64] = {};
    EXPECT_EQ(bmp_write_pixels(scratch, q.pixels.data(), &q.d, 0), 0u);
  }
  // A width of 0 gives a row size of 0 and is refused in the same way as an odd depth.
  Picture empty(1, 0, 2);
  uint8_t *none = nullptr;
  EXPECT_EQ(bmp_write_header(&none, &empty.d), 0u) << "no width, no rows";
}

// A pointer that is not null is used as it is: the header goes into the caller's memory and the
// pointer does not change. The caller must then provide the full 118 + 4 bytes.
TEST(ImgBmpWrite, HeaderIntoCallersBuffer) {
  Picture p(4, 3, 1);
  std::vector<uint8_t> buffer(54 + 64 + 4, 0xEE);
  uint8_t *b = buffer.data();
  EXPECT_EQ(bmp_write_header(&b, &p.d), 118u);
  EXPECT_EQ(b, buffer.data());
  EXPECT_EQ(bmp_write_pixels(b, p.pixels.data(), &p.d, 0), 4u);
  EXPECT_EQ(bmptest::get32(&buffer[2]), 122u);
}

// --- round trips through our readers --------------------------------------------------

void expect_round_trip(Picture &p, const Bytes &file, int32_t format) {
  // The decode fills this descriptor and allocates its pixels, which are freed at the end.
  IMGDESC r;
  ASSERT_TRUE(bmptest::decode(r, file, format)) << p.d.planes << " planes";
  ASSERT_EQ(r.width, p.d.width);
  ASSERT_EQ(r.height, p.d.height);
  ASSERT_EQ(r.planes, p.d.planes);
  int wrong = 0;
  for (unsigned y = 0; y < r.height; ++y)
    for (unsigned x = 0; x < r.width; ++x) {
      unsigned got = bmptest::pixel_at(r.pixels, r, x, y), want = p.at(x, y);
      // For one plane the index decides, because the file holds black and white and not the
      // picture's palette. Deeper pictures are compared by colour, so a slip in the renumbering of
      // pixels or palette shows.
      bool same = p.d.planes == 1 ? got == want : bmptest::colour_of(r, got) == bmptest::colour_of(p.d, want);
      if (!same && wrong++ < 5)
        ADD_FAILURE() << p.d.planes << " planes, pixel " << x << "," << y << ": index " << got << " read back for "
                      << want;
    }
  std::free(r.pixels);
}

TEST(ImgBmpWriteRoundTrip, BitmapsReadBackToTheSamePixels) {
  for (int planes : {1, 4, 8})
    for (int width : {1, 17, 40}) {
      // Widths 1 and 17 leave a nearly empty last group of 16 pixels and need row padding; 40 ends
      // in the middle of a group.
      Picture p(planes, width, 7);
      p.fill(pattern);
      Bytes bmp = write_bmp(p);
      ASSERT_FALSE(bmp.empty());
      expect_round_trip(p, bmp, IMG_WINDOWS_BITMAP);
    }
}

// Our ICO reader takes icons of 2 to 16 colours; 256-colour icons are checked by the
// independent decoder below.
TEST(ImgBmpWriteRoundTrip, IconsReadBackToTheSamePixels) {
  for (int planes : {1, 4})
    for (int size : {16, 32, 48}) {
      // At one plane, sizes 16 and 48 have rows of 2 and 6 bytes that need padding, while 32 fills
      // its 4 bytes exactly.
      Picture p(planes, size, size);
      p.fill(pattern);
      expect_round_trip(p, write_icon(p), IMG_WINDOWS_ICON);
    }
}

// --- independent decoders -------------------------------------------------------------

Rgb expected_colour(const Picture &p, unsigned x, unsigned y) {
  unsigned index = p.at(x, y);
  // One plane is written with a fixed black and white palette, a set bit being black, so the
  // picture's own entries do not apply.
  if (p.d.planes == 1) return index ? Rgb{0, 0, 0} : Rgb{255, 255, 255};
  return bmptest::colour_of(p.d, index);
}

void expect_decoder_agrees(const Picture &p, const bmptest::Pnm &ref, const std::string &what) {
  // A differing size ends the check here, before the reference is read at coordinates it may not
  // have.
  ASSERT_EQ(ref.width, p.d.width) << what;
  ASSERT_EQ(ref.height, p.d.height) << what;
  int wrong = 0;
  for (unsigned y = 0; y < p.d.height; ++y)
    for (unsigned x = 0; x < p.d.width; ++x) {
      Rgb want = expected_colour(p, x, y), got = ref.at(x, y);
      if (!(want == got) && wrong++ < 5)
        ADD_FAILURE() << what << ": pixel " << x << "," << y << " decodes to (" << int(got.r) << "," << int(got.g)
                      << "," << int(got.b) << "), written as (" << int(want.r) << "," << int(want.g) << ","
                      << int(want.b) << ")";
    }
}

TEST(ImgBmpWriteIndependent, BmptopnmReadsOurBitmaps) {
  std::string bmptopnm = bmptest::find_tool({"/usr/bin/bmptopnm", "/usr/local/bin/bmptopnm"});
  if (bmptopnm.empty()) GTEST_SKIP() << "netpbm's bmptopnm is not installed (Debian package netpbm)";
  TempDir dir{"varn-bmp-"};
  ASSERT_TRUE(dir.made());
  for (int planes : {1, 4, 8})
    for (int width : {1, 17, 40}) {
      Picture p(planes, width, 9);
      p.fill(pattern);
      std::string what = std::to_string(planes) + " planes, " + std::to_string(width) + " wide";
      // Plane count and width are part of the name, so no case overwrites another's file.
      std::string bmp = dir.at("w" + std::to_string(planes) + "-" + std::to_string(width) + ".bmp");
      ASSERT_TRUE(bmptest::write_file(bmp, write_bmp(p)));
      ASSERT_EQ(bmptest::run_program({bmptopnm, bmp}, bmp + ".pnm"), 0) << "bmptopnm refused " << what;
      bmptest::Pnm ref;
      ASSERT_TRUE(bmptest::parse_pnm(bmptest::read_file(bmp + ".pnm"), ref)) << what;
      expect_decoder_agrees(p, ref, what);
    }
}

TEST(ImgBmpWriteIndependent, ImageMagickReadsOurIcons) {
  TempDir dir{"varn-bmp-"};
  ASSERT_TRUE(dir.made());
  // Needs the temporary directory, which is why that is created before the test may be skipped.
  std::string convert = bmptest::find_imagemagick(dir);
  if (convert.empty()) GTEST_SKIP() << "ImageMagick's convert is not installed (Debian package imagemagick)";
  for (int planes : {1, 4, 8})
    for (int size : {16, 32}) {
      Picture p(planes, size, size);
      p.fill(pattern);
      std::string what = std::to_string(planes) + " planes, " + std::to_string(size) + " pixels";
      std::string ico = dir.at("i" + std::to_string(planes) + "-" + std::to_string(size) + ".ico");
      ASSERT_TRUE(bmptest::write_file(ico, write_icon(p)));
      std::string ppm = ico + ".ppm";
      // Asks for 8 bits a part and PPM on standard output, which is caught in the file. The
      // all-zero mask makes the icon fully opaque, so the colours come through unmixed.
      ASSERT_EQ(bmptest::run_program({convert, ico, "-depth", "8", "ppm:-"}, ppm), 0) << "convert refused " << what;
      bmptest::Pnm ref;
      ASSERT_TRUE(bmptest::parse_pnm(bmptest::read_file(ppm), ref)) << what;
      expect_decoder_agrees(p, ref, what);
    }
}

}  // namespace
