// The program's caret. Its shape is kept as an image of XOR values (white inverts, black
// leaves the pixel), so a solid, a grey and a bitmap caret paint the same way.
#include "platform/caret.h"

#include "platform/bitmap.h"
#include "platform/metrics.h"
#include "platform/window_internal.h"
#include "support/log.h"

namespace {

// A null owner means there is no caret, whatever the other fields still hold.
struct Caret {
  PF_HWND owner = nullptr;
  QImage shape;  // Format_RGB32 XOR values
  PF_POINT pos = {0, 0};
  int hidden = 1;  // hide calls not yet undone; a new caret starts hidden
  unsigned generation = 0;
};

// Allocated on first use and never deleted, so it stays usable while other static objects are
// destroyed at exit.
Caret &caret() {
  static Caret *the_caret = new Caret;
  return *the_caret;
}

// The window system's blink interval.
const PF_UINT BLINK_MS = 530;

// The top byte is 0, so the XOR leaves a pixel's alpha alone: 0xFF112233 becomes 0xFFEEDDCC.
const QRgb INVERT = 0xFFFFFF;

bool owns(PF_HWND hwnd, const char *caller) {
  Caret &c = caret();
  if (c.owner && (!hwnd || hwnd == c.owner)) return true;
  log_printf(LOG_TRACE, "%s: the window has no caret", caller);
  pf_set_last_error(PF_ERROR_ACCESS_DENIED);
  return false;
}

QImage shape_of(PF_HBITMAP bitmap, int width, int height, bool *ok) {
  *ok = true;
  // PF_CARET_GRAY is the number 1 and not a handle, so it must not reach the bitmap lookup.
  if (bitmap && bitmap != PF_CARET_GRAY) {
    PF_BITMAP_RECORD *record = pf_bitmap_of(bitmap, "CreateCaret");
    if (!record) {
      *ok = false;
      return QImage();
    }
    QImage shape = record->image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < shape.height(); y++) {
      QRgb *line = (QRgb *)shape.scanLine(y);
      // Converted pixels carry 0xFF in the top byte; without this mask, painting would flip the
      // alpha of the image below.
      for (int x = 0; x < shape.width(); x++) line[x] &= INVERT;
    }
    return shape;
  }
  if (width <= 0) width = pf_get_system_metrics(PF_SM_CXBORDER);
  if (height <= 0) height = pf_get_system_metrics(PF_SM_CYBORDER);
  // A caret larger than any screen is a mistake of the caller, not a shape to allocate.
  const int LIMIT = 4096;
  if (width > LIMIT || height > LIMIT) {
    *ok = false;
    return QImage();
  }
  QImage shape(width, height, QImage::Format_RGB32);
  for (int y = 0; y < height; y++) {
    QRgb *line = (QRgb *)shape.scanLine(y);
    // Grey is a checkerboard: the pixel at 0, 0 inverts, its neighbour at 1, 0 has an odd sum and
    // stays as it is. The condition covers the whole && expression, so a solid caret gets INVERT
    // everywhere.
    for (int x = 0; x < width; x++) line[x] = bitmap == PF_CARET_GRAY && (x + y) % 2 ? 0 : INVERT;
  }
  return shape;
}

void changed() { caret().generation++; }

}  // namespace

PF_BOOL pf_create_caret(PF_HWND hwnd, PF_HBITMAP bitmap, int width, int height) {
  if (!pfw_get(hwnd, "CreateCaret")) return 0;
  bool ok = false;
  // Built before the record is touched, so a failed call leaves the previous caret in place.
  QImage shape = shape_of(bitmap, width, height, &ok);
  if (!ok) {
    pf_set_last_error(PF_ERROR_INVALID_PARAMETER);
    return 0;
  }
  Caret &c = caret();
  c.owner = hwnd;
  c.shape = shape;
  c.pos = {0, 0};
  c.hidden = 1;
  changed();
  return 1;
}

PF_BOOL pf_destroy_caret(void) {
  Caret &c = caret();
  if (!c.owner) return 0;
  c.owner = nullptr;
  c.shape = QImage();
  c.hidden = 1;
  changed();
  return 1;
}

PF_BOOL pf_show_caret(PF_HWND hwnd) {
  if (!owns(hwnd, "ShowCaret")) return 0;
  Caret &c = caret();
  // Stops at 0, so surplus shows are not saved up: from a new caret, show, show, hide ends with a
  // count of 1, hidden.
  if (c.hidden > 0) c.hidden--;
  changed();
  return 1;
}

PF_BOOL pf_hide_caret(PF_HWND hwnd) {
  if (!owns(hwnd, "HideCaret")) return 0;
  caret().hidden++;
  changed();
  return 1;
}

PF_BOOL pf_set_caret_pos(int x, int y) {
  Caret &c = caret();
  if (!c.owner) return 0;
  c.pos = {x, y};
  changed();
  return 1;
}

PF_BOOL pf_get_caret_pos(PF_POINT *point) {
  // The position is written even when there is no caret; the result alone tells whether it means
  // anything.
  if (!point) return 0;
  *point = caret().pos;
  return caret().owner != nullptr;
}

PF_UINT pf_get_caret_blink_time(void) { return BLINK_MS; }

PF_HWND pf_caret_shown_in(PF_RECT *area) {
  Caret &c = caret();
  if (!c.owner || c.hidden > 0 || !pfw_live(c.owner)) return nullptr;
  // Right and bottom are exclusive: a caret 2 wide at x 10 spans 10 to 12.
  if (area) *area = {c.pos.x, c.pos.y, c.pos.x + c.shape.width(), c.pos.y + c.shape.height()};
  return c.owner;
}

void pf_caret_paint(QImage *image, PF_HWND hwnd, QPoint origin, const QRect &clip) {
  Caret &c = caret();
  if (!image || !hwnd || pf_caret_shown_in(nullptr) != hwnd) return;
  // The rows below are read as 32-bit pixels, so an image of another depth is left unpainted.
  if (image->format() != QImage::Format_RGB32 && image->format() != QImage::Format_ARGB32) return;
  // Intersecting all three keeps the row and column indexes inside both the image and the shape;
  // an empty result runs no loop.
  QRect target = QRect(origin + QPoint(c.pos.x, c.pos.y), c.shape.size()) & clip & image->rect();
  for (int y = target.top(); y <= target.bottom(); y++) {
    QRgb *line = (QRgb *)image->scanLine(y);
    // Takes an image row back to a shape row: with origin 20 and caret position 5, image row 26 is
    // shape row 1.
    const QRgb *shape = (const QRgb *)c.shape.constScanLine(y - origin.y() - c.pos.y);
    // XOR undoes itself, so painting the same caret twice on one image restores it.
    for (int x = target.left(); x <= target.right(); x++) line[x] ^= shape[x - origin.x() - c.pos.x];
  }
}

unsigned pf_caret_generation(void) { return caret().generation; }

// Goes through pf_destroy_caret so that the generation moves on and a presentation redraws without
// the caret.
void pf_caret_forget_window(PF_HWND hwnd) {
  if (caret().owner == hwnd) pf_destroy_caret();
}
