// The window procedures of the GEM windows: "GEM_Client" (MDI children and free windows),
// "GEM_Desktop" (the desktop behind the MDI children) and the subclass of the MDI client.
#pragma once

#include "platform/window.h"

PF_LRESULT win_child_proc(PF_HWND hwnd, PF_UINT message, PF_WPARAM wParam, PF_LPARAM lParam);
PF_LRESULT win_desktop_proc(PF_HWND hwnd, PF_UINT message, PF_WPARAM wParam, PF_LPARAM lParam);
PF_LRESULT mdiclient_subclass_proc(PF_HWND hwnd, PF_UINT message, PF_WPARAM wParam, PF_LPARAM lParam);
// The scroll messages of a window as scrolling of its record (also for the frame's desktop).
void win_scroll_message(PF_HWND hwnd, PF_UINT message, PF_WPARAM wParam);
