// Regions over QRegion, with the window system's rectangle convention (right and bottom
// exclusive) at the edges of the layer.
#include "platform/region.h"

#include <algorithm>

#include "support/log.h"

// Region calls work on handles: each one is resolved to the QRegion held in its record, Qt does
// the set arithmetic, and the calls that combine or measure return the kind of the pixels.
// Rectangles come in through this conversion, which sorts the corners first, so (10, 10, 0, 0)
// covers the same pixels as (0, 0, 10, 10). They go out through pf_qrect_to_rect.
QRect pf_rect_to_qrect(const PF_RECT &rect) {
  int left = std::min(rect.left, rect.right), right = std::max(rect.left, rect.right);
  int top = std::min(rect.top, rect.bottom), bottom = std::max(rect.top, rect.bottom);
  return QRect(left, top, right - left, bottom - top);
}

PF_RECT pf_qrect_to_rect(const QRect &rect) {
  if (rect.isEmpty()) return PF_RECT{0, 0, 0, 0};
  // QRect::right() is the last pixel inside, so the exclusive edge is left plus width: left 2 and
  // width 3 give 5.
  return PF_RECT{rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height()};
}

int pf_region_kind(const QRegion &region) {
  if (region.isEmpty()) return PF_NULLREGION;
  return region.rectCount() == 1 ? PF_SIMPLEREGION : PF_COMPLEXREGION;
}

PF_HRGN pf_region_new(const QRegion &region) {
  PF_REGION_RECORD *record = new PF_REGION_RECORD;
  record->region = region;
  uintptr_t handle = pf_handle_new(PF_KIND_REGION, record);
  // Without a handle nothing else refers to the record, so it is freed here.
  if (!handle) delete record;
  return pf_handle_cast<PF_HRGN>(handle);
}

// The pointer leads into the record itself: writing through it changes the region behind the
// handle, and it must not outlive that record.
QRegion *pf_region_of(PF_HRGN region, const char *caller) {
  PF_REGION_RECORD *record =
      (PF_REGION_RECORD *)pf_handle_object(pf_handle_value(region), pf_kind_bit(PF_KIND_REGION), caller);
  return record ? &record->region : nullptr;
}

PF_HRGN pf_create_rect_rgn(int left, int top, int right, int bottom) {
  return pf_region_new(QRegion(pf_rect_to_qrect(PF_RECT{left, top, right, bottom})));
}

PF_HRGN pf_create_rect_rgn_indirect(const PF_RECT *rect) {
  if (!rect) {
    pf_set_last_error(PF_ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return pf_create_rect_rgn(rect->left, rect->top, rect->right, rect->bottom);
}

int pf_combine_rgn(PF_HRGN dest, PF_HRGN source1, PF_HRGN source2, int mode) {
  QRegion *out = pf_region_of(dest, "CombineRgn");
  QRegion *first = pf_region_of(source1, "CombineRgn");
  if (!out || !first) return PF_ERROR;
  // Copy is settled before source2 is looked up, so a null source2 is accepted in this mode.
  if (mode == PF_RGN_COPY) {
    *out = *first;
    return pf_region_kind(*out);
  }
  QRegion *second = pf_region_of(source2, "CombineRgn");
  if (!second) return PF_ERROR;
  // The result is built apart from dest, so an unknown mode returns with dest unchanged.
  QRegion result;
  switch (mode) {
    case PF_RGN_AND: result = *first & *second; break;
    case PF_RGN_OR: result = *first | *second; break;
    case PF_RGN_XOR: result = *first ^ *second; break;
    case PF_RGN_DIFF: result = *first - *second; break;
    default:
      log_printf(LOG_ERROR, "CombineRgn: mode %d is not known", mode);
      pf_set_last_error(PF_ERROR_INVALID_PARAMETER);
      return PF_ERROR;
  }
  *out = result;
  return pf_region_kind(*out);
}

int pf_get_rgn_box(PF_HRGN region, PF_RECT *box) {
  QRegion *pixels = pf_region_of(region, "GetRgnBox");
  if (!pixels || !box) return PF_ERROR;
  *box = pf_qrect_to_rect(pixels->boundingRect());
  return pf_region_kind(*pixels);
}
