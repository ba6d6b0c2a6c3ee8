// varn on a real X server: Xvfb is started and varn opens the corpus resource with the most
// bytes, which it names on its command line. Screenshots of the screen stay in the build folder:
// varn_xvfb.png with the desktop, the main menu and the document window showing its entries as
// icons, varn_xvfb_list.png with that window showing them as a list once its "As text" shortcut
// Alt+T is typed, and varn_xvfb_desktop.png with the desktop alone once that window is closed
// (Ctrl+U). Ctrl+Q ends varn, which exits with 0. A dialog of a corpus resource opened in the
// tree editor is looked at the same way. Skipped when Xvfb is not installed; every wait has a
// time limit, so the test never hangs.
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

// varn on an X server of the test's own, started with one corpus resource copied alone into
// a home of the test's own (no definition file beside it asks anything), its log and
// screenshots in the build folder.
class VarnXvfb : public ::testing::Test {
 protected:
  void SetUp() override {
    xvfb = find_program("Xvfb");
    if (xvfb.empty()) GTEST_SKIP() << "Xvfb is not installed";
    xdotool = find_program("xdotool");
    import = find_program("import");
    ASSERT_FALSE(xdotool.empty()) << "xdotool is missing (scripts/packages.txt lists it)";
    ASSERT_FALSE(import.empty()) << "ImageMagick's import is missing (scripts/packages.txt lists imagemagick)";
  }
  void TearDown() override {
    std::error_code ignored;
    if (!home.empty()) std::filesystem::remove_all(home, ignored);
  }
  // Starts varn on the resource once the server runs; returns when its frame is up and the
  // resource had time to load and paint.
  void start(const std::string &resource, const std::string &log_name) {
    log = build + "/" + log_name;
    std::remove(log.c_str());
    char home_template[] = "/tmp/varn_xvfb_XXXXXX";
    home = mkdtemp(home_template);
    ASSERT_TRUE(server.start(xvfb, log)) << "Xvfb did not start:\n" << read_file(log);
    display = server.display;
    // Qt's X libraries keep some blocks to the end of the program: not varn's leaks. varn keeps
    // its settings in the test's home.
    env = {"DISPLAY=" + display, "QT_QPA_PLATFORM=xcb", "HOME=" + home, "XDG_CONFIG_HOME=" + home + "/config",
           "LSAN_OPTIONS=suppressions=" VARN_SOURCE_DIR "/tests/platform/qt_leaks.supp"};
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
  }
  // xdotool with the arguments; its exit status.
  int act(std::vector<std::string> args) {
    args.insert(args.begin(), xdotool);
    return run(args, env, log);
  }
  // A screenshot of the whole screen, once what was typed had a moment to paint.
  void shot(const std::string &path, std::chrono::milliseconds wait = 0ms) {
    std::remove(path.c_str());
    std::this_thread::sleep_for(wait);
    ASSERT_EQ(run({import, "-display", display, "-window", "root", path}, env, log), 0);
  }
  // Ctrl+Q ends varn, which exits with 0.
  void quit() {
    EXPECT_EQ(act({"key", "ctrl+q"}), 0);
    ASSERT_TRUE(varn.wait_for(15s)) << "varn did not end after Ctrl+Q:\n" << read_file(log);
    ASSERT_TRUE(WIFEXITED(varn.status)) << read_file(log);
    EXPECT_EQ(WEXITSTATUS(varn.status), 0) << read_file(log);
  }

  const std::string build = VARN_BINARY_DIR;
  std::string xvfb, xdotool, import, log, home, display;
  std::vector<std::string> env;
  Server server;
  Child varn;
};

TEST_F(VarnXvfb, OpensALargeResourceShowsItsWindowAndQuitsWithCtrlQ) {
  const std::string resource = largest_resource();
  if (resource.empty()) GTEST_SKIP() << "no corpus resource beside the checkout";
  const std::string shot_path = build + "/varn_xvfb.png", desktop_shot = build + "/varn_xvfb_desktop.png";
  ASSERT_NO_FATAL_FAILURE(start(resource, "varn_xvfb.log"));
  ASSERT_NO_FATAL_FAILURE(shot(shot_path));
  // The desktop's fill, the menu bar, and the document window's white work area with its
  // entries.
  ShotFacts with_window = look_at(shot_path);
  EXPECT_GT(with_window.dither, 20000) << "no desktop in " << shot_path;
  EXPECT_GT(with_window.light_rows, 10) << "no menu bar in " << shot_path;
  EXPECT_GT(with_window.dark_in_white, 500) << "no entry names in the document window in " << shot_path;

  // Alt+T, the shortcut of the document window's "As text", shows the entries as a list.
  const std::string list_shot = build + "/varn_xvfb_list.png";
  EXPECT_EQ(act({"key", "alt+t"}), 0);
  ASSERT_NO_FATAL_FAILURE(shot(list_shot, 1000ms));
  // The window opens at its first place on this screen, its work area below the parts bar at
  // about 10..545, 125..395. The icons fill its rows from side to side; the list's lines of
  // number, kind and name keep to its left part and leave the right part white.
  const long icons_right = dark_in(shot_path, 300, 125, 545, 395);
  const long list_left = dark_in(list_shot, 10, 125, 280, 395), list_right = dark_in(list_shot, 300, 125, 545, 395);
  EXPECT_GT(icons_right, 500) << "no icons across the window in " << shot_path;
  EXPECT_GT(list_left, 1000) << "no list lines in " << list_shot;
  EXPECT_LT(list_right, 20) << "icons still across the window in " << list_shot;

  // Ctrl+U closes the document window: the desktop alone, with more of its fill.
  EXPECT_EQ(act({"key", "ctrl+u"}), 0);
  ASSERT_NO_FATAL_FAILURE(shot(desktop_shot, 1000ms));
  ShotFacts alone = look_at(desktop_shot);
  EXPECT_GT(alone.dither, with_window.dither + 10000) << "the window did not close in " << desktop_shot;

  quit();
}

// Pixels of a rectangle of a screenshot in one colour.
long colour_in(const std::string &path, QRgb colour, int x0, int y0, int x1, int y1) {
  QImage image(QString::fromStdString(path));
  long count = 0;
  for (int y = y0; y < y1 && y < image.height(); y++)
    for (int x = x0; x < x1 && x < image.width(); x++) count += (image.pixel(x, y) & 0xFFFFFF) == colour;
  return count;
}

// The tree editor on a real X server: a double click on a dialog entry of the document window
// opens the dialog in the tree editor in the window's place; the mouse over a button inverts the
// button's lower right corner and names the object in the status line; Ctrl+T lists the objects
// as text; Backspace (Close) gives the document window back; Ctrl+Q ends varn. The screenshots
// stay in the build folder: varn_xvfb_tree.png (the dialog with the marker and the info line),
// varn_xvfb_tree_text.png and varn_xvfb_tree_closed.png.
TEST_F(VarnXvfb, ADialogOpensInTheTreeEditorShowsItsObjectsAndGivesTheWindowBack) {
  const std::string resource = corpus_dir() + "/emutos+emutos/desk/desktop.rsc";
  if (!std::filesystem::exists(resource)) GTEST_SKIP() << "no corpus resource beside the checkout";
  const std::string tree_shot = build + "/varn_xvfb_tree.png", text_shot = build + "/varn_xvfb_tree_text.png",
                    closed_shot = build + "/varn_xvfb_tree_closed.png";
  ASSERT_NO_FATAL_FAILURE(start(resource, "varn_xvfb_tree.log"));
  // The document window opens at its first place; its second entry, a dialog, stands at 115,
  // 140. The first press is held a moment, as a hand holds it, and the second one follows it.
  EXPECT_EQ(act({"mousemove", "115", "140", "mousedown", "1"}), 0);
  std::this_thread::sleep_for(150ms);
  EXPECT_EQ(act({"mouseup", "1", "sleep", "0.05", "click", "1"}), 0);
  std::this_thread::sleep_for(1500ms);
  // The mouse over the dialog's "Read/Write" button.
  EXPECT_EQ(act({"mousemove", "100", "305"}), 0);
  ASSERT_NO_FATAL_FAILURE(shot(tree_shot, 1200ms));
  // The dialog's grey in the work area, the inverted corner of the button, and the object's
  // number in the status line.
  const QRgb grey = 0xCCCCCC;
  EXPECT_GT(colour_in(tree_shot, grey, 10, 125, 330, 380), 30000) << "no dialog in " << tree_shot;
  EXPECT_GT(dark_in(tree_shot, 158, 304, 170, 316), 40) << "no marker at the button's corner in " << tree_shot;
  EXPECT_GT(dark_in(tree_shot, 10, 550, 400, 568), 10) << "no info line in " << tree_shot;

  EXPECT_EQ(act({"key", "ctrl+t"}), 0);
  ASSERT_NO_FATAL_FAILURE(shot(text_shot, 1200ms));
  EXPECT_LT(colour_in(text_shot, grey, 10, 125, 330, 380), 100) << "the dialog still drawn in " << text_shot;
  EXPECT_GT(dark_in(text_shot, 10, 125, 280, 360), 1000) << "no object lines in " << text_shot;

  EXPECT_EQ(act({"key", "BackSpace"}), 0);
  ASSERT_NO_FATAL_FAILURE(shot(closed_shot, 1200ms));
  EXPECT_GT(dark_in(closed_shot, 300, 125, 545, 395), 500) << "no entry icons across the window in " << closed_shot;
  quit();
}

}  // namespace
