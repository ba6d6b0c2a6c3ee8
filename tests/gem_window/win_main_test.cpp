// The program entry: the interface language from the user's, the show mode of the frame from
// the start-up information, the screen values read at start, and the entry running the
// application and returning 0.
#include "gem/window/win_main.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "gem/vdi/screen.h"
#include "platform/kernel.h"
#include "platform/testkit/kit_test.h"
#include "platform/window_pos.h"
#include "resource/look.h"

namespace {

class Entry : public KitTest {
 protected:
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
