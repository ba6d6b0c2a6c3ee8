// ICO reader: the probe of the first image of a Windows icon or cursor file; its pixels are
// decoded by img_unpack_bmp.
#pragma once

#include <cstddef>
#include <cstdint>

#include "support/img.h"

int img_read_ico(IMGDESC *desc, const uint8_t *data, size_t len);
