// Find's state.
#include "editor/core/find_state.h"

int find_active = 0;
