// The picture every new free image starts from: an owned copy of the document palette's image,
// set when the palette is prepared at start.
#pragma once

#include "support/gem_types.h"

// The template; null before it is set.
BITBLK *doc_template_image(void);

// Takes the copy as the new template and frees the old one; null clears it.
void doc_template_image_set(BITBLK *image);
