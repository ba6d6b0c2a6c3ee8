// Dialogs on a real X server: dialog_xvfb runs a module dialog, alerts, a popup menu, object
// and list popups and a balloon on the real Qt host under Xvfb; the tests drive them with
// xdotool as a user does and read the screenshots (kept in the build folder as
// dialog_xvfb_<name>.png). Skipped when Xvfb is not installed; every wait has a time limit.
#include <gtest/gtest.h>

#include <QImage>
#include <cstdio>
#include <map>
#include <sstream>

#include "editor/xvfb_session.h"

namespace {

using namespace xvfb;

struct Box {
  int x = 0, y = 0, w = 0, h = 0;
  int cx() const { return x + w / 2; }
  int cy() const { return y + h / 2; }
};

// What the program's ready file says about the top dialog or popup window.
struct Ready {
  int depth = 0;
  int cell_w = 8, cell_h = 16;
  Box window;
  std::map<std::string, Box> objects;
};

bool dark(QRgb p) { return qGray(p) < 80; }

// Dark pixels in a rectangle of the screenshot.
int dark_pixels(const QImage &image, int x0, int y0, int x1, int y1) {
  int count = 0;
  for (int y = y0; y < y1; y++)
    for (int x = x0; x < x1; x++)
      if (image.valid(x, y) && dark(image.pixel(x, y))) count++;
  return count;
}

class DialogXvfb : public ::testing::Test {
 protected:
  void SetUp() override {
    xvfb_ = find_program("Xvfb");
    if (xvfb_.empty()) GTEST_SKIP() << "Xvfb is not installed";
    xdotool_ = find_program("xdotool");
    import_ = find_program("import");
    ASSERT_FALSE(xdotool_.empty()) << "xdotool is missing (scripts/packages.txt lists it)";
    ASSERT_FALSE(import_.empty()) << "ImageMagick's import is missing (scripts/packages.txt lists imagemagick)";
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    for (char &c : name)
      if (c == '/') c = '_';
    base_ = build_ + "/dialog_xvfb_" + name;
    log_ = base_ + ".log";
    ready_ = base_ + ".ready";
    done_ = base_ + ".done";
    for (const std::string &f : {log_, ready_, done_}) std::remove(f.c_str());
    ASSERT_TRUE(server_.start(xvfb_, log_)) << "Xvfb did not start:\n" << read_file(log_);
    env_ = server_.env;
    // Qt's X libraries keep some blocks to the end of the program: not the program's leaks.
    env_.push_back("LSAN_OPTIONS=suppressions=" VARN_SOURCE_DIR "/tests/platform/qt_leaks.supp");
  }
  void TearDown() override {
    program_.stop();
    for (const std::string &f : {ready_, done_}) std::remove(f.c_str());
  }

  void start(const std::string &scene, int language = 0) {
    ASSERT_TRUE(program_.start({build_ + "/dialog_xvfb", scene, ready_, done_, std::to_string(language)}, env_, log_));
  }
  // Waits until the top window of the stack at the depth is up and painted.
  Ready wait_ready(int depth) {
    Ready ready;
    for (auto until = std::chrono::steady_clock::now() + 20s; std::chrono::steady_clock::now() < until;) {
      std::istringstream in(read_file(ready_));
      std::string word;
      Ready read;
      while (in >> word) {
        if (word == "depth") in >> read.depth;
        if (word == "cell") in >> read.cell_w >> read.cell_h;
        if (word == "window") in >> read.window.x >> read.window.y >> read.window.w >> read.window.h;
        if (word == "object") {
          std::string name;
          Box box;
          in >> name >> box.x >> box.y >> box.w >> box.h;
          read.objects[name] = box;
        }
      }
      if (read.depth == depth) {
        std::this_thread::sleep_for(300ms);
        return read;
      }
      if (!program_.running()) break;
      std::this_thread::sleep_for(100ms);
    }
    ADD_FAILURE() << "no window at depth " << depth << ":\n" << read_file(log_);
    return ready;
  }
  QImage shot(const std::string &name) {
    std::string file = base_ + "_" + name + ".png";
    std::remove(file.c_str());
    EXPECT_EQ(run({import_, "-display", server_.display, "-window", "root", file}, env_, log_), 0);
    QImage image(QString::fromStdString(file));
    EXPECT_FALSE(image.isNull()) << file;
    return image;
  }
  void xdo(const std::vector<std::string> &args) {
    std::vector<std::string> command = {xdotool_};
    command.insert(command.end(), args.begin(), args.end());
    EXPECT_EQ(run(command, env_, log_), 0);
    std::this_thread::sleep_for(400ms);
  }
  void click(const Box &box) {
    xdo({"mousemove", std::to_string(box.cx()), std::to_string(box.cy())});
    xdo({"click", "1"});
  }
  // Waits for the scene's result line; the program's output so far.
  std::string wait_result() {
    for (auto until = std::chrono::steady_clock::now() + 15s; std::chrono::steady_clock::now() < until;) {
      std::string log = read_file(log_);
      if (log.find("result ") != std::string::npos || !program_.running()) {
        std::this_thread::sleep_for(500ms);
        return read_file(log_);
      }
      std::this_thread::sleep_for(100ms);
    }
    ADD_FAILURE() << "the scene did not end:\n" << read_file(log_);
    return read_file(log_);
  }
  // Lets the program end; its output.
  std::string finish() {
    if (FILE *file = std::fopen(done_.c_str(), "w")) std::fclose(file);
    EXPECT_TRUE(program_.wait_for(15s)) << "the program did not end:\n" << read_file(log_);
    EXPECT_TRUE(WIFEXITED(program_.status) && WEXITSTATUS(program_.status) == 0) << read_file(log_);
    return read_file(log_);
  }

  const std::string build_ = VARN_BINARY_DIR;
  std::string xvfb_, xdotool_, import_, base_, log_, ready_, done_;
  Server server_;
  std::vector<std::string> env_;
  Child program_;
};

TEST_F(DialogXvfb, AModuleDialogTakesTypedTextAndEndsWithOK) {
  start("new-file");
  Ready ready = wait_ready(1);
  ASSERT_EQ(ready.objects.count("field"), 1u) << read_file(ready_);
  ASSERT_EQ(ready.objects.count("ok"), 1u);
  // The place after the field's "File: " label, without the underscores' lowest rows.
  const Box field = ready.objects["field"];
  const int text_x = field.x + 6 * ready.cell_w, text_y = field.y, text_bottom = field.y + field.h - 4;
  QImage empty = shot("empty");
  int before = dark_pixels(empty, text_x, text_y, field.x + field.w, text_bottom);

  xdo({"type", "--delay", "60", "hello.rsc"});
  QImage typed = shot("typed");
  // The nine characters stand in the nine cells after the label, and nothing beyond them.
  int in_text = dark_pixels(typed, text_x, text_y, text_x + 9 * ready.cell_w, text_bottom);
  int beyond = dark_pixels(typed, text_x + 9 * ready.cell_w + 2, text_y, field.x + field.w, text_bottom);
  EXPECT_LE(before, ready.cell_h) << "the empty field shows only its underscores and the caret";
  EXPECT_GT(in_text, 9 * 6) << "the typed text is not in the field";
  EXPECT_LE(beyond, 4 + ready.cell_h) << "beyond the text only the caret may show";
  for (int cell = 0; cell < 9; cell++)
    EXPECT_GT(dark_pixels(typed, text_x + cell * ready.cell_w, text_y, text_x + (cell + 1) * ready.cell_w, text_bottom),
              2)
        << "character " << cell << " has no pixels";

  click(ready.objects["ok"]);
  std::string output = wait_result();
  QImage after = shot("after");
  EXPECT_LE(dark_pixels(after, text_x, text_y, text_x + 9 * ready.cell_w, text_bottom), before)
      << "the dialog window is still on the screen";
  output = finish();
  EXPECT_NE(output.find("exit ok\n"), std::string::npos) << output;
  EXPECT_NE(output.find("text field hello.rsc\n"), std::string::npos) << output;
}

// Every kind of window a user meets, shown and ended by keys or clicks; the screenshots stay
// in the build folder. The module dialog's buttons answer Alt and the letter their '[' marks.
struct LookCase {
  const char *scene;
  int language;
  const char *key;       // ends the scene; "click" clicks into the window, "click:NAME" on an object
  const char *expected;  // in the program's output
};

void PrintTo(const LookCase &c, std::ostream *out) { *out << c.scene << " in language " << c.language; }

class DialogLook : public DialogXvfb, public ::testing::WithParamInterface<LookCase> {};

TEST_P(DialogLook, ShowsItsWindowAndEndsByKeyOrClick) {
  const LookCase &c = GetParam();
  start(c.scene, c.language);
  Ready ready = wait_ready(1);
  ASSERT_GT(ready.window.w, 0) << read_file(ready_);
  QImage image = shot("shown");
  // The window holds dark pixels (frame, texts) on a light ground.
  int inside = dark_pixels(image, ready.window.x, ready.window.y, ready.window.x + ready.window.w,
                           ready.window.y + ready.window.h);
  EXPECT_GT(inside, 40) << "the window shows nothing";
  EXPECT_LT(inside, ready.window.w * ready.window.h / 2) << "the window is mostly dark";
  std::string key = c.key;
  if (key == "click")
    click(ready.window);
  else if (key.rfind("click:", 0) == 0)
    click(ready.objects[key.substr(6)]);
  else
    xdo({"key", c.key});
  std::string output = wait_result();
  output = finish();
  EXPECT_NE(output.find(c.expected), std::string::npos) << output;
}

INSTANTIATE_TEST_SUITE_P(Windows, DialogLook,
                         ::testing::Values(LookCase{"new-file", 0, "alt+o", "exit ok"},
                                           LookCase{"new-file", 1, "alt+a", "exit cancel"},
                                           LookCase{"name-type", 0, "click:cancel", "exit cancel"},
                                           LookCase{"name-rules", 1, "click:cancel", "exit cancel"},
                                           LookCase{"safety", 1, "alt+o", "exit ok"},
                                           LookCase{"overwrite", 0, "click:cancel", "exit cancel"},
                                           LookCase{"alert-own", 0, "Return", "result 2"},
                                           LookCase{"alert-windows", 1, "Return", "result 2"},
                                           LookCase{"popup-menu", 0, "Escape", "result -2"},
                                           LookCase{"balloon", 1, "click", "result 1"}),
                         [](const ::testing::TestParamInfo<LookCase> &info) {
                           std::string name;
                           for (const char *p = info.param.scene; *p; p++)
                             if (*p != '-') name += *p;
                           return name + (info.param.language ? "De" : "En");
                         });

TEST_F(DialogXvfb, ObjectAndListPopupsOpenUnderTheirObjects) {
  start("popups");
  Ready dialog = wait_ready(1);
  ASSERT_EQ(dialog.objects.count("cycle"), 1u) << read_file(ready_);
  shot("dialog");
  click(dialog.objects["cycle"]);
  Ready cycle = wait_ready(2);
  shot("cycle");
  // The choices open over the object (their box's outer frame may stand a pixel beside it).
  EXPECT_NEAR(cycle.window.x, dialog.objects["cycle"].x, 1);
  xdo({"key", "Escape"});
  wait_ready(1);
  click(dialog.objects["list"]);
  Ready list = wait_ready(2);
  shot("list");
  EXPECT_GE(list.window.y, dialog.objects["list"].y) << "the list opens under the object's text";
  xdo({"key", "Down"});
  xdo({"key", "Return"});
  wait_ready(1);
  xdo({"key", "Return"});
  wait_result();
  std::string output = finish();
  EXPECT_NE(output.find("exit ok\n"), std::string::npos) << output;
  EXPECT_NE(output.find("list medium\n"), std::string::npos) << output;
}

}  // namespace
