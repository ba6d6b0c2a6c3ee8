// The program entry and its screen values: colours reported by depth, the 3D look by the
// "draw3d" setting, the interface language from the user's, the show mode of the frame from
// the start-up information, and the entry running the application and returning 0.
#include "gem/window/screen.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "gem/window/settings.h"
#include "gem/window/win_main.h"
#include "platform/kernel.h"
#include "platform/testkit/kit_test.h"
#include "platform/window_pos.h"
#include "resource/look.h"

namespace {

// Table tests feed plain values to the colour and language mappings and compare the results, while
// the others work through global state. The 3D look test writes settings and scr_colours, runs
// look_3d_setup and reads look_3d. The Entry tests set the start-up information or LC_ALL first,
// then send a start hook and a counting application through win_main and read the globals it
// leaves. What would disturb later tests, such as settings, scr_colours and LC_ALL, is put back by
// hand.
struct ColoursCase {
  int planes, bits, num_colours, reported;
};

TEST(Screen, ColoursByDepth) {
  // Planes times bits does not decide: 1 x 4 and 4 x 1 both have 16 colours, yet the first reports
  // 32766 and the second 16.
  const ColoursCase cases[] = {
      {1, 4, 16, 32766}, {1, 8, 256, 32766}, {1, 16, -1, 32766}, {1, 24, -1, 32766}, {1, 32, -1, 32766},
      {1, 2, 4, 4},      {1, 1, 2, 2},       {4, 1, 16, 16},
  };
  for (const ColoursCase &c : cases)
    EXPECT_EQ(scr_colours_of(c.planes, c.bits, c.num_colours), c.reported) << c.planes << " x " << c.bits;
}

struct Look3dCase {
  int draw3d, colours, on;
};

TEST(Screen, TheThreeDLook) {
  // Settings 1 and 4 turn the look on even with 2 colours and 0 keeps it off even with 32766.
  // Setting 2 is on with 16 colours but not with 2, and 3 is off with 15.
  const Look3dCase cases[] = {{0, 32766, 0}, {1, 2, 1}, {4, 2, 1}, {2, 16, 1}, {2, 2, 0}, {3, 32766, 1}, {3, 15, 0}};
  SETTINGS saved = settings;
  int16_t saved_colours = scr_colours;
  for (const Look3dCase &c : cases) {
    settings.draw3d = (int16_t)c.draw3d;
    scr_colours = (int16_t)c.colours;
    // Cleared for each case, so values left by an earlier case cannot satisfy the checks.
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
  // 0 is also the answer for a language without a number of its own, so Portuguese and English
  // give the same result.
  EXPECT_EQ(lang_of_primary(0x16), 0);  // Portuguese
  EXPECT_EQ(lang_of_primary(0x09), 0);
}

class Entry : public KitTest {
 protected:
  // Static because win_main gets the application as a plain function, which has no fixture object
  // to count in.
  static int app_runs;
  static int app(int, char **) {
    app_runs++;
    return 0;
  }
  static void start_hook(const char *) { look_interface.languages = "en;de"; }
  int run() {
    char name[] = "varn";
    char *argv[] = {name, nullptr};
    WIN_PROGRAM program = {start_hook, app};
    return win_main(1, argv, &program);
  }
};
int Entry::app_runs = 0;

TEST_F(Entry, StartsTheApplicationAndReturnsZero) {
  app_runs = 0;
  pf_set_startup_show_command(PF_STARTF_USESHOWWINDOW, PF_SW_SHOWMAXIMIZED);
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(app_runs, 1);
  EXPECT_EQ(win_show_mode, PF_SW_SHOWMAXIMIZED);
  EXPECT_EQ(win_gui, 1);
  EXPECT_EQ(scr_width, 1024);
  EXPECT_EQ(scr_bits, 32);
  EXPECT_EQ(scr_num_colors(), 32766);
  // A minimized start gives the default mode; further down, without the flag, even a maximized
  // value is disregarded.
  pf_set_startup_show_command(PF_STARTF_USESHOWWINDOW, PF_SW_SHOWMINIMIZED);
  run();
  EXPECT_EQ(win_show_mode, PF_SW_SHOWDEFAULT);
  pf_set_startup_show_command(0, PF_SW_SHOWMAXIMIZED);
  run();
  EXPECT_EQ(win_show_mode, PF_SW_SHOWDEFAULT);
}

// The user's language picks the interface language from the language list.
TEST_F(Entry, TheInterfaceLanguageFromTheUsers) {
  const char *saved = std::getenv("LC_ALL");
  // Copied before setenv, which may invalidate the pointer from getenv; afterwards saved only
  // tells whether the variable was set.
  std::string keep = saved ? saved : "";
  setenv("LC_ALL", "de_CH.UTF-8", 1);
  look_interface.languages = "en;de";
  run();
  EXPECT_EQ(look_interface.language, 1);
  setenv("LC_ALL", "pt_BR", 1);
  run();
  EXPECT_EQ(look_interface.language, 0);
  if (saved)
    setenv("LC_ALL", keep.c_str(), 1);
  else
    unsetenv("LC_ALL");
  look_interface.language = 0;
}

}  // namespace
