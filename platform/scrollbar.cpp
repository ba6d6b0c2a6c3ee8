// Scroll-bar records: the clamping rules of range, page and position, and the scroll codes
// of the user's actions. Arithmetic runs in 64 bits, so ranges near the 32-bit limits do not
// overflow.
#include "platform/scrollbar.h"

namespace {

// Keeps one scroll bar consistent: setters store the requested values, settle fits page and
// positions to the range, and update_shown then decides visibility when range or page changed.
// User actions go another way: they move only the tracking state and yield codes, leaving pos to
// the setters. Both ends of the range count, so 0 to 100 has size 101.
int64_t range_size(const PF_SCROLLBAR *bar) { return (int64_t)bar->max - bar->min + 1; }

int32_t clamp_pos(const PF_SCROLLBAR *bar, int64_t pos) {
  int64_t top = pf_scrollbar_max_pos(bar);
  if (pos > top) pos = top;
  if (pos < bar->min) pos = bar->min;
  return (int32_t)pos;
}

// The page is cut before the positions because their upper limit depends on it.
void settle(PF_SCROLLBAR *bar) {
  int64_t size = range_size(bar);
  // The full 32-bit range holds 2^32 values, one more than page can store, hence the cap.
  if (size > (int64_t)UINT32_MAX) size = UINT32_MAX;
  if ((int64_t)bar->page > size) bar->page = (PF_UINT)size;
  bar->pos = clamp_pos(bar, bar->pos);
  bar->track_pos = clamp_pos(bar, bar->track_pos);
}

// With nothing to scroll, keep_disabled chooses between a visible disabled bar and a hidden one.
void update_shown(PF_SCROLLBAR *bar, bool keep_disabled) {
  if (pf_scrollbar_can_scroll(bar)) {
    bar->shown = true;
    bar->disabled = false;
  } else if (keep_disabled) {
    bar->shown = true;
    bar->disabled = true;
  } else {
    bar->shown = false;
    bar->disabled = false;
  }
}

}  // namespace

void pf_scrollbar_init(PF_SCROLLBAR *bar, bool styled) {
  *bar = PF_SCROLLBAR{0, styled ? 100 : 0, 0, 0, 0, false, styled, false};
}

int32_t pf_scrollbar_max_pos(const PF_SCROLLBAR *bar) {
  // The page covers its own first position, hence the minus one: range 0 to 100 with page 10 gives
  // 91, while page 0 or 1 gives 100.
  int64_t top = (int64_t)bar->max - (bar->page > 0 ? (int64_t)bar->page - 1 : 0);
  return (int32_t)(top < bar->min ? bar->min : top);
}

bool pf_scrollbar_can_scroll(const PF_SCROLLBAR *bar) { return pf_scrollbar_max_pos(bar) > bar->min; }

int32_t pf_scrollbar_thumb(const PF_SCROLLBAR *bar) { return bar->tracking ? bar->track_pos : bar->pos; }

int32_t pf_scrollbar_set_info(PF_SCROLLBAR *bar, const PF_SCROLLINFO *info) {
  if (info->fMask & PF_SIF_RANGE) {
    bar->min = info->nMin;
    bar->max = info->nMax;
    // An upside-down range has nothing in it.
    if (bar->min > bar->max) bar->min = bar->max = 0;
  }
  if (info->fMask & PF_SIF_PAGE) bar->page = info->nPage;
  if (info->fMask & PF_SIF_POS) bar->pos = info->nPos;
  settle(bar);
  // A call that sets only the position leaves the bar's visibility as it was.
  if (info->fMask & (PF_SIF_RANGE | PF_SIF_PAGE)) update_shown(bar, (info->fMask & PF_SIF_DISABLENOSCROLL) != 0);
  return bar->pos;
}

void pf_scrollbar_get_info(const PF_SCROLLBAR *bar, PF_SCROLLINFO *info) {
  if (info->fMask & PF_SIF_RANGE) {
    info->nMin = bar->min;
    info->nMax = bar->max;
  }
  if (info->fMask & PF_SIF_PAGE) info->nPage = bar->page;
  if (info->fMask & PF_SIF_POS) info->nPos = bar->pos;
  if (info->fMask & PF_SIF_TRACKPOS) info->nTrackPos = pf_scrollbar_thumb(bar);
}

int32_t pf_scrollbar_set_pos(PF_SCROLLBAR *bar, int32_t pos) {
  int32_t before = bar->pos;
  // Only pos changes; during a drag the thumb stays at track_pos.
  bar->pos = clamp_pos(bar, pos);
  return before;
}

void pf_scrollbar_set_range(PF_SCROLLBAR *bar, int32_t min, int32_t max) {
  // The mask names the range alone, so the zero page and position here are ignored. The stored
  // ones are still fitted: page 50 becomes 10 for range 0 to 9.
  PF_SCROLLINFO info = {sizeof info, PF_SIF_RANGE, min, max, 0, 0, 0};
  pf_scrollbar_set_info(bar, &info);
}

int pf_scrollbar_action(PF_SCROLLBAR *bar, PF_SCROLL_ACTION action, int32_t pos, PF_SCROLL_CODE codes[2]) {
  if (!bar->shown || bar->disabled) return 0;
  // Indexed by action, so the order must follow PF_SCROLL_ACTION from PF_SCROLL_LINE_BACK to
  // PF_SCROLL_TO_END.
  static const int step_codes[] = {PF_SB_LINEUP, PF_SB_LINEDOWN, PF_SB_PAGEUP, PF_SB_PAGEDOWN, PF_SB_TOP, PF_SB_BOTTOM};
  switch (action) {
    case PF_SCROLL_DRAG:
      bar->tracking = true;
      bar->track_pos = clamp_pos(bar, pos);
      codes[0] = {PF_SB_THUMBTRACK, bar->track_pos};
      return 1;
    case PF_SCROLL_RELEASE:
      // A release with no drag under way sends nothing.
      if (!bar->tracking) return 0;
      bar->tracking = false;
      codes[0] = {PF_SB_THUMBPOSITION, bar->track_pos};
      codes[1] = {PF_SB_ENDSCROLL, 0};
      return 2;
    default:
      if (action < PF_SCROLL_LINE_BACK || action > PF_SCROLL_TO_END) return 0;
      codes[0] = {step_codes[action], 0};
      codes[1] = {PF_SB_ENDSCROLL, 0};
      return 2;
  }
}
