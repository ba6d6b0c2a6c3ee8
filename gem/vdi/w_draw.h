// Drawing with fixed bitmaps: monochrome icons, colour icons with their selected look,
// one-plane bitmaps in two colours, multi-plane images of a memory form, and cursors made
// from bit images.
#pragma once

#include "gem/vdi/workstation.h"
#include "support/gem_types.h"
#include "support/img.h"

// A monochrome icon from two fixed blocks; w is the icon width rounded up to 16. The mask
// colour 0 leaves the area outside the mask as it is.
void W_Draw_Icon(WORKSTATION *ws, int x, int y, int w, int h, uint8_t *data, uint8_t *mask, int colour, int mask_colour,
                 int selected);
// One resolution of a colour icon; with fix its mask and data are fixed for this drawing only
// (the record keeps its GEM data).
void W_Draw_Cicon(WORKSTATION *ws, int x, int y, int w, int h, CICON *resolution, int colour, int mask_colour,
                  int selected, int fix);
// A fixed one-plane block in two colours: mode 2 ANDs it onto the target, others copy. 1 when
// drawn; 0 for a null block, and for a pointer that is no fixed block (logged).
int vdi_draw_bitmap(WORKSTATION *ws, int x, int y, int w, int h, uint8_t *block, int colour, int bg_colour, int mode);
// Part of an image of a memory form at x, y: 1 to 8 planes in interleaved plane words, 24 and
// 32 bits in rows of blue, green, red (and an unused byte), top line first.
void vdi_draw_image(WORKSTATION *ws, int x, int y, const GRECT *source, const IMG_MFDB *image);
// A monochrome platform bitmap of the GEM data behind a fixed bit image (1 bits set), for the
// caret; null (logged) when its data is not fixed.
PF_HBITMAP W_Cursor_Bitmap(BITBLK *image, int width, int height, int planes);
