// The record of a slider object (ob_type 0x321B, a G_BOXCHAR of extended type 0x32 whose
// ob_spec points here): the knob in pixels, the numbers it stands for and how it is drawn.
// The painter draws a slider from it; the slider engine of scroll areas and lists moves it.
#pragma once

#include <cstdint>

#include "support/gem_types.h"

struct WORKSTATION;
struct SL_SLIDER;

// Carries out a slider code (1 home, 2 line back, 3 page back, 4 to the knob offset given,
// 5 line forward, 6 page forward, 7 end, 8 to the position given); the painter calls it with
// code 0 after drawing the slider.
typedef int (*SL_CALLBACK)(WORKSTATION *ws, SL_SLIDER *slider, int code, int32_t value);

enum { SL_ORIENT_AUTO = 0, SL_HORIZONTAL = 1, SL_VERTICAL = 2 };

struct SL_SLIDER {
  int16_t knob_offset;   // pixels from the start of the slider object to the knob
  int16_t knob_length;   // pixels
  int32_t *total;        // content size; null reads as 0
  int32_t *first;        // first visible unit; null reads as 0
  int16_t *visible;      // visible size; null reads as 0
  int16_t orientation;   // SL_ORIENT_AUTO until first drawn
  int16_t min_knob;      // smallest knob length, 0 the arrow size
  SL_CALLBACK callback;  // null: the slider writes `first` itself
  void *user;            // the scroll area of an area's slider
  OBSPEC saved_spec;     // the object's spec as a G_BOX (bits 16-23: its shadow thickness)
  OBJECT *tree;
  int16_t object;
  int16_t arrow_size;  // 0 until first drawn: the object's height or width
};
