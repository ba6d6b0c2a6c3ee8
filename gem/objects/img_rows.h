// Bitmap rows between widths and heights: the planes of GEM bitmaps copied into bitmaps of
// another line length and row count, cut or padded with zero bytes, as the property pages and
// the pixel editor resize images, icons and colour icons.
#pragma once

#include <cstdint>

// For each of the planes (one after another in both buffers): the first min(rows) rows get
// min(line bytes) bytes of their source row and zero bytes after them; destination rows beyond
// the source are zero, source rows beyond the destination are skipped. A null source gives
// zero planes.
void img_copy_rows(uint8_t *destination, const uint8_t *source, int destination_line_bytes, int source_line_bytes,
                   int destination_rows, int source_rows, int planes);
