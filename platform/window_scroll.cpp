// Scroll bars of windows, kept beside the window records by handle. A window's bars are made
// on first use from its style (WS_HSCROLL, WS_VSCROLL) and go when the window is freed.
#include "platform/window_scroll.h"

#include <unordered_map>

#include "platform/message.h"
#include "platform/window_internal.h"
#include "platform/window_pos.h"
#include "support/log.h"

namespace {

// Keeps a pair of scroll-bar models for each window handle and holds the window's style in step
// with them. The setters look the model up through bar_of, change it with a pf_scrollbar function
// and end in settle, which adjusts the style bit and frame and notifies the host. User actions
// take another path: the model turns an action into scroll codes, which go to the window as
// messages. Both paths run window procedures that may destroy the window, so handles are looked up
// again afterwards.
struct WindowBars {
  PF_SCROLLBAR bars[2];  // SB_HORZ, SB_VERT
};

// Allocated once and never freed, so the map stays usable while other statics are being destroyed.
std::unordered_map<uintptr_t, WindowBars> &table() {
  static auto *the_table = new std::unordered_map<uintptr_t, WindowBars>;
  return *the_table;
}

// Indexed by the bar number, so the order must match WindowBars::bars.
const uint32_t STYLE_OF_BAR[2] = {PF_WS_HSCROLL, PF_WS_VSCROLL};

// The pointer returned stays good while other windows are added, since a rehash does not move map
// elements, but it dies when this window is forgotten.
PF_SCROLLBAR *bar_of(PF_HWND hwnd, int bar, const char *caller) {
  PfWindow *w = pfw_get(hwnd, caller);
  if (!w) return nullptr;
  if (bar != PF_SB_HORZ && bar != PF_SB_VERT) {
    log_printf(LOG_TRACE, "%s: scroll bar %d is not offered", caller, bar);
    pf_set_last_error(PF_ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto found = table().find((uintptr_t)hwnd);
  if (found == table().end()) {
    // Both bars are made together, even when one was asked for. The style only seeds them; from
    // then on settle makes the style follow the model.
    WindowBars made;
    for (int i = 0; i < 2; i++) pf_scrollbar_init(&made.bars[i], (w->style & STYLE_OF_BAR[i]) != 0);
    found = table().emplace((uintptr_t)hwnd, made).first;
  }
  return &found->second.bars[bar];
}

// After a change of a bar: a bar that appeared or went takes or gives back its room (the
// style bit, a new client area, WM_SIZE); the host presents the bar again.
void settle(PF_HWND hwnd, int bar, bool was_shown, PF_BOOL redraw) {
  PfWindow *w = pfw_live(hwnd);
  const PF_SCROLLBAR *now = pf_window_scroll_bar(hwnd, bar);
  if (!w || !now) return;
  bool styled = (w->style & STYLE_OF_BAR[bar]) != 0;
  if (now->shown != styled || now->shown != was_shown) {
    uint32_t style = now->shown ? w->style | STYLE_OF_BAR[bar] : w->style & ~STYLE_OF_BAR[bar];
    // A change of position alone leaves the style equal and so causes no frame change.
    if (style != w->style) {
      pf_set_window_long(hwnd, PF_GWL_STYLE, (int32_t)style);
      // The zero position and size are ignored because of NOMOVE and NOSIZE; the call is made for
      // FRAMECHANGED.
      pf_set_window_pos(hwnd, nullptr, 0, 0, 0, 0,
                        PF_SWP_FRAMECHANGED | PF_SWP_NOMOVE | PF_SWP_NOSIZE | PF_SWP_NOZORDER | PF_SWP_NOACTIVATE);
    }
  }
  // The window is looked up again because the calls above can run its procedure, which may have
  // destroyed it.
  if (redraw && (w = pfw_live(hwnd))) pfw_notify(w, PF_WINDOW_FRAME);
}

}  // namespace

int32_t pf_set_scroll_info(PF_HWND hwnd, int bar, const PF_SCROLLINFO *info, PF_BOOL redraw) {
  PF_SCROLLBAR *model = bar_of(hwnd, bar, "SetScrollInfo");
  if (!model || !info) return 0;
  // Read before the update, which changes this same record.
  bool was_shown = model->shown;
  int32_t pos = pf_scrollbar_set_info(model, info);
  settle(hwnd, bar, was_shown, redraw);
  return pos;
}

PF_BOOL pf_get_scroll_info(PF_HWND hwnd, int bar, PF_SCROLLINFO *info) {
  PF_SCROLLBAR *model = bar_of(hwnd, bar, "GetScrollInfo");
  if (!model || !info) return 0;
  pf_scrollbar_get_info(model, info);
  return 1;
}

int32_t pf_set_scroll_pos(PF_HWND hwnd, int bar, int32_t pos, PF_BOOL redraw) {
  PF_SCROLLBAR *model = bar_of(hwnd, bar, "SetScrollPos");
  if (!model) return 0;
  int32_t before = pf_scrollbar_set_pos(model, pos);
  // Setting a position does not count as a change of visibility, so the current flag stands in for
  // the earlier one.
  settle(hwnd, bar, model->shown, redraw);
  return before;
}

int32_t pf_get_scroll_pos(PF_HWND hwnd, int bar) {
  PF_SCROLLBAR *model = bar_of(hwnd, bar, "GetScrollPos");
  return model ? model->pos : 0;
}

PF_BOOL pf_set_scroll_range(PF_HWND hwnd, int bar, int32_t min, int32_t max, PF_BOOL redraw) {
  PF_SCROLLBAR *model = bar_of(hwnd, bar, "SetScrollRange");
  if (!model) return 0;
  bool was_shown = model->shown;
  pf_scrollbar_set_range(model, min, max);
  settle(hwnd, bar, was_shown, redraw);
  return 1;
}

PF_BOOL pf_get_scroll_range(PF_HWND hwnd, int bar, int32_t *min, int32_t *max) {
  PF_SCROLLBAR *model = bar_of(hwnd, bar, "GetScrollRange");
  if (!model) return 0;
  if (min) *min = model->min;
  if (max) *max = model->max;
  return 1;
}

PF_BOOL pf_show_scroll_bar(PF_HWND hwnd, int bar, PF_BOOL show) {
  // Each bar is settled on its own, and the vertical one is left alone when the horizontal one
  // fails.
  if (bar == PF_SB_BOTH)
    return pf_show_scroll_bar(hwnd, PF_SB_HORZ, show) && pf_show_scroll_bar(hwnd, PF_SB_VERT, show);
  PF_SCROLLBAR *model = bar_of(hwnd, bar, "ShowScrollBar");
  if (!model) return 0;
  bool was_shown = model->shown;
  model->shown = show != 0;
  // A bar hidden in the middle of a drag must not come back still tracking.
  if (!show) model->tracking = false;
  settle(hwnd, bar, was_shown, 1);
  return 1;
}

// The first call for a live window makes its record, so this is more than a plain read.
const PF_SCROLLBAR *pf_window_scroll_bar(PF_HWND hwnd, int bar) {
  if (!pfw_live(hwnd)) return nullptr;
  return bar_of(hwnd, bar, "scroll bar");
}

int pf_scroll_bar_user_action(PF_HWND hwnd, int bar, PF_SCROLL_ACTION action, int32_t pos) {
  PF_SCROLLBAR *model = bar_of(hwnd, bar, "scroll bar action");
  PfWindow *w = pfw_live(hwnd);
  // A disabled window takes no input, its bars included.
  if (!model || !w || !pfw_takes_input(w)) return 0;
  PF_SCROLL_CODE codes[2];
  int count = pf_scrollbar_action(model, action, pos, codes);
  PF_UINT message = bar == PF_SB_VERT ? PF_WM_VSCROLL : PF_WM_HSCROLL;
  // The codes are local copies, so the loop needs only the window to be alive; a handler that
  // destroys it ends the sending. Code 5 with position 120 packs to 120 * 65536 + 5 = 7864325.
  // Positions are cut to 16 bits, so 70000 arrives as 4464.
  for (int i = 0; i < count && pfw_live(hwnd); i++)
    pf_send_message(hwnd, message, (PF_WPARAM)(uint16_t)codes[i].code | ((PF_WPARAM)(uint16_t)codes[i].pos << 16), 0);
  if ((w = pfw_live(hwnd))) pfw_notify(w, PF_WINDOW_FRAME);
  return count;
}

// A record left behind would be found by a later window given the same handle. Erasing a handle
// that has no record does nothing.
void pf_scroll_forget_window(PF_HWND hwnd) { table().erase((uintptr_t)hwnd); }
