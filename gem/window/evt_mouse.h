// Mouse and keyboard state for GEM events: the live pointer, buttons and shift keys, the
// button and motion messages of windows turned into their records' callbacks, waiting for a
// release, the double-click interval and the box animations.
#pragma once

#include <cstdint>

#include "gem/vdi/win_update.h"
#include "gem/window/evt_record.h"
#include "platform/types.h"

// The button of a mouse button message (1 left, 2 right, 4 middle; 0 for others), and
// whether it is a double click.
int evt_button_of(PF_UINT message);
int evt_is_double(PF_UINT message);
// Button and motion messages of the window procedures.
void win_mouse_button(PF_HWND hwnd, PF_UINT message, PF_LPARAM lParam);
void win_mouse_motion(PF_HWND hwnd, PF_LPARAM lParam);

// The pointer on the screen and the held buttons (1 left, 2 right, 4 middle).
void evt_mouse_state(int16_t *x, int16_t *y, int16_t *buttons);
// Shift 3, Ctrl 4, Alt 8, Caps Lock 16, as held now.
int evt_shift_state(void);
// Waits, polling, until none of the buttons is held; the buttons then held.
int evt_wait_release(int buttons);
// The button (1, 2, 4) of the press a window's button slot is handling now, 0 when none; and
// the end of it, once a loop or a release wait has taken it over.
int evt_press_in_hand(PF_HWND hwnd);
void evt_press_taken(void);
// One pause of a polling loop: the host delivers its input and presents the screen; no
// message of the layer is dispatched.
void evt_poll_pause(uint32_t ms);
// Returns the interval and sets a new one unless value is -1.
int evt_dclick_time(int value);

// Boxes the desktop calls when windows open and close and icons move; they draw nothing.
void anim_grow_box(const int16_t *from, const int16_t *to);
void anim_shrink_box(const int16_t *from, const int16_t *to);
void anim_move_box(const int16_t *from, const int16_t *to);
