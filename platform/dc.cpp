// Device contexts: their records in the handle table, the objects selected into them, the
// drawing state, and the image and clip every drawing operation works on.
#include "platform/dc.h"

#include "platform/bitmap.h"
#include "platform/font.h"
#include "platform/metrics.h"
#include "platform/region.h"
#include "support/log.h"

namespace {

// Selection keeps a count in the object, so a selected object is not deleted under a context.
void hold(PF_HGDIOBJ object) {
  // The null caller name marks an inner lookup; a value that is no GDI object is passed over.
  if (PF_GDI_OBJECT *head = pf_gdi_object_of(pf_handle_value(object), nullptr)) head->selected++;
}
void release(PF_HGDIOBJ object) {
  // The count stops at zero, so an unmatched release cannot make a free object look selected or
  // push the count negative.
  if (PF_GDI_OBJECT *head = pf_gdi_object_of(pf_handle_value(object), nullptr))
    if (head->selected > 0) head->selected--;
}

// Changes one slot of a context and keeps the counts in step. Slots that hold counted objects
// should change only through here, or pf_dc_free releases the wrong ones.
template <typename HANDLE>
HANDLE swap_in(HANDLE *slot, HANDLE object) {
  HANDLE previous = *slot;
  // Held before the old one is released, so selecting the same object again takes its count from 1
  // to 2 and back, without touching 0.
  hold((PF_HGDIOBJ)object);
  release((PF_HGDIOBJ)previous);
  *slot = object;
  return previous;
}

}  // namespace

PF_DC_RECORD *pf_dc_of(PF_HDC hdc, const char *caller) {
  return (PF_DC_RECORD *)pf_handle_object(pf_handle_value(hdc), pf_kind_bit(PF_KIND_DC), caller);
}

// A null surface makes a memory context, which draws into its selected bitmap; otherwise the
// surface supplies the image.
PF_HDC pf_dc_new(const PF_DC_SURFACE *surface, PF_HWND window) {
  PF_DC_RECORD *dc = new PF_DC_RECORD;
  dc->surface = surface;
  dc->window = window;
  uintptr_t handle = pf_handle_new(PF_KIND_DC, dc);
  if (!handle) {
    delete dc;
    return nullptr;
  }
  // The defaults go in through swap_in as well, so every context starts with counted objects and
  // the releases in pf_dc_free balance.
  swap_in(&dc->pen, (PF_HPEN)pf_get_stock_object(PF_BLACK_PEN));
  swap_in(&dc->brush, (PF_HBRUSH)pf_get_stock_object(PF_WHITE_BRUSH));
  swap_in(&dc->font, (PF_HFONT)pf_get_stock_object(PF_SYSTEM_FONT));
  // Only a memory context needs a bitmap; the default one is shared by all fresh contexts until
  // another is selected.
  if (!surface) swap_in(&dc->bitmap, pf_bitmap_default());
  return pf_handle_cast<PF_HDC>(handle);
}

// Ends contexts of both kinds. The check that keeps surface contexts from being deleted by the
// program is in pf_delete_dc, not here.
void pf_dc_free(PF_HDC hdc) {
  PF_DC_RECORD *dc = pf_dc_of(hdc, "DeleteDC");
  if (!dc) return;
  // The selected objects are let go, not deleted; they belong to whoever made them and can be
  // deleted once no context holds them.
  release((PF_HGDIOBJ)dc->pen);
  release((PF_HGDIOBJ)dc->brush);
  release((PF_HGDIOBJ)dc->font);
  release((PF_HGDIOBJ)dc->bitmap);
  pf_handle_free(pf_handle_value(hdc), PF_KIND_DC, "DeleteDC");
  delete dc;
}

PF_HDC pf_create_compatible_dc(PF_HDC hdc) {
  // The given context is only checked; the new one takes nothing from it, and null is accepted.
  if (hdc && !pf_dc_of(hdc, "CreateCompatibleDC")) return nullptr;
  return pf_dc_new(nullptr, nullptr);
}

PF_BOOL pf_delete_dc(PF_HDC hdc) {
  PF_DC_RECORD *dc = pf_dc_of(hdc, "DeleteDC");
  if (!dc) return 0;
  if (dc->surface) {
    log_printf(LOG_ERROR, "DeleteDC: a window or screen context is released, not deleted");
    return 0;
  }
  pf_dc_free(hdc);
  return 1;
}

// The object's kind picks the slot, and the previous object of that kind comes back so that the
// caller can restore it.
PF_HGDIOBJ pf_select_object(PF_HDC hdc, PF_HGDIOBJ object) {
  PF_DC_RECORD *dc = pf_dc_of(hdc, "SelectObject");
  if (!dc) return nullptr;
  PF_GDI_OBJECT *head = pf_gdi_object_of(pf_handle_value(object), "SelectObject");
  if (!head) return nullptr;
  switch (head->kind) {
    case PF_KIND_PEN: return (PF_HGDIOBJ)swap_in(&dc->pen, (PF_HPEN)object);
    case PF_KIND_BRUSH: return (PF_HGDIOBJ)swap_in(&dc->brush, (PF_HBRUSH)object);
    case PF_KIND_FONT: return (PF_HGDIOBJ)swap_in(&dc->font, (PF_HFONT)object);
    // A region is no slot: its pixels are copied as the clip, its count stays as it was, and the
    // result is the kind of the resulting area, not a handle to select back.
    case PF_KIND_REGION: return (PF_HGDIOBJ)(uintptr_t)pf_select_clip_rgn(hdc, (PF_HRGN)object);
    case PF_KIND_BITMAP:
      if (dc->surface) {
        log_printf(LOG_ERROR, "SelectObject: a bitmap goes only into a memory context");
        return nullptr;
      }
      // Has to come before the next test, which would take the bitmap's own selection here for one
      // in another context.
      if ((PF_HBITMAP)object == dc->bitmap) return object;
      // One bitmap serves one memory context at a time; stock bitmaps are exempt, since every new
      // memory context holds the default one.
      if (!head->stock && head->selected > 0) {
        log_printf(LOG_ERROR, "SelectObject: the bitmap is selected into another context");
        return nullptr;
      }
      // The clip rectangles were cut to the old bitmap and have to be worked out again for this
      // one.
      dc->clip_dirty = true;
      return (PF_HGDIOBJ)swap_in(&dc->bitmap, (PF_HBITMAP)object);
    default: return nullptr;
  }
}

PF_COLORREF pf_set_text_color(PF_HDC hdc, PF_COLORREF colour) {
  PF_DC_RECORD *dc = pf_dc_of(hdc, "SetTextColor");
  if (!dc) return PF_CLR_INVALID;
  PF_COLORREF previous = dc->text_colour;
  // Kept as given and converted only when used, so one value serves monochrome and colour images.
  // It also colours the 0 bits of monochrome pattern brushes.
  dc->text_colour = colour;
  return previous;
}

PF_COLORREF pf_get_text_color(PF_HDC hdc) {
  PF_DC_RECORD *dc = pf_dc_of(hdc, "GetTextColor");
  return dc ? dc->text_colour : PF_CLR_INVALID;
}

PF_COLORREF pf_set_bk_color(PF_HDC hdc, PF_COLORREF colour) {
  PF_DC_RECORD *dc = pf_dc_of(hdc, "SetBkColor");
  if (!dc) return PF_CLR_INVALID;
  PF_COLORREF previous = dc->bk_colour;
  // Also the colour of the 1 bits when a monochrome pattern brush is drawn.
  dc->bk_colour = colour;
  return previous;
}

PF_COLORREF pf_get_bk_color(PF_HDC hdc) {
  PF_DC_RECORD *dc = pf_dc_of(hdc, "GetBkColor");
  return dc ? dc->bk_colour : PF_CLR_INVALID;
}

int pf_set_bk_mode(PF_HDC hdc, int mode) {
  PF_DC_RECORD *dc = pf_dc_of(hdc, "SetBkMode");
  if (!dc) return 0;
  // A refused mode leaves the old one in force, and the 0 returned is not a previous mode to
  // restore.
  if (mode != PF_TRANSPARENT && mode != PF_OPAQUE) {
    pf_set_last_error(PF_ERROR_INVALID_PARAMETER);
    return 0;
  }
  int previous = dc->bk_mode;
  dc->bk_mode = mode;
  return previous;
}

int pf_get_bk_mode(PF_HDC hdc) {
  PF_DC_RECORD *dc = pf_dc_of(hdc, "GetBkMode");
  return dc ? dc->bk_mode : 0;
}

int pf_set_rop2(PF_HDC hdc, int mode) {
  PF_DC_RECORD *dc = pf_dc_of(hdc, "SetROP2");
  if (!dc) return 0;
  // The modes form one unbroken range, both ends included, so two comparisons check them all.
  if (mode < PF_R2_BLACK || mode > PF_R2_WHITE) {
    pf_set_last_error(PF_ERROR_INVALID_PARAMETER);
    return 0;
  }
  int previous = dc->rop2;
  dc->rop2 = mode;
  return previous;
}

int pf_get_rop2(PF_HDC hdc) {
  PF_DC_RECORD *dc = pf_dc_of(hdc, "GetROP2");
  return dc ? dc->rop2 : 0;
}

PF_BOOL pf_set_brush_org_ex(PF_HDC hdc, int x, int y, PF_POINT *previous) {
  PF_DC_RECORD *dc = pf_dc_of(hdc, "SetBrushOrgEx");
  if (!dc) return 0;
  // Handed out before the overwrite below. The origin is read when pf_dc_brush_pattern builds a
  // pattern, so a change affects later fills only.
  if (previous) *previous = dc->brush_origin;
  dc->brush_origin = PF_POINT{x, y};
  return 1;
}

int pf_set_map_mode(PF_HDC hdc, int mode) {
  PF_DC_RECORD *dc = pf_dc_of(hdc, "SetMapMode");
  if (!dc) return 0;
  // Coordinates are used as pixels throughout, so a mode with another scale is refused and the
  // context stays as it was.
  if (mode != PF_MM_TEXT) {
    log_printf(LOG_ERROR, "SetMapMode: mapping mode %d is not built", mode);
    pf_set_last_error(PF_ERROR_INVALID_PARAMETER);
    return 0;
  }
  int previous = dc->map_mode;
  dc->map_mode = mode;
  return previous;
}

int pf_get_map_mode(PF_HDC hdc) {
  PF_DC_RECORD *dc = pf_dc_of(hdc, "GetMapMode");
  return dc ? dc->map_mode : 0;
}

int pf_get_device_caps(PF_HDC hdc, int index) {
  // Every context answers for the screen it is compatible with, as the window system has it
  // for memory contexts too.
  return pf_dc_of(hdc, "GetDeviceCaps") ? pf_screen_device_caps(index) : 0;
}

int pf_select_clip_rgn(PF_HDC hdc, PF_HRGN region) {
  PF_DC_RECORD *dc = pf_dc_of(hdc, "SelectClipRgn");
  if (!dc) return PF_ERROR;
  // Null removes the clip, so the whole visible area can be drawn on; an empty region is a clip
  // too, and lets nothing through.
  if (!region) {
    dc->has_clip = false;
    dc->clip = QRegion();
  } else {
    QRegion *pixels = pf_region_of(region, "SelectClipRgn");
    // Returns before any field is set, so a bad handle keeps the former clip.
    if (!pixels) return PF_ERROR;
    dc->has_clip = true;
    // A copy, so later changes to the region or its deletion do not reach this context.
    dc->clip = *pixels;
  }
  dc->clip_dirty = true;
  QImage *image = pf_dc_image(dc);
  // The result describes what can be drawn on, not the region passed in: on an image of 100 x 80,
  // a clip from (50,50) to (150,150) leaves one rectangle from (50,50) to (100,80).
  QRegion area(image ? image->rect() : QRect());
  if (dc->has_visible) area &= dc->visible;
  if (dc->has_clip) area &= dc->clip;
  return pf_region_kind(area);
}

int pf_get_clip_box(PF_HDC hdc, PF_RECT *box) {
  PF_DC_RECORD *dc = pf_dc_of(hdc, "GetClipBox");
  if (!dc || !box) return PF_ERROR;
  PF_RASTER_TARGET target;
  // The result can be ignored: without an image the clip list is empty, so the area below stays
  // empty too.
  pf_dc_target(dc, &target);
  QRegion area;
  for (const QRect &rect : target.clip) area |= rect;
  *box = pf_qrect_to_rect(area.boundingRect());
  return pf_region_kind(area);
}

QImage *pf_dc_image(PF_DC_RECORD *dc) {
  // The surface is asked each time, so callers should fetch the image for each operation and not
  // keep the pointer.
  if (dc->surface) return dc->surface->image(dc);
  PF_BITMAP_RECORD *bitmap = pf_bitmap_of(dc->bitmap, "device context");
  return bitmap ? &bitmap->image : nullptr;
}

// Every drawing operation gets its image and clip here. False means that no pixel can be drawn and
// the caller can stop.
bool pf_dc_target(PF_DC_RECORD *dc, PF_RASTER_TARGET *target) {
  target->image = pf_dc_image(dc);
  target->clip.clear();
  if (!target->image || target->image->isNull()) return false;
  // The rectangles are kept between calls and rebuilt only after a change. The size is compared
  // because a surface may return an image of another size; any other change, such as one to
  // dc->visible, must set clip_dirty or the old clip stays.
  if (dc->clip_dirty || dc->clip_size != target->image->size()) {
    QRegion area(target->image->rect());
    if (dc->has_visible) area &= dc->visible;
    if (dc->has_clip) area &= dc->clip;
    dc->clip_rects.assign(area.begin(), area.end());
    dc->clip_size = target->image->size();
    dc->clip_dirty = false;
  }
  target->clip = dc->clip_rects;
  return !target->clip.empty();
}

void pf_dc_changed(PF_DC_RECORD *dc, const QRect &rect) {
  // Tells a surface that pixels changed, so it can show them. Memory contexts have no surface to
  // tell, and empty rectangles are dropped.
  if (dc->surface && dc->surface->changed && !rect.isEmpty()) dc->surface->changed(dc, rect);
}

uint32_t pf_dc_value(const QImage &image, PF_COLORREF colour) {
  uint32_t pixel = pf_colour_pixel(colour);
  // A monochrome image stores one bit for each pixel, so the colour is reduced to it; other images
  // take the pixel value as it is.
  return pf_raster_is_mono(image) ? pf_colour_mono(pixel) : pixel;
}

bool pf_dc_brush_pattern(PF_DC_RECORD *dc, const QImage &image, PF_HBRUSH brush, PF_RASTER_PATTERN *pattern) {
  PF_BRUSH_RECORD *record = pf_brush_of(brush, "brush");
  // False means there is nothing to fill with, for a null brush as for a bad handle.
  if (!record || record->style == PF_BS_NULL) return false;
  if (record->style == PF_BS_SOLID) {
    pf_raster_pattern_solid(pattern, pf_dc_value(image, record->colour));
    return true;
  }
  const QImage &bits = record->pattern;
  pattern->width = bits.width();
  pattern->height = bits.height();
  // The cells are anchored at the context's brush origin and not at the filled shape, so
  // neighbouring fills join without a seam.
  pattern->origin_x = dc->brush_origin.x;
  pattern->origin_y = dc->brush_origin.y;
  pattern->cells.resize((size_t)pattern->width * pattern->height);
  // Emptied because the caller may pass a pattern used before, whose values belong to other cells.
  pattern->wide.clear();
  pattern->row_length = 0;
  bool mono_bits = pf_raster_is_mono(bits);
  // Worked out once, before the loops. A 0 bit takes the text colour and a 1 bit the background
  // colour, so the same brush can look different in each context.
  uint32_t zero = pf_dc_value(image, dc->text_colour), one = pf_dc_value(image, dc->bk_colour);
  bool mono_target = pf_raster_is_mono(image);
  for (int y = 0; y < pattern->height; y++) {
    const uchar *line = bits.constScanLine(y);
    for (int x = 0; x < pattern->width; x++) {
      uint32_t value;
      if (mono_bits) {
        // The highest bit is the leftmost pixel: x = 10 tests byte 1 with mask 0x20.
        value = (line[x >> 3] & (0x80 >> (x & 7))) ? one : zero;
      } else {
        // The top byte of the 32-bit pixel is no colour and is masked off before the value is used
        // or reduced to monochrome.
        uint32_t pixel = ((const uint32_t *)line)[x] & 0xFFFFFF;
        value = mono_target ? pf_colour_mono(pixel) : pixel;
      }
      pattern->cells[(size_t)y * pattern->width + x] = value;
    }
  }
  return true;
}
