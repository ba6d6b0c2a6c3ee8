// Painting: each window's update region (in client coordinates) and its erase flag, the calls
// that invalidate and validate it, redraw-window with its flags, update-window (paint at once),
// and scroll-window. The queue makes a WM_PAINT for a window with an update region only when
// nothing else waits; begin-paint (the drawing half) takes the region and erases.
#pragma once

#include "platform/window.h"

enum {
  PF_RDW_INVALIDATE = 0x0001,
  PF_RDW_INTERNALPAINT = 0x0002,
  PF_RDW_ERASE = 0x0004,
  PF_RDW_VALIDATE = 0x0008,
  PF_RDW_NOINTERNALPAINT = 0x0010,
  PF_RDW_NOERASE = 0x0020,
  PF_RDW_NOCHILDREN = 0x0040,
  PF_RDW_ALLCHILDREN = 0x0080,
  PF_RDW_UPDATENOW = 0x0100,
  PF_RDW_ERASENOW = 0x0200,  // taken as RDW_UPDATENOW: erasing happens in begin-paint
  PF_RDW_FRAME = 0x0400,
  PF_RDW_NOFRAME = 0x0800,
};

// Scroll-window flags.
enum { PF_SW_SCROLLCHILDREN = 0x0001, PF_SW_INVALIDATE = 0x0002, PF_SW_ERASE = 0x0004 };

// A null rectangle means the whole client area; a null window every window.
PF_BOOL pf_invalidate_rect(PF_HWND hwnd, const PF_RECT *rect, PF_BOOL erase);
PF_BOOL pf_validate_rect(PF_HWND hwnd, const PF_RECT *rect);
// Without RDW_ALLCHILDREN or RDW_NOCHILDREN, children are included only when the window lacks
// WS_CLIPCHILDREN. A region is read through the drawing half (surface.h).
PF_BOOL pf_redraw_window(PF_HWND hwnd, const PF_RECT *rect, PF_HRGN region, PF_UINT flags);
// Sends WM_PAINT at once to the window and then its children that need painting.
PF_BOOL pf_update_window(PF_HWND hwnd);
// The bounding rectangle of the update region (empty when none); whether it is non-empty.
PF_BOOL pf_get_update_rect(PF_HWND hwnd, PF_RECT *rect, PF_BOOL erase);

// Moves the pixels of the client image inside scroll (null: all) and clip (null: all) by dx,
// dy; the uncovered part is invalidated with SW_INVALIDATE (erased with SW_ERASE) and its
// bounding rectangle stored in *update. The part of the update region inside the scroll
// rectangle moves along. Update regions as handles are not given back (region must be null).
// Returns 1 when nothing was uncovered, 2 when one rectangle was, 3 for more, 0 on failure.
int pf_scroll_window_ex(PF_HWND hwnd, int dx, int dy, const PF_RECT *scroll, const PF_RECT *clip, PF_HRGN region,
                        PF_RECT *update, PF_UINT flags);
