// Trees shown in windows (dialog windows, tool bars, parts boxes, the desktop): the rectangle an
// object of a window's tool tree covers, and redrawing an object through its window's paint.
#pragma once

#include <cstdint>

#include "resource/look.h"
#include "support/gem_types.h"

struct WINDOW_RECORD;
struct EVT_RECORD;
struct WORKSTATION;

// Fills out with the rectangle and returns it.
GRECT *obj_rect_set(int x, int y, int w, int h, GRECT *out);
// Fills a rectangle (work coordinates) of a window in replace mode: white for flag 0, else in
// the pattern and colour of window backgrounds (the windcol setting). Nothing for an empty
// rectangle.
void win_clear(WINDOW_RECORD *window, const GRECT *rect, int flag);

// The rectangle the object covers, in work coordinates; all zero unless the window is open,
// shows a tool tree with a placement and the object is not negative.
GRECT *win_obj_rect(WINDOW_RECORD *window, int object, GRECT *out);
// Redraws the rectangle (work coordinates) of an open window with a tool tree from `start`:
// pending repaints first, then the window's paint with state bit 0x100 set (selected 0) or
// cleared (selected 1) and the redraw start object set, both put back afterwards.
void win_redraw_part(WINDOW_RECORD *window, const GRECT *rect, int start, int selected);
// Redraws an object of the window's tool tree (the first choice of a radio cycle) where it lies
// inside the work area (placement 3) or the window; nothing when that is empty.
void win_redraw_obj(WINDOW_RECORD *window, int object, int selected);
// Toggles SELECTED of the object in the tree and redraws it through an open window that shows
// a tool tree.
void win_toggle_obj(WINDOW_RECORD *window, OBJECT *tree, int object);
// Has the window clear its selection (its wc_sel_clear slot, when set).
void win_call_update(WINDOW_RECORD *window);
// A window other than this one that owns the desktop selection clears it; the selection is
// then empty and has no owner.
void win_clear_other_selection(WINDOW_RECORD *window);
// The window's wc_button slot with the event, its result; without one the owner of the desktop
// selection clears it and the result is 0.
int win_call_handler(WINDOW_RECORD *window, EVT_RECORD *event);

// Draws the tree from start down to depth levels below it. With a window record, the start
// object is redrawn through the window (when it is open); otherwise on the workstation, clipped
// to what the start object covers. Makes the look current.
void obj_draw_tree(const OBJLOOK *look, WINDOW_RECORD *window, WORKSTATION *ws, OBJECT *tree, int start, int depth);
// Stores new_state as the object's state and redraws the object when redraw is set, in change
// mode: only what the change of SELECTED needs.
void objc_change(const OBJLOOK *look, WINDOW_RECORD *window, WORKSTATION *ws, OBJECT *tree, int object, int depth,
                 uint16_t new_state, int redraw);
