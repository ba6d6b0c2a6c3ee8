// The resolutions of a colour icon as the pixel editor steps through them, takes them away and
// makes new ones from the data it has: the next plane count, the removal of one, a new
// resolution converted from the best existing one, and the 1-plane resolution made from the
// icon part while the editor is open.
#pragma once

#include "support/gem_types.h"

// The smallest plane count above n (2, 4 or 8) that has a resolution in the list, or 0.
int cicon_next_planes(const CICON *list, int n);
// The largest plane count below n that has a resolution, at least 1.
int cicon_previous_planes(const CICON *list, int n);
// Unlinks the resolution of n planes and frees it with its four bitmaps: 1, or 0 when there is
// none.
int cicon_remove_planes(CICONBLK *icon, int n);
// A new resolution of n planes (not linked) from the resolution with the most planes not above
// n, else the one with the most not above 8, else the icon part as one plane: a copy when it has
// n planes, else its data converted (a set pixel of one plane becomes colour), its mask copied,
// its selected images likewise. Null when none could be made.
CICON *cicon_convert_planes(CICONBLK *icon, int n, int width, int height, int colour);
// A 1-plane resolution holding the icon part's data and mask, at the head of the list: 1, or 0
// when memory ran out (the icon is as it was).
int cicon_add_mono(CICONBLK *icon);
// Whether the 1-plane resolution can go without a loss: it has no selected image and holds what
// the icon part holds.
int cicon_mono_is_icon_part(const CICONBLK *icon);
