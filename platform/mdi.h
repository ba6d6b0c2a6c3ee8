// The MDI model: the "MDICLIENT" window class and its messages (create, destroy, activate,
// next, maximise, restore, tile, cascade, arrange icons, get active), the default frame and
// child procedures and the MDI system keys (Ctrl+F4 closes the active child, Ctrl+F6 and
// Ctrl+Shift+F6 go to the next and previous one).
//
// Every child window of a client counts as an MDI child. While the active child is
// maximised, the child activated next is maximised in its place. Tiling and cascading restore
// a maximised child, leave minimised ones in their row at the bottom, and skip disabled
// children with MDITILE_SKIPDISABLED. Tiling gives n children (n <= 3: n columns or rows,
// more: a grid of ceil(sqrt(n)) columns or rows, the extra children in the last ones) equal
// shares; cascading steps by caption height plus sizing frame from the bottom child of the
// z-order to the top one, each as large as the client less the steps, but at least half of it.
#pragma once

#include "platform/window.h"

enum { PF_MDIS_ALLCHILDSTYLES = 0x0001 };
enum { PF_MDITILE_VERTICAL = 0x0000, PF_MDITILE_HORIZONTAL = 0x0001, PF_MDITILE_SKIPDISABLED = 0x0002 };

// System commands that the MDI keys and the caption buttons produce.
enum {
  PF_SC_SIZE = 0xF000,
  PF_SC_MOVE = 0xF010,
  PF_SC_MINIMIZE = 0xF020,
  PF_SC_MAXIMIZE = 0xF030,
  PF_SC_NEXTWINDOW = 0xF040,
  PF_SC_PREVWINDOW = 0xF050,
  PF_SC_CLOSE = 0xF060,
  PF_SC_MOUSEMENU = 0xF090,
  PF_SC_KEYMENU = 0xF100,
  PF_SC_RESTORE = 0xF120,
};

// The creation data of an MDI client (lpCreateParams of its create-window).
struct PF_CLIENTCREATESTRUCT {
  PF_HMENU hWindowMenu;
  PF_UINT idFirstChild;
};

// WM_MDICREATE's record; the child's WM_CREATE gets it as lpCreateParams of its create record.
struct PF_MDICREATESTRUCT {
  const char *szClass;
  const char *szTitle;
  PF_HINSTANCE hOwner;
  int x, y, cx, cy;
  uint32_t style;
  PF_LPARAM lParam;
};

PF_LRESULT pf_def_frame_proc(PF_HWND hwnd, PF_HWND client, PF_UINT message, PF_WPARAM wParam, PF_LPARAM lParam);
PF_LRESULT pf_def_mdi_child_proc(PF_HWND hwnd, PF_UINT message, PF_WPARAM wParam, PF_LPARAM lParam);
// Handles Ctrl+F4 and Ctrl+F6 of a key-down message by a system command to the active child;
// 1 when it did.
PF_BOOL pf_translate_mdi_sys_accel(PF_HWND client, const PF_MSG *msg);
