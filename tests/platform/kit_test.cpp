// The test kit: the script runs one step per wait (or at its time), a modal loop left without
// input fails as "starved at depth N" and every loop then ends, and the screen image composes
// the windows.
#include <QFileInfo>

#include "platform/clock.h"
#include "platform/input.h"
#include "platform/keys.h"
#include "platform/surface.h"
#include "platform_helpers.h"

namespace {

// The last failure text the kit reported. It lives outside the tests because the reporter is a
// plain function, and the fixture clears it so that no test reads the text of an earlier one.
std::string reported;
void capture_report(const std::string &text) { reported = text; }

class Kit : public KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    register_test_class("Main");
    reported.clear();
  }
};

TEST_F(Kit, TheScriptRunsOneStepEachTimeALoopWaits) {
  PF_HWND hwnd = make_window("Main", PF_WS_OVERLAPPEDWINDOW | PF_WS_VISIBLE, 0, 0, 300, 200);
  // Static so that lambdas without captures can reach it, and therefore cleared by hand in case
  // the test runs more than once in a process.
  static std::vector<int> steps;
  steps.clear();
  kit_later([] { steps.push_back(1); });
  kit_later([hwnd] {
    steps.push_back(2);
    pf_post_message(hwnd, PF_WM_USER, 0, 0);
  });
  kit_later([] { steps.push_back(3); });
  PF_MSG msg;
  kit_dispatch_pending();
  EXPECT_EQ(steps, std::vector<int>{}) << "running what waits runs no step";
  // The queue is empty, so the wait runs step 1; that posts nothing, so it runs step 2, whose
  // message ends the wait. Step 3 is left over.
  ASSERT_EQ(pf_get_message(&msg, nullptr, 0, 0), 1);
  EXPECT_EQ(msg.message, (PF_UINT)PF_WM_USER);
  EXPECT_EQ(steps, (std::vector<int>{1, 2}));
  EXPECT_EQ(kit_script_left(), 1u);
}

// A step at a time runs when a polling loop's pauses reach it, or, when a message loop waits
// before, with the clock moved on to it; until then no later step runs.
TEST_F(Kit, AStepAtATimeRunsThenWhateverTheProgramDoes) {
  PF_HWND hwnd = make_window("Main", PF_WS_OVERLAPPEDWINDOW | PF_WS_VISIBLE, 0, 0, 300, 200);
  static std::vector<int64_t> ran;
  ran.clear();
  const int64_t start = kit_now();
  kit_at(start + 35, [] { ran.push_back(kit_now()); });
  // Has no time of its own but stands behind the step at 35 ms, so it must not run before that
  // one.
  kit_later_poll([] { ran.push_back(-1); });
  kit_at(start + 500, [hwnd] {
    ran.push_back(kit_now());
    pf_post_message(hwnd, PF_WM_USER, 0, 0);
  });
  // A polling loop: it asks for the live state and pauses 10 ms each time.
  while (ran.empty()) {
    pf_get_async_key_state(PF_VK_LBUTTON);
    // The pause moves the test clock by 10 ms, so the queries fall at 0, 10, 20, 30 and 40 ms
    // after the start. The step due at 35 therefore runs at 40.
    pf_sleep(10);
  }
  EXPECT_EQ(ran, (std::vector<int64_t>{start + 40})) << "at the first query after its time";
  while (ran.size() < 2) pf_get_async_key_state(PF_VK_LBUTTON);
  kit_dispatch_pending();
  PF_MSG msg;
  // The clock still stands at 40 ms. Nothing is queued, so the wait moves it to 500 and runs the
  // last step, which posts the message.
  ASSERT_EQ(pf_get_message(&msg, nullptr, 0, 0), 1);
  EXPECT_EQ(msg.message, (PF_UINT)PF_WM_USER);
  EXPECT_EQ(ran, (std::vector<int64_t>{start + 40, -1, start + 500})) << "the waiting loop moved the clock on";
}

TEST_F(Kit, AModalLoopWithoutInputIsStarvedAtItsDepthAndAllLoopsEnd) {
  kit_set_failure_reporter(capture_report);
  // Stays -1 until the nested loop is entered, is 0 while it runs and 1 once it has ended.
  static int nested_end = -1;
  struct Local {
    static PF_LRESULT proc(PF_HWND hwnd, PF_UINT message, PF_WPARAM wParam, PF_LPARAM lParam) {
      // The handler runs a message loop inside the dispatch of the outer one, which makes the
      // depth 2 in the report.
      if (message == PF_WM_COMMAND) {
        nested_end = 0;
        PF_MSG msg;
        while (pf_get_message(&msg, nullptr, 0, 0) > 0) pf_dispatch_message(&msg);
        nested_end = 1;
        return 0;
      }
      return pf_def_window_proc(hwnd, message, wParam, lParam);
    }
  };
  register_test_class("Dialog", Local::proc);
  PF_HWND hwnd = make_window("Dialog", PF_WS_POPUP | PF_WS_VISIBLE, 100, 100, 200, 100);
  kit_later([hwnd] { kit_click(PF_BUTTON_LEFT, 150, 150); });
  // The last step starts the nested loop, which then waits with no step left. Starvation has to
  // end that loop and the outer one too, or kit_run_loop would not return.
  kit_later([hwnd] { pf_post_message(hwnd, PF_WM_COMMAND, 1, 0); });
  kit_run_loop();
  EXPECT_TRUE(kit_starved());
  EXPECT_EQ(nested_end, 1) << "the modal loop ended";
  ASSERT_EQ(reported.find("starved at depth 2: a message loop waits for input the test never gives"), 0u) << reported;
  size_t at = reported.find("(screen in ");
  ASSERT_NE(at, std::string::npos) << reported;
  // Skips the 11 characters of the marker and leaves out the closing bracket at the end: with the
  // marker at 80 in a text of 100 characters, the path is the 8 characters from 91 to 98.
  std::string path = reported.substr(at + 11, reported.size() - at - 12);
  EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(path))) << path;
  QImage written(QString::fromStdString(path));
  EXPECT_EQ(written.size(), QSize(1024, 768));
}

TEST_F(Kit, TheScreenComposesTheWindowsInZOrder) {
  PF_HWND back = make_window("Main", PF_WS_OVERLAPPEDWINDOW | PF_WS_VISIBLE, 100, 100, 300, 200);
  // Created hidden, because it must be shown without being activated: the caption colour checked
  // below is that of an active back window.
  PF_HWND front = make_window("Main", PF_WS_POPUP, 300, 180, 100, 100);
  pf_show_window(front, PF_SW_SHOWNA);  // above the back window, which stays active
  // Reaches to x = 350 in the client area of a window only 300 wide, so its right part has to be
  // cut off.
  PF_HWND child = make_window("Main", PF_WS_CHILD | PF_WS_VISIBLE, 150, 20, 200, 50, back);
  // Filling the surfaces directly gives each window one flat colour without any painting, so a
  // pixel tells which window it came from.
  pf_window_surface(back)->fill(qRgb(255, 0, 0));
  pf_window_surface(front)->fill(qRgb(0, 255, 0));
  pf_window_surface(child)->fill(qRgb(0, 0, 255));
  QImage screen = kit_screen_image();
  PF_POINT back_client = kit_screen_point(back, 0, 0);
  const struct {
    const char *what;
    int x, y;
    QRgb colour;
  } cases[] = {
      {"the desktop", 10, 10, qRgb(0, 128, 128)},
      {"the back window's client area", back_client.x + 5, back_client.y + 5, qRgb(255, 0, 0)},
      {"the child, cut at its parent's client edge", back_client.x + 291, back_client.y + 25, qRgb(0, 0, 255)},
      {"the front window over the child", 305, 185, qRgb(0, 255, 0)},
      {"the back window's caption: it is active", 110, 110, qRgb(0, 0, 128)},
      {"the back window's frame", 101, 200, qRgb(192, 192, 192)},
  };
  for (const auto &pixel : cases) EXPECT_EQ(screen.pixel(pixel.x, pixel.y), pixel.colour) << pixel.what;
  // Client x = 291 above still shows the child, while 293 lies past the client edge.
  EXPECT_NE(screen.pixel(back_client.x + 293, back_client.y + 25), qRgb(0, 0, 255))
      << "nothing of the child beyond its parent's client area";
}

TEST_F(Kit, TracesNameWindowsAsTheTestNamedThem) {
  PF_HWND hwnd = make_window("Main", PF_WS_POPUP, 0, 0, 10, 10);
  // The given name takes the place of the class name "Main" in the trace lines.
  kit_name_window(hwnd, "main");
  kit_trace_clear();
  pf_send_message(hwnd, PF_WM_USER + 1, 0, 0);
  pf_post_message(hwnd, PF_WM_CLOSE, 0, 0);
  kit_dispatch_pending();
  // 0x0401 is PF_WM_USER + 1, which has no name to print. Closing by default destroys the window,
  // which brings the last two messages.
  EXPECT_EQ(kit_trace_lines(), (Lines{"main 0x0401", "main WM_CLOSE", "main WM_DESTROY", "main WM_NCDESTROY"}));
  // The kind tells how a message arrived: the posted close was dispatched from the queue, the
  // destroy that followed was sent directly.
  EXPECT_EQ(kit_trace()[1].kind, PF_TRACE_DISPATCHED);
  EXPECT_EQ(kit_trace()[2].kind, PF_TRACE_SENT);
}

}  // namespace
