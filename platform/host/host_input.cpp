// Qt input as the layer's input. Virtual keys come from where a key sits on the keyboard (its
// scan code), as the window system numbers a US keyboard, whatever the layout; the characters
// come from the text Qt says the key produced, so the layout and its dead keys are Qt's
// business. AltGr is Ctrl and Alt together, as the window system has it. Shift, Ctrl and Alt
// follow the modifiers Qt reports, and the mouse buttons Qt's own state, so a release that
// went elsewhere is not held for ever. Wheel turns are added up until they make whole
// notches, so touchpads that send small steps still scroll.
#include <QGuiApplication>
#include <QString>
#include <cmath>

#include "platform/host/host_internal.h"
#include "platform/input.h"
#include "platform/keys.h"
#include "platform/window_pos.h"

namespace {

// X11 key codes are the Linux input codes plus 8.
const quint32 X11_KEYCODE_OFFSET = 8;
const int VK_PACKET = 0xE7;  // a character that no key of the table produced
const int EVDEV_ALTGR = 100;

struct PositionKey {
  uint16_t code;  // Linux input code
  uint8_t vk;
  uint8_t navigation_vk;  // a key of the number pad without Num Lock; 0 for other keys
};

// clang-format off
const PositionKey POSITION_KEYS[] = {
    {1, PF_VK_ESCAPE, 0},   {2, '1', 0},  {3, '2', 0},  {4, '3', 0},  {5, '4', 0},  {6, '5', 0},
    {7, '6', 0},            {8, '7', 0},  {9, '8', 0},  {10, '9', 0}, {11, '0', 0},
    {12, PF_VK_OEM_MINUS, 0}, {13, PF_VK_OEM_PLUS, 0}, {14, PF_VK_BACK, 0},  {15, PF_VK_TAB, 0},
    {16, 'Q', 0},           {17, 'W', 0}, {18, 'E', 0}, {19, 'R', 0}, {20, 'T', 0}, {21, 'Y', 0},
    {22, 'U', 0},           {23, 'I', 0}, {24, 'O', 0}, {25, 'P', 0},
    {26, PF_VK_OEM_4, 0},   {27, PF_VK_OEM_6, 0},    {28, PF_VK_RETURN, 0}, {29, PF_VK_LCONTROL, 0},
    {30, 'A', 0},           {31, 'S', 0}, {32, 'D', 0}, {33, 'F', 0}, {34, 'G', 0}, {35, 'H', 0},
    {36, 'J', 0},           {37, 'K', 0}, {38, 'L', 0},
    {39, PF_VK_OEM_1, 0},   {40, PF_VK_OEM_7, 0},    {41, PF_VK_OEM_3, 0},  {42, PF_VK_LSHIFT, 0},
    {43, PF_VK_OEM_5, 0},
    {44, 'Z', 0},           {45, 'X', 0}, {46, 'C', 0}, {47, 'V', 0}, {48, 'B', 0}, {49, 'N', 0},
    {50, 'M', 0},
    {51, PF_VK_OEM_COMMA, 0}, {52, PF_VK_OEM_PERIOD, 0}, {53, PF_VK_OEM_2, 0}, {54, PF_VK_RSHIFT, 0},
    {55, PF_VK_MULTIPLY, 0}, {56, PF_VK_LMENU, 0},   {57, PF_VK_SPACE, 0},  {58, PF_VK_CAPITAL, 0},
    {59, PF_VK_F1, 0},      {60, PF_VK_F2, 0},       {61, PF_VK_F3, 0},     {62, PF_VK_F4, 0},
    {63, PF_VK_F5, 0},      {64, PF_VK_F6, 0},       {65, PF_VK_F7, 0},     {66, PF_VK_F8, 0},
    {67, PF_VK_F9, 0},      {68, PF_VK_F10, 0},      {69, PF_VK_NUMLOCK, 0}, {70, PF_VK_SCROLL, 0},
    {71, PF_VK_NUMPAD7, PF_VK_HOME},  {72, PF_VK_NUMPAD8, PF_VK_UP},     {73, PF_VK_NUMPAD9, PF_VK_PRIOR},
    {74, PF_VK_SUBTRACT, 0},
    {75, PF_VK_NUMPAD4, PF_VK_LEFT},  {76, PF_VK_NUMPAD5, PF_VK_CLEAR},  {77, PF_VK_NUMPAD6, PF_VK_RIGHT},
    {78, PF_VK_ADD, 0},
    {79, PF_VK_NUMPAD1, PF_VK_END},   {80, PF_VK_NUMPAD2, PF_VK_DOWN},   {81, PF_VK_NUMPAD3, PF_VK_NEXT},
    {82, PF_VK_NUMPAD0, PF_VK_INSERT}, {83, PF_VK_DECIMAL, PF_VK_DELETE},
    {86, PF_VK_OEM_102, 0}, {87, PF_VK_F11, 0},      {88, PF_VK_F12, 0},
    {96, PF_VK_RETURN, 0},  {97, PF_VK_RCONTROL, 0}, {98, PF_VK_DIVIDE, 0}, {99, PF_VK_SNAPSHOT, 0},
    {100, PF_VK_RMENU, 0},  {102, PF_VK_HOME, 0},    {103, PF_VK_UP, 0},    {104, PF_VK_PRIOR, 0},
    {105, PF_VK_LEFT, 0},   {106, PF_VK_RIGHT, 0},   {107, PF_VK_END, 0},   {108, PF_VK_DOWN, 0},
    {109, PF_VK_NEXT, 0},   {110, PF_VK_INSERT, 0},  {111, PF_VK_DELETE, 0}, {119, PF_VK_PAUSE, 0},
    {125, PF_VK_LWIN, 0},   {126, PF_VK_RWIN, 0},    {127, PF_VK_APPS, 0},  {138, PF_VK_HELP, 0},
};
// clang-format on

// Without a scan code (a synthetic event): the key by what Qt calls it, placed as on a US
// keyboard, shifted characters included.
struct NamedKey {
  int qt_key;
  uint8_t vk;
};

// clang-format off
const NamedKey NAMED_KEYS[] = {
    {Qt::Key_Escape, PF_VK_ESCAPE},  {Qt::Key_Tab, PF_VK_TAB},         {Qt::Key_Backtab, PF_VK_TAB},
    {Qt::Key_Backspace, PF_VK_BACK}, {Qt::Key_Return, PF_VK_RETURN},   {Qt::Key_Enter, PF_VK_RETURN},
    {Qt::Key_Insert, PF_VK_INSERT},  {Qt::Key_Delete, PF_VK_DELETE},   {Qt::Key_Pause, PF_VK_PAUSE},
    {Qt::Key_Print, PF_VK_SNAPSHOT}, {Qt::Key_Home, PF_VK_HOME},       {Qt::Key_End, PF_VK_END},
    {Qt::Key_Left, PF_VK_LEFT},      {Qt::Key_Up, PF_VK_UP},           {Qt::Key_Right, PF_VK_RIGHT},
    {Qt::Key_Down, PF_VK_DOWN},      {Qt::Key_PageUp, PF_VK_PRIOR},    {Qt::Key_PageDown, PF_VK_NEXT},
    {Qt::Key_Shift, PF_VK_LSHIFT},   {Qt::Key_Control, PF_VK_LCONTROL}, {Qt::Key_Alt, PF_VK_LMENU},
    {Qt::Key_AltGr, PF_VK_RMENU},    {Qt::Key_CapsLock, PF_VK_CAPITAL}, {Qt::Key_NumLock, PF_VK_NUMLOCK},
    {Qt::Key_ScrollLock, PF_VK_SCROLL}, {Qt::Key_Help, PF_VK_HELP},    {Qt::Key_Menu, PF_VK_APPS},
    {Qt::Key_Space, PF_VK_SPACE},    {Qt::Key_Exclam, '1'},            {Qt::Key_At, '2'},
    {Qt::Key_NumberSign, '3'},       {Qt::Key_Dollar, '4'},            {Qt::Key_Percent, '5'},
    {Qt::Key_AsciiCircum, '6'},      {Qt::Key_Ampersand, '7'},         {Qt::Key_Asterisk, '8'},
    {Qt::Key_ParenLeft, '9'},        {Qt::Key_ParenRight, '0'},        {Qt::Key_Minus, PF_VK_OEM_MINUS},
    {Qt::Key_Underscore, PF_VK_OEM_MINUS}, {Qt::Key_Equal, PF_VK_OEM_PLUS}, {Qt::Key_Plus, PF_VK_OEM_PLUS},
    {Qt::Key_BracketLeft, PF_VK_OEM_4}, {Qt::Key_BraceLeft, PF_VK_OEM_4}, {Qt::Key_BracketRight, PF_VK_OEM_6},
    {Qt::Key_BraceRight, PF_VK_OEM_6}, {Qt::Key_Semicolon, PF_VK_OEM_1}, {Qt::Key_Colon, PF_VK_OEM_1},
    {Qt::Key_Apostrophe, PF_VK_OEM_7}, {Qt::Key_QuoteDbl, PF_VK_OEM_7}, {Qt::Key_QuoteLeft, PF_VK_OEM_3},
    {Qt::Key_AsciiTilde, PF_VK_OEM_3}, {Qt::Key_Backslash, PF_VK_OEM_5}, {Qt::Key_Bar, PF_VK_OEM_5},
    {Qt::Key_Comma, PF_VK_OEM_COMMA}, {Qt::Key_Less, PF_VK_OEM_COMMA}, {Qt::Key_Period, PF_VK_OEM_PERIOD},
    {Qt::Key_Greater, PF_VK_OEM_PERIOD}, {Qt::Key_Slash, PF_VK_OEM_2}, {Qt::Key_Question, PF_VK_OEM_2},
};
// clang-format on

int wheel_rest[2];        // vertical, horizontal: what did not make a whole notch yet
bool altgr_down = false;  // the layer holds Ctrl and right Alt for AltGr

// Shift, Ctrl and Alt: Qt's modifier and the layer's general key and its two sides.
struct ModifierKeys {
  Qt::KeyboardModifier modifier;
  uint8_t general, left, right;
};
// clang-format off
const ModifierKeys MODIFIER_KEYS[] = {
    {Qt::ShiftModifier,   PF_VK_SHIFT,   PF_VK_LSHIFT,   PF_VK_RSHIFT},
    {Qt::ControlModifier, PF_VK_CONTROL, PF_VK_LCONTROL, PF_VK_RCONTROL},
    {Qt::AltModifier,     PF_VK_MENU,    PF_VK_LMENU,    PF_VK_RMENU},
};
// clang-format on

// The layer's Shift, Ctrl and Alt brought in line with the modifiers Qt reports with an event:
// a release that went to a window outside the layer (Qt's menu bar takes the release of a
// tapped Alt, and an open menu every key) would leave the layer holding a key that is up, so
// that Ctrl+Q after it were Ctrl+Alt+Q, and a loop waiting for that release would wait for
// ever; a press that went there would leave Alt with a key a plain key. The event's own key
// (whose modifiers Qt may report from before it) says for itself, and Ctrl and Alt stay as
// AltGr made them while it is down.
void sync_modifiers(Qt::KeyboardModifiers modifiers, int own_vk) {
  for (const ModifierKeys &keys : MODIFIER_KEYS) {
    if (own_vk == keys.general || own_vk == keys.left || own_vk == keys.right) continue;
    if (altgr_down && keys.general != PF_VK_SHIFT) continue;
    pf_input_key_sync(keys.general, (modifiers & keys.modifier) != 0);
  }
}

bool is_digit_or_decimal(int qt_key) {
  return (qt_key >= Qt::Key_0 && qt_key <= Qt::Key_9) || qt_key == Qt::Key_Period || qt_key == Qt::Key_Comma;
}

// The layer's screen point of a point of a window's client widget: through the layer's own
// geometry, so it is exact even while the desktop still moves the Qt window.
PF_POINT screen_point(PF_HWND hwnd, QPointF local) {
  PF_POINT point = {(int)std::floor(local.x()), (int)std::floor(local.y())};
  pf_client_to_screen(hwnd, &point);
  return point;
}

int button_of(Qt::MouseButton button) {
  switch (button) {
    case Qt::LeftButton: return PF_BUTTON_LEFT;
    case Qt::RightButton: return PF_BUTTON_RIGHT;
    case Qt::MiddleButton: return PF_BUTTON_MIDDLE;
    default: return 0;
  }
}

}  // namespace

int pf_host_virtual_key(quint32 native_scan_code, int qt_key, Qt::KeyboardModifiers modifiers) {
  if (native_scan_code > X11_KEYCODE_OFFSET) {
    quint32 code = native_scan_code - X11_KEYCODE_OFFSET;
    for (const PositionKey &key : POSITION_KEYS) {
      if (key.code != code) continue;
      if (key.navigation_vk && !is_digit_or_decimal(qt_key)) return key.navigation_vk;
      return key.vk;
    }
  }
  if (qt_key >= Qt::Key_A && qt_key <= Qt::Key_Z) return 'A' + (qt_key - Qt::Key_A);
  if (qt_key >= Qt::Key_0 && qt_key <= Qt::Key_9)
    return (modifiers & Qt::KeypadModifier) ? PF_VK_NUMPAD0 + (qt_key - Qt::Key_0) : '0' + (qt_key - Qt::Key_0);
  if (qt_key >= Qt::Key_F1 && qt_key <= Qt::Key_F12) return PF_VK_F1 + (qt_key - Qt::Key_F1);
  for (const NamedKey &key : NAMED_KEYS)
    if (key.qt_key == qt_key) return key.vk;
  return 0;
}

void pf_host_key_event(const QKeyEvent *event, bool down) {
  // A held key repeats as further presses, without releases between them.
  if (event->isAutoRepeat() && !down) return;
  int vk = pf_host_virtual_key(event->nativeScanCode(), event->key(), event->modifiers());
  QByteArray text = down ? event->text().toUtf8() : QByteArray();
  if (!vk && text.isEmpty()) return;
  if (!vk) vk = VK_PACKET;
  bool altgr = event->key() == Qt::Key_AltGr ||
               (event->nativeScanCode() == EVDEV_ALTGR + X11_KEYCODE_OFFSET && event->key() != Qt::Key_Alt);
  sync_modifiers(event->modifiers(), altgr ? PF_VK_RMENU : vk);
  if (altgr) {
    // AltGr is Ctrl and Alt to the program, Ctrl first as the window system sends them.
    if (down) pf_input_key(PF_VK_LCONTROL, true, nullptr);
    pf_input_key(PF_VK_RMENU, down, nullptr);
    if (!down) pf_input_key(PF_VK_LCONTROL, false, nullptr);
    altgr_down = down;
    return;
  }
  pf_input_key(vk, down, text.isEmpty() ? nullptr : text.constData());
  // A character without a key of its own is a press only.
  if (vk == VK_PACKET && down) pf_input_key(VK_PACKET, false, nullptr);
}

void pf_host_mouse_event(PF_HWND hwnd, const QMouseEvent *event) {
  sync_modifiers(event->modifiers(), 0);
  PF_POINT at = screen_point(hwnd, event->position());
  switch (event->type()) {
    case QEvent::MouseMove: pf_input_mouse_move(at.x, at.y); break;
    // The layer tells double clicks by its own interval and distance: Qt's are presses.
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
      if (int button = button_of(event->button())) pf_input_mouse_button(button, true, at.x, at.y);
      break;
    case QEvent::MouseButtonRelease:
      if (int button = button_of(event->button())) pf_input_mouse_button(button, false, at.x, at.y);
      break;
    default: break;
  }
}

void pf_host_wheel_event(PF_HWND hwnd, const QWheelEvent *event) {
  PF_POINT at = screen_point(hwnd, event->position());
  // Qt counts a turn to the left as positive; the window system a tilt to the right.
  int deltas[2] = {event->angleDelta().y(), -event->angleDelta().x()};
  for (int axis = 0; axis < 2; axis++) {
    wheel_rest[axis] += deltas[axis];
    int notches = wheel_rest[axis] / PF_WHEEL_DELTA;
    if (!notches) continue;
    wheel_rest[axis] -= notches * PF_WHEEL_DELTA;
    pf_input_mouse_wheel(notches * PF_WHEEL_DELTA, axis == 1, at.x, at.y);
  }
}

void pf_host_sync_buttons(void) {
  // Qt knows the buttons from every event, also those that went to its own menus.
  const Qt::MouseButtons held = QGuiApplication::mouseButtons();
  const struct {
    Qt::MouseButton button;
    int vk;
  } buttons[] = {{Qt::LeftButton, PF_VK_LBUTTON}, {Qt::RightButton, PF_VK_RBUTTON}, {Qt::MiddleButton, PF_VK_MBUTTON}};
  for (const auto &b : buttons)
    if (!(held & b.button)) pf_input_key_sync(b.vk, false);
}

void pf_host_input_reset(void) {
  wheel_rest[0] = wheel_rest[1] = 0;
  altgr_down = false;
  pf_input_reset();
}
