// Balloon help: a short text in a box next to a target rectangle (circled with a rounded frame
// and joined to the box by a line with arrow heads) or centred on the mouse pointer, shown in
// a popup window until the user clicks.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>

#include "gem/window/evt_record.h"
#include "support/gem_types.h"

struct DLG_STATE;
struct WORKSTATION;

enum { BUBBLE_TEXT_MAX = 572, BUBBLE_LINE_MAX = 80, BUBBLE_LINES = 5 };

// Formats printf-style into out (size bytes, always terminated): every text argument (%s, %c)
// gets '\' before each '\', '|', '[' and ']' so that it shows as written and can never split
// lines; the format's own characters keep their meaning. Returns the length written.
int bubble_vformat(char *out, size_t size, const char *format, va_list args);

// The balloon's tree: root, box, one string per line, with the texts it points to.
struct BUBBLE_TREE {
  OBJECT objects[2 + BUBBLE_LINES];
  char lines[BUBBLE_LINES][BUBBLE_LINE_MAX + 1];
  int16_t count;    // lines
  int16_t longest;  // characters of the longest line
};
// Splits a formatted text at every '|' that no '\' escapes (the escapes taken out), cuts each
// line to 80 characters, keeps at most 5 lines, and builds the tree for the character cell.
void bubble_build(BUBBLE_TREE *tree, const char *text, int cell_w, int cell_h);

// Where a balloon goes: the placement row (0 centred on the mouse, 1 to 9 around a target),
// the box, the line between box and target and the area that holds both.
struct BUBBLE_PLACE {
  int row;
  GRECT box;
  int16_t line[4];  // from the box to the target; unused in rows 0 and 9
  GRECT area;
};
// Places a box of bw by bh on the screen s: around the target t (screen coordinates; null for
// none) with a gap of two cell heights, or centred on the mouse at mx, my.
BUBBLE_PLACE bubble_place(const GRECT *s, const GRECT *t, int bw, int bh, int cell_h, int mx, int my);

// Shows a balloon; 1 unless it was closed with the right button or could not be shown (a
// balloon whose window cannot be made is logged with its text).
// x, y are client coordinates of the workstation, or screen coordinates without one; w or h 0
// means no target. The format is a multi-language text; the interface look's language shows.
int bubble_show(WORKSTATION *ws, const char *format, int x, int y, int w, int h, ...)
    __attribute__((format(printf, 2, 7)));
// The same next to an object of a running dialog, in the dialog look's language.
int bubble_show_obj(DLG_STATE *state, int object, const char *format, ...) __attribute__((format(printf, 3, 4)));
// The same with the format already reduced to one language; 0 for a null format.
int bubble_box(WORKSTATION *ws, const char *format, int x, int y, int w, int h, va_list args);

// The button callback of the balloon's wait: stores the event's button in *(int16_t *)user
// and ends the loop.
int evt_copy_flags(EVT_RECORD *event, void *user);
