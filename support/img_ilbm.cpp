// IFF ILBM pictures: the FORM header, the bitmap header, the colour map and the walk over the
// chunks to the BODY, every length checked against the file in 64-bit arithmetic.
#include "support/img_ilbm.h"

#include <cstring>

namespace {

uint16_t be16(const uint8_t *p) { return static_cast<uint16_t>((p[0] << 8) | p[1]); }
uint32_t be32(const uint8_t *p) {
  return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
         (static_cast<uint32_t>(p[2]) << 8) | p[3];
}

// BMHD masking 1: every row carries one more plane, the mask, which we do not decode.
constexpr uint8_t MASK_HAS_PLANE = 1;
// The decoder spreads at most 4 plane rows (the Atari screen depths).
constexpr int MAX_PLANES = 4;
constexpr int MAX_CMAP_COLOURS = 16;

}  // namespace

int img_read_iff(IMGDESC *desc, const uint8_t *data, size_t len) {
  if (len <= 8 || std::memcmp(data, "FORM", 4) != 0) return 0;
  if (static_cast<uint64_t>(be32(data + 4)) + 8 != len) return 0;
  if (len < 20 || std::memcmp(data + 8, "ILBM", 4) != 0 || std::memcmp(data + 12, "BMHD", 4) != 0) return 0;
  const uint64_t header_length = be32(data + 16);
  if (header_length < 20 || 20 + header_length > len) return 0;
  const uint8_t *header = data + 20;
  const int planes = header[8];
  const uint8_t masking = header[9];
  const uint8_t compression = header[10];

  uint64_t pos = 20 + header_length + (header_length & 1);
  img_default_palette(desc->palette, 4);
  // Only a colour map directly behind the bitmap header counts; it holds as many colours as
  // its chunk and the file have room for.
  if (pos + 8 <= len && std::memcmp(data + pos, "CMAP", 4) == 0) {
    uint64_t bytes = be32(data + pos + 4);
    if (bytes > len - (pos + 8)) bytes = len - (pos + 8);
    uint64_t colours = bytes / 3;
    if (colours > MAX_CMAP_COLOURS) colours = MAX_CMAP_COLOURS;
    const uint8_t *map = data + pos + 8;
    for (uint64_t i = 0; i < colours; ++i) desc->palette[i] = {map[3 * i], map[3 * i + 1], map[3 * i + 2]};
  }
  while (pos + 8 <= len) {
    const uint64_t chunk = be32(data + pos + 4);
    if (std::memcmp(data + pos, "BODY", 4) == 0) {
      const uint64_t room = len - (pos + 8);
      desc->data_offset = static_cast<uint32_t>(pos + 8);
      // A BODY cut short by the end of the file decodes as far as it goes.
      desc->data_size = static_cast<uint32_t>(chunk < room ? chunk : room);
      desc->width = be16(header);
      desc->height = be16(header + 2);
      desc->planes = static_cast<int16_t>(planes);
      desc->variant = compression;
      desc->format_id = IMG_IFF;
      desc->unsupported = planes < 1 || planes > MAX_PLANES || masking == MASK_HAS_PLANE;
      img_set_layout(desc);
      return 1;
    }
    pos += 8 + chunk + (chunk & 1);
  }
  return 0;
}
