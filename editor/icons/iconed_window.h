// The pixel editor's window: the tool box at its left edge with each window's own states, the
// palette and pen colour drawn in it, the title that marks unsaved changes, the colour choice,
// the close question and the write-back of the edited copy into the document, the drop answer,
// "Icon Information" and help. The grid, the cells and the preview are drawn by iconed_draw.
#pragma once

#include <cstdint>

#include "support/gem_types.h"

struct EVT_RECORD;
struct ICONED_STATE;
struct WINDOW_RECORD;

// The zoom every editor starts with: 7 at program start, changed by Zoom - and Zoom +, not saved.
extern int16_t iconed_zoom;
// The close types: win_close's 0 asks, 1 (Save, Close window, the program's end, a document
// that goes) writes back without a question, 2 (Cancel) drops the edits. A close the library
// forces as it frees the object finds the object's link gone and writes nothing back.
enum { ICONED_CLOSE_SAVE = 1, ICONED_CLOSE_CANCEL = 2 };

// Once per run: the tool box (the small one for character cells of at most 12 pixels) with the
// drawing routines of its two drawn objects. 1.
int iconed_module_init(void);
// The tool box every editor window shows.
OBJECT *iconed_tool_tree(void);

// Whether a window kind is one of the pixel editor's (5, 6, 7, 12, 16), and the state of such a
// window (null for every other window).
int iconed_is_editor_kind(int kind);
ICONED_STATE *iconed_state_of(const WINDOW_RECORD *window);

// The window's slots, menu bar, tool box, title, document size and first size.
void iconed_window_setup(WINDOW_RECORD *window, ICONED_STATE *state);
// The scroll unit (one cell step) and the document size of the buffer, with the scroll bars.
void iconed_set_doc_size(WINDOW_RECORD *window, ICONED_STATE *state);
// The title: the object's name (the entry's for free images and mouse cursors), "*" and a blank
// before it while the state is modified ("*" alone for an empty name).
void iconed_set_title(WINDOW_RECORD *window);
// The first change stores value and renews the title; with refresh the copy is stored and the
// preview shows it.
void iconed_mark_modified(WINDOW_RECORD *window, ICONED_STATE *state, int value, int refresh);
// The copy stored and the preview strip drawn again from it.
void iconed_refresh_preview(WINDOW_RECORD *window, ICONED_STATE *state);
// The pen takes a colour: nothing in plane mode Mask; outside a colour icon above one plane 0
// stands for the mask colour and any other index for the data colour.
void iconed_set_pen(WINDOW_RECORD *window, ICONED_STATE *state, int index);
// A colour-icon editor switches to the resolution of n planes; the tool box shows it.
void iconed_set_planes(WINDOW_RECORD *window, ICONED_STATE *state, int planes);

// Whether the window shows its tool box, and one tool-box object drawn again as this window
// holds it.
int iconed_shows_tools(const WINDOW_RECORD *window);
void iconed_redraw_tool(WINDOW_RECORD *window, int object);
// The tool-box object under a point of the work coordinates, -1 for none (the root counts).
int iconed_tool_at(WINDOW_RECORD *window, int x, int y);

// The palette's grid for the state: its colours, rows and columns, the colour of a cell
// (palette index: VDI index for a colour icon above one plane, else 0 the mask and 1 the data
// colour) and the cell under a point of the palette object.
struct ICONED_PALETTE {
  int colours, rows, columns;
};
ICONED_PALETTE iconed_palette_grid(const ICONED_STATE *state);
int iconed_palette_colour(const ICONED_STATE *state, int cell);
int iconed_palette_hit(const ICONED_STATE *state, const GRECT *palette, int x, int y);
// The red, green and blue bytes the editor shows a VDI index in.
void iconed_colour_bytes(const ICONED_STATE *state, int index, unsigned *red, unsigned *green, unsigned *blue);
// Whether the state's colours are drawn from its own palette: an 8-plane colour icon on a screen
// of more than 8 colour bits.
int iconed_own_palette(const ICONED_STATE *state);

// Tracking: the pointer at x, y (work coordinates) over the grid, the info line and the
// over-area flag kept; non-zero when the tracked cell changed. The tracked cell of the object
// frame (-1, -1 for none), forgetting it, and the status line of an image pixel.
int iconed_track(WINDOW_RECORD *window, ICONED_STATE *state, int x, int y);
void iconed_tracked_cell(int *column, int *row);
void iconed_forget_tracked(void);
void iconed_status(WINDOW_RECORD *window, ICONED_STATE *state, int x, int y);

// The slots (the button, key and menu slots are the tools' and the commands').
int iconed_wc_motion(WINDOW_RECORD *window, EVT_RECORD *event);
int iconed_wc_tools(WINDOW_RECORD *window);
int iconed_wc_close_query(WINDOW_RECORD *window, int flag);
int iconed_wc_closed(WINDOW_RECORD *window, int flag);
void iconed_wc_destroy(WINDOW_RECORD *window);
int iconed_wc_drop(WINDOW_RECORD *source, int source_object, WINDOW_RECORD *target, int target_object);
void iconed_wc_info(WINDOW_RECORD *window);
