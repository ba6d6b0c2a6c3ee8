// varn on a real X server: Xvfb is started, varn shows its frame with the menu bar and a
// window, a screenshot of the screen is kept in the build folder (varn_xvfb.png), and varn is
// ended through its menu (File, then Quit, by their mnemonics). Skipped when Xvfb is not
// installed; every wait has a time limit, so the test never hangs.
#include <gtest/gtest.h>

#include <QImage>
#include <cstdio>

#include "editor/xvfb_session.h"

namespace {

using namespace xvfb;

TEST(VarnXvfb, ShowsTheFrameAndAWindowAndQuitsThroughTheMenu) {
  std::string xvfb = find_program("Xvfb");
  if (xvfb.empty()) GTEST_SKIP() << "Xvfb is not installed";
  std::string xdotool = find_program("xdotool"), import = find_program("import");
  ASSERT_FALSE(xdotool.empty()) << "xdotool is missing (scripts/packages.txt lists it)";
  ASSERT_FALSE(import.empty()) << "ImageMagick's import is missing (scripts/packages.txt lists imagemagick)";
  const std::string build = VARN_BINARY_DIR;
  const std::string log = build + "/varn_xvfb.log";
  const std::string shot = build + "/varn_xvfb.png";
  std::remove(log.c_str());
  std::remove(shot.c_str());

  Server server;
  ASSERT_TRUE(server.start(xvfb, log)) << "Xvfb did not start:\n" << read_file(log);
  const std::string display = "DISPLAY=" + server.display;

  // Qt's X libraries keep some blocks to the end of the program: not varn's leaks.
  std::vector<std::string> env = server.env;
  env.push_back("LSAN_OPTIONS=suppressions=" VARN_SOURCE_DIR "/tests/platform/qt_leaks.supp");
  Child varn;
  ASSERT_TRUE(varn.start({build + "/varn"}, env, log));
  // The frame is up when X knows a window of its caption.
  bool up = false;
  for (auto until = std::chrono::steady_clock::now() + 20s; !up && std::chrono::steady_clock::now() < until;) {
    up = run({xdotool, "search", "--name", "^Varn$"}, env, log + ".search", 5s) == 0;
    if (!up) std::this_thread::sleep_for(200ms);
    ASSERT_TRUE(varn.pid > 0 && waitpid(varn.pid, &varn.status, WNOHANG) == 0) << "varn ended early:\n" << read_file(log);
  }
  ASSERT_TRUE(up) << "varn's frame did not appear:\n" << read_file(log);
  std::this_thread::sleep_for(1500ms);  // the window paints
  ASSERT_EQ(run({import, "-display", display.substr(8), "-window", "root", shot}, env, log), 0);

  // What the screenshot shows: the menu bar's light row along the frame's top, and a window
  // whose white work area holds dark text.
  QImage image(QString::fromStdString(shot));
  ASSERT_FALSE(image.isNull()) << shot;
  int white = 0, dark_in_white = 0, light_rows = 0;
  for (int y = 0; y < image.height(); y++) {
    int light = 0;
    for (int x = 0; x < image.width(); x++) {
      QRgb p = image.pixel(x, y);
      bool is_white = qRed(p) > 250 && qGreen(p) > 250 && qBlue(p) > 250;
      white += is_white;
      if (!is_white && qGray(p) < 60 && x > 0 && x + 1 < image.width()) {
        QRgb left = image.pixel(x - 1, y), right = image.pixel(x + 1, y);
        dark_in_white += qGray(left) > 250 || qGray(right) > 250;
      }
      light += qGray(p) > 200 && qGray(p) < 250;
    }
    light_rows += y < 100 && light > 400;
  }
  EXPECT_GT(white, 400 * 200) << "no white work area in " << shot;
  EXPECT_GT(dark_in_white, 200) << "no text in the work area in " << shot;
  EXPECT_GT(light_rows, 10) << "no menu bar in " << shot;

  // Quit through the menu: Alt+F opens File, Q chooses Quit.
  EXPECT_EQ(run({xdotool, "key", "alt+f"}, env, log), 0);
  std::this_thread::sleep_for(700ms);
  EXPECT_EQ(run({xdotool, "key", "q"}, env, log), 0);
  ASSERT_TRUE(varn.wait_for(15s)) << "varn did not end after Quit:\n" << read_file(log);
  ASSERT_TRUE(WIFEXITED(varn.status)) << read_file(log);
  EXPECT_EQ(WEXITSTATUS(varn.status), 0) << read_file(log);
}

}  // namespace
