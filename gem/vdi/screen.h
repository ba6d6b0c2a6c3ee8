// The program's screen as the window system saw it at start (size, colour bits, number of
// colours), the program-wide values the program entry sets (instance, GUI flag, show mode of
// the frame, class registration flag), the interface language from the user's language, and
// the 3D look of object drawing.
#pragma once

#include <cstdint>

#include "platform/types.h"
#include "support/gem_types.h"

extern PF_HINSTANCE win_instance;
// 1 from the start of the program: windows exist (code of the editor tests it).
extern int16_t win_gui;
// How the frame is shown: 3 maximised, 10 the default.
extern int32_t win_show_mode;
// Non-zero skips the class registration at start and the unregistration at the end.
extern int32_t win_classes_kept;

extern int16_t scr_width, scr_height;  // cached at start
extern int16_t scr_bits;               // planes times bits per pixel
extern int16_t scr_colours;            // NUMCOLORS, 32766 for more than 15 bits of both

// Reads and caches the screen's size, colour bits and colours.
void scr_cache(void);
// The number of colours a screen reports: NUMCOLORS, replaced by 32766 when planes times bits
// per pixel, times bits per pixel again, exceed 15.
int16_t scr_colours_of(int planes, int bits_per_pixel, int num_colours);

// 0, 0 and the cached screen size.
GRECT *scr_get_rect(GRECT *rect);
int scr_planes(void);
int scr_num_colors(void);
// Asks the system for the screen size afresh; the cache stays as it is.
void scr_size(int16_t *width, int16_t *height);

// The program's language number (the language table's: 0 English, 1 German, 2
// Spanish, 3 French, 4 Italian, 5 Dutch) of a primary language id, and of the user's language.
int lang_of_primary(int primary);
int lang_user_default(void);

// The 3D look of object drawing and text drawing.
struct LOOK_3D {
  int16_t on;
  int16_t activator_colour;
  int16_t indicator_colour;
  int16_t light_text_colour;  // disabled texts
  int16_t background_colour;
  int16_t indicator_changes;  // indicators change colour when selected
  int16_t activator_changes;
};
extern LOOK_3D look_3d;
// Applies the "draw3d" setting: 1 when 3D drawing is on, 0 when off.
int look_3d_setup(void);
