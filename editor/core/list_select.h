// Selections in list windows: the windows whose work area shows numbered things (the items of a
// help set, the entries of a folder) keep the selected ones in the program-wide selection, which
// one window owns at a time. Selecting, toggling, clearing, the rubber band and dragging the
// outlines of the selected things are the same in each, given the rectangle of thing n. Only
// the first 1024 things can be selected: the selection holds no more.
#pragma once

#include "support/bitset.h"
#include "support/gem_types.h"

struct EVT_RECORD;
struct WINDOW_RECORD;

// The rectangle of thing n in work coordinates; empty when it shows nowhere.
typedef GRECT (*LISTSEL_RECT_FN)(WINDOW_RECORD *window, int n);

// A list window: the window, how many things it lists and where each stands.
struct LISTSEL {
  WINDOW_RECORD *window;
  int count;
  LISTSEL_RECT_FN rect;
};

enum { LISTSEL_MAX = 1024 };

int listsel_owned(const WINDOW_RECORD *window);
int listsel_is_selected(const WINDOW_RECORD *window, int n);
// Clears the selection another window owns, through that window's own slot.
void listsel_clear_foreign(WINDOW_RECORD *window);
// Redraws the things of a set (the union of their rectangles).
void listsel_redraw(const LISTSEL *list, const BITSET1024 *set);
// Thing n becomes the only one selected, and the window the owner.
void listsel_select_only(const LISTSEL *list, int n);
// Thing n is added or taken out; 1 when it is selected now. An empty selection has no owner.
int listsel_toggle(const LISTSEL *list, int n);
// The selection is emptied and what it held redrawn (the window's wc_sel_clear).
void listsel_clear(const LISTSEL *list);
// The things whose rectangles meet a band (screen coordinates) inside the work area.
void listsel_band_collect(const LISTSEL *list, const GRECT *band, BITSET1024 *set);
// A rubber band from the event's point that selects what it meets, through the desktop's band.
void listsel_rubber_band(const LISTSEL *list, EVT_RECORD *event);
// Drags the outlines of the selected things from the event until the button goes up; result
// gets the release point on the screen (x, y) and the displacement (w, h).
void listsel_drag(const LISTSEL *list, const EVT_RECORD *event, GRECT *result);
// The things of the selection while the window owns it, in order; at most max (the rest, and
// things from 1024 on, are not counted). The number written.
int listsel_selected(const LISTSEL *list, int *out, int max);
