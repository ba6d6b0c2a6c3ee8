// GIF pictures (GIF87a and GIF89a): the probe of the detection chain and the LZW decoder of the
// first image into the interleaved layout of 1, 4 or 8 planes.
#pragma once

#include <cstddef>
#include <cstdint>

#include "support/img.h"

// Probe: 1 for a GIF signature; stores the logical screen, the plane count its colour
// resolution suggests and the global colour table.
int img_read_gif(IMGDESC *desc, const uint8_t *data, size_t len);
// Decodes the first image of the desc->file_size bytes of data. The plane count, width and
// height come from the logical screen descriptor, and the pixel buffer is sized from them:
// when *buffer is null one is allocated and handed back on success (freed on failure); a
// buffer the caller gives must hold the image size the descriptor had on entry, and a picture
// that decodes larger than that fails. 1 on success, 0 on any inconsistency of the file.
int img_read_gif_mem(uint8_t **buffer, const uint8_t *data, IMGDESC *desc);
