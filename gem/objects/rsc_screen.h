// What the interface resources need of the screen: the character cell that character units
// are counted in, the conversion of GEM bitmaps into screen bitmaps and back, and the palette
// of a resource file. The window system installs its own services; until then the cell is
// 8 by 16 pixels, bitmaps stay in their GEM form and a palette is not shown.
#pragma once
#include <cstdint>

#include "support/gem_types.h"

struct RSC_SCREEN {
  // The character cell in pixels.
  void (*char_cell)(int16_t *width, int16_t *height);
  // Replaces the GEM image at *data (width by height pixels, planes planes) by the screen's
  // form of it; 1 on success, 0 when it could not be made (the image is then left alone).
  int (*fix_bitmap)(uint8_t **data, int width, int height, int planes);
  // Gives the GEM image back for a bitmap that fix_bitmap converted.
  void (*release_bitmap)(uint8_t **data, int width, int height, int planes);
  // Loads the 256 palette entries of a resource file: four words each (red, green and blue
  // from 0 to 1000, and the colour index), in the machine's order.
  void (*init_palette)(const int16_t *entries);
};

// Installs the services (the record must outlive its use); a null record or an empty slot
// gives the default. Returns the record installed before (null for the defaults).
const RSC_SCREEN *rsc_set_screen(const RSC_SCREEN *screen);

void rsc_char_cell(int16_t *width, int16_t *height);
int rsc_fix_bitmap(uint8_t **data, int width, int height, int planes);
void rsc_release_bitmap(uint8_t **data, int width, int height, int planes);
void rsc_init_palette(const int16_t *entries);

// Converts the bitmaps of every G_IMAGE, G_ICON and G_CICON object of the `count` objects at
// `objects` for the screen. A colour icon whose colour data cannot be made becomes a G_ICON
// (its monochrome form), and its other resolutions are left alone.
void rsc_fix_tree_images(OBJECT *objects, int count);
// Gives back the bitmaps of the same objects (those whose data pointer is set).
void rsc_release_tree_images(OBJECT *objects, int count);
