// The VDI colour palette: 256 colours by VDI colour index, each a palette-relative colour
// reference for the platform, and the order in which images and resource palettes list their
// colours (by pixel value) mapped to colour indexes.
#pragma once

#include <cstdint>

#include "platform/types.h"

struct WORKSTATION;

// Entries are palette-relative colour references: 0x02 in the top byte, then blue, green, red.
enum : uint32_t { VDI_PALETTE_FLAG = 0x02000000 };
extern PF_COLORREF vdi_palette[256];

// The colour of a colour index (taken modulo 256) as the drawing calls pass it on.
inline PF_COLORREF vdi_colour_ref(int index) { return vdi_palette[index & 0xFF]; }

// Loads the default palette (null table) or 256 records of four signed words (red, green,
// blue, unused; 0 to 1000) listed by pixel value. Returns 1.
int vdi_init_palette(const int16_t *table);
// Set non-zero stores rgb[0..2] (0 to 1000) into entry index; set 0 reads the entry back into
// rgb[0..2]. The workstation is not used.
void vdi_color(WORKSTATION *ws, int index, int set, int16_t *rgb);

// The colour index that pixel value p of an image of `planes` planes shows: the 8-plane order
// (also for any other plane count but 2 and 4), the 4-plane order (15 shows black) or the
// 2-plane order (0, 2, 3, 1).
int vdi_pixel_colour(int pixel, int planes);

// Components: 0 to 1000 into a byte (out-of-range values clamped), and back.
uint8_t vdi_component_byte(int value);
int16_t vdi_byte_component(uint8_t byte);
