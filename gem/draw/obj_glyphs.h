// The built-in images of object drawing: the seven glyphs (radio button, check box, two lever
// switches, large radio button, large check box, popup arrow) in a 16x16 and a 16x8 set, the
// extra pictures (dotted grey, tri-state box, empty box, cycle symbol), the images of the SysGem
// kinds and the help symbol. They are pictures drawn by the program, kept as text tables, turned
// into GEM bitmaps and then screen bitmaps at start-up.
#pragma once

#include <cstdint>

#include "support/gem_types.h"

// One set of a glyph: mask and data, and the pair shown when selected; screen bitmaps (fixed
// blocks) once obj_glyphs_fix has run.
struct OBJ_GLYPH_SET {
  uint8_t *mask;
  uint8_t *data;
  uint8_t *sel_mask;
  uint8_t *sel_data;
};

enum { OBJ_GLYPH_COUNT = 7 };

// The set of glyph 0..6, the 16x8 one when `small`; null when its bitmaps were not made.
const OBJ_GLYPH_SET *obj_glyph_set(int glyph, int small);

enum OBJ_EXTRA_IMAGE {
  EXTRA_DOTTED16,    // dotted grey pattern
  EXTRA_TRISTATE16,  // frame with a dotted interior
  EXTRA_EMPTY8,      // empty 16x8 box
  EXTRA_CYCLE16,     // two circular arrows
  EXTRA_CYCLE8,
  EXTRA_COUNT
};
// A screen bitmap of an extra picture, or null.
uint8_t *obj_extra_image(int which);

// The SysGem images: radio buttons and check boxes in four forms (selected and disabled,
// selected, disabled, normal) in 16x16 and 16x8, four arrows and the cycle symbol in two forms
// (disabled, normal) in 16x16 only.
enum OBJ_SG_IMAGE {
  SG_RADIO_SEL_DIS,
  SG_RADIO_SEL,
  SG_RADIO_DIS,
  SG_RADIO,
  SG_CHECK_SEL_DIS,
  SG_CHECK_SEL,
  SG_CHECK_DIS,
  SG_CHECK,
  SG_DOWN_DIS,
  SG_DOWN,
  SG_RIGHT_DIS,
  SG_RIGHT,
  SG_LEFT_DIS,
  SG_LEFT,
  SG_UP_DIS,
  SG_UP,
  SG_CYCLE_DIS,
  SG_CYCLE,
  SG_IMAGE_COUNT
};
// The screen bitmap of a SysGem image (the 16x8 form when `small` and there is one); null when
// it was not made.
uint8_t *obj_sg_image16(int which);
uint8_t *obj_sg_image8(int which);

// The 32x24 help symbol (a window with a question mark): its bitmap is made on first use;
// null when it cannot be.
BITBLK *obj_help_symbol(void);
// Gives the help symbol's bitmap back (with the tree images); the next use makes it again.
void obj_help_symbol_release(void);

// Makes the GEM bitmaps and screen bitmaps of the glyphs and extra pictures, and gives them
// back.
void obj_glyphs_fix(void);
void obj_glyphs_release(void);
// The same for the SysGem images.
void obj_sg_bitmaps_fix(void);
void obj_sg_bitmaps_release(void);
