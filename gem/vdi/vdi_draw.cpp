// Drawing primitives: lines, fills, frames and the XOR frame on the platform's contexts.
#include "gem/vdi/vdi_draw.h"

#include <cstdlib>
#include <utility>
#include <vector>

#include "gem/objects/rect.h"
#include "gem/vdi/vdi_clip.h"
#include "gem/vdi/vdi_gdi.h"
#include "gem/vdi/vdi_line.h"
#include "gem/vdi/vdi_palette.h"
#include "gem/vdi/vdi_pattern.h"
#include "gem/vdi/vdi_state.h"
#include "platform/bitmap.h"
#include "platform/blit.h"
#include "platform/dc.h"
#include "platform/draw.h"
#include "platform/gdiobj.h"
#include "platform/paint.h"
#include "platform/region.h"
#include "platform/window_paint.h"
#include "platform/window_pos.h"

namespace {

// Polyline draws at most this many points a call; the next run starts with the last point.
constexpr int polyline_run = 64;

// Points are flat x, y pairs in work coordinates; adding the origin gives the window coordinates
// the platform calls expect.
PF_POINT shifted(const WORKSTATION *ws, const int16_t *point) {
  return {point[0] + ws->origin_x, point[1] + ws->origin_y};
}

// Draws with the pen selected in the context, while the closing pixel takes its colour from
// line_colour, so the two have to agree. The points go out in runs that fit the local array.
void solid_polyline(WORKSTATION *ws, const int16_t *points, int n) {
  PF_HDC dc = ws->vdi->dc;
  PF_POINT run[polyline_run];
  for (int start = 0;;) {
    int count = n - start < polyline_run ? n - start : polyline_run;
    for (int i = 0; i < count; ++i) run[i] = shifted(ws, points + 2 * (start + i));
    pf_polyline(dc, run, count);
    if (start + count >= n) break;
    // The next run begins at the point this one ended on, or the segment between them would be
    // missing. With 100 points the first run takes 0 to 63, start becomes 63, and the second takes
    // the 37 points from 63 to 99.
    start += count - 1;
  }
  // The platform leaves out a line's last pixel; an open figure gets it.
  const int16_t *first = points, *last = points + 2 * (n - 1);
  if (first[0] != last[0] || first[1] != last[1]) {
    PF_POINT p = shifted(ws, last);
    pf_set_pixel(dc, p.x, p.y, vdi_colour_ref(ws->vdi->line_colour));
  }
}

// The state that dash_pixel needs from one pixel to the next. It lives on the stack of
// styled_polyline, which is enough because the line call runs all its callbacks before it returns.
struct DashStep {
  PF_HDC dc;
  PF_COLORREF colour;
  uint16_t mask;
  uint16_t bit;
};

void dash_pixel(int x, int y, PF_LPARAM data) {
  DashStep *step = reinterpret_cast<DashStep *>(data);
  if (step->mask & step->bit) pf_set_pixel(step->dc, x, y, step->colour);
  // The mask is read from its highest bit down and starts again after 16 pixels: 0xF0F0 gives four
  // pixels drawn, four skipped. The bit moves on for skipped pixels too, which keeps the pattern
  // in step.
  step->bit = step->bit == 1 ? 0x8000 : static_cast<uint16_t>(step->bit >> 1);
}

// Every pixel of every segment steps through the dash mask, which runs on across corners.
void styled_polyline(WORKSTATION *ws, const int16_t *points, int n) {
  if (n < 2) return;
  DashStep step{ws->vdi->dc, vdi_colour_ref(ws->vdi->line_colour), ws->vdi->line_mask, 0x8000};
  for (int i = 0; i + 1 < n; ++i) {
    PF_POINT a = shifted(ws, points + 2 * i), b = shifted(ws, points + 2 * (i + 1));
    // The platform does not report a segment's end point, so a corner shared by two segments uses
    // up one bit of the mask, not two. The same step record is passed for each segment, which
    // carries the dash position across.
    pf_line_dda(a.x, a.y, b.x, b.y, dash_pixel, reinterpret_cast<PF_LPARAM>(&step));
  }
}

// Right and bottom lie one past the last pixel: x 10 and width 5 with origin 100 give 110 to 115,
// the last column being 114.
PF_RECT window_rect(const WORKSTATION *ws, int x, int y, int w, int h) {
  return {x + ws->origin_x, y + ws->origin_y, x + w + ws->origin_x, y + h + ws->origin_y};
}

PF_RECT window_rect(const WORKSTATION *ws, const GRECT *r) { return window_rect(ws, r->g_x, r->g_y, r->g_w, r->g_h); }

// The owned flag comes from vdi_pattern_brush; a brush without it is not the caller's to delete.
// Call this only once the brush is no longer selected in a context.
void free_owned(PF_HBRUSH brush, int owned) {
  if (owned && brush) pf_delete_object(vdi_gdi(brush));
}

// Filling a rectangle offers no choice of raster operation, so the brush is first painted into a
// memory bitmap and that is combined with the screen by XOR. White parts of the pattern invert
// what is there, black parts leave it, and a second identical fill restores the old picture.
void xor_fill(WORKSTATION *ws, const PF_RECT &r, PF_HBRUSH brush) {
  PF_HDC dc = ws->vdi->dc;
  int w = r.right - r.left, h = r.bottom - r.top;
  if (w <= 0 || h <= 0) return;
  PF_HDC memory = pf_create_compatible_dc(dc);
  PF_HBITMAP bitmap = pf_create_compatible_bitmap(dc, w, h);
  if (memory && bitmap) {
    PF_HGDIOBJ before = pf_select_object(memory, vdi_gdi(bitmap));
    pf_set_bk_mode(memory, PF_OPAQUE);
    // A new bitmap has undefined contents, so it is made white before the brush goes over it.
    pf_pat_blt(memory, 0, 0, w, h, PF_WHITENESS);
    PF_RECT all = {0, 0, w, h};
    pf_fill_rect(memory, &all, brush);
    pf_bit_blt(dc, r.left, r.top, w, h, memory, 0, 0, PF_SRCINVERT);
    // A bitmap cannot be deleted while it is selected, so the old one goes back first.
    pf_select_object(memory, before);
  }
  // Either creation may have failed alone, so each object is tested and freed by itself.
  if (memory) pf_delete_dc(memory);
  if (bitmap) pf_delete_object(vdi_gdi(bitmap));
}

// A pen of width 1 and style 0 in a colour, given back after the lines.
void solid_lines(WORKSTATION *ws, int colour, const int16_t *points, int n) {
  PF_HPEN saved = vdi_select_pen(ws, 1, 0, colour);
  vdi_polyline(ws, points, n);
  vdi_restore_object(ws, vdi_gdi(saved));
}

}  // namespace

// Style 0 uses the platform's own line drawing with the selected pen; other styles set pixel by
// pixel from line_mask and line_colour and do not use the pen. Without a context, as outside a
// paint or a clip push, nothing is drawn.
void vdi_polyline(WORKSTATION *ws, const int16_t *points, int n) {
  if (n <= 0 || !ws->vdi->dc) return;
  if (ws->vdi->line_style == 0)
    solid_polyline(ws, points, n);
  else
    styled_polyline(ws, points, n);
}

// The points must fit the fixed array: a polygon of more than 64 is refused whole, not cut. The
// platform closes the figure itself and draws its outline with the pen currently selected.
void vdi_fill_polygon(WORKSTATION *ws, const int16_t *points, int n, int pattern, int colour) {
  if (n <= 0 || n > polyline_run || !ws->vdi->dc) return;
  PF_POINT shifted_points[polyline_run];
  for (int i = 0; i < n; ++i) shifted_points[i] = shifted(ws, points + 2 * i);
  int owned = 0;
  PF_HBRUSH brush = vdi_pattern_brush(ws->vdi, pattern, colour, &owned);
  // A pattern that paints nothing leaves the outline.
  PF_HGDIOBJ before = pf_select_object(ws->vdi->dc, brush ? vdi_gdi(brush) : pf_get_stock_object(PF_NULL_BRUSH));
  pf_polygon(ws->vdi->dc, shifted_points, n);
  // The brush has to leave the context before free_owned may delete it.
  if (before) pf_select_object(ws->vdi->dc, before);
  free_owned(brush, owned);
}

// Bit 1 of the flags puts a head at the start, bit 2 at the end. Each head gets its tip and the
// direction pointing away from the other end: for a line from (0, 0) to (100, 0) that is (100, 0)
// at the end and (-100, 0) at the start. Both are worked out from the unmoved line, so shifting
// one end cannot turn the other head.
void vdi_arrow_line(WORKSTATION *ws, const int16_t *line, int flags) {
  int16_t moved[4] = {line[0], line[1], line[2], line[3]};
  if (flags & 2) {
    VDI_ARROW_HEAD head = vdi_arrow_head(line[2], line[3], line[2] - line[0], line[3] - line[1]);
    vdi_fill_polygon(ws, head.points, 4, VDI_PATTERN_SOLID, ws->vdi->line_colour);
    moved[2] = static_cast<int16_t>(moved[2] + head.move_x);
    moved[3] = static_cast<int16_t>(moved[3] + head.move_y);
  }
  if (flags & 1) {
    VDI_ARROW_HEAD head = vdi_arrow_head(line[0], line[1], line[0] - line[2], line[1] - line[3]);
    vdi_fill_polygon(ws, head.points, 4, VDI_PATTERN_SOLID, ws->vdi->line_colour);
    moved[0] = static_cast<int16_t>(moved[0] + head.move_x);
    moved[1] = static_cast<int16_t>(moved[1] + head.move_y);
  }
  vdi_polyline(ws, moved, 2);
}

void vdi_pixels(WORKSTATION *ws, const int16_t *points, int n, int colour) {
  if (!ws->vdi->dc) return;
  for (int i = 0; i < n; ++i) {
    PF_POINT p = shifted(ws, points + 2 * i);
    pf_set_pixel(ws->vdi->dc, p.x, p.y, vdi_colour_ref(colour));
  }
}

// The blit takes a width and a height, and a negative one would extend to the other side of the
// corner, so such rectangles are refused. The write mode and the fill pattern play no part here.
void vdi_clear_rect(WORKSTATION *ws, const GRECT *rect) {
  if (rect->g_w < 0 || rect->g_h < 0 || !ws->vdi->dc) return;
  pf_pat_blt(ws->vdi->dc, rect->g_x + ws->origin_x, rect->g_y + ws->origin_y, rect->g_w, rect->g_h, PF_WHITENESS);
}

void vdi_fill_rect(WORKSTATION *ws, const GRECT *rect, int pattern, int colour) {
  if (!ws->vdi->dc) return;
  int owned = 0;
  PF_HBRUSH brush = vdi_pattern_brush(ws->vdi, pattern, colour, &owned);
  // A pattern without a brush leaves the rectangle as it was.
  if (!brush) return;
  PF_RECT r = window_rect(ws, rect);
  // Writing mode 3 is XOR and needs the detour through a bitmap; the other modes simply cover what
  // is there.
  if (ws->vdi->write_mode == 3)
    xor_fill(ws, r, brush);
  else
    pf_fill_rect(ws->vdi->dc, &r, brush);
  free_owned(brush, owned);
}

void vdi_invert_rect(WORKSTATION *ws, const GRECT *rect) {
  if (!ws->vdi->dc) return;
  int x0 = rect->g_x, x1 = rect->g_x + rect->g_w, y0 = rect->g_y, y1 = rect->g_y + rect->g_h;
  // Negative sizes are allowed, as when a rectangle is dragged to the left: x 20 with width -5
  // becomes 15 to 20. Inverting the same rectangle again brings the old picture back.
  if (x1 < x0) std::swap(x0, x1);
  if (y1 < y0) std::swap(y0, y1);
  PF_RECT r = window_rect(ws, x0, y0, x1 - x0, y1 - y0);
  pf_invert_rect(ws->vdi->dc, &r);
}

void vdi_dim_rect(WORKSTATION *ws, const GRECT *rect) {
  if (rect->g_w <= 0 || rect->g_h <= 0 || !ws->vdi->dc) return;
  // The blit paints with whichever brush is selected, so the grey one is put in for this call
  // only. Being a stock object, it is not deleted.
  PF_HGDIOBJ before = pf_select_object(ws->vdi->dc, pf_get_stock_object(PF_GRAY_BRUSH));
  pf_pat_blt(ws->vdi->dc, rect->g_x + ws->origin_x, rect->g_y + ws->origin_y, rect->g_w, rect->g_h, 0x00FA0089);
  if (before) pf_select_object(ws->vdi->dc, before);
}

void vdi_frame_rect(WORKSTATION *ws, const GRECT *rect) {
  // The right and bottom lines lie on the last pixels inside the rectangle: x 10 and width 5 give
  // 14. The fifth point repeats the first, so solid_polyline sees a closed figure and adds no end
  // pixel.
  const int x = rect->g_x, y = rect->g_y, r = x + rect->g_w - 1, b = y + rect->g_h - 1;
  const int16_t points[10] = {static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(r),
                              static_cast<int16_t>(y), static_cast<int16_t>(r), static_cast<int16_t>(b),
                              static_cast<int16_t>(x), static_cast<int16_t>(b), static_cast<int16_t>(x),
                              static_cast<int16_t>(y)};
  vdi_polyline(ws, points, 5);
}

void vdi_rbox(WORKSTATION *ws, const GRECT *rect) {
  if (!ws->vdi->dc) return;
  // The null brush keeps the inside of the box untouched; only the outline is drawn, with the
  // selected pen.
  PF_LOGBRUSH hollow = {PF_BS_NULL, 0, 0};
  PF_HBRUSH brush = pf_create_brush_indirect(&hollow);
  PF_HGDIOBJ before = brush ? pf_select_object(ws->vdi->dc, vdi_gdi(brush)) : nullptr;
  PF_RECT r = window_rect(ws, rect);
  pf_round_rect(ws->vdi->dc, r.left, r.top, r.right, r.bottom, 8, 8);
  if (before) pf_select_object(ws->vdi->dc, before);
  if (brush) pf_delete_object(vdi_gdi(brush));
}

void vdi_ellipse(WORKSTATION *ws, const GRECT *rect, int filled, int pattern, int colour) {
  PF_HDC dc = ws->vdi->dc;
  if (!dc) return;
  PF_RECT r = window_rect(ws, rect);
  int owned = 0;
  PF_HBRUSH brush = nullptr;
  // Stays the choice for an unfilled ellipse and for a pattern that has no brush; both then show
  // the outline alone.
  PF_HGDIOBJ fill = pf_get_stock_object(PF_NULL_BRUSH);
  if (filled) {
    brush = vdi_pattern_brush(ws->vdi, pattern, colour, &owned);
    if (brush) {
      // The pattern is aligned to the context's origin. A new brush origin takes effect when a
      // brush is selected next, so these two calls have to stay ahead of the selection below.
      pf_unrealize_object(vdi_gdi(brush));
      pf_set_brush_org_ex(dc, 0, 0, nullptr);
      fill = vdi_gdi(brush);
    }
  }
  PF_HGDIOBJ before = pf_select_object(dc, fill);
  pf_ellipse(dc, r.left, r.top, r.right, r.bottom);
  if (before) pf_select_object(dc, before);
  free_owned(brush, owned);
}

// Draws on the screen's context, not the workstation's, so the frame can reach beyond the window.
// The focus rectangle is drawn by XOR: a second call with the same rectangle removes it, and
// callers have to pair the calls.
void vdi_xor_frame(WORKSTATION *ws, const GRECT *rect) {
  // Pending paints are carried out first; coming between the drawing and the removal of the frame,
  // they would wipe it, and the second call would then leave a frame behind.
  pf_update_window(ws->window);
  PF_POINT corner = {rect->g_x + ws->origin_x, rect->g_y + ws->origin_y};
  pf_client_to_screen(ws->window, &corner);
  PF_RECT frame = {corner.x, corner.y, corner.x + rect->g_w, corner.y + rect->g_h};
  if (frame.right < frame.left) std::swap(frame.left, frame.right);
  if (frame.bottom < frame.top) std::swap(frame.top, frame.bottom);
  PF_HDC screen = pf_get_dc(nullptr);
  if (!screen) return;
  PF_RECT box;
  int noted = pf_get_clip_box(screen, &box);
  PF_HRGN region = pf_create_rect_rgn_indirect(&frame);
  pf_select_clip_rgn(screen, region);
  pf_draw_focus_rect(screen, &frame);
  // Selecting a clip region copies it, so it can be deleted straight away.
  if (region) pf_delete_object(vdi_gdi(region));
  if (noted != PF_NULLREGION && noted != PF_ERROR) {
    PF_HRGN again = pf_create_rect_rgn_indirect(&box);
    pf_select_clip_rgn(screen, again);
    if (again) pf_delete_object(vdi_gdi(again));
  }
  pf_release_dc(nullptr, screen);
}

// Flag 1 draws the bevel pressed, 2 fills the area with colour 8 first, and 4 puts a frame of
// colour 1 around it.
void vdi_bevel(WORKSTATION *ws, const GRECT *rect, int thickness, int flags) {
  GRECT r = *rect;
  if (flags & 2) vdi_fill_rect(ws, &r, VDI_PATTERN_SOLID, 8);
  if (flags & 4) {
    PF_HPEN saved = vdi_select_pen(ws, 1, 0, 1);
    vdi_frame_rect(ws, &r);
    vdi_restore_object(ws, vdi_gdi(saved));
    // The bevel moves inside the frame: 20 by 10 at (5, 5) becomes 18 by 8 at (6, 6).
    r = {static_cast<int16_t>(r.g_x + 1), static_cast<int16_t>(r.g_y + 1), static_cast<int16_t>(r.g_w - 2),
         static_cast<int16_t>(r.g_h - 2)};
  }
  const bool pressed = flags & 1;
  const int x = r.g_x, y = r.g_y, w = r.g_w, h = r.g_h;
  for (int i = 0; i < thickness; ++i) {
    // Each pass lies one pixel further in. For 20 by 10 at (0, 0), pass 1 runs from (18, 1) over
    // (1, 1) to (1, 8), and the dark lines below join the same two ends through (18, 8).
    const int16_t light[6] = {static_cast<int16_t>(x + w - 1 - i), static_cast<int16_t>(y + i),
                              static_cast<int16_t>(x + i),         static_cast<int16_t>(y + i),
                              static_cast<int16_t>(x + i),         static_cast<int16_t>(y + h - 1 - i)};
    solid_lines(ws, pressed ? 9 : 0, light, 3);
  }
  // A pressed bevel thicker than one pixel has only its top and left lines; at thickness 1 it gets
  // all four sides.
  if (pressed && thickness > 1) return;
  for (int i = 0; i < thickness; ++i) {
    const int16_t dark[6] = {static_cast<int16_t>(x + w - 1 - i), static_cast<int16_t>(y + i),
                             static_cast<int16_t>(x + w - 1 - i), static_cast<int16_t>(y + h - 1 - i),
                             static_cast<int16_t>(x + i),         static_cast<int16_t>(y + h - 1 - i)};
    // Drawn after the light lines, so the two corners both pairs share end up in this colour.
    solid_lines(ws, pressed ? 0 : 9, dark, 3);
  }
}

void vdi_scroll_rect(WORKSTATION *ws, int dx, int dy, const GRECT *rect, VDI_REDRAW_FN redraw, void *user) {
  // Brings the window up to date first, so that the pixels about to be moved are current ones.
  pf_update_window(ws->window);
  const GRECT work = {0, 0, ws->work_w, ws->work_h};
  GRECT area = *rect;
  // From here on area is the part of the rectangle inside the work area. If there is none, the
  // callback still runs once, with the rectangle as it was given.
  if (!rc_intersect(&work, &area)) {
    vdi_clip(ws, 1, rect);
    redraw(user, rect);
    vdi_clip(ws, 0, rect);
    return;
  }
  // Moving pixels helps only if some stay inside: an area 100 wide keeps one column at dx 99 and
  // none at dx 100. Otherwise the whole area is drawn again through the callback.
  if (std::abs(dx) < area.g_w && std::abs(dy) < area.g_h) {
    PF_RECT r = window_rect(ws, &area);
    PF_RECT update;
    // The area is both what moves and the clip, so nothing outside it changes. The uncovered strip
    // is invalidated and painted at once by the update below, through the window's own paint
    // message; redraw is not called on this path.
    pf_scroll_window_ex(ws->window, dx, dy, &r, &r, nullptr, &update, PF_SW_INVALIDATE);
    pf_update_window(ws->window);
    return;
  }
  // The push supplies a context when the window is not painting, and the pop gives it back, so the
  // callback has to run between the two.
  vdi_clip(ws, 1, &area);
  redraw(user, &area);
  vdi_clip(ws, 0, &area);
}
