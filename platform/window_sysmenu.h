// The system menu of a top-level window: a popup menu the window keeps for commands of the
// window system's own (on Linux the host shows its items in the frame's Window menu and
// posts WM_SYSCOMMAND with the id of the item chosen).
#pragma once

#include "platform/types.h"

// The window's system menu, made empty on first use; with revert the items added go and an
// empty menu is made again. Null for a bad window or a child window.
PF_HMENU pf_get_system_menu(PF_HWND hwnd, PF_BOOL revert);
// The system menu a window has (null when it has none yet), for the host's presentation.
PF_HMENU pf_window_system_menu(PF_HWND hwnd);
