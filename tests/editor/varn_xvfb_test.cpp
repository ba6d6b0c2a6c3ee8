// varn on a real X server: Xvfb is started and varn opens the corpus resource with the most
// bytes, which it names on its command line. Screenshots of the screen stay in the build folder:
// varn_xvfb.png with the desktop, the main menu and the document window showing its entries as
// icons, varn_xvfb_list.png with that window showing them as a list once its "As text" shortcut
// Alt+T is typed, and varn_xvfb_desktop.png with the desktop alone once that window is closed
// (Ctrl+U). Ctrl+Q ends varn, which exits with 0. A second test opens a folder icon of the
// settings file as a directory window on a copy of the corpus folder of a program's resources:
// varn_xvfb_folder.png shows its subfolders as icons, varn_xvfb_folder_text.png as text lines
// (Alt+T) and varn_xvfb_folder_en.png the resource file in its subfolder "en". Skipped when Xvfb
// is not installed; every wait has a time limit, so the test never hangs.
#include <gtest/gtest.h>

#include <QImage>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "common/corpus.h"
#include "editor/xvfb_session.h"

namespace {

using namespace xvfb;

// What a screenshot shows: the pixels of the desktop's dithered fill (black with white to its
// right and below), the rows of a light menu bar in its upper part, and dark pixels beside white
// ones (text on a white work area).
struct ShotFacts {
  long dither = 0;
  int light_rows = 0;
  long dark_in_white = 0;
};

ShotFacts look_at(const std::string &path) {
  ShotFacts facts;
  QImage image(QString::fromStdString(path));
  if (image.isNull()) return facts;
  auto black = [&](int x, int y) { return (image.pixel(x, y) & 0xFFFFFF) == 0; };
  auto white = [&](int x, int y) { return (image.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF; };
  for (int y = 0; y < image.height(); y++) {
    int light = 0;
    for (int x = 0; x < image.width(); x++) {
      QRgb p = image.pixel(x, y) & 0xFFFFFF;
      if (x + 1 < image.width() && y + 1 < image.height())
        facts.dither += black(x, y) && white(x + 1, y) && white(x, y + 1) && black(x + 1, y + 1);
      if (qGray(p) < 60 && x > 0 && x + 1 < image.width())
        facts.dark_in_white += qGray(image.pixel(x - 1, y)) > 250 || qGray(image.pixel(x + 1, y)) > 250;
      light += qGray(p) > 200 && qGray(p) < 250;
    }
    facts.light_rows += y < 100 && light > 400;
  }
  return facts;
}

// Dark pixels in a rectangle of a screenshot.
long dark_in(const std::string &path, int x0, int y0, int x1, int y1) {
  QImage image(QString::fromStdString(path));
  long dark = 0;
  for (int y = y0; y < y1 && y < image.height(); y++)
    for (int x = x0; x < x1 && x < image.width(); x++) dark += qGray(image.pixel(x, y)) < 60;
  return dark;
}

// White pixels in a rectangle of a screenshot.
long white_in(const std::string &path, int x0, int y0, int x1, int y1) {
  QImage image(QString::fromStdString(path));
  long white = 0;
  for (int y = y0; y < y1 && y < image.height(); y++)
    for (int x = x0; x < x1 && x < image.width(); x++) white += (image.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF;
  return white;
}

// The corpus resource with the most bytes: the one with the most entries to show.
std::string largest_resource() {
  std::string best;
  long best_size = -1;
  for (const std::string &path : corpus_files("rsc")) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    long size = in ? (long)in.tellg() : -1;
    if (size > best_size) {
      best_size = size;
      best = path;
    }
  }
  return best;
}

TEST(VarnXvfb, OpensALargeResourceShowsItsWindowAndQuitsWithCtrlQ) {
  std::string xvfb = find_program("Xvfb");
  if (xvfb.empty()) GTEST_SKIP() << "Xvfb is not installed";
  std::string xdotool = find_program("xdotool"), import = find_program("import");
  ASSERT_FALSE(xdotool.empty()) << "xdotool is missing (scripts/packages.txt lists it)";
  ASSERT_FALSE(import.empty()) << "ImageMagick's import is missing (scripts/packages.txt lists imagemagick)";
  const std::string resource = largest_resource();
  if (resource.empty()) GTEST_SKIP() << "no corpus resource beside the checkout";
  const std::string build = VARN_BINARY_DIR;
  const std::string log = build + "/varn_xvfb.log";
  const std::string shot = build + "/varn_xvfb.png", desktop_shot = build + "/varn_xvfb_desktop.png";
  std::remove(log.c_str());
  std::remove(shot.c_str());
  std::remove(desktop_shot.c_str());
  char home_template[] = "/tmp/varn_xvfb_XXXXXX";
  const std::string home = mkdtemp(home_template);

  Server server;
  ASSERT_TRUE(server.start(xvfb, log)) << "Xvfb did not start:\n" << read_file(log);
  const std::string display = "DISPLAY=" + server.display;

  // Qt's X libraries keep some blocks to the end of the program: not varn's leaks. varn keeps
  // its settings in a home of the test's own.
  const std::vector<std::string> env = {display, "QT_QPA_PLATFORM=xcb", "HOME=" + home,
                                        "XDG_CONFIG_HOME=" + home + "/config",
                                        "LSAN_OPTIONS=suppressions=" VARN_SOURCE_DIR "/tests/platform/qt_leaks.supp"};
  Child varn;
  // The resource alone in the test's folder: no definition file beside it asks anything.
  const std::string copy = home + "/" + resource.substr(resource.rfind('/') + 1);
  std::filesystem::copy_file(resource, copy);
  ASSERT_TRUE(varn.start({build + "/varn", copy}, env, log));
  // The frame is up when X knows a window of its caption (the document window lives inside it).
  bool up = false;
  for (auto until = std::chrono::steady_clock::now() + 20s; !up && std::chrono::steady_clock::now() < until;) {
    up = run({xdotool, "search", "--name", "^Varn$"}, env, log + ".search", 5s) == 0;
    if (!up) std::this_thread::sleep_for(200ms);
    ASSERT_TRUE(varn.pid > 0 && waitpid(varn.pid, &varn.status, WNOHANG) == 0) << "varn ended early:\n"
                                                                               << read_file(log);
  }
  ASSERT_TRUE(up) << "varn's frame did not appear:\n" << read_file(log);
  std::this_thread::sleep_for(2500ms);  // the resource loads and the windows paint
  ASSERT_EQ(run({import, "-display", display.substr(8), "-window", "root", shot}, env, log), 0);

  // The desktop's fill, the menu bar, and the document window's white work area with its
  // entries.
  ShotFacts with_window = look_at(shot);
  EXPECT_GT(with_window.dither, 20000) << "no desktop in " << shot;
  EXPECT_GT(with_window.light_rows, 10) << "no menu bar in " << shot;
  EXPECT_GT(with_window.dark_in_white, 500) << "no entry names in the document window in " << shot;

  // Alt+T, the shortcut of the document window's "As text", shows the entries as a list.
  const std::string list_shot = build + "/varn_xvfb_list.png";
  std::remove(list_shot.c_str());
  EXPECT_EQ(run({xdotool, "key", "alt+t"}, env, log), 0);
  std::this_thread::sleep_for(1000ms);
  ASSERT_EQ(run({import, "-display", display.substr(8), "-window", "root", list_shot}, env, log), 0);
  // The window opens at its first place on this screen, its work area below the parts bar at
  // about 10..545, 125..395. The icons fill its rows from side to side; the list's lines of
  // number, kind and name keep to its left part and leave the right part white.
  const long icons_right = dark_in(shot, 300, 125, 545, 395);
  const long list_left = dark_in(list_shot, 10, 125, 280, 395), list_right = dark_in(list_shot, 300, 125, 545, 395);
  EXPECT_GT(icons_right, 500) << "no icons across the window in " << shot;
  EXPECT_GT(list_left, 1000) << "no list lines in " << list_shot;
  EXPECT_LT(list_right, 20) << "icons still across the window in " << list_shot;

  // Ctrl+U closes the document window: the desktop alone, with more of its fill.
  EXPECT_EQ(run({xdotool, "key", "ctrl+u"}, env, log), 0);
  std::this_thread::sleep_for(1000ms);
  ASSERT_EQ(run({import, "-display", display.substr(8), "-window", "root", desktop_shot}, env, log), 0);
  ShotFacts alone = look_at(desktop_shot);
  EXPECT_GT(alone.dither, with_window.dither + 10000) << "the window did not close in " << desktop_shot;

  EXPECT_EQ(run({xdotool, "key", "ctrl+q"}, env, log), 0);
  ASSERT_TRUE(varn.wait_for(15s)) << "varn did not end after Ctrl+Q:\n" << read_file(log);
  ASSERT_TRUE(WIFEXITED(varn.status)) << read_file(log);
  EXPECT_EQ(WEXITSTATUS(varn.status), 0) << read_file(log);
  std::error_code ignored;
  std::filesystem::remove_all(home, ignored);
}

// A folder icon in the middle of the desktop (from the settings file) opens as a directory window
// of the folder's subfolders, as icons and as text lines, and a subfolder opens in it.
TEST(VarnXvfb, AFolderIconOpensADirectoryWindowOfIconsAndTextLines) {
  std::string xvfb = find_program("Xvfb");
  if (xvfb.empty()) GTEST_SKIP() << "Xvfb is not installed";
  std::string xdotool = find_program("xdotool"), import = find_program("import");
  ASSERT_FALSE(xdotool.empty() || import.empty()) << "xdotool or ImageMagick's import is missing";
  const std::string corpus_folder = std::string(VARN_CORPUS_DIR) + "/freemint+teradesk/rsc";
  if (!std::filesystem::is_directory(corpus_folder)) GTEST_SKIP() << "no corpus beside the checkout";
  const std::string build = VARN_BINARY_DIR;
  const std::string log = build + "/varn_xvfb_folder.log";
  std::remove(log.c_str());
  char home_template[] = "/tmp/varn_xvfb_XXXXXX";
  const std::string home = mkdtemp(home_template);
  // The corpus folder as a folder of the test's own: its five language folders.
  const std::string folder = home + "/rsc";
  std::filesystem::copy(corpus_folder, folder, std::filesystem::copy_options::recursive);
  std::filesystem::create_directories(home + "/config/Varn");
  std::ofstream(home + "/config/Varn/varn.inf") << "folder \"" << folder << "\" \"RSC\" 16000 16000 1800 1422\n";

  Server server;
  ASSERT_TRUE(server.start(xvfb, log)) << "Xvfb did not start:\n" << read_file(log);
  const std::string display = "DISPLAY=" + server.display;
  const std::vector<std::string> env = {display,
                                        "QT_QPA_PLATFORM=xcb",
                                        "HOME=" + home,
                                        "LC_ALL=C",
                                        "XDG_CONFIG_HOME=" + home + "/config",
                                        "LSAN_OPTIONS=suppressions=" VARN_SOURCE_DIR "/tests/platform/qt_leaks.supp"};
  Child varn;
  ASSERT_TRUE(varn.start({build + "/varn"}, env, log));
  bool up = false;
  for (auto until = std::chrono::steady_clock::now() + 20s; !up && std::chrono::steady_clock::now() < until;) {
    up = run({xdotool, "search", "--name", "^Varn$"}, env, log + ".search", 5s) == 0;
    if (!up) std::this_thread::sleep_for(200ms);
  }
  ASSERT_TRUE(up) << "varn's frame did not appear:\n" << read_file(log);
  std::this_thread::sleep_for(2000ms);
  auto shot = [&](const std::string &name) {
    const std::string path = build + "/" + name;
    std::remove(path.c_str());
    EXPECT_EQ(run({import, "-display", display.substr(8), "-window", "root", path}, env, log), 0);
    return path;
  };
  // A busy machine paints later: the screen is taken again until it shows what is awaited.
  auto shot_when = [&](const std::string &name, auto shows, std::chrono::milliseconds limit) {
    std::string path;
    for (auto until = std::chrono::steady_clock::now() + limit; std::chrono::steady_clock::now() < until;) {
      path = shot(name);
      if (shows(path)) break;
      std::this_thread::sleep_for(300ms);
    }
    return path;
  };
  // A key that a busy X server handed on before the click it follows took effect is given
  // again, but only while the screen shows that nothing at all happened.
  auto key_until = [&](const char *key, const std::string &name, auto shows) {
    const std::string before = shot(name + ".before.png");
    std::string path;
    for (int attempt = 0; attempt < 3; ++attempt) {
      EXPECT_EQ(run({xdotool, "key", key}, env, log), 0);
      path = shot_when(name, shows, 5s);
      if (shows(path) || QImage(QString::fromStdString(path)) != QImage(QString::fromStdString(before))) break;
    }
    if (!shows(path)) path = shot_when(name, shows, 10s);
    std::remove(before.c_str());
    return path;
  };
  shot("varn_xvfb_folder_desktop.png");
  // The icon stands at the middle of the screen's width and height, below the menu bar: a click
  // on its picture selects it and Ctrl+O opens it.
  EXPECT_EQ(run({xdotool, "mousemove", "550", "440", "click", "1"}, env, log), 0);
  std::this_thread::sleep_for(500ms);
  // The window opens over the desktop's upper left part, white where the desktop's fill was,
  // with five folder icons in its first row.
  auto window_shows = [&](const std::string &p) { return white_in(p, 10, 200, 400, 400) > 75000; };
  const std::string icons = key_until("ctrl+o", "varn_xvfb_folder.png", [&](const std::string &p) {
    return window_shows(p) && dark_in(p, 10, 75, 400, 115) > 200;
  });
  const long icon_row = dark_in(icons, 10, 75, 400, 115);
  EXPECT_GT(icon_row, 200) << "no folder icons in " << icons;
  EXPECT_LT(dark_in(icons, 10, 200, 400, 400), 20) << "more than one row in " << icons;
  // Five lines of mark, size, date, time and name, one below the other.
  const std::string text = key_until("alt+t", "varn_xvfb_folder_text.png", [&](const std::string &p) {
    return window_shows(p) && dark_in(p, 10, 75, 400, 160) > 1000;
  });
  EXPECT_GT(dark_in(text, 10, 75, 400, 160), 1000) << "no text lines in " << text;
  EXPECT_LT(dark_in(text, 10, 200, 400, 400), 20) << text;
  // The second line is "en": selected and opened, it shows the resource file in it.
  EXPECT_EQ(run({xdotool, "mousemove", "300", "97", "click", "1"}, env, log), 0);
  // The line turns dark as it is selected.
  shot_when(
      "varn_xvfb_folder_select.png", [&](const std::string &p) { return dark_in(p, 30, 90, 340, 104) > 2500; }, 10s);
  const std::string en = key_until("ctrl+o", "varn_xvfb_folder_en.png", [&](const std::string &p) {
    return window_shows(p) && dark_in(p, 10, 95, 400, 160) < 20;
  });
  EXPECT_GT(dark_in(en, 10, 75, 400, 90), 100) << "no line in " << en;
  EXPECT_LT(dark_in(en, 10, 95, 400, 160), 20) << "one file only in " << en;

  EXPECT_EQ(run({xdotool, "key", "ctrl+q"}, env, log), 0);
  ASSERT_TRUE(varn.wait_for(15s)) << "varn did not end after Ctrl+Q:\n" << read_file(log);
  EXPECT_EQ(WIFEXITED(varn.status) ? WEXITSTATUS(varn.status) : -1, 0) << read_file(log);
  std::error_code ignored;
  std::filesystem::remove_all(home, ignored);
}

}  // namespace
