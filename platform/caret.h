// The caret: the one text cursor of the program, owned by a window, a solid or grey block of
// a size or the shape of a bitmap, at a position in the owner's client area, shown once as
// many show calls have undone the hide calls (it starts hidden). It is not drawn into the
// window's image: whoever presents the window (the host, the test kit's screen) inverts the
// caret's pixels over the image, so painting never has to take it off first.
#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>

#include "platform/types.h"

// The bitmap argument that asks for a grey caret.
#define PF_CARET_GRAY ((PF_HBITMAP)(uintptr_t)1)

// Makes the caret for a window, replacing the program's caret of before: null bitmap a solid
// block of width x height (0 gives the window border's size), PF_CARET_GRAY a grey one,
// else the bitmap's shape (its white pixels invert, its black ones leave the screen alone; the
// bitmap is copied). The new caret is hidden, at 0, 0.
PF_BOOL pf_create_caret(PF_HWND hwnd, PF_HBITMAP bitmap, int width, int height);
PF_BOOL pf_destroy_caret(void);
// Counted: each hide needs a show to undo it. A show of a shown caret changes nothing. Both
// fail for a window that does not own the caret (null: whichever window owns it).
PF_BOOL pf_show_caret(PF_HWND hwnd);
PF_BOOL pf_hide_caret(PF_HWND hwnd);
// Client coordinates of the owner.
PF_BOOL pf_set_caret_pos(int x, int y);
PF_BOOL pf_get_caret_pos(PF_POINT *point);
PF_UINT pf_get_caret_blink_time(void);

// For presentation: the owner of a caret that is shown now (null when none is), and the
// caret's area in its client coordinates.
PF_HWND pf_caret_shown_in(PF_RECT *area);
// Inverts the caret's pixels over the image of a window whose client area starts at origin in
// the image, inside clip (the visible part of that client area); nothing when the caret is
// not shown in that window.
void pf_caret_paint(QImage *image, PF_HWND hwnd, QPoint origin, const QRect &clip);
// Counts every change of the caret, so a presentation knows when to draw again.
unsigned pf_caret_generation(void);

// Destroys the caret when the window owns it (the window is being freed).
void pf_caret_forget_window(PF_HWND hwnd);
