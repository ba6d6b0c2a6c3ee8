// Scroll bars as a model: the range, page, position and thumb-tracking position of one bar,
// the rules that keep them consistent (the position never passes max - page + 1), whether the
// bar shows, and the scroll codes a user's action on the bar sends to its window. A window
// holds one record per bar; the host presents the record and reports the user's actions.
#pragma once

#include "platform/types.h"

// Which bar of a window a call means.
enum {
  PF_SB_HORZ = 0,
  PF_SB_VERT = 1,
  PF_SB_CTL = 2,  // a scroll-bar control window of its own
  PF_SB_BOTH = 3,
};

// The scroll codes in the low word of the scroll messages.
enum {
  PF_SB_LINEUP = 0,
  PF_SB_LINELEFT = 0,
  PF_SB_LINEDOWN = 1,
  PF_SB_LINERIGHT = 1,
  PF_SB_PAGEUP = 2,
  PF_SB_PAGELEFT = 2,
  PF_SB_PAGEDOWN = 3,
  PF_SB_PAGERIGHT = 3,
  PF_SB_THUMBPOSITION = 4,
  PF_SB_THUMBTRACK = 5,
  PF_SB_TOP = 6,
  PF_SB_LEFT = 6,
  PF_SB_BOTTOM = 7,
  PF_SB_RIGHT = 7,
  PF_SB_ENDSCROLL = 8,
};

enum {
  PF_SIF_RANGE = 0x0001,
  PF_SIF_PAGE = 0x0002,
  PF_SIF_POS = 0x0004,
  PF_SIF_DISABLENOSCROLL = 0x0008,
  PF_SIF_TRACKPOS = 0x0010,
  PF_SIF_ALL = PF_SIF_RANGE | PF_SIF_PAGE | PF_SIF_POS | PF_SIF_TRACKPOS,
};

struct PF_SCROLLINFO {
  PF_UINT cbSize;
  PF_UINT fMask;
  int32_t nMin;
  int32_t nMax;
  PF_UINT nPage;
  int32_t nPos;
  int32_t nTrackPos;
};

// One scroll bar.
struct PF_SCROLLBAR {
  int32_t min;
  int32_t max;
  PF_UINT page;
  int32_t pos;
  int32_t track_pos;  // where the thumb is while the user drags it
  bool tracking;
  bool shown;     // the bar takes its room beside the client area
  bool disabled;  // shown with nothing to scroll (SIF_DISABLENOSCROLL)
};

// A bar as a window's style makes it: with the scroll style the range 0 to 100, shown;
// without it an empty, hidden range.
void pf_scrollbar_init(PF_SCROLLBAR *bar, bool styled);
// The largest position the range and page allow (never below min).
int32_t pf_scrollbar_max_pos(const PF_SCROLLBAR *bar);
// Whether there is anything to scroll: the largest position lies past min.
bool pf_scrollbar_can_scroll(const PF_SCROLLBAR *bar);
// Where the thumb stands: the tracking position during a drag, else the position.
int32_t pf_scrollbar_thumb(const PF_SCROLLBAR *bar);

// The setters and getters of the window system's scroll-bar calls. A range or page change
// shows the bar when there is something to scroll and hides it otherwise (with
// SIF_DISABLENOSCROLL it stays, disabled). A range whose min passes its max is empty.
// set_info returns the position afterwards; set_pos the position before.
int32_t pf_scrollbar_set_info(PF_SCROLLBAR *bar, const PF_SCROLLINFO *info);
void pf_scrollbar_get_info(const PF_SCROLLBAR *bar, PF_SCROLLINFO *info);
int32_t pf_scrollbar_set_pos(PF_SCROLLBAR *bar, int32_t pos);
void pf_scrollbar_set_range(PF_SCROLLBAR *bar, int32_t min, int32_t max);

// What the user does to a bar, as the host reports it.
enum PF_SCROLL_ACTION {
  PF_SCROLL_LINE_BACK,     // the up or left arrow
  PF_SCROLL_LINE_FORWARD,  // the down or right arrow
  PF_SCROLL_PAGE_BACK,     // a click in the trough before the thumb
  PF_SCROLL_PAGE_FORWARD,
  PF_SCROLL_TO_START,
  PF_SCROLL_TO_END,
  PF_SCROLL_DRAG,     // the thumb dragged to a position
  PF_SCROLL_RELEASE,  // the thumb let go
};

struct PF_SCROLL_CODE {
  int code;     // PF_SB_...
  int32_t pos;  // the thumb position for the two thumb codes, else 0
};

// The scroll codes a user's action sends, in order, into codes; returns how many (at most
// 2). A drag tracks the thumb (SB_THUMBTRACK at each position); the release ends the drag
// with SB_THUMBPOSITION at the last tracked position and SB_ENDSCROLL. The position itself
// changes only when the window answers with a setter, as the window system does it.
int pf_scrollbar_action(PF_SCROLLBAR *bar, PF_SCROLL_ACTION action, int32_t pos, PF_SCROLL_CODE codes[2]);
