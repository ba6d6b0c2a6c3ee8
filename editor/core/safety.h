// Protection mode: the level at which the editor guards the resources it edits (the "safety"
// setting), the three confirmation checks that structure, type and data-cutting changes call
// first, and the "Resource Editing mode" dialog.
#pragma once

#include <cstdint>

typedef int16_t PROTECTION_MODE;
enum : PROTECTION_MODE {
  PROTECTION_LOCKED = 0,     // structure, type and data-cutting changes are refused
  PROTECTION_NORMAL = 1,     // asks before data-cutting changes only
  PROTECTION_EXPERT = 2,     // never asks
  PROTECTION_PROTECTED = 3,  // every change is refused
  PROTECTION_BEGINNER = 4,   // asks before every structure, type and data-cutting change
};

// 1 go on, 0 stop. Callers pass ask 0 to the structure and type checks and 1 to the
// data-loss check; Normal asks only when ask is 1.
int safety_confirm_structure(int ask);
int safety_confirm_type_change(int ask);
int safety_confirm_data_loss(int ask);

// Runs the dialog; OK makes the chosen level the setting.
void protection_dialog(void);

// How a refusal is shown: a balloon at the mouse pointer until a click (null restores it);
// tests replace the function to see the text.
typedef void (*SAFETY_REFUSAL_FN)(const char *text);
SAFETY_REFUSAL_FN safety_set_refusal_hook(SAFETY_REFUSAL_FN hook);
