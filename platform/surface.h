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
