// Qt input through the host on Qt's offscreen platform: virtual keys from the key's position
// with the characters the layout gave, AltGr as Ctrl and Alt, Shift, Ctrl and Alt as Qt reports
// them when a release went elsewhere (and the buttons as Qt has them), keys no widget took,
// wheel steps added up to whole notches, clicks at the client point the layer computes, double
// clicks in the desktop's time.
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyleHints>
#include <QThread>
#include <QWheelEvent>

#include "host_fixture.h"
#include "platform/host/host_internal.h"
#include "platform/keys.h"

namespace {

// X11 key codes: the Linux input code plus 8.
quint32 x11(quint32 code) { return code + 8; }

class HostInput : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    hwnd = make(PF_WS_OVERLAPPEDWINDOW | PF_WS_VISIBLE, 30, 40, 300, 200);
    settle();
    view = pf_host_client_widget(hwnd);
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(pf_get_focus(), hwnd);
    host_seen().clear();
  }
  void key(QEvent::Type type, int qt_key, Qt::KeyboardModifiers modifiers, quint32 scan, const QString &text) {
    QKeyEvent event(type, qt_key, modifiers, scan, 0, 0, text);
    QApplication::sendEvent(view, &event);
  }
  PF_HWND hwnd = nullptr;
  QWidget *view = nullptr;
};

TEST_F(HostInput, ShiftThreeArrivesAsTheKeyOfThreeWithTheLayoutsCharacter) {
  // A German layout gives the section sign for Shift+3; the key is still the one of '3'.
  key(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier, x11(42), QString());
  key(QEvent::KeyPress, Qt::Key_section, Qt::ShiftModifier, x11(4), QStringLiteral("\u00A7"));
  key(QEvent::KeyRelease, Qt::Key_section, Qt::ShiftModifier, x11(4), QString());
  key(QEvent::KeyRelease, Qt::Key_Shift, Qt::NoModifier, x11(42), QString());
  settle();
  std::vector<HostSeen> downs = seen(hwnd, PF_WM_KEYDOWN);
  ASSERT_EQ(downs.size(), 2u);
  EXPECT_EQ(downs[0].wParam, (PF_WPARAM)PF_VK_SHIFT);
  EXPECT_EQ(downs[1].wParam, (PF_WPARAM)'3');
  EXPECT_EQ((downs[1].lParam >> 16) & 0xFF, pf_key_scan_code('3'));
  std::vector<HostSeen> chars = seen(hwnd, PF_WM_CHAR);
  ASSERT_EQ(chars.size(), 1u);
  EXPECT_EQ(chars[0].wParam, 0xA7u) << "the section sign in CP1252";
  EXPECT_EQ(seen(hwnd, PF_WM_KEYUP).size(), 2u);
}

TEST_F(HostInput, AltGrIsCtrlAndAlt) {
  key(QEvent::KeyPress, Qt::Key_AltGr, Qt::GroupSwitchModifier, x11(100), QString());
  key(QEvent::KeyPress, Qt::Key_At, Qt::GroupSwitchModifier, x11(16), QStringLiteral("@"));
  settle();
  std::vector<HostSeen> downs = seen(hwnd, PF_WM_KEYDOWN);
  ASSERT_EQ(downs.size(), 3u);
  EXPECT_EQ(downs[0].wParam, (PF_WPARAM)PF_VK_CONTROL);
  EXPECT_EQ(downs[1].wParam, (PF_WPARAM)PF_VK_MENU);
  EXPECT_EQ(downs[2].wParam, (PF_WPARAM)'Q');
  EXPECT_TRUE(seen(hwnd, PF_WM_SYSKEYDOWN).empty()) << "Ctrl with Alt makes no system keys";
  std::vector<HostSeen> chars = seen(hwnd, PF_WM_CHAR);
  ASSERT_EQ(chars.size(), 1u);
  EXPECT_EQ(chars[0].wParam, (PF_WPARAM)'@');
  key(QEvent::KeyRelease, Qt::Key_AltGr, Qt::NoModifier, x11(100), QString());
  settle();
  EXPECT_GE(pf_get_async_key_state(PF_VK_CONTROL), 0) << "both go up with AltGr";
  EXPECT_GE(pf_get_async_key_state(PF_VK_MENU), 0);
}

// A tapped Alt whose release Qt's menu bar took, then Ctrl+Q: the modifiers Qt reports with the
// Ctrl and Q let the layer's Alt go, so Q is a plain key with Ctrl, not a system key of
// Ctrl+Alt; a click without Shift lets a Shift go whose release went elsewhere.
TEST_F(HostInput, AReleaseThatWentToTheMenuBarIsNotHeldForEver) {
  key(QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier, x11(56), QString());
  key(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier, x11(29), QString());
  key(QEvent::KeyPress, Qt::Key_Q, Qt::ControlModifier, x11(16), QStringLiteral("\x11"));
  settle();
  EXPECT_GE(pf_get_async_key_state(PF_VK_MENU), 0) << "Alt is up";
  EXPECT_LT(pf_get_async_key_state(PF_VK_CONTROL), 0) << "Ctrl is still down";
  std::vector<HostSeen> downs = seen(hwnd, PF_WM_KEYDOWN);
  ASSERT_EQ(downs.size(), 2u);
  EXPECT_EQ(downs[1].wParam, (PF_WPARAM)'Q');
  EXPECT_EQ(seen(hwnd, PF_WM_SYSKEYDOWN).size(), 1u) << "the Alt alone";
  key(QEvent::KeyRelease, Qt::Key_Q, Qt::ControlModifier, x11(16), QString());
  key(QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier, x11(29), QString());
  key(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier, x11(42), QString());
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), view->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(view, &press);
  settle();
  EXPECT_GE(pf_get_async_key_state(PF_VK_SHIFT), 0);
  std::vector<HostSeen> clicks = seen(hwnd, PF_WM_LBUTTONDOWN);
  ASSERT_EQ(clicks.size(), 1u);
  EXPECT_FALSE(clicks[0].wParam & PF_MK_SHIFT) << "the click carries no Shift";
}

// A button whose release went to a Qt menu (the popup a held right click opens takes it): Qt's
// own state says the button is up, and so does the layer once the host has run Qt's events,
// so a loop that waits for the release ends. Here the press comes straight to the widget, past
// Qt's state, as if its release had gone elsewhere.
TEST_F(HostInput, AButtonReleaseThatWentToAQtMenuIsNotHeldForEver) {
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), view->mapToGlobal(QPointF(5, 5)), Qt::RightButton,
                    Qt::RightButton, Qt::NoModifier);
  QApplication::sendEvent(view, &press);
  ASSERT_EQ(QGuiApplication::mouseButtons(), Qt::NoButton);
  EXPECT_GE(pf_get_async_key_state(PF_VK_RBUTTON), 0) << "the layer follows Qt";
  settle();
  EXPECT_EQ(seen(hwnd, PF_WM_RBUTTONDOWN).size(), 1u) << "the press itself counts";
}

// A key that no widget inside a top-level window took (the menu bar, which a tapped Alt gives
// the keyboard, lets Ctrl+Q pass) reaches the program all the same.
TEST_F(HostInput, AKeyNoWidgetTookReachesTheProgram) {
  QWidget *outer = pf_host_outer_widget(hwnd);
  ASSERT_NE(outer, nullptr);
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Q, Qt::ControlModifier, x11(16), 0, 0, QStringLiteral("\x11"));
  QApplication::sendEvent(outer, &press);
  settle();
  // Ctrl first: the layer learns of it with the Q.
  std::vector<HostSeen> downs = seen(hwnd, PF_WM_KEYDOWN);
  ASSERT_EQ(downs.size(), 2u);
  EXPECT_EQ(downs[0].wParam, (PF_WPARAM)PF_VK_CONTROL);
  EXPECT_EQ(downs[1].wParam, (PF_WPARAM)'Q');
}

TEST_F(HostInput, ManySmallWheelStepsMakeWholeNotches) {
  QPointF at(50, 50);
  for (int i = 0; i < 25; i++) {
    QWheelEvent wheel(at, view->mapToGlobal(at), QPoint(), QPoint(0, 12), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(view, &wheel);
  }
  settle();
  std::vector<HostSeen> wheels = seen(hwnd, PF_WM_MOUSEWHEEL);
  ASSERT_EQ(wheels.size(), 2u) << "300 in steps of 12 are two notches and a rest";
  for (const HostSeen &turn : wheels) EXPECT_EQ((int16_t)pf_hiword(turn.wParam), 120);
}

TEST_F(HostInput, AClickArrivesAtTheClientPoint) {
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(17, 23), view->mapToGlobal(QPointF(17, 23)), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(17, 23), view->mapToGlobal(QPointF(17, 23)), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(view, &press);
  QApplication::sendEvent(view, &release);
  settle();
  std::vector<HostSeen> downs = seen(hwnd, PF_WM_LBUTTONDOWN);
  ASSERT_EQ(downs.size(), 1u);
  EXPECT_EQ(pf_x_of_lparam(downs[0].lParam), 17);
  EXPECT_EQ(pf_y_of_lparam(downs[0].lParam), 23);
  EXPECT_EQ(seen(hwnd, PF_WM_LBUTTONUP).size(), 1u);
}

// The layer counts double clicks as the desktop does: within Qt's double-click time, in a window
// whose class asks for them, Qt's second press (its double-click event) is a double-click
// message, 10, 60 or 120 ms after the first click; later it is a press again.
TEST_F(HostInput, ClicksWithinTheDesktopsDoubleClickTimeAreADoubleClick) {
  EXPECT_EQ(pf_get_double_click_time(), (PF_UINT)QGuiApplication::styleHints()->mouseDoubleClickInterval());
  PF_WNDCLASS wndclass = {};
  wndclass.style = PF_CS_DBLCLKS;
  wndclass.lpfnWndProc = host_recording_proc;
  wndclass.lpszClassName = "HostDouble";
  pf_register_class(&wndclass);
  PF_HWND doubles = make(PF_WS_OVERLAPPEDWINDOW | PF_WS_VISIBLE, 400, 40, 300, 200, nullptr, "HostDouble");
  settle();
  QWidget *widget = pf_host_client_widget(doubles);
  ASSERT_NE(widget, nullptr);
  const QPointF at(40, 30);
  auto send = [&](QEvent::Type type, Qt::MouseButtons held) {
    QMouseEvent event(type, at, widget->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
  };
  const int too_late = (int)pf_get_double_click_time() + 100;
  for (int gap : {10, 60, 120, too_late}) {
    SCOPED_TRACE(std::to_string(gap) + " ms apart");
    host_seen().clear();
    send(QEvent::MouseButtonPress, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, Qt::NoButton);
    QThread::msleep((unsigned long)gap);
    send(gap == too_late ? QEvent::MouseButtonPress : QEvent::MouseButtonDblClick, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, Qt::NoButton);
    settle();
    EXPECT_EQ(seen(doubles, PF_WM_LBUTTONDOWN).size(), gap == too_late ? 2u : 1u);
    EXPECT_EQ(seen(doubles, PF_WM_LBUTTONDBLCLK).size(), gap == too_late ? 0u : 1u);
    QThread::msleep((unsigned long)too_late);
  }
}

TEST(HostVirtualKey, ComesFromThePositionElseFromTheQtKey) {
  struct Case {
    const char *what;
    quint32 scan;
    int qt_key;
    Qt::KeyboardModifiers modifiers;
    int vk;
  };
  // clang-format off
  const Case cases[] = {
      {"the Z of a German keyboard sits where Y is", x11(21), Qt::Key_Z, Qt::NoModifier, 'Y'},
      {"the key right of 0", x11(12), Qt::Key_ssharp, Qt::NoModifier, PF_VK_OEM_MINUS},
      {"number pad 7 with Num Lock", x11(71), Qt::Key_7, Qt::KeypadModifier, PF_VK_NUMPAD7},
      {"number pad 7 without Num Lock", x11(71), Qt::Key_Home, Qt::KeypadModifier, PF_VK_HOME},
      {"the key between left Shift and Z", x11(86), Qt::Key_Less, Qt::NoModifier, PF_VK_OEM_102},
      {"F12", x11(88), Qt::Key_F12, Qt::NoModifier, PF_VK_F12},
      {"no scan code: a letter", 0, Qt::Key_K, Qt::NoModifier, 'K'},
      {"no scan code: '#' as on a US keyboard", 0, Qt::Key_NumberSign, Qt::ShiftModifier, '3'},
      {"no scan code: a pad digit", 0, Qt::Key_4, Qt::KeypadModifier, PF_VK_NUMPAD4},
      {"no scan code, unknown key", 0, Qt::Key_Adiaeresis, Qt::NoModifier, 0},
  };
  // clang-format on
  for (const Case &c : cases) EXPECT_EQ(pf_host_virtual_key(c.scan, c.qt_key, c.modifiers), c.vk) << c.what;
}

}  // namespace
