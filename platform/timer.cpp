// Timers: a list of running timers, each with its window (or none), id, period, procedure and
// the clock time it is due next.
#include "platform/timer.h"

#include <vector>

#include "platform/clock.h"
#include "platform/handle.h"
#include "platform/window.h"
#include "platform/window_internal.h"

namespace {

// A timer is known by hwnd and id together, so two windows may both use id 1. A null hwnd marks a
// timer of no window.
struct Timer {
  PF_HWND hwnd;
  uintptr_t id;
  uint32_t elapse;
  PF_TIMERPROC proc;
  int64_t due;
};

std::vector<Timer> timers;  // in the order they were set, so equal due times keep that order
int capacity = 10000;
uintptr_t next_free_id = 1;

const uint32_t LONGEST_ELAPSE = 0x7FFFFFFF;

Timer *find(PF_HWND hwnd, uintptr_t id) {
  for (Timer &timer : timers)
    if (timer.hwnd == hwnd && timer.id == id) return &timer;
  return nullptr;
}

// A null window lets every timer through, those of no window included; a given window lets only
// its own through.
bool belongs(const Timer &timer, const PfWindow *only) { return !only || timer.hwnd == only->hwnd; }

}  // namespace

uintptr_t pf_set_timer(PF_HWND hwnd, uintptr_t id, PF_UINT elapse, PF_TIMERPROC proc) {
  if (hwnd && !pfw_get(hwnd, "SetTimer")) return 0;
  if (elapse == 0) elapse = 1;
  if (elapse > LONGEST_ELAPSE) elapse = LONGEST_ELAPSE;
  int64_t due = pf_clock_now() + elapse;
  // With no window, the id passed in counts only if such a timer already runs, which is then
  // restarted.
  if (!hwnd && (id == 0 || !find(nullptr, id))) {
    // A timer of no window gets a number of its own.
    while (find(nullptr, next_free_id) || next_free_id == 0) next_free_id++;
    id = next_free_id++;
  }
  // A restart keeps the timer's place in the list and works even when the capacity is used up.
  if (Timer *timer = find(hwnd, id)) {
    timer->elapse = elapse;
    timer->proc = proc;
    timer->due = due;
    // A window's timer 0 is stored under 0 but reported as 1, since 0 means failure.
    return hwnd && id == 0 ? 1 : id;
  }
  if ((int)timers.size() >= capacity) {
    pf_set_last_error(PF_ERROR_NO_SYSTEM_RESOURCES);
    return 0;
  }
  timers.push_back({hwnd, id, elapse, proc, due});
  return hwnd && id == 0 ? 1 : id;
}

PF_BOOL pf_kill_timer(PF_HWND hwnd, uintptr_t id) {
  for (auto it = timers.begin(); it != timers.end(); ++it)
    if (it->hwnd == hwnd && it->id == id) {
      timers.erase(it);
      return 1;
    }
  pf_set_last_error(PF_ERROR_INVALID_PARAMETER);
  return 0;
}

// Lowering the limit stops new timers only; those already running stay.
void pf_timer_set_capacity(int count) { capacity = count < 0 ? 0 : count; }

void pf_timer_reset(void) {
  timers.clear();
  capacity = 10000;
  next_free_id = 1;
}

bool pft_due(PfWindow *only, int64_t now, bool take, PF_MSG *msg) {
  Timer *first = nullptr;
  // The strict comparison of due times lets the timer set first win a tie.
  for (Timer &timer : timers)
    if (belongs(timer, only) && timer.due <= now && (!first || timer.due < first->due)) first = &timer;
  if (!first) return false;
  *msg = {};
  msg->hwnd = first->hwnd;
  msg->message = PF_WM_TIMER;
  msg->wParam = first->id;
  msg->lParam = (PF_LPARAM)first->proc;
  // The next period counts from now: with an elapse of 100, a timer due at 1000 but taken at 1350
  // is due again at 1450.
  if (take) first->due = now + first->elapse;
  return true;
}

int64_t pft_next_deadline(PfWindow *only) {
  int64_t deadline = -1;
  for (const Timer &timer : timers)
    if (belongs(timer, only) && (deadline < 0 || timer.due < deadline)) deadline = timer.due;
  return deadline;
}

void pft_forget_window(PF_HWND hwnd) {
  // Without this check a null handle would remove all timers of no window.
  if (!hwnd) return;
  for (auto it = timers.begin(); it != timers.end();) it = it->hwnd == hwnd ? timers.erase(it) : it + 1;
}

// False once the timer is killed or set again with another procedure.
bool pft_has_proc(PF_HWND hwnd, uintptr_t id, PF_TIMERPROC proc) {
  const Timer *timer = find(hwnd, id);
  return timer && timer->proc == proc;
}
