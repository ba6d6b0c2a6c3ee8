// The test kit: drives the platform layer without a display. It is the host of a test: it
// resets the layer, runs the layer on a virtual clock, feeds input in (at once, or from a
// script that runs step by step whenever a message loop waits), and fails a test that leaves
// a modal loop waiting for input it never gives ("starved at depth N") instead of hanging;
// the screen of such a test is written as a PNG file.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/metrics.h"
#include "platform/types.h"

// Starts a test: every window, class, queued message, timer and held key goes, the screen is
// configured (null: 1024 x 768 at 96 dpi, 32 bits per pixel), the virtual clock starts and the
// kit's hooks are installed. The name labels the failure files of the test.
void kit_start(const PF_SCREEN_CONFIG *config = nullptr, const std::string &name = "kit");
// Ends a test: windows go without a message, the real clock and no hooks come back.
void kit_stop(void);

// The virtual clock: it moves only by kit_advance and by the layer's sleep.
int64_t kit_now(void);
void kit_advance(uint32_t ms);

// Input as the host would deliver it, at once. Points are screen coordinates; text is the
// UTF-8 text the key produced (kit_key_text gives the usual one of a US keyboard).
void kit_key_down(int vk, const char *text = nullptr);
void kit_key_up(int vk);
void kit_key(int vk, const char *text = nullptr);  // down and up
const char *kit_key_text(int vk, bool shift);
void kit_move(int x, int y);
void kit_button_down(int button, int x, int y);
void kit_button_up(int button, int x, int y);
void kit_click(int button, int x, int y);  // down and up
void kit_wheel(int delta, int x, int y);
PF_POINT kit_screen_point(PF_HWND hwnd, int x, int y);  // a client point of a window on the screen

// The script: each step runs when a message loop waits with nothing in the queue, one step
// per wait. A poll step also runs when a polling loop asks for the live key or cursor state
// (from the second query in a row), for code that waits for a button without messages.
void kit_later(std::function<void()> step);
void kit_later_poll(std::function<void()> step);
// A step at a time of the virtual clock, as the user's input comes at its time whatever the
// program does meanwhile: it runs when a polling loop's pauses have brought the clock there,
// or, when a message loop waits first, with the clock moved on to it.
void kit_at(int64_t time, std::function<void()> step);
size_t kit_script_left(void);

// Runs what waits in the queue (paint and due timers included) without waiting and without
// running script steps; returns the number of messages dispatched.
int kit_dispatch_pending(int limit = 10000);
// A message loop as the program runs one: get, translate, dispatch until the quit; returns
// the quit's exit code.
int kit_run_loop(void);

// A failure of the kit (the starved loop) is reported through this; the gtest fixture in
// kit_test.h makes it a test failure.
typedef void (*KIT_FAILURE_REPORTER)(const std::string &text);
void kit_set_failure_reporter(KIT_FAILURE_REPORTER reporter);
bool kit_starved(void);
const std::string &kit_name(void);
