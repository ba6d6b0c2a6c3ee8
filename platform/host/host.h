// The Qt host: puts the layer's windows on a real screen. Top-level windows become
// QMainWindows (the frame with its menu bar; dialog and popup windows with their owner and on
// top where asked), an MDI client becomes a QMdiArea with the desktop window behind its
// children, MDI children become QMdiSubWindows, and every window shows its client image with
// the caret and the screen's XOR overlay, beside its scroll bars. Qt's input becomes the
// layer's input, the layer's get-message waits in Qt's event loop, and while a Qt dialog or
// menu runs its own loop the layer's messages keep flowing. Needs a QApplication.
#pragma once

#include "platform/types.h"

class QWidget;
class QMenuBar;
class QScrollBar;

// Installs the host (the layer's screen from the desktop's primary screen, the window
// observer, the wait and pump hooks, the Qt services and the popup menus) and takes it out.
void pf_host_install(void);
void pf_host_uninstall(void);

// Brings the presentation up to date at once (geometry, visibility, menus, scroll bars,
// caret, cursor, overlay); the host does it by itself whenever the layer waits or pumps.
void pf_host_present(void);

// What presents a window, for tests and the smoke test: the widget of its client image, the
// outer widget (a QMainWindow, a QMdiSubWindow, the QMdiArea of an MDI client, or the client
// widget of a plain child), a top-level window's menu bar and a window's scroll bar (SB_HORZ,
// SB_VERT). Null when the window has none.
QWidget *pf_host_client_widget(PF_HWND hwnd);
QWidget *pf_host_outer_widget(PF_HWND hwnd);
QMenuBar *pf_host_menu_bar(PF_HWND hwnd);
QScrollBar *pf_host_scroll_bar(PF_HWND hwnd, int bar);
