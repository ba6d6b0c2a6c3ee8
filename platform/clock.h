// The clock of the layer: milliseconds for timers, message times, double clicks and the tick
// count, and the sleep of a polling loop. The program runs on the real clock; the test kit
// installs a virtual one that moves only when a test (or a sleep) moves it.
#pragma once

#include <cstdint>

struct PF_CLOCK {
  int64_t (*now_ms)(void);        // milliseconds since an arbitrary start, never going back
  void (*sleep_ms)(uint32_t ms);  // waits (or, on a virtual clock, moves time on)
};

// Installs a clock (null: the real one) and returns the previous one.
const PF_CLOCK *pf_set_clock(const PF_CLOCK *clock);
int64_t pf_clock_now(void);

// The window system's tick count (wraps after 49.7 days) and sleep.
uint32_t pf_get_tick_count(void);
void pf_sleep(uint32_t ms);
