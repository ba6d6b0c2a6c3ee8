// The real clock (a monotonic clock of the system) and the switch to another clock.
#include "platform/clock.h"

#include <chrono>
#include <thread>

namespace {

int64_t real_now(void) {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void real_sleep(uint32_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

const PF_CLOCK real_clock = {real_now, real_sleep};
const PF_CLOCK *current_clock = &real_clock;

}  // namespace

const PF_CLOCK *pf_set_clock(const PF_CLOCK *clock) {
  const PF_CLOCK *previous = current_clock;
  current_clock = clock ? clock : &real_clock;
  return previous;
}

int64_t pf_clock_now(void) { return current_clock->now_ms(); }

uint32_t pf_get_tick_count(void) { return (uint32_t)pf_clock_now(); }

void pf_sleep(uint32_t ms) { current_clock->sleep_ms(ms); }
