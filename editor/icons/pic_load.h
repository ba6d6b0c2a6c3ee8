// Reading picture files for the picture window: every format the picture library decodes, the
// offer to convert an Atari resolution to the screen's and the check that the screen can show
// the result.
#pragma once

#include <cstdint>

#include "support/img.h"

// Reads and decodes the picture file at path into *picture (initialised here), whose pixels
// the caller then owns (img_desc_free). 0 after the message of what went wrong (the file
// cannot be read, the format is unknown, the data are corrupted, the screen cannot show it),
// with nothing left to free.
int pic_load(const char *path, IMGDESC *picture);

// Whether a screen of screen_bits bits shows a picture of planes planes: up to 8 planes need
// as many bits, 15 and 16 need 16, 24 to 32 need 24, more need more than 32.
bool pic_screen_shows(int planes, int screen_bits);

// The colour index of the pixel at x, y of a decoded picture of 1 to 8 planes (0 for others).
int pic_pixel_index(const IMGDESC *picture, int x, int y);
