// What the drawing side of the layer needs of windows: each window keeps its client area as
// an image of its own (the host shows it, the test kit composes a screen from them), and the
// region of it that waits to be painted. The window module owns both; device contexts of a
// window draw into the image and begin-paint takes the update region.
#pragma once

#include <QImage>
#include <QRegion>

#include "platform/types.h"

// The client-area image of a live window (32 bits per pixel, the client size), or null for
// a stale handle. The window module resizes it when the client area changes size.
QImage *pf_window_surface(PF_HWND hwnd);
// Takes the window's update region and clears it (the window counts as painted); *erase
// tells whether the background still needs erasing. An empty region for a stale handle.
QRegion pf_window_take_update_region(PF_HWND hwnd, bool *erase);
// Tells the presentation that pixels of a window's image changed (the host repaints them).
void pf_window_surface_changed(PF_HWND hwnd, const QRect &changed);

// Update regions as the drawing half's region calls need them (invalidate-region and
// validate-region of a region handle, get-update-region), in client coordinates.
void pf_window_invalidate_region(PF_HWND hwnd, const QRegion &region, bool erase);
void pf_window_validate_region(PF_HWND hwnd, const QRegion &region);
QRegion pf_window_update_region(PF_HWND hwnd);

// The capabilities of a screen device context come from the screen configuration
// (pf_screen_device_caps in metrics.h), so that they agree with the system metrics.
//
// The seam between the two halves of the layer. The window module never calls the drawing
// half directly; the drawing half installs these hooks when it starts (each setter returns the
// hook it replaces):
// - the erase hook: the default procedure's WM_ERASEBKGND fills the client area of the device
//   context in wParam with the class background (a brush, or a system colour plus one);
// - the default-paint hook: the default procedure's WM_PAINT begins and ends painting (which
//   takes the update region and sends WM_ERASEBKGND when it must be erased); without it the
//   default procedure takes the update region itself, so the window counts as painted;
// - the region reader: redraw-window with a region handle reads the region through it.
typedef void (*PF_ERASE_HOOK)(PF_HWND hwnd, PF_HDC hdc, PF_HBRUSH background);
PF_ERASE_HOOK pf_set_erase_hook(PF_ERASE_HOOK hook);
typedef void (*PF_DEFAULT_PAINT_HOOK)(PF_HWND hwnd);
PF_DEFAULT_PAINT_HOOK pf_set_default_paint_hook(PF_DEFAULT_PAINT_HOOK hook);
typedef bool (*PF_REGION_READER)(PF_HRGN region, QRegion *out);
PF_REGION_READER pf_set_region_reader(PF_REGION_READER reader);
