// PNG pictures: recognised by the last probe of the detection chain for their size, depth and
// palette; their pixels are not decoded.
#pragma once

#include <cstddef>
#include <cstdint>

#include "support/img.h"

// Probe: 1 for a PNG whose header chunk (and, for a palette picture, palette chunk) lies
// inside the file; format id 221.
int img_read_png(IMGDESC *desc, const uint8_t *data, size_t len);
