// What the object painter reads of the screen and of the 3D look: how many colours the screen
// has, its colour bits, whether objects are drawn in 3D and the colours of the 3D parts. The
// window system's start-up reads the screen once and its 3D set-up keeps the rest; the painter
// only reads these values, and tests set them for the screen they draw on.
#pragma once

#include <cstdint>

struct OBJ_LOOK3D {
  int16_t colours;           // screen colours; 32766 above 15 colour bits
  int16_t planes;            // screen colour bits
  int16_t draw3d;            // the "draw3d" setting: 0 off, 1 and 4 on, others on with >15 colours
  int16_t on;                // 3D drawing on
  int16_t activator;         // colour of 3D activators (8 with 3D on)
  int16_t indicator;         // colour of 3D indicators
  int16_t background;        // colour of 3D backgrounds
  int16_t indicator_change;  // a selected indicator turns colour 9
  int16_t activator_change;  // a selected activator turns colour 9
};

extern OBJ_LOOK3D obj_look3d;

// Reads the screen's colours and colour bits from the platform's screen (as the window
// system's start-up does).
void obj_look3d_read_screen(void);
// Applies a "draw3d" setting to the 3D values: 0 switches 3D off, 1 and 4 on, any other value
// on only when the screen has more than 15 colours. Returns whether 3D is on.
int obj_look3d_setup(int draw3d);
// More than 15 colours: what the Parts call "many colours".
inline bool obj_many_colours(void) { return obj_look3d.colours > 15; }
