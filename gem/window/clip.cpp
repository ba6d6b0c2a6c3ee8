// Clipboard transfers.
#include "gem/window/clip.h"

#include <cstring>

// Works out formats, buffer sizes and text lengths for clipboard transfers from its arguments
// alone, keeping no state and calling no platform function.
int clip_format_of(int kind) {
  switch (kind) {
    case 2: return 3;
    case 3: return 8;
    case 4: return 12;
    default: return 1;
  }
}

uint32_t clip_grown_capacity(uint32_t capacity, uint32_t length, uint32_t n, uint32_t extra) {
  const uint64_t needed = uint64_t{length} + n + extra + 1;
  if (needed <= capacity) return capacity;
  uint64_t grown = uint64_t{capacity} + n + 1024;
  // Reached only when length is well past capacity: capacity 0, length 5000, n 10, extra 0 need
  // 5011, but 1034 was offered, so 6034 rounds down to 5120.
  if (grown < needed) grown = (uint64_t{length} + n + extra + 1024) / 1024 * 1024;
  return grown > UINT32_MAX ? 0 : static_cast<uint32_t>(grown);
}

int clip_needs_cr(int kind, const char *bytes, uint32_t n) {
  return kind == CLIP_TEXT && n > 0 && bytes[n - 1] == '\n';
}

uint32_t clip_read_length(int kind, const char *data, uint32_t size) {
  if (size <= 1) return 0;
  uint32_t n = size - 1;
  if (kind != CLIP_TEXT) return n;
  const void *zero = std::memchr(data, 0, n);
  return zero ? static_cast<uint32_t>(static_cast<const char *>(zero) - data) : n;
}
