// Dragging outlines in the tree editor: an object's outline follows the mouse in XOR from the
// windows' screen until a button event, lighting up the selectable desktop icon under it as a
// drop target; the right button cancels. New objects of the palette are dragged centred on the
// mouse and dropped into the window's tree.
#pragma once

#include <cstdint>

#include "support/gem_types.h"

struct EVT_RECORD;
struct OBJ_NODE;
struct WINDOW_RECORD;
struct WORKSTATION;

// What a drag keeps while the mouse moves (the data of its modal loop's handlers).
struct ED_DRAG {
  GRECT outline;             // screen coordinates, at the start
  int16_t start_x, start_y;  // the mouse at the start
  int16_t dx, dy;            // the offset drawn last
  int lit;                   // the desktop object lit as drop target, -1 none
  WORKSTATION *ws;
  int result;                // 1, 0 when cancelled
  int16_t mouse_x, mouse_y;  // the mouse at the last event
};

// The handlers of the drag's modal loop: every event first moves the outline with the mouse and
// lights the selectable desktop icon under it; a button event ends the drag (the right button
// cancels it, a held button is waited for), keys and motion go on.
void ed_drag_track(ED_DRAG *drag, const EVT_RECORD *event);
int ed_drag_button(EVT_RECORD *event, void *drag);
int ed_drag_motion(EVT_RECORD *event, void *drag);

// Drags the outline rect (screen coordinates) with the mouse, drawn on the workstation's window:
// 1, or 0 when cancelled. The final corner goes to *final_x, *final_y, the displacement into
// the rectangle's width and height, the release point to *mouse_x, *mouse_y.
int ed_drag_rect(WORKSTATION *ws, GRECT *rect, int16_t *final_x, int16_t *final_y, int16_t *mouse_x, int16_t *mouse_y);
// Drags the outline of a new object of node's size centred on the mouse: as ed_drag_rect, with
// the grab point, the release point less half the object's size (screen coordinates).
int palette_drag_new(WINDOW_RECORD *window, const OBJ_NODE *node, int16_t *x, int16_t *y, int16_t *mouse_x,
                     int16_t *mouse_y, int16_t *grab_x, int16_t *grab_y);
// Drags a new object of the palette in a tree window's object view and drops a copy of it into
// the tree where it was let go: what the drop gives, 0 when cancelled or in the text view.
int ed_palette_drop(WINDOW_RECORD *window, OBJ_NODE *node, EVT_RECORD *event);
