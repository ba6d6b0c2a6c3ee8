// The SysGem look (look 13): the 3D line primitives its drawers share, its buttons, tabs, check
// boxes, radio buttons, titled frames, strings, menu entries, fields, popup and cycle fields,
// texts, boxes and box characters, and the progress bar that SysGem progress boxes show. Corner
// coordinates are inclusive; lines are one pixel, solid, replace mode. The SysGem drawers draw
// the whole object; the painter draws no common effects after them.
#pragma once

#include <cstdint>

#include "support/gem_types.h"

// The colours of the SysGem look, set by obj_sg_images_fix from the screen.
struct OBJ_SG_PARAMS {
  int16_t shortcut_colour;
  int16_t title_colour;
  int16_t menu_selection_colour;
  int16_t menu_selected_text_colour;
  int16_t small_cells;  // the standard cell is under 13 pixels high
};
extern OBJ_SG_PARAMS obj_sg;

void obj_fill_corners(int x1, int y1, int x2, int y2, int colour);
// In the 3D colour: 8 with 3D on, white without.
void obj_fill_3d(int x1, int y1, int x2, int y2);
void obj_draw_bevel(int x1, int y1, int x2, int y2, int sunken);
void obj_draw_etched(int x1, int y1, int x2, int y2);
int obj_centre_x(int x1, int x2, const char *text);
// A SysGem image (16 wide; the 16x8 one on small cells when there is one) in black on the 3D
// colour (with the flag) or white.
void obj_draw_sg_image(int on3d, const uint8_t *image16, const uint8_t *image8, int x, int y);
void obj_draw_sg_underline(int x, int y, uint16_t state, const char *text, int position);
void obj_draw_frames(int x1, int y1, int x2, int y2, int count, int colour);
void obj_draw_specbox(int x1, int y1, int x2, int y2, intptr_t spec);

// The drawer of a SysGem class (20 to 27, 30, 32 to 34, 38, 39); `menu` selects the menu forms
// of classes 27 and 38 and `hook` the other box forms of class 38. False for another class.
bool obj_sg_draw(int cls, int x, int y, int w, int h, uint16_t type, OBSPEC spec, uint16_t flags, uint16_t state,
                 int menu, int hook);
// The progress bar of a SysGem progress box whose first child gives the bar.
void obj_draw_progress(int x, int y, int w, int h, uint16_t type, OBSPEC spec, uint16_t flags, uint16_t state,
                       int bar_w, int bar_h, OBSPEC bar_spec);

// Sets the SysGem colours from the screen and converts the SysGem images; gives them back.
void obj_sg_images_fix(void);
void obj_sg_images_release(void);
