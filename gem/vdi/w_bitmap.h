// Fixed bitmaps: GEM image data (word-padded bit planes, leftmost pixel in the top bit) made
// into bitmaps the platform draws, in place of the image pointer of the GEM record. The block
// that replaces the pointer keeps the replaced one, so releasing gives the record back as it
// was. Drawing of icons, colour icons and images with them is in the drawing modules.
#pragma once

#include <cstdint>

enum : uint32_t { W_FIXED_MARK = 0x4AFCDEAD };

// The description of a one-plane block: the platform's monochrome bitmap record, bits of
// bytes_per_row bytes a row, top row first, 0 bits drawn in the text colour.
struct W_MONO_BITMAP {
  int32_t bmType;  // 0
  int32_t bmWidth;
  int32_t bmHeight;
  int32_t bmWidthBytes;
  uint16_t bmPlanes;     // 1
  uint16_t bmBitsPixel;  // 1
  uint8_t *bmBits;
};

// One allocation: these four values, then the description, then the pixels. The description
// of a block of more planes is a device-independent bitmap as the platform reads it: the
// 40-byte little-endian info header, the colour table of (blue, green, red, 0) entries, and
// the pixel rows with the last image row first.
struct FIXED_BITMAP {
  uint32_t mark;         // W_FIXED_MARK
  uint8_t *saved;        // the GEM data pointer the block replaced
  uint8_t *pixels;       // inside the block
  uint8_t *description;  // inside the block, directly after these values
};

// The info header of a multi-plane block, read from its bytes.
struct W_DIB_HEADER {
  uint32_t size;  // 40
  int32_t width;
  int32_t height;  // positive: the last image row is stored first
  uint16_t planes;
  uint16_t bit_count;
  uint32_t compression;
  uint32_t size_image;
  int32_t x_pels_per_metre;
  int32_t y_pels_per_metre;
  uint32_t colours_used;
  uint32_t colours_important;
};
enum { W_DIB_HEADER_SIZE = 40 };

// Converts the image the slot points to (width by height pixels, planes 1, 2, 4, 8, 15, 16,
// 24 or 32) and puts the block into the slot; 1 on success, also for a slot already fixed
// (logged, left as it is). 0 for a null slot or image, another plane count, a negative or
// too large size or no memory; the slot is then unchanged.
int W_Fix_Bitmap(uint8_t **slot, int width, int height, int planes);
// Puts the saved GEM pointer back and frees the block: 0. A slot without a fixed block is
// logged and left alone: -1. Width, height and planes are not used.
int W_Release_Bitmap(uint8_t **slot, int width, int height, int planes);

// The block behind an image pointer when it is a live fixed block, else null. Only blocks
// made by W_Fix_Bitmap and not yet released count: GEM data that happens to begin with the
// mark's bytes is never taken for a block.
FIXED_BITMAP *W_Fixed_Block(const void *data);
// The one-plane description of a block, null for a multi-plane block.
const W_MONO_BITMAP *W_Mono_Of(const FIXED_BITMAP *block);
// The info header of a multi-plane block (all zero for a one-plane block), its colour table
// (null without one) and the byte length of one pixel row.
W_DIB_HEADER W_Dib_Header(const FIXED_BITMAP *block);
const uint8_t *W_Dib_Colours(const FIXED_BITMAP *block);
uint32_t W_Row_Bytes(const FIXED_BITMAP *block);
