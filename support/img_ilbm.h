// IFF ILBM pictures: the probe of the detection chain. The BODY rows are decoded by
// img_unpack_interleaved (support/img_atari.h).
#pragma once

#include <cstddef>
#include <cstdint>

#include "support/img.h"

// Probe: 1 for a FORM ILBM whose length matches the file, with a BMHD and a BODY chunk.
// Pictures of more than 4 planes, and those with a mask plane, are accepted with the
// unsupported flag and their plane count.
int img_read_iff(IMGDESC *desc, const uint8_t *data, size_t len);
