// Resolutions of colour icons: which of a colour icon's pictures suits a screen, where the
// bitmaps of a plane count are kept, and the resizing of every bitmap of an icon at once.
#pragma once

#include <cstdint>

#include "support/gem_types.h"
#include "support/mem.h"

// The resolution with the most planes, at least 1 and not above n (the first among equals);
// null when none fits or the icon is null.
CICON *cicon_best_planes(const CICONBLK *icon, int n);
// The first resolution from `first` onward with exactly n planes, or null.
CICON *cicon_find_planes(CICON *first, int n);

// Where the data (or, with selected, the selected data) and the mask (selected mask) of the
// resolution with that many planes are kept: the address of the pointer, so that a caller can
// replace the bitmap. One plane without a resolution of its own is the icon part (ib_pdata,
// ib_pmask), which has no selected form. Null when there is no such place.
uint8_t **cicon_plane_data(CICONBLK *icon, int planes, int selected);
uint8_t **cicon_plane_mask(CICONBLK *icon, int planes, int selected);
// The resolutions an icon has as bits: bit 0 one plane (also for the icon part alone), bit 1
// two, bit 2 four, bit 3 eight planes.
int cicon_planes_mask(const CICONBLK *icon);

// Copies every bitmap of the icon (the icon part's data and mask; each resolution's data,
// mask and selected forms) into a new one of new_width by new_height pixels, rows cut or
// padded with zeros, and sets ib_wicon and ib_hicon. Every new bitmap is obtained (through
// alloc) before any old one is given up, so a failure leaves the icon as it was: 1 done, 0 not.
typedef void *(*CICON_ALLOC_FN)(int32_t size);
int cicon_resize(CICONBLK *icon, int new_width, int new_height, int old_width, int old_height,
                 CICON_ALLOC_FN alloc = mem_alloc);
