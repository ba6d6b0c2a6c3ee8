// The device contexts the VDI fetches for itself: a window's context for drawing outside a
// paint message, and the screen's for realising and measuring fonts and for XOR frames.
#pragma once

#include "platform/types.h"

// The context of a window's client area (null: the screen); null when it cannot be had.
PF_HDC vdi_fetch_dc(PF_HWND window);
// Gives back a context of vdi_fetch_dc.
void vdi_release_dc(PF_HWND window, PF_HDC dc);
