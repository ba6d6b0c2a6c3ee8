// The slider engine: slider objects (ob_type 0x321B) whose knob stands for a visible part of a
// larger content in per mille, moved by codes (home, line, page, knob drag, end, position),
// by clicks on their arrows, track and knob, and by the window system when the offsets or the
// content of the window they serve change. Held arrows and track clicks repeat every 30 ms.
#pragma once

#include <cstdint>

#include "gem/objects/sl_slider.h"
#include "gem/window/evt_record.h"
#include "support/gem_types.h"

struct WINDOW_RECORD;
struct WORKSTATION;

enum {
  SL_OBJECT_TYPE = 0x321B,  // G_BOXCHAR of extended type 0x32
  SL_AREA_TYPE = 0x6218,    // G_USERDEF of extended type 0x62
  SL_REPEAT_MS = 30,        // the step of a held arrow or track click
  SL_AREA_SLIDER_WIDTH = 16
};

// Slider codes.
enum {
  SL_HOME = 1,
  SL_LINE_BACK = 2,
  SL_PAGE_BACK = 3,
  SL_TO_KNOB = 4,
  SL_LINE_ON = 5,
  SL_PAGE_ON = 6,
  SL_END = 7,
  SL_TO_VALUE = 8
};

// The knob in per mille: its size (visible of total, 1000 when everything is visible) and its
// position (first of the room total - visible, 0 when there is no room). 64-bit arithmetic.
int sl_size_per_mille(int64_t total, int64_t visible);
int sl_pos_per_mille(int64_t total, int64_t visible, int64_t first);

// The pixel geometry of a slider object: its length along the slider, the arrow size and the
// free track between the arrows (length - 2 arrows - 2).
struct SL_GEOMETRY {
  int length;
  int arrow;
  int track;
};
SL_GEOMETRY sl_geometry(const SL_SLIDER *slider);
// Knob length for a size per mille: at least the minimum knob length.
int sl_knob_length_for(const SL_SLIDER *slider, int size_per_mille);
// Sets the knob offset for a position per mille; 1 when it changed.
int sl_knob_pos(SL_SLIDER *slider, int pos_per_mille);

// Makes tree[object] a slider object served by the record; 1.
int sl_install(OBJECT *tree, int object, SL_SLIDER *slider);
// Carries out a slider code; 1 when the knob moved (and was redrawn).
int sl_action(WINDOW_RECORD *window, WORKSTATION *ws, SL_SLIDER *slider, int code, int32_t value);
// A click on a slider object (event in the workstation's work coordinates).
void sl_click(WINDOW_RECORD *window, WORKSTATION *ws, OBJECT *tree, int object, EVT_RECORD *event);
// Shows the state bits, applies the code once and, while the left button stays held, again
// every 30 ms on the modal loop's timer.
void sl_press(WINDOW_RECORD *window, WORKSTATION *ws, SL_SLIDER *slider, int code, uint16_t state_bits, int held);

// The window system's slider setters of sub-windows (axis 1 horizontal, 2 vertical).
void sl_hook_size(WINDOW_RECORD *window, WINDOW_RECORD *parent, WORKSTATION *ws, int direction, int per_mille);
void sl_hook_pos(WINDOW_RECORD *window, WINDOW_RECORD *parent, WORKSTATION *ws, int direction, int per_mille);

// The slider of a window record in a direction (1 horizontal, 2 vertical), or null.
typedef SL_SLIDER *(*SL_SLIDER_OF_FN)(WINDOW_RECORD *window, int direction);
extern SL_SLIDER_OF_FN sl_slider_of_hook;
// What the dialog manager and the list popups call for a click on a slider object (class 18).
typedef void (*SL_CLICK_FN)(WINDOW_RECORD *window, WORKSTATION *ws, OBJECT *tree, int object, EVT_RECORD *event);
extern SL_CLICK_FN sl_click_hook;
