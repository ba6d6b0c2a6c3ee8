// Scrolling of a window's work area: offsets moved by arrows, pages, the thumb and absolute
// positions, limited to the document and kept on whole lines, with the pixels moved by a
// raster copy where that is enough; and the scroll bars (or a sub-window's sliders) told.
#pragma once

#include <cstdint>

#include "gem/window/win_record.h"

// Directions: 0 page up, 1 page down, 2 line up, 3 line down, 4 page left, 5 page right, 6 line
// left, 7 line right, 8 vertically and 9 horizontally by an amount of pixels.
enum { WIN_SCROLL_DIRECTIONS = 10 };
// The axis of a direction: 1 horizontal, 2 vertical, 0 for none.
int win_scroll_axis(int direction);
// The offset that scrolling by amount from old gives: limited to the document size less the
// work size, rounded down to whole steps, then rounded up to a whole step, never below 0.
int32_t win_scroll_target(int32_t old, int32_t amount, int32_t doc, int32_t work, int step);

// The default wc_scroll: scrolls by a relative amount of pixels.
void win_scroll(WINDOW_RECORD *record, int direction, int32_t amount, const GRECT *work, WIN_PAINTER painter);
// The amount in pixels of a count of pages or lines of a direction (pixels for 8 and 9).
int32_t win_scroll_amount(const WINDOW_RECORD *record, int direction, int32_t count, const GRECT *work);
// Converts the count and hands it to wc_scroll when the window has scroll bars of the axis.
void win_scroll_rect(WINDOW_RECORD *record, int direction, int32_t count, const GRECT *work, WIN_PAINTER painter);
// Updates every window, then scrolls vertically to an absolute offset.
void win_scroll_to(WINDOW_RECORD *record, int32_t offset);

// Axes: bit 1 horizontal, bit 2 vertical; what: bit 1 the position, bit 2 the size.
void win_update_scrollbars(WINDOW_RECORD *record, int axes, int what);
// A sub-window's slider values: the size (0 to 1000) and the position (0 to 1000).
int win_slider_size(int32_t work, int32_t doc);
int win_slider_position(int32_t offset, int32_t doc, int32_t work);
