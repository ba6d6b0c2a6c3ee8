// The Atari to Windows character table.
#include "gem/vdi/text_windows.h"

#include <gtest/gtest.h>

namespace {

// Converts bytes through text_to_windows, first one at a time against expected pairs, then within
// a single buffer to show that source and target may be the same and that the length limits the
// work.
TEST(TextToWindows, CharactersByTheTable) {
  struct Case {
    int atari, windows;
  };
  // clang-format off
  const Case cases[] = {
      {0x00, 0x00}, {0x01, 0xB0}, {0x07, 0x01}, {0x0A, 0x0A}, {0x0D, 0x0D}, {0x0B, 0x80},
      {0x1F, 0x80}, {0x20, 0x20}, {0x41, 0x41}, {0x7E, 0x7E}, {0x7F, 0x7F}, {0x81, 0xFC},
      {0x84, 0xE4}, {0x8E, 0xC4}, {0x94, 0xF6}, {0x99, 0xD6}, {0x9A, 0xDC}, {0x9E, 0xDF},
      {0x9F, 0x80}, {0xB0, 0xE3}, {0xBD, 0xA9}, {0xC0, 0x80}, {0xDD, 0xA7}, {0xE1, 0xDF},
      {0xE6, 0xB5}, {0xF1, 0xB1}, {0xF8, 0xB0}, {0xFF, 0xAF},
  };
  // clang-format on
  for (const Case &c : cases) {
    char in = static_cast<char>(c.atari), out = 0;
    text_to_windows(&out, &in, 1);
    // Where char is signed, 0xFC would compare as -4 without the cast.
    EXPECT_EQ(static_cast<uint8_t>(out), c.windows) << std::hex << c.atari;
  }
}

TEST(TextToWindows, ConvertsInPlaceAndOnlyNCharacters) {
  char text[] =
      "Gr\x9E\x94\xE1"
      "e";
  // Three characters reach as far as 0x9E, so 0x94 stays unconverted.
  text_to_windows(text, text, 3);
  EXPECT_STREQ(text,
               "Gr\xDF\x94\xE1"
               "e");
}

}  // namespace
