// BMP reader: the probe of Windows bitmaps and the decoder of BMP and ICO pixel rows into the
// interleaved planar layout, with the colour-index maps between Windows and our palette order.
#pragma once

#include <cstddef>
#include <cstdint>

#include "support/img.h"

int img_read_bmp(IMGDESC *desc, const uint8_t *data, size_t len);
int img_unpack_bmp(uint8_t *dst, const uint8_t *src, IMGDESC *desc);

// The fields of a device-independent bitmap header that BMP and ICO files read alike.
struct IMG_BMP_INFO {
  uint32_t raw_height;  // the stored height; bit 15 set marks rows stored top line first
  uint32_t planes;
  uint32_t bits;
  uint32_t compression;   // 0 in the 12-byte core form
  uint32_t image_bytes;   // the stored size of the pixel data; 0 in the core form
  uint32_t colours_used;  // 0 in the core form
  uint32_t entry_size;    // bytes of a palette entry: 3 in the core form, else 4
};
// Reads the bitmap header at info, whose first long is its size: the width and (but for the
// core form) the pixel size go into desc, the other fields into *out. The caller has checked
// that the header lies inside the file. 0 for a header size no Windows version writes.
int img_bmp_read_info(IMGDESC *desc, const uint8_t *info, IMG_BMP_INFO *out);

// Bytes of one stored row of a device-independent bitmap of the given depth; 0 for a depth
// without rows of its own (2, 16 bits and anything unknown).
uint32_t bmp_row_stride(uint32_t width, int bits);
uint32_t img_bmp_row_bytes(uint32_t width, int bits);

// Windows and our palette list the 16 and 256 colours in different orders.
uint8_t img_bmp_map4(uint8_t index);  // its own inverse
uint8_t img_bmp_map8(uint8_t index);  // 8-bit pixels when reading, 8-bit palette when writing
uint8_t img_bmp_pal8(uint8_t index);  // the inverse of img_bmp_map8

// The report of an RLE8 bitmap, which is not decoded; the program installs its host function
// here (the library has no way to show a message itself). Returns the hook installed before.
typedef void (*IMG_RLE8_HOOK)(const char *file_name);
IMG_RLE8_HOOK img_bmp_set_rle8_hook(IMG_RLE8_HOOK hook);
