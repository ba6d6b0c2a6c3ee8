// Resolutions of colour icons: which of a colour icon's pictures suits a screen.
#pragma once

#include "support/gem_types.h"

// The resolution with the most planes, at least 1 and not above n (the first among equals);
// null when none fits or the icon is null.
CICON *cicon_best_planes(const CICONBLK *icon, int n);
// The first resolution from `first` onward with exactly n planes, or null.
CICON *cicon_find_planes(CICON *first, int n);
