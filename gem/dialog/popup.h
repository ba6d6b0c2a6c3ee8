// Popup menus at a point, and object popups (cycles, lists, multi-choice) under their objects.
#pragma once

#include <cstdint>

#include "gem/dialog/dlg.h"
#include "gem/dialog/dlgwin.h"

// One run of a popup menu. The tree: object 0 the root, object 1 the title or handle strip,
// object 2 the entry box whose children are the entries; a second entry box may follow object
// 2 and shows while object 2 is hidden.
struct POPMENU_STATE {
  OBJECT *tree;
  int16_t box;    // the visible entry box
  int16_t first;  // its first and last child
  int16_t last;
  int16_t saved_root_h;
  int16_t saved_box_h;
  DLGWIN_SLOT *slot;  // of the open window; null
  int32_t result;     // the highlighted entry, -1 none; at the end the value returned
  int16_t candidate;  // the entry to highlight next
  GRECT clip;         // the tree's extent, the clip while the window is open
  int16_t x, y;       // the root on the screen
  int16_t reopened;   // the window was opened again: the modal loop goes on in the new one
};

// One run of an object popup.
struct POPUP_STATE {
  OBJECT *dialog;
  OBJECT *choices;  // the tree that holds the choices
  int16_t object;   // the popup object in the dialog
  int16_t box;      // the parent of the choices in the choice tree
  DLGWIN_SLOT *slot;
  DLG_STATE *state;  // of the running dialog
  int16_t result;    // the highlighted choice, -1 none
  int16_t candidate;
  int16_t first, last;
  int16_t saved_x, saved_y, saved_next;  // of the box
  int16_t current;                       // the current choice, -1 none
  uint16_t current_flags;                // its flags before the run
  int16_t start_choice;                  // the current choice at the start
  int kind;                              // run-time kind of the popup object
};

// Runs the popup menu centred at x, y: the entry chosen, with bit 15 for a double click, bit
// 14 for the right and bit 13 for the middle button; -1 nothing chosen (or no window); -2 Esc
// or Undo, or a window that could not be reopened.
int32_t form_popup_run(OBJECT *tree, int x, int y);
// Opens the choices of the extended object in the running dialog under it and applies the
// choice made; 1 when a new choice was made. With select the object shows SELECTED meanwhile.
int popup_open(DLG_STATE *state, int object, int select);

// The steps of a popup menu. Layout lays the visible box out (x = y = -1 keeps the place).
void popmenu_layout(POPMENU_STATE *menu, OBJECT *tree, int x, int y);
void popmenu_show(POPMENU_STATE *menu, int open);
void popmenu_end(POPMENU_STATE *menu);
void popmenu_hilite(POPMENU_STATE *menu);
int popmenu_key(EVT_RECORD *event, void *menu);
int popmenu_motion(EVT_RECORD *event, void *menu);
int popmenu_button(EVT_RECORD *event, void *menu);

// The steps of an object popup.
void popup_hilite(POPUP_STATE *popup);
int popup_key(EVT_RECORD *event, void *popup);
int popup_button(EVT_RECORD *event, void *popup);
int popup_motion(EVT_RECORD *event, void *popup);
int popup_timer(EVT_RECORD *event, void *popup);
