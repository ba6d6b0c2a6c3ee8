// The message queue: posted messages and input in arrival order, the pending quit, and the
// paint and timer messages made up when nothing else waits; get and peek with their filters,
// translate-message, and the host's wait and pump.
#include <deque>

#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/message.h"
#include "platform/window_internal.h"
#include "support/log.h"

namespace {

// The key state travels with its message and is applied when the message is removed, so key
// queries match the input being handled rather than input still waiting.
struct InputEntry {
  PF_MSG msg;
  PfKeySnapshot keys;
};

std::deque<PF_MSG> posted;
std::deque<InputEntry> input;
bool quit_pending = false;
int quit_code = 0;
uint32_t last_time = 0;
PF_POINT last_pos = {0, 0};
PF_WAIT_HOOK wait_hook = nullptr;
PF_PUMP_HOOK pump_hook = nullptr;

// As constructed it lets every message through; make_filter narrows it.
struct Filter {
  PfWindow *window = nullptr;  // only this window's messages
  bool only_windowless = false;
  PF_UINT first = 0, last = 0;
};

// Both bounds 0 means no range. Otherwise both ends are included, so first 5 and last 0 match
// nothing.
bool in_range(PF_UINT message, const Filter &filter) {
  return (filter.first == 0 && filter.last == 0) || (message >= filter.first && message <= filter.last);
}

bool matches(const PF_MSG &msg, const Filter &filter) {
  if (filter.only_windowless && msg.hwnd) return false;
  if (filter.window && msg.hwnd != filter.window->hwnd) return false;
  return in_range(msg.message, filter);
}

PF_MSG made_up(PF_HWND hwnd, PF_UINT message) {
  PF_MSG msg = {};
  msg.hwnd = hwnd;
  msg.message = message;
  msg.time = (uint32_t)pf_clock_now();
  msg.pt = pfi_cursor();
  return msg;
}

// Called on removal only; a peek that leaves the message in place does not alter the reported time
// and position.
void taken(const PF_MSG &msg) {
  last_time = msg.time;
  last_pos = msg.pt;
}

// The next message for the filter in the window system's order.
bool take(PF_MSG *out, const Filter &filter, bool remove) {
  // Sources are tried in a fixed order: posted messages, quit, input, paint, timers. A later one
  // is reached only when the earlier ones hold nothing that matches.
  for (auto it = posted.begin(); it != posted.end(); ++it) {
    if (!matches(*it, filter)) continue;
    *out = *it;
    if (remove) {
      posted.erase(it);
      taken(*out);
    }
    return true;
  }
  // The flag is not cleared even on removal, so each enclosing message loop gets the quit in turn;
  // pf_queue_reset clears it. A filter on one window never sees it.
  if (quit_pending && !filter.window && in_range(PF_WM_QUIT, filter)) {
    *out = made_up(nullptr, PF_WM_QUIT);
    out->wParam = (PF_WPARAM)quit_code;
    return true;
  }
  for (auto it = input.begin(); it != input.end(); ++it) {
    if (!matches(it->msg, filter)) continue;
    *out = it->msg;
    if (remove) {
      // Must come before the erase, which destroys the entry holding the snapshot.
      pfi_apply_snapshot(it->keys);
      input.erase(it);
      taken(*out);
    }
    return true;
  }
  // filter.window is null for this filter, so the lookups below could not tell it from an
  // unfiltered request.
  if (filter.only_windowless) return false;
  if (in_range(PF_WM_PAINT, filter)) {
    if (PfWindow *w = pfw_find_paint(filter.window)) {
      *out = made_up(w->hwnd, PF_WM_PAINT);
      if (remove) taken(*out);
      return true;
    }
  }
  if (in_range(PF_WM_TIMER, filter) && pft_due(filter.window, pf_clock_now(), remove, out)) {
    out->time = (uint32_t)pf_clock_now();
    out->pt = pfi_cursor();
    if (remove) taken(*out);
    return true;
  }
  return false;
}

// (PF_HWND)-1 asks for the messages without a window; a stale window fails.
bool make_filter(PF_HWND hwnd, PF_UINT first, PF_UINT last, Filter *filter, const char *caller) {
  filter->first = first;
  filter->last = last;
  // Tested before the lookup because this value names no window. A null handle sets neither
  // restriction.
  if (hwnd == (PF_HWND)(intptr_t)-1) {
    filter->only_windowless = true;
  } else if (hwnd) {
    filter->window = pfw_get(hwnd, caller);
    if (!filter->window) return false;
  }
  return true;
}

void push_posted(PF_HWND hwnd, PF_UINT message, PF_WPARAM wParam, PF_LPARAM lParam) {
  PF_MSG msg = made_up(hwnd, message);
  msg.wParam = wParam;
  msg.lParam = lParam;
  posted.push_back(msg);
}

}  // namespace

PF_BOOL pf_post_message(PF_HWND hwnd, PF_UINT message, PF_WPARAM wParam, PF_LPARAM lParam) {
  if (hwnd == PF_HWND_BROADCAST) {
    // Each child of the desktop gets its own copy; the result is 1 even when there are none.
    for (PF_HWND top : pfw_children_of(pfw_desktop())) push_posted(top, message, wParam, lParam);
    return 1;
  }
  if (hwnd && !pfw_get(hwnd, "PostMessage")) return 0;
  push_posted(hwnd, message, wParam, lParam);
  return 1;
}

// Sets a flag instead of queueing, so matching posted messages are still delivered first. A second
// call replaces the exit code.
void pf_post_quit_message(int exit_code) {
  quit_pending = true;
  quit_code = exit_code;
}

// Returns 1 for a message, 0 for quit and -1 for a null record or a window that is invalid or
// gone. Each round tries take, then waits for the host or the next timer and tries again.
int pf_get_message(PF_MSG *msg, PF_HWND hwnd, PF_UINT first, PF_UINT last) {
  Filter filter;
  if (!msg || !make_filter(hwnd, first, last, &filter, "GetMessage")) return -1;
  for (;;) {
    if (filter.window && !pfw_live(hwnd)) return -1;  // the window went while the loop waited
    if (take(msg, filter, true)) return msg->message == PF_WM_QUIT ? 0 : 1;
    // take never gives timers to a windowless filter, so there is no deadline to wait for; -1
    // means none.
    int64_t deadline = filter.only_windowless ? -1 : pft_next_deadline(filter.window);
    bool more;
    if (wait_hook) {
      more = wait_hook(deadline, pf_message_loop_depth()) != 0;
    } else if (deadline >= 0) {
      // Without a host only the next timer can come.
      int64_t now = pf_clock_now();
      // With a deadline of 1500 and the clock at 1200 this sleeps 300; a deadline already reached
      // goes straight back to take.
      if (deadline > now) pf_sleep((uint32_t)(deadline - now));
      more = true;
    } else {
      log_printf(LOG_ERROR, "GetMessage: nothing can arrive without a host; the loop ends");
      more = false;
    }
    if (!more) {
      // Nothing will ever come: the loops end through a quit, which stays pending.
      quit_pending = true;
      // take withholds the quit from a window filter, so another round could not end the loop.
      if (filter.window) return -1;
    }
  }
}

PF_BOOL pf_peek_message(PF_MSG *msg, PF_HWND hwnd, PF_UINT first, PF_UINT last, PF_UINT remove) {
  Filter filter;
  if (!msg || !make_filter(hwnd, first, last, &filter, "PeekMessage")) return 0;
  bool removing = remove & PF_PM_REMOVE;
  if (take(msg, filter, removing)) return 1;
  // Input is pumped only when nothing was waiting. The hook may destroy the filtered window, so
  // the filter's pointer is checked again before its second use.
  pf_pump_input();
  if (filter.window && !pfw_live(hwnd)) return 0;
  return take(msg, filter, removing);
}

PF_BOOL pf_translate_message(const PF_MSG *msg) {
  if (!msg) return 0;
  switch (msg->message) {
    case PF_WM_KEYDOWN:
    case PF_WM_SYSKEYDOWN: {
      PF_UINT character = msg->message == PF_WM_KEYDOWN ? PF_WM_CHAR : PF_WM_SYSCHAR;
      // One character message per code, up to the first zero. They join the posted queue, which
      // take reads before input, so they arrive ahead of the next key. A key without text still
      // returns 1.
      for (uint32_t unicode : msg->key_text) {
        if (!unicode) break;
        PF_MSG posting = *msg;
        posting.message = character;
        posting.wParam = pf_unicode_to_cp1252_best(unicode);
        posting.key_text[0] = 0;
        posted.push_back(posting);
      }
      return 1;
    }
    case PF_WM_KEYUP:
    case PF_WM_SYSKEYUP: return 1;
    default: return 0;
  }
}

int32_t pf_get_message_time(void) { return (int32_t)last_time; }

uint32_t pf_get_message_pos(void) { return (uint32_t)pf_make_lparam(last_pos.x, last_pos.y); }

PF_WAIT_HOOK pf_set_wait_hook(PF_WAIT_HOOK hook) {
  PF_WAIT_HOOK previous = wait_hook;
  wait_hook = hook;
  return previous;
}

PF_PUMP_HOOK pf_set_pump_hook(PF_PUMP_HOOK hook) {
  PF_PUMP_HOOK previous = pump_hook;
  pump_hook = hook;
  return previous;
}

void pf_pump_input(void) {
  if (pump_hook) pump_hook();
}

// The wait and pump hooks stay installed.
void pf_queue_reset(void) {
  posted.clear();
  input.clear();
  quit_pending = false;
  quit_code = 0;
  last_time = 0;
  last_pos = {0, 0};
}

// Merging looks at the newest entry only: moves to (10,10) and (12,11) with equal wParam leave
// just the second, while a click between them keeps both and their order.
void pfq_post_input(const PF_MSG &msg, const PfKeySnapshot &keys, bool coalesce_move) {
  if (coalesce_move && !input.empty()) {
    InputEntry &last = input.back();
    if (last.msg.message == msg.message && last.msg.hwnd == msg.hwnd && last.msg.wParam == msg.wParam) {
      last.msg = msg;
      last.keys = keys;
      return;
    }
  }
  input.push_back({msg, keys});
}

// Drops waiting messages that name the window, so take cannot hand them out later. Erasing
// invalidates deque iterators, so each loop continues from the one erase returns.
void pfq_forget_window(PF_HWND hwnd) {
  for (auto it = posted.begin(); it != posted.end();) it = it->hwnd == hwnd ? posted.erase(it) : it + 1;
  for (auto it = input.begin(); it != input.end();) it = it->msg.hwnd == hwnd ? input.erase(it) : it + 1;
}
