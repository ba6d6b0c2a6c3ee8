// Device contexts: the drawing state (selected pen, brush, font and bitmap, text and
// background colours, background mode, mix mode, brush origin, mapping mode, clip region)
// over an image: a memory context's selected bitmap, a window's surface, or the screen's
// overlay. Memory contexts are made here; window and screen contexts in paint.h.
#pragma once

#include <QImage>
#include <QRegion>

#include <vector>

#include "platform/gdiobj.h"
#include "platform/raster.h"
#include "platform/types.h"

// Mix modes of pens and brushes (SetROP2).
enum {
  PF_R2_BLACK = 1,
  PF_R2_NOTMERGEPEN = 2,
  PF_R2_MASKNOTPEN = 3,
  PF_R2_NOTCOPYPEN = 4,
  PF_R2_MASKPENNOT = 5,
  PF_R2_NOT = 6,
  PF_R2_XORPEN = 7,
  PF_R2_NOTMASKPEN = 8,
  PF_R2_MASKPEN = 9,
  PF_R2_NOTXORPEN = 10,
  PF_R2_NOP = 11,
  PF_R2_MERGENOTPEN = 12,
  PF_R2_COPYPEN = 13,
  PF_R2_MERGEPENNOT = 14,
  PF_R2_MERGEPEN = 15,
  PF_R2_WHITE = 16,
};
// Background modes.
enum {
  PF_TRANSPARENT = 1,
  PF_OPAQUE = 2,
};
// The one mapping mode the editor uses: one logical unit is one pixel.
enum { PF_MM_TEXT = 1 };
// Error value of the colour setters.
const PF_COLORREF PF_CLR_INVALID = 0xFFFFFFFFu;

// A memory context compatible with the given one (or with the screen for null), holding a
// 1 x 1 monochrome bitmap until one is selected.
PF_HDC pf_create_compatible_dc(PF_HDC hdc);
// Deletes a memory context; the objects selected into it stay (and may then be deleted).
PF_BOOL pf_delete_dc(PF_HDC hdc);
// Selects a pen, brush, font or bitmap (memory contexts only; a bitmap lives in one context
// at a time) and returns the previous one; a region is selected as the clip region and its
// kind returned (cast). Null on failure.
PF_HGDIOBJ pf_select_object(PF_HDC hdc, PF_HGDIOBJ object);

PF_COLORREF pf_set_text_color(PF_HDC hdc, PF_COLORREF colour);
PF_COLORREF pf_get_text_color(PF_HDC hdc);
PF_COLORREF pf_set_bk_color(PF_HDC hdc, PF_COLORREF colour);
PF_COLORREF pf_get_bk_color(PF_HDC hdc);
// Return the previous mode, 0 on failure.
int pf_set_bk_mode(PF_HDC hdc, int mode);
int pf_get_bk_mode(PF_HDC hdc);
int pf_set_rop2(PF_HDC hdc, int mode);
int pf_get_rop2(PF_HDC hdc);
PF_BOOL pf_set_brush_org_ex(PF_HDC hdc, int x, int y, PF_POINT *previous);
int pf_set_map_mode(PF_HDC hdc, int mode);  // PF_MM_TEXT only
int pf_get_map_mode(PF_HDC hdc);

// Device capabilities (metrics.h names the indexes: planes, bits per pixel, colours, dots
// per inch, the screen's size); 0 for a bad context or index.
int pf_get_device_caps(PF_HDC hdc, int index);

// Selects a copy of the region as the clip region (device coordinates); null removes it.
// Returns the kind of the clip that results, PF_ERROR on failure.
int pf_select_clip_rgn(PF_HDC hdc, PF_HRGN region);
// The box around everything drawing may reach (the clip region within the image, and
// within the paint area while painting); returns its kind.
int pf_get_clip_box(PF_HDC hdc, PF_RECT *box);

// ---- for the layer's drawing modules ----

// Where a context's image comes from: its selected bitmap (memory contexts), or a provider
// that window and screen contexts install (the window's surface, the screen overlay).
struct PF_DC_RECORD;
struct PF_DC_SURFACE {
  QImage *(*image)(PF_DC_RECORD *dc);
  void (*changed)(PF_DC_RECORD *dc, const QRect &rect);
};

struct PF_DC_RECORD {
  const PF_DC_SURFACE *surface = nullptr;  // null for memory contexts
  PF_HWND window = nullptr;                // window contexts
  PF_HBITMAP bitmap = nullptr;             // memory contexts
  PF_HPEN pen = nullptr;
  PF_HBRUSH brush = nullptr;
  PF_HFONT font = nullptr;
  PF_COLORREF text_colour = 0x000000;
  PF_COLORREF bk_colour = 0xFFFFFF;
  int bk_mode = PF_OPAQUE;
  int rop2 = PF_R2_COPYPEN;
  int map_mode = PF_MM_TEXT;
  PF_POINT brush_origin{0, 0};
  PF_POINT position{0, 0};  // the current position of line drawing
  bool has_clip = false;
  QRegion clip;  // the selected clip region
  bool has_visible = false;
  QRegion visible;     // the paint area while a window paints
  int style_step = 0;  // position in the dash pattern of a styled pen
  // The clip as rectangles of the image, made again when the clip or the image size changes.
  bool clip_dirty = true;
  QSize clip_size;
  std::vector<QRect> clip_rects;
};

PF_DC_RECORD *pf_dc_of(PF_HDC hdc, const char *caller);
// A new context of the surface kind with the default objects selected, entered in the
// handle table; null when the table is full.
PF_HDC pf_dc_new(const PF_DC_SURFACE *surface, PF_HWND window);
// Deselects everything and frees a context (any kind).
void pf_dc_free(PF_HDC hdc);
// The image the context draws into, or null (a window that is gone).
QImage *pf_dc_image(PF_DC_RECORD *dc);
// The image and the clip rectangles of a drawing operation; false when nothing can be drawn.
bool pf_dc_target(PF_DC_RECORD *dc, PF_RASTER_TARGET *target);
// Tells whoever shows the image that a rectangle of it changed.
void pf_dc_changed(PF_DC_RECORD *dc, const QRect &rect);
// A colour reference as a value of the image's domain (raster.h).
uint32_t pf_dc_value(const QImage &image, PF_COLORREF colour);
// The pattern of a brush for the context's image (text and background colours for the 0 and
// 1 bits of a monochrome pattern, the brush origin); false for a null brush.
bool pf_dc_brush_pattern(PF_DC_RECORD *dc, const QImage &image, PF_HBRUSH brush, PF_RASTER_PATTERN *pattern);
