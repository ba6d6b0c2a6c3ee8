// Scroll areas: a window record whose work area is a box object of a dialog or tool tree,
// drawn by that object's drawing routine, with slider objects of the same tree as its scroll
// bars. The tree's objects are converted while the area lives and given back when it goes.
#pragma once

#include <cstdint>

#include "gem/dialog/dlg.h"
#include "gem/objects/sl_slider.h"
#include "gem/window/evt_record.h"
#include "gem/window/win_record.h"
#include "gem/window/win_upcalls.h"
#include "support/gem_types.h"

struct SL_AREA {
  WINDOW_RECORD *window;
  USERBLK userblk;    // the area object's drawing routine and this record
  OBSPEC saved_spec;  // the area object's spec as a G_BOX
  SL_SLIDER vslider;
  SL_SLIDER hslider;
  WIN_PAINTER redraw;  // redraws part of the area window; set by whoever shows the tree
  OBJECT *tree;
  int16_t object;
  uint16_t saved_flags;  // the area object's flags as a G_BOX
};

// Makes tree[object] a scroll area of the window, with vertical and horizontal slider objects
// (<= 0 none); an existing record is bound again without new sliders. Null without a window
// record or memory, the tree then unchanged.
SL_AREA *sl_area_create(OBJECT *tree, int object, int vslider, int hslider, WINDOW_RECORD *window, SL_AREA *existing);
// Gives the area object and the sliders back their G_BOX type, spec and flags and frees the
// record; null does nothing.
void sl_area_free(SL_AREA *area);
// The area a window record is bound to, or null.
SL_AREA *sl_area_of(WINDOW_RECORD *window);
// The slider of an area window in a direction (1 horizontal, 2 vertical), or null.
SL_SLIDER *sl_area_slider_of(WINDOW_RECORD *window, int direction);
// A click on a scroll-area object: handed to the area window's button callback.
int sl_area_button(OBJECT *tree, int object, EVT_RECORD *event);
// Calls each for every scroll area of the tree (up to LASTOB), after giving it the redraw
// function when one is given; the last result.
int sl_area_notify(const DLG_NOTIFY_CONTEXT *context, WORKSTATION *ws, OBJECT *tree, DLG_AREA_FN each,
                   DLG_AREA_REDRAW_FN redraw);
// The window system's walk over a host's tree: each scroll area gets the painter (when one is
// given) and its window is attached to the host; the last result.
int sl_area_attach_subwindows(WINDOW_RECORD *host, WORKSTATION *host_ws, OBJECT *host_tree, SL_ATTACH_FN attach,
                              SL_REDRAW_FN redraw);
// The frame drawn around an area window at x, y: one pixel outside, with room for the sliders.
GRECT sl_area_frame_rect(const SL_AREA *area, int x, int y);

// What the dialog manager calls for a click on a scroll-area object (class 40).
typedef int (*SL_BUTTON_FN)(OBJECT *tree, int object, EVT_RECORD *event);
extern SL_BUTTON_FN sl_button_hook;
