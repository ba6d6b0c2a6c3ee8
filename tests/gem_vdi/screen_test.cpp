// The screen values: colours reported by depth, the 3D look by the "draw3d" setting, and the
// language numbers of the user's languages.
#include "gem/vdi/screen.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "gem/vdi/settings.h"
#include "platform/kernel.h"
#include "resource/look.h"

namespace {

// Runs tables of inputs through the colour count, the 3D look and the language mapping.
// look_3d_setup takes its input from the globals settings and scr_colours and leaves its result in
// look_3d, so that test saves the two inputs and puts them back.
struct ColoursCase {
  int planes, bits, num_colours, reported;
};

TEST(Screen, ColoursByDepth) {
  // clang-format off
  const ColoursCase cases[] = {
      {1, 4, 16, 32766}, {1, 8, 256, 32766}, {1, 16, -1, 32766}, {1, 24, -1, 32766}, {1, 32, -1, 32766},
      {1, 2, 4, 4},      {1, 1, 2, 2},       {4, 1, 16, 16},
  };
  // clang-format on
  for (const ColoursCase &c : cases)
    EXPECT_EQ(scr_colours_of(c.planes, c.bits, c.num_colours), c.reported) << c.planes << " x " << c.bits;
}

struct Look3dCase {
  int draw3d, colours, on;
};

TEST(Screen, TheThreeDLook) {
  // Settings 1 and 4 turn the look on even with 2 colours. Setting 2 accepts 16 colours but not 2,
  // and setting 3 rejects 15.
  const Look3dCase cases[] = {{0, 32766, 0}, {1, 2, 1}, {4, 2, 1}, {2, 16, 1}, {2, 2, 0}, {3, 32766, 1}, {3, 15, 0}};
  SETTINGS saved = settings;
  int16_t saved_colours = scr_colours;
  for (const Look3dCase &c : cases) {
    settings.draw3d = (int16_t)c.draw3d;
    scr_colours = (int16_t)c.colours;
    // Cleared for each row, so values left by an earlier row cannot satisfy the checks.
    look_3d = LOOK_3D{};
    EXPECT_EQ(look_3d_setup(), c.on) << c.draw3d << " with " << c.colours;
    EXPECT_EQ(look_3d.on, c.on);
    if (c.on) {
      EXPECT_EQ(look_3d.background_colour, 8);
      EXPECT_EQ(look_3d.light_text_colour, 9);
      EXPECT_EQ(look_3d.indicator_changes, 1);
    }
  }
  settings = saved;
  scr_colours = saved_colours;
}

TEST(Screen, LanguageNumbers) {
  EXPECT_EQ(lang_of_primary(0x07), 1);  // German, Swiss German too
  EXPECT_EQ(lang_of_primary(0x0A), 2);
  EXPECT_EQ(lang_of_primary(0x0C), 3);
  EXPECT_EQ(lang_of_primary(0x10), 4);
  EXPECT_EQ(lang_of_primary(0x13), 5);
  EXPECT_EQ(lang_of_primary(0x16), 0);  // Portuguese
  EXPECT_EQ(lang_of_primary(0x09), 0);
}

}  // namespace
