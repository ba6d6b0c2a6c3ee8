// List windows: a scrollable column of text rows living in an object of a tree (a scroll
// area), optionally sorted, with single or multiple selection by click, pointer hover and
// keys, and slider objects beside it that show only when needed with the fit option.
#pragma once

#include <cstdint>

#include "gem/window/evt_record.h"
#include "gem/window/win_record.h"
#include "support/gem_types.h"

struct SL_AREA;
struct WORKSTATION;

enum { LB_WINDOW_ID = 111, LB_TEXT_SIZE = 80 };

// Options of lb_open.
enum {
  LB_MULTIPLE = 0x01,   // multiple selection; the preselected row also gets a check mark
  LB_TOGGLE = 0x02,     // a click (and a hover) toggles the row
  LB_SORTED = 0x04,     // rows sorted by text
  LB_FIT = 0x20,        // the list takes the content's size and shows sliders only when needed
  LB_READ_ONLY = 0x40,  // clicks and hovers change nothing
  LB_NO_HOVER = 0x80    // no hover selection; a click beside the rows keeps a list popup open
};

// Fills buffer (of size bytes) with the text of row index; used instead of the texts.
typedef void (*LB_TEXT_FN)(char *buffer, int size, const char *const *texts, int index, void *user);
// Draws one row; used instead of plain text.
typedef void (*LB_DRAW_FN)(WORKSTATION *ws, int x, int y, const char *text, int index, void *user);

struct LB_ENTRY {
  int16_t length;
  int16_t width;  // pixels in the list font
  int16_t height;
  char *text;  // owned
  uint8_t selected;
  uint8_t marked;  // draws a check mark
  int32_t source;  // the row's index in the texts before sorting
};

struct LB_LIST {
  int16_t font_id;
  int16_t font_height;  // tenths of a point
  int16_t options;
  int16_t margins[6];  // left, -, width less, top, -, height less
  int16_t check_column;
  int16_t content_width;
  int32_t total_height;
  LB_ENTRY *rows;
  int32_t count;
  int32_t capacity;
  int32_t selected_count;
  SL_AREA *area;
  OBJECT *tree;
  int16_t object;
  int32_t current;  // the keyboard and click cursor, -1 none
  LB_TEXT_FN text_fn;
  LB_DRAW_FN draw_fn;
  void *user;
};

// Builds, sizes and wires a list window in tree[object]; it is not opened. Null when memory
// runs out or no window record can be had, nothing then left allocated.
WINDOW_RECORD *lb_open(const char *const *texts, int count, int preselected, LB_TEXT_FN text_fn, LB_DRAW_FN draw_fn,
                       void *user, int options, OBJECT *tree, int object);
// The list of a list window, or null.
LB_LIST *lb_list_of(WINDOW_RECORD *window);
// The row under a point of the window's work coordinates, or -1.
int lb_row_at(WINDOW_RECORD *window, int x, int y);
// A click (event in the window's coordinates); 1 when it hit a row.
int lb_click_select(WINDOW_RECORD *window, EVT_RECORD *event);
// The pointer passing over a point of the window.
void lb_hover_select(WINDOW_RECORD *window, int x, int y);
void lb_clear_selection(WINDOW_RECORD *window);
// Redraws one row where it shows.
void lb_redraw_row(WINDOW_RECORD *window, int row);
// The row height: the window's cell height.
int lb_row_height(const WINDOW_RECORD *window);

// The window callbacks.
int lb_closed(WINDOW_RECORD *window, int flag);
void lb_redraw(WINDOW_RECORD *window, const GRECT *clip);
int lb_button(WINDOW_RECORD *window, EVT_RECORD *event);
int lb_motion(WINDOW_RECORD *window, EVT_RECORD *event);
void lb_calc_work(WINDOW_RECORD *window, GRECT *work);
void lb_scroll(WINDOW_RECORD *window, int direction, int32_t amount, const GRECT *work, WIN_PAINTER painter);
