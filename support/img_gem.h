// GEM IMG pictures (with the XIMG palette extension): the probe of the detection chain and the
// decoder of their run-length coded plane lines.
#pragma once

#include <cstddef>
#include <cstdint>

#include "support/img.h"

// Probe: 1 when the file is a GEM IMG the header of which lies inside the file. Pictures of
// 3, 5, 6 or 7 planes are accepted with the unsupported flag.
int img_read_gem_img(IMGDESC *desc, const uint8_t *data, size_t len);
// Decodes the desc->data_size bytes of src (the file at the data offset) into the interleaved
// picture dst of desc->image_size bytes. Data that end early leave the rest of dst as it was;
// 0 for an unsupported picture or a layout that does not fit dst.
int img_unpack_gem_img(uint8_t *dst, const uint8_t *src, const IMGDESC *desc);
