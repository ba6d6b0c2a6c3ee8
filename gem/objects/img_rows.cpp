// Copying bitmap rows between widths and heights.
#include "gem/objects/img_rows.h"

#include <cstring>

// Resizes a planar bitmap by copying the rows and bytes that both sizes share and clearing the
// rest. Each buffer advances from plane to plane by its own line length times its own row count,
// and the two must not overlap.
void img_copy_rows(uint8_t *destination, const uint8_t *source, int destination_line_bytes, int source_line_bytes,
                   int destination_rows, int source_rows, int planes) {
  if (!destination || destination_line_bytes <= 0 || destination_rows <= 0 || planes <= 0) return;
  if (source_line_bytes < 0) source_line_bytes = 0;
  if (source_rows < 0) source_rows = 0;
  size_t line = static_cast<size_t>(destination_line_bytes);
  size_t taken = source_line_bytes < destination_line_bytes ? static_cast<size_t>(source_line_bytes) : line;
  // A null source counts as zero rows, so from is never read.
  int rows = source && source_rows < destination_rows ? source_rows : (source ? destination_rows : 0);
  for (int plane = 0; plane < planes; ++plane) {
    uint8_t *to = destination + static_cast<size_t>(plane) * line * static_cast<size_t>(destination_rows);
    const uint8_t *from =
        source ? source + static_cast<size_t>(plane) * static_cast<size_t>(source_line_bytes) * source_rows : nullptr;
    for (int row = 0; row < destination_rows; ++row, to += line) {
      size_t kept = row < rows ? taken : 0;
      if (kept) std::memcpy(to, from + static_cast<size_t>(row) * static_cast<size_t>(source_line_bytes), kept);
      // Lines of 4 bytes copied into lines of 6 clear 2; a row without a source clears all 6.
      std::memset(to + kept, 0, line - kept);
    }
  }
}
