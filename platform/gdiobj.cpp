// Pens, brushes and stock objects, colour references, and the calls shared by every kind of
// drawing object.
#include "platform/gdiobj.h"

#include <cstring>

#include "platform/bitmap.h"
#include "platform/font.h"
#include "platform/region.h"
#include "support/log.h"

namespace {

// The largest pattern brush: the editor's fill patterns are 16 x 16, and a pattern is
// expanded for every row it paints.
const int MAX_PATTERN = 64;

// The colours of the default palette that palette indexes name.
// clang-format off
const uint32_t DEFAULT_PALETTE[20] = {
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080,
    0xC0C0C0, 0xC0DCC0, 0xA6CAF0, 0xFFFBF0, 0xA0A0A4, 0x808080, 0xFF0000,
    0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
};
// clang-format on

template <typename RECORD>
uintptr_t enter(RECORD *record) {
  // The kind is read from the record's head, so one template serves pens and brushes alike.
  uintptr_t handle = pf_handle_new(record->head.kind, record);
  // On failure the record is freed here and 0 is passed on, so callers need no cleanup. On success
  // it lives until pf_delete_object.
  if (!handle) delete record;
  return handle;
}

// Takes its values unchecked; pf_create_pen tests style and width before calling it.
PF_HPEN new_pen(int style, int width, PF_COLORREF colour) {
  PF_PEN_RECORD *pen = new PF_PEN_RECORD;
  pen->style = style;
  pen->width = width;
  pen->colour = colour;
  return pf_handle_cast<PF_HPEN>(enter(pen));
}

PF_HBRUSH new_brush(int style, PF_COLORREF colour, const QImage &pattern) {
  PF_BRUSH_RECORD *brush = new PF_BRUSH_RECORD;
  brush->style = style;
  brush->colour = colour;
  brush->pattern = pattern;
  return pf_handle_cast<PF_HBRUSH>(enter(brush));
}

// Stock objects, made on first use and never freed.
uintptr_t stock_objects[PF_STOCK_LAST + 1];

// The solid colours are all greys, so the swapped red and blue of references and pixels make no
// difference. An index without an object gives 0.
uintptr_t make_stock(int index) {
  switch (index) {
    case PF_WHITE_BRUSH: return pf_handle_value(new_brush(PF_BS_SOLID, 0xFFFFFF, QImage()));
    case PF_LTGRAY_BRUSH: return pf_handle_value(new_brush(PF_BS_SOLID, 0xC0C0C0, QImage()));
    case PF_GRAY_BRUSH: return pf_handle_value(new_brush(PF_BS_SOLID, 0x808080, QImage()));
    case PF_DKGRAY_BRUSH: return pf_handle_value(new_brush(PF_BS_SOLID, 0x404040, QImage()));
    case PF_BLACK_BRUSH: return pf_handle_value(new_brush(PF_BS_SOLID, 0x000000, QImage()));
    case PF_NULL_BRUSH: return pf_handle_value(new_brush(PF_BS_NULL, 0, QImage()));
    case PF_WHITE_PEN: return pf_handle_value(new_pen(PF_PS_SOLID, 1, 0xFFFFFF));
    case PF_BLACK_PEN: return pf_handle_value(new_pen(PF_PS_SOLID, 1, 0x000000));
    case PF_NULL_PEN: return pf_handle_value(new_pen(PF_PS_NULL, 1, 0));
    case PF_OEM_FIXED_FONT:
    case PF_ANSI_FIXED_FONT:
    case PF_ANSI_VAR_FONT:
    case PF_SYSTEM_FONT:
    case PF_DEVICE_DEFAULT_FONT:
    case PF_SYSTEM_FIXED_FONT:
    case PF_DEFAULT_GUI_FONT: return pf_handle_value(pf_font_stock(index));
    default: return 0;
  }
}

template <typename RECORD>
int copy_record(const RECORD &record, int size, void *out) {
  if (!out) return (int)sizeof record;
  if (size <= 0) return 0;
  int n = size < (int)sizeof record ? size : (int)sizeof record;
  std::memcpy(out, &record, n);
  return n;
}

}  // namespace

uint32_t pf_colour_pixel(PF_COLORREF colour) {
  // A top byte of 0x01 marks a palette index: 0x01000009 gives entry 9, 0xA6CAF0, and an index
  // past the table gives black. Otherwise red sits in the low byte of a reference but in the high
  // one of a pixel, so 0x0000FF becomes 0xFF0000.
  if ((colour >> 24) == 0x01) {
    unsigned index = colour & 0xFFFF;
    return index < 20 ? DEFAULT_PALETTE[index] : 0;
  }
  // Plain and palette-relative references carry the colour itself: a 32-bit surface shows
  // every colour exactly, so the nearest palette colour is the colour.
  return ((colour & 0xFF) << 16) | (colour & 0xFF00) | ((colour >> 16) & 0xFF);
}

uint32_t pf_colour_mono(uint32_t pixel) {
  int sum = ((pixel >> 16) & 0xFF) + ((pixel >> 8) & 0xFF) + (pixel & 0xFF);
  // The three channels add up to at most 765, and the upper half turns white: grey 0x80 sums to
  // 384 and is white, 0x7F sums to 381 and is black, and so is pure red with 255.
  return sum >= 383 ? 0xFFFFFFFFu : 0u;
}

// Swaps red and blue back and drops the top byte, so the result is a plain reference and not a
// palette index.
PF_COLORREF pf_pixel_colour(uint32_t pixel) { return pf_rgb((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF); }

// The table hands back a pointer to the head; the cast to the whole record relies on the kind bit
// letting only pens through.
PF_PEN_RECORD *pf_pen_of(PF_HPEN pen, const char *caller) {
  return (PF_PEN_RECORD *)pf_handle_object(pf_handle_value(pen), pf_kind_bit(PF_KIND_PEN), caller);
}

PF_BRUSH_RECORD *pf_brush_of(PF_HBRUSH brush, const char *caller) {
  return (PF_BRUSH_RECORD *)pf_handle_object(pf_handle_value(brush), pf_kind_bit(PF_KIND_BRUSH), caller);
}

// Accepts every kind of drawing object, so callers must look at head->kind before casting to a
// full record.
PF_GDI_OBJECT *pf_gdi_object_of(uintptr_t object, const char *caller) {
  return (PF_GDI_OBJECT *)pf_handle_object(object, PF_KINDS_GDI, caller);
}

PF_HPEN pf_create_pen(int style, int width, PF_COLORREF colour) {
  if (style < PF_PS_SOLID || style > PF_PS_INSIDEFRAME) {
    log_printf(LOG_ERROR, "CreatePen: style %d is not known", style);
    pf_set_last_error(PF_ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // Width 0 asks for the thinnest pen and becomes 1, as do negative widths.
  return new_pen(style, width < 1 ? 1 : width, colour);
}

PF_HBRUSH pf_create_solid_brush(PF_COLORREF colour) { return new_brush(PF_BS_SOLID, colour, QImage()); }

PF_HBRUSH pf_create_brush_indirect(const PF_LOGBRUSH *brush) {
  if (!brush) {
    pf_set_last_error(PF_ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  switch (brush->lbStyle) {
    case PF_BS_SOLID: return pf_create_solid_brush(brush->lbColor);
    case PF_BS_NULL: return new_brush(PF_BS_NULL, 0, QImage());
    // For a pattern brush lbHatch carries the bitmap's handle.
    case PF_BS_PATTERN: return pf_create_pattern_brush(pf_handle_cast<PF_HBITMAP>(brush->lbHatch));
    default:
      log_printf(LOG_ERROR, "CreateBrushIndirect: style %u is not built", brush->lbStyle);
      pf_set_last_error(PF_ERROR_INVALID_PARAMETER);
      return nullptr;
  }
}

PF_HBRUSH pf_create_pattern_brush(PF_HBITMAP bitmap) {
  PF_BITMAP_RECORD *record = pf_bitmap_of(bitmap, "CreatePatternBrush");
  if (!record) return nullptr;
  if (record->image.width() > MAX_PATTERN || record->image.height() > MAX_PATTERN) {
    log_printf(LOG_ERROR, "CreatePatternBrush: a %d x %d pattern is larger than %d x %d", record->image.width(),
               record->image.height(), MAX_PATTERN, MAX_PATTERN);
    pf_set_last_error(PF_ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // A deep copy, so the brush keeps its pattern when the bitmap is later drawn on or deleted.
  QImage copy = record->image.copy();
  return new_brush(PF_BS_PATTERN, 0, copy);
}

PF_HGDIOBJ pf_get_stock_object(int index) {
  if (index < 0 || index > PF_STOCK_LAST) return nullptr;
  // An empty slot has no live object behind it, so the object is made now; if that fails, the next
  // call tries again.
  if (pf_handle_kind(stock_objects[index]) == PF_KIND_NONE) {
    stock_objects[index] = make_stock(index);
    // The mark makes pf_delete_object leave the object alone, which the shared handle depends on.
    if (PF_GDI_OBJECT *head = pf_gdi_object_of(stock_objects[index], "GetStockObject")) head->stock = true;
  }
  return pf_handle_cast<PF_HGDIOBJ>(stock_objects[index]);
}

PF_BOOL pf_delete_object(PF_HGDIOBJ object) {
  uintptr_t handle = pf_handle_value(object);
  PF_GDI_OBJECT *head = pf_gdi_object_of(handle, "DeleteObject");
  if (!head) return 0;
  // Reports success without freeing, so callers may delete whatever they hold without knowing
  // where it came from.
  if (head->stock) return 1;
  // A device context still refers to the object, so it stays alive and the call fails; it must be
  // deselected first.
  if (head->selected > 0) {
    log_printf(LOG_ERROR, "DeleteObject: object %#llx is still selected into a device context",
               (unsigned long long)handle);
    return 0;
  }
  PF_HANDLE_KIND kind = head->kind;
  // The handle goes before the record, so it cannot lead to freed memory.
  pf_handle_free(handle, kind, "DeleteObject");
  // The head is a member and not a base class, so each record must be deleted as its full type for
  // its image or font to be released too.
  switch (kind) {
    case PF_KIND_PEN: delete (PF_PEN_RECORD *)head; break;
    case PF_KIND_BRUSH: delete (PF_BRUSH_RECORD *)head; break;
    case PF_KIND_BITMAP: delete (PF_BITMAP_RECORD *)head; break;
    case PF_KIND_FONT: delete (PF_FONT_RECORD *)head; break;
    case PF_KIND_REGION: delete (PF_REGION_RECORD *)head; break;
    default: break;
  }
  return 1;
}

int pf_get_object(PF_HGDIOBJ object, int size, void *out) {
  PF_GDI_OBJECT *head = pf_gdi_object_of(pf_handle_value(object), "GetObject");
  if (!head) return 0;
  switch (head->kind) {
    case PF_KIND_PEN: {
      const PF_PEN_RECORD &pen = *(const PF_PEN_RECORD *)head;
      // The width travels in the x of a point; y is not used and is 0.
      PF_LOGPEN record{(uint32_t)pen.style, PF_POINT{pen.width, 0}, pen.colour};
      return copy_record(record, size, out);
    }
    case PF_KIND_BRUSH: {
      const PF_BRUSH_RECORD &brush = *(const PF_BRUSH_RECORD *)head;
      // The last field stays 0 even for a pattern brush, which keeps a copy of the image and not
      // the bitmap's handle.
      PF_LOGBRUSH record{(uint32_t)brush.style, brush.colour, 0};
      return copy_record(record, size, out);
    }
    case PF_KIND_BITMAP: {
      PF_BITMAP record;
      pf_bitmap_describe(*(const PF_BITMAP_RECORD *)head, &record);
      return copy_record(record, size, out);
    }
    // Gives back the request as stored, not the face or size it was realised with.
    case PF_KIND_FONT: return copy_record(((const PF_FONT_RECORD *)head)->request, size, out);
    default: return 0;
  }
}

// Changes nothing; the result only tells whether the handle names a drawing object.
PF_BOOL pf_unrealize_object(PF_HGDIOBJ object) {
  return pf_gdi_object_of(pf_handle_value(object), "UnrealizeObject") != nullptr;
}
