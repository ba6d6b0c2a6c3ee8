// Device contexts of windows and of the screen: get and release, the paint bracket with its
// erase message, the class and own contexts that keep their state, scrolling a context's
// pixels, update regions as region handles, and the screen's overlay. What screen contexts
// draw (the XOR frames of rubber bands and drag outlines) lands in the overlay, which the
// host puts over every window by exclusive or, so a frame drawn twice is gone.
#pragma once

#include <QImage>
#include <QRegion>

#include "platform/types.h"

struct PF_PAINTSTRUCT {
  PF_HDC hdc;
  PF_BOOL fErase;   // the background still needs erasing (WM_ERASEBKGND answered 0)
  PF_RECT rcPaint;  // the box around the area to paint
  PF_BOOL fRestore;
  PF_BOOL fIncUpdate;
  uint8_t rgbReserved[32];
};

// A context of the window's client area (null: the screen). A window of a class with
// CS_OWNDC keeps one context whose state lasts; CS_CLASSDC windows share their class's one.
PF_HDC pf_get_dc(PF_HWND hwnd);
// Gives a context back; 1 when it was the window's, 0 otherwise.
int pf_release_dc(PF_HWND hwnd, PF_HDC hdc);
// Takes the window's update region as the context's paint area, sends WM_ERASEBKGND first
// when the background must be erased, and fills the paint record. Null for a bad window.
PF_HDC pf_begin_paint(PF_HWND hwnd, PF_PAINTSTRUCT *paint);
PF_BOOL pf_end_paint(PF_HWND hwnd, const PF_PAINTSTRUCT *paint);

// Moves the pixels of the scroll rectangle (null: everything) by dx, dy within the clip
// rectangle (null: everything) of the context; the part left uncovered goes into the region
// (replacing what it held) and its box into update, either of which may be null.
PF_BOOL pf_scroll_dc(PF_HDC hdc, int dx, int dy, const PF_RECT *scroll, const PF_RECT *clip, PF_HRGN update_region,
                     PF_RECT *update);

// Update regions through region handles (client coordinates).
PF_BOOL pf_invalidate_rgn(PF_HWND hwnd, PF_HRGN region, PF_BOOL erase);
PF_BOOL pf_validate_rgn(PF_HWND hwnd, PF_HRGN region);
// Copies the update region into the region; returns its kind (region.h). Erasing is left to
// begin-paint, which erases what is still due.
int pf_get_update_rgn(PF_HWND hwnd, PF_HRGN region, PF_BOOL erase);

// The screen's overlay, screen-sized: 0 where nothing is drawn; the host shows every screen
// pixel as the windows' pixel exclusive-or the overlay's.
QImage *pf_screen_overlay(void);
// Takes the part of the overlay that changed since the last call (the host repaints it).
QRegion pf_screen_overlay_take_changed(void);
// Puts the overlay over a composed screen image, as the host shows it.
void pf_screen_overlay_apply(QImage *screen);

// Installs the drawing half's hooks in the window module (surface.h): the default paint
// (begin and end paint), the class-background erase and the region reader. Done when the
// program starts; a test that replaced them calls it again.
void pf_paint_install_hooks(void);
