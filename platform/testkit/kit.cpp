// The test kit's host: the layer's reset, the virtual clock, input delivered at once or from
// the script, the wait and pump hooks that run the script, and the starved-loop failure.
#include "platform/testkit/kit.h"

#include <cstdio>
#include <cstdlib>
#include <deque>

#include "platform/clock.h"
#include "platform/handle.h"
#include "platform/input.h"
#include "platform/keys.h"
#include "platform/message.h"
#include "platform/paint.h"
#include "platform/surface.h"
#include "platform/testkit/kit_screen.h"
#include "platform/testkit/kit_trace.h"
#include "platform/timer.h"
#include "platform/window.h"
#include "platform/window_pos.h"
#include "platform/wndclass.h"

namespace {

// GetTickCount of a test never starts at 0, so code that takes 0 for "never" is not fooled.
const int64_t CLOCK_START = 1000000;
// A polling loop that asks this often without a step to run waits for input that never comes.
const long POLL_LIMIT = 1000000;
// After the failure a loop that still polls ignores every way out: stop the program.
const long POLL_HARD_LIMIT = 10 * POLL_LIMIT;

struct Step {
  std::function<void()> run;
  bool on_poll;
  int64_t at;  // a time of the virtual clock, or -1
};

int64_t now_ms = CLOCK_START;
std::deque<Step> script;
long polls = 0;
bool starved = false;
bool draining = false;
KIT_FAILURE_REPORTER reporter = nullptr;
std::string test_name = "kit";

int64_t virtual_now(void) { return now_ms; }
void virtual_sleep(uint32_t ms) { now_ms += ms; }
const PF_CLOCK virtual_clock = {virtual_now, virtual_sleep};

void report(const std::string &text) {
  if (reporter)
    reporter(text);
  else
    fprintf(stderr, "%s\n", text.c_str());
}

// Nothing can make the loop go on: say so once, keep the screen, and let every loop end (the
// quit stays pending, held keys and buttons are let go for the loops that poll them).
void starve(int depth, const char *waiting) {
  if (starved) return;
  starved = true;
  std::string path = kit_write_screen_png(test_name + ".starved");
  char text[200];
  snprintf(text, sizeof text, "starved at depth %d: %s for input the test never gives", depth, waiting);
  std::string message = text;
  if (!path.empty()) message += " (screen in " + path + ")";
  report(message);
  pf_input_reset();
  pf_post_quit_message(0);
}

void run_step(void) {
  Step step = std::move(script.front());
  script.pop_front();
  polls = 0;
  step.run();
}

int kit_wait(int64_t, int depth) {
  polls = 0;
  if (starved) return 0;
  if (script.empty()) {
    starve(depth, "a message loop waits");
    return 0;
  }
  // A step at a time: the program waits until then, as it would for the user.
  if (script.front().at > now_ms) now_ms = script.front().at;
  run_step();
  return 1;
}

void kit_pump(void) {
  if (draining) return;
  polls++;
  if (!script.empty() && script.front().at >= 0) {
    if (script.front().at <= now_ms) run_step();
  } else if (polls >= 2 && !script.empty() && script.front().on_poll) {
    run_step();
    return;
  }
  if (polls == POLL_LIMIT && !starved) starve(pf_message_loop_depth(), "a polling loop waits");
  if (polls >= POLL_HARD_LIMIT) {
    fprintf(stderr, "a polling loop of %s ignores the end of its input; stopping\n", test_name.c_str());
    abort();
  }
}

void reset_layer(void) {
  pf_window_reset();
  pf_class_reset();
  pf_queue_reset();
  pf_timer_reset();
  pf_input_reset();
}

}  // namespace

void kit_start(const PF_SCREEN_CONFIG *config, const std::string &name) {
  test_name = name;
  now_ms = CLOCK_START;
  script.clear();
  polls = 0;
  starved = false;
  reporter = nullptr;
  pf_set_clock(&virtual_clock);
  pf_metrics_configure(config);
  reset_layer();
  pf_set_last_error(0);
  pf_set_startup_show_command(0, PF_SW_SHOWNORMAL);
  pf_set_wait_hook(kit_wait);
  pf_set_pump_hook(kit_pump);
  pf_set_window_observer(nullptr);
  // Windows paint and erase through the drawing half, as in the program, whichever calls a
  // test makes (a test that replaces a hook puts the previous one back).
  pf_paint_install_hooks();
  pf_screen_overlay()->fill(qRgb(0, 0, 0));  // no frame of an earlier test stays on the screen
  pf_screen_overlay_take_changed();
  kit_trace_start();
  kit_trace_clear();
}

void kit_stop(void) {
  kit_trace_stop();
  reset_layer();
  script.clear();
  pf_set_wait_hook(nullptr);
  pf_set_pump_hook(nullptr);
  pf_set_clock(nullptr);
  pf_metrics_configure(nullptr);
  reporter = nullptr;
}

int64_t kit_now(void) { return now_ms; }
void kit_advance(uint32_t ms) { now_ms += ms; }

void kit_key_down(int vk, const char *text) { pf_input_key(vk, true, text); }
void kit_key_up(int vk) { pf_input_key(vk, false, nullptr); }

void kit_key(int vk, const char *text) {
  kit_key_down(vk, text);
  kit_key_up(vk);
}

const char *kit_key_text(int vk, bool shift) {
  // One text per character, so that texts of several keys can be held at once.
  static char texts[128][2];
  int character = 0;
  if (vk >= 'A' && vk <= 'Z')
    character = shift ? vk : vk - 'A' + 'a';
  else if (vk >= '0' && vk <= '9' && !shift)
    character = vk;
  else if (vk == PF_VK_SPACE)
    character = ' ';
  else if (vk == PF_VK_RETURN)
    character = '\r';
  else if (vk == PF_VK_TAB)
    character = '\t';
  else if (vk == PF_VK_BACK)
    character = '\b';
  else if (vk == PF_VK_ESCAPE)
    character = 0x1B;
  if (!character) return nullptr;
  texts[character][0] = (char)character;
  return texts[character];
}

void kit_move(int x, int y) { pf_input_mouse_move(x, y); }
void kit_button_down(int button, int x, int y) { pf_input_mouse_button(button, true, x, y); }
void kit_button_up(int button, int x, int y) { pf_input_mouse_button(button, false, x, y); }

void kit_click(int button, int x, int y) {
  kit_button_down(button, x, y);
  kit_button_up(button, x, y);
}

void kit_wheel(int delta, int x, int y) { pf_input_mouse_wheel(delta, false, x, y); }

PF_POINT kit_screen_point(PF_HWND hwnd, int x, int y) {
  PF_POINT point = {x, y};
  pf_client_to_screen(hwnd, &point);
  return point;
}

void kit_later(std::function<void()> step) { script.push_back({std::move(step), false, -1}); }
void kit_later_poll(std::function<void()> step) { script.push_back({std::move(step), true, -1}); }
void kit_at(int64_t time, std::function<void()> step) { script.push_back({std::move(step), false, time}); }
size_t kit_script_left(void) { return script.size(); }

int kit_dispatch_pending(int limit) {
  draining = true;
  int count = 0;
  PF_MSG msg;
  while (count < limit && pf_peek_message(&msg, nullptr, 0, 0, PF_PM_REMOVE)) {
    if (msg.message == PF_WM_QUIT) break;
    pf_translate_message(&msg);
    pf_dispatch_message(&msg);
    count++;
  }
  draining = false;
  return count;
}

int kit_run_loop(void) {
  PF_MSG msg;
  while (pf_get_message(&msg, nullptr, 0, 0) > 0) {
    pf_translate_message(&msg);
    pf_dispatch_message(&msg);
  }
  return (int)msg.wParam;
}

void kit_set_failure_reporter(KIT_FAILURE_REPORTER hook) { reporter = hook; }
bool kit_starved(void) { return starved; }
const std::string &kit_name(void) { return test_name; }
