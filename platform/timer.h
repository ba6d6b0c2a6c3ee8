// Timers: numbered timers of a window (or of the program, with a new number) that give
// WM_TIMER on the layer's clock. A timer message is made up only when nothing else waits, one
// at a time per timer (missed periods do not pile up), and the period starts again when the
// message is taken. A window's timers end with the window.
#pragma once

#include "platform/types.h"

typedef void (*PF_TIMERPROC)(PF_HWND hwnd, PF_UINT message, uintptr_t id, uint32_t time);

// Starts or restarts a timer; an elapse of 0 counts as 1 ms. Returns the id (for a timer of
// no window a new one), 0 when the timers run out (the last error is 1450).
uintptr_t pf_set_timer(PF_HWND hwnd, uintptr_t id, PF_UINT elapse, PF_TIMERPROC proc);
PF_BOOL pf_kill_timer(PF_HWND hwnd, uintptr_t id);

// How many timers may exist at once (10000 at start); tests lower it to see a refusal.
void pf_timer_set_capacity(int count);
// Removes every timer (the test kit, between tests).
void pf_timer_reset(void);
