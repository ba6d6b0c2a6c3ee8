// Window and screen device contexts over the window module's surfaces (surface.h), the paint
// bracket, the contexts that CS_OWNDC and CS_CLASSDC keep, scrolling a context, update
// regions as handles and the screen overlay.
#include "platform/paint.h"

#include <cctype>
#include <map>
#include <string>

#include "platform/dc.h"
#include "platform/draw.h"
#include "platform/message.h"
#include "platform/metrics.h"
#include "platform/raster.h"
#include "platform/region.h"
#include "platform/surface.h"
#include "platform/window.h"
#include "platform/window_paint.h"
#include "platform/wndclass.h"
#include "support/log.h"

namespace {

QImage *window_image(PF_DC_RECORD *dc) { return pf_window_surface(dc->window); }
void window_changed(PF_DC_RECORD *dc, const QRect &rect) { pf_window_surface_changed(dc->window, rect); }
const PF_DC_SURFACE WINDOW_SURFACE = {window_image, window_changed};

// The overlay: screen-sized, made again when the screen's size changes.
QImage overlay;
QRegion overlay_changed;

QImage *overlay_image(PF_DC_RECORD *) { return pf_screen_overlay(); }
void overlay_drawn(PF_DC_RECORD *, const QRect &rect) { overlay_changed += rect; }
const PF_DC_SURFACE SCREEN_SURFACE = {overlay_image, overlay_drawn};

// Contexts that last: one per window of a CS_OWNDC class, one per CS_CLASSDC class.
std::map<PF_HWND, PF_HDC> own_contexts;
std::map<std::string, PF_HDC> class_contexts;

// Contexts of windows that are gone are freed when the next context is asked for.
void forget_gone_windows(void) {
  for (auto it = own_contexts.begin(); it != own_contexts.end();) {
    if (pf_is_window(it->first)) {
      ++it;
      continue;
    }
    pf_dc_free(it->second);
    it = own_contexts.erase(it);
  }
}

std::string class_key(PF_HWND hwnd) {
  char name[256] = {};
  pf_get_class_name(hwnd, name, sizeof name);
  std::string key(name);
  for (char &c : key) c = (char)std::tolower((unsigned char)c);
  return key;
}

// A context drawing into the whole client area.
void reset_area(PF_DC_RECORD *dc, PF_HWND hwnd) {
  dc->window = hwnd;
  dc->has_visible = false;
  dc->visible = QRegion();
  dc->clip_dirty = true;
}

// The window's context: its own, its class's, or a new common one (made = true).
PF_HDC window_dc(PF_HWND hwnd, bool *made) {
  *made = false;
  forget_gone_windows();
  uintptr_t style = pf_get_class_long_ptr(hwnd, PF_GCL_STYLE);
  PF_HDC hdc = nullptr;
  if (style & PF_CS_OWNDC) {
    PF_HDC &own = own_contexts[hwnd];
    if (!pf_dc_of(own, nullptr)) own = pf_dc_new(&WINDOW_SURFACE, hwnd);
    hdc = own;
  } else if (style & PF_CS_CLASSDC) {
    PF_HDC &shared = class_contexts[class_key(hwnd)];
    if (!pf_dc_of(shared, nullptr)) shared = pf_dc_new(&WINDOW_SURFACE, hwnd);
    hdc = shared;
  } else {
    hdc = pf_dc_new(&WINDOW_SURFACE, hwnd);
    *made = true;
  }
  if (PF_DC_RECORD *dc = pf_dc_of(hdc, "GetDC")) reset_area(dc, hwnd);
  return hdc;
}

bool kept(PF_HDC hdc) {
  for (const auto &own : own_contexts)
    if (own.second == hdc) return true;
  for (const auto &shared : class_contexts)
    if (shared.second == hdc) return true;
  return false;
}

// The default procedure's WM_PAINT: a paint bracket with nothing drawn in it.
void default_paint(PF_HWND hwnd) {
  PF_PAINTSTRUCT paint;
  if (pf_begin_paint(hwnd, &paint)) pf_end_paint(hwnd, &paint);
}

// The default procedure's WM_ERASEBKGND: the class background over the whole client area.
void erase_background(PF_HWND, PF_HDC hdc, PF_HBRUSH background) {
  PF_RECT box;
  if (pf_get_clip_box(hdc, &box) == PF_ERROR) return;
  uintptr_t value = pf_handle_value(background);
  if (value > 0 && value <= PF_COLOR_COUNT) {
    // A system colour plus one.
    PF_HBRUSH brush = pf_create_solid_brush(pf_get_sys_color((int)value - 1));
    pf_fill_rect(hdc, &box, brush);
    pf_delete_object((PF_HGDIOBJ)brush);
    return;
  }
  pf_fill_rect(hdc, &box, background);
}

bool read_region(PF_HRGN region, QRegion *out) {
  QRegion *pixels = pf_region_of(region, "region reader");
  if (!pixels) return false;
  *out = *pixels;
  return true;
}

// Installed at start-up, so windows erase and paint through this half whenever it is part
// of the program (its object file is linked in as soon as anything draws into a window).
const bool hooks_installed = (pf_paint_install_hooks(), true);

}  // namespace

void pf_paint_install_hooks(void) {
  pf_set_default_paint_hook(default_paint);
  pf_set_erase_hook(erase_background);
  pf_set_region_reader(read_region);
}

PF_HDC pf_get_dc(PF_HWND hwnd) {
  (void)hooks_installed;
  if (!hwnd) return pf_dc_new(&SCREEN_SURFACE, nullptr);
  if (!pf_window_surface(hwnd)) {
    pf_set_last_error(PF_ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  bool made;
  return window_dc(hwnd, &made);
}

int pf_release_dc(PF_HWND, PF_HDC hdc) {
  PF_DC_RECORD *dc = pf_dc_of(hdc, "ReleaseDC");
  if (!dc) return 0;
  if (!dc->surface) {
    log_printf(LOG_ERROR, "ReleaseDC: a memory context is deleted, not released");
    return 0;
  }
  if (kept(hdc)) {
    reset_area(dc, dc->window);
    return 1;
  }
  pf_dc_free(hdc);
  return 1;
}

PF_HDC pf_begin_paint(PF_HWND hwnd, PF_PAINTSTRUCT *paint) {
  if (!paint || !pf_window_surface(hwnd)) {
    pf_set_last_error(PF_ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  bool erase = false;
  QRegion area = pf_window_take_update_region(hwnd, &erase);
  bool made;
  PF_HDC hdc = window_dc(hwnd, &made);
  PF_DC_RECORD *dc = pf_dc_of(hdc, "BeginPaint");
  if (!dc) return nullptr;
  dc->has_visible = true;
  dc->visible = area;
  dc->clip_dirty = true;
  *paint = PF_PAINTSTRUCT{};
  paint->hdc = hdc;
  paint->rcPaint = pf_qrect_to_rect(area.boundingRect());
  // The erase message goes to the window's procedure, whose default erases with the class
  // background; an answer of 0 leaves the erasing to the painting code.
  if (erase) paint->fErase = pf_send_message(hwnd, PF_WM_ERASEBKGND, (PF_WPARAM)hdc, 0) == 0;
  return hdc;
}

PF_BOOL pf_end_paint(PF_HWND hwnd, const PF_PAINTSTRUCT *paint) {
  if (!paint) return 0;
  return pf_release_dc(hwnd, paint->hdc) != 0;
}

PF_BOOL pf_scroll_dc(PF_HDC hdc, int dx, int dy, const PF_RECT *scroll, const PF_RECT *clip, PF_HRGN update_region,
                     PF_RECT *update) {
  PF_DC_RECORD *dc = pf_dc_of(hdc, "ScrollDC");
  if (!dc) return 0;
  PF_RASTER_TARGET target;
  pf_dc_target(dc, &target);
  QRegion visible;
  for (const QRect &rect : target.clip) visible += rect;
  QRegion limit = clip ? visible & pf_rect_to_qrect(*clip) : visible;
  QRegion affected = scroll ? limit & pf_rect_to_qrect(*scroll) : limit;
  QRegion moved = affected.translated(dx, dy) & limit;
  if (!moved.isEmpty()) {
    target.clip.assign(moved.begin(), moved.end());
    QRect box = moved.boundingRect();
    PF_RASTER_SOURCE source;
    source.image = target.image;
    pf_raster_blit(&target, box, source, box.left() - dx, box.top() - dy, nullptr, 0xCC);
    pf_dc_changed(dc, box);
  }
  QRegion uncovered = affected - moved;
  if (update_region) {
    QRegion *out = pf_region_of(update_region, "ScrollDC");
    if (!out) return 0;
    *out = uncovered;
  }
  if (update) *update = pf_qrect_to_rect(uncovered.boundingRect());
  return 1;
}

PF_BOOL pf_invalidate_rgn(PF_HWND hwnd, PF_HRGN region, PF_BOOL erase) {
  if (!pf_window_surface(hwnd)) return 0;
  if (!region) return pf_invalidate_rect(hwnd, nullptr, erase);
  QRegion *pixels = pf_region_of(region, "InvalidateRgn");
  if (!pixels) return 0;
  pf_window_invalidate_region(hwnd, *pixels, erase != 0);
  return 1;
}

PF_BOOL pf_validate_rgn(PF_HWND hwnd, PF_HRGN region) {
  if (!pf_window_surface(hwnd)) return 0;
  if (!region) return pf_validate_rect(hwnd, nullptr);
  QRegion *pixels = pf_region_of(region, "ValidateRgn");
  if (!pixels) return 0;
  pf_window_validate_region(hwnd, *pixels);
  return 1;
}

int pf_get_update_rgn(PF_HWND hwnd, PF_HRGN region, PF_BOOL) {
  QRegion *out = pf_region_of(region, "GetUpdateRgn");
  if (!out || !pf_window_surface(hwnd)) return PF_ERROR;
  *out = pf_window_update_region(hwnd);
  return pf_region_kind(*out);
}

QImage *pf_screen_overlay(void) {
  int width = pf_get_system_metrics(PF_SM_CXSCREEN), height = pf_get_system_metrics(PF_SM_CYSCREEN);
  if (overlay.width() != width || overlay.height() != height) {
    // A new overlay shows nothing; what the old one showed is gone.
    if (!overlay.isNull()) overlay_changed += overlay.rect();
    overlay = pf_raster_new_colour(width, height);
  }
  return &overlay;
}

QRegion pf_screen_overlay_take_changed(void) {
  QRegion changed = overlay_changed;
  overlay_changed = QRegion();
  return changed;
}

void pf_screen_overlay_apply(QImage *screen) {
  const QImage &over = *pf_screen_overlay();
  if (!screen || (screen->format() != QImage::Format_RGB32 && screen->format() != QImage::Format_ARGB32)) return;
  int width = std::min(screen->width(), over.width()), height = std::min(screen->height(), over.height());
  for (int y = 0; y < height; y++) {
    uint32_t *row = (uint32_t *)screen->scanLine(y);
    const uint32_t *xor_row = (const uint32_t *)over.constScanLine(y);
    for (int x = 0; x < width; x++) row[x] ^= xor_row[x] & 0xFFFFFF;
  }
}
