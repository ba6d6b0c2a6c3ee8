// Rubber bands: the corner tracks and the free box.
#include "editor/trees/rubber.h"

#include <algorithm>

#include "gem/vdi/vdi_clip.h"
#include "gem/vdi/vdi_draw.h"
#include "gem/window/event_loop.h"
#include "gem/window/evt_mouse.h"
#include "gem/window/evt_record.h"
#include "gem/window/mouse_shape.h"
#include "gem/window/win_record.h"
#include "gem/window/win_rect.h"

namespace {

// The sizing pointers: the north-west to south-east diagonal for the lower right and upper left
// corners, the other diagonal for the two others; the cross-hair of a free box.
const int SHAPE_SIZE_NW_SE = 7, SHAPE_SIZE_NE_SW = 6, SHAPE_SIZE_SW = 5, SHAPE_SIZE_NW = 8;
const int SHAPE_BOX = 7;

// XOR drawing undoes itself, so the same rectangle drawn twice restores the pixels. Each step
// therefore passes exactly the rectangle drawn last before it draws a new one.
void draw_frame(WORKSTATION *ws, const GRECT &rect) { vdi_xor_frame(ws, &rect); }

}  // namespace

// The size comes from the start rectangle and the whole mouse distance, not from the previous
// step, so snapping errors don't add up. With RUBBER_LEFT_EDGE the sign turns: a start width of
// 100 and a mouse 10 to the left give dx = -10 and a width of 110.
int rubber_corner_motion(EVT_RECORD *event, void *data) {
  RUBBER_TRACK *track = static_cast<RUBBER_TRACK *>(data);
  int dx = event->mouse_x - track->start_x, dy = event->mouse_y - track->start_y;
  int w = track->start.g_w + ((track->edges & RUBBER_LEFT_EDGE) ? -dx : dx);
  int h = track->start.g_h + ((track->edges & RUBBER_TOP_EDGE) ? -dy : dy);
  rubber_clamp(track, &w, &h);
  // Compared after the clamp, so moves inside one grid step or beyond a limit neither redraw the
  // frame nor call change.
  if (w == track->rect.g_w && h == track->rect.g_h) return 0;
  // The old frame must go before track->rect is overwritten, because the rectangle is the only
  // record of what is on the screen.
  draw_frame(track->ws, track->rect);
  track->rect.g_w = static_cast<int16_t>(w);
  track->rect.g_h = static_cast<int16_t>(h);
  // The edges that follow the mouse move; the opposite ones stay.
  if (track->edges & RUBBER_LEFT_EDGE) track->rect.g_x = static_cast<int16_t>(track->start.g_x + track->start.g_w - w);
  // Uses the clamped height, not the mouse position, so the bottom edge stays put even when a
  // limit or the grid stops the size.
  if (track->edges & RUBBER_TOP_EDGE) track->rect.g_y = static_cast<int16_t>(track->start.g_y + track->start.g_h - h);
  draw_frame(track->ws, track->rect);
  if (track->change) track->change(track->owner, track->object, w, h);
  return 0;
}

namespace {

// The state of one free box. x, y is the fixed corner and w, h the signed size of the frame now on
// the screen, negative when the mouse is left of or above that corner. The start_ fields hold the
// mouse position that distances are measured from.
struct FREE_BOX {
  WORKSTATION *ws;
  int x, y;
  int16_t start_x, start_y;
  int room_right, room_down, room_left, room_up;
  int w, h;
  RUBBER_BOX_FN change;
  WINDOW_RECORD *owner;
};

// The frame of a box whose size may be negative: drawn from its other corner.
GRECT normalised(int x, int y, int w, int h) {
  // A negative width moves the corner and turns the sign: x = 50, w = -20 becomes x = 30, w = 20.
  if (w < 0) {
    x += w;
    w = -w;
  }
  if (h < 0) {
    y += h;
    h = -h;
  }
  return GRECT{static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(w), static_cast<int16_t>(h)};
}

int box_motion(EVT_RECORD *event, void *data) {
  FREE_BOX *box = static_cast<FREE_BOX *>(data);
  // std::clamp needs its lower bound not above the upper one. This holds because rubber_box raises
  // all four rooms to at least 0.
  int w = std::clamp(event->mouse_x - box->start_x, -box->room_left, box->room_right);
  int h = std::clamp(event->mouse_y - box->start_y, -box->room_up, box->room_down);
  if (w == box->w && h == box->h) return 0;
  // Erases with the old size, so it has to precede the two assignments below.
  draw_frame(box->ws, normalised(box->x, box->y, box->w, box->h));
  box->w = w;
  box->h = h;
  draw_frame(box->ws, normalised(box->x, box->y, w, h));
  // The owner gets the fixed corner and the signed size here, while rubber_box hands out the
  // normalised box at the end.
  if (box->change) box->change(box->owner, box->x, box->y, w, h);
  return 0;
}

}  // namespace

// With a grid of 8, 11 gives 23 / 8 - 1 = 1 and so 8, while 12 gives 24 / 8 - 1 = 2 and so 16.
// Adding a whole grid step and taking it off after the division keeps the sum positive just below
// zero: -5 gives 7 / 8 - 1 = -1 and so -8, where plain truncation would give 0.
int16_t rubber_snap(int value, int grid) {
  if (grid <= 0) return static_cast<int16_t>(value);
  int16_t g = static_cast<int16_t>(grid), v = static_cast<int16_t>(value);
  int16_t sum = static_cast<int16_t>(g + v + g / 2);
  return static_cast<int16_t>((sum / g - 1) * g);
}

// The limits come after the grid and win over it, so a result may lie off the grid: width 9 on a
// grid of 8 snaps to 8, and a smallest width of 10 makes it 10.
void rubber_clamp(const RUBBER_TRACK *track, int *width, int *height) {
  int w = rubber_snap(*width, track->grid_x), h = rubber_snap(*height, track->grid_y);
  w = std::min(std::max(w, static_cast<int>(track->min_w)), static_cast<int>(track->max_w));
  h = std::min(std::max(h, static_cast<int>(track->min_h)), static_cast<int>(track->max_h));
  *width = w;
  *height = h;
}

// Runs the whole track and writes *width and *height only at its end. The origin is not returned,
// so a caller that moves the left or top edge has to work it out from start and the final size.
void rubber_corner(WINDOW_RECORD *owner, const GRECT *start, int min_w, int min_h, int max_w, int max_h, int grid_x,
                   int grid_y, int mouse_x, int mouse_y, int *width, int *height, int edges, RUBBER_CHANGE_FN change,
                   OBJ_NODE *object) {
  RUBBER_TRACK track = {};
  // rect changes with each step; start stays as the reference that rubber_corner_motion measures
  // from.
  track.rect = track.start = *start;
  track.start_x = static_cast<int16_t>(mouse_x);
  track.start_y = static_cast<int16_t>(mouse_y);
  track.grid_x = static_cast<int16_t>(grid_x);
  track.grid_y = static_cast<int16_t>(grid_y);
  track.min_w = static_cast<int16_t>(min_w);
  track.min_h = static_cast<int16_t>(min_h);
  // A largest size below the smallest would leave no size at all: the smallest holds.
  track.max_w = static_cast<int16_t>(std::max(max_w, min_w));
  track.max_h = static_cast<int16_t>(std::max(max_h, min_h));
  track.owner = owner;
  track.ws = owner->ws;
  track.edges = static_cast<int16_t>(edges);
  track.change = change;
  track.object = object;
  // The frame never leaves the room between the work area's corner and the largest size.
  const GRECT &work = owner->ws->draw_rect;
  // Takes the further of the start's own edge and the largest size, so a start rectangle bigger
  // than the limit is still covered.
  int right = std::max(start->g_x + start->g_w, start->g_x + track.max_w);
  int lower = std::max(start->g_y + start->g_h, start->g_y + track.max_h);
  // The extra 1 takes in the pixel on the edge itself: a right edge of 210 with a work area at 0
  // gives a width of 211. The clamp keeps the value within the 16-bit field.
  GRECT clip = {work.g_x, work.g_y, static_cast<int16_t>(std::clamp(right - work.g_x + 1, 0, 32767)),
                static_cast<int16_t>(std::clamp(lower - work.g_y + 1, 0, 32767))};
  // The clip stays the same from the first frame to the last erase. Changed in between, it would
  // let one of two paired XOR draws touch pixels the other doesn't.
  vdi_clip(track.ws, 1, &clip);
  // Comes before the first frame, since window contents repainted under a drawn frame would leave
  // traces at the next XOR.
  win_update_all();
  // The start size is snapped and limited too, so the first frame may differ from start: 45 on a
  // grid of 8 becomes 48.
  int w = start->g_w, h = start->g_h;
  rubber_clamp(&track, &w, &h);
  track.rect.g_w = static_cast<int16_t>(w);
  track.rect.g_h = static_cast<int16_t>(h);
  // Keeps the right edge where it was: x = 100 with a width going from 45 to 48 gives x = 97.
  if (edges & RUBBER_LEFT_EDGE) track.rect.g_x = static_cast<int16_t>(start->g_x + start->g_w - w);
  if (edges & RUBBER_TOP_EDGE) track.rect.g_y = static_cast<int16_t>(start->g_y + start->g_h - h);
  draw_frame(track.ws, track.rect);
  // Called once before any motion, so the owner has a size to show even if the mouse never moves.
  if (change) change(owner, object, w, h);
  evt_loop(track.ws, rubber_corner_motion, nullptr, rubber_corner_motion, nullptr, &track, 1);
  // track.rect still holds the frame drawn last, so this takes it off the screen.
  draw_frame(track.ws, track.rect);
  vdi_clip(track.ws, 0, &clip);
  *width = track.rect.g_w;
  *height = track.rect.g_h;
}

namespace {

// rubber_corner comes back only when the track is over, so the sizing pointer lasts for the whole
// track.
void corner_with_shape(int shape, int edges, WINDOW_RECORD *owner, const GRECT *start, int min_w, int min_h, int max_w,
                       int max_h, int grid_x, int grid_y, int mouse_x, int mouse_y, int *width, int *height,
                       RUBBER_CHANGE_FN change, OBJ_NODE *object) {
  mouse_shape(shape);
  rubber_corner(owner, start, min_w, min_h, max_w, max_h, grid_x, grid_y, mouse_x, mouse_y, width, height, edges,
                change, object);
  mouse_shape(-3);
}

}  // namespace

// No edge flag: the origin stays and the size grows as the mouse goes right and down.
void rubber_corner_br(WINDOW_RECORD *owner, const GRECT *start, int min_w, int min_h, int max_w, int max_h, int grid_x,
                      int grid_y, int mouse_x, int mouse_y, int *width, int *height, RUBBER_CHANGE_FN change,
                      OBJ_NODE *object) {
  corner_with_shape(SHAPE_SIZE_NW_SE, 0, owner, start, min_w, min_h, max_w, max_h, grid_x, grid_y, mouse_x, mouse_y,
                    width, height, change, object);
}

// The top edge follows, so moving up makes the object higher while its bottom edge stays.
void rubber_corner_tr(WINDOW_RECORD *owner, const GRECT *start, int min_w, int min_h, int max_w, int max_h, int grid_x,
                      int grid_y, int mouse_x, int mouse_y, int *width, int *height, RUBBER_CHANGE_FN change,
                      OBJ_NODE *object) {
  corner_with_shape(SHAPE_SIZE_NE_SW, RUBBER_TOP_EDGE, owner, start, min_w, min_h, max_w, max_h, grid_x, grid_y,
                    mouse_x, mouse_y, width, height, change, object);
}

void rubber_corner_bl(WINDOW_RECORD *owner, const GRECT *start, int min_w, int min_h, int max_w, int max_h, int grid_x,
                      int grid_y, int mouse_x, int mouse_y, int *width, int *height, RUBBER_CHANGE_FN change,
                      OBJ_NODE *object) {
  corner_with_shape(SHAPE_SIZE_SW, RUBBER_LEFT_EDGE, owner, start, min_w, min_h, max_w, max_h, grid_x, grid_y, mouse_x,
                    mouse_y, width, height, change, object);
}

// Both flags: the lower right corner is the fixed one.
void rubber_corner_tl(WINDOW_RECORD *owner, const GRECT *start, int min_w, int min_h, int max_w, int max_h, int grid_x,
                      int grid_y, int mouse_x, int mouse_y, int *width, int *height, RUBBER_CHANGE_FN change,
                      OBJ_NODE *object) {
  corner_with_shape(SHAPE_SIZE_NW, RUBBER_TOP_EDGE | RUBBER_LEFT_EDGE, owner, start, min_w, min_h, max_w, max_h, grid_x,
                    grid_y, mouse_x, mouse_y, width, height, change, object);
}

// Unlike the corner tracks, it reads the mouse start itself. Only the distance from there is used,
// so x, y and the mouse need not share an origin.
void rubber_box(int x, int y, int room_right, int room_down, int room_left, int room_up, int *out_x, int *out_y,
                int *out_w, int *out_h, RUBBER_BOX_FN change, WINDOW_RECORD *owner) {
  mouse_shape(SHAPE_BOX);
  FREE_BOX box = {};
  box.ws = owner->ws;
  box.x = x;
  box.y = y;
  // A negative room counts as none, which blocks that direction.
  box.room_right = std::max(0, room_right);
  box.room_down = std::max(0, room_down);
  box.room_left = std::max(0, room_left);
  box.room_up = std::max(0, room_up);
  box.change = change;
  box.owner = owner;
  int16_t buttons = 0;
  evt_mouse_state(&box.start_x, &box.start_y, &buttons);
  win_update_all();
  if (change) change(owner, x, y, 0, 0);
  draw_frame(box.ws, normalised(x, y, 0, 0));
  evt_loop(box.ws, box_motion, nullptr, box_motion, nullptr, &box, 1);
  // box.w and box.h are those of the last frame, so this one rectangle serves both to erase it and
  // as the result.
  GRECT final = normalised(x, y, box.w, box.h);
  draw_frame(box.ws, final);
  *out_x = final.g_x;
  *out_y = final.g_y;
  *out_w = final.g_w;
  *out_h = final.g_h;
  mouse_shape(-3);
}
