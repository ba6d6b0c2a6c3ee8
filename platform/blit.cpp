// Pattern and bit blits on the raster engine.
#include "platform/blit.h"

#include <algorithm>

#include "platform/dc.h"
#include "platform/raster.h"
#include "support/log.h"

namespace {

// PF_SRCCOPY, 0x00CC0020, gives 0xCC; the low word plays no part in the drawing.
uint8_t rop_index(uint32_t rop) { return (uint8_t)((rop >> 16) & 0xFF); }

// Turns a negative size into the same area with a positive one: x 10 with width -4 becomes x 6
// with width 4, columns 6 to 9.
QRect ordered(int x, int y, int width, int height) {
  if (width < 0) x += width, width = -width;
  if (height < 0) y += height, height = -height;
  return QRect(x, y, width, height);
}

// The brush of the destination as a pattern for the operation; false when the code needs a
// pattern and the brush is null (nothing is drawn then).
bool brush_for(PF_DC_RECORD *dc, const PF_RASTER_TARGET &target, uint8_t index, int width, PF_RASTER_PATTERN *pattern,
               bool *has) {
  *has = false;
  // True with has left false means that no pattern is needed, which callers must tell apart from
  // the false of a null brush.
  if (!pf_raster_uses_pattern(index)) return true;
  if (!pf_dc_brush_pattern(dc, *target.image, dc->brush, pattern)) return false;
  pf_raster_pattern_prepare(pattern, width);
  *has = true;
  return true;
}

}  // namespace

PF_BOOL pf_pat_blt(PF_HDC hdc, int x, int y, int width, int height, uint32_t rop) {
  PF_DC_RECORD *dc = pf_dc_of(hdc, "PatBlt");
  if (!dc) return 0;
  uint8_t index = rop_index(rop);
  if (pf_raster_uses_source(index)) {
    log_printf(LOG_ERROR, "PatBlt: raster code %#x reads a source", rop);
    pf_set_last_error(PF_ERROR_INVALID_PARAMETER);
    return 0;
  }
  PF_RASTER_TARGET target;
  if (!pf_dc_target(dc, &target)) return 1;
  // Clipped before the brush is fetched, so the pattern is prepared for the visible width only.
  QRect area = ordered(x, y, width, height) & target.image->rect();
  if (area.isEmpty()) return 1;
  PF_RASTER_PATTERN pattern;
  bool has_pattern;
  if (!brush_for(dc, target, index, area.width(), &pattern, &has_pattern)) return 1;
  // A code such as PF_DSTINVERT ignores the brush, but pf_raster_rect takes a pattern by
  // reference, so a solid 0 fills the place without affecting the result.
  if (!has_pattern) {
    pf_raster_pattern_solid(&pattern, 0);
    pf_raster_pattern_prepare(&pattern, area.width());
  }
  pf_raster_rect(&target, area, pattern, index);
  pf_dc_changed(dc, area);
  return 1;
}

PF_BOOL pf_bit_blt(PF_HDC dest, int x, int y, int width, int height, PF_HDC source, int x_source, int y_source,
                   uint32_t rop) {
  uint8_t index = rop_index(rop);
  // Handed on before the source context is looked up and before the size check, so a code without
  // a source still accepts a negative width or height here.
  if (!pf_raster_uses_source(index)) return pf_pat_blt(dest, x, y, width, height, rop);
  PF_DC_RECORD *dc = pf_dc_of(dest, "BitBlt");
  PF_DC_RECORD *from = pf_dc_of(source, "BitBlt");
  if (!dc || !from) return 0;
  if (width < 0 || height < 0) {
    // A mirrored copy is a stretch; the editor never asks for one.
    log_printf(LOG_ERROR, "BitBlt: a negative size (%d x %d) is not a plain blit", width, height);
    pf_set_last_error(PF_ERROR_INVALID_PARAMETER);
    return 0;
  }
  PF_RASTER_TARGET target;
  QImage *source_image = pf_dc_image(from);
  // A source without an image is a failure, while a destination without a target counts as success
  // with nothing drawn.
  if (!source_image) return 0;
  if (!pf_dc_target(dc, &target)) return 1;
  QRect area = QRect(x, y, width, height) & target.image->rect();
  if (area.isEmpty()) return 1;
  // What clipping cuts off at the left or top is skipped in the source too: x -5 with x_source 20
  // gives an area starting at 0 and sx 25.
  int sx = x_source + (area.left() - x), sy = y_source + (area.top() - y);
  PF_RASTER_PATTERN pattern;
  bool has_pattern;
  if (!brush_for(dc, target, index, area.width(), &pattern, &has_pattern)) return 1;
  PF_RASTER_SOURCE pixels;
  pixels.image = source_image;
  pixels.zero_value = pf_colour_pixel(dc->text_colour);
  pixels.one_value = pf_colour_pixel(dc->bk_colour);
  pixels.background = pf_colour_pixel(from->bk_colour);
  pf_raster_blit(&target, area, pixels, sx, sy, has_pattern ? &pattern : nullptr, index);
  // Reports the clipped area, and only after drawing; the early returns leave the context
  // unmarked.
  pf_dc_changed(dc, area);
  return 1;
}
