// Painting: update regions and their erase flags, the invalidate, validate, redraw and update
// calls, scroll-window on the client image, the client images themselves and the hooks of
// the drawing half (surface.h).
#include "platform/window_paint.h"

#include <cstring>

#include "platform/surface.h"
#include "platform/window_internal.h"
#include "support/log.h"

namespace {

// Tracks what each window still has to paint: a region clipped to its client area, an erase flag
// and an internal-paint flag, beside an image that holds the client pixels. Invalidating goes
// through add_update, validating part of a window through remove_update, and redraw carries one
// request down the child tree. pfw_find_paint picks the next window that needs painting, and
// pf_window_take_update_region hands its region to the painter and clears all three marks. The
// hooks start null and the code that uses them handles that case.
PF_ERASE_HOOK erase_hook = nullptr;
PF_DEFAULT_PAINT_HOOK default_paint_hook = nullptr;
PF_REGION_READER region_reader = nullptr;

// A new image starts white, as a window does before its first paint.
const QRgb FRESH_PIXEL = 0xFFFFFFFF;

QRect bounds_of(const PfWindow *w) {
  return QRect(0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top);
}

// QRect::right() is left + width - 1, while a PF_RECT ends one past the last pixel, so the edges
// are built from the width and height. QRect(10, 20, 30, 40) gives {10, 20, 40, 60}.
PF_RECT to_rect(const QRect &r) {
  if (r.isEmpty()) return {0, 0, 0, 0};
  return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

// Hidden windows collect no update region: showing one invalidates it whole.
void add_update(PfWindow *w, const QRegion &region, bool erase) {
  if (w->is_desktop || !pfw_visible(w)) return;
  QRegion clipped = region & bounds_of(w);
  if (clipped.isEmpty()) return;
  w->update += clipped;
  if (erase) w->erase = true;
}

// The erase flag has no meaning without a region, so it falls with the last piece. internal_paint
// stays as it is: a window can still need painting after its region is empty.
void remove_update(PfWindow *w, const QRegion &region) {
  w->update -= region;
  if (w->update.isEmpty()) w->erase = false;
}

// Depth first: a window comes before its children, and children are tried in list order, topmost
// first. A window without WS_VISIBLE ends the search of its whole subtree.
PfWindow *first_needing_paint(PfWindow *w) {
  if (!w->is_desktop && pfw_needs_paint(w)) return w;
  if (!w->is_desktop && !(w->style & PF_WS_VISIBLE)) return nullptr;
  for (PfWindow *child : w->children)
    if (PfWindow *found = first_needing_paint(child)) return found;
  return nullptr;
}

void redraw(PfWindow *w, const QRegion &region, PF_UINT flags) {
  if (flags & PF_RDW_INVALIDATE) {
    add_update(w, region, flags & PF_RDW_ERASE);
    if ((flags & PF_RDW_INTERNALPAINT) && pfw_visible(w)) w->internal_paint = true;
  }
  if (flags & PF_RDW_VALIDATE) {
    remove_update(w, region);
    if (flags & PF_RDW_NOINTERNALPAINT) w->internal_paint = false;
  }
  // Comes after the invalidate step, so RDW_NOERASE wins when it is given together with RDW_ERASE.
  if (flags & PF_RDW_NOERASE) w->erase = false;
  if ((flags & PF_RDW_FRAME) && !w->is_desktop) pfw_notify(w, PF_WINDOW_FRAME);
  bool children = (flags & PF_RDW_ALLCHILDREN) || (!(flags & PF_RDW_NOCHILDREN) && !(w->style & PF_WS_CLIPCHILDREN));
  if (!children) return;
  for (PfWindow *child : w->children) {
    // The child's client area in the parent's client coordinates.
    QPoint origin(child->rect.left + child->client.left, child->rect.top + child->client.top);
    // Cuts the region to the child's client area and shifts it to the child's own origin. With the
    // origin at x = 54, a region covering x 0 to 99 reaches a wide enough child as x 0 to 45.
    QRegion inside = (region & QRect(origin, bounds_of(child).size())).translated(-origin);
    redraw(child, inside, flags);
  }
}

// Works by handle because a WM_PAINT handler can destroy this window or its children. The handle
// is looked up again after the send and at the start of each recursive call, so a window that is
// gone is skipped.
void update_now(PF_HWND hwnd, bool children) {
  PfWindow *w = pfw_live(hwnd);
  if (!w) return;
  if (pfw_needs_paint(w)) {
    pfw_send(w, PF_WM_PAINT, 0, 0);
    if (!(w = pfw_live(hwnd))) return;
  }
  if (!children) return;
  for (PF_HWND child : pfw_children_of(w)) update_now(child, true);
}

}  // namespace

// --- internal helpers

void pfw_invalidate_all(PfWindow *w, bool erase, bool children) {
  add_update(w, bounds_of(w), erase);
  if (children)
    for (PfWindow *child : w->children) pfw_invalidate_all(child, erase, true);
}

bool pfw_needs_paint(const PfWindow *w) { return pfw_visible(w) && (!w->update.isEmpty() || w->internal_paint); }

PfWindow *pfw_find_paint(PfWindow *only) {
  if (only) return pfw_needs_paint(only) ? only : nullptr;
  return first_needing_paint(pfw_desktop());
}

void pfw_resize_surface(PfWindow *w, int width, int height) {
  if (w->surface.width() == width && w->surface.height() == height) return;
  QImage resized(width, height, QImage::Format_RGB32);
  resized.fill(FRESH_PIXEL);
  // Only the overlap of the old and new size keeps its pixels; the rest stays white. RGB32 takes
  // four bytes a pixel. Copying goes row by row, as each image has its own scan lines.
  int rows = qMin(height, w->surface.height()), columns = qMin(width, w->surface.width());
  for (int y = 0; y < rows; y++) memcpy(resized.scanLine(y), w->surface.constScanLine(y), (size_t)columns * 4);
  w->surface = resized;
  w->update &= QRect(0, 0, width, height);
  if (w->update.isEmpty()) w->erase = false;
}

void pfw_paint_default(PfWindow *w) {
  if (default_paint_hook) {
    default_paint_hook(w->hwnd);
    return;
  }
  // With no hook nobody draws, but the region must still be taken, or the window would go on
  // needing paint and get WM_PAINT again.
  bool erase;
  pf_window_take_update_region(w->hwnd, &erase);
}

// Returns 0 when the class has no background brush, which tells the caller that nothing was
// erased.
PF_LRESULT pfw_erase_default(PfWindow *w, PF_HDC hdc) {
  PF_HBRUSH background = w->window_class->info.hbrBackground;
  if (!background) return 0;
  if (erase_hook) erase_hook(w->hwnd, hdc, background);
  return 1;
}

// --- the calls

PF_BOOL pf_invalidate_rect(PF_HWND hwnd, const PF_RECT *rect, PF_BOOL erase) {
  if (!hwnd) {
    pfw_invalidate_all(pfw_desktop(), erase, true);
    return 1;
  }
  PfWindow *w = pfw_get(hwnd, "InvalidateRect");
  if (!w) return 0;
  add_update(w, rect ? QRegion(pfw_qrect(*rect)) : QRegion(bounds_of(w)), erase);
  return 1;
}

PF_BOOL pf_validate_rect(PF_HWND hwnd, const PF_RECT *rect) {
  PfWindow *w = hwnd ? pfw_get(hwnd, "ValidateRect") : pfw_desktop();
  if (!w) return 0;
  if (rect) {
    remove_update(w, pfw_qrect(*rect));
  } else {
    // Validating the whole window also drops a pending internal paint, which validating a
    // rectangle leaves in place.
    w->update = QRegion();
    w->erase = false;
    w->internal_paint = false;
  }
  return 1;
}

PF_BOOL pf_redraw_window(PF_HWND hwnd, const PF_RECT *rect, PF_HRGN region, PF_UINT flags) {
  PfWindow *w = hwnd ? pfw_get(hwnd, "RedrawWindow") : pfw_desktop();
  if (!w) return 0;
  QRegion area;
  if (rect) {
    area = pfw_qrect(*rect);
  } else if (region) {
    // Region handles are opaque here, so without a reader the call fails. A rectangle takes
    // precedence, and the region is then not looked at.
    if (!region_reader || !region_reader(region, &area)) {
      log_printf(LOG_ERROR, "RedrawWindow: region %#llx cannot be read", (unsigned long long)(uintptr_t)region);
      return 0;
    }
  } else {
    area = bounds_of(w);
  }
  // The desktop stands for every window on the screen.
  if (w->is_desktop) flags |= PF_RDW_ALLCHILDREN;
  redraw(w, area, flags);
  if (flags & (PF_RDW_UPDATENOW | PF_RDW_ERASENOW)) {
    bool children = (flags & PF_RDW_ALLCHILDREN) || (!(flags & PF_RDW_NOCHILDREN) && !(w->style & PF_WS_CLIPCHILDREN));
    update_now(w->hwnd, children);
  }
  return 1;
}

PF_BOOL pf_update_window(PF_HWND hwnd) {
  if (!pfw_get(hwnd, "UpdateWindow")) return 0;
  update_now(hwnd, true);
  return 1;
}

PF_BOOL pf_get_update_rect(PF_HWND hwnd, PF_RECT *rect, PF_BOOL) {
  PfWindow *w = pfw_get(hwnd, "GetUpdateRect");
  if (!w) return 0;
  if (rect) *rect = to_rect(w->update.boundingRect());
  return !w->update.isEmpty();
}

int pf_scroll_window_ex(PF_HWND hwnd, int dx, int dy, const PF_RECT *scroll, const PF_RECT *clip, PF_HRGN region,
                        PF_RECT *update, PF_UINT flags) {
  PfWindow *w = pfw_get(hwnd, "ScrollWindowEx");
  if (!w) return 0;
  if (region) log_printf(LOG_TRACE, "ScrollWindowEx: the uncovered area is not given back as a region");
  QRect bounds = bounds_of(w);
  QRect source = scroll ? pfw_qrect(*scroll) & bounds : bounds;
  QRect limit = clip ? pfw_qrect(*clip) & bounds : bounds;
  QRect moved = source.translated(dx, dy) & limit;
  if (!moved.isEmpty()) {
    // The pixels are copied out first because source and target lie in the same image and can
    // overlap. Moving the target rectangle back by dx, dy keeps the copy inside the source.
    QImage before = w->surface.copy(moved.translated(-dx, -dy));
    for (int y = 0; y < moved.height(); y++)
      memcpy(w->surface.scanLine(moved.top() + y) + moved.left() * 4, before.constScanLine(y),
             (size_t)moved.width() * 4);
  }
  // For a 100 by 100 client scrolled by dy = -10, moved covers rows 0 to 89, so rows 90 to 99 are
  // uncovered. That is one rectangle, and the result is 2. Scrolling by 10 both ways leaves an L
  // shape of two rectangles, and the result is 3.
  QRegion uncovered = QRegion(source & limit) - QRegion(moved);
  // What waited to be painted inside the scrolled area moves with the pixels.
  QRegion waiting = w->update & source;
  if (!waiting.isEmpty()) w->update = (w->update - waiting) + (waiting.translated(dx, dy) & source);
  if (flags & PF_SW_INVALIDATE) add_update(w, uncovered, flags & PF_SW_ERASE);
  if (update) *update = to_rect(uncovered.boundingRect());
  PF_RECT changed = to_rect(source & limit);
  pfw_notify(w, PF_WINDOW_SURFACE, &changed);
  if (uncovered.isEmpty()) return 1;
  return uncovered.rectCount() == 1 ? 2 : 3;
}

// --- the surface seam

QImage *pf_window_surface(PF_HWND hwnd) {
  PfWindow *w = pfw_get(hwnd, "window surface");
  return w ? &w->surface : nullptr;
}

QRegion pf_window_take_update_region(PF_HWND hwnd, bool *erase) {
  PfWindow *w = pfw_get(hwnd, "take update region");
  if (erase) *erase = false;
  if (!w) return QRegion();
  QRegion region = w->update;
  if (erase) *erase = w->erase;
  w->update = QRegion();
  w->erase = false;
  w->internal_paint = false;
  return region;
}

void pf_window_surface_changed(PF_HWND hwnd, const QRect &changed) {
  PfWindow *w = pfw_get(hwnd, "surface changed");
  if (!w) return;
  PF_RECT rect = to_rect(changed & bounds_of(w));
  pfw_notify(w, PF_WINDOW_SURFACE, &rect);
}

void pf_window_invalidate_region(PF_HWND hwnd, const QRegion &region, bool erase) {
  PfWindow *w = pfw_get(hwnd, "invalidate region");
  if (w) add_update(w, region, erase);
}

void pf_window_validate_region(PF_HWND hwnd, const QRegion &region) {
  PfWindow *w = pfw_get(hwnd, "validate region");
  if (w) remove_update(w, region);
}

QRegion pf_window_update_region(PF_HWND hwnd) {
  PfWindow *w = pfw_get(hwnd, "update region");
  return w ? w->update : QRegion();
}

PF_ERASE_HOOK pf_set_erase_hook(PF_ERASE_HOOK hook) {
  PF_ERASE_HOOK previous = erase_hook;
  erase_hook = hook;
  return previous;
}

PF_DEFAULT_PAINT_HOOK pf_set_default_paint_hook(PF_DEFAULT_PAINT_HOOK hook) {
  PF_DEFAULT_PAINT_HOOK previous = default_paint_hook;
  default_paint_hook = hook;
  return previous;
}

PF_REGION_READER pf_set_region_reader(PF_REGION_READER reader) {
  PF_REGION_READER previous = region_reader;
  region_reader = reader;
  return previous;
}
