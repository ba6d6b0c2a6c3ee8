// Menus of windows: the popup menu tracked at a point, the menu bar presented again, a
// command the user chose, a title opened by its mnemonic, and what goes with a window when it
// is freed (its menu bar, its
// scroll bars, the caret it owns). Setting and reading a window's menu bar are window calls
// (window.h).
#pragma once

#include "platform/types.h"

struct PfWindow;

enum {
  PF_TPM_LEFTALIGN = 0x0000,
  PF_TPM_RIGHTBUTTON = 0x0002,
  PF_TPM_CENTERALIGN = 0x0004,
  PF_TPM_RIGHTALIGN = 0x0008,
  PF_TPM_VCENTERALIGN = 0x0010,
  PF_TPM_BOTTOMALIGN = 0x0020,
  PF_TPM_NONOTIFY = 0x0080,
  PF_TPM_RETURNCMD = 0x0100,
};

// Shows a popup menu at a screen point (flags place it) and waits for the user's choice, which
// the provider makes (provider.h). With TPM_RETURNCMD the chosen command id is returned (0 for
// none) and nothing is posted; otherwise a choice posts WM_COMMAND with the id to hwnd and the
// result is 1 (also when nothing was chosen). 0 for a bad menu or window, or while another
// popup menu is tracked. Only an enabled item of the menu can be chosen.
PF_UINT pf_track_popup_menu(PF_HMENU menu, PF_UINT flags, int x, int y, int reserved, PF_HWND hwnd,
                            const PF_RECT *rect);
// The window's menu bar changed: its presentation is renewed.
PF_BOOL pf_draw_menu_bar(PF_HWND hwnd);
// The user chose an item of a window's menu bar (the host, the test kit): an enabled item posts
// WM_COMMAND with its id (wParam, lParam 0) to the window; 1 when posted, 0 for an item that
// is greyed, disabled or not in the window's menu.
int pf_menu_command(PF_HWND hwnd, PF_UINT id);
// Alt with a key that no one else took: the title of the window's menu bar whose mnemonic (the
// character after a single '&') is that key's character opens, through the provider. 1 when
// an enabled title has it; 0 for none, or a window without a menu bar.
int pf_menu_bar_mnemonic(PF_HWND hwnd, int character);
// Whether id names an enabled command item of the menu or its submenus.
bool pf_menu_command_enabled(PF_HMENU menu, PF_UINT id);

// The window is being freed: its menu bar is destroyed (as the window system does), its
// scroll bars are forgotten and a caret it owns is destroyed. Called by the window module.
void pfx_forget_window(PfWindow *w);
