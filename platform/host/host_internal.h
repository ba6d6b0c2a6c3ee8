// What the host's files share: input translation (host_input.cpp) and menu presentation
// (host_menu.cpp) for the window presenters of host.cpp.
#pragma once

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

#include "platform/types.h"

class QMenu;
class QMenuBar;

// --- input (host_input.cpp)
// The virtual key of a key by its position: the native scan code when the platform gives one
// (an X11 key code), else the Qt key as a US keyboard has it; 0 when none fits.
int pf_host_virtual_key(quint32 native_scan_code, int qt_key, Qt::KeyboardModifiers modifiers);
// A key event of any presenting widget, and a mouse or wheel event of the client widget of
// hwnd, as the layer's input.
void pf_host_key_event(const QKeyEvent *event, bool down);
void pf_host_mouse_event(PF_HWND hwnd, const QMouseEvent *event);
void pf_host_wheel_event(PF_HWND hwnd, const QWheelEvent *event);
// Lets the layer's mouse buttons go that Qt says are up (their release went to a Qt menu); run
// whenever the host has handled Qt's events.
void pf_host_sync_buttons(void);
// Forgets held keys and half wheel notches (the host is installed or the focus left Qt).
void pf_host_input_reset(void);

// --- menus (host_menu.cpp)
// Fills a menu bar from a layer menu bar; a chosen item posts its command to hwnd.
void pf_host_menu_bar_fill(QMenuBar *bar, PF_HMENU menu, PF_HWND hwnd);
// The popup-menu provider: shows the layer popup menu at a screen point in a modal Qt menu and
// answers the command id chosen (0 for none).
int pf_host_popup_menu(PF_HMENU menu, PF_UINT flags, int x, int y, PF_HWND owner);
// Whether a Qt menu is open now (menus are not rebuilt under the user's pointer).
bool pf_host_menu_open(void);
// The menu-bar provider: opens the menu of a top-level window's bar at a layer position, as
// its mnemonic key would.
int pf_host_menu_bar_open(PF_HWND hwnd, int position);
