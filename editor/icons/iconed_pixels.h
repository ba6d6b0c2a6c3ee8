// Pixels of the pixel editor: the colour maps between VDI colour indexes and the pixel values of
// 1 to 8 planes, single pixels of planar buffers read and written through them, bitmaps
// converted between plane counts, and the flood fill. Buffers are plane-major: plane p starts p
// plane sizes in, each plane is a run of rows, and pixel x of a row is bit 7 - x % 8 of byte
// x / 8, as in the Motorola-order words of GEM bitmaps.
#pragma once

#include <cstdint>

// The planes of a buffer that a pixel is made of.
struct ICONED_PLANES {
  uint8_t *data;       // plane 0
  int32_t line_bytes;  // bytes of one row
  int32_t plane_size;  // bytes from one plane to the next
  int planes;
};

// The pixel value a VDI colour index is stored as at that many planes (1 plane: 1 for any index
// but 0), and the VDI index a pixel value shows. Other plane counts than 1, 2, 4 and 8 take the
// index as the value.
int iconed_pixel_value(int index, int planes);
int iconed_colour_index(int pixel, int planes);

// One pixel as its VDI index, and the pixel written from one. The invert flips the pixel's bit in
// every plane and gives the VDI index it shows now (1 plane: colour when the bit is set, else 0);
// the clear sets every plane's bit to 0.
int iconed_get_pixel(const ICONED_PLANES *planes, int x, int y);
void iconed_put_pixel(const ICONED_PLANES *planes, int x, int y, int index);
int iconed_invert_pixel(const ICONED_PLANES *planes, int x, int y, int colour);
void iconed_clear_pixel(const ICONED_PLANES *planes, int x, int y);
// One bit of a single plane (a mask).
int iconed_get_bit(const uint8_t *plane, int32_t line_bytes, int x, int y);
void iconed_set_bit(uint8_t *plane, int32_t line_bytes, int x, int y, int on);

// Bytes of a row of a GEM bitmap of that width: whole 16-bit words.
int32_t iconed_row_bytes(int width);

// Converts a bitmap of width x height pixels (rows of whole words, planes one after another)
// from source_planes to destination_planes: each pixel's VDI index is written through the
// destination's map; to fewer planes the index is cut to the destination's bits, from 1 plane a
// set pixel becomes colour (cut the same way) and a clear one 0, otherwise the index stays.
void img_convert_planes(uint8_t *destination, const uint8_t *source, int destination_planes, int source_planes,
                        int width, int height, int colour);

// The flood fill from x, y over the pixels of the image's width x height that have the VDI index
// old_colour and are joined to it through their edges: each becomes new_colour, and its bit in
// mask (when not null) is set. Nothing is filled unless x, y lies in the image, has old_colour
// and the colours differ. The runs wait on a stack of the heap, so the largest buffer fills on a
// small thread stack. Returns the pixels filled.
int64_t img_flood_fill(const ICONED_PLANES *planes, uint8_t *mask, int width, int height, int x, int y, int old_colour,
                       int new_colour);
