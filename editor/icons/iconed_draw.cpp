// The grid of the pixel editor: cells, grid lines, the image frame and the preview strip.
#include "editor/icons/iconed_draw.h"

#include <algorithm>
#include <vector>

#include "editor/icons/iconed_pixels.h"
#include "editor/icons/iconed_state.h"
#include "editor/icons/iconed_window.h"
#include "editor/icons/modules/iconed_module.h"
#include "editor/trees/tree_draw.h"
#include "gem/objects/rect.h"
#include "gem/vdi/screen.h"
#include "gem/vdi/vdi_clip.h"
#include "gem/vdi/vdi_draw.h"
#include "gem/vdi/vdi_gdi.h"
#include "gem/vdi/vdi_palette.h"
#include "gem/vdi/vdi_state.h"
#include "gem/vdi/win_update.h"
#include "gem/window/win_record.h"
#include "gem/window/win_rect.h"
#include "gem/window/win_tree.h"
#include "platform/bitmap.h"
#include "platform/blit.h"
#include "platform/dc.h"
#include "platform/gdiobj.h"
#include "support/img.h"

namespace {

// How deep the preview tree is drawn.
const int PREVIEW_DEPTH = 8;
// The colour entry a palette colour is put in for one fill and taken back from: every index
// can be drawn through it, also 0 and 1, which the fills take from stock brushes.
const int SCRATCH_INDEX = 255;
// A zero pixel of an 8-plane colour icon shown in its own palette's colour 0; only the drawing
// of a whole rectangle uses it.
const int CODE_OWN_ZERO = 0x2000;
// Patterns of the display codes.
const int PATTERN_SOLID = 7, PATTERN_MASK = 2, PATTERN_TEXT = 4;
// The grid of screens of fewer colours: dots in colour 1; pen style 6 is the dash 0xAAAA.
const int GRID_DOTS_STYLE = 6;
const int GRID_COLOUR = 8;

// While a whole-area redraw runs, the redraw slot keeps what stands and draws background cells.
bool full_pass = false;
// The code the slot of a single cell fills with.
int single_code = 0;
const ICONED_STATE *single_state = nullptr;

// Both ends are inclusive, so the drawing loops run with <= and an empty span makes them do
// nothing.
struct CELL_SPAN {
  int first, last;  // frame cells, last < first when none
};

// The frame cells a span of work coordinates covers, limited to [low, high).
CELL_SPAN cells_in(int from, int to, int origin, int first_cell, int step, int low, int high) {
  // The span runs up to but not including "to", hence the - 1. With origin 100, step 9, first_cell
  // 0, from 118 and to 130, first is 18 / 9 = 2 and last is 29 / 9 = 3.
  CELL_SPAN span = {first_cell + (from - origin) / step, first_cell + (to - 1 - origin) / step};
  // Division truncates toward zero, so a start more than a step left of the origin would give a
  // cell before first_cell; the span starts at the corner cell instead.
  if (from < origin) span.first = first_cell;
  if (span.first < low) span.first = low;
  if (span.last >= high) span.last = high - 1;
  return span;
}

// Here pixel is a pixel value, not a VDI colour index, since state->palette is ordered by pixel
// value; callers holding an index convert it first with iconed_pixel_value.
void fill_palette_colour(WORKSTATION *ws, const ICONED_STATE *state, const GRECT *rect, int pixel) {
  const IMG_RGB &colour = state->palette[pixel & 0xFF];
  int16_t rgb[3] = {img_8bit_to_vdi(colour.red), img_8bit_to_vdi(colour.green), img_8bit_to_vdi(colour.blue)};
  PF_COLORREF saved = vdi_palette[SCRATCH_INDEX];
  vdi_color(ws, SCRATCH_INDEX, 1, rgb);
  vdi_fill_rect(ws, rect, PATTERN_SOLID, SCRATCH_INDEX);
  // The entry must be put back after the fill, because index 255 is also an ordinary colour that a
  // cell without its own palette may be filled with.
  vdi_palette[SCRATCH_INDEX] = saved;
}

// Handles horizontal and vertical lines whose ends are in ascending order: the far end is moved
// one pixel right or down, so the pixel at (x1, y1) is drawn too.
void draw_line(WORKSTATION *ws, int x0, int y0, int x1, int y1) {
  // The raster engine leaves a line's last pixel out.
  int16_t line[4] = {static_cast<int16_t>(x0), static_cast<int16_t>(y0), static_cast<int16_t>(x1),
                     static_cast<int16_t>(y1)};
  if (x0 == x1)
    line[3]++;
  else
    line[2]++;
  vdi_polyline(ws, line, 2);
}

struct GRID {
  GRECT work;
  int step;
  int first_column, first_row;  // the frame cells at the work area's corner
  int right, bottom;            // the document's end in work coordinates
};

// Divides the scroll offsets by the step, so the cell at the work area's corner is drawn whole and
// a scroll remainder inside a cell is dropped. The step must therefore be above zero, and
// scrolling should move by whole steps for right and bottom to agree with the cells.
GRID grid_of(const WINDOW_RECORD *window, const ICONED_STATE *state) {
  GRID g;
  g.work = window->ws->draw_rect;
  g.step = iconed_step(state);
  g.first_column = static_cast<int>(window->scroll_x / g.step);
  g.first_row = static_cast<int>(window->scroll_y / g.step);
  g.right = static_cast<int>(g.work.g_x + window->doc_w - window->scroll_x);
  g.bottom = static_cast<int>(g.work.g_y + window->doc_h - window->scroll_y);
  return g;
}

// Gives the grid line before a column. With the work area at 100, first_column 0 and step 9,
// column 2 has its boundary at 118, and the cell itself starts one pixel later.
int boundary_x(const GRID &g, int column) { return g.work.g_x + (column - g.first_column) * g.step; }
int boundary_y(const GRID &g, int row) { return g.work.g_y + (row - g.first_row) * g.step; }

void draw_grid(WORKSTATION *ws, const ICONED_STATE *state, const GRID &g, const GRECT &clip) {
  if (state->grid_gap <= 0) return;
  // Lines stop at the document's end when the window is larger than the document; the limit is
  // exclusive.
  int right = clip.g_x + clip.g_w < g.right ? clip.g_x + clip.g_w : g.right;
  int bottom = clip.g_y + clip.g_h < g.bottom ? clip.g_y + clip.g_h : g.bottom;
  if (right <= clip.g_x || bottom <= clip.g_y) return;
  int16_t gap = state->grid_gap;
  // Rounds down to a grid line counted from the work area, not from the clip, so partial redraws
  // meet the lines already there. With work at 100, step 9 and the clip at 120 this gives 118,
  // which the loop skips as it lies left of the clip, and drawing begins at 127.
  int first_x = g.work.g_x + (clip.g_x - g.work.g_x) / g.step * g.step;
  int first_y = g.work.g_y + (clip.g_y - g.work.g_y) / g.step * g.step;
  if (scr_num_colors() > 15) {
    // Solid lines are thin rectangles: one fill each, where a line of pixels costs one a pixel.
    for (int x = first_x; x < right; x += g.step)
      if (x >= clip.g_x) {
        GRECT line = {static_cast<int16_t>(x), clip.g_y, gap, static_cast<int16_t>(bottom - clip.g_y)};
        vdi_fill_rect(ws, &line, PATTERN_SOLID, GRID_COLOUR);
      }
    for (int y = first_y; y < bottom; y += g.step)
      if (y >= clip.g_y) {
        GRECT line = {clip.g_x, static_cast<int16_t>(y), static_cast<int16_t>(right - clip.g_x), gap};
        vdi_fill_rect(ws, &line, PATTERN_SOLID, GRID_COLOUR);
      }
    return;
  }
  PF_HPEN saved = vdi_select_pen(ws, gap, GRID_DOTS_STYLE, 1);
  // The dots keep their places between partial redraws: a line starting on an odd pixel of the
  // work area starts one pixel later.
  int top = clip.g_y + (((clip.g_y - g.work.g_y) & 1) ? 1 : 0);
  // The shift by one pixel can use up a clip one pixel high, so top is checked against bottom
  // again. The end is bottom - 1 because draw_line includes its last point.
  for (int x = first_x; x < right; x += g.step)
    if (x >= clip.g_x && top < bottom) draw_line(ws, x, top, x, bottom - 1);
  int left = clip.g_x + (((clip.g_x - g.work.g_x) & 1) ? 1 : 0);
  for (int y = first_y; y < bottom; y += g.step)
    if (y >= clip.g_y && left < right) draw_line(ws, left, y, right - 1, y);
  vdi_restore_object(ws, vdi_gdi(saved));
}

// The frame lies on the boundaries around the image: the line before its first column and row, and
// the line after its last. It runs over the grid lines there, so it has to be drawn after the
// grid.
void draw_image_frame(WORKSTATION *ws, const ICONED_STATE *state, const GRID &g) {
  PF_HPEN saved = vdi_select_pen(ws, 1, 0, 1);
  int left = boundary_x(g, state->x), right = boundary_x(g, state->x + state->width);
  int top = boundary_y(g, state->y), bottom = boundary_y(g, state->y + state->height);
  draw_line(ws, left, top, right, top);
  draw_line(ws, left, bottom, right, bottom);
  draw_line(ws, left, top, left, bottom);
  draw_line(ws, right, top, right, bottom);
  vdi_restore_object(ws, vdi_gdi(saved));
}

void draw_cells(WINDOW_RECORD *window, ICONED_STATE *state, const GRID &g, const GRECT &clip, int background) {
  // The cells are limited to the image, which stands at state->x, state->y in the frame; the frame
  // around it gets grid lines but no cell fills here.
  CELL_SPAN columns =
      cells_in(clip.g_x, clip.g_x + clip.g_w, g.work.g_x, g.first_column, g.step, state->x, state->x + state->width);
  CELL_SPAN rows =
      cells_in(clip.g_y, clip.g_y + clip.g_h, g.work.g_y, g.first_row, g.step, state->y, state->y + state->height);
  // The mask view counts as monochrome even for a colour icon, because iconed_pixel_code then
  // returns mask or background and no colour index.
  bool colour = state->planes > 1 && !(state->mask && state->plane_mode == IM_MASK);
  bool own_zero = colour && iconed_own_palette(state);
  for (int row = rows.first; row <= rows.last; ++row)
    for (int column = columns.first; column <= columns.last; ++column) {
      int code = iconed_pixel_code(state, column - state->x, row - state->y);
      if (code == ICONED_CODE_BACKGROUND) {
        // With its own palette a zero pixel is a real colour and is filled as one. In a monochrome
        // or mask view a background cell can be skipped if the area was cleared beforehand; when
        // background is set nothing was cleared, and the cell must be filled to remove what stood
        // there.
        if (own_zero)
          code = CODE_OWN_ZERO;
        else if (!colour && !background)
          continue;
      }
      GRECT cell = iconed_cell_rect(window, state, column, row);
      iconed_fill_code(window->ws, state, &cell, code);
    }
}

// The Text tool shows where an icon's character and text go.
void draw_text_areas(WINDOW_RECORD *window, ICONED_STATE *state, const GRID &g, const GRECT &clip) {
  const ICONBLK *icon = iconed_icon_part(state);
  if (!icon || state->tool != IM_TEXT) return;
  // The text rectangle is already in frame cells, while the character's position is relative to
  // the image and has the image's origin added. With the image at x 20 and ib_xchar 5, the
  // character area starts at column 25 and takes 6 by 8 cells.
  GRECT areas[2] = {
      {icon->ib_xtext, icon->ib_ytext, icon->ib_wtext, icon->ib_htext},
      {static_cast<int16_t>(state->x + icon->ib_xchar), static_cast<int16_t>(state->y + icon->ib_ychar), 6, 8}};
  for (const GRECT &area : areas) {
    CELL_SPAN columns =
        cells_in(clip.g_x, clip.g_x + clip.g_w, g.work.g_x, g.first_column, g.step, area.g_x, area.g_x + area.g_w);
    CELL_SPAN rows =
        cells_in(clip.g_y, clip.g_y + clip.g_h, g.work.g_y, g.first_row, g.step, area.g_y, area.g_y + area.g_h);
    for (int row = rows.first; row <= rows.last; ++row)
      for (int column = columns.first; column <= columns.last; ++column) {
        GRECT cell = iconed_cell_rect(window, state, column, row);
        iconed_fill_code(window->ws, state, &cell, ICONED_CODE_TEXT);
      }
  }
}

// The root is placed first because its position depends on the current scroll. The palette is
// loaded before the tree is drawn and set again with a null table afterwards, so that the icon's
// colours do not stay in force for later drawing.
void draw_preview(WINDOW_RECORD *window, ICONED_STATE *state, const GRECT &strip) {
  iconed_place_preview(window, state);
  if (state->planes == 8) {
    // The icon's colours by pixel value: the palette puts them at their indexes itself.
    int16_t table[256 * 4];
    // Four words an entry: red, green and blue on the VDI scale, then a zero. Pixel value 3 takes
    // words 12 to 15.
    for (int p = 0; p < 256; ++p) {
      table[4 * p] = img_8bit_to_vdi(state->palette[p].red);
      table[4 * p + 1] = img_8bit_to_vdi(state->palette[p].green);
      table[4 * p + 2] = img_8bit_to_vdi(state->palette[p].blue);
      table[4 * p + 3] = 0;
    }
    vdi_init_palette(table);
  }
  tree_draw(window, &state->preview[ICONED_PREVIEW_ROOT], PREVIEW_DEPTH, &strip);
  vdi_init_palette(nullptr);
}

// Fills the clip with the code of the cell being drawn alone.
void single_cell_redraw(WINDOW_RECORD *window, const GRECT *clip) {
  if (single_state) iconed_fill_code(window->ws, single_state, clip, single_code);
}

}  // namespace

// The distance from one cell to the next in pixels, for example 8 + 1 = 9. Other functions divide
// by it, so cell and grid_gap must not add up to zero.
int iconed_step(const ICONED_STATE *state) { return state->cell + state->grid_gap; }

// Takes frame coordinates, so callers with image coordinates add state->x and state->y first. The
// + 1 steps past the boundary line: with work at 100, no scroll, cell 8 and gap 1, column 2 covers
// 119 to 126, between the lines at 118 and 127. The result is not clipped and may lie outside the
// work area.
GRECT iconed_cell_rect(const WINDOW_RECORD *window, const ICONED_STATE *state, int column, int row) {
  int step = iconed_step(state);
  const GRECT &work = window->ws->draw_rect;
  int x = static_cast<int>(work.g_x + (column - window->scroll_x / step) * step + 1);
  int y = static_cast<int>(work.g_y + (row - window->scroll_y / step) * step + 1);
  return GRECT{static_cast<int16_t>(x), static_cast<int16_t>(y), state->cell, state->cell};
}

// Takes image coordinates. Data wins over the mask: a nonzero pixel gives its colour index, or the
// data code with a single plane. A zero pixel shows the mask in IM_BOTH mode alone; otherwise it
// is background even where the mask bit is set.
int iconed_pixel_code(const ICONED_STATE *state, int x, int y) {
  bool mask_bit = state->mask && iconed_get_bit(state->mask, state->line_bytes, x, y);
  if (state->mask && state->plane_mode == IM_MASK) return mask_bit ? ICONED_CODE_MASK : ICONED_CODE_BACKGROUND;
  ICONED_PLANES planes = iconed_data_planes(state);
  int index = iconed_get_pixel(&planes, x, y);
  if (index) return state->planes == 1 ? ICONED_CODE_DATA : index;
  if (state->mask && state->plane_mode == IM_BOTH && mask_bit) return ICONED_CODE_MASK;
  return ICONED_CODE_BACKGROUND;
}

void iconed_fill_colour(WORKSTATION *ws, const ICONED_STATE *state, const GRECT *rect, int index) {
  // An icon's own palette is ordered by pixel value, so the index is converted before the lookup.
  // Without such a palette the index goes straight to the VDI.
  if (index >= 0 && index < 256 && iconed_own_palette(state))
    fill_palette_colour(ws, state, rect, iconed_pixel_value(index, 8));
  else
    vdi_fill_rect(ws, rect, PATTERN_SOLID, index);
}

void iconed_fill_code(WORKSTATION *ws, const ICONED_STATE *state, const GRECT *rect, int code) {
  switch (code) {
    case ICONED_CODE_BACKGROUND: vdi_fill_rect(ws, rect, 0, 0); return;
    case ICONED_CODE_DATA: {
      // The first nonzero colour wins: pen_colour, then data_colour, then 1. A pen_colour of 0
      // with data_colour 4 fills with 4.
      int colour = state->pen_colour ? state->pen_colour : state->data_colour ? state->data_colour : 1;
      vdi_fill_rect(ws, rect, PATTERN_SOLID, colour);
      return;
    }
    case ICONED_CODE_MASK: vdi_fill_rect(ws, rect, PATTERN_MASK, state->mask_colour ? state->mask_colour : 1); return;
    case ICONED_CODE_TEXT: vdi_fill_rect(ws, rect, PATTERN_TEXT, 1); return;
    // Passes pixel value 0 directly, as this code stands for a zero pixel and not for a colour
    // index that needs converting.
    case CODE_OWN_ZERO: fill_palette_colour(ws, state, rect, 0); return;
    default: iconed_fill_colour(ws, state, rect, code); return;
  }
}

// The root moves with the scroll so that the preview stays in its strip above the work area. With
// scroll_y 90 and preview_height 40, ob_y is 50, which is 40 above the top visible document row.
// It has to be set again after each scroll.
void iconed_place_preview(WINDOW_RECORD *window, ICONED_STATE *state) {
  OBJ_NODE &root = state->preview[ICONED_PREVIEW_ROOT];
  root.ob_x = static_cast<int16_t>(window->scroll_x);
  root.ob_y = static_cast<int16_t>(window->scroll_y - state->preview_height);
}

void iconed_draw(WINDOW_RECORD *window, ICONED_STATE *state, const GRECT *rect, int background) {
  WORKSTATION *ws = window->ws;
  GRECT work = ws->draw_rect;
  // The work area leaves the preview strip out, as iconed_wc_calc_work takes it off the top; it is
  // added back here so that a redraw of the strip is not rejected.
  GRECT whole = {work.g_x, static_cast<int16_t>(work.g_y - state->preview_height), work.g_w,
                 static_cast<int16_t>(work.g_h + state->preview_height)};
  GRECT clip = *rect;
  // Returns before win_update_begin and the write mode change, so that both stay paired with their
  // counterparts at the end.
  if (!rc_intersect(&whole, &clip)) return;
  win_update_begin();
  int mode = vdi_set_write_mode(ws, 1);
  if (state->preview_height && clip.g_y < work.g_y) {
    GRECT strip = {clip.g_x, clip.g_y, clip.g_w, static_cast<int16_t>(work.g_y - clip.g_y)};
    draw_preview(window, state, strip);
  }
  // Narrows the clip to the work area, and fails when the rectangle touched the strip alone. The
  // order inside matters: grid, cells, then the frame over the grid lines, and the text areas last
  // so that they cover the cells below them.
  if (rc_intersect(&work, &clip)) {
    vdi_clip(ws, 1, &clip);
    GRID g = grid_of(window, state);
    draw_grid(ws, state, g, clip);
    draw_cells(window, state, g, clip, background);
    draw_image_frame(ws, state, g);
    draw_text_areas(window, state, g, clip);
    vdi_clip(ws, 0, &clip);
  }
  vdi_set_write_mode(ws, mode);
  win_update_end();
}

// Takes image coordinates and a display code that the caller chose; the pixel data is not read
// here. A cell scrolled out of view is not drawn, but the window is still marked as modified.
void iconed_draw_cell(WINDOW_RECORD *window, ICONED_STATE *state, int column, int row, int code) {
  GRECT cell = iconed_cell_rect(window, state, state->x + column, state->y + row);
  GRECT work = window->ws->draw_rect;
  if (rc_intersect(&work, &cell)) {
    WIN_SLOTS &callbacks = window->callbacks;
    auto saved = callbacks.wc_redraw;
    // The slot is borrowed so that the window's redraw fills one cell and does not clear and draw
    // the whole grid. Code and state must be set before win_redraw_rect, and the saved slot must
    // be put back afterwards, or later redraws would stop showing the image.
    callbacks.wc_redraw = single_cell_redraw;
    single_code = code;
    single_state = state;
    win_to_screen(window->ws, cell.g_x, cell.g_y, &cell.g_x, &cell.g_y, 1);
    win_redraw_rect(window, &cell, 1);
    callbacks.wc_redraw = saved;
    single_state = nullptr;
  }
  iconed_mark_modified(window, state, state->planes, 0);
}

// Redraws the work area without clearing it first: full_pass makes iconed_wc_redraw skip win_clear
// and has draw_cells paint background cells over the old ones. The flag holds just for the call,
// so the redraw must happen inside win_redraw_rect.
void iconed_redraw_changed(WINDOW_RECORD *window, ICONED_STATE *state) {
  GRECT work = window->ws->draw_rect;
  win_to_screen(window->ws, work.g_x, work.g_y, &work.g_x, &work.g_y, 1);
  full_pass = true;
  win_redraw_rect(window, &work, 1);
  full_pass = false;
  iconed_mark_modified(window, state, state->planes, 1);
}

void iconed_redraw_preview(WINDOW_RECORD *window, ICONED_STATE *state) {
  if (!state->preview_height) return;
  const GRECT &work = window->ws->draw_rect;
  // The strip lies directly above the work area and is as wide. It is built in workstation
  // coordinates and then converted, since win_redraw_rect takes screen coordinates.
  GRECT strip = {work.g_x, static_cast<int16_t>(work.g_y - state->preview_height), work.g_w, state->preview_height};
  win_to_screen(window->ws, strip.g_x, strip.g_y, &strip.g_x, &strip.g_y, 1);
  win_redraw_rect(window, &strip, 0);
}

void iconed_wc_redraw(WINDOW_RECORD *window, const GRECT *clip) {
  ICONED_STATE *state = iconed_state_of(window);
  if (!state) return;
  if (!full_pass) win_clear(window, clip, 1);
  // full_pass doubles as the background argument: whatever was not cleared must have its
  // background cells drawn.
  iconed_draw(window, state, clip, full_pass);
}

// Takes the strip's height off the top of the work area and moves its origin down by the same
// amount, so the bottom edge stays. A work area at y 50 with height 200 and a strip of 40 becomes
// y 90 with height 160.
void iconed_wc_calc_work(WINDOW_RECORD *window, GRECT *work) {
  ICONED_STATE *state = iconed_state_of(window);
  if (!state || !state->preview_height) return;
  work->g_y = static_cast<int16_t>(work->g_y + state->preview_height);
  work->g_h = static_cast<int16_t>(work->g_h - state->preview_height);
}
