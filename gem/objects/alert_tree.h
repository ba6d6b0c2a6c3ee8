// The alert box as an object tree: an alert string parsed into its icon, lines and buttons and
// laid out from the templates of the alert module in the layout of an interface look. Needs
// no window, so the layout can be checked without a screen; the dialog library runs the tree.
#pragma once

#include <cstdint>

#include "support/gem_types.h"

enum {
  ALERT_MAX_LINES = 5,
  ALERT_MAX_BUTTONS = 6,
  // root, title bar, icon, the lines and the buttons
  ALERT_MAX_OBJECTS = 3 + ALERT_MAX_LINES + ALERT_MAX_BUTTONS,
  // every text of one alert with its terminator; each button keeps 5 more for a key name
  ALERT_BUFFER = 338,
  ALERT_KEY_ROOM = 5
};

// What the layout takes from the screen and the look.
struct ALERT_METRICS {
  int look_id;     // of the interface look
  int language;    // variant of the module's texts that is shown
  int16_t cell_w;  // character cell
  int16_t cell_h;
  int many_colours;  // the screen shows more than 15 colours
};

// One alert tree with the texts it shows; it points into itself, so it stays where it was
// built.
struct ALERT_TREE {
  OBJECT tree[ALERT_MAX_OBJECTS];
  TEDINFO line_ted[ALERT_MAX_LINES];  // the lines of the Windows look are texts
  char text[ALERT_BUFFER + 1];        // the last character is the empty text of what did not fit
  int16_t icon;                       // 0 none, 1 to 9
  int16_t lines;
  int16_t buttons;
  int16_t first_button;    // object number of button 1
  int16_t default_button;  // 0 none
  int16_t cancel_button;   // the button marked ':' (looks 1, 3 and 6); 0 none
};

// Parses the alert string and builds its tree with default button default_button (a button
// marked '.' in looks 1, 3 and 6 replaces it; a default beyond the buttons beeps and becomes
// button 1). 1 when built; 0 when the alert module lacks its trees.
int alert_tree_build(ALERT_TREE *alert, int default_button, const char *text, const ALERT_METRICS *metrics);
// The button number (from 1) of the exit object of a run of the tree; -1 stays -1.
int alert_tree_button(const ALERT_TREE *alert, int exit_object);
