// Tests of the ICO reader: what the probe of the first icon image accepts and rejects, the
// height of colour bitmap and mask, and decoding through the BMP decoder.
#include "support/img_ico.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "support/img.h"
#include "support/img_bmp.h"
#include "tests/support/img_bmp_fixture.h"

namespace {

using bmptest::Bytes;
using bmptest::IcoSpec;
using bmptest::Rgb;

// A line of 32 pixels at 1 bit is 4 bytes, so 32 lines take 128 bytes for the colour bitmap and as
// many again for the mask. Colour 0 is black and colour 1 white, which the inversion test depends
// on.
IcoSpec mono_icon() {
  IcoSpec s;
  s.palette = {{0, 0, 0}, {255, 255, 255}};
  s.pixels.assign(32 * 4 * 2, 0);
  return s;
}

// Lines are 16 bytes at 4 bits per pixel, giving 512 bytes of colour bitmap followed by 128 bytes
// of 1-bit mask. Red and green both depend on the index, so no two of the 16 colours are equal and
// a wrong index shows as a wrong colour.
IcoSpec colour_icon() {
  IcoSpec s;
  s.dir_colours = 16;
  s.bits = 4;
  for (int i = 0; i < 16; ++i) s.palette.push_back({static_cast<uint8_t>(i * 16), static_cast<uint8_t>(i), 99});
  s.pixels.assign(32 * 16 + 32 * 4, 0);
  return s;
}

TEST(ImgIcoProbe, ReadsTheFirstImage) {
  IcoSpec s = mono_icon();
  Bytes file = bmptest::make_ico(s);
  IMGDESC d;
  img_desc_init(&d);
  ASSERT_EQ(img_detect_read(&d, file.data(), file.size()), IMG_WINDOWS_ICON);
  EXPECT_EQ(d.width, 32);
  EXPECT_EQ(d.height, 32) << "a stored height of 64 counts colour bitmap and mask";
  EXPECT_EQ(d.planes, 1);
  // 6 bytes of file header and 16 of directory entry make 22, then come the 40-byte bitmap header
  // and two palette entries of 4 bytes.
  EXPECT_EQ(d.data_offset, 22u + 40 + 8);
  // Only the colour bitmap counts, 4 bytes * 32 lines; the mask behind it is left out.
  EXPECT_EQ(d.data_size, 128u);
  EXPECT_EQ(d.top_down, 0);
  EXPECT_EQ(d.unsupported, 0);
}

// The cases vary an icon in two ways: through the spec before the file is built, or by patching
// the finished bytes. The patches use fixed places: 18 is the image offset in the first directory
// entry, 22 the size field of the bitmap header and 26 its width. An offset of 21 would lie inside
// the directory, which ends at 22. For 256 lines the directory stores height 0 and the bitmap
// header 512.
TEST(ImgIcoProbe, AcceptsRejectsAndMarksUnsupported) {
  // Unsupported means that the probe still returns 1 and fills in the descriptor, but sets its
  // unsupported flag.
  enum Want { Reject, Accept, Unsupported };
  struct Case {
    const char *what;
    IcoSpec spec;
    void (*patch)(Bytes &);
    Want want;
    uint16_t height;
  };
  // The spec is taken by value, so the change affects only the copy that goes into the table.
  auto with = [](IcoSpec s, void (*change)(IcoSpec &)) {
    change(s);
    return s;
  };
  // clang-format off
  std::vector<Case> cases = {
      {"mono icon", mono_icon(), nullptr, Accept, 32},
      {"16-colour icon", colour_icon(), nullptr, Accept, 32},
      {"cursor", with(mono_icon(), [](IcoSpec& s) { s.type = 2; }), nullptr, Accept, 32},
      {"8 colours", with(colour_icon(), [](IcoSpec& s) { s.dir_colours = 8; s.palette.resize(8); }), nullptr, Accept, 32},
      {"fifteen images", with(mono_icon(), [](IcoSpec& s) { s.count = 15; }), nullptr, Accept, 32},
      {"height not doubled", with(mono_icon(), [](IcoSpec& s) { s.height = 32; }), nullptr, Accept, 32},
      {"256 pixels high", with(mono_icon(), [](IcoSpec& s) { s.dir_height = 0; s.height = 512; s.pixels.assign(512 * 4, 0); }),
       nullptr, Accept, 256},
      {"colour count 0 (256 colours)", with(mono_icon(), [](IcoSpec& s) { s.dir_colours = 0; }), nullptr, Reject, 0},
      {"colour count 4", with(mono_icon(), [](IcoSpec& s) { s.dir_colours = 4; }), nullptr, Reject, 0},
      {"type 3", with(mono_icon(), [](IcoSpec& s) { s.type = 3; }), nullptr, Reject, 0},
      {"no images", with(mono_icon(), [](IcoSpec& s) { s.count = 0; }), nullptr, Reject, 0},
      {"sixteen images", with(mono_icon(), [](IcoSpec& s) { s.count = 16; }), nullptr, Reject, 0},
      {"16 bits", with(mono_icon(), [](IcoSpec& s) { s.bits = 16; }), nullptr, Reject, 0},
      {"two planes", with(mono_icon(), [](IcoSpec& s) { s.planes = 2; }), nullptr, Unsupported, 32},
      {"compressed", with(mono_icon(), [](IcoSpec& s) { s.compression = 1; }), nullptr, Unsupported, 32},
      {"more colours used than listed",
       with(colour_icon(), [](IcoSpec& s) { s.colours_used = 20; s.palette.resize(20); }), nullptr, Reject, 0},
      {"reserved word set", mono_icon(), [](Bytes& b) { b[0] = 1; }, Reject, 0},
      {"image offset 21", mono_icon(), [](Bytes& b) { bmptest::set32(b, 18, 21); }, Reject, 0},
      {"image offset beyond the file", mono_icon(), [](Bytes& b) { bmptest::set32(b, 18, 0xFFFFFFF0); }, Reject, 0},
      {"unknown header size", mono_icon(), [](Bytes& b) { bmptest::set32(b, 22, 44); }, Reject, 0},
      {"mask cut off", mono_icon(), [](Bytes& b) { b.resize(b.size() - 1); }, Reject, 0},
      {"too short", mono_icon(), [](Bytes& b) { b.resize(33); }, Reject, 0},
      {"zero width", mono_icon(), [](Bytes& b) { bmptest::set32(b, 26, 0); }, Reject, 0},
      {"huge width", mono_icon(), [](Bytes& b) { bmptest::set32(b, 26, 0xFFFF); }, Reject, 0},
  };
  // clang-format on
  for (Case &c : cases) {
    Bytes file = bmptest::make_ico(c.spec);
    if (c.patch) c.patch(file);
    IMGDESC d;
    img_desc_init(&d);
    int got = img_read_ico(&d, file.data(), file.size());
    if (c.want == Reject) {
      EXPECT_EQ(got, 0) << c.what << " must be rejected";
      continue;
    }
    ASSERT_EQ(got, 1) << c.what << " must be accepted";
    EXPECT_EQ(d.format_id, IMG_WINDOWS_ICON) << c.what;
    EXPECT_EQ(d.height, c.height) << c.what;
    EXPECT_EQ(d.unsupported, c.want == Unsupported ? 1 : 0) << c.what;
    // The sum is formed in 64 bits, since in 32 bits a large offset could wrap and pass the
    // comparison.
    EXPECT_LE(uint64_t(d.data_offset) + d.data_size, file.size()) << c.what;
  }
}

TEST(ImgIcoDecode, ColourIconKeepsColoursAndIgnoresTheMask) {
  IcoSpec s = colour_icon();
  // Stored rows of 16 bytes, last picture line first; the mask below is all ones.
  for (unsigned r = 0; r < 32; ++r)
    for (unsigned x = 0; x < 32; ++x)
      s.pixels[r * 16 + x / 2] |= static_cast<uint8_t>(((x + r) % 16) << (x & 1 ? 0 : 4));
  // The mask starts right behind the 512 bytes of colour bitmap. With each bit set, any use of it
  // would disturb the colours compared below.
  std::memset(s.pixels.data() + 32 * 16, 0xFF, 32 * 4);
  Bytes file = bmptest::make_ico(s);
  IMGDESC d;
  ASSERT_TRUE(bmptest::decode(d, file, IMG_WINDOWS_ICON));
  for (unsigned r = 0; r < 32; ++r)
    for (unsigned x = 0; x < 32; ++x)
      ASSERT_EQ(bmptest::colour_of(d, bmptest::pixel_at(d.pixels, d, x, 31 - r)), s.palette[(x + r) % 16])
          << "pixel " << x << "," << 31 - r;
  // The decoded pixels belong to the caller, who releases them with free.
  std::free(d.pixels);
}

// In the decoded plane a set bit is black. Here colour 0 is the black one, so the stored bits have
// to be flipped: 0x0F becomes 0xF0 and 0x00 becomes 0xFF.
TEST(ImgIcoDecode, MonochromeIconInvertsWhenColourOneIsWhite) {
  IcoSpec s = mono_icon();
  s.pixels[0] = 0x0F;  // first stored row = last picture line
  Bytes file = bmptest::make_ico(s);
  IMGDESC d;
  ASSERT_TRUE(bmptest::decode(d, file, IMG_WINDOWS_ICON));
  EXPECT_EQ(d.pixels[31 * 4], 0xF0);
  EXPECT_EQ(d.pixels[31 * 4 + 1], 0xFF);
  EXPECT_EQ(d.pixels[0], 0xFF);
  std::free(d.pixels);
}

}  // namespace
