// List windows: the windows whose work area shows numbered things (the entries of a document, the
// items of a help set, the entries of a folder) as icons or lines. They keep the selected things
// in the program-wide selection, which one window owns at a time; selecting, toggling, clearing,
// the rubber band, dragging the outlines of the selected things and drawing a thing's icon are
// the same in each, given the rectangle of thing n. Only the first 1024 things can be selected:
// the selection holds no more.
#pragma once

#include "support/bitset.h"
#include "support/gem_types.h"

struct EVT_RECORD;
struct WINDOW_RECORD;
struct WORKSTATION;

// The rectangle of thing n in work coordinates; empty when it shows nowhere.
typedef GRECT (*LISTWIN_RECT_FN)(WINDOW_RECORD *window, int n);

// A list window: the window, how many things it lists and where each stands.
struct LISTWIN {
  WINDOW_RECORD *window;
  int count;
  LISTWIN_RECT_FN rect;
};

enum { LISTWIN_MAX = 1024 };

int listwin_owned(const WINDOW_RECORD *window);
int listwin_is_selected(const WINDOW_RECORD *window, int n);
// Redraws the things of a set (the union of their rectangles).
void listwin_redraw(const LISTWIN *list, const BITSET1024 *set);
// Thing n becomes the only one selected, and the window the owner.
void listwin_select_only(const LISTWIN *list, int n);
// Thing n is added or taken out; 1 when it is selected now. An empty selection has no owner.
int listwin_toggle(const LISTWIN *list, int n);
// The selection is emptied and what it held redrawn (the window's wc_sel_clear).
void listwin_clear(const LISTWIN *list);
// The things whose rectangles meet a band (screen coordinates) inside the work area.
void listwin_band_collect(const LISTWIN *list, const GRECT *band, BITSET1024 *set);
// A rubber band from the event's point that selects what it meets, through the desktop's band.
void listwin_rubber_band(const LISTWIN *list, EVT_RECORD *event);
// Drags the outlines of the selected things from the event until the button goes up; result
// gets the release point on the screen (x, y) and the displacement (w, h).
void listwin_drag(const LISTWIN *list, const EVT_RECORD *event, GRECT *result);
// The things of the selection while the window owns it, in order; at most max (the rest, and
// things from 1024 on, are not counted). The number written.
int listwin_selected(const LISTWIN *list, int *out, int max);

// A press on no thing of the window (x, y in work coordinates): without Shift or Ctrl the
// window's selection goes; a single click with the button still down starts a rubber band.
void listwin_press_background(const LISTWIN *list, const EVT_RECORD *event, int x, int y);
// The content of an icon grid of count cells for a work width: as many columns as fit (a half
// cell counts), at most count; as many rows as the cells need.
void listwin_grid(WINDOW_RECORD *window, int count, int width);

// The start of a redraw of the work area's part clip: the part the work area holds (false when
// none) cleared with the window background, the default palette, the clip set. The end takes the
// clip away again.
bool listwin_redraw_begin(WINDOW_RECORD *window, const GRECT *clip, GRECT *area);
void listwin_redraw_end(WINDOW_RECORD *window, const GRECT *area);
// Draws a one-object copy of an icon object of the desktop's icon tree at x, y with a text of
// its own (cut to the 12 characters an icon shows, and to what its text box holds with a
// character's room to spare) and SELECTED as given, so the shared icon tree keeps its place,
// state and text.
void listwin_draw_icon(WINDOW_RECORD *window, const OBJECT *icon, const char *text, int x, int y, int selected,
                       const GRECT *clip);
