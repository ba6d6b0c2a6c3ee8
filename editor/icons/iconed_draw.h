// The pixel editor's grid: where each cell of the object frame lies in the window, the display
// codes cells are drawn with, the grid, the image frame, the preview strip and the cells of a
// rectangle, and one cell drawn alone through the window system's clipped redraw, so a plotted
// pixel repaints its cell and never the whole grid.
#pragma once

#include <cstdint>

#include "support/gem_types.h"

struct ICONED_STATE;
struct WINDOW_RECORD;
struct WORKSTATION;

// Display codes besides the VDI colour indexes a colour cell shows: the background, a data
// pixel of one plane (in the pen colour), a pixel of the mask alone and the text area of the
// Text tool.
enum {
  ICONED_CODE_BACKGROUND = 0,
  ICONED_CODE_DATA = 0x1000,
  ICONED_CODE_MASK = 0x1001,
  ICONED_CODE_TEXT = 0x1002,
};

// Screen pixels from one cell to the next: the cell and the grid gap.
int iconed_step(const ICONED_STATE *state);
// The rectangle (work coordinates) of cell column, row of the object frame.
GRECT iconed_cell_rect(const WINDOW_RECORD *window, const ICONED_STATE *state, int column, int row);
// The code a pixel of the image (x, y in image pixels) shows in the current plane mode.
int iconed_pixel_code(const ICONED_STATE *state, int x, int y);

// Draws a rectangle (work coordinates) of the window: the preview strip, the grid, the image's
// frame and its cells, background cells only when asked.
void iconed_draw(WINDOW_RECORD *window, ICONED_STATE *state, const GRECT *rect, int background);
// One cell of the image (column, row in image pixels) drawn with a display code through the
// window's clipped redraw; the state counts as modified.
void iconed_draw_cell(WINDOW_RECORD *window, ICONED_STATE *state, int column, int row, int code);
// The whole work area drawn with its background cells and without clearing first (so the grid
// does not flicker); the state marked modified with the plane count and the preview refreshed.
void iconed_redraw_changed(WINDOW_RECORD *window, ICONED_STATE *state);
// The preview tree placed at the window's top left however the grid scrolls.
void iconed_place_preview(WINDOW_RECORD *window, ICONED_STATE *state);
// The preview strip drawn again.
void iconed_redraw_preview(WINDOW_RECORD *window, ICONED_STATE *state);

// The window's redraw slot (clears, then skips background cells) and the work area less the
// preview strip.
void iconed_wc_redraw(WINDOW_RECORD *window, const GRECT *clip);
void iconed_wc_calc_work(WINDOW_RECORD *window, GRECT *work);

// Fills a rectangle with a display code as the cells show it, and solid in a VDI colour index:
// an 8-plane colour icon on a screen of more than 8 colour bits in its own palette's colours.
void iconed_fill_code(WORKSTATION *ws, const ICONED_STATE *state, const GRECT *rect, int code);
void iconed_fill_colour(WORKSTATION *ws, const ICONED_STATE *state, const GRECT *rect, int index);
