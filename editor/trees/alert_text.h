// The alert editor's form of an alert string: per language the five lines and three buttons
// the editor shows, and the icon. An alert string "[icon][lines][buttons]" is read into the form
// and built back from it one language at a time, so that what the editor did not change reads
// back as it was written.
#pragma once

#include <cstddef>
#include <cstdint>

#include "support/lang.h"

enum { ALERT_LINES = 5, ALERT_BUTTONS = 3, ALERT_LINE_MAX = 44, ALERT_BUTTON_MAX = 24 };
// Room for the longest string alert_build makes: every character of the lines and buttons may
// need its backslash.
enum {
  ALERT_BUILD_SIZE = 4 + ALERT_LINES * (2 * ALERT_LINE_MAX + 1) + 2 + ALERT_BUTTONS * (2 * ALERT_BUTTON_MAX + 1) + 2
};

struct ALERT_TEXT {
  char lines[LANG_VARIANTS][ALERT_LINES][ALERT_LINE_MAX + 1];
  char buttons[LANG_VARIANTS][ALERT_BUTTONS][ALERT_BUTTON_MAX + 1];
  int16_t icon;  // 0 to 9
};

// Reads every language variant of text (a missing variant is the first) into the form: the
// icon (a character below '0' gives 0, above '9' gives 9; the last variant's stays), up to five
// lines of 44 characters and three buttons of 24, a single blank at the end of the lines or the
// buttons read as empty. A part the text lacks is empty; the reading never passes the text's
// end. A null text gives an empty form.
void alert_parse(ALERT_TEXT *form, const char *text);
// One field of the lines or buttons at *cursor, kept with at most capacity - 1 characters: -1
// at ']' or the text's end (no field), else its length. "\[", "\\", "\]" and "\|" give the
// character; '|' is passed, ']' is left for the caller.
int alert_parse_field(char *destination, int capacity, const char **cursor);
// The alert string of one language in buffer (size bytes, ALERT_BUILD_SIZE is always enough):
// "" when the language has no line and no button; else its lines up to the last filled one, an
// empty one before it and an empty group written as a blank, the four special characters with
// their backslash, so that alert_parse reads the same form back.
void alert_build(char *buffer, size_t size, const ALERT_TEXT *form, int language);
