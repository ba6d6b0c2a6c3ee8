// Rubber bands: an XOR frame that follows the mouse while a button is held, either one corner
// of a rectangle (the resize of an object at its corner, snapped to a grid and held between a
// smallest and a largest size) or a free box drawn from a start point. The tree editor resizes
// objects with them, the picture window marks areas.
#pragma once

#include <cstdint>

#include "support/gem_types.h"

struct EVT_RECORD;
struct OBJ_NODE;
struct WINDOW_RECORD;
struct WORKSTATION;

// Told every size the tracked corner reaches (the tree editor shows it in the info line).
typedef void (*RUBBER_CHANGE_FN)(WINDOW_RECORD *owner, OBJ_NODE *object, int width, int height);
// Told every box the free rubber band reaches.
typedef void (*RUBBER_BOX_FN)(WINDOW_RECORD *owner, int x, int y, int width, int height);

// Which edges follow the mouse; the others stay where they are.
enum { RUBBER_TOP_EDGE = 1, RUBBER_LEFT_EDGE = 2 };

// The state of one corner track.
struct RUBBER_TRACK {
  GRECT rect;                // now, work coordinates
  GRECT start;               // at the start
  int16_t start_x, start_y;  // the mouse at the start (screen)
  int16_t grid_x, grid_y;    // 0: no grid
  int16_t min_w, min_h;      // the size is held between these
  int16_t max_w, max_h;
  WINDOW_RECORD *owner;
  WORKSTATION *ws;
  int16_t edges;            // RUBBER_TOP_EDGE, RUBBER_LEFT_EDGE
  RUBBER_CHANGE_FN change;  // may be null
  OBJ_NODE *object;
};

// The grid's value nearest to value, halves going up: ((g + v + g/2) / g - 1) * g in 16-bit
// integers with the division truncating toward zero; a grid of 0 or less keeps the value.
int16_t rubber_snap(int value, int grid);
// The size a track takes for width and height: snapped to the grids, then raised to the
// smallest and lowered to the largest size.
void rubber_clamp(const RUBBER_TRACK *track, int *width, int *height);

// The motion and key step of a corner track's modal loop (track is its RUBBER_TRACK): the size
// the mouse gives, clamped; the frame and the owner told when it changed.
int rubber_corner_motion(EVT_RECORD *event, void *track);

// Tracks a corner of start (work coordinates of the owner's workstation) from the mouse at
// mouse_x, mouse_y (screen) until the button goes up; the final size in *width, *height.
void rubber_corner(WINDOW_RECORD *owner, const GRECT *start, int min_w, int min_h, int max_w, int max_h, int grid_x,
                   int grid_y, int mouse_x, int mouse_y, int *width, int *height, int edges, RUBBER_CHANGE_FN change,
                   OBJ_NODE *object);
// The four corners, each with its sizing pointer.
void rubber_corner_br(WINDOW_RECORD *owner, const GRECT *start, int min_w, int min_h, int max_w, int max_h, int grid_x,
                      int grid_y, int mouse_x, int mouse_y, int *width, int *height, RUBBER_CHANGE_FN change,
                      OBJ_NODE *object);
void rubber_corner_tr(WINDOW_RECORD *owner, const GRECT *start, int min_w, int min_h, int max_w, int max_h, int grid_x,
                      int grid_y, int mouse_x, int mouse_y, int *width, int *height, RUBBER_CHANGE_FN change,
                      OBJ_NODE *object);
void rubber_corner_bl(WINDOW_RECORD *owner, const GRECT *start, int min_w, int min_h, int max_w, int max_h, int grid_x,
                      int grid_y, int mouse_x, int mouse_y, int *width, int *height, RUBBER_CHANGE_FN change,
                      OBJ_NODE *object);
void rubber_corner_tl(WINDOW_RECORD *owner, const GRECT *start, int min_w, int min_h, int max_w, int max_h, int grid_x,
                      int grid_y, int mouse_x, int mouse_y, int *width, int *height, RUBBER_CHANGE_FN change,
                      OBJ_NODE *object);

// A free box from x, y (work coordinates of the owner's workstation) to the mouse until the
// button goes up, its width held in -room_left..room_right and its height in -room_up..room_down;
// the box with a positive size in *out_x .. *out_h.
void rubber_box(int x, int y, int room_right, int room_down, int room_left, int room_up, int *out_x, int *out_y,
                int *out_w, int *out_h, RUBBER_BOX_FN change, WINDOW_RECORD *owner);
