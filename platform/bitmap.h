// Bitmaps: monochrome bitmaps with rows padded to 16-bit words, bitmaps compatible with a
// device context (32 bits per pixel, or monochrome for a memory context that holds a
// monochrome bitmap), and device-independent bitmaps of 1, 4 and 8 bits with a colour table
// and of 15, 16, 24 and 32 bits, stored bottom-up or top-down, read into and out of them.
#pragma once

#include <QImage>

#include "platform/gdiobj.h"
#include "platform/types.h"

struct PF_BITMAP {
  int32_t bmType;  // 0
  int32_t bmWidth;
  int32_t bmHeight;
  int32_t bmWidthBytes;  // monochrome: rows padded to 16-bit words
  uint16_t bmPlanes;
  uint16_t bmBitsPixel;
  void *bmBits;
};

struct PF_BITMAPINFOHEADER {
  uint32_t biSize;  // 40
  int32_t biWidth;
  int32_t biHeight;  // positive: the last row first (bottom-up); negative: top-down
  uint16_t biPlanes;
  uint16_t biBitCount;     // 1, 4, 8 (colour table), 15, 16, 24, 32
  uint32_t biCompression;  // PF_BI_RGB only
  uint32_t biSizeImage;
  int32_t biXPelsPerMeter;
  int32_t biYPelsPerMeter;
  uint32_t biClrUsed;  // 0: all 2^bits entries
  uint32_t biClrImportant;
};
struct PF_RGBQUAD {
  uint8_t rgbBlue;
  uint8_t rgbGreen;
  uint8_t rgbRed;
  uint8_t rgbReserved;
};
struct PF_BITMAPINFO {
  PF_BITMAPINFOHEADER bmiHeader;
  PF_RGBQUAD bmiColors[1];  // biClrUsed (or 2^bits) entries follow the header
};

enum {
  PF_BI_RGB = 0,
  PF_CBM_INIT = 4,
  PF_DIB_RGB_COLORS = 0,
};

// Rows of bits (planes x bits per pixel of 1 or 32): monochrome rows padded to 16-bit
// words, leftmost pixel in the top bit, 0 black and 1 white; 32-bit rows of 0x00RRGGBB
// words. Null bits give a black bitmap. A width or height of 0 gives a 1 x 1 monochrome one.
PF_HBITMAP pf_create_bitmap(int width, int height, unsigned planes, unsigned bits_per_pixel, const void *bits);
PF_HBITMAP pf_create_bitmap_indirect(const PF_BITMAP *bitmap);
// The kind of image the context draws into: monochrome for a memory context that holds a
// monochrome bitmap (as a fresh one does), 32 bits otherwise.
PF_HBITMAP pf_create_compatible_bitmap(PF_HDC hdc, int width, int height);
// A bitmap compatible with the context of the header's size, with init PF_CBM_INIT filled
// from the bits as pf_set_di_bits does.
PF_HBITMAP pf_create_di_bitmap(PF_HDC hdc, const PF_BITMAPINFOHEADER *header, uint32_t init, const void *bits,
                               const PF_BITMAPINFO *info, unsigned usage);
// Writes lines of DIB rows into the bitmap, from DIB row start (counted from the bottom for
// a bottom-up DIB); returns the number of rows written, 0 for a format it does not read.
// Colours go to a monochrome bitmap as the nearer of black and white.
int pf_set_di_bits(PF_HDC hdc, PF_HBITMAP bitmap, unsigned start, unsigned lines, const void *bits,
                   const PF_BITMAPINFO *info, unsigned usage);
// Reads rows of the bitmap as a DIB of the header's bit count (1 with a black and white
// table, 24 or 32); with null bits only fills biSizeImage. Returns the rows read.
int pf_get_di_bits(PF_HDC hdc, PF_HBITMAP bitmap, unsigned start, unsigned lines, void *bits, PF_BITMAPINFO *info,
                   unsigned usage);

// Bytes of one DIB row: rows are padded to 32-bit words.
int pf_dib_row_bytes(int width, int bit_count);

// ---- for the layer's drawing modules ----

struct PF_BITMAP_RECORD {
  PF_GDI_OBJECT head{PF_KIND_BITMAP};
  QImage image;  // Format_Mono (0 black, 1 white) or Format_RGB32
};
PF_BITMAP_RECORD *pf_bitmap_of(PF_HBITMAP bitmap, const char *caller);
// Enters an image as a new bitmap; null when the image is null or the table is full.
PF_HBITMAP pf_bitmap_new(const QImage &image);
// The bitmap record that GetObject reports.
void pf_bitmap_describe(const PF_BITMAP_RECORD &bitmap, PF_BITMAP *out);
// The 1 x 1 monochrome bitmap a fresh memory context holds.
PF_HBITMAP pf_bitmap_default(void);
