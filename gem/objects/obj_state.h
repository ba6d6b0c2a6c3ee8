// The state and flag bits of a tree's objects as dialogs set and read them: their check boxes,
// radio buttons and the objects they hide, disable or select.
#pragma once

#include <cstdint>

#include "support/gem_types.h"

// Sets (on) or clears bits of the object's ob_state, or of its ob_flags.
void obj_set_state_bits(OBJECT *tree, int object, uint16_t bits, bool on);
void obj_set_flag_bits(OBJECT *tree, int object, uint16_t bits, bool on);
// Whether the object is SELECTED.
bool obj_selected(const OBJECT *tree, int object);
