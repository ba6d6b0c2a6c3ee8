// The pixel editor's drawing tools: what a mouse button does on the grid. The freehand pen, the
// shapes Line, Rectangle and Circle with their rubber outline, Box (the image moved or resized
// in its object), Text (an icon's character and text moved), the flood fill and the toggle of
// one pixel by the other buttons; and how a plotted pixel is written under each pen mode and
// plane mode.
#pragma once

struct EVT_RECORD;
struct ICONED_STATE;
struct WINDOW_RECORD;

// The button slot of an editor window; 0 (a result of 1 would end the program).
int iconed_wc_button(WINDOW_RECORD *window, EVT_RECORD *event);

// What a shape does with each of its pixels (image pixels, inside the image).
typedef void (*ICONED_PLOT_FN)(WINDOW_RECORD *window, ICONED_STATE *state, int x, int y);
// The shapes between two cells of the object frame (start and end column and row): the image
// position is taken off and only pixels inside the image reach plot. A line steps as the
// Bresenham rule of the editor does (straight down or up when both ends share a column); a
// rectangle's outline is the same whichever way it was dragged; the ellipse is centred on the
// start with the radii to the end.
void iconed_shape_line(WINDOW_RECORD *window, ICONED_STATE *state, int x0, int y0, int x1, int y1, ICONED_PLOT_FN plot);
void iconed_shape_rect(WINDOW_RECORD *window, ICONED_STATE *state, int x0, int y0, int x1, int y1, ICONED_PLOT_FN plot);
void iconed_shape_ellipse(WINDOW_RECORD *window, ICONED_STATE *state, int x0, int y0, int x1, int y1,
                          ICONED_PLOT_FN plot);
// The plots of a shape: the pixel written with the pen, the outline cell shown without a change,
// and the cell shown as the pixel is.
void iconed_plot_cb(WINDOW_RECORD *window, ICONED_STATE *state, int x, int y);
void iconed_preview_cell(WINDOW_RECORD *window, ICONED_STATE *state, int x, int y);
void iconed_restore_cell(WINDOW_RECORD *window, ICONED_STATE *state, int x, int y);

// One pixel written with the pen in the pen mode and the plane mode, its cell drawn.
void iconed_plot(WINDOW_RECORD *window, ICONED_STATE *state, int x, int y);
// One pixel toggled as the other mouse buttons do (an undo copy first when asked); with
// refresh the copy is stored and the preview shows it.
void iconed_toggle(WINDOW_RECORD *window, ICONED_STATE *state, int x, int y, int save_undo, int refresh);
// The flood fill at the pixel under the pointer.
void iconed_fill(WINDOW_RECORD *window, ICONED_STATE *state);

// The width a Box resize gives for the pointer that many cells from the image's left edge: the
// nearest multiple of 16 (ties up), at least 16, at most the buffer's width.
int iconed_box_width(int cells, int buffer_width);
