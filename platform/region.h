// Regions: sets of pixels made of rectangles, combined by the set operations. They carry
// clip areas into device contexts and the uncovered parts of a scroll back to the caller.
#pragma once

#include <QRegion>

#include "platform/gdiobj.h"
#include "platform/types.h"

// Kinds of region a call reports.
enum {
  PF_ERROR = 0,  // (RGN_ERROR) a bad handle or argument
  PF_NULLREGION = 1,
  PF_SIMPLEREGION = 2,
  PF_COMPLEXREGION = 3,
};
// Combination modes.
enum {
  PF_RGN_AND = 1,
  PF_RGN_OR = 2,
  PF_RGN_XOR = 3,
  PF_RGN_DIFF = 4,
  PF_RGN_COPY = 5,
};

// A rectangle region; the corners may come in any order.
PF_HRGN pf_create_rect_rgn(int left, int top, int right, int bottom);
PF_HRGN pf_create_rect_rgn_indirect(const PF_RECT *rect);
// Makes dest the combination of the two sources (source2 unused for PF_RGN_COPY); dest may
// be one of the sources. Returns the kind of the result.
int pf_combine_rgn(PF_HRGN dest, PF_HRGN source1, PF_HRGN source2, int mode);
// The bounding box (all zero for an empty region) and the kind.
int pf_get_rgn_box(PF_HRGN region, PF_RECT *box);

// ---- for the layer's modules ----

struct PF_REGION_RECORD {
  PF_GDI_OBJECT head{PF_KIND_REGION};
  QRegion region;
};
// The pixels of a live region, or null (logged for a bad handle).
QRegion *pf_region_of(PF_HRGN region, const char *caller);
// A new region holding the pixels; null when the table is full.
PF_HRGN pf_region_new(const QRegion &region);
// The kind of a set of pixels: empty, one rectangle or more.
int pf_region_kind(const QRegion &region);
QRect pf_rect_to_qrect(const PF_RECT &rect);
PF_RECT pf_qrect_to_rect(const QRect &rect);
