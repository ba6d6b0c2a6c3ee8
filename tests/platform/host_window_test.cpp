// The Qt host on Qt's offscreen platform: the frame as a main window with an MDI area, the
// desktop behind the MDI children and their pixels on screen, the menu bar from the menu model
// (Alt keys come to the program before its mnemonics),
// scroll bars that send the scroll codes, the caret, the layer's wait in Qt's loop, a layer
// timer that keeps running under a modal Qt dialog, and the user's moves and closes.
#include <QFileDialog>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <cstring>

#include "host_fixture.h"
#include "platform/caret.h"
#include "platform/commdlg.h"
#include "platform/cursor.h"
#include "platform/dc.h"
#include "platform/draw.h"
#include "platform/gdiobj.h"
#include "platform/keys.h"
#include "platform/mdi.h"
#include "platform/menu.h"
#include "platform/paint.h"
#include "platform/surface.h"
#include "platform/window_menu.h"
#include "platform/window_scroll.h"

namespace {

const QRgb PATTERN_A = qRgb(255, 0, 255);
const QRgb PATTERN_B = qRgb(0, 255, 255);

// A checkerboard of 8 x 8 squares in the two colours, painted through the layer's drawing.
PF_LRESULT pattern_proc(PF_HWND hwnd, PF_UINT message, PF_WPARAM wParam, PF_LPARAM lParam) {
  if (message == PF_WM_PAINT) {
    PF_PAINTSTRUCT paint;
    PF_HDC hdc = pf_begin_paint(hwnd, &paint);
    PF_RECT client;
    pf_get_client_rect(hwnd, &client);
    PF_HBRUSH brushes[2] = {pf_create_solid_brush(pf_rgb(255, 0, 255)), pf_create_solid_brush(pf_rgb(0, 255, 255))};
    for (int y = 0; y < client.bottom; y += 8)
      for (int x = 0; x < client.right; x += 8) {
        PF_RECT square = {x, y, x + 8, y + 8};
        pf_fill_rect(hdc, &square, brushes[(x / 8 + y / 8) % 2]);
      }
    pf_delete_object((PF_HGDIOBJ)brushes[0]);
    pf_delete_object((PF_HGDIOBJ)brushes[1]);
    pf_end_paint(hwnd, &paint);
    return 0;
  }
  return pf_def_mdi_child_proc(hwnd, message, wParam, lParam);
}

PF_HWND mdi_client_of_frame = nullptr;

PF_LRESULT frame_proc(PF_HWND hwnd, PF_UINT message, PF_WPARAM wParam, PF_LPARAM lParam) {
  host_seen().push_back({hwnd, message, wParam, lParam});
  return pf_def_frame_proc(hwnd, mdi_client_of_frame, message, wParam, lParam);
}

class Host : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    PF_WNDCLASS wndclass = {};
    wndclass.lpfnWndProc = pattern_proc;
    wndclass.lpszClassName = "HostPattern";
    pf_register_class(&wndclass);
    wndclass.lpfnWndProc = frame_proc;
    wndclass.lpszClassName = "HostFrame";
    pf_register_class(&wndclass);
  }
  // A frame with an MDI client, a desktop window filling the client and one MDI child.
  void make_frame() {
    frame = make(PF_WS_OVERLAPPEDWINDOW | PF_WS_VISIBLE, 40, 30, 640, 480, nullptr, "HostFrame");
    PF_CLIENTCREATESTRUCT ccs = {nullptr, 100};
    mdi_client_of_frame = client =
        pf_create_window_ex(0, "MDICLIENT", nullptr, PF_WS_CHILD | PF_WS_CLIPCHILDREN | PF_WS_VISIBLE, 0, 0, 0, 0,
                            frame, nullptr, nullptr, &ccs);
    PF_RECT inside;
    pf_get_client_rect(frame, &inside);
    pf_send_message(frame, PF_WM_SIZE, PF_SIZE_RESTORED, pf_make_lparam(inside.right, inside.bottom));
    PF_RECT area;
    pf_get_client_rect(client, &area);
    desktop = make(PF_WS_CHILD | PF_WS_VISIBLE | PF_WS_CLIPSIBLINGS, 0, 0, area.right, area.bottom, client);
    PF_MDICREATESTRUCT mcs = {"HostPattern", "Pattern", nullptr, 20, 16, 200, 150, 0, 0};
    child = (PF_HWND)pf_send_message(client, PF_WM_MDICREATE, 0, (PF_LPARAM)&mcs);
    settle();
  }
  PF_HWND frame = nullptr, client = nullptr, desktop = nullptr, child = nullptr;
};

TEST_F(Host, TheFrameIsAMainWindowWithTheDesktopBehindTheMdiChildren) {
  make_frame();
  ASSERT_NE(child, nullptr);
  QMainWindow *main = qobject_cast<QMainWindow *>(pf_host_outer_widget(frame));
  QMdiArea *area = qobject_cast<QMdiArea *>(pf_host_outer_widget(client));
  QMdiSubWindow *sub = qobject_cast<QMdiSubWindow *>(pf_host_outer_widget(child));
  QWidget *desk = pf_host_outer_widget(desktop);
  ASSERT_TRUE(main && area && sub && desk);
  EXPECT_TRUE(area->subWindowList().contains(sub));
  EXPECT_EQ(desk->parentWidget(), area->viewport()) << "the desktop lives in the MDI area, not as a child";
  QObjectList stack = area->viewport()->children();
  EXPECT_LT(stack.indexOf(desk), stack.indexOf(sub)) << "the desktop stays behind the MDI children";
  EXPECT_TRUE(sub->isVisible());
  EXPECT_EQ(sub->windowTitle(), QStringLiteral("Pattern"));

  // The child's pixels as the screen shows them, through the frame's window.
  QWidget *view = pf_host_client_widget(child);
  QImage shown = main->grab().toImage();
  QPoint at = view->mapTo(main, QPoint(0, 0));
  PF_RECT child_client;
  pf_get_client_rect(child, &child_client);
  EXPECT_EQ(view->size(), QSize(child_client.right, child_client.bottom));
  EXPECT_EQ(shown.pixel(at + QPoint(1, 1)), PATTERN_A);
  EXPECT_EQ(shown.pixel(at + QPoint(9, 1)), PATTERN_B);
  EXPECT_EQ(shown.pixel(at + QPoint(9, 9)), PATTERN_A);
  // The client widget sits where the layer has the child's client area.
  PF_POINT layer = {0, 0};
  pf_client_to_screen(child, &layer);
  EXPECT_EQ(view->mapToGlobal(QPoint(0, 0)), QPoint(layer.x, layer.y));
}

TEST_F(Host, TheMenuModelIsTheMenuBarAndAChoicePostsItsCommand) {
  make_frame();
  PF_HMENU bar = pf_create_menu(), file = pf_create_popup_menu(), edit = pf_create_popup_menu();
  pf_append_menu(file, PF_MF_STRING, 101, "&Open...\tCtrl+O");
  pf_append_menu(file, PF_MF_SEPARATOR, 0, nullptr);
  pf_append_menu(file, PF_MF_STRING | PF_MF_CHECKED | PF_MF_GRAYED | PF_MF_DISABLED, 102, "&Save");
  pf_append_menu(file, PF_MF_STRING, 103, "Copy && Paste");
  pf_append_menu(edit, PF_MF_STRING, 201, "&Undo");
  pf_append_menu(bar, PF_MF_POPUP, pf_handle_value(file), "&File");
  pf_append_menu(bar, PF_MF_POPUP | PF_MF_GRAYED, pf_handle_value(edit), "&Edit");
  ASSERT_TRUE(pf_set_menu(frame, bar));
  settle();
  QMenuBar *menu_bar = pf_host_menu_bar(frame);
  ASSERT_NE(menu_bar, nullptr);
  EXPECT_TRUE(menu_bar->isVisible());
  QList<QAction *> titles = menu_bar->actions();
  ASSERT_EQ(titles.size(), 2);
  EXPECT_EQ(titles[0]->text(), QStringLiteral("&File"));
  EXPECT_EQ(QKeySequence::mnemonic(titles[0]->text()), QKeySequence(Qt::ALT | Qt::Key_F));
  EXPECT_FALSE(titles[1]->isEnabled()) << "a greyed title";
  QList<QAction *> items = titles[0]->menu()->actions();
  ASSERT_EQ(items.size(), 4);
  EXPECT_EQ(items[0]->text(), QStringLiteral("&Open...\tCtrl+O")) << "the shortcut text after the tab";
  EXPECT_TRUE(items[1]->isSeparator());
  EXPECT_TRUE(items[2]->isCheckable() && items[2]->isChecked());
  EXPECT_FALSE(items[2]->isEnabled());
  EXPECT_EQ(items[3]->text(), QStringLiteral("Copy && Paste"));

  host_seen().clear();
  items[0]->trigger();
  items[2]->trigger();
  settle();
  std::vector<HostSeen> commands = seen(frame, PF_WM_COMMAND);
  ASSERT_EQ(commands.size(), 1u) << "the disabled item posts nothing";
  EXPECT_EQ(commands[0].wParam, 101u);

  // A change of the model shows in the menu bar.
  pf_enable_menu_item(bar, 102, PF_MF_ENABLED);
  pf_check_menu_item(bar, 102, PF_MF_UNCHECKED);
  settle();
  QAction *save = pf_host_menu_bar(frame)->actions()[0]->menu()->actions()[2];
  EXPECT_TRUE(save->isEnabled());
  EXPECT_FALSE(save->isChecked());
}

// A popup's state carries its item count in the high byte, where other items keep the separator
// bit: popups of 8 to 15 items (and every count with that bit) are menus all the same.
TEST_F(Host, PopupsOfEveryItemCountAreMenus) {
  make_frame();
  PF_HMENU bar = pf_create_menu();
  const int counts[] = {1, 8, 14, 15, 20, 24};
  for (int count : counts) {
    PF_HMENU popup = pf_create_popup_menu();
    for (int i = 0; i < count; i++) pf_append_menu(popup, PF_MF_STRING, (uintptr_t)(100 * count + i), "item");
    pf_append_menu(bar, PF_MF_POPUP, pf_handle_value(popup), ("&" + std::to_string(count)).c_str());
  }
  ASSERT_TRUE(pf_set_menu(frame, bar));
  settle();
  QList<QAction *> titles = pf_host_menu_bar(frame)->actions();
  ASSERT_EQ(titles.size(), 6);
  for (int i = 0; i < 6; i++) {
    ASSERT_NE(titles[i]->menu(), nullptr) << counts[i] << " items";
    EXPECT_EQ(titles[i]->menu()->actions().size(), counts[i]);
  }
}

// Alt with a key comes to the program before Qt's menu bar: a window's widget claims it from the
// shortcuts, and so does the menu bar while it has the keyboard (which then goes back to the
// window the layer has the focus in). The program opens a title by its mnemonic itself.
TEST_F(Host, AltKeysComeToTheProgramBeforeTheMenuBarsMnemonics) {
  make_frame();
  PF_HMENU bar = pf_create_menu(), file = pf_create_popup_menu(), options = pf_create_popup_menu();
  pf_append_menu(file, PF_MF_STRING, 101, "&Open");
  pf_append_menu(options, PF_MF_STRING, 201, "&Snap");
  pf_append_menu(bar, PF_MF_POPUP, pf_handle_value(file), "&File");
  pf_append_menu(bar, PF_MF_POPUP, pf_handle_value(options), "&Options");
  ASSERT_TRUE(pf_set_menu(frame, bar));
  pf_set_focus(desktop);
  settle();
  QWidget *view = pf_host_client_widget(desktop);
  QMenuBar *menu_bar = pf_host_menu_bar(frame);
  ASSERT_TRUE(view && menu_bar);
  auto claimed = [](QWidget *widget, Qt::KeyboardModifiers modifiers) {
    QKeyEvent override(QEvent::ShortcutOverride, Qt::Key_O, modifiers, QStringLiteral("o"));
    override.ignore();
    QApplication::sendEvent(widget, &override);
    return override.isAccepted();
  };
  EXPECT_TRUE(claimed(view, Qt::AltModifier));
  EXPECT_FALSE(claimed(view, Qt::ControlModifier)) << "other shortcuts stay Qt's";
  EXPECT_TRUE(claimed(menu_bar, Qt::AltModifier));
  EXPECT_FALSE(claimed(menu_bar, Qt::NoModifier)) << "the bar's own keys stay its own";

  // Alt+O at the bar reaches the window with the layer's focus, which gets the keyboard back;
  // nobody takes it, so its character opens the title of its mnemonic.
  menu_bar->setFocus(Qt::MenuBarFocusReason);
  host_seen().clear();
  QKeyEvent press(QEvent::KeyPress, Qt::Key_O, Qt::AltModifier, 24 + 8, 0, 0, QStringLiteral("o"));
  QApplication::sendEvent(menu_bar, &press);
  settle();
  // Alt first: its press went to the bar, and the layer learns of it with the O.
  std::vector<HostSeen> downs = seen(desktop, PF_WM_SYSKEYDOWN);
  ASSERT_EQ(downs.size(), 2u);
  EXPECT_EQ(downs[0].wParam, (PF_WPARAM)PF_VK_MENU);
  EXPECT_EQ(downs[1].wParam, (PF_WPARAM)'O');
  EXPECT_EQ(seen(desktop, PF_WM_SYSCHAR).size(), 1u);
  EXPECT_NE(QApplication::focusWidget(), menu_bar);
  QWidget *open = QApplication::activePopupWidget();
  ASSERT_NE(open, nullptr);
  EXPECT_EQ(open, menu_bar->actions()[1]->menu());
  open->close();
  settle();
}

// The slider's handle of a scroll bar, where the bar's own style puts it.
QRect handle_of(QScrollBar *bar, QStyle::SubControl part) {
  QStyleOptionSlider option;
  option.initFrom(bar);
  option.subControls = QStyle::SC_All;
  option.orientation = bar->orientation();
  option.minimum = bar->minimum();
  option.maximum = bar->maximum();
  option.sliderPosition = bar->sliderPosition();
  option.sliderValue = bar->value();
  option.singleStep = bar->singleStep();
  option.pageStep = bar->pageStep();
  if (bar->orientation() == Qt::Horizontal) option.state |= QStyle::State_Horizontal;
  return bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, part, bar);
}

void mouse(QWidget *widget, QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
  QMouseEvent event(type, QPointF(at), QPointF(widget->mapToGlobal(at)), Qt::LeftButton, buttons, Qt::NoModifier);
  QApplication::sendEvent(widget, &event);
}

TEST_F(Host, AScrollBarDragArrivesAsTheScrollCodes) {
  PF_HWND doc = make(PF_WS_OVERLAPPEDWINDOW | PF_WS_VSCROLL | PF_WS_VISIBLE, 50, 50, 300, 400);
  PF_SCROLLINFO info = {sizeof info, PF_SIF_RANGE | PF_SIF_PAGE | PF_SIF_POS, 0, 999, 100, 0, 0};
  pf_set_scroll_info(doc, PF_SB_VERT, &info, 1);
  settle();
  QScrollBar *bar = pf_host_scroll_bar(doc, PF_SB_VERT);
  ASSERT_TRUE(bar && bar->isVisible());
  EXPECT_EQ(bar->maximum(), 900) << "the last position is max - page + 1";
  EXPECT_EQ(bar->pageStep(), 100);
  EXPECT_EQ(bar->width(), pf_get_system_metrics(PF_SM_CXVSCROLL));

  host_seen().clear();
  QPoint grip = handle_of(bar, QStyle::SC_ScrollBarSlider).center();
  mouse(bar, QEvent::MouseButtonPress, grip, Qt::LeftButton);
  mouse(bar, QEvent::MouseMove, grip + QPoint(0, 30), Qt::LeftButton);
  mouse(bar, QEvent::MouseMove, grip + QPoint(0, 60), Qt::LeftButton);
  mouse(bar, QEvent::MouseButtonRelease, grip + QPoint(0, 60), Qt::NoButton);
  std::vector<HostSeen> codes = seen(doc, PF_WM_VSCROLL);
  ASSERT_GE(codes.size(), 4u);
  for (size_t i = 0; i + 2 < codes.size(); i++) EXPECT_EQ(pf_loword(codes[i].wParam), PF_SB_THUMBTRACK) << i;
  const HostSeen &position = codes[codes.size() - 2];
  EXPECT_EQ(pf_loword(position.wParam), PF_SB_THUMBPOSITION);
  EXPECT_EQ(pf_hiword(position.wParam), pf_hiword(codes[codes.size() - 3].wParam)) << "where the drag ended";
  EXPECT_GT(pf_hiword(position.wParam), 0);
  EXPECT_EQ(pf_loword(codes.back().wParam), PF_SB_ENDSCROLL);
  settle();
  EXPECT_EQ(bar->value(), 0) << "the bar shows the position the window kept";

  host_seen().clear();
  QPoint arrow = handle_of(bar, QStyle::SC_ScrollBarAddLine).center();
  mouse(bar, QEvent::MouseButtonPress, arrow, Qt::LeftButton);
  mouse(bar, QEvent::MouseButtonRelease, arrow, Qt::NoButton);
  codes = seen(doc, PF_WM_VSCROLL);
  ASSERT_GE(codes.size(), 1u);
  EXPECT_EQ(pf_loword(codes[0].wParam), PF_SB_LINEDOWN);
}

// The horizontal bar's handle stands where the position is: at the left end of the groove at
// the first column, at the right end at the last position, and it is as long as the page is
// of the range.
TEST_F(Host, AHorizontalBarShowsItsHandleAtThePosition) {
  PF_HWND doc = make(PF_WS_OVERLAPPEDWINDOW | PF_WS_HSCROLL | PF_WS_VISIBLE, 50, 50, 400, 300);
  PF_SCROLLINFO info = {sizeof info, PF_SIF_RANGE | PF_SIF_PAGE | PF_SIF_POS, 0, 719, 540, 0, 0};
  pf_set_scroll_info(doc, PF_SB_HORZ, &info, 1);
  settle();
  QScrollBar *bar = pf_host_scroll_bar(doc, PF_SB_HORZ);
  ASSERT_TRUE(bar && bar->isVisible());
  QRect groove = handle_of(bar, QStyle::SC_ScrollBarGroove);
  QRect handle = handle_of(bar, QStyle::SC_ScrollBarSlider);
  EXPECT_EQ(handle.left(), groove.left()) << "at the first column the handle is at the left";
  EXPECT_NEAR(handle.width(), groove.width() * 540 / 720, 2);

  info.fMask = PF_SIF_POS;
  info.nPos = 180;  // the last position: max - page + 1
  pf_set_scroll_info(doc, PF_SB_HORZ, &info, 1);
  settle();
  handle = handle_of(bar, QStyle::SC_ScrollBarSlider);
  EXPECT_EQ(handle.right(), groove.right()) << "at the last position the handle is at the right";
}

TEST_F(Host, TheCaretShowsInvertedOverTheWindowsPixels) {
  PF_HWND edit = make(PF_WS_POPUP | PF_WS_VISIBLE, 60, 60, 100, 50);
  settle();
  pf_window_surface(edit)->fill(qRgb(255, 255, 255));
  pf_window_surface_changed(edit, QRect(0, 0, 100, 50));
  ASSERT_TRUE(pf_create_caret(edit, nullptr, 2, 10));
  pf_set_caret_pos(5, 5);
  pf_show_caret(edit);
  settle(1);
  QImage shown = pf_host_client_widget(edit)->grab().toImage();
  EXPECT_EQ(shown.pixel(5, 5), qRgb(0, 0, 0));
  EXPECT_EQ(shown.pixel(6, 14), qRgb(0, 0, 0));
  EXPECT_EQ(shown.pixel(7, 5), qRgb(255, 255, 255));
  EXPECT_EQ(shown.pixel(5, 15), qRgb(255, 255, 255));
  EXPECT_EQ(pf_window_surface(edit)->pixel(5, 5), qRgb(255, 255, 255)) << "the image itself is untouched";
}

TEST_F(Host, XorFramesOfTheScreenShowOverTheWindowAndGoWhenDrawnTwice) {
  PF_HWND hwnd = make(PF_WS_POPUP | PF_WS_VISIBLE, 100, 80, 100, 50);
  settle();
  pf_window_surface(hwnd)->fill(qRgb(255, 255, 255));
  pf_window_surface_changed(hwnd, QRect(0, 0, 100, 50));
  PF_RECT frame = {110, 85, 120, 95};  // screen coordinates: client 10, 5 to 20, 15
  PF_HDC screen = pf_get_dc(nullptr);
  pf_invert_rect(screen, &frame);
  settle(1);
  QImage shown = pf_host_client_widget(hwnd)->grab().toImage();
  EXPECT_EQ(shown.pixel(10, 5), qRgb(0, 0, 0));
  EXPECT_EQ(shown.pixel(9, 5), qRgb(255, 255, 255));
  EXPECT_EQ(pf_window_surface(hwnd)->pixel(10, 5), qRgb(255, 255, 255)) << "the window's image is untouched";
  pf_invert_rect(screen, &frame);
  pf_release_dc(nullptr, screen);
  settle(1);
  EXPECT_EQ(pf_host_client_widget(hwnd)->grab().toImage().pixel(10, 5), qRgb(255, 255, 255));
}

// A window standing over an edge of the screen: the frame shows where it is on the screen, the
// part off the screen shows the window's own pixels.
TEST_F(Host, XorFramesShowOverAWindowThatStandsOverTheScreenEdge) {
  int width = pf_get_system_metrics(PF_SM_CXSCREEN);
  struct Case {
    const char *edge;
    int window_x;
    PF_RECT frame;  // screen coordinates
    int inside_x;   // a client column inside the frame
    int outside_x;  // a client column beside it
    int off_x;      // a client column off the screen
  } cases[] = {
      {"left", -30, {0, 85, 10, 95}, 30, 29, 5},
      {"right", width - 50, {width - 10, 85, width, 95}, 45, 39, 70},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.edge);
    PF_HWND hwnd = make(PF_WS_POPUP | PF_WS_VISIBLE, c.window_x, 80, 100, 50);
    settle();
    pf_window_surface(hwnd)->fill(qRgb(255, 255, 255));
    pf_window_surface_changed(hwnd, QRect(0, 0, 100, 50));
    PF_HDC screen = pf_get_dc(nullptr);
    pf_invert_rect(screen, &c.frame);
    settle(1);
    QImage shown = pf_host_client_widget(hwnd)->grab().toImage();
    EXPECT_EQ(shown.pixel(c.inside_x, 5), qRgb(0, 0, 0));
    EXPECT_EQ(shown.pixel(c.outside_x, 5), qRgb(255, 255, 255));
    EXPECT_EQ(shown.pixel(c.off_x, 5), qRgb(255, 255, 255));
    pf_invert_rect(screen, &c.frame);
    pf_release_dc(nullptr, screen);
    settle(1);
    EXPECT_EQ(pf_host_client_widget(hwnd)->grab().toImage().pixel(c.inside_x, 5), qRgb(255, 255, 255));
    pf_destroy_window(hwnd);
  }
}

TEST_F(Host, GetMessageWaitsInQtsLoopUntilTheTimerIsDue) {
  PF_HWND hwnd = make(PF_WS_OVERLAPPEDWINDOW | PF_WS_VISIBLE, 10, 10, 200, 100);
  settle();
  pf_set_timer(hwnd, 1, 80, nullptr);
  QElapsedTimer clock;
  clock.start();
  PF_MSG msg = {};
  while (pf_get_message(&msg, nullptr, 0, 0) > 0 && msg.message != PF_WM_TIMER) pf_dispatch_message(&msg);
  EXPECT_EQ(msg.message, (PF_UINT)PF_WM_TIMER);
  EXPECT_GE(clock.elapsed(), 70);
  pf_kill_timer(hwnd, 1);
}

TEST_F(Host, AModalQtFileDialogKeepsALayerTimerRunning) {
  PF_HWND hwnd = make(PF_WS_OVERLAPPEDWINDOW | PF_WS_VISIBLE, 10, 10, 200, 100);
  settle();
  pf_set_timer(hwnd, 7, 20, nullptr);
  host_seen().clear();
  host_answer<QFileDialog>([] { return qobject_cast<QFileDialog *>(QApplication::activeModalWidget()); },
                           [hwnd](QFileDialog *dialog) {
                             // The dialog closes once the timer has fired five times under it, or
                             // after ten seconds, so a busy machine cannot fail the test by timing.
                             auto *watch = new QTimer(dialog);
                             auto *open_for = new QElapsedTimer;
                             open_for->start();
                             QObject::connect(watch, &QTimer::timeout, dialog, [=] {
                               if (seen(hwnd, PF_WM_TIMER).size() >= 5 || open_for->elapsed() > 10000) {
                                 watch->stop();
                                 delete open_for;
                                 dialog->reject();
                               }
                             });
                             watch->start(10);
                           });
  char file[260] = "";
  PF_OPENFILENAME ofn = {hwnd, "All (*.*)\0*.*\0", 1, file, sizeof file, nullptr, "Open", 0};
  EXPECT_FALSE(pf_get_open_file_name(&ofn));
  EXPECT_EQ(pf_comm_dlg_extended_error(), 0u);
  EXPECT_GE(seen(hwnd, PF_WM_TIMER).size(), 5u) << "the timer went on while the dialog was open";
  pf_kill_timer(hwnd, 7);
}

TEST_F(Host, APopupMenuIsChosenInQt) {
  PF_HWND hwnd = make(PF_WS_OVERLAPPEDWINDOW | PF_WS_VISIBLE, 10, 10, 200, 100);
  settle();
  PF_HMENU popup = pf_create_popup_menu();
  pf_append_menu(popup, PF_MF_STRING, 201, "&Cut");
  pf_append_menu(popup, PF_MF_STRING, 202, "C&opy");
  host_answer<QMenu>([] { return qobject_cast<QMenu *>(QApplication::activePopupWidget()); },
                     [](QMenu *menu) {
                       menu->setActiveAction(menu->actions().value(1));
                       QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
                       QApplication::sendEvent(menu, &enter);
                     });
  EXPECT_EQ(pf_track_popup_menu(popup, PF_TPM_RETURNCMD, 100, 100, 0, hwnd, nullptr), 202u);
  pf_destroy_menu(popup);
}

TEST_F(Host, MovesSizesAndClosesOfTheQtWindowReachTheLayer) {
  PF_HWND hwnd = make(PF_WS_POPUP | PF_WS_VISIBLE, 10, 10, 200, 100);
  settle();
  QWidget *window = pf_host_outer_widget(hwnd);
  ASSERT_NE(window, nullptr);
  window->setGeometry(QRect(120, 90, 300, 160));
  settle();
  PF_RECT client = {};
  pf_get_client_rect(hwnd, &client);
  PF_POINT origin = {0, 0};
  pf_client_to_screen(hwnd, &origin);
  EXPECT_EQ(client.right, 300);
  EXPECT_EQ(client.bottom, 160);
  EXPECT_EQ(origin.x, 120);
  EXPECT_EQ(origin.y, 90);
  EXPECT_EQ(pf_host_client_widget(hwnd)->size(), QSize(300, 160));

  host_seen().clear();
  window->close();
  settle();
  EXPECT_EQ(seen(hwnd, PF_WM_CLOSE).size(), 1u) << "the close box asks the window";
  EXPECT_FALSE(pf_is_window(hwnd)) << "whose default answer destroys it";
  EXPECT_EQ(pf_host_outer_widget(hwnd), nullptr);
}

TEST_F(Host, FreeWindowsKeepTheirOwnerAndStayOnTopWhereAsked) {
  PF_HWND owner = make(PF_WS_OVERLAPPEDWINDOW | PF_WS_VISIBLE, 10, 10, 300, 200);
  PF_HWND dialog = make(PF_WS_POPUP | PF_WS_CAPTION | PF_WS_SYSMENU | PF_WS_VISIBLE, 40, 40, 120, 80, owner);
  PF_HWND popup = make(PF_WS_POPUP | PF_WS_VISIBLE, 60, 60, 80, 40, nullptr, "HostTest", PF_WS_EX_TOPMOST);
  PF_HWND free_child = make(PF_WS_POPUP | PF_WS_CHILD | PF_WS_VISIBLE, 80, 80, 80, 40);
  settle();
  QWidget *owner_widget = pf_host_outer_widget(owner);
  QWidget *dialog_widget = pf_host_outer_widget(dialog);
  QWidget *popup_widget = pf_host_outer_widget(popup);
  ASSERT_TRUE(owner_widget && dialog_widget && popup_widget && pf_host_outer_widget(free_child));
  EXPECT_EQ(dialog_widget->parentWidget(), owner_widget) << "an owned window stays with its owner";
  EXPECT_TRUE(dialog_widget->isWindow());
  EXPECT_FALSE(dialog_widget->windowFlags() & Qt::FramelessWindowHint) << "it has a caption";
  EXPECT_TRUE(popup_widget->windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_TRUE(popup_widget->windowFlags() & Qt::FramelessWindowHint);
  EXPECT_EQ(pf_host_outer_widget(free_child)->parentWidget(), nullptr) << "neither parent nor owner";
}

TEST_F(Host, ActivationGoesBothWays) {
  PF_HWND first = make(PF_WS_OVERLAPPEDWINDOW | PF_WS_VISIBLE, 10, 10, 200, 150);
  PF_HWND second = make(PF_WS_OVERLAPPEDWINDOW | PF_WS_VISIBLE, 300, 10, 200, 150);
  settle();
  EXPECT_EQ(pf_get_active_window(), second);
  EXPECT_EQ(QApplication::activeWindow(), pf_host_outer_widget(second));
  pf_set_active_window(first);
  settle();
  EXPECT_EQ(QApplication::activeWindow(), pf_host_outer_widget(first)) << "the layer's choice shows";
  pf_host_outer_widget(second)->activateWindow();
  settle();
  EXPECT_EQ(pf_get_active_window(), second) << "the user's choice reaches the layer";
  // A disabled owner hands the activation to its enabled popup, as with a dialog open.
  PF_HWND dialog = make(PF_WS_POPUP | PF_WS_CAPTION | PF_WS_VISIBLE, 40, 40, 120, 80, first);
  pf_enable_window(first, 0);
  pf_set_active_window(second);
  settle();
  pf_host_outer_widget(first)->activateWindow();
  settle();
  EXPECT_EQ(pf_get_active_window(), dialog);
}

TEST_F(Host, TheCursorInUseShowsOverTheWindows) {
  PF_HWND hwnd = make(PF_WS_OVERLAPPEDWINDOW | PF_WS_VISIBLE, 10, 10, 200, 150);
  settle();
  pf_set_cursor(pf_load_cursor(nullptr, PF_IDC_WAIT));
  settle();
  EXPECT_EQ(pf_host_client_widget(hwnd)->cursor().shape(), Qt::WaitCursor);
  // Black at 0,0 and white at 1,0; the screen shows elsewhere.
  unsigned char and_plane[32 * 4], xor_plane[32 * 4] = {0};
  std::memset(and_plane, 0xFF, sizeof and_plane);
  and_plane[0] = 0x3F;
  xor_plane[0] = 0x40;
  PF_HCURSOR made = pf_create_cursor(nullptr, 3, 4, 32, 32, and_plane, xor_plane);
  pf_set_cursor(made);
  settle();
  QCursor shown = pf_host_client_widget(hwnd)->cursor();
  EXPECT_EQ(shown.shape(), Qt::BitmapCursor);
  EXPECT_EQ(shown.hotSpot(), QPoint(3, 4));
  // Qt's bitmaps: color1 (black) is a set bit; bitmap and mask set is black, the mask alone white.
  QImage bitmap = shown.bitmap().toImage(), mask = shown.mask().toImage();
  const QRgb black = qRgb(0, 0, 0), white = qRgb(255, 255, 255);
  EXPECT_EQ(bitmap.pixel(0, 0), black);
  EXPECT_EQ(mask.pixel(0, 0), black);
  EXPECT_EQ(bitmap.pixel(1, 0), white);
  EXPECT_EQ(mask.pixel(1, 0), black);
  EXPECT_EQ(mask.pixel(31, 31), white) << "the screen shows";
  pf_set_cursor(pf_load_cursor(nullptr, PF_IDC_ARROW));
  pf_destroy_cursor(made);
  settle();
  EXPECT_EQ(pf_host_client_widget(hwnd)->cursor().shape(), Qt::ArrowCursor);
}

}  // namespace
