// PNG pictures: the signature and a walk over the chunks to the header and the palette; the
// chunk lengths are added in 64-bit arithmetic, so a length past the file ends the walk.
#include "support/img_png.h"

#include <cstring>

namespace {

// Walks the chunks from behind the signature. The header chunk fills the descriptor and ends the
// probe at once, except for palette pictures, which go on to the palette chunk and fail if none is
// found.
const uint8_t png_signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

uint32_t be32(const uint8_t *p) {
  return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
         (static_cast<uint32_t>(p[2]) << 8) | p[3];
}

enum PNG_COLOUR_TYPE { PNG_GREY = 0, PNG_RGB = 2, PNG_PALETTE = 3, PNG_GREY_ALPHA = 4, PNG_RGB_ALPHA = 6 };

}  // namespace

int img_read_png(IMGDESC *desc, const uint8_t *data, size_t len) {
  if (len < 24 || std::memcmp(data, png_signature, sizeof png_signature) != 0) return 0;
  uint64_t colour_limit = 0;
  uint64_t pos = 8;
  while (pos + 8 < len) {
    const uint64_t length = be32(data + pos);
    const uint8_t *type = data + pos + 4;
    const uint8_t *body = data + pos + 8;
    if (std::memcmp(type, "IHDR", 4) == 0) {
      // The 13 header bytes must lie in the file before body is read.
      if (length < 13 || pos + 8 + length > len) return 0;
      const int depth = body[8];
      const int colour_type = body[9];
      // Samples of 16 bits are refused here.
      if (depth < 1 || depth > 8 || body[10] != 0) return 0;
      int planes = 0;
      switch (colour_type) {
        case PNG_GREY: planes = depth; break;
        case PNG_RGB:
        // Colour counts as four samples with or without alpha, so depth 8 gives 32 planes.
        case PNG_RGB_ALPHA: planes = 4 * depth; break;
        case PNG_GREY_ALPHA: planes = 2 * depth; break;
        case PNG_PALETTE:
          planes = depth;
          colour_limit = 1u << depth;
          break;
        default: return 0;
      }
      desc->width = static_cast<uint16_t>(be32(body));
      desc->height = static_cast<uint16_t>(be32(body + 4));
      desc->planes = static_cast<int16_t>(planes);
      desc->format_id = IMG_PNG;
      desc->variant = 1;
      desc->unsupported = 0;
      img_set_layout(desc);
      if (colour_type != PNG_PALETTE) return 1;
    } else if (std::memcmp(type, "PLTE", 4) == 0) {
      const uint64_t colours = length / 3;
      // The limit is 0 until a palette header sets it, to 16 at depth 4 for example; a larger
      // table is refused.
      if (colours > colour_limit) return 0;
      for (uint64_t i = 0; i < colours && pos + 8 + 3 * i + 3 <= len; ++i)
        desc->palette[i] = {body[3 * i], body[3 * i + 1], body[3 * i + 2]};
      return 1;
    }
    // 12 covers the length, type and checksum fields, 4 bytes each.
    pos += length + 12;
  }
  return 0;
}
