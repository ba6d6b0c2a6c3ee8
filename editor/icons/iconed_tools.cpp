// The drawing tools of the pixel editor and the drags they run.
#include "editor/icons/iconed_tools.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "editor/icons/iconed_commands.h"
#include "editor/icons/iconed_draw.h"
#include "editor/icons/iconed_pixels.h"
#include "editor/icons/iconed_state.h"
#include "editor/icons/iconed_window.h"
#include "editor/icons/modules/iconed_module.h"
#include "editor/trees/ed_tree.h"
#include "gem/vdi/vdi_draw.h"
#include "gem/window/event_loop.h"
#include "gem/window/evt_mouse.h"
#include "gem/window/evt_record.h"
#include "gem/window/mouse_shape.h"
#include "gem/window/win_record.h"
#include "gem/window/win_rect.h"
#include "gem/window/win_title.h"

namespace {

// Mouse shapes of the drags: the flat hand, the diagonal sizer, the up arrow.
const int SHAPE_MOVE = 4, SHAPE_SIZE = 7, SHAPE_SHAPES = 13;
const int LEFT_BUTTON = 1;
// How deep the preview tree is searched.
const int PREVIEW_DEPTH = 8;
// Places in the object frame reach this far.
const int FRAME_END = 32000;
// The character cell of an icon, in pixels.
const int CHAR_W = 6, CHAR_H = 8;

// Screen position less the workstation's origin. iconed_track, pointer_cell and iconed_tool_at
// take these coordinates, so an event's x and y pass through here or work_y first.
int work_x(const WINDOW_RECORD *window, const EVT_RECORD *event) { return event->x - window->ws->origin_x; }
int work_y(const WINDOW_RECORD *window, const EVT_RECORD *event) { return event->y - window->ws->origin_y; }

bool has_mask(const ICONED_STATE *state) { return state->mask != nullptr; }
// Without a mask the stored plane_mode is passed over and IM_DATA taken, so the mask branches of
// the plots, the toggle and the fill are not entered for an image that has none.
int plane_mode(const ICONED_STATE *state) { return has_mask(state) ? state->plane_mode : int(IM_DATA); }

ICONED_PLANES mask_plane(const ICONED_STATE *state) { return iconed_mask_planes(state); }

// Gives 0 when there is no mask, so a caller then falls through to the background code.
int mask_bit(const ICONED_STATE *state, int x, int y) {
  return has_mask(state) && iconed_get_bit(state->mask, state->line_bytes, x, y);
}
void set_mask(ICONED_STATE *state, int x, int y, int on) {
  if (has_mask(state)) iconed_set_bit(state->mask, state->line_bytes, x, y, on);
}

// Every plane bit of a data pixel inverted; the cell shows the pen colour at one plane when the
// bit is now set, else the pixel's new colour.
int inverted_code(ICONED_STATE *state, int x, int y) {
  ICONED_PLANES planes = iconed_data_planes(state);
  return iconed_invert_pixel(&planes, x, y, state->pen_colour);
}

// The pointer's cell of the object frame (not limited to the work area).
void pointer_cell(const WINDOW_RECORD *window, const ICONED_STATE *state, int px, int py, int *column, int *row) {
  // The division has to round down, but C++ rounds towards zero, so a negative offset is first
  // lowered by step - 1. At step 8 an offset of -1 becomes -8 and gives cell -1; without this it
  // would give cell 0 and a drag would stall at the edge.
  const GRECT &work = window->ws->draw_rect;
  int step = iconed_step(state);
  // The same one pixel offset as in iconed_track, so both name the same cell for one pointer
  // position; drag_box takes its grab from one and its motion from the other.
  int cx = px - work.g_x - 1, cy = py - work.g_y - 1;
  *column = static_cast<int>((cx < 0 ? cx - step + 1 : cx) / step + window->scroll_x / step);
  *row = static_cast<int>((cy < 0 ? cy - step + 1 : cy) / step + window->scroll_y / step);
}

// The rubber frame of a box of w by h cells at frame cell column, row.
GRECT cells_frame(const WINDOW_RECORD *window, const ICONED_STATE *state, int column, int row, int w, int h) {
  // The frame starts one pixel left of and above the first cell. At step 8 a box 2 cells wide
  // gives a width of 17, so the right edge lies 15 pixels after the first cell's left edge.
  GRECT cell = iconed_cell_rect(window, state, column, row);
  int step = iconed_step(state);
  return GRECT{static_cast<int16_t>(cell.g_x - 1), static_cast<int16_t>(cell.g_y - 1),
               static_cast<int16_t>(step * w + 1), static_cast<int16_t>(step * h + 1)};
}

// A drag's loop ends at the release of the button.
int end_at_release(EVT_RECORD *, void *) { return 1; }

// Run once after a drag rather than for each cell: it stores the copy and draws the preview from
// it.
void finish_pixels(WINDOW_RECORD *window, ICONED_STATE *state) { iconed_refresh_preview(window, state); }

// Draw: the cells the pointer passes are plotted; fast moves leave gaps.
struct PEN_DRAG {
  WINDOW_RECORD *window;
  ICONED_STATE *state;
};

int pen_motion(EVT_RECORD *event, void *user) {
  PEN_DRAG *drag = static_cast<PEN_DRAG *>(user);
  WINDOW_RECORD *window = drag->window;
  ICONED_STATE *state = drag->state;
  // iconed_track gives 0 while the pointer stays in one cell, so a cell is plotted once each time
  // it is entered. In IM_CHANGE a second plot would turn the pixel back. Cells off the image are
  // tracked too, but over_area is 0 there and they are skipped.
  if (!iconed_track(window, state, work_x(window, event), work_y(window, event)) || !state->over_area) return 0;
  int column, row;
  iconed_tracked_cell(&column, &row);
  iconed_plot(window, state, column - state->x, row - state->y);
  return 0;
}

void run_draw(WINDOW_RECORD *window, ICONED_STATE *state) {
  int column, row;
  iconed_tracked_cell(&column, &row);
  // The undo copy comes before the first pixel is written and is taken once, so one undo covers
  // the whole stroke.
  iconed_save_undo(state);
  win_update_all();
  // The pressed cell is already the tracked one and pen_motion answers only to a change of cell,
  // so a click without movement would plot nothing if this were left to the loop.
  iconed_plot(window, state, column - state->x, row - state->y);
  PEN_DRAG drag = {window, state};
  evt_loop(window->ws, nullptr, end_at_release, pen_motion, nullptr, &drag, 1);
  finish_pixels(window, state);
}

// Line, Rectangle and Circle: the outline follows the pointer until the release.
struct SHAPE_DRAG {
  WINDOW_RECORD *window;
  ICONED_STATE *state;
  // One function serves three passes: erasing the outline, showing it and writing the pixels. It
  // must therefore yield the same cells whenever it gets the same two ends, or parts of an old
  // outline stay on the screen.
  void (*shape)(WINDOW_RECORD *, ICONED_STATE *, int, int, int, int, ICONED_PLOT_FN);
  // Frame cells, not image pixels. The end is that of the outline now shown, which shape_motion
  // needs for erasing it.
  int start_column, start_row, end_column, end_row;
};

int shape_motion(EVT_RECORD *event, void *user) {
  SHAPE_DRAG *drag = static_cast<SHAPE_DRAG *>(user);
  WINDOW_RECORD *window = drag->window;
  ICONED_STATE *state = drag->state;
  // over_area is not asked for, unlike in pen_motion: a shape may end off the image, and
  // plot_inside leaves out what lies beyond it.
  if (!iconed_track(window, state, work_x(window, event), work_y(window, event))) return 0;
  int column, row;
  iconed_tracked_cell(&column, &row);
  // To the right of or below the marked area iconed_track gives 1 at each motion, even within one
  // cell. This test keeps the outline from being erased and drawn again for nothing.
  if (column == drag->end_column && row == drag->end_row) return 0;
  // The old outline goes before the new one is drawn. The two share cells, at least near the
  // start, and the other order would wipe those from the new outline.
  drag->shape(window, state, drag->start_column, drag->start_row, drag->end_column, drag->end_row, iconed_restore_cell);
  drag->end_column = column;
  drag->end_row = row;
  drag->shape(window, state, drag->start_column, drag->start_row, column, row, iconed_preview_cell);
  return 0;
}

void run_shape(WINDOW_RECORD *window, ICONED_STATE *state,
               void (*shape)(WINDOW_RECORD *, ICONED_STATE *, int, int, int, int, ICONED_PLOT_FN)) {
  SHAPE_DRAG drag = {window, state, shape, 0, 0, 0, 0};
  iconed_tracked_cell(&drag.start_column, &drag.start_row);
  // With the end on the start, a press and release without movement gives a shape of a single cell
  // in all three tools.
  drag.end_column = drag.start_column;
  drag.end_row = drag.start_row;
  mouse_shape(SHAPE_SHAPES);
  iconed_save_undo(state);
  win_update_all();
  evt_loop(window->ws, nullptr, end_at_release, shape_motion, nullptr, &drag, 1);
  shape(window, state, drag.start_column, drag.start_row, drag.end_column, drag.end_row, iconed_preview_cell);
  // Only now do the pixels change. During the drag the planes had to stay as they were, since
  // iconed_restore_cell reads them to bring back the cells under the outline.
  shape(window, state, drag.start_column, drag.start_row, drag.end_column, drag.end_row, iconed_plot_cb);
  mouse_shape(-3);
  finish_pixels(window, state);
}

// A box of cells moved with the pointer, keeping where it was taken (Box moving, Text).
struct BOX_DRAG {
  WINDOW_RECORD *window;
  ICONED_STATE *state;
  int column, row, w, h;      // the box, frame cells
  int grab_column, grab_row;  // the pointer's cell less the box's at the start
  int min_column, min_row;    // where the box may go at least
  // Flipped by each box_frame call, so drag_box knows whether a last call is needed to take the
  // frame away.
  int shown;                  // the frame is drawn
  int status;                 // the info line shows the place
};

// The frame is drawn by XOR, so a second call with the same place and size removes it. Column,
// row, w and h may therefore change only while the frame is off the screen.
void box_frame(BOX_DRAG *drag) {
  GRECT frame = cells_frame(drag->window, drag->state, drag->column, drag->row, drag->w, drag->h);
  vdi_xor_frame(drag->window->ws, &frame);
  drag->shown = !drag->shown;
}

int box_motion(EVT_RECORD *event, void *user) {
  BOX_DRAG *drag = static_cast<BOX_DRAG *>(user);
  int column, row;
  pointer_cell(drag->window, drag->state, work_x(drag->window, event), work_y(drag->window, event), &column, &row);
  // Less the grab, the box keeps its place under the pointer. A box at column 4 taken at column 6
  // has a grab of 2; with the pointer at column 1 it would go to -1 and is held at the least
  // column, 0.
  column -= drag->grab_column;
  row -= drag->grab_row;
  if (column < drag->min_column) column = drag->min_column;
  if (row < drag->min_row) row = drag->min_row;
  // The callers store the place in int16_t fields, and 32000 stays below their limit of 32767.
  if (column > FRAME_END) column = FRAME_END;
  if (row > FRAME_END) row = FRAME_END;
  if (column == drag->column && row == drag->row) return 0;
  // Erased with the old place, then drawn with the new one; the two assignments must stay between
  // the two calls.
  box_frame(drag);
  drag->column = column;
  drag->row = row;
  box_frame(drag);
  if (drag->status) {
    char line[40];
    std::snprintf(line, sizeof line, " X: %-3d  Y: %-3d", column, row);
    win_set_info(drag->window, line);
  }
  return 0;
}

// Drags the box from a press at the pointer's cell; true when it ends somewhere else.
bool drag_box(BOX_DRAG *drag, int shape) {
  int column, row;
  iconed_tracked_cell(&column, &row);
  // iconed_wc_button has tracked the press before any tool runs, so the tracked cell is the one
  // the box was taken at.
  drag->grab_column = column - drag->column;
  drag->grab_row = row - drag->row;
  int start_column = drag->column, start_row = drag->row;
  mouse_shape(shape);
  win_update_all();
  box_frame(drag);
  evt_loop(drag->window->ws, nullptr, end_at_release, box_motion, nullptr, drag, 1);
  // Takes the last frame away before the caller redraws with the new place.
  if (drag->shown) box_frame(drag);
  mouse_shape(-3);
  if (drag->status) win_set_info(drag->window, nullptr);
  // A box carried about and brought back to its start counts as unmoved, so the caller neither
  // redraws nor marks the object modified.
  return drag->column != start_column || drag->row != start_row;
}

// Geometry changed: the preview takes the new layout and the whole window is drawn again.
void geometry_changed(WINDOW_RECORD *window, ICONED_STATE *state) {
  if (state->preview_height) {
    // Stored first, in the order iconed_refresh_preview also keeps, so that the preview shows the
    // new geometry and not the last stored copy.
    iconed_store(state);
    iconed_preview_layout(state);
    iconed_preview_spec(state);
  }
  iconed_set_doc_size(window, state);
  win_redraw_frame(window);
  iconed_mark_modified(window, state, ICONED_CHANGED_GEOMETRY, 0);
}

// Box resizing: the lower-right corner follows the pointer; widths are whole words.
struct SIZE_DRAG {
  WINDOW_RECORD *window;
  ICONED_STATE *state;
  int w, h;  // pixels of the image
  int shown;
};

// Works by XOR as box_frame does, but the upper-left corner stays at the image's place and only
// the size comes from the drag.
void size_frame(SIZE_DRAG *drag) {
  GRECT frame = cells_frame(drag->window, drag->state, drag->state->x, drag->state->y, drag->w, drag->h);
  vdi_xor_frame(drag->window->ws, &frame);
  drag->shown = !drag->shown;
}

int size_motion(EVT_RECORD *event, void *user) {
  SIZE_DRAG *drag = static_cast<SIZE_DRAG *>(user);
  ICONED_STATE *state = drag->state;
  int column, row;
  pointer_cell(drag->window, state, work_x(drag->window, event), work_y(drag->window, event), &column, &row);
  // The width moves in steps of 16 while the height below follows single rows, so the frame jumps
  // sideways and glides downwards.
  int w = iconed_box_width(column - state->x, state->buffer_width);
  int h = row - state->y;
  if (h < 1) h = 1;
  // Bounded by buffer_rows as the width is by buffer_width: the image can grow only within the
  // buffer its planes have.
  if (h > state->buffer_rows) h = state->buffer_rows;
  if (w == drag->w && h == drag->h) return 0;
  size_frame(drag);
  drag->w = w;
  drag->h = h;
  size_frame(drag);
  char line[40];
  std::snprintf(line, sizeof line, " W: %-3d  H: %-3d", w, h);
  win_set_info(drag->window, line);
  return 0;
}

void run_box(WINDOW_RECORD *window, ICONED_STATE *state) {
  int column, row;
  iconed_tracked_cell(&column, &row);
  int x = column - state->x, y = row - state->y;
  // The single pixel in the lower-right corner starts a resize; a press on another pixel of the
  // image moves it. The corner is tested first because it would pass the second test as well.
  if (x == state->width - 1 && y == state->height - 1) {
    SIZE_DRAG drag = {window, state, state->width, state->height, 0};
    mouse_shape(SHAPE_SIZE);
    win_update_all();
    size_frame(&drag);
    evt_loop(window->ws, nullptr, end_at_release, size_motion, nullptr, &drag, 1);
    if (drag.shown) size_frame(&drag);
    mouse_shape(-3);
    if (drag.w != state->width || drag.h != state->height) {
      state->width = static_cast<int16_t>(drag.w);
      state->height = static_cast<int16_t>(drag.h);
      // Bytes of one plane, to be renewed with each change of size: 32 by 32 pixels give 4 * 32 =
      // 128.
      state->image_plane_size = state->width / 8 * state->height;
      geometry_changed(window, state);
    }
  } else if (x >= 0 && y >= 0 && x < state->width && y < state->height) {
    // The last 1 turns on the X and Y display in the info line. The grab stays 0 here and is
    // filled in by drag_box, and the least place is 0, 0.
    BOX_DRAG drag = {window, state, state->x, state->y, state->width, state->height, 0, 0, 0, 0, 0, 1};
    if (drag_box(&drag, SHAPE_MOVE)) {
      state->x = static_cast<int16_t>(drag.column);
      state->y = static_cast<int16_t>(drag.row);
      geometry_changed(window, state);
    }
  } else {
    evt_wait_release(LEFT_BUTTON);
  }
  // iconed_track measures the pointer against this rectangle, so it has to follow the image after
  // a move or a resize, or over_area and the status line would refer to the old place.
  state->marked = GRECT{state->x, state->y, state->width, state->height};
}

// Text: the character cell or the text rectangle of an icon moved in the frame.
void run_text(WINDOW_RECORD *window, ICONED_STATE *state) {
  ICONBLK *icon = iconed_icon_part(state);
  if (!icon) return;
  int column, row;
  iconed_tracked_cell(&column, &row);
  // The character's place is kept relative to the image, so the image's place is added here and
  // taken off again when the drag ends. The text rectangle is kept in the frame's own cells and
  // needs neither.
  int char_x = state->x + icon->ib_xchar, char_y = state->y + icon->ib_ychar;
  bool changed = false;
  // Tested before the text rectangle, so where the two overlap the character is the one that
  // moves.
  if (column >= char_x && column < char_x + CHAR_W && row >= char_y && row < char_y + CHAR_H) {
    BOX_DRAG drag = {window, state, char_x, char_y, CHAR_W, CHAR_H, 0, 0, 0, 0, 0, 0};
    if (drag_box(&drag, SHAPE_MOVE)) {
      icon->ib_xchar = static_cast<int16_t>(drag.column - state->x);
      icon->ib_ychar = static_cast<int16_t>(drag.row - state->y);
      changed = true;
    }
  } else if (column >= icon->ib_xtext && column < icon->ib_xtext + icon->ib_wtext && row >= icon->ib_ytext &&
             row < icon->ib_ytext + icon->ib_htext) {
    BOX_DRAG drag = {window, state, icon->ib_xtext, icon->ib_ytext, icon->ib_wtext, icon->ib_htext, 0, 0, 0, 0, 0, 0};
    if (drag_box(&drag, SHAPE_MOVE)) {
      icon->ib_xtext = static_cast<int16_t>(drag.column);
      icon->ib_ytext = static_cast<int16_t>(drag.row);
      changed = true;
    }
  } else {
    evt_wait_release(LEFT_BUTTON);
  }
  if (!changed) return;
  iconed_store(state);
  iconed_preview_layout(state);
  iconed_set_doc_size(window, state);
  win_redraw_frame(window);
  iconed_mark_modified(window, state, ICONED_CHANGED_GEOMETRY, 0);
}

// The preview's objects take a click: the selected image shows.
bool preview_click(WINDOW_RECORD *window, ICONED_STATE *state, int x, int y) {
  if (!state->preview_height) return false;
  // The objects are placed for the present window before the search, which compares the click with
  // their positions.
  iconed_place_preview(window, state);
  OBJ_NODE *found = ed_obj_find(window, &state->preview[ICONED_PREVIEW_ROOT], PREVIEW_DEPTH, x, y, 0);
  if (!found) return false;
  // Only these two objects flip between normal and selected. A click on another object of the
  // preview changes nothing, yet is still used up and does not reach the grid.
  if (found == &state->preview[ICONED_PREVIEW_OBJECT] || found == &state->preview[ICONED_PREVIEW_SECOND]) {
    found->ob_state ^= OS_SELECTED;
    iconed_refresh_preview(window, state);
  }
  evt_wait_release(LEFT_BUTTON | 2 | 4);
  return true;
}

// The sine table of the ellipse: 0 to 89 degrees and 1.0 for 90.
const double *sine_table(void) {
  static double table[91];
  static bool made = false;
  if (!made) {
    for (int i = 0; i < 90; ++i) table[i] = std::sin(i * 3.14159265358979323846 / 180.0);
    // Set outright, so the top and bottom of an ellipse get the full radius without a rounding
    // error.
    table[90] = 1.0;
    made = true;
  }
  return table;
}

// The shapes hand over cells outside the image too. This test is what keeps iconed_restore_cell
// from reading pixels there, as it has no check of its own.
void plot_inside(WINDOW_RECORD *window, ICONED_STATE *state, int x, int y, ICONED_PLOT_FN plot) {
  if (x >= 0 && y >= 0 && x < state->width && y < state->height) plot(window, state, x, y);
}

}  // namespace

int iconed_box_width(int cells, int buffer_width) {
  // 23 cells give 31 / 16 = 1 and a width of 16; 24 cells give 32 / 16 = 2 and a width of 32. A
  // pointer left of the image ends at 16, and the buffer's limit, applied last, wins over that
  // minimum.
  int w = (cells + 8) / 16 * 16;
  if (w < 16) w = 16;
  if (w > buffer_width) w = buffer_width;
  return w;
}

void iconed_shape_line(WINDOW_RECORD *window, ICONED_STATE *state, int x0, int y0, int x1, int y1,
                       ICONED_PLOT_FN plot) {
  x0 -= state->x, x1 -= state->x, y0 -= state->y, y1 -= state->y;
  int dx = std::abs(x1 - x0), dy = std::abs(y1 - y0);
  int sx = x1 < x0 ? -1 : 1, sy = y1 >= y0 ? 1 : -1;
  int n = (dx > dy ? dx : dy) + 1;
  // The sign of e picks the next step: sideways from 0 up, otherwise down or up alone. From 0, 0
  // to 4, 2 there are n = 5 pixels and e starts at 1; the pixels are 0,0 then 1,1 then 2,1 then
  // 3,2 then 4,2.
  int e = (dx - dy) / 2;
  int x = x0, y = y0;
  for (int i = 0; i < n; ++i) {
    plot_inside(window, state, x, y, plot);
    if (i == n - 1) break;
    if (e >= 0) {
      // A line within one column never steps sideways: it runs straight down or up.
      if (dx) x += sx;
      e -= dy;
      if (e < 0) {
        y += sy;
        e += dx;
      }
    } else {
      y += sy;
      e += dx;
    }
  }
}

void iconed_shape_rect(WINDOW_RECORD *window, ICONED_STATE *state, int x0, int y0, int x1, int y1,
                       ICONED_PLOT_FN plot) {
  x0 -= state->x, x1 -= state->x, y0 -= state->y, y1 -= state->y;
  int left = x0 < x1 ? x0 : x1, right = x0 < x1 ? x1 : x0;
  int top = y0 < y1 ? y0 : y1, bottom = y0 < y1 ? y1 : y0;
  // With one row the top and bottom edges coincide. Plotting both would visit each pixel twice,
  // and in IM_CHANGE the second visit would undo the first; a single column is treated alike
  // below.
  if (top == bottom) {
    for (int x = left; x <= right; ++x) plot_inside(window, state, x, top, plot);
    return;
  }
  if (left == right) {
    for (int y = top; y <= bottom; ++y) plot_inside(window, state, left, y, plot);
    return;
  }
  for (int x = left; x <= right; ++x) {
    plot_inside(window, state, x, top, plot);
    plot_inside(window, state, x, bottom, plot);
  }
  // The rows between the edges only, since the corners have been plotted already.
  for (int y = top + 1; y < bottom; ++y) {
    plot_inside(window, state, left, y, plot);
    plot_inside(window, state, right, y, plot);
  }
}

void iconed_shape_ellipse(WINDOW_RECORD *window, ICONED_STATE *state, int x0, int y0, int x1, int y1,
                          ICONED_PLOT_FN plot) {
  int cx = x0 - state->x, cy = y0 - state->y;
  int rx = std::abs(x1 - x0), ry = std::abs(y1 - y0);
  const double *t = sine_table();
  const double radian = 57.29577951308232;
  // One radian divided by the larger radius is the angle that moves about one pixel along the
  // curve: radius 10 gives 5.73 degrees. With both radii 0 the step of 90 allows a single pass and
  // avoids a division by zero.
  double step = ry < rx ? radian / rx : (rx == 0 && ry == 0 ? 90.0 : radian / ry);
  int last_dx = -1, last_dy = -1;
  for (double a = 90.0; a > 0; a -= step) {
    int r = static_cast<int>(a);
    double s = t[r], c = t[90 - r];
    // Between whole degrees the value is interpolated: 30.5 takes the sine halfway from t[30] to
    // t[31] and the cosine halfway from t[60] to t[59]. At 90 there is nothing to add, and t[r +
    // 1] would lie past the table's end.
    if (r != 90) {
      s += (a - r) * (t[r + 1] - t[r]);
      c -= (a - r) * (t[90 - r] - t[89 - r]);
    }
    int dx = static_cast<int>(c * rx + 0.5), dy = static_cast<int>(s * ry + 0.5);
    // Neighbouring angles can round to the same pixel. As dx only grows and dy only falls,
    // comparing with the last pair is enough to plot each pixel once; the -1 start values match no
    // pair.
    if (dx == last_dx && dy == last_dy) continue;
    last_dx = dx;
    last_dy = dy;
    plot_inside(window, state, cx + dx, cy + dy, plot);
    // A pixel on an axis is its own mirror image, so the tests on dx and dy keep it from being
    // plotted twice.
    if (dx) plot_inside(window, state, cx - dx, cy + dy, plot);
    if (dy) plot_inside(window, state, cx + dx, cy - dy, plot);
    if (dx && dy) plot_inside(window, state, cx - dx, cy - dy, plot);
  }
  // The loop stops before angle 0, so the outermost left and right pixels are added here unless
  // the last pass already reached them.
  if (last_dx == rx && last_dy == 0) return;
  plot_inside(window, state, cx + rx, cy, plot);
  if (rx) plot_inside(window, state, cx - rx, cy, plot);
}

void iconed_plot_cb(WINDOW_RECORD *window, ICONED_STATE *state, int x, int y) { iconed_plot(window, state, x, y); }

// The pen mode plays no part: a resetting pen shows its outline in the same code as a setting one,
// so the outline stays visible.
void iconed_preview_cell(WINDOW_RECORD *window, ICONED_STATE *state, int x, int y) {
  iconed_draw_cell(window, state, x, y, plane_mode(state) == IM_MASK ? ICONED_CODE_MASK : ICONED_CODE_DATA);
}

void iconed_restore_cell(WINDOW_RECORD *window, ICONED_STATE *state, int x, int y) {
  int code;
  // In mask mode the mask bit alone decides. In the other modes a data pixel other than 0 comes
  // first, and the mask shows only where the data is 0.
  if (plane_mode(state) == IM_MASK) {
    code = mask_bit(state, x, y) ? ICONED_CODE_MASK : ICONED_CODE_BACKGROUND;
  } else {
    ICONED_PLANES planes = iconed_data_planes(state);
    int index = iconed_get_pixel(&planes, x, y);
    if (index)
      code = state->planes == 1 ? ICONED_CODE_DATA : index;
    else
      code = mask_bit(state, x, y) ? ICONED_CODE_MASK : ICONED_CODE_BACKGROUND;
  }
  iconed_draw_cell(window, state, x, y, code);
}

void iconed_plot(WINDOW_RECORD *window, ICONED_STATE *state, int x, int y) {
  // The freehand pen passes its cells unchecked, and those left of or above the image are negative
  // after its place is taken off.
  if (x < 0 || y < 0 || x >= state->width || y >= state->height) return;
  ICONED_PLANES planes = iconed_data_planes(state);
  int mode = plane_mode(state);
  int code = ICONED_CODE_BACKGROUND;
  switch (state->pen_mode) {
    case IM_SET:
      if (mode != IM_MASK) iconed_put_pixel(&planes, x, y, state->pen_colour);
      if (mode != IM_DATA) set_mask(state, x, y, 1);
      code = mode == IM_MASK ? ICONED_CODE_MASK : ICONED_CODE_DATA;
      break;
    case IM_RESET:
      if (mode != IM_MASK) iconed_clear_pixel(&planes, x, y);
      if (mode != IM_DATA) set_mask(state, x, y, 0);
      break;
    case IM_CHANGE:
      // Data and mask together change by the toggle's own rule. Undo and refresh are off because
      // the running drag has saved the undo copy and refreshes at its end; the toggle draws the
      // cell itself, hence the return.
      if (mode == IM_BOTH) {
        iconed_toggle(window, state, x, y, 0, 0);
        return;
      }
      if (mode == IM_MASK) {
        set_mask(state, x, y, !mask_bit(state, x, y));
        code = mask_bit(state, x, y) ? ICONED_CODE_MASK : ICONED_CODE_BACKGROUND;
      } else {
        code = inverted_code(state, x, y);
      }
      break;
    default: return;
  }
  iconed_draw_cell(window, state, x, y, code);
}

void iconed_toggle(WINDOW_RECORD *window, ICONED_STATE *state, int x, int y, int save_undo, int refresh) {
  if (x < 0 || y < 0 || x >= state->width || y >= state->height) return;
  // After the limits test, so a click outside the image does not replace the undo copy with an
  // unchanged one.
  if (save_undo) iconed_save_undo(state);
  ICONED_PLANES planes = iconed_data_planes(state);
  int code;
  switch (plane_mode(state)) {
    case IM_MASK:
      set_mask(state, x, y, !mask_bit(state, x, y));
      code = mask_bit(state, x, y) ? ICONED_CODE_MASK : ICONED_CODE_BACKGROUND;
      break;
    case IM_BOTH:
      // With one plane repeated toggles run through four states of data and mask: 0,0 then 1,0
      // then 0,1 then 1,1 and back to 0,0. The mask flips only when a set data pixel is cleared.
      if (state->planes == 1) {
        if (iconed_get_pixel(&planes, x, y)) {
          iconed_clear_pixel(&planes, x, y);
          set_mask(state, x, y, !mask_bit(state, x, y));
          code = mask_bit(state, x, y) ? ICONED_CODE_MASK : ICONED_CODE_BACKGROUND;
        } else {
          iconed_put_pixel(&planes, x, y, 1);
          code = ICONED_CODE_DATA;
        }
      } else {
        // With several planes the pixel is set to the pen colour and its mask bit to 1, so a
        // second toggle with the same pen leaves it as it is.
        iconed_put_pixel(&planes, x, y, state->pen_colour);
        set_mask(state, x, y, 1);
        code = ICONED_CODE_DATA;
      }
      break;
    default: code = inverted_code(state, x, y); break;
  }
  iconed_draw_cell(window, state, x, y, code);
  if (refresh) iconed_refresh_preview(window, state);
}

void iconed_fill(WINDOW_RECORD *window, ICONED_STATE *state) {
  if (!state->over_area) return;
  int column, row;
  iconed_tracked_cell(&column, &row);
  int x = column - state->x, y = row - state->y;
  if (x < 0 || y < 0 || x >= state->width || y >= state->height) return;
  iconed_save_undo(state);
  int mode = plane_mode(state);
  if (mode == IM_MASK) {
    ICONED_PLANES mask = mask_plane(state);
    int old_colour = iconed_get_pixel(&mask, x, y);
    // Mask bits know only set and clear: IM_SET fills with 1, the other pen modes with 0.
    int new_colour = state->pen_mode == IM_SET ? 1 : 0;
    img_flood_fill(&mask, nullptr, state->width, state->height, x, y, old_colour, new_colour);
  } else {
    ICONED_PLANES planes = iconed_data_planes(state);
    int old_colour = iconed_get_pixel(&planes, x, y);
    int new_colour;
    // With several planes the fill writes the pen colour itself. Otherwise the pixel is one bit, 0
    // when the pen holds the mask colour and 1 when it does not.
    if (state->type == G_CICON && state->planes > 1)
      new_colour = state->pen_colour;
    else
      new_colour = state->pen_colour != state->mask_colour ? 1 : 0;
    img_flood_fill(&planes, mode == IM_BOTH ? state->mask : nullptr, state->width, state->height, x, y, old_colour,
                   new_colour);
  }
  iconed_redraw_changed(window, state);
}

int iconed_wc_button(WINDOW_RECORD *window, EVT_RECORD *event) {
  ICONED_STATE *state = iconed_state_of(window);
  if (!state) return 0;
  int x = work_x(window, event), y = work_y(window, event);
  int object = iconed_tool_at(window, x, y);
  // The tool box's root is object 0 and a miss is -1; both go on to the preview and the grid.
  if (object > 0) {
    iconed_tool_click(window, event, object);
    return 0;
  }
  if (preview_click(window, state, x, y)) return 0;
  if (event->clicks > 1) return 0;
  // The fill, the toggle and the drags read their cell from the shared tracked position, so it is
  // brought up to date with the press before any of them runs.
  iconed_track(window, state, x, y);
  int button = event->button ? event->button : event->buttons;
  if (button == LEFT_BUTTON) {
    if (state->tool == IM_FILL) {
      iconed_fill(window, state);
      return 0;
    }
    if (!state->over_area) return 0;
    switch (state->tool) {
      case IM_DRAW: run_draw(window, state); break;
      case IM_TEXT: run_text(window, state); break;
      case IM_BOX: run_box(window, state); break;
      case IM_LINE: run_shape(window, state, iconed_shape_line); break;
      case IM_RECTANGLE: run_shape(window, state, iconed_shape_rect); break;
      case IM_CIRCLE: run_shape(window, state, iconed_shape_ellipse); break;
      default: break;
    }
    return 0;
  }
  // The other buttons fill as the left one does while the fill tool is chosen; with the remaining
  // tools they toggle the pixel under the pointer, with an undo copy and a refreshed preview.
  if (state->tool == IM_FILL) {
    iconed_fill(window, state);
  } else if (state->over_area) {
    int column, row;
    iconed_tracked_cell(&column, &row);
    iconed_toggle(window, state, column - state->x, row - state->y, 1, 1);
  }
  evt_wait_release(button);
  return 0;
}
