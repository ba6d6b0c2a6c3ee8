// The Qt host. The layer is the truth about every window: a presenter per layer window holds
// the Qt widgets that show it and is brought in line with the layer whenever the layer waits
// or pumps (and soon after any change while Qt runs a loop of its own). What the user does to
// the Qt windows (moving, sizing, activating, closing, the caption buttons) goes back to the
// layer as the window system's calls and messages, and the layer's answer is presented again.
#include "platform/host/host.h"

#include <QApplication>
#include <QBitmap>
#include <QCloseEvent>
#include <QIcon>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QStyleHints>
#include <QTimer>
#include <algorithm>
#include <climits>
#include <unordered_map>
#include <vector>

#include "platform/caret.h"
#include "platform/clipboard.h"
#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/cursor.h"
#include "platform/host/host_internal.h"
#include "platform/host/services.h"
#include "platform/mdi.h"
#include "platform/menu.h"
#include "platform/message.h"
#include "platform/metrics.h"
#include "platform/paint.h"
#include "platform/surface.h"
#include "platform/window.h"
#include "platform/window_focus.h"
#include "platform/window_menu.h"
#include "platform/window_pos.h"
#include "platform/window_scroll.h"
#include "platform/wndclass.h"

namespace {

enum Kind { TOP, MDI_CLIENT, MDI_CHILD, CHILD };

class SurfaceView;
class ClientArea;
class TopWindow;
class SubWindow;

struct Presenter {
  PF_HWND hwnd = nullptr;
  Kind kind = CHILD;
  QPointer<QWidget> outer;  // what is placed and shown
  QPointer<ClientArea> area;
  QPointer<SurfaceView> view;
  QPointer<QScrollBar> bars[2];  // SB_HORZ, SB_VERT
  QPointer<QMdiArea> mdi;        // an MDI client's area
  PF_HMENU menu_shown = nullptr;
  unsigned menu_generation = 0;
  bool menu_built = false;
};

struct HostState {
  bool installed = false;
  PF_WINDOW_OBSERVER previous_observer = nullptr;
  PF_WAIT_HOOK previous_wait = nullptr;
  PF_PUMP_HOOK previous_pump = nullptr;
  std::unordered_map<uintptr_t, Presenter *> presenters;
  int syncing = 0;    // applying the layer's state to Qt: Qt's echoes of it are not the user's
  int in_events = 0;  // inside Qt's event processing of a wait or a pump
  bool in_modal_pump = false;
  bool restack = true;  // the order of siblings changed
  PF_HWND active_shown = nullptr;
  // The caret as last presented, and its blink phase.
  unsigned caret_generation = ~0u;
  PF_HWND caret_window = nullptr;
  PF_RECT caret_area = {};
  bool caret_on = true;
  QTimer *blink = nullptr;
  QTimer *soon = nullptr;
  PF_HCURSOR cursor_shown = nullptr;
  bool cursor_known = false;
  QCursor cursor;
};

HostState &host() {
  static HostState *the_host = new HostState;
  return *the_host;
}

struct Syncing {
  Syncing() { host().syncing++; }
  ~Syncing() { host().syncing--; }
};

Presenter *presenter_of(PF_HWND hwnd) {
  auto found = host().presenters.find((uintptr_t)hwnd);
  return found == host().presenters.end() ? nullptr : found->second;
}

QRect to_qrect(const PF_RECT &r) { return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top); }

uint32_t style_of(PF_HWND hwnd) { return (uint32_t)pf_get_window_long(hwnd, PF_GWL_STYLE); }
uint32_t ex_style_of(PF_HWND hwnd) { return (uint32_t)pf_get_window_long(hwnd, PF_GWL_EXSTYLE); }

PF_POINT client_origin(PF_HWND hwnd) {
  PF_POINT origin = {0, 0};
  pf_client_to_screen(hwnd, &origin);
  return origin;
}

QSize client_size(PF_HWND hwnd) {
  PF_RECT client = {};
  pf_get_client_rect(hwnd, &client);
  return QSize(client.right, client.bottom);
}

void present_soon() {
  HostState &h = host();
  if (h.soon && !h.soon->isActive()) h.soon->start();
}

// --- widgets

// The client image of a window, with the caret and the screen's XOR overlay over it.
class SurfaceView : public QWidget {
 public:
  SurfaceView(PF_HWND hwnd, QWidget *parent) : QWidget(parent), hwnd_(hwnd) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
  }
  PF_HWND hwnd() const { return hwnd_; }

 protected:
  void paintEvent(QPaintEvent *event) override {
    QPainter painter(this);
    QImage *surface = pf_window_surface(hwnd_);
    QRect rect = event->rect();
    if (!surface) {
      painter.fillRect(rect, Qt::black);
      return;
    }
    QRect inside = rect & surface->rect();
    if (!inside.isEmpty()) {
      QImage part = surface->copy(inside);
      PF_POINT origin = client_origin(hwnd_);
      const QImage &overlay = *pf_screen_overlay();
      // The columns of the part that lie on the screen, found once: the loop over the pixels
      // then does nothing but the XOR, as a whole window is painted this way.
      int left = origin.x + inside.left(), top = origin.y + inside.top();
      int first = std::max(0, -left), end = std::min(part.width(), overlay.width() - left);
      for (int y = 0; y < part.height() && first < end; y++) {
        int screen_y = top + y;
        if (screen_y < 0 || screen_y >= overlay.height()) continue;
        uint32_t *row = (uint32_t *)part.scanLine(y);
        const uint32_t *xor_row = (const uint32_t *)overlay.constScanLine(screen_y);
        for (int x = first; x < end; x++) row[x] ^= xor_row[left + x] & 0xFFFFFF;
      }
      if (host().caret_on) pf_caret_paint(&part, hwnd_, -inside.topLeft(), part.rect());
      painter.drawImage(inside.topLeft(), part);
    }
    // A widget a little larger than the image while the two catch up.
    QRegion rest = QRegion(rect) - QRegion(inside);
    for (const QRect &piece : rest) painter.fillRect(piece, Qt::black);
  }
  void mouseMoveEvent(QMouseEvent *event) override { pf_host_mouse_event(hwnd_, event); }
  void mousePressEvent(QMouseEvent *event) override { pf_host_mouse_event(hwnd_, event); }
  void mouseReleaseEvent(QMouseEvent *event) override { pf_host_mouse_event(hwnd_, event); }
  void mouseDoubleClickEvent(QMouseEvent *event) override { pf_host_mouse_event(hwnd_, event); }
  void wheelEvent(QWheelEvent *event) override { pf_host_wheel_event(hwnd_, event); }
  void keyPressEvent(QKeyEvent *event) override { pf_host_key_event(event, true); }
  void keyReleaseEvent(QKeyEvent *event) override { pf_host_key_event(event, false); }
  // Tab belongs to the program, not to Qt's focus chain.
  bool focusNextPrevChild(bool) override { return false; }
  // Alt with a key comes to the program first: its windows' menu shortcuts come before the
  // mnemonics of Qt's menu bar, which the program opens itself for a key nobody took.
  bool event(QEvent *event) override {
    if (event->type() == QEvent::ShortcutOverride) {
      Qt::KeyboardModifiers modifiers = static_cast<QKeyEvent *>(event)->modifiers();
      if ((modifiers & Qt::AltModifier) && !(modifiers & Qt::ControlModifier)) {
        event->accept();
        return true;
      }
    }
    return QWidget::event(event);
  }

 private:
  PF_HWND hwnd_;
};

// Qt's own style (what a desktop without a theme of its own gets) draws a scroll bar's handle
// a shade lighter than its groove, which reads as the groove being the handle: there the
// handle takes the mid tone, so it stands out darker as the window system's thumbs do.
void mark_handle(QScrollBar *bar) {
  if (bar->style()->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) != 0) return;
  QPalette palette = bar->palette();
  palette.setColor(QPalette::Button, palette.color(QPalette::Mid));
  bar->setPalette(palette);
}

// The client image and the scroll bars beside it, laid out as the layer's insets have them.
class ClientArea : public QWidget {
 public:
  ClientArea(PF_HWND hwnd, QWidget *parent) : QWidget(parent) {
    view = new SurfaceView(hwnd, this);
    setFocusProxy(view);
    for (int bar = 0; bar < 2; bar++) {
      bars[bar] = new QScrollBar(bar == PF_SB_VERT ? Qt::Vertical : Qt::Horizontal, this);
      mark_handle(bars[bar]);
      bars[bar]->hide();
      bars[bar]->setFocusPolicy(Qt::NoFocus);
      connect_bar(hwnd, bar);
    }
  }
  SurfaceView *view;
  QScrollBar *bars[2];

  // Places the image and the bars; returns the size the area needs.
  QSize lay_out(PF_HWND hwnd) {
    QSize client = client_size(hwnd);
    uint32_t style = style_of(hwnd);
    const PF_SCREEN_CONFIG *screen = pf_metrics_config();
    int vertical = (style & PF_WS_VSCROLL) ? screen->vscroll_width : 0;
    int horizontal = (style & PF_WS_HSCROLL) ? screen->hscroll_height : 0;
    if (view->geometry() != QRect(QPoint(0, 0), client)) view->setGeometry(QRect(QPoint(0, 0), client));
    place_bar(PF_SB_VERT, vertical != 0, QRect(client.width(), 0, vertical, client.height()));
    place_bar(PF_SB_HORZ, horizontal != 0, QRect(0, client.height(), client.width(), horizontal));
    return QSize(client.width() + vertical, client.height() + horizontal);
  }

  void present_bars(PF_HWND hwnd) {
    for (int bar = 0; bar < 2; bar++) {
      const PF_SCROLLBAR *model = pf_window_scroll_bar(hwnd, bar);
      if (!model || !bars[bar]->isVisibleTo(this)) continue;
      QSignalBlocker quiet(bars[bar]);
      bars[bar]->setRange(model->min, pf_scrollbar_max_pos(model));
      bars[bar]->setPageStep(model->page > 0 ? (int)std::min<PF_UINT>(model->page, INT_MAX) : 1);
      bars[bar]->setSingleStep(1);
      bars[bar]->setSliderPosition(pf_scrollbar_thumb(model));
      bars[bar]->setEnabled(!model->disabled);
    }
  }

 private:
  void place_bar(int bar, bool shown, const QRect &where) {
    if (bars[bar]->geometry() != where) bars[bar]->setGeometry(where);
    if (bars[bar]->isVisibleTo(this) != shown) bars[bar]->setVisible(shown);
  }

  void connect_bar(PF_HWND hwnd, int bar) {
    QScrollBar *widget = bars[bar];
    QObject::connect(widget, &QAbstractSlider::actionTriggered, widget, [hwnd, bar, widget](int action) {
      PF_SCROLL_ACTION what;
      switch (action) {
        case QAbstractSlider::SliderSingleStepSub: what = PF_SCROLL_LINE_BACK; break;
        case QAbstractSlider::SliderSingleStepAdd: what = PF_SCROLL_LINE_FORWARD; break;
        case QAbstractSlider::SliderPageStepSub: what = PF_SCROLL_PAGE_BACK; break;
        case QAbstractSlider::SliderPageStepAdd: what = PF_SCROLL_PAGE_FORWARD; break;
        case QAbstractSlider::SliderToMinimum: what = PF_SCROLL_TO_START; break;
        case QAbstractSlider::SliderToMaximum: what = PF_SCROLL_TO_END; break;
        case QAbstractSlider::SliderMove: what = PF_SCROLL_DRAG; break;
        default: return;
      }
      pf_scroll_bar_user_action(hwnd, bar, what, widget->sliderPosition());
      // The bar shows what the window made of it, not what Qt would have done by itself.
      if (const PF_SCROLLBAR *model = pf_window_scroll_bar(hwnd, bar))
        widget->setSliderPosition(pf_scrollbar_thumb(model));
    });
    QObject::connect(widget, &QAbstractSlider::sliderReleased, widget, [hwnd, bar, widget] {
      pf_scroll_bar_user_action(hwnd, bar, PF_SCROLL_RELEASE, 0);
      if (const PF_SCROLLBAR *model = pf_window_scroll_bar(hwnd, bar)) {
        QSignalBlocker quiet(widget);
        widget->setSliderPosition(pf_scrollbar_thumb(model));
      }
    });
  }
};

// The layer's outer rectangle for a client rectangle (screen or parent coordinates) of a
// window, from the layer's own insets, so a move or size of the Qt window becomes one of the
// layer's window.
void user_placed(PF_HWND hwnd, QRect client) {
  PF_RECT rect = {client.left(), client.top(), client.left() + client.width(), client.top() + client.height()};
  PF_BOOL has_menu = pf_get_menu(hwnd) != nullptr;
  pf_adjust_window_rect_ex(&rect, style_of(hwnd), has_menu, ex_style_of(hwnd));
  PF_RECT now = {};
  pf_get_window_rect(hwnd, &now);
  if (pf_get_ancestor(hwnd, PF_GA_PARENT) != pf_get_desktop_window()) {
    PF_POINT corner = {now.left, now.top};
    pf_screen_to_client(pf_get_ancestor(hwnd, PF_GA_PARENT), &corner);
    now = {corner.x, corner.y, corner.x + now.right - now.left, corner.y + now.bottom - now.top};
  }
  if (now.left == rect.left && now.top == rect.top && now.right == rect.right && now.bottom == rect.bottom) return;
  pf_set_window_pos(hwnd, nullptr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                    PF_SWP_NOZORDER | PF_SWP_NOACTIVATE);
  present_soon();
}

// The active window as the user picks it; a disabled owner hands over to its enabled popup,
// as the window system does when a dialog is open.
void user_activated(PF_HWND hwnd) {
  if (!pf_is_window_enabled(hwnd)) {
    PF_HWND popup = pf_get_window(hwnd, PF_GW_ENABLEDPOPUP);
    if (popup && popup != hwnd) hwnd = popup;
  }
  if (pf_get_active_window() != hwnd && pf_is_window_enabled(hwnd)) pf_set_active_window(hwnd);
  host().active_shown = nullptr;  // shown again by the next presentation
  present_soon();
}

void user_system_command(PF_HWND hwnd, PF_UINT command) { pf_post_message(hwnd, PF_WM_SYSCOMMAND, command, 0); }

// What the user did to a window's state with the caption's or the desktop's buttons.
void user_state_changed(PF_HWND hwnd, const QWidget *widget) {
  if (widget->isMinimized() && !pf_is_iconic(hwnd))
    user_system_command(hwnd, PF_SC_MINIMIZE);
  else if (widget->isMaximized() && !pf_is_zoomed(hwnd))
    user_system_command(hwnd, PF_SC_MAXIMIZE);
  else if (!widget->isMinimized() && !widget->isMaximized() && (pf_is_iconic(hwnd) || pf_is_zoomed(hwnd)))
    user_system_command(hwnd, PF_SC_RESTORE);
}

// The client size in an area widget: the area less the room of its shown scroll bars.
QSize client_in_area(PF_HWND hwnd, const QWidget *area) {
  Presenter *p = presenter_of(hwnd);
  if (!p || !p->view) return QSize();
  QSize bars = area->size() - p->view->size();
  return area->size() - QSize(p->bars[PF_SB_VERT]->isVisibleTo(area) ? bars.width() : 0,
                              p->bars[PF_SB_HORZ]->isVisibleTo(area) ? bars.height() : 0);
}

// A Qt window that presents a layer window: the close box, moves, sizes, activation and state
// changes of the user go to the layer; those the host makes itself do not.
template <typename BASE>
class PresentingWindow : public BASE {
 public:
  template <typename... ARGS>
  explicit PresentingWindow(PF_HWND hwnd, ARGS... args) : BASE(args...), hwnd_(hwnd) {
    this->setAttribute(Qt::WA_DeleteOnClose, false);
  }

 protected:
  void closeEvent(QCloseEvent *event) override {
    // The program decides: the close box asks it, as the caption's close button does.
    event->ignore();
    user_system_command(hwnd_, PF_SC_CLOSE);
  }
  void moveEvent(QMoveEvent *event) override {
    BASE::moveEvent(event);
    if (!host().syncing && this->isVisible() && !this->isMinimized()) placed();
  }
  void resizeEvent(QResizeEvent *event) override {
    BASE::resizeEvent(event);
    if (!host().syncing && this->isVisible() && !this->isMinimized()) placed();
  }
  void changeEvent(QEvent *event) override {
    BASE::changeEvent(event);
    if (host().syncing) return;
    if (event->type() == QEvent::ActivationChange && this->isWindow() && this->isActiveWindow()) user_activated(hwnd_);
    if (event->type() == QEvent::WindowStateChange) user_state_changed(hwnd_, this);
  }
  // The Qt window was moved or sized by the user.
  virtual void placed() = 0;
  PF_HWND hwnd_;
};

class TopWindow : public PresentingWindow<QMainWindow> {
 public:
  TopWindow(PF_HWND hwnd, QWidget *parent, Qt::WindowFlags flags) : PresentingWindow(hwnd, parent, flags) {}

 protected:
  // A key that no widget inside took comes up here: the menu bar, which a tapped Alt gives the
  // keyboard, lets every key pass that does not walk it (Ctrl+Q among them). It is the
  // program's key, as it would be without the menu bar in between.
  void keyPressEvent(QKeyEvent *event) override { pf_host_key_event(event, true); }
  void keyReleaseEvent(QKeyEvent *event) override { pf_host_key_event(event, false); }

 private:
  void placed() override {
    QWidget *area = centralWidget();
    if (area) user_placed(hwnd_, QRect(area->mapToGlobal(QPoint(0, 0)), client_in_area(hwnd_, area)));
  }
};

class SubWindow : public PresentingWindow<QMdiSubWindow> {
 public:
  explicit SubWindow(PF_HWND hwnd) : PresentingWindow(hwnd) {}

 private:
  void placed() override {
    if (isMaximized() || !widget() || !mdiArea()) return;
    QPoint at = widget()->mapTo(mdiArea()->viewport(), QPoint(0, 0));
    user_placed(hwnd_, QRect(at, client_in_area(hwnd_, widget())));
  }
};

// Alt with a key while Qt's menu bar has the keyboard (after a menu was left with Escape, the
// bar keeps it): the key goes to the program first, as it does from a window, and the keyboard
// goes back to the window the layer has the focus in (the bar leaves its keyboard mode). The
// program opens the bar's menu itself when none of its windows takes the key.
class MenuBarKeys : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject *watched, QEvent *event) override {
    if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress)
      return QObject::eventFilter(watched, event);
    QKeyEvent *key = static_cast<QKeyEvent *>(event);
    bool alt = (key->modifiers() & Qt::AltModifier) && !(key->modifiers() & Qt::ControlModifier);
    if (!alt || key->key() == Qt::Key_Alt || key->key() == Qt::Key_Meta) return QObject::eventFilter(watched, event);
    event->accept();
    if (event->type() == QEvent::KeyPress) {
      Presenter *focus = presenter_of(pf_get_focus());
      if (focus && focus->view) focus->view->setFocus(Qt::OtherFocusReason);
      pf_host_key_event(key, true);
    }
    return true;
  }
};

// --- presenters

QWidget *client_parent_of(Presenter *parent) {
  if (!parent) return nullptr;
  if (parent->kind == MDI_CLIENT) return parent->mdi ? parent->mdi->viewport() : nullptr;
  return parent->view;
}

bool is_mdi_client(PF_HWND hwnd) {
  char name[16] = "";
  pf_get_class_name(hwnd, name, sizeof name);
  return QByteArray(name).compare("MDICLIENT", Qt::CaseInsensitive) == 0;
}

void make_presenter(PF_HWND hwnd) {
  HostState &h = host();
  if (presenter_of(hwnd)) return;
  PF_HWND parent = pf_get_ancestor(hwnd, PF_GA_PARENT);
  bool top = !parent || parent == pf_get_desktop_window();
  Presenter *p = new Presenter;
  p->hwnd = hwnd;
  Syncing quiet;
  if (top) {
    p->kind = TOP;
    uint32_t style = style_of(hwnd), ex_style = ex_style_of(hwnd);
    Presenter *owner = presenter_of(pf_get_window(hwnd, PF_GW_OWNER));
    QWidget *owner_widget = owner && owner->kind == TOP ? owner->outer.data() : nullptr;
    Qt::WindowFlags flags = owner_widget ? Qt::Dialog : Qt::Window;
    if ((style & PF_WS_CAPTION) != PF_WS_CAPTION) flags |= Qt::FramelessWindowHint;
    if (ex_style & PF_WS_EX_TOPMOST) flags |= Qt::WindowStaysOnTopHint;
    TopWindow *window = new TopWindow(hwnd, owner_widget, flags);
    p->area = new ClientArea(hwnd, window);
    window->setCentralWidget(p->area);
    window->menuBar()->hide();
    window->menuBar()->installEventFilter(new MenuBarKeys(window->menuBar()));
    p->outer = window;
  } else {
    Presenter *above = presenter_of(parent);
    QWidget *holder = client_parent_of(above);
    if (is_mdi_client(hwnd)) {
      p->kind = MDI_CLIENT;
      QMdiArea *mdi = new QMdiArea(holder);
      mdi->setFrameShape(QFrame::NoFrame);
      mdi->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
      mdi->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
      PF_COLORREF workspace = pf_get_sys_color(PF_COLOR_APPWORKSPACE);
      mdi->setBackground(QColor(pf_red(workspace), pf_green(workspace), pf_blue(workspace)));
      QObject::connect(mdi, &QMdiArea::subWindowActivated, mdi, [hwnd](QMdiSubWindow *sub) {
        if (host().syncing || !sub) return;
        for (auto &entry : host().presenters)
          if (entry.second->outer == sub) {
            PF_HWND child = entry.second->hwnd;
            if ((PF_HWND)pf_send_message(hwnd, PF_WM_MDIGETACTIVE, 0, 0) != child)
              pf_send_message(hwnd, PF_WM_MDIACTIVATE, (PF_WPARAM)child, 0);
            present_soon();
          }
      });
      p->mdi = mdi;
      p->outer = mdi;
    } else if (above && above->kind == MDI_CLIENT && (ex_style_of(hwnd) & PF_WS_EX_MDICHILD) && above->mdi) {
      p->kind = MDI_CHILD;
      SubWindow *sub = new SubWindow(hwnd);
      // No toolkit logo in the caption: the program's windows have no icon of their own there.
      QPixmap blank(16, 16);
      blank.fill(Qt::transparent);
      sub->setWindowIcon(QIcon(blank));
      p->area = new ClientArea(hwnd, sub);
      sub->setWidget(p->area);
      sub->setOption(QMdiSubWindow::RubberBandMove, false);
      above->mdi->addSubWindow(sub);
      p->outer = sub;
    } else {
      // A plain child: over its parent's image, or in an MDI client behind its children.
      p->kind = CHILD;
      p->area = new ClientArea(hwnd, holder);
      p->outer = p->area;
    }
    if (p->outer) p->outer->hide();
  }
  if (p->area) {
    p->view = p->area->view;
    p->bars[0] = p->area->bars[0];
    p->bars[1] = p->area->bars[1];
    if (h.cursor_known) p->view->setCursor(h.cursor);
  }
  h.presenters[(uintptr_t)hwnd] = p;
  h.restack = true;
  present_soon();
}

void drop_presenter(PF_HWND hwnd) {
  HostState &h = host();
  Presenter *p = presenter_of(hwnd);
  if (!p) return;
  h.presenters.erase((uintptr_t)hwnd);
  if (h.active_shown == hwnd) h.active_shown = nullptr;
  if (h.caret_window == hwnd) h.caret_window = nullptr;
  Syncing quiet;
  if (p->outer) {
    p->outer->hide();
    p->outer->deleteLater();
  }
  delete p;
}

// Where the outer widget goes: for a top-level window the screen rectangle of its client area
// with the menu bar above it; otherwise the client area in the coordinates of the widget that
// holds it; both with the room of the shown scroll bars.
void present_geometry(Presenter *p) {
  PF_HWND hwnd = p->hwnd;
  QSize need = p->area ? p->area->lay_out(hwnd) : client_size(hwnd);
  PF_POINT origin = client_origin(hwnd);
  switch (p->kind) {
    case TOP: {
      TopWindow *window = static_cast<TopWindow *>(p->outer.data());
      int menu = window->menuBar()->isVisibleTo(window) ? window->menuBar()->sizeHint().height() : 0;
      QRect want(origin.x, origin.y - menu, need.width(), need.height() + menu);
      if (pf_is_iconic(hwnd) || pf_is_zoomed(hwnd)) break;
      if (window->geometry() != want) window->setGeometry(want);
      break;
    }
    case MDI_CHILD: {
      SubWindow *sub = static_cast<SubWindow *>(p->outer.data());
      if (pf_is_iconic(hwnd) || pf_is_zoomed(hwnd) || !sub->mdiArea()) break;
      PF_POINT parent = client_origin(pf_get_ancestor(hwnd, PF_GA_PARENT));
      QMargins frame = sub->contentsMargins();
      QRect want(origin.x - parent.x - frame.left(), origin.y - parent.y - frame.top(),
                 need.width() + frame.left() + frame.right(), need.height() + frame.top() + frame.bottom());
      if (sub->geometry() != want) sub->setGeometry(want);
      break;
    }
    case MDI_CLIENT:
    case CHILD: {
      PF_POINT parent = client_origin(pf_get_ancestor(hwnd, PF_GA_PARENT));
      QRect want(origin.x - parent.x, origin.y - parent.y, need.width(), need.height());
      if (p->outer && p->outer->geometry() != want) p->outer->setGeometry(want);
      break;
    }
  }
}

void present_state(Presenter *p) {
  PF_HWND hwnd = p->hwnd;
  QWidget *outer = p->outer;
  if (!outer) return;
  bool visible = style_of(hwnd) & PF_WS_VISIBLE;
  if (!visible) {
    if (outer->isVisibleTo(outer->parentWidget())) outer->hide();
    if (p->kind == TOP && outer->isVisible()) outer->hide();
    return;
  }
  if (p->kind == TOP || p->kind == MDI_CHILD) {
    bool iconic = pf_is_iconic(hwnd), zoomed = pf_is_zoomed(hwnd);
    if (iconic && !outer->isMinimized())
      outer->showMinimized();
    else if (zoomed && !iconic && !outer->isMaximized())
      outer->showMaximized();
    else if (!iconic && !zoomed && (outer->isMinimized() || outer->isMaximized() || !outer->isVisible()))
      outer->showNormal();
    else if (!outer->isVisible())
      outer->show();
    char text[512];
    pf_get_window_text(hwnd, text, sizeof text);
    QString title = pf_ansi_to_qstring(text);
    if (outer->windowTitle() != title) outer->setWindowTitle(title);
  } else if (!outer->isVisibleTo(outer->parentWidget())) {
    outer->show();
  }
}

void present_menu(Presenter *p) {
  if (p->kind != TOP || pf_host_menu_open()) return;
  TopWindow *window = static_cast<TopWindow *>(p->outer.data());
  PF_HMENU menu = pf_get_menu(p->hwnd);
  if (!pf_is_menu(menu)) menu = nullptr;
  if (p->menu_built && menu == p->menu_shown && pf_menu_generation() == p->menu_generation) return;
  pf_host_menu_bar_fill(window->menuBar(), menu, p->hwnd);
  window->menuBar()->setVisible(menu != nullptr);
  p->menu_shown = menu;
  p->menu_generation = pf_menu_generation();
  p->menu_built = true;
}

// Siblings in the layer's z-order, the top one last raised; an MDI client's plain children
// (the desktop window) stay behind its MDI children.
void restack(PF_HWND parent) {
  std::vector<PF_HWND> children;
  for (PF_HWND child = pf_get_window(parent, PF_GW_CHILD); child; child = pf_get_window(child, PF_GW_HWNDNEXT))
    children.push_back(child);
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    Presenter *p = presenter_of(*it);
    if (p && p->outer) p->outer->raise();
    if (p) restack(p->hwnd);
  }
  Presenter *holder = presenter_of(parent);
  if (holder && holder->kind == MDI_CLIENT)
    for (PF_HWND child : children) {
      Presenter *p = presenter_of(child);
      if (p && p->kind == CHILD && p->outer) p->outer->lower();
    }
}

void present_activation() {
  HostState &h = host();
  PF_HWND active = pf_get_active_window();
  Presenter *p = presenter_of(active);
  if (p && p->kind == TOP && p->outer && p->outer->isVisible() && h.active_shown != active) {
    p->outer->raise();
    p->outer->activateWindow();
    h.active_shown = active;
  }
  for (auto &entry : h.presenters) {
    Presenter *client = entry.second;
    if (client->kind != MDI_CLIENT || !client->mdi) continue;
    Presenter *child = presenter_of((PF_HWND)pf_send_message(client->hwnd, PF_WM_MDIGETACTIVE, 0, 0));
    QMdiSubWindow *sub =
        child && child->kind == MDI_CHILD ? static_cast<QMdiSubWindow *>(child->outer.data()) : nullptr;
    if (sub && client->mdi->activeSubWindow() != sub) client->mdi->setActiveSubWindow(sub);
  }
}

// A monochrome image of the layer (index 1 set) as a Qt bitmap, where color1 (black) is a set
// bit: without a colour table of its own the conversion takes index 0 for black and inverts.
QBitmap qt_bitmap(const QImage &image) {
  QImage copy = image.convertToFormat(QImage::Format_Mono);
  copy.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
  return QBitmap::fromImage(copy);
}

QCursor qt_cursor(PF_HCURSOR cursor) {
  PF_CURSOR_SHAPE shape;
  if (!cursor || !pf_cursor_shape(cursor, &shape)) return QCursor(Qt::BlankCursor);
  switch (shape.system_shape) {
    case PF_IDC_WAIT: return QCursor(Qt::WaitCursor);
    case PF_IDC_UPARROW: return QCursor(Qt::UpArrowCursor);
    case PF_IDC_SIZENWSE: return QCursor(Qt::SizeFDiagCursor);
    case PF_IDC_SIZENESW: return QCursor(Qt::SizeBDiagCursor);
    case PF_IDC_SIZEWE: return QCursor(Qt::SizeHorCursor);
    case PF_IDC_SIZENS: return QCursor(Qt::SizeVerCursor);
    case 0: return QCursor(qt_bitmap(shape.bitmap), qt_bitmap(shape.mask), shape.hot_x, shape.hot_y);
    default: return QCursor(Qt::ArrowCursor);
  }
}

void present_cursor() {
  HostState &h = host();
  PF_HCURSOR cursor = pf_get_cursor();
  if (h.cursor_known && cursor == h.cursor_shown) return;
  h.cursor = qt_cursor(cursor);
  h.cursor_shown = cursor;
  h.cursor_known = true;
  for (auto &entry : h.presenters)
    if (entry.second->view) entry.second->view->setCursor(h.cursor);
}

void update_caret_area(PF_HWND hwnd, const PF_RECT &area) {
  Presenter *p = presenter_of(hwnd);
  if (p && p->view) p->view->update(to_qrect(area));
}

void present_caret() {
  HostState &h = host();
  if (pf_caret_generation() == h.caret_generation) return;
  h.caret_generation = pf_caret_generation();
  if (h.caret_window) update_caret_area(h.caret_window, h.caret_area);
  PF_RECT area = {};
  h.caret_window = pf_caret_shown_in(&area);
  h.caret_area = area;
  // A caret that moved shows at once and blinks from there.
  h.caret_on = true;
  if (h.blink) h.blink->start();
  if (h.caret_window) update_caret_area(h.caret_window, area);
}

void blink_caret() {
  HostState &h = host();
  h.caret_on = !h.caret_on;
  if (h.caret_window) update_caret_area(h.caret_window, h.caret_area);
}

void present_overlay() {
  QRegion changed = pf_screen_overlay_take_changed();
  if (changed.isEmpty()) return;
  for (auto &entry : host().presenters) {
    Presenter *p = entry.second;
    if (!p->view || !p->view->isVisible()) continue;
    PF_POINT origin = client_origin(p->hwnd);
    QRegion mine = changed.translated(-origin.x, -origin.y) & QRegion(p->view->rect());
    if (!mine.isEmpty()) p->view->update(mine);
  }
}

void present_all() {
  HostState &h = host();
  Syncing quiet;
  std::vector<Presenter *> all;
  for (auto &entry : h.presenters) all.push_back(entry.second);
  // Parents before their children, so a child is placed in a widget that is placed already.
  std::stable_sort(all.begin(), all.end(), [](const Presenter *a, const Presenter *b) {
    auto depth = [](PF_HWND hwnd) {
      int d = 0;
      for (PF_HWND up = pf_get_ancestor(hwnd, PF_GA_PARENT); up && up != pf_get_desktop_window();
           up = pf_get_ancestor(up, PF_GA_PARENT))
        d++;
      return d;
    };
    return depth(a->hwnd) < depth(b->hwnd);
  });
  for (Presenter *p : all) {
    if (!pf_is_window(p->hwnd)) continue;
    present_menu(p);
    present_geometry(p);
    if (p->area) p->area->present_bars(p->hwnd);
    present_state(p);
  }
  if (h.restack) {
    h.restack = false;
    for (Presenter *p : all)
      if (p->kind == TOP) restack(p->hwnd);
  }
  present_activation();
  present_cursor();
  present_caret();
  present_overlay();
}

// --- the layer's hooks

void observe(PF_HWND hwnd, PF_WINDOW_EVENT event, const PF_RECT *rect) {
  HostState &h = host();
  switch (event) {
    case PF_WINDOW_CREATED: make_presenter(hwnd); break;
    case PF_WINDOW_DESTROYED: drop_presenter(hwnd); break;
    case PF_WINDOW_SURFACE:
      if (Presenter *p = presenter_of(hwnd))
        if (p->view) p->view->update(rect ? to_qrect(*rect) : p->view->rect());
      break;
    case PF_WINDOW_ZORDER:
    case PF_WINDOW_SHOWN:
      h.restack = true;
      present_soon();
      break;
    case PF_WINDOW_ACTIVATION:
      h.active_shown = nullptr;
      present_soon();
      break;
    default: present_soon(); break;
  }
  if (h.previous_observer) h.previous_observer(hwnd, event, rect);
}

int wait_for_input(int64_t deadline, int) {
  HostState &h = host();
  present_all();
  if (QCoreApplication::closingDown()) return 0;
  // Without a window and a timer nothing can ever come.
  if (h.presenters.empty() && deadline < 0) return 0;
  QTimer wake;
  if (deadline >= 0) {
    int64_t wait = std::max<int64_t>(deadline - pf_clock_now(), 0);
    wake.setSingleShot(true);
    wake.start((int)std::min<int64_t>(wait, INT_MAX));
  }
  h.in_events++;
  QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
  h.in_events--;
  pf_host_sync_buttons();
  return 1;
}

void pump_input() {
  HostState &h = host();
  // Inside Qt's own handling of an event, or inside the modal pump, Qt is busy already.
  if (h.in_events || h.in_modal_pump) return;
  present_all();
  h.in_events++;
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  h.in_events--;
  pf_host_sync_buttons();
}

// While a Qt dialog or menu runs its loop: the layer's waiting messages (paint, timers,
// posted ones) go on being dispatched. A pending quit is left for the program's own loops.
void modal_pump() {
  HostState &h = host();
  if (h.in_modal_pump) return;
  h.in_modal_pump = true;
  present_all();
  PF_MSG msg;
  for (int n = 0; n < 200 && pf_peek_message(&msg, nullptr, 0, 0, PF_PM_REMOVE); n++) {
    if (msg.message == PF_WM_QUIT) break;
    pf_translate_message(&msg);
    pf_dispatch_message(&msg);
  }
  h.in_modal_pump = false;
}

PF_BOOL present_existing(PF_HWND hwnd, PF_LPARAM) {
  make_presenter(hwnd);
  pf_enum_child_windows(
      hwnd,
      [](PF_HWND child, PF_LPARAM) -> PF_BOOL {
        make_presenter(child);
        return 1;
      },
      0);
  return 1;
}

}  // namespace

void pf_host_install(void) {
  HostState &h = host();
  if (h.installed) return;
  h.installed = true;
  QApplication::setQuitOnLastWindowClosed(false);
  if (QScreen *screen = QGuiApplication::primaryScreen()) {
    PF_SCREEN_CONFIG config = *pf_metrics_config();
    config.width = screen->geometry().width();
    config.height = screen->geometry().height();
    config.dpi = (int)(screen->logicalDotsPerInchY() + 0.5);
    // Double clicks as the desktop counts them, in time and in distance.
    const QStyleHints *hints = QGuiApplication::styleHints();
    if (hints->mouseDoubleClickInterval() > 0) config.double_click_time = hints->mouseDoubleClickInterval();
    if (hints->mouseDoubleClickDistance() > 0)
      config.double_click_width = config.double_click_height = 2 * hints->mouseDoubleClickDistance();
    pf_metrics_configure(&config);
  }
  pf_paint_install_hooks();
  pf_host_install_services();
  pf_host_set_modal_pump(modal_pump);
  h.previous_observer = pf_set_window_observer(observe);
  h.previous_wait = pf_set_wait_hook(wait_for_input);
  h.previous_pump = pf_set_pump_hook(pump_input);
  h.blink = new QTimer(qApp);
  h.blink->setInterval((int)pf_get_caret_blink_time());
  QObject::connect(h.blink, &QTimer::timeout, blink_caret);
  h.blink->start();
  h.soon = new QTimer(qApp);
  h.soon->setSingleShot(true);
  h.soon->setInterval(0);
  QObject::connect(h.soon, &QTimer::timeout, [] {
    if (!host().in_modal_pump) present_all();
  });
  pf_host_input_reset();
  pf_enum_windows(present_existing, 0);
  present_all();
}

void pf_host_uninstall(void) {
  HostState &h = host();
  if (!h.installed) return;
  pf_set_window_observer(h.previous_observer);
  pf_set_wait_hook(h.previous_wait);
  pf_set_pump_hook(h.previous_pump);
  pf_host_set_modal_pump(nullptr);
  pf_provider_set(nullptr);
  pf_clipboard_set_host(nullptr);
  std::vector<PF_HWND> windows;
  for (auto &entry : h.presenters) windows.push_back(entry.second->hwnd);
  for (PF_HWND hwnd : windows) drop_presenter(hwnd);
  delete h.blink;
  delete h.soon;
  h = HostState();
}

void pf_host_present(void) { present_all(); }

QWidget *pf_host_client_widget(PF_HWND hwnd) {
  Presenter *p = presenter_of(hwnd);
  return p ? p->view.data() : nullptr;
}

QWidget *pf_host_outer_widget(PF_HWND hwnd) {
  Presenter *p = presenter_of(hwnd);
  return p ? p->outer.data() : nullptr;
}

QMenuBar *pf_host_menu_bar(PF_HWND hwnd) {
  Presenter *p = presenter_of(hwnd);
  if (!p || p->kind != TOP || !p->outer) return nullptr;
  return static_cast<QMainWindow *>(p->outer.data())->menuBar();
}

QScrollBar *pf_host_scroll_bar(PF_HWND hwnd, int bar) {
  Presenter *p = presenter_of(hwnd);
  if (!p || (bar != PF_SB_HORZ && bar != PF_SB_VERT)) return nullptr;
  return p->bars[bar].data();
}
