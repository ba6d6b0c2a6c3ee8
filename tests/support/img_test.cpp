// Tests of the picture descriptor: initial state, layout arithmetic and its limits, default
// palettes, palette conversions, plane separation and the detection chain.
#include "support/img.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/mem.h"
#include "tests/support/img_bmp_fixture.h"

namespace {

using bmptest::Rgb;

// Turns a palette entry into the fixture's colour type, so one comparison covers red, green and
// blue.
Rgb rgb(const IMG_RGB &c) { return {c.red, c.green, c.blue}; }

TEST(ImgDesc, InitDescribesBlankMonochromeScreen) {
  IMGDESC d;
  // Filling the descriptor with a non-zero pattern shows that the initialisation itself writes the
  // checked fields; on zeroed memory a forgotten null or 0 would pass unseen.
  std::memset(&d, 0x5A, sizeof d);
  img_desc_init(&d);
  EXPECT_EQ(d.planes, 1);
  EXPECT_EQ(d.width, 640);
  EXPECT_EQ(d.height, 400);
  // 640 pixels at one bit are 80 bytes, times 400 lines gives the 32000 below. The width in the
  // mfdb counts 16-bit words, hence 640 / 16 = 40.
  EXPECT_EQ(d.line_bytes, 80);
  EXPECT_EQ(d.image_size, 32000u);
  EXPECT_EQ(d.pattern_length, 2);
  EXPECT_EQ(d.top_down, 1);
  EXPECT_EQ(d.unsupported, 0);
  EXPECT_EQ(d.pixels, nullptr);
  EXPECT_EQ(d.file_name[0], '\0');
  EXPECT_EQ(d.format_id, 0);
  EXPECT_EQ(d.mark_w, 0);
  EXPECT_EQ(d.mfdb.fd_wdwidth, 40);
  EXPECT_EQ(d.mfdb.fd_nplanes, 1);
  EXPECT_EQ(rgb(d.palette[0]), (Rgb{255, 255, 255})) << "colour 0 must be white";
  EXPECT_EQ(rgb(d.palette[1]), (Rgb{0, 0, 0})) << "colour 1 must be black";
}

TEST(ImgDesc, FreeReleasesBufferAndIgnoresNull) {
  IMGDESC d;
  img_desc_init(&d);
  // The buffer comes from mem_alloc, since img_desc_free releases it and the descriptor owns it
  // from here on.
  d.pixels = static_cast<uint8_t *>(mem_alloc(100));
  img_desc_free(&d);
  EXPECT_EQ(d.pixels, nullptr);
  // Works because the first call cleared the pointer; otherwise the same block would be freed
  // twice.
  img_desc_free(&d);
  img_desc_free(nullptr);
}

TEST(ImgLayout, ComputesLineBytesImageSizeAndMfdb) {
  IMGDESC d;
  img_desc_init(&d);
  // 17 is one pixel more than a 16-bit word holds, so the line must round up to two words, or 4
  // bytes. With 3 lines and 4 planes the picture takes 4 x 3 x 4 = 48 bytes.
  d.width = 17;
  d.height = 3;
  d.planes = 4;
  img_set_layout(&d);
  EXPECT_EQ(d.line_bytes, 4);
  EXPECT_EQ(d.image_size, 4u * 3 * 4);
  // The value differs from line_bytes times height, which is 12 here, so the two must not be
  // exchanged.
  EXPECT_EQ(img_plane_size(&d), 16);
  EXPECT_EQ(d.mfdb.fd_w, 17);
  EXPECT_EQ(d.mfdb.fd_h, 3);
  EXPECT_EQ(d.mfdb.fd_wdwidth, 2);
  EXPECT_EQ(d.mfdb.fd_stand, 0);
  EXPECT_EQ(d.mfdb.fd_nplanes, 4);
  EXPECT_EQ(d.unsupported, 0);
}

// A layout that is empty or would need a huge (or, in 32 bits, wrapped) buffer is marked
// unsupported, so no decoder runs on it.
TEST(ImgLayout, EmptyOrOversizedPictureIsUnsupported) {
  // The last two 8-plane cases sit on the limit: 2048 bytes x 16384 lines x 8 planes is 2^28 and
  // passes, and one more line fails. At 65535 x 65535 x 32 the size is 2^34 - 2^18, which does not
  // fit in 32 bits.
  struct Case {
    uint16_t width, height;
    int16_t planes;
    int unsupported;
  } cases[] = {
      {0, 10, 1, 1},        {10, 0, 1, 1},        {10, 10, 0, 1},       {10, 10, -3, 1}, {65535, 65535, 32, 1},
      {65535, 65535, 1, 1}, {16384, 16385, 8, 1}, {16384, 16384, 8, 0}, {1, 1, 1, 0},
  };
  for (const Case &c : cases) {
    IMGDESC d;
    img_desc_init(&d);
    d.width = c.width;
    d.height = c.height;
    d.planes = c.planes;
    img_set_layout(&d);
    EXPECT_EQ(d.unsupported, c.unsupported) << c.width << "x" << c.height << "x" << c.planes;
    // Holds for the rejected cases too, so an unsupported descriptor does not carry a huge size.
    EXPECT_LE(d.image_size, IMG_MAX_IMAGE_SIZE);
    if (!c.unsupported) {
      EXPECT_EQ(d.image_size, uint32_t(d.line_bytes) * c.height * c.planes);
    }
  }
}

TEST(ImgLayout, ByFormatNormalisesPlanes) {
  // The same count can end differently by format: 2 planes stay 2 for the Degas and Imagic medium
  // ids but become 4 for GIF, and 24 stays 24 for a Windows bitmap. For GIF, 3 rises to 4, 5 and 7
  // to 8, 15 to 16, and 0 counts as 8.
  struct Case {
    int16_t planes;
    int32_t format;
    int16_t expect;
  } cases[] = {
      {1, IMG_GIF, 1},
      {24, IMG_WINDOWS_BITMAP, 24},
      {32, IMG_WINDOWS_BITMAP, 32},
      {2, IMG_DEGAS_MEDIUM, 2},
      {2, IMG_IMAGIC_MEDIUM, 2},
      {2, IMG_GIF, 4},
      {3, IMG_GIF, 4},
      {4, IMG_GIF, 4},
      {15, IMG_GIF, 16},
      {16, IMG_GIF, 16},
      {5, IMG_GIF, 8},
      {7, IMG_GIF, 8},
      {8, IMG_GIF, 8},
      {0, IMG_GIF, 8},
  };
  for (const Case &c : cases) {
    IMGDESC d;
    img_desc_init(&d);
    d.width = 32;
    d.height = 2;
    d.planes = c.planes;
    d.format_id = c.format;
    img_set_layout_by_format(&d);
    EXPECT_EQ(d.planes, c.expect) << "planes " << c.planes << " of format " << c.format;
    // The size must follow from the adjusted count: 3 GIF planes give 4 x 2 x 4 = 32 bytes, not
    // 24.
    EXPECT_EQ(d.image_size, 4u * 2 * c.expect);
  }
}

TEST(ImgLayout, StScreenLayoutAndResolutions) {
  // The plane count goes in and the screen size comes out. A count without a screen mode of its
  // own, such as 3, gets the 640 x 400 of monochrome.
  struct Case {
    int16_t planes;
    uint16_t width, height;
  } cases[] = {{4, 320, 200}, {2, 640, 200}, {8, 640, 480}, {1, 640, 400}, {3, 640, 400}};
  for (const Case &c : cases) {
    IMGDESC d;
    img_desc_init(&d);
    d.planes = c.planes;
    img_st_screen_layout(&d);
    EXPECT_EQ(d.width, c.width) << c.planes;
    EXPECT_EQ(d.height, c.height) << c.planes;
    EXPECT_EQ(d.found_width, c.width);
    EXPECT_EQ(d.found_height, c.height);
  }
  // The result feeds the layout above: resolution 1 gives 2 planes, which stand for 640 x 200. The
  // unknown resolution 7 falls back to 1 plane.
  EXPECT_EQ(img_st_rez_to_planes(0), 4);
  EXPECT_EQ(img_st_rez_to_planes(1), 2);
  EXPECT_EQ(img_st_rez_to_planes(2), 1);
  EXPECT_EQ(img_st_rez_to_planes(3), 8);
  EXPECT_EQ(img_st_rez_to_planes(7), 1);
}

TEST(ImgPalette, DefaultPalettes) {
  IMG_RGB pal[256];
  img_default_palette(pal, 1);
  EXPECT_EQ(rgb(pal[0]), (Rgb{255, 255, 255}));
  EXPECT_EQ(rgb(pal[1]), (Rgb{0, 0, 0}));

  img_default_palette(pal, 2);
  EXPECT_EQ(rgb(pal[0]), (Rgb{255, 255, 255}));
  EXPECT_EQ(rgb(pal[1]), (Rgb{255, 0, 0}));
  EXPECT_EQ(rgb(pal[2]), (Rgb{0, 255, 0}));
  // Black belongs in the last entry, which is 3 here, 15 for four planes and 255 for eight.
  EXPECT_EQ(rgb(pal[3]), (Rgb{0, 0, 0})) << "the last of four colours must be black";

  img_default_palette(pal, 4);
  EXPECT_EQ(rgb(pal[7]), (Rgb{204, 204, 204}));
  EXPECT_EQ(rgb(pal[14]), (Rgb{0, 136, 136}));
  EXPECT_EQ(rgb(pal[15]), (Rgb{0, 0, 0}));

  img_default_palette(pal, 8);
  // Entries 16 to 31 are a grey ramp from 253 down to 0 in 15 steps. Entry 23 is seven steps down:
  // 253 x 8 / 15 is about 134.9, stored as 135.
  EXPECT_EQ(rgb(pal[16]), (Rgb{253, 253, 253}));
  EXPECT_EQ(rgb(pal[23]), (Rgb{135, 135, 135}));
  EXPECT_EQ(rgb(pal[31]), (Rgb{0, 0, 0}));
  // First ring (top 253, 90 entries from 32), then tops 185 (66), 118 (42), 67 (24).
  EXPECT_EQ(rgb(pal[32]), (Rgb{253, 0, 0}));
  // A ring has six sides, so 90 entries make 15 a side. Blue has climbed to the top after 15
  // steps, at 32 + 15 = 47, and from 48 on red falls.
  EXPECT_EQ(rgb(pal[47]), (Rgb{253, 0, 253}));
  EXPECT_EQ(rgb(pal[48]), (Rgb{236, 0, 253}));
  // The ring stops one step before it would repeat its first colour, so green is 16 and not yet 0.
  EXPECT_EQ(rgb(pal[121]), (Rgb{253, 16, 0})) << "last entry of the first ring";
  // Ring starts add up from the lengths: 32 + 90 = 122, then + 66 = 188, + 42 = 230, and + 24 =
  // 254, where the closing near-white and black sit.
  EXPECT_EQ(rgb(pal[122]), (Rgb{185, 0, 0}));
  EXPECT_EQ(rgb(pal[188]), (Rgb{118, 0, 0}));
  EXPECT_EQ(rgb(pal[230]), (Rgb{67, 0, 0}));
  EXPECT_EQ(rgb(pal[253]), (Rgb{67, 16, 0}));
  EXPECT_EQ(rgb(pal[254]), (Rgb{253, 253, 253}));
  EXPECT_EQ(rgb(pal[255]), (Rgb{0, 0, 0}));
}

TEST(ImgPalette, AtariPaletteWords) {
  // Big-endian words with one 4-bit field per colour: 0x0777, 0x0FFF, 0x0700, 0x0070, 0x0007 and
  // 0x0888. The bytes not listed are 0, which makes the remaining entries black.
  const uint8_t words[32] = {0x07, 0x77, 0x0F, 0xFF, 0x07, 0x00, 0x00, 0x70, 0x00, 0x07, 0x08, 0x88};
  IMG_RGB pal[16];
  img_st_pal_to_rgb(pal, words);
  // The low three bits of a field count double and its top bit counts one, all times 16: 7 gives
  // 14 x 16 = 224, 15 gives 15 x 16 = 240, and 8 gives 1 x 16 = 16.
  EXPECT_EQ(rgb(pal[0]), (Rgb{224, 224, 224}));
  EXPECT_EQ(rgb(pal[1]), (Rgb{240, 240, 240}));
  EXPECT_EQ(rgb(pal[2]), (Rgb{224, 0, 0}));
  EXPECT_EQ(rgb(pal[3]), (Rgb{0, 224, 0}));
  EXPECT_EQ(rgb(pal[4]), (Rgb{0, 0, 224}));
  EXPECT_EQ(rgb(pal[5]), (Rgb{16, 16, 16})) << "the top bit of a field is the extra low bit";
  EXPECT_EQ(rgb(pal[6]), (Rgb{0, 0, 0}));
}

TEST(ImgPalette, ByteToVdiRisesAndConvertsBack) {
  struct Case {
    // The scale is 1000 / 255, but the table follows no plain rounding: 7 is 27.45 and gives 28,
    // while 43 is 168.6 and gives 168. Keep the exact values, because the way back depends on
    // them.
    uint8_t byte;
    int16_t vdi;
  } cases[] = {{0, 0}, {1, 4}, {7, 28}, {11, 43}, {43, 168}, {75, 294}, {128, 501}, {254, 996}, {255, 1000}};
  for (const Case &c : cases) EXPECT_EQ(img_8bit_to_vdi(c.byte), c.vdi) << "byte " << int(c.byte);
  // The counter is an int because a uint8_t would wrap at 255 and never end the loop. Strictly
  // rising values keep the 256 bytes distinct, which the way back needs.
  for (int b = 0; b < 256; ++b) {
    int16_t v = img_8bit_to_vdi(static_cast<uint8_t>(b));
    if (b > 0) {
      EXPECT_GT(v, img_8bit_to_vdi(static_cast<uint8_t>(b - 1)));
    }
    // The conversion works in place on three words, so one value fills the whole triple.
    int16_t triple[3] = {v, v, v};
    img_rgb_vdi_to_rgb8(triple);
    EXPECT_EQ(triple[0], b) << "vdi " << v << " does not convert back";
  }
  int16_t half[3] = {500, 1000, 0};
  img_rgb_vdi_to_rgb8(half);
  // 500 is 127.5 on the byte scale and gives 127; byte 128 corresponds to 501 in the table above.
  EXPECT_EQ(half[0], 127);
  EXPECT_EQ(half[1], 255);
  EXPECT_EQ(half[2], 0);
}

TEST(ImgPalette, PaletteVdiRoundTripWithExtraWords) {
  IMG_RGB pal[3] = {{255, 0, 7}, {128, 43, 11}, {1, 254, 75}};
  // One extra word goes behind each colour's three, so 3 colours take 3 x 4 = 12 words and the
  // extras land at 3, 7 and 11. Without them the colours are packed into 9 words.
  const int16_t extra[3] = {10, 11, 12};
  int16_t vdi[12];
  int16_t *end = img_pal_rgb8_to_vdi(vdi, pal, 3, extra);
  EXPECT_EQ(end, vdi + 12);
  EXPECT_EQ(vdi[0], 1000);
  EXPECT_EQ(vdi[3], 10);
  EXPECT_EQ(vdi[7], 11);
  EXPECT_EQ(img_pal_rgb8_to_vdi(vdi, pal, 3, nullptr), vdi + 9);

  IMG_RGB back[3] = {};
  int16_t with_extra[12];
  img_pal_rgb8_to_vdi(with_extra, pal, 3, extra);
  // The last argument is the distance in words from one colour to the next: 4 steps over the extra
  // word.
  img_pal_vdi_to_rgb8(back, with_extra, 3, 4);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(rgb(back[i]), rgb(pal[i])) << "entry " << i;

  IMG_RGB untouched[1] = {{1, 2, 3}};
  img_pal_vdi_to_rgb8(untouched, with_extra, 0, 4);
  EXPECT_EQ(rgb(untouched[0]), (Rgb{1, 2, 3})) << "a count of 0 changes nothing";
}

TEST(ImgPlanes, InterleavedToSeparatePlanes) {
  // 32 pixels wide, 2 lines, 2 planes: words w(line, group, plane).
  std::vector<uint8_t> src;
  for (int y = 0; y < 2; ++y)
    for (int g = 0; g < 2; ++g)
      for (int k = 0; k < 2; ++k) {
        src.push_back(static_cast<uint8_t>(0x10 * y + 4 * g + k));
        src.push_back(0xA0);
      }
  // 0xEE does not occur in the source, so a byte that was never written stands out.
  std::vector<uint8_t> dst(src.size(), 0xEE);
  img_interleaved_to_planes(dst.data(), src.data(), 32, 2, 2);
  // Plane 0: line 0 groups 0, 1; line 1 groups 0, 1; then plane 1 likewise.
  const uint8_t expect[] = {0x00, 0xA0, 0x04, 0xA0, 0x10, 0xA0, 0x14, 0xA0,
                            0x01, 0xA0, 0x05, 0xA0, 0x11, 0xA0, 0x15, 0xA0};
  EXPECT_EQ(std::vector<uint8_t>(dst.begin(), dst.end()), std::vector<uint8_t>(expect, expect + 16));

  std::vector<uint8_t> mono(8, 0);
  const uint8_t pic[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  // 20 pixels round up to two words, so two lines take 8 bytes. With a single plane there is
  // nothing to separate, and the bytes keep their order.
  img_interleaved_to_planes(mono.data(), pic, 20, 2, 1);
  EXPECT_EQ(mono, std::vector<uint8_t>(pic, pic + 8));

  std::vector<uint8_t> none(8, 0xEE);
  img_interleaved_to_planes(none.data(), pic, 16, 1, 3);
  EXPECT_EQ(none, std::vector<uint8_t>(8, 0xEE)) << "three planes copy nothing";
}

// Unknown ids must give an empty string and not null, which EXPECT_STREQ tells apart; callers can
// then print the result untested.
TEST(ImgFormats, NamesByFormatId) {
  EXPECT_STREQ(img_format_name(IMG_DEGAS_LOW), "Degas");
  EXPECT_STREQ(img_format_name(IMG_ATARI_SCREEN), "Atari Screen format");
  EXPECT_STREQ(img_format_name(IMG_WINDOWS_ICON), "Windows Icon");
  EXPECT_STREQ(img_format_name(214), "");
  EXPECT_STREQ(img_format_name(IMG_WINDOWS_BITMAP), "Windows Bitmap");
  EXPECT_STREQ(img_format_name(IMG_PORTABLE_BITMAP), "Portable Bitmap");
  EXPECT_STREQ(img_format_name(IMG_PNG), "PNG");
  EXPECT_STREQ(img_format_name(0), "");
  EXPECT_STREQ(img_format_name(222), "");
}

TEST(ImgDetect, RecordsFileSizeAndFoundValues) {
  bmptest::BmpSpec s;
  s.width = 20;
  s.height = 3;
  s.bits = 4;
  s.palette.assign(16, Rgb{1, 2, 3});
  // 20 pixels of 4 bits are 10 bytes, and BMP rows are padded to a multiple of 4, which makes 12.
  s.pixels.assign(12 * 3, 0);
  bmptest::Bytes file = bmptest::make_bmp(s);
  IMGDESC d;
  img_desc_init(&d);
  EXPECT_EQ(img_detect_read(&d, file.data(), file.size()), IMG_WINDOWS_BITMAP);
  EXPECT_EQ(d.file_size, file.size());
  EXPECT_EQ(d.found_planes, 4);
  EXPECT_EQ(d.found_width, 20);
  EXPECT_EQ(d.found_height, 3);
}

TEST(ImgDetect, UnknownDataGivesZero) {
  const uint8_t junk[40] = {'X', 'Y', 1, 2, 3};
  IMGDESC d;
  img_desc_init(&d);
  EXPECT_EQ(img_detect_read(&d, junk, sizeof junk), 0);
  EXPECT_EQ(d.format_id, 0);
  // A length of 0 must be refused even though the pointer is valid.
  EXPECT_EQ(img_detect_read(&d, junk, 0), 0);
}

// A BMP probe that reaches its format id and then rejects must not leave that id behind.
TEST(ImgDetect, RejectedProbeLeavesNoFormatId) {
  bmptest::BmpSpec s;
  s.width = 0;  // no row size: rejected after the id was set
  s.palette.assign(2, Rgb{0, 0, 0});
  bmptest::Bytes file = bmptest::make_bmp(s);
  IMGDESC d;
  img_desc_init(&d);
  EXPECT_EQ(img_detect_read(&d, file.data(), file.size()), 0);
  EXPECT_EQ(d.format_id, 0);
}

}  // namespace

namespace {

// Makes an IFF picture whose chunk lengths agree with the requested total. The total must be at
// least 48, the bytes in front of the body data; below that the unsigned subtraction for the body
// length would wrap.
bmptest::Bytes iff_of_size(size_t total) {
  auto be32 = [](bmptest::Bytes &b, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) b.push_back(static_cast<uint8_t>(v >> s));
  };
  bmptest::Bytes b = {'F', 'O', 'R', 'M'};
  be32(b, static_cast<uint32_t>(total - 8));
  for (char c : std::string("ILBMBMHD")) b.push_back(static_cast<uint8_t>(c));
  be32(b, 20);
  // In big-endian order the header gives 0x0140 x 0x00C8, or 320 x 200 pixels, with 4 planes and
  // no compression.
  const uint8_t bmhd[20] = {0x01, 0x40, 0x00, 0xC8, 0, 0, 0, 0, 4, 0, 0, 0, 0, 0, 10, 11, 0x01, 0x40, 0x00, 0xC8};
  b.insert(b.end(), bmhd, bmhd + 20);
  for (char c : std::string("BODY")) b.push_back(static_cast<uint8_t>(c));
  // 44 bytes are written by now and the length field adds 4, so a total of 32000 leaves a body of
  // 31952. The resize below supplies it as zeros.
  be32(b, static_cast<uint32_t>(total - b.size() - 4));
  b.resize(total, 0);
  return b;
}

// The size-based probes take any content of their size, so the probes that check a
// signature must come first in the chain.
TEST(ImgDetect, SignatureProbesRunBeforeSizeProbes) {
  bmptest::BmpSpec s;
  s.width = 16;
  s.height = 2;
  s.palette = {{255, 255, 255}, {0, 0, 0}};
  s.pixels.assign(8, 0);
  bmptest::Bytes padded_bmp = bmptest::make_bmp(s);
  // Padding gives the BMP the size the raw screen probe goes by. The third case proves that this
  // size is enough for that probe, so the first two pass through the order of the chain alone.
  padded_bmp.resize(32000, 0);
  struct Case {
    const char *what;
    bmptest::Bytes file;
    int32_t format;
  } cases[] = {
      {"a complete IFF ILBM of 32000 bytes", iff_of_size(32000), IMG_IFF},
      {"a BMP padded to 32000 bytes", padded_bmp, IMG_WINDOWS_BITMAP},
      {"32000 bytes no other probe takes", bmptest::Bytes(32000, 0x11), IMG_ATARI_SCREEN},
  };
  for (const Case &c : cases) {
    // A fresh descriptor for each case keeps one detection from colouring the next.
    IMGDESC d;
    img_desc_init(&d);
    EXPECT_EQ(img_detect_read(&d, c.file.data(), c.file.size()), c.format) << c.what;
    EXPECT_EQ(d.found_width, d.width) << c.what;
    EXPECT_EQ(d.unsupported, 0) << c.what;
  }
}

// The BMP probe marks two planes unsupported and then rejects the missing width; the raw
// screen that accepts the file must not inherit that mark.
TEST(ImgDetect, RejectingProbeLeavesNoUnsupportedMark) {
  bmptest::BmpSpec s;
  s.width = 0;
  s.planes = 2;
  bmptest::Bytes file = bmptest::make_bmp(s);
  file.resize(32000, 0);
  IMGDESC d;
  img_desc_init(&d);
  // The mark matters only if the raw screen accepted the file, hence ASSERT. A mark left over here
  // would make decode_file refuse a picture it can decode.
  ASSERT_EQ(img_detect_read(&d, file.data(), file.size()), IMG_ATARI_SCREEN);
  EXPECT_EQ(d.unsupported, 0);
}

}  // namespace
