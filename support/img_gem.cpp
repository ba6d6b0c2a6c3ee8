// GEM IMG pictures: header and XIMG palette, and the decoder of the plane-line codes (bit
// strings, pattern runs, solid runs and vertical replication) into the interleaved layout.
#include "support/img_gem.h"

#include <cstring>

namespace {

uint16_t be16(const uint8_t *p) { return static_cast<uint16_t>((p[0] << 8) | p[1]); }

// The XIMG palette: VDI triples behind the "XIMG" mark and its colour model word, read as far
// as whole entries lie inside the header.
void read_ximg_palette(IMGDESC *desc, const uint8_t *data, uint32_t header_bytes) {
  if (header_bytes <= 21 || desc->planes > 8) return;
  if (std::memcmp(data + 16, "XIMG", 4) != 0 || be16(data + 20) != 0) return;
  const uint32_t most = 1u << desc->planes;
  int16_t vdi[256 * 3];
  uint32_t count = 0;
  while (count < most && 22 + 6 * (count + 1) <= header_bytes) {
    const uint8_t *entry = data + 22 + 6 * count;
    for (int c = 0; c < 3; ++c) vdi[count * 3 + c] = static_cast<int16_t>(be16(entry + 2 * c));
    ++count;
  }
  img_pal_vdi_to_rgb8(desc->palette, vdi, static_cast<int>(count), 3);
}

}  // namespace

int img_read_gem_img(IMGDESC *desc, const uint8_t *data, size_t len) {
  if (len <= 16) return 0;
  if (be16(data) != 1) return 0;
  const uint16_t header_words = be16(data + 2);
  if (header_words <= 7) return 0;
  const uint32_t header_bytes = header_words * 2u;
  if (header_bytes > len) return 0;
  const uint16_t planes = be16(data + 4);
  const uint16_t pattern = be16(data + 6);
  if (pattern != 1 && pattern != 2) return 0;
  int unsupported = 0;
  switch (planes) {
    case 1:
    case 2:
    case 4:
    case 8:
    case 24:
    case 32: break;
    case 3:
    case 5:
    case 6:
    case 7: unsupported = 1; break;
    default: return 0;
  }
  desc->planes = static_cast<int16_t>(planes);
  desc->pattern_length = static_cast<int16_t>(pattern);
  desc->pixel_width = static_cast<int16_t>(be16(data + 8));
  desc->pixel_height = static_cast<int16_t>(be16(data + 10));
  desc->width = be16(data + 12);
  desc->height = be16(data + 14);
  desc->variant = 1;
  desc->data_offset = header_bytes;
  desc->data_size = static_cast<uint32_t>(len - header_bytes);
  desc->format_id = IMG_GEM_IMAGE;
  img_default_palette(desc->palette, planes);
  read_ximg_palette(desc, data, header_bytes);
  desc->unsupported = unsupported;
  img_set_layout(desc);
  return 1;
}

int img_unpack_gem_img(uint8_t *dst, const uint8_t *src, const IMGDESC *desc) {
  if (desc->unsupported || desc->planes < 1) return 0;
  const uint64_t pattern = static_cast<uint64_t>(desc->pattern_length);
  if (pattern != 1 && pattern != 2) return 0;
  const uint64_t planes = static_cast<uint64_t>(desc->planes);
  const uint64_t width = desc->width;
  const uint64_t height = desc->height;
  const uint64_t line = (width + 15) / 16 * 2 * planes;
  if (line * height > desc->image_size) return 0;
  const uint64_t line_codes = (width + 7) / 8;  // B: bytes of one coded plane line
  const uint8_t last_mask = width % 8 == 0 ? 0xFF : static_cast<uint8_t>(0xFF << (8 - width % 8));
  const size_t len = desc->data_size;
  size_t pos = 0;
  uint64_t y = 0;
  while (y < height) {
    uint8_t *out = dst + y * line;
    uint64_t repeat = 1;
    for (uint64_t k = 0; k < planes; ++k) {
      uint64_t b = 0;
      // Byte j of the plane line goes to word j / 2 * planes + k; bytes past B are dropped.
      auto put = [&](uint8_t v) {
        if (b < line_codes) {
          if (b == line_codes - 1) v &= last_mask;
          out[((b / 2) * planes + k) * 2 + (b & 1)] = v;
        }
        ++b;
      };
      while (b < line_codes) {
        if (pos >= len) return 1;
        uint8_t code = src[pos++];
        if (code == 0x80) {  // bit string
          if (pos >= len) return 1;
          uint8_t n = src[pos++];
          for (uint8_t i = 0; i < n; ++i) {
            if (pos >= len) return 1;
            put(src[pos++]);
          }
        } else if (code == 0x00) {
          if (pos >= len) return 1;
          uint8_t n = src[pos++];
          if (n != 0) {  // pattern run
            if (pos + pattern > len) return 1;
            for (uint8_t i = 0; i < n && b < line_codes; ++i)
              for (uint64_t j = 0; j < pattern; ++j) put(src[pos + j]);
            pos += pattern;
          } else if (pos < len && src[pos] == 0xFF) {  // vertical replication
            ++pos;
            if (pos >= len) return 1;
            repeat = src[pos++];
            if (repeat == 0) repeat = 1;
          }
          // 0x00 0x00 and any other byte: the two bytes carry nothing.
        } else {  // solid run
          uint8_t v = (code & 0x80) ? 0xFF : 0x00;
          for (int i = 0; i < (code & 0x7F); ++i) put(v);
        }
      }
      // An odd B leaves the second half of the last word; it is blank.
      if (line_codes & 1) out[((line_codes / 2) * planes + k) * 2 + 1] = 0;
    }
    ++y;
    for (uint64_t r = 1; r < repeat && y < height; ++r, ++y) std::memcpy(dst + y * line, out, line);
  }
  return 1;
}
