// varn on a real X server: Xvfb is started and varn opens the corpus resource with the most
// bytes, which it names on its command line. Screenshots of the screen stay in the build folder:
// varn_xvfb.png with the desktop, the main menu and the document window showing its entries as
// icons, varn_xvfb_list.png with that window showing them as a list once its "As text" shortcut
// Alt+T is typed, and varn_xvfb_desktop.png with the desktop alone once that window is closed
// (Ctrl+U). Ctrl+Q ends varn, which exits with 0. Quick clicks on an entry make a double
// click, as the desktop counts them; Alt keys reach the menus' shortcuts before the menu bar;
// no release that went to a Qt menu is waited for. A dialog of a corpus resource opened in the
// tree editor is looked at the same way. Another test opens a folder icon of the settings file
// as a directory window on a copy of the corpus folder of a program's resources:
// varn_xvfb_folder.png shows its subfolders as icons, varn_xvfb_folder_text.png as text lines
// (Alt+T) and varn_xvfb_folder_en.png the resource file in its subfolder "en". In master mode an
// alert is edited in German, tested in both languages and saved (varn_xvfb_alert*.png). Find
// looks for a name and goes on (varn_xvfb_find.png). Skipped when Xvfb is not installed; every
// wait has a time limit, so the test never hangs.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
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

// The longest run of dark pixels along a row of a rectangle of a screenshot.
int longest_dark_run(const std::string &path, int x0, int y0, int x1, int y1) {
  QImage image(QString::fromStdString(path));
  int longest = 0;
  for (int y = y0; y < y1 && y < image.height(); y++)
    for (int x = x0, run = 0; x < x1 && x < image.width(); x++) {
      run = qGray(image.pixel(x, y)) < 60 ? run + 1 : 0;
      longest = std::max(longest, run);
    }
  return longest;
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

// Pixels of a rectangle of a screenshot in one colour.
long colour_in(const std::string &path, QRgb colour, int x0, int y0, int x1, int y1) {
  QImage image(QString::fromStdString(path));
  long count = 0;
  for (int y = y0; y < y1 && y < image.height(); y++)
    for (int x = x0; x < x1 && x < image.width(); x++) count += (image.pixel(x, y) & 0xFFFFFF) == colour;
  return count;
}

// varn on an Xvfb of its own with a resource named on its command line (or none), in a home of the
// test's own (so no settings of an earlier run are read), and the tools that drive it.
struct VarnOnX {
  std::string xdotool = find_program("xdotool"), import = find_program("import");
  std::string build = VARN_BINARY_DIR, log, home, display;
  std::vector<std::string> env;
  std::vector<std::string> extra_env;                    // what a test sets besides (master mode)
  std::function<void(const std::string &home)> prepare;  // what a test puts into the home first
  Server server;
  Child varn;

  // Why a test cannot run here (no Xvfb, no corpus resource of that name), empty when it can.
  static std::string missing(const std::string &resource) {
    if (find_program("Xvfb").empty()) return "Xvfb is not installed";
    if (!resource.empty() && !std::filesystem::exists(resource)) return "no corpus beside the checkout";
    return "";
  }
  // Empty when varn's frame is up, else what went wrong. The companions (files beside the
  // resource, such as its definition file) are copied beside it.
  std::string start(const std::string &resource, const std::string &name,
                    const std::vector<std::string> &companions = {}) {
    const std::string xvfb = find_program("Xvfb");
    if (xdotool.empty()) return "xdotool is missing (scripts/packages.txt lists it)";
    if (import.empty()) return "ImageMagick's import is missing (scripts/packages.txt lists imagemagick)";
    log = build + "/" + name + ".log";
    std::remove(log.c_str());
    char home_template[] = "/tmp/varn_xvfb_XXXXXX";
    home = mkdtemp(home_template);
    if (prepare) prepare(home);
    if (!server.start(xvfb, log)) return "Xvfb did not start:\n" + read_file(log);
    display = "DISPLAY=" + server.display;
    // Qt's X libraries keep some blocks to the end of the program: not varn's leaks.
    env = {display, "QT_QPA_PLATFORM=xcb", "HOME=" + home, "XDG_CONFIG_HOME=" + home + "/config",
           "LSAN_OPTIONS=suppressions=" VARN_SOURCE_DIR "/tests/platform/qt_leaks.supp"};
    env.insert(env.end(), extra_env.begin(), extra_env.end());
    std::vector<std::string> args = {build + "/varn"};
    if (!resource.empty()) {
      // The resource alone in the test's folder: no definition file beside it asks anything.
      args.push_back(home + "/" + resource.substr(resource.rfind('/') + 1));
      std::filesystem::copy_file(resource, args.back());
      for (const std::string &file : companions)
        std::filesystem::copy_file(file, home + "/" + file.substr(file.rfind('/') + 1));
    }
    if (!varn.start(args, env, log)) return "varn did not start";
    // The frame is up when X knows a window of its caption (the document window lives inside it).
    for (auto until = std::chrono::steady_clock::now() + 20s; std::chrono::steady_clock::now() < until;) {
      if (window_shown("^Varn$")) {
        std::this_thread::sleep_for(2500ms);  // the resource loads and the windows paint
        return "";
      }
      if (!(varn.pid > 0 && waitpid(varn.pid, &varn.status, WNOHANG) == 0))
        return "varn ended early:\n" + read_file(log);
      std::this_thread::sleep_for(200ms);
    }
    return "varn's frame did not appear:\n" + read_file(log);
  }
  int xdo(const std::vector<std::string> &args) {
    std::vector<std::string> all = {xdotool};
    all.insert(all.end(), args.begin(), args.end());
    return run(all, env, log);
  }
  bool window_shown(const std::string &name) {
    return run({xdotool, "search", "--onlyvisible", "--name", name}, env, log + ".search", 5s) == 0;
  }
  // The windows of varn on the screen (the frame, dialogs, an open menu).
  int windows_shown() {
    const std::string out = log + ".windows";
    std::remove(out.c_str());
    run({xdotool, "search", "--onlyvisible", "--class", "varn"}, env, out, 5s);
    std::string ids = read_file(out);
    return (int)std::count(ids.begin(), ids.end(), '\n');
  }
  int shot(const std::string &path) {
    std::remove(path.c_str());
    return run({import, "-display", display.substr(8), "-window", "root", path}, env, log);
  }
  // Waits for varn to end; empty when it ended with 0, else what went wrong.
  std::string ended() {
    if (!varn.wait_for(15s)) return "varn did not end:\n" + read_file(log);
    if (!WIFEXITED(varn.status) || WEXITSTATUS(varn.status) != 0) return "varn did not exit with 0:\n" + read_file(log);
    return "";
  }
  ~VarnOnX() {
    varn.stop();
    std::error_code ignored;
    if (!home.empty()) std::filesystem::remove_all(home, ignored);
  }
};

TEST(VarnXvfb, OpensALargeResourceShowsItsWindowAndQuitsWithCtrlQ) {
  const std::string resource = largest_resource();
  if (resource.empty()) GTEST_SKIP() << "no corpus resource beside the checkout";
  if (std::string why = VarnOnX::missing(resource); !why.empty()) GTEST_SKIP() << why;
  VarnOnX x;
  ASSERT_EQ(x.start(resource, "varn_xvfb"), "");
  const std::string shot = x.build + "/varn_xvfb.png", desktop_shot = x.build + "/varn_xvfb_desktop.png";
  ASSERT_EQ(x.shot(shot), 0);

  // The desktop's fill, the menu bar, and the document window's white work area with its
  // entries.
  ShotFacts with_window = look_at(shot);
  EXPECT_GT(with_window.dither, 20000) << "no desktop in " << shot;
  EXPECT_GT(with_window.light_rows, 10) << "no menu bar in " << shot;
  EXPECT_GT(with_window.dark_in_white, 500) << "no entry names in the document window in " << shot;

  // Alt+T, the shortcut of the document window's "As text", shows the entries as a list.
  const std::string list_shot = x.build + "/varn_xvfb_list.png";
  EXPECT_EQ(x.xdo({"key", "alt+t"}), 0);
  std::this_thread::sleep_for(1000ms);
  ASSERT_EQ(x.shot(list_shot), 0);
  // The window opens at its first place on this screen, its work area below the parts bar at
  // about 10..545, 125..395. The icons fill its rows from side to side; the list's lines of
  // number, kind and name keep to its left part and leave the right part white.
  const long icons_right = dark_in(shot, 300, 125, 545, 395);
  const long list_left = dark_in(list_shot, 10, 125, 280, 395), list_right = dark_in(list_shot, 300, 125, 545, 395);
  EXPECT_GT(icons_right, 500) << "no icons across the window in " << shot;
  EXPECT_GT(list_left, 1000) << "no list lines in " << list_shot;
  EXPECT_LT(list_right, 20) << "icons still across the window in " << list_shot;

  // Ctrl+U closes the document window: the desktop alone, with more of its fill.
  EXPECT_EQ(x.xdo({"key", "ctrl+u"}), 0);
  std::this_thread::sleep_for(1000ms);
  ASSERT_EQ(x.shot(desktop_shot), 0);
  ShotFacts alone = look_at(desktop_shot);
  EXPECT_GT(alone.dither, with_window.dither + 10000) << "the window did not close in " << desktop_shot;

  EXPECT_EQ(x.xdo({"key", "ctrl+q"}), 0);
  EXPECT_EQ(x.ended(), "");
}

// Two clicks on a dialog entry of the document window, 10, 60 and 120 ms apart as xdotool
// makes them (each click's button goes up at once): a double click, which opens the entry's
// editor, never the entry dialog "Name and Type" of a single click (varn_xvfb_click.png shows
// that dialog as the letter D opens it).
TEST(VarnXvfb, ClicksOnAnEntryAtHumanSpeedAreADoubleClick) {
  const std::string resource = std::string(VARN_CORPUS_DIR) + "/emutos+emutos/desk/desktop.rsc";
  if (std::string why = VarnOnX::missing(resource); !why.empty()) GTEST_SKIP() << why;
  VarnOnX x;
  ASSERT_EQ(x.start(resource, "varn_xvfb_click"), "");
  // The second entry of the icon grid, a dialog, in the window's first row.
  const std::vector<std::string> to_entry = {"mousemove", "115", "140"};
  const QRgb grey = 0xCCCCCC;
  for (const char *gap : {"10", "60", "120"}) {
    SCOPED_TRACE(std::string(gap) + " ms apart");
    ASSERT_EQ(x.xdo(to_entry), 0);
    std::this_thread::sleep_for(300ms);
    ASSERT_EQ(x.xdo({"click", "--repeat", "2", "--delay", gap, "1"}), 0);
    std::this_thread::sleep_for(1500ms);
    EXPECT_FALSE(x.window_shown("Name and Type")) << "a single click's dialog opened:\n" << read_file(x.log);
    // The double click opened the dialog in the tree editor, in the document window's place.
    const std::string shot = x.build + "/varn_xvfb_click_" + gap + ".png";
    ASSERT_EQ(x.shot(shot), 0);
    EXPECT_GT(colour_in(shot, grey, 10, 125, 330, 380), 30000) << "no dialog in the tree editor in " << shot;
    // Backspace closes the tree editor and gives the document window back for the next round.
    ASSERT_EQ(x.xdo({"key", "BackSpace"}), 0);
    std::this_thread::sleep_for(1000ms);
  }
  // The entry dialog does show when it is asked for (the letter D: a new dialog entry), so its
  // absence above means something.
  ASSERT_EQ(x.xdo({"key", "d"}), 0);
  bool shown = false;
  for (int tries = 0; tries < 30 && !shown; tries++) {
    std::this_thread::sleep_for(100ms);
    shown = x.window_shown("Name and Type");
  }
  EXPECT_TRUE(shown) << "the letter D opens the entry dialog";
  EXPECT_EQ(x.shot(x.build + "/varn_xvfb_click.png"), 0);
  EXPECT_EQ(x.xdo({"key", "F12"}), 0);  // Undo: the dialog goes without a change
  std::this_thread::sleep_for(500ms);
  EXPECT_EQ(x.xdo({"key", "ctrl+q"}), 0);
  EXPECT_EQ(x.ended(), "");
}

// Alt keys with the document window on top: its own shortcuts (Alt+T shows the list, Alt+O the
// icons again) and the main menu's (Alt+H Show Parts hides the window's palette and shows it
// again, Alt+Q Cancel ends varn) come before the menu bar's titles Options and Help; Alt+F,
// which no shortcut has, opens the File menu (varn_xvfb_alt.png), also after a menu was left
// with Escape, when the bar keeps the keyboard.
TEST(VarnXvfb, AltKeysRunTheMenusShortcutsBeforeTheMenuBar) {
  const std::string resource = std::string(VARN_CORPUS_DIR) + "/freemint+teradesk/desktop.rsc";
  if (std::string why = VarnOnX::missing(resource); !why.empty()) GTEST_SKIP() << why;
  VarnOnX x;
  ASSERT_EQ(x.start(resource, "varn_xvfb_alt"), "");
  const std::string shot = x.build + "/varn_xvfb_alt_step.png";
  auto after = [&](const std::string &keys) {
    EXPECT_EQ(x.xdo({"key", keys}), 0);
    std::this_thread::sleep_for(800ms);
    EXPECT_EQ(x.shot(shot), 0);
  };
  // The window's icon grid reaches its right part, the list keeps left; the palette ends in two
  // lines across the window at about y 120, where without it the entries' icons stand apart.
  const int alone = x.windows_shown();
  after("alt+t");
  EXPECT_LT(dark_in(shot, 300, 125, 545, 395), 20) << "Alt+T: no list";
  after("alt+o");
  EXPECT_GT(dark_in(shot, 300, 125, 545, 395), 500) << "Alt+O: no icons";
  EXPECT_EQ(x.windows_shown(), alone) << "Alt+O opened a menu";
  for (int round = 0; round < 2; round++) {
    after("alt+f");
    if (round == 0) {
      EXPECT_EQ(x.shot(x.build + "/varn_xvfb_alt.png"), 0);
    }
    EXPECT_EQ(x.windows_shown(), alone + 1) << "Alt+F: no File menu";
    after("Escape");
    after("alt+h");
    EXPECT_EQ(x.windows_shown(), alone) << "Alt+H opened a menu";
    EXPECT_LT(longest_dark_run(shot, 10, 110, 550, 130), 100) << "Alt+H: the palette is still there";
    after("alt+h");
    EXPECT_GT(longest_dark_run(shot, 10, 110, 550, 130), 400) << "Alt+H: the palette did not come back";
  }
  EXPECT_EQ(x.xdo({"key", "alt+q"}), 0);
  EXPECT_EQ(x.ended(), "");
}

// A right click held on the document window opens its menu's titles as a popup, and the popup
// takes the button's release: the program still sees the button go up, so the entry dialog
// (the letter D) runs at once instead of waiting for that release for ever, and Undo ends it.
TEST(VarnXvfb, AHeldRightClickOnAWindowLeavesNoButtonHeld) {
  const std::string resource = std::string(VARN_CORPUS_DIR) + "/freemint+teradesk/desktop.rsc";
  if (std::string why = VarnOnX::missing(resource); !why.empty()) GTEST_SKIP() << why;
  VarnOnX x;
  ASSERT_EQ(x.start(resource, "varn_xvfb_right"), "");
  const int alone = x.windows_shown();
  ASSERT_EQ(x.xdo({"mousemove", "300", "300", "mousedown", "3"}), 0);
  std::this_thread::sleep_for(600ms);
  EXPECT_EQ(x.windows_shown(), alone + 1) << "no popup of the window's menu";
  ASSERT_EQ(x.xdo({"mouseup", "3"}), 0);
  std::this_thread::sleep_for(300ms);
  EXPECT_EQ(x.xdo({"key", "Escape"}), 0);
  std::this_thread::sleep_for(300ms);
  EXPECT_EQ(x.xdo({"key", "d"}), 0);
  std::this_thread::sleep_for(1000ms);
  EXPECT_TRUE(x.window_shown("Name and Type"));
  EXPECT_EQ(x.xdo({"key", "F12"}), 0);
  std::this_thread::sleep_for(800ms);
  EXPECT_FALSE(x.window_shown("Name and Type")) << "the dialog waits for a release it never sees";
  EXPECT_EQ(x.xdo({"key", "ctrl+q"}), 0);
  EXPECT_EQ(x.ended(), "");
}

// Ctrl+Q ends varn after a tapped Alt (whose release Qt's menu bar takes, with the keyboard), and
// after a menu opened with Alt+F and walked and left with the keyboard: no release the program
// does not see keeps it waiting, and the key reaches it.
TEST(VarnXvfb, CtrlQEndsVarnAfterAnAltTapOrAMenuWalkedByKeyboard) {
  if (std::string why = VarnOnX::missing(""); !why.empty()) GTEST_SKIP() << why;
  const std::vector<std::vector<std::string>> before_quit = {
      {"alt"},
      {"alt+f", "Down", "Down", "Right", "Escape", "Escape", "Escape"},
  };
  for (const std::vector<std::string> &keys : before_quit) {
    SCOPED_TRACE(keys.front());
    VarnOnX x;
    ASSERT_EQ(x.start("", "varn_xvfb_keys"), "");
    for (const std::string &k : keys) {
      EXPECT_EQ(x.xdo({"key", k}), 0);
      std::this_thread::sleep_for(300ms);
    }
    EXPECT_EQ(x.xdo({"key", "ctrl+q"}), 0);
    EXPECT_EQ(x.ended(), "");
  }
}

// The tree editor on a real X server: a double click on a dialog entry of the document window
// opens the dialog in the tree editor in the window's place; the mouse over a button inverts the
// button's lower right corner and names the object in the status line; Ctrl+T lists the objects
// as text; Backspace (Close) gives the document window back; Ctrl+Q ends varn. The screenshots
// stay in the build folder: varn_xvfb_tree.png (the dialog with the marker and the info line),
// varn_xvfb_tree_text.png and varn_xvfb_tree_closed.png.
TEST(VarnXvfb, ADialogOpensInTheTreeEditorShowsItsObjectsAndGivesTheWindowBack) {
  const std::string resource = std::string(VARN_CORPUS_DIR) + "/emutos+emutos/desk/desktop.rsc";
  if (std::string why = VarnOnX::missing(resource); !why.empty()) GTEST_SKIP() << why;
  VarnOnX x;
  const std::string build = x.build;
  const std::string tree_shot = build + "/varn_xvfb_tree.png", text_shot = build + "/varn_xvfb_tree_text.png",
                    closed_shot = build + "/varn_xvfb_tree_closed.png";
  ASSERT_EQ(x.start(resource, "varn_xvfb_tree"), "");
  // The document window opens at its first place; its second entry, a dialog, stands at 115,
  // 140. The first press is held a moment, as a hand holds it, and the second one follows it.
  EXPECT_EQ(x.xdo({"mousemove", "115", "140", "mousedown", "1"}), 0);
  std::this_thread::sleep_for(150ms);
  EXPECT_EQ(x.xdo({"mouseup", "1", "sleep", "0.05", "click", "1"}), 0);
  std::this_thread::sleep_for(1500ms);
  // The mouse over the dialog's "Read/Write" button.
  EXPECT_EQ(x.xdo({"mousemove", "100", "305"}), 0);
  std::this_thread::sleep_for(1200ms);
  ASSERT_EQ(x.shot(tree_shot), 0);
  // The dialog's grey in the work area, the inverted corner of the button, and the object's
  // number in the status line.
  const QRgb grey = 0xCCCCCC;
  EXPECT_GT(colour_in(tree_shot, grey, 10, 125, 330, 380), 30000) << "no dialog in " << tree_shot;
  EXPECT_GT(dark_in(tree_shot, 158, 304, 170, 316), 40) << "no marker at the button's corner in " << tree_shot;
  EXPECT_GT(dark_in(tree_shot, 10, 550, 400, 568), 10) << "no info line in " << tree_shot;

  EXPECT_EQ(x.xdo({"key", "ctrl+t"}), 0);
  std::this_thread::sleep_for(1200ms);
  ASSERT_EQ(x.shot(text_shot), 0);
  EXPECT_LT(colour_in(text_shot, grey, 10, 125, 330, 380), 100) << "the dialog still drawn in " << text_shot;
  EXPECT_GT(dark_in(text_shot, 10, 125, 280, 360), 1000) << "no object lines in " << text_shot;

  EXPECT_EQ(x.xdo({"key", "BackSpace"}), 0);
  std::this_thread::sleep_for(1200ms);
  ASSERT_EQ(x.shot(closed_shot), 0);
  EXPECT_GT(dark_in(closed_shot, 300, 125, 545, 395), 500) << "no entry icons across the window in " << closed_shot;
  EXPECT_EQ(x.xdo({"key", "ctrl+q"}), 0);
  EXPECT_EQ(x.ended(), "");
}

// Find on a real X server: Ctrl+F asks for the criteria; Alt+N searches by name, Tab goes to
// the name, and "MOPEN", the name of a menu item that the definition file beside the resource
// gives, is found with Return: the hit opens in the property dialog of the item
// (varn_xvfb_find.png). Its Next, Alt+N, goes on with the search as Find last does: no other
// object has that name, so the dialog goes and nothing else opens; Find last (Ctrl+G) is off.
TEST(VarnXvfb, FindANameThenFindLast) {
  const std::string resource = std::string(VARN_CORPUS_DIR) + "/freemint+teradesk/rsc/en/desktop.rsc";
  const std::string names = std::string(VARN_CORPUS_DIR) + "/freemint+teradesk/rsc/en/desktop.hrd";
  if (std::string why = VarnOnX::missing(resource); !why.empty()) GTEST_SKIP() << why;
  VarnOnX x;
  const std::string find_shot = x.build + "/varn_xvfb_find.png";
  ASSERT_EQ(x.start(resource, "varn_xvfb_find", {names}), "");
  // The load asks whether to convert the names to the name rules: Escape says No.
  EXPECT_EQ(x.xdo({"key", "Escape"}), 0);
  std::this_thread::sleep_for(1000ms);
  const int frame_only = x.windows_shown();
  // Waits until done holds for the windows shown, or the time is up: the windows shown.
  auto windows_become = [&](auto done, std::chrono::milliseconds limit) {
    int shown = x.windows_shown();
    for (auto until = std::chrono::steady_clock::now() + limit;
         !done(shown) && std::chrono::steady_clock::now() < until;) {
      std::this_thread::sleep_for(300ms);
      shown = x.windows_shown();
    }
    return shown;
  };
  EXPECT_EQ(x.xdo({"key", "ctrl+f"}), 0);
  EXPECT_GT(windows_become([&](int n) { return n > frame_only; }, 5s), frame_only) << "no criteria dialog";
  EXPECT_EQ(x.xdo({"key", "alt+n", "Tab", "sleep", "0.2", "type", "MOPEN"}), 0);
  std::this_thread::sleep_for(500ms);
  EXPECT_EQ(x.xdo({"key", "Return"}), 0);
  // The property dialog of the string object; an editor still to come says so first, and
  // Return takes that message away.
  const char *property_dialog = "Edit string type object";
  bool shown = false;
  for (int n = 0; n < 4 && !shown; ++n) {
    std::this_thread::sleep_for(1200ms);
    shown = x.window_shown(property_dialog);
    if (!shown) {
      EXPECT_EQ(x.xdo({"key", "Return"}), 0);
    }
  }
  ASSERT_EQ(x.shot(find_shot), 0);
  ASSERT_TRUE(shown) << "no property dialog of the hit in " << find_shot;
  EXPECT_EQ(x.xdo({"key", "alt+n"}), 0);
  EXPECT_EQ(windows_become([&](int n) { return n == frame_only; }, 5s), frame_only)
      << "Next found another object named MOPEN";
  EXPECT_EQ(x.xdo({"key", "ctrl+g"}), 0);
  std::this_thread::sleep_for(1500ms);
  EXPECT_EQ(x.windows_shown(), frame_only) << "Find last went on after the search ended";
  // Next took the dialog's object: Quit asks, and Abandon (Alt+B) ends varn.
  EXPECT_EQ(x.xdo({"key", "ctrl+q"}), 0);
  std::this_thread::sleep_for(1500ms);
  EXPECT_EQ(x.xdo({"key", "alt+b"}), 0);
  EXPECT_EQ(x.ended(), "");
}

// The pixel editor on a colour icon of a real resource: the tree opens, a double click on the
// floppy icon opens its property dialog and Edit (Alt+E) the editor at 4 planes. Zoom +, the
// Data mode of the window's menu (the right button shows its titles), a red line drawn with the
// Line tool, Undo (F12), Flip horizontal, New icon (Ctrl+N, 8 planes, Return) and Save (Alt+O)
// follow; the changed icon shows in the tree. Screenshots: varn_xvfb_iconed.png (the editor as
// it opens), _line, _undo, _flip, _new (at 8 planes), and varn_xvfb_iconed_tree.png (the tree
// after Save), besides varn_xvfb_iconed_before.png.
TEST(VarnXvfb, ThePixelEditorDrawsUndoesFlipsAddsAResolutionAndSavesIntoTheTree) {
  const std::string resource = std::string(VARN_CORPUS_DIR) + "/freemint+teradesk/cicons.rsc";
  if (std::string why = VarnOnX::missing(resource); !why.empty()) GTEST_SKIP() << why;
  VarnOnX x;
  ASSERT_EQ(x.start(resource, "varn_xvfb_iconed"), "");
  auto path = [&](const std::string &name) { return x.build + "/varn_xvfb_iconed" + name + ".png"; };
  auto wait = [](std::chrono::milliseconds ms) { std::this_thread::sleep_for(ms); };
  // The document's one tree, as a hand double-clicks it, then the floppy icon at the tree's
  // top left with a quick double click (a held press would start a move).
  EXPECT_EQ(x.xdo({"mousemove", "44", "140", "mousedown", "1"}), 0);
  wait(150ms);
  EXPECT_EQ(x.xdo({"mouseup", "1", "sleep", "0.05", "click", "1"}), 0);
  wait(2000ms);
  ASSERT_EQ(x.shot(path("_before")), 0);
  EXPECT_EQ(x.xdo({"mousemove", "66", "150", "click", "--repeat", "2", "--delay", "80", "1"}), 0);
  wait(2500ms);
  EXPECT_EQ(x.xdo({"key", "alt+e"}), 0);
  wait(2500ms);
  ASSERT_EQ(x.shot(path("")), 0);
  // The palette of 16 colours (its red cell) in the tool box, the grey grid right of it.
  const QRgb red = 0xFF0000, grey = 0xCCCCCC;
  EXPECT_GT(colour_in(path(""), red, 42, 325, 172, 455), 500) << "no palette in " << path("");
  EXPECT_GT(colour_in(path(""), grey, 210, 150, 400, 480), 3000) << "no grid in " << path("");
  // Zoom +, then Data from the Edit title of the window's menu.
  EXPECT_EQ(x.xdo({"mousemove", "90", "244", "click", "1"}), 0);
  wait(1200ms);
  EXPECT_EQ(x.xdo({"mousemove", "300", "400", "click", "3"}), 0);
  wait(1000ms);
  EXPECT_EQ(x.xdo({"mousemove", "275", "432"}), 0);
  wait(300ms);
  EXPECT_EQ(x.xdo({"mousemove", "290", "432"}), 0);
  wait(800ms);
  EXPECT_EQ(x.xdo({"mousemove", "407", "456", "click", "1"}), 0);
  wait(800ms);
  // The Line tool, the red of the palette, and a line across the floppy.
  EXPECT_EQ(x.xdo({"mousemove", "91", "293", "click", "1"}), 0);
  wait(500ms);
  EXPECT_EQ(x.xdo({"mousemove", "122", "340", "click", "1"}), 0);
  wait(500ms);
  EXPECT_EQ(x.xdo({"mousemove", "450", "300", "mousedown", "1"}), 0);
  wait(300ms);
  EXPECT_EQ(x.xdo({"mousemove", "520", "370"}), 0);
  wait(300ms);
  EXPECT_EQ(x.xdo({"mousemove", "600", "440"}), 0);
  wait(500ms);
  EXPECT_EQ(x.xdo({"mouseup", "1"}), 0);
  wait(1500ms);
  ASSERT_EQ(x.shot(path("_line")), 0);
  EXPECT_GT(colour_in(path("_line"), red, 410, 145, 645, 470), 800) << "no red line in " << path("_line");
  EXPECT_EQ(x.xdo({"key", "F12"}), 0);
  wait(1500ms);
  ASSERT_EQ(x.shot(path("_undo")), 0);
  EXPECT_LT(colour_in(path("_undo"), red, 410, 145, 645, 470), 50) << "the line stays in " << path("_undo");
  EXPECT_EQ(x.xdo({"mousemove", "123", "244", "click", "1"}), 0);
  wait(1500ms);
  ASSERT_EQ(x.shot(path("_flip")), 0);
  QImage undone(QString::fromStdString(path("_undo"))), flipped(QString::fromStdString(path("_flip")));
  long changed = 0;
  for (int y = 145; y < 470; y++)
    for (int x0 = 410; x0 < 645; x0++) changed += undone.pixel(x0, y) != flipped.pixel(x0, y);
  EXPECT_GT(changed, 2000) << "no flip between " << path("_undo") << " and " << path("_flip");
  // New icon: 8 planes; the palette then shows 256 cells framed in white.
  const long white_before = white_in(path("_flip"), 42, 325, 172, 455);
  EXPECT_EQ(x.xdo({"key", "ctrl+n"}), 0);
  wait(2000ms);
  EXPECT_EQ(x.xdo({"key", "8"}), 0);
  wait(500ms);
  EXPECT_EQ(x.xdo({"key", "Return"}), 0);
  wait(1500ms);
  ASSERT_EQ(x.shot(path("_new")), 0);
  EXPECT_GT(white_in(path("_new"), 42, 325, 172, 455), white_before + 3000) << "no palette of 256 in " << path("_new");
  // Save: the editor goes and the tree shows the changed floppy.
  EXPECT_EQ(x.xdo({"key", "alt+o"}), 0);
  wait(2000ms);
  ASSERT_EQ(x.shot(path("_tree")), 0);
  QImage before(QString::fromStdString(path("_before"))), after(QString::fromStdString(path("_tree")));
  long floppy = 0;
  for (int y = 135; y < 170; y++)
    for (int x0 = 45; x0 < 90; x0++) floppy += before.pixel(x0, y) != after.pixel(x0, y);
  EXPECT_GT(floppy, 50) << "the floppy of " << path("_tree") << " is as in " << path("_before");
  EXPECT_FALSE(x.window_shown("Quit")) << "Save ended nothing";
}

// Pixels that differ between two screenshots in a rectangle.
long differing_in(const std::string &a, const std::string &b, int x0, int y0, int x1, int y1) {
  QImage one(QString::fromStdString(a)), two(QString::fromStdString(b));
  long count = 0;
  for (int y = y0; y < y1 && y < one.height() && y < two.height(); y++)
    for (int x = x0; x < x1 && x < one.width() && x < two.width(); x++)
      count += (one.pixel(x, y) & 0xFFFFFF) != (two.pixel(x, y) & 0xFFFFFF);
  return count;
}

// Waits until seen() holds, asking it again every quarter second: a busy machine paints later.
bool wait_until(const std::function<bool()> &seen, std::chrono::milliseconds limit = 10s) {
  for (auto end = std::chrono::steady_clock::now() + limit; std::chrono::steady_clock::now() < end;) {
    if (seen()) return true;
    std::this_thread::sleep_for(250ms);
  }
  return false;
}

// The lowest row of a rectangle of a screenshot that holds a dark run of at least `run` pixels
// (the lower edge of a box), -1 for none.
int lowest_line(const std::string &path, int x0, int y0, int x1, int y1, int run) {
  for (int y = y1 - 1; y >= y0; y--)
    if (longest_dark_run(path, x0, y, x1, y + 1) >= run) return y;
  return -1;
}

// The menu of a resource in the menu editor: a click on "File" opens its box (varn_xvfb_menu.png),
// E drops a new entry behind "Open..." (the box one line taller), F9 shows the menu as the real
// menu bar of a test window of its own (varn_xvfb_menu_test.png), whose "Open..." is reported in
// an alert until Exit; Quit without saving.
TEST(VarnXvfb, AMenuOpensInTheMenuEditorAndItsTestShowsItAsAMenuBar) {
  const std::string resource = std::string(VARN_CORPUS_DIR) + "/freemint+smurf/src/rsc/smurf/english.rsc";
  if (std::string why = VarnOnX::missing(resource); !why.empty()) GTEST_SKIP() << why;
  VarnOnX x;
  const std::string opened = x.build + "/varn_xvfb_menu.png", inserted = x.build + "/varn_xvfb_menu_entry.png",
                    tested = x.build + "/varn_xvfb_menu_test.png";
  ASSERT_EQ(x.start(resource, "varn_xvfb_menu"), "");
  // A busy machine paints later: each step waits until what it awaits is on the screen.
  auto windows = [&](int n) { return wait_until([&] { return x.windows_shown() == n; }); };
  // The menu entry TREE029 in the document window's fourth row; then the title "File", whose box
  // reaches below the middle of the window.
  EXPECT_EQ(x.xdo({"mousemove", "331", "258", "mousedown", "1"}), 0);
  std::this_thread::sleep_for(150ms);
  EXPECT_EQ(x.xdo({"mouseup", "1", "sleep", "0.05", "click", "1"}), 0);
  // The line under the menu's bar, which the document window has not there.
  ASSERT_TRUE(wait_until([&] { return x.shot(opened) == 0 && longest_dark_run(opened, 5, 112, 565, 119) > 400; }))
      << "no menu window in " << opened << ":\n"
      << read_file(x.log);
  std::this_thread::sleep_for(300ms);
  EXPECT_EQ(x.xdo({"mousemove", "104", "106", "click", "1"}), 0);
  int bottom = -1;
  EXPECT_TRUE(wait_until([&] {
    bottom = x.shot(opened) == 0 ? lowest_line(opened, 80, 120, 260, 420, 150) : -1;
    return bottom > 300 && dark_in(opened, 85, 120, 250, 370) > 1000;
  })) << "no File box in "
      << opened;

  // E: the new entry's outline follows the mouse to a click on "Open...".
  EXPECT_EQ(x.xdo({"mousemove", "300", "300", "sleep", "0.3", "key", "e"}), 0);
  std::this_thread::sleep_for(800ms);
  EXPECT_EQ(x.xdo({"mousemove", "150", "161", "sleep", "0.3", "click", "1"}), 0);
  EXPECT_TRUE(wait_until([&] {
    return x.shot(inserted) == 0 && lowest_line(inserted, 80, 120, 260, 440, 150) == bottom + 16;
  })) << "no new entry in "
      << inserted;

  EXPECT_EQ(x.xdo({"mousemove", "300", "300", "key", "F9"}), 0);
  EXPECT_TRUE(windows(2)) << "no test window";
  EXPECT_TRUE(wait_until([&] { return x.shot(tested) == 0 && dark_in(tested, 35, 55, 330, 72) > 150; }))
      << "no menu bar in " << tested;
  EXPECT_EQ(x.xdo({"mousemove", "103", "64", "click", "1"}), 0);
  std::this_thread::sleep_for(800ms);
  EXPECT_EQ(x.xdo({"mousemove", "138", "108", "click", "1"}), 0);
  EXPECT_TRUE(windows(3)) << "no alert of the choice";
  std::this_thread::sleep_for(300ms);
  EXPECT_EQ(x.xdo({"mousemove", "555", "415", "click", "1"}), 0);
  EXPECT_TRUE(windows(1)) << "Exit leaves the test window open";
  // The new entry made the document modified: Quit asks, Abandon ends without saving.
  EXPECT_EQ(x.xdo({"key", "ctrl+q"}), 0);
  EXPECT_TRUE(windows(2)) << "no save question";
  std::this_thread::sleep_for(300ms);
  EXPECT_EQ(x.xdo({"key", "b"}), 0);
  EXPECT_EQ(x.ended(), "");
}

// Opens the editor of the alert STR178 ("Abort current operation?") of the resource's document
// window: the list as text lines, scrolled to its end, and a double click on the alert's line
// (given again when the first was taken as two clicks). True when the editor is on the screen.
bool open_alert_editor(VarnOnX &x) {
  EXPECT_EQ(x.xdo({"mousemove", "300", "61", "click", "1"}), 0);
  std::this_thread::sleep_for(500ms);
  EXPECT_EQ(x.xdo({"key", "alt+t"}), 0);
  std::this_thread::sleep_for(1000ms);
  EXPECT_EQ(x.xdo({"mousemove", "561", "100", "mousedown", "1", "sleep", "0.2", "mousemove", "561", "250", "sleep",
                   "0.2", "mousemove", "561", "395", "sleep", "0.2", "mouseup", "1"}),
            0);
  std::this_thread::sleep_for(1000ms);
  for (int attempt = 0; attempt < 3; attempt++) {
    EXPECT_EQ(x.xdo({"mousemove", "207", "209", "click", "--repeat", "2", "--delay", "80", "1"}), 0);
    if (wait_until([&] { return x.window_shown("Edit alert box"); }, 5s)) {
      std::this_thread::sleep_for(800ms);
      return true;
    }
  }
  return false;
}

// The editor's language popup set to the entry below (Down) or above (Up) the one it shows.
void choose_language(VarnOnX &x, const char *key) {
  EXPECT_EQ(x.xdo({"mousemove", "375", "487", "click", "1"}), 0);
  std::this_thread::sleep_for(1000ms);
  EXPECT_EQ(x.xdo({"key", key, "Return"}), 0);
  std::this_thread::sleep_for(1000ms);
}

// A field of the editor emptied (Esc) and typed into.
void retype(VarnOnX &x, const char *field_x, const char *field_y, const char *text) {
  EXPECT_EQ(x.xdo({"mousemove", field_x, field_y, "click", "1"}), 0);
  std::this_thread::sleep_for(300ms);
  EXPECT_EQ(x.xdo({"key", "Escape"}), 0);
  EXPECT_EQ(x.xdo({"type", "--delay", "50", text}), 0);
  std::this_thread::sleep_for(300ms);
}

// In master mode an alert of a real resource is edited in German: its test shows the German
// alert and, back in English, the English one (varn_xvfb_alert_de.png, varn_xvfb_alert_en.png).
// OK and Save (F5) write both languages into the file; opened again, the editor shows the German
// line as it was typed (varn_xvfb_alert_again.png).
TEST(VarnXvfb, AnAlertEditedInGermanKeepsBothLanguagesThroughASave) {
  const std::string resource = std::string(VARN_CORPUS_DIR) + "/freemint+teradesk/rsc/en/desktop.rsc";
  if (std::string why = VarnOnX::missing(resource); !why.empty()) GTEST_SKIP() << why;
  const std::string build = VARN_BINARY_DIR;
  const std::string typed = build + "/varn_xvfb_alert.png", de = build + "/varn_xvfb_alert_de.png",
                    en = build + "/varn_xvfb_alert_en.png", again_en = build + "/varn_xvfb_alert_again_en.png",
                    again_de = build + "/varn_xvfb_alert_again.png";
  // The field of the first line, and the place of the alert box the test shows over the editor.
  const int line[4] = {232, 287, 560, 304}, box[4] = {420, 350, 605, 418};
  VarnOnX x;
  x.extra_env = {"QX_MASTER=1"};
  ASSERT_EQ(x.start(resource, "varn_xvfb_alert"), "");
  ASSERT_TRUE(open_alert_editor(x)) << "no alert editor:\n" << read_file(x.log);
  choose_language(x, "Down");
  retype(x, "400", "295", "Vorgang abbrechen?");
  retype(x, "320", "415", "Abbruch");
  retype(x, "510", "415", "Weiter");
  ASSERT_EQ(x.shot(typed), 0);
  EXPECT_GT(dark_in(typed, line[0], line[1], line[2], line[3]), 150) << "no German line in " << typed;
  EXPECT_EQ(x.xdo({"mousemove", "463", "519", "click", "1"}), 0);
  EXPECT_TRUE(wait_until([&] {
    return x.shot(de) == 0 && differing_in(typed, de, box[0], box[1], box[2], box[3]) > 1000;
  })) << "no alert box in "
      << de;
  EXPECT_EQ(x.xdo({"key", "Return"}), 0);
  std::this_thread::sleep_for(1000ms);
  choose_language(x, "Up");
  EXPECT_EQ(x.xdo({"mousemove", "463", "519", "click", "1"}), 0);
  EXPECT_TRUE(wait_until([&] { return x.shot(en) == 0 && differing_in(de, en, box[0], box[1], box[2], box[3]) > 300; }))
      << "the same alert in " << de << " and " << en;
  EXPECT_EQ(x.xdo({"key", "Return"}), 0);
  std::this_thread::sleep_for(1000ms);
  EXPECT_EQ(x.xdo({"mousemove", "758", "519", "click", "1"}), 0);
  EXPECT_TRUE(wait_until([&] { return !x.window_shown("Edit alert box"); })) << "OK did not end the editor";
  std::this_thread::sleep_for(500ms);
  EXPECT_EQ(x.xdo({"key", "F5"}), 0);
  const std::string saved = x.home + "/desktop.rsc";
  EXPECT_TRUE(wait_until([&] {
    return read_file(saved).find(
               "[2][Abort current operation? ][Abort|Continue]\n"
               "[2][Vorgang abbrechen?][Abbruch|Weiter]") != std::string::npos;
  })) << "not both languages in "
      << saved;
  std::this_thread::sleep_for(500ms);
  EXPECT_EQ(x.xdo({"key", "ctrl+q"}), 0);
  EXPECT_EQ(x.ended(), "");

  VarnOnX again;
  again.extra_env = {"QX_MASTER=1"};
  ASSERT_EQ(again.start(saved, "varn_xvfb_alert_again"), "");
  ASSERT_TRUE(open_alert_editor(again)) << "no alert editor:\n" << read_file(again.log);
  ASSERT_EQ(again.shot(again_en), 0);
  choose_language(again, "Down");
  EXPECT_TRUE(wait_until([&] {
    return again.shot(again_de) == 0 && differing_in(again_en, again_de, line[0], line[1], line[2], line[3]) > 100;
  })) << "the same line in "
      << again_en << " and " << again_de;
  EXPECT_EQ(differing_in(typed, again_de, line[0], line[1], line[2], line[3]), 0)
      << "the German line of " << again_de << " is not the one typed in " << typed;
  // Cancel.
  EXPECT_EQ(again.xdo({"mousemove", "662", "519", "click", "1"}), 0);
  EXPECT_TRUE(wait_until([&] { return !again.window_shown("Edit alert box"); }));
  std::this_thread::sleep_for(500ms);
  EXPECT_EQ(again.xdo({"key", "ctrl+q"}), 0);
  EXPECT_EQ(again.ended(), "");
}

// A double click on an object of a dialog in the tree editor opens its property page: a text
// object's new text goes into the tree with OK, a button's type changed and cancelled stays, Next
// opens the next object's page, and Quit then asks to save the changed resource.
TEST(VarnXvfb, ThePropertyPagesChangeTheTreeAndQuitAsksToSave) {
  const std::string resource = std::string(VARN_CORPUS_DIR) + "/emutos+emutos/desk/desktop.rsc";
  if (std::string why = VarnOnX::missing(resource); !why.empty()) GTEST_SKIP() << why;
  VarnOnX x;
  const std::string build = x.build;
  const std::string tree_shot = build + "/varn_xvfb_props_tree.png", text_shot = build + "/varn_xvfb_props_text.png",
                    changed_shot = build + "/varn_xvfb_props_changed.png",
                    string_shot = build + "/varn_xvfb_props_string.png",
                    cancelled_shot = build + "/varn_xvfb_props_cancelled.png",
                    quit_shot = build + "/varn_xvfb_props_quit.png";
  ASSERT_EQ(x.start(resource, "varn_xvfb_props"), "");
  // A busy machine paints later: each step waits until what it awaits is on the screen.
  auto until = [](const std::function<bool()> &seen, std::chrono::milliseconds limit = 10s) {
    return wait_until(seen, limit);
  };
  auto page_shown = [&](const char *name, bool shown) { return until([&] { return x.window_shown(name) == shown; }); };
  // A double click on an object opens its page. On a busy machine the first press may be taken
  // before its release comes, as a press that moves the object (still "not implemented": the
  // alert's Return takes it away), so the double click is given again.
  auto open_page = [&](const char *px, const char *py, const char *name) {
    for (int attempt = 0; attempt < 3; attempt++) {
      EXPECT_EQ(x.xdo({"mousemove", px, py, "click", "--repeat", "2", "--delay", "60", "1"}), 0);
      if (until([&] { return x.window_shown(name); }, 4s)) {
        std::this_thread::sleep_for(500ms);
        return true;
      }
      EXPECT_EQ(x.xdo({"key", "Return"}), 0);
      std::this_thread::sleep_for(500ms);
    }
    return false;
  };
  // The second entry of the document window, a dialog, opens in the tree editor.
  EXPECT_EQ(x.xdo({"mousemove", "115", "140", "mousedown", "1"}), 0);
  std::this_thread::sleep_for(150ms);
  EXPECT_EQ(x.xdo({"mouseup", "1", "sleep", "0.05", "click", "1"}), 0);
  ASSERT_TRUE(until([&] {
    return x.shot(tree_shot) == 0 && colour_in(tree_shot, 0xCCCCCC, 10, 125, 330, 380) > 30000;
  })) << "no dialog in the tree editor in "
      << tree_shot;
  // The dialog's "Name: ________.___" field, a formatted text.
  const long name_before = dark_in(tree_shot, 85, 168, 192, 188);

  ASSERT_TRUE(open_page("130", "177", "Edit text object")) << "no text page:\n" << read_file(x.log);
  ASSERT_EQ(x.shot(text_shot), 0);
  // Into the page's text field (its first scrolling field), then OK.
  EXPECT_EQ(x.xdo({"mousemove", "300", "487", "click", "1"}), 0);
  std::this_thread::sleep_for(300ms);
  EXPECT_EQ(x.xdo({"type", "--delay", "40", "READMEA1TXT"}), 0);
  EXPECT_EQ(x.xdo({"mousemove", "830", "535", "click", "1"}), 0);
  EXPECT_TRUE(page_shown("Edit text object", false)) << "OK did not end the page";
  EXPECT_TRUE(until([&] {
    return x.shot(changed_shot) == 0 && dark_in(changed_shot, 85, 168, 192, 188) > name_before + 60;
  })) << "the new text is not in the tree in "
      << changed_shot;

  // The "Read/Write" button's page: its type becomes String in the popup, and Cancel.
  const long button_before = dark_in(tree_shot, 20, 295, 172, 316);
  ASSERT_TRUE(open_page("95", "305", "Edit string type object")) << "no string page";
  EXPECT_EQ(x.xdo({"mousemove", "300", "439", "click", "1"}), 0);
  std::this_thread::sleep_for(800ms);
  EXPECT_EQ(x.xdo({"mousemove", "285", "423", "click", "1"}), 0);
  std::this_thread::sleep_for(800ms);
  ASSERT_EQ(x.shot(string_shot), 0);
  EXPECT_EQ(x.xdo({"mousemove", "717", "503", "click", "1"}), 0);
  EXPECT_TRUE(page_shown("Edit string type object", false)) << "Cancel did not end the page";
  std::this_thread::sleep_for(800ms);
  ASSERT_EQ(x.shot(cancelled_shot), 0);
  EXPECT_NEAR(dark_in(cancelled_shot, 20, 295, 172, 316), button_before, 10)
      << "the button is not drawn as it was in " << cancelled_shot;

  // Next on the "Read-Only" button opens the page of the object after it, the OK button.
  ASSERT_TRUE(open_page("243", "305", "Edit string type object"));
  const std::string read_only_shot = build + "/varn_xvfb_props_read_only.png",
                    next_shot = build + "/varn_xvfb_props_next.png";
  ASSERT_EQ(x.shot(read_only_shot), 0);
  // The page's text field: "Read-Only", then the shorter "OK" of the next page.
  const long read_only_text = dark_in(read_only_shot, 262, 463, 420, 481);
  EXPECT_EQ(x.xdo({"key", "alt+n"}), 0);
  EXPECT_TRUE(until([&] {
    return x.shot(next_shot) == 0 && dark_in(next_shot, 262, 463, 420, 481) < read_only_text - 40;
  })) << "Next opened no page of the next object in "
      << next_shot;
  EXPECT_TRUE(x.window_shown("Edit string type object"));
  std::this_thread::sleep_for(300ms);
  EXPECT_EQ(x.xdo({"mousemove", "717", "503", "click", "1"}), 0);
  EXPECT_TRUE(page_shown("Edit string type object", false));
  std::this_thread::sleep_for(500ms);

  // Quit asks what becomes of the changed resource; Abandon ends varn.
  // Where the question stands the desktop's dither showed before.
  const std::string before_quit_shot = build + "/varn_xvfb_props_before_quit.png";
  long alert_before = 0;
  EXPECT_TRUE(until([&] {
    alert_before = x.shot(before_quit_shot) == 0 ? white_in(before_quit_shot, 580, 345, 640, 400) : 0;
    return alert_before > 0 && alert_before < 2400;
  })) << "the page is still on the screen in "
      << before_quit_shot;
  EXPECT_EQ(x.xdo({"key", "ctrl+q"}), 0);
  EXPECT_TRUE(until([&] {
    return x.shot(quit_shot) == 0 && white_in(quit_shot, 580, 345, 640, 400) > alert_before + 800;
  })) << "no save question in "
      << quit_shot;
  std::this_thread::sleep_for(300ms);
  EXPECT_EQ(x.xdo({"mousemove", "510", "415", "click", "1"}), 0);
  EXPECT_EQ(x.ended(), "");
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
  // The second line is "en": selected and opened, it shows the resource file in it. The line
  // turns dark as it is selected. A click that a busy server gave the window before it was
  // the top one only tops it: it is given again, seconds later (never a double click), but
  // only while the line shows no selection.
  auto line_selected = [&](const std::string &p) { return dark_in(p, 30, 90, 340, 104) > 2500; };
  std::string selected;
  for (int attempt = 0; attempt < 3 && !line_selected(selected); ++attempt) {
    EXPECT_EQ(run({xdotool, "mousemove", "300", "97", "click", "1"}, env, log), 0);
    selected = shot_when("varn_xvfb_folder_select.png", line_selected, 4s);
  }
  EXPECT_TRUE(line_selected(selected)) << "the line is not selected in " << selected;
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

// A picture icon of the settings file in a test's home: a 64 x 48 BMP of 16 colours made with
// netpbm, vertical stripes of the four colours in turn, each stripe_width wide, its icon at
// place (the settings' units); the BMP's path, empty when ppmtobmp failed.
std::string picture_icon_in(const std::string &home, const std::string &ppmtobmp, const QRgb (&stripes)[4],
                            int stripe_width, const std::string &place) {
  std::ofstream ppm(home + "/stripes.ppm");
  ppm << "P3\n64 48\n255\n";
  for (int y = 0; y < 48; ++y)
    for (int px = 0; px < 64; ++px) {
      QRgb c = stripes[px / stripe_width % 4];
      ppm << qRed(c) << ' ' << qGreen(c) << ' ' << qBlue(c) << '\n';
    }
  ppm.close();
  const std::string bmp = home + "/stripes.bmp";
  std::filesystem::create_directories(home + "/config/Varn");
  std::ofstream(home + "/config/Varn/varn.inf") << "picture " << place << " 1800 1422 \"" << bmp << "\"\n";
  return run({"/bin/sh", "-c", ppmtobmp + " -bpp=4 '" + home + "/stripes.ppm' > '" + bmp + "'"}, {},
             home + "/netpbm.log") == 0
             ? bmp
             : "";
}

// The first pixel of a colour in a screenshot, row by row: where a picture's top left lies.
QPoint first_pixel_of(const std::string &path, QRgb colour) {
  QImage image(QString::fromStdString(path));
  for (int y = 0; y < image.height(); ++y)
    for (int px = 0; px < image.width(); ++px)
      if ((image.pixel(px, y) & 0xFFFFFF) == colour) return QPoint(px, y);
  return QPoint(-1, -1);
}

// A picture icon named in the settings file (a 16-colour BMP made with netpbm) opens as a picture
// window showing its colours; a rubber box marks an area, framed in XOR.
TEST(VarnXvfb, APictureIconFromTheSettingsOpensAndAnAreaIsMarked) {
  if (std::string why = VarnOnX::missing(""); !why.empty()) GTEST_SKIP() << why;
  const std::string ppmtobmp = find_program("ppmtobmp");
  if (ppmtobmp.empty()) GTEST_SKIP() << "netpbm's ppmtobmp is missing";
  VarnOnX x;
  // Four stripes of 16 by 48 pixels: red, green, blue and yellow.
  const QRgb stripes[4] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00};
  std::string made;
  x.prepare = [&](const std::string &home) { made = picture_icon_in(home, ppmtobmp, stripes, 16, "16000 16000"); };
  ASSERT_EQ(x.start("", "varn_xvfb_picture"), "");
  ASSERT_FALSE(made.empty()) << "ppmtobmp failed";
  auto path = [&](const std::string &name) { return x.build + "/varn_xvfb_picture" + name + ".png"; };
  ASSERT_EQ(x.shot(path("_desktop")), 0);
  // The icon stands in the middle of the desktop: selected and opened with Ctrl+O.
  auto window_shows = [&](const std::string &p) { return colour_in(p, stripes[0], 0, 0, 1024, 768) >= 16 * 48; };
  std::string opened;
  for (int attempt = 0; attempt < 3 && !window_shows(opened); ++attempt) {
    x.xdo({"mousemove", "550", "440", "click", "1"});
    std::this_thread::sleep_for(500ms);
    x.xdo({"key", "ctrl+o"});
    std::this_thread::sleep_for(1500ms);
    opened = path("");
    x.shot(opened);
  }
  ASSERT_TRUE(window_shows(opened)) << "no picture window in " << opened;
  // Where the picture lies: the first red pixel, then each stripe's colour over its 16 x 48.
  const QPoint corner = first_pixel_of(opened, stripes[0]);
  const int left = corner.x(), top = corner.y();
  for (int n = 0; n < 4; ++n)
    EXPECT_EQ(colour_in(opened, stripes[n], left + 16 * n, top, left + 16 * n + 16, top + 48), 16 * 48)
        << "stripe " << n << " in " << opened;
  // A rubber box from 8,8 to 40,30 of the picture marks an area; its frame goes round it.
  x.xdo({"mousemove", std::to_string(left + 8), std::to_string(top + 8), "mousedown", "1"});
  std::this_thread::sleep_for(300ms);
  x.xdo({"mousemove", std::to_string(left + 24), std::to_string(top + 20)});
  std::this_thread::sleep_for(300ms);
  x.xdo({"mousemove", std::to_string(left + 40), std::to_string(top + 30), "mouseup", "1"});
  std::this_thread::sleep_for(1000ms);
  const std::string marked = path("_marked");
  ASSERT_EQ(x.shot(marked), 0);
  EXPECT_LT(colour_in(marked, stripes[1], left + 16, top + 7, left + 32, top + 8), 16)
      << "no frame above in " << marked;
  EXPECT_EQ(colour_in(marked, stripes[1], left + 16, top + 10, left + 32, top + 28), 16 * 18)
      << "the area itself stays in " << marked;
  x.xdo({"key", "ctrl+q"});
  EXPECT_EQ(x.ended(), "");
}

// A picture into a colour icon as a user does it: the settings name a 16-colour BMP of four
// stripes as a picture icon at the desktop's right; the floppy of a scratch copy of cicons.rsc
// opens in the pixel editor at 4 planes; the picture opens in its window over it, Ctrl+A marks
// all of it, and the area dragged onto the editor's visible lower edge asks what becomes of the
// palette (the first question of the program, shown as a dialog): Copy puts the picture's
// pixels into the grid, four bands of one colour each (a 4-plane icon shows them in the
// screen's colours; only 8 planes show a palette of their own). Save icon (the Icon title of
// the window's menu on the right button, DATA and MASK) writes an icon text that gcc compiles
// as C89 beside a WORD of 16 bits; Ctrl+Q asks about the changed icon and the resource,
// Abandon ends varn with 0. Screenshots varn_xvfb_pic2icon_*.png: editor, picture, marked,
// question, copied, menu, submenu, blocks, blocks_both, selector, saved, quit, abandoned.
TEST(VarnXvfb, APictureAreaDraggedOntoThePixelEditorBecomesTheIconAndIsSavedAsC) {
  const std::string resource = std::string(VARN_CORPUS_DIR) + "/freemint+teradesk/cicons.rsc";
  if (std::string why = VarnOnX::missing(resource); !why.empty()) GTEST_SKIP() << why;
  const std::string ppmtobmp = find_program("ppmtobmp");
  if (ppmtobmp.empty()) GTEST_SKIP() << "netpbm's ppmtobmp is missing";
  VarnOnX x;
  // Stripes of 8 pixels across the picture: orange, purple, teal and magenta.
  const QRgb stripes[4] = {0xFF8000, 0x8000FF, 0x008080, 0xFF00FF};
  std::string made;
  // The icon right of where the pixel editor opens, so that it stays free.
  x.prepare = [&](const std::string &home) { made = picture_icon_in(home, ppmtobmp, stripes, 8, "20500 10000"); };
  ASSERT_EQ(x.start(resource, "varn_xvfb_pic2icon"), "");
  ASSERT_FALSE(made.empty()) << "ppmtobmp failed";
  auto path = [&](const std::string &name) { return x.build + "/varn_xvfb_pic2icon_" + name + ".png"; };
  auto wait = [](std::chrono::milliseconds ms) { std::this_thread::sleep_for(ms); };
  // The grid of the editor at 4 planes, where the floppy's 32 x 32 cells stand.
  const int grid[4] = {372, 146, 628, 402};

  // The tree, the floppy's property dialog, and Edit.
  EXPECT_EQ(x.xdo({"mousemove", "44", "140", "mousedown", "1"}), 0);
  wait(150ms);
  EXPECT_EQ(x.xdo({"mouseup", "1", "sleep", "0.05", "click", "1"}), 0);
  wait(2000ms);
  EXPECT_EQ(x.xdo({"mousemove", "66", "150", "click", "--repeat", "2", "--delay", "80", "1"}), 0);
  wait(2500ms);
  EXPECT_EQ(x.xdo({"key", "alt+e"}), 0);
  const QRgb grey = 0xCCCCCC;
  ASSERT_TRUE(wait_until([&] {
    return x.shot(path("editor")) == 0 && colour_in(path("editor"), grey, 210, 150, 400, 480) > 3000;
  })) << "no pixel editor in "
      << path("editor");

  // The picture icon, selected and opened: its window over the editor.
  auto picture_shown = [&](const std::string &p) { return colour_in(p, stripes[0], 0, 0, 1024, 768) >= 8 * 48 * 2; };
  bool opened = false;
  // A busy machine may take Ctrl+O before the click's selection: then a double click opens it.
  for (int attempt = 0; attempt < 3 && !opened; ++attempt) {
    if (attempt == 0) {
      EXPECT_EQ(x.xdo({"mousemove", "696", "302", "click", "1"}), 0);
      wait(800ms);
      EXPECT_EQ(x.xdo({"key", "ctrl+o"}), 0);
    } else {
      EXPECT_EQ(x.xdo({"mousemove", "696", "302", "click", "--repeat", "2", "--delay", "80", "1"}), 0);
    }
    opened = wait_until([&] { return x.shot(path("picture")) == 0 && picture_shown(path("picture")); }, 5s);
  }
  ASSERT_TRUE(opened) << "no picture window in " << path("picture");
  const QPoint corner = first_pixel_of(path("picture"), stripes[0]);
  const int left = corner.x(), top = corner.y();
  ASSERT_GE(left, 0);

  // Ctrl+A marks the whole picture (its frame one pixel outside it, in XOR).
  EXPECT_EQ(x.xdo({"key", "ctrl+a"}), 0);
  EXPECT_TRUE(wait_until([&] {
    return x.shot(path("marked")) == 0 &&
           colour_in(path("marked"), stripes[0], left, top + 48, left + 8, top + 49) == 0;
  })) << "no frame below the picture in "
      << path("marked");

  // The area dragged from the picture to the editor's lower edge, which the picture window
  // leaves free.
  EXPECT_EQ(x.xdo({"mousemove", std::to_string(left + 28), std::to_string(top + 24), "mousedown", "1"}), 0);
  wait(300ms);
  EXPECT_EQ(x.xdo({"mousemove", "200", "300"}), 0);
  wait(300ms);
  EXPECT_EQ(x.xdo({"mousemove", "400", "488"}), 0);
  wait(500ms);
  EXPECT_EQ(x.xdo({"mouseup", "1"}), 0);
  EXPECT_TRUE(wait_until([&] {
    return x.shot(path("question")) == 0 && differing_in(path("marked"), path("question"), 300, 250, 724, 520) > 3000;
  })) << "no palette question in "
      << path("question") << ":\n"
      << read_file(x.log);
  // Copy, the question's right button.
  EXPECT_EQ(x.xdo({"mousemove", "614", "431", "click", "1"}), 0);
  wait(1500ms);
  // The editor on top again (a click on its title above the picture window), its grid in the
  // picture's colours.
  EXPECT_EQ(x.xdo({"mousemove", "400", "88", "click", "1"}), 0);
  // A 4-plane icon has no palette of its own: the copied one waits for 8 planes, and the grid
  // shows the picture's pixel values in the screen's colours, a band of one colour for each
  // stripe, four bands of four colours where the floppy was.
  auto bands = [&](const std::string &p) {
    QImage shot(QString::fromStdString(p));
    std::vector<QRgb> seen;
    for (int band = 0; band < 4; ++band) {
      const QRgb first = shot.pixel(grid[0] + 64 * band + 4, grid[1] + 4) & 0xFFFFFF;
      for (int c = 0; c < 8; ++c)
        for (int r = 0; r < 32; ++r)
          if ((shot.pixel(grid[0] + 64 * band + 8 * c + 4, grid[1] + 8 * r + 4) & 0xFFFFFF) != first) return false;
      if (std::find(seen.begin(), seen.end(), first) != seen.end()) return false;
      seen.push_back(first);
    }
    return true;
  };
  EXPECT_FALSE(bands(path("editor"))) << "the floppy is striped already in " << path("editor");
  EXPECT_TRUE(wait_until([&] { return x.shot(path("copied")) == 0 && bands(path("copied")); }))
      << "the picture's stripes are not in the grid of " << path("copied") << ":\n"
      << read_file(x.log);
  EXPECT_EQ(read_file(x.log).find("ERROR"), std::string::npos) << read_file(x.log);

  // Save icon from the Icon title of the window's menu on the right button.
  EXPECT_EQ(x.xdo({"mousemove", "300", "450", "click", "3"}), 0);
  wait(1000ms);
  ASSERT_EQ(x.shot(path("menu")), 0);
  EXPECT_EQ(x.xdo({"mousemove", "275", "460"}), 0);
  wait(300ms);
  EXPECT_EQ(x.xdo({"mousemove", "290", "460"}), 0);
  wait(800ms);
  ASSERT_EQ(x.shot(path("submenu")), 0);
  EXPECT_EQ(x.xdo({"mousemove", "427", "466", "click", "1"}), 0);
  // The dialog of the blocks: DATA is on, MASK is clicked on, OK.
  EXPECT_TRUE(wait_until([&] { return x.shot(path("blocks")) == 0 && x.windows_shown() > 1; }))
      << "no dialog of the blocks in " << path("blocks");
  EXPECT_EQ(x.xdo({"mousemove", "536", "415", "click", "1"}), 0);
  wait(500ms);
  ASSERT_EQ(x.shot(path("blocks_both")), 0);
  EXPECT_EQ(x.xdo({"mousemove", "606", "447", "click", "1"}), 0);
  // The file selector: the name typed into its name field, Return.
  const std::string icn = x.home + "/floppy.icn";
  wait(2000ms);
  ASSERT_EQ(x.shot(path("selector")), 0);
  EXPECT_EQ(x.xdo({"type", "--delay", "30", icn}), 0);
  wait(500ms);
  EXPECT_EQ(x.xdo({"key", "Return"}), 0);
  EXPECT_TRUE(wait_until([&] { return read_file(icn).find("};") != std::string::npos; }))
      << "no icon text in " << icn << ":\n"
      << read_file(x.log);
  ASSERT_EQ(x.shot(path("saved")), 0);
  const std::string text = read_file(icn);
  EXPECT_NE(text.find("#define ICON_W 0x0020"), std::string::npos) << text;
  EXPECT_NE(text.find("WORD image[ICONSIZE*5]"), std::string::npos) << "four planes and the mask:\n" << text;
  // The text compiles as strict C89 where WORD is defined.
  const std::string gcc = find_program("gcc");
  if (!gcc.empty()) {
    const std::string program = x.home + "/uses_icon.c";
    std::ofstream(program) << "typedef unsigned short WORD;\n#include \"floppy.icn\"\n"
                              "int main(void) { return image[0] == ICON_W ? 1 : 0; }\n";
    EXPECT_EQ(
        run({gcc, "-std=c89", "-pedantic", "-Wall", "-Wextra", "-Werror", "-c", program, "-o", x.home + "/uses_icon.o"},
            {}, x.home + "/gcc.log", 30s),
        0)
        << read_file(x.home + "/gcc.log") << text;
  }

  // Ctrl+Q asks about the changed icon, Abandon; then about the resource, Abandon again.
  EXPECT_EQ(x.xdo({"key", "ctrl+q"}), 0);
  EXPECT_TRUE(wait_until([&] { return x.shot(path("quit")) == 0 && x.windows_shown() > 1; }))
      << "no question in " << path("quit");
  EXPECT_EQ(x.xdo({"key", "alt+b"}), 0);
  wait(1500ms);
  ASSERT_EQ(x.shot(path("abandoned")), 0);
  if (x.varn.running()) {
    EXPECT_EQ(x.xdo({"key", "alt+b"}), 0);
  }
  EXPECT_EQ(x.ended(), "");
}

}  // namespace
