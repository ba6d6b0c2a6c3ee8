// Rectangle arithmetic of GEM.
#pragma once

#include "support/gem_types.h"

// Writes the intersection of a and b into b; 1 when it has positive width and height.
int rc_intersect(const GRECT *a, GRECT *b);
