// One input event as windows and modal loops get it: pointer, buttons, the shift state and
// the Atari key word (scan code in the high byte, character in the low byte).
#pragma once

#include <cstdint>

struct EVT_RECORD {
  int16_t mouse_x, mouse_y;  // on the screen
  int16_t x, y;              // in the window that gets the event; -1, -1 elsewhere
  int16_t button;            // of a button event: 1 left, 2 right, 4 middle
  int16_t buttons;           // held: 1 left, 2 right, 4 middle
  int16_t shift;             // Shift 3, Ctrl 4, Alt 8, Caps Lock 16
  uint16_t key;              // Atari key word; 0 for mouse events
  int16_t clicks;            // 1 or 2 for button events
  int16_t character;         // of the key; for Alt keys without one the key's letter
  int16_t scan;              // high byte of the key word
  int16_t shift_bits;        // 3 or 0
  int16_t ctrl_bit;          // 4 or 0
  int16_t alt_bit;           // 8 or 0
};

// Shift state bits.
enum { EVT_SHIFT = 3, EVT_CTRL = 4, EVT_ALT = 8, EVT_CAPS = 16 };

// The ob_flags bits an object key (its scan code in the ob_state high byte) needs for this
// shift state: 0x8000 Alt, 0x4000 Ctrl, 0x2000 Shift.
inline uint16_t evt_object_key_flags(int shift) {
  int bits = (shift & EVT_SHIFT ? 3 : 0) | (shift & (EVT_CTRL | EVT_ALT));
  return static_cast<uint16_t>((bits >> 1) << 13);
}

// The letter an Alt key gives for a key word whose character is 0 (0 for none), upper case
// with Shift.
int evt_alt_letter(int scan, int shift);
// Fills the fields that follow from the key word and the shift state.
void evt_set_key(EVT_RECORD *event, uint16_t key, int shift);
// Fills an event from the live pointer and keyboard state and the key word.
void win_mouse_state(EVT_RECORD *event, uint16_t key, int shift);
