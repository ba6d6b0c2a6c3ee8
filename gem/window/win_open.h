// Windows of the platform for window records: the binding of a record to its window, opening
// a record as an MDI child, a free top-level window, the desktop window or the frame itself,
// the work-area layout with the tool tree, the rectangles kept in step with the window, and
// the layout of the frame's bars, MDI client and desktop window.
#pragma once

#include <cstdint>

#include "gem/window/win_layer.h"
#include "gem/window/win_record.h"

// Window long 0 holds the marker and window long 4 the record; null unbinds.
void win_attach_record(PF_HWND hwnd, WINDOW_RECORD *record);
WINDOW_RECORD *win_record_of(PF_HWND hwnd);

// The platform styles of a record's components (without the MDI child or free window bits).
uint32_t win_style_of(uint16_t components);
// Requested sizes of this many pixels or less open at the default size.
enum { WIN_SMALLEST_DEFAULT = 74 };
// The value a record holds for a default coordinate.
enum { WIN_DEFAULT_COORD = -32767 };

// Makes (or binds) the window of a record, shows it and marks it open; 0 when no window could
// be made.
int win_open(WINDOW_RECORD *record);
// Destroys a window: MDI children through their client, others directly.
void win_destroy_hwnd(PF_HWND hwnd);
// 1 tiles vertically, 2 horizontally, 3 arranges icons, other non-zero values cascade.
int win_arrange(int kind);
// Sends the non-client hit test to the frame at the position of the last message.
PF_LRESULT win_hit_test(void);

// Lays out the work area: the drawing rectangle, the tool tree's place, sub-window places.
void win_work_layout(WINDOW_RECORD *record);
// Reads the record's outer rectangle, origin and work size from its window.
void win_rect_sync(WINDOW_RECORD *record);
// Places the desktop's bars, the MDI client and the desktop window in the frame.
void win_frame_layout(void);
// Whether a window is an MDI child.
int win_is_mdi_child(PF_HWND hwnd);
