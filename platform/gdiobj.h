// Drawing objects: pens, brushes and the stock objects, the colour references they carry, and
// the calls every kind of drawing object shares (delete, read back, unrealise). Bitmaps,
// fonts and regions are made in their own modules and deleted here.
#pragma once

#include <QImage>

#include "platform/handle.h"
#include "platform/types.h"

// Colour references: plain (0x00BBGGRR), an index into the default palette (0x01000000 |
// index) and palette-relative (0x02BBGGRR, what PALETTERGB builds). On the layer's 32-bit
// surfaces a palette-relative colour is its red, green and blue exactly.
inline PF_COLORREF pf_palette_rgb(int red, int green, int blue) { return 0x02000000u | pf_rgb(red, green, blue); }
inline PF_COLORREF pf_palette_index(int index) { return 0x01000000u | (uint16_t)index; }
// The 0x00RRGGBB pixel a colour reference shows on a 32-bit surface.
uint32_t pf_colour_pixel(PF_COLORREF colour);
// The monochrome value (0 black, 0xFFFFFFFF white) nearest to a 0x00RRGGBB pixel.
uint32_t pf_colour_mono(uint32_t pixel);
// The colour reference of a 0x00RRGGBB pixel.
PF_COLORREF pf_pixel_colour(uint32_t pixel);

enum {
  PF_PS_SOLID = 0,
  PF_PS_DASH = 1,
  PF_PS_DOT = 2,
  PF_PS_DASHDOT = 3,
  PF_PS_DASHDOTDOT = 4,
  PF_PS_NULL = 5,
  PF_PS_INSIDEFRAME = 6,
};
enum {
  PF_BS_SOLID = 0,
  PF_BS_NULL = 1,
  PF_BS_HOLLOW = 1,
  PF_BS_PATTERN = 3,
};
// Stock objects.
enum {
  PF_WHITE_BRUSH = 0,
  PF_LTGRAY_BRUSH = 1,
  PF_GRAY_BRUSH = 2,
  PF_DKGRAY_BRUSH = 3,
  PF_BLACK_BRUSH = 4,
  PF_NULL_BRUSH = 5,
  PF_HOLLOW_BRUSH = 5,
  PF_WHITE_PEN = 6,
  PF_BLACK_PEN = 7,
  PF_NULL_PEN = 8,
  PF_OEM_FIXED_FONT = 10,
  PF_ANSI_FIXED_FONT = 11,
  PF_ANSI_VAR_FONT = 12,
  PF_SYSTEM_FONT = 13,
  PF_DEVICE_DEFAULT_FONT = 14,
  PF_SYSTEM_FIXED_FONT = 16,
  PF_DEFAULT_GUI_FONT = 17,
  PF_STOCK_LAST = 17,
};

struct PF_LOGPEN {
  uint32_t lopnStyle;
  PF_POINT lopnWidth;  // x is the width
  PF_COLORREF lopnColor;
};
struct PF_LOGBRUSH {
  uint32_t lbStyle;
  PF_COLORREF lbColor;
  uintptr_t lbHatch;  // the bitmap of a pattern brush
};

PF_HPEN pf_create_pen(int style, int width, PF_COLORREF colour);
PF_HBRUSH pf_create_solid_brush(PF_COLORREF colour);
// Solid, null and pattern brushes (lbHatch the bitmap); other styles are refused.
PF_HBRUSH pf_create_brush_indirect(const PF_LOGBRUSH *brush);
// A brush of a copy of the bitmap: a monochrome bitmap paints its 0 bits in the text colour
// and its 1 bits in the background colour of the device context it fills; a colour bitmap
// paints its own colours. Any size up to 64 x 64 (the editor's patterns are 16 x 16).
PF_HBRUSH pf_create_pattern_brush(PF_HBITMAP bitmap);
PF_HGDIOBJ pf_get_stock_object(int index);
// Frees a pen, brush, font, bitmap or region. A stock object stays (result 1); an object
// still selected into a device context is refused (result 0, logged), so no context draws
// with freed memory.
PF_BOOL pf_delete_object(PF_HGDIOBJ object);
// Copies the object's record (PF_LOGPEN, PF_LOGBRUSH, PF_LOGFONT, PF_BITMAP) into out, at
// most size bytes; returns the bytes written, or the record's size when out is null; 0 for
// a bad handle.
int pf_get_object(PF_HGDIOBJ object, int size, void *out);
// Brush origins apply at every use, so there is nothing to reset; 1 for a live object.
PF_BOOL pf_unrealize_object(PF_HGDIOBJ object);

// ---- for the layer's drawing modules ----

// Head of every drawing object's record: stock objects are never freed, and the count of
// device contexts holding an object keeps it alive while selected.
struct PF_GDI_OBJECT {
  PF_HANDLE_KIND kind;
  bool stock = false;
  int selected = 0;
};
struct PF_PEN_RECORD {
  PF_GDI_OBJECT head{PF_KIND_PEN};
  int style;
  int width;
  PF_COLORREF colour;
};
struct PF_BRUSH_RECORD {
  PF_GDI_OBJECT head{PF_KIND_BRUSH};
  int style;  // PF_BS_SOLID, PF_BS_NULL or PF_BS_PATTERN
  PF_COLORREF colour;
  QImage pattern;  // pattern brushes: the copied bitmap
};
PF_PEN_RECORD *pf_pen_of(PF_HPEN pen, const char *caller);
PF_BRUSH_RECORD *pf_brush_of(PF_HBRUSH brush, const char *caller);
// The head of any live drawing object, or null (logged for a bad handle).
PF_GDI_OBJECT *pf_gdi_object_of(uintptr_t object, const char *caller);
