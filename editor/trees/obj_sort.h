// "Sort": the children of an object put in a new order (the order of their numbers, and so of
// drawing and of the keyboard's way through a dialog), by their places (x, y, x then y, y then
// x) or in the order the user clicks them, ascending or descending as the Sort options say.
#pragma once

#include <cstdint>

struct EVT_RECORD;
struct OBJ_NODE;
struct RSC_ENTRY;
struct WINDOW_RECORD;

// The sort command: at least two children, the structure check, OK in the Sort options dialog,
// then the sort. 1 when sorted.
int treewin_sort(RSC_ENTRY *entry, OBJ_NODE *node);
// Sorts the parent's children by the mode and direction of the "sort" setting (the manual mode
// asks for the clicks first); 1 when sorted, 0 when the pick was cancelled.
int obj_sort_children(RSC_ENTRY *entry, OBJ_NODE *parent);

// The state of the manual sort while the user clicks the children in their new order.
struct SORT_PICK {
  int count;              // children
  int next;               // the number the next click gives
  OBJ_NODE **children;    // in their present order
  uint16_t *saved_state;  // their ob_state before the pick
  int *number;            // the order clicked, -1 while not clicked
  WINDOW_RECORD *window;
  OBJ_NODE *parent;
  int cancelled;
};
// The button step of the pick's modal loop: a left click numbers the child under the mouse (the
// pick ends when all are numbered), a double click ends it, the right button cancels it.
int sort_pick_click(EVT_RECORD *event, void *pick);
