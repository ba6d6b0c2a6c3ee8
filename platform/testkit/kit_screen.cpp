// The screen of a test: the windows composed bottom to top, each clipped to its parent's
// client area, with a plain non-client area in the system colours.
#include "platform/testkit/kit_screen.h"

#include <QDir>
#include <cstdlib>
#include <cstring>

#include "platform/caret.h"
#include "platform/metrics.h"
#include "platform/paint.h"
#include "platform/window_focus.h"
#include "platform/window_internal.h"

namespace {

// Paints the tree of live windows into one 32-bit image and saves that image on request.
// kit_screen_image lays down the desktop colour and hands each visible top-level window to
// draw_window, which calls itself for the children with a clip that can only shrink. Later drawing
// covers earlier drawing, so the order of the steps is the z-order. The picture is read from the
// window records as they stand, so it has to be taken before the layer is reset.
QRgb rgb_of(int sys_color) {
  PF_COLORREF colour = pf_get_sys_color(sys_color);
  return qRgb(pf_red(colour), pf_green(colour), pf_blue(colour));
}

// QRect's right() and bottom() are the last column and row inside, hence the <= in both loops; an
// area wholly off the image gives an empty intersection and no pass.
void fill(QImage &image, const QRect &area, QRgb colour) {
  QRect inside = area & image.rect();
  for (int y = inside.top(); y <= inside.bottom(); y++) {
    QRgb *line = (QRgb *)image.scanLine(y);
    for (int x = inside.left(); x <= inside.right(); x++) line[x] = colour;
  }
}

void blit(QImage &image, const QImage &source, QPoint at, const QRect &clip) {
  QRect target = QRect(at, source.size()) & clip & image.rect();
  // Both images must have 4 bytes a pixel. A source placed at x = 10 and clipped to start at 25 is
  // copied from its column 15, byte 60 of the row.
  for (int y = target.top(); y <= target.bottom(); y++)
    memcpy(image.scanLine(y) + target.left() * 4, source.constScanLine(y - at.y()) + (target.left() - at.x()) * 4,
           (size_t)target.width() * 4);
}

bool shows_active(const PfWindow *w) {
  // An MDI child counts as active within its own MDI client, whatever top-level window is active;
  // a child of any other parent never does.
  if (pfw_is_child(w)) return w->parent->is_mdi_client && w->parent->mdi_active == w;
  return pfw_active() == w;
}

void draw_window(QImage &screen, const PfWindow *w, const QRect &clip) {
  QRect outer = pfw_qrect(pfw_screen_rect(w)) & clip;
  if (outer.isEmpty()) return;
  QRect client = pfw_qrect(pfw_client_screen_rect(w));
  // Both sides are clipped, so a window whose frame lies wholly outside the clip skips this part
  // too.
  if (outer != (client & clip)) {
    fill(screen, outer, rgb_of(PF_COLOR_BTNFACE));
    const PF_SCREEN_CONFIG *config = pf_metrics_config();
    QRect window = pfw_qrect(pfw_screen_rect(w));
    int edge = ((w->ex_style & PF_WS_EX_CLIENTEDGE) ? config->edge : 0) +
               ((w->ex_style & PF_WS_EX_STATICEDGE) ? config->border : 0);
    // The insets include the sunken edges, which lie inside caption and menu: an inset of 5 with
    // an edge of 2 leaves a frame of 3.
    int frame = pfw_insets_of(w).left - edge;
    // The band has no height yet: each bar gives it one, and the caption moves it down so that the
    // menu bar lands below.
    QRect band(window.left() + frame, window.top() + frame, window.width() - 2 * frame, 0);
    if ((w->style & PF_WS_CAPTION) == PF_WS_CAPTION) {
      QRect caption = (w->style & PF_WS_MINIMIZE) ? window : band.adjusted(0, 0, 0, config->caption_height);
      fill(screen, caption & clip, rgb_of(shows_active(w) ? PF_COLOR_ACTIVECAPTION : PF_COLOR_INACTIVECAPTION));
      band.translate(0, config->caption_height);
    }
    if (w->menu && !pfw_is_child(w))
      fill(screen, band.adjusted(0, 0, 0, config->menu_height) & clip, rgb_of(PF_COLOR_MENU));
    // The bars lie just outside the client area: with left 10 and width 100, right() is 109 and
    // the bar starts at 110.
    if (w->style & PF_WS_VSCROLL)
      fill(screen, QRect(client.right() + 1, client.top(), config->vscroll_width, client.height()) & clip,
           rgb_of(PF_COLOR_SCROLLBAR));
    if (w->style & PF_WS_HSCROLL)
      fill(screen, QRect(client.left(), client.bottom() + 1, client.width(), config->hscroll_height) & clip,
           rgb_of(PF_COLOR_SCROLLBAR));
  }
  QRect inside = client & clip;
  blit(screen, w->surface, client.topLeft(), inside);
  pf_caret_paint(&screen, w->hwnd, client.topLeft(), inside);
  // The list starts with the topmost child, so it is walked backwards.
  for (auto it = w->children.rbegin(); it != w->children.rend(); ++it)
    if ((*it)->style & PF_WS_VISIBLE) draw_window(screen, *it, inside);
}

}  // namespace

QImage kit_screen_image(void) {
  PfWindow *desktop = pfw_desktop();
  QImage screen(desktop->rect.right, desktop->rect.bottom, QImage::Format_RGB32);
  screen.fill(rgb_of(PF_COLOR_BACKGROUND));
  for (auto it = desktop->children.rbegin(); it != desktop->children.rend(); ++it)
    if ((*it)->style & PF_WS_VISIBLE) draw_window(screen, *it, screen.rect());
  pf_screen_overlay_apply(&screen);  // the XOR frames over everything, as the host shows them
  return screen;
}

std::string kit_write_screen_png(const std::string &name) {
  const char *folder = getenv("VARN_KIT_SCREEN_DIR");
  QString directory = folder && *folder ? QString::fromLocal8Bit(folder) : QStringLiteral("kit-screens");
  if (!QDir().mkpath(directory)) return "";
  QString path = directory + "/" + QString::fromStdString(name) + ".png";
  if (!kit_screen_image().save(path, "PNG")) return "";
  return path.toStdString();
}
