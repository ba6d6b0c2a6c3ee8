// Atari screen pictures: DEGAS, NEOchrome, ColorStar, raw screens, Imagic and STAD. Every one
// holds a 32000-byte ST screen; the compressed ones are decoded here, bounded by their data.
#include "support/img_atari.h"

#include <cstring>

namespace {

uint16_t be16(const uint8_t *p) { return static_cast<uint16_t>((p[0] << 8) | p[1]); }

// Common tail of the probes: the screen of the plane count, data position and palette.
void set_screen(IMGDESC *desc, int planes, int32_t format_id, uint32_t offset, uint32_t size, int16_t variant) {
  desc->planes = static_cast<int16_t>(planes);
  desc->format_id = format_id;
  desc->data_offset = offset;
  desc->data_size = size;
  desc->variant = variant;
  desc->unsupported = 0;
  img_st_screen_layout(desc);
}

// The order in which Imagic codes fill the screen: either straight through (K = 255), or in
// bands of K * S bytes, each band column by column with S = L * 80 bytes between the rows.
struct IMAGIC_ORDER {
  uint64_t rows;    // K
  uint64_t stride;  // S
  bool linear;
};

uint64_t imagic_position(const IMAGIC_ORDER &order, uint64_t index) {
  if (order.linear) return index;
  uint64_t band = order.rows * order.stride;
  uint64_t within = index % band;
  return index - within + within / order.rows + (within % order.rows) * order.stride;
}

// Writes value count times in the Imagic order; false when the screen is left.
bool imagic_emit(uint8_t *dst, const IMAGIC_ORDER &order, uint64_t &index, uint8_t value, uint64_t count) {
  for (uint64_t i = 0; i < count; ++i) {
    uint64_t pos = imagic_position(order, index);
    if (pos >= IMG_ST_SCREEN_BYTES) return false;
    dst[pos] = value;
    ++index;
  }
  return true;
}

// After E, 1 or E, 2, 1: the count k of 1 bytes, an unused byte and the low count n give
// 256 * k + n + 1; false when the data end first.
bool imagic_long_count(const uint8_t *src, size_t len, size_t &pos, uint64_t &count) {
  uint64_t k = 1;
  while (pos < len && src[pos] == 1) {
    ++k;
    ++pos;
  }
  if (pos + 2 > len) return false;
  ++pos;  // the byte that ended the ones carries nothing
  count = 256 * k + src[pos++] + 1;
  return true;
}

}  // namespace

int img_read_degas(IMGDESC *desc, const uint8_t *data, size_t len) {
  if (len < 34 || len > 32066) return 0;
  uint16_t rez = be16(data);
  bool packed = (rez & 0x8000) != 0;
  if (!packed && len < 32034) return 0;
  int resolution = rez & 0xFF;
  if (resolution > 2) return 0;
  img_st_pal_to_rgb(desc->palette, data + 2);
  set_screen(desc, img_st_rez_to_planes(resolution), IMG_DEGAS_LOW + resolution, 34, static_cast<uint32_t>(len - 34),
             packed ? 1 : 0);
  return 1;
}

int img_read_neo(IMGDESC *desc, const uint8_t *data, size_t len) {
  if (len < 32128 || len > 32768) return 0;
  img_st_pal_to_rgb(desc->palette, data + 4);
  set_screen(desc, 4, IMG_NEOCHROME, 128, static_cast<uint32_t>(len - 128), 0);
  return 1;
}

int img_read_colorstar(IMGDESC *desc, const uint8_t *data, size_t len) {
  if (len != 32032) return 0;
  img_st_pal_to_rgb(desc->palette, data);
  set_screen(desc, 4, IMG_COLORSTAR, 32, IMG_ST_SCREEN_BYTES, 0);
  return 1;
}

int img_read_atari_screen(IMGDESC *desc, const uint8_t * /*data*/, size_t len) {
  if (len != IMG_ST_SCREEN_BYTES) return 0;
  set_screen(desc, 1, IMG_ATARI_SCREEN, 0, IMG_ST_SCREEN_BYTES, 0);
  return 1;
}

int img_read_imagic(IMGDESC *desc, const uint8_t *data, size_t len) {
  if (len <= 64 || std::memcmp(data, "IMDC", 4) != 0) return 0;
  uint16_t resolution = be16(data + 4);
  if (resolution > 2) return 0;
  uint16_t data_length = be16(data + 50);
  if (len != static_cast<size_t>(data_length) + 64) return 0;
  img_st_pal_to_rgb(desc->palette, data + 6);
  set_screen(desc, img_st_rez_to_planes(resolution), IMG_IMAGIC_LOW + resolution, 64, data_length, 1);
  return 1;
}

int img_read_stad(IMGDESC *desc, const uint8_t *data, size_t len) {
  // The magic and the three code bytes: a shorter file has no codes to decode.
  if (len < 7) return 0;
  bool vertical = std::memcmp(data, "pM86", 4) == 0;
  if (!vertical && std::memcmp(data, "pM85", 4) != 0) return 0;
  set_screen(desc, 1, IMG_STAD, 4, static_cast<uint32_t>(len - 4), vertical ? 1 : 0);
  return 1;
}

int img_unpack_interleaved(uint8_t *dst, const uint8_t *src, const IMGDESC *desc) {
  if (desc->unsupported || desc->planes < 1 || desc->planes > 4) return 0;
  const uint64_t planes = static_cast<uint64_t>(desc->planes);
  const uint64_t row = (static_cast<uint64_t>(desc->width) + 15) / 16 * 2;
  const uint64_t line = row * planes;
  if (line * desc->height > desc->image_size) return 0;
  const size_t len = desc->data_size;
  size_t pos = 0;
  for (uint64_t y = 0; y < desc->height; ++y) {
    uint8_t *out = dst + y * line;
    for (uint64_t k = 0; k < planes; ++k) {
      uint64_t b = 0;
      // Word j of plane k goes to word j * planes + k of the line; bytes past the row drop.
      auto put = [&](uint8_t v) {
        if (b < row) out[((b / 2) * planes + k) * 2 + (b & 1)] = v;
        ++b;
      };
      if (!desc->variant) {
        while (b < row) {
          if (pos >= len) return 1;
          put(src[pos++]);
        }
        continue;
      }
      while (b < row) {
        if (pos >= len) return 1;
        int n = static_cast<int8_t>(src[pos++]);
        if (n >= 0) {
          for (int i = 0; i <= n; ++i) {
            if (pos >= len) return 1;
            put(src[pos++]);
          }
        } else if (n != -128) {
          if (pos >= len) return 1;
          uint8_t v = src[pos++];
          for (int i = 0; i < 1 - n; ++i) put(v);
        }
      }
    }
  }
  return 1;
}

int img_unpack_imagic(uint8_t *dst, const uint8_t *src, size_t len) {
  if (len == 0) return 1;
  if (src[0] == 0) {
    std::memcpy(dst, src, len < IMG_ST_SCREEN_BYTES ? len : IMG_ST_SCREEN_BYTES);
    return 1;
  }
  if (len < 3) return 1;
  const uint8_t rows = src[0];
  const uint8_t escape = src[2];
  IMAGIC_ORDER order{rows, static_cast<uint64_t>(src[1]) * 80, rows == 255};
  // Without a band height every code would land on position 0 for ever.
  if (!order.linear && order.stride == 0) return 1;
  uint64_t index = 0;
  size_t pos = 3;
  while (pos < len) {
    uint8_t b = src[pos++];
    if (b != escape) {
      if (!imagic_emit(dst, order, index, b, 1)) return 1;
      continue;
    }
    if (pos >= len) return 1;
    uint8_t n = src[pos++];
    uint64_t count = 0;
    uint8_t value = 0;
    if (n == escape) {
      count = 1;
      value = escape;
    } else if (n == 0) {
      if (pos + 2 > len) return 1;
      count = src[pos] + 1u;
      value = src[pos + 1];
      pos += 2;
    } else if (n == 1) {
      if (!imagic_long_count(src, len, pos, count) || pos >= len) return 1;
      value = src[pos++];
    } else if (n == 2) {
      if (pos >= len) return 1;
      uint8_t m = src[pos++];
      if (m == 0) return 1;
      if (m == 2) {
        while (pos < len && src[pos++] != 0) {
        }
      } else if (m == 1) {
        uint64_t skip = 0;
        if (!imagic_long_count(src, len, pos, skip)) return 1;
        index += skip;
      } else {
        index += m + 1u;
      }
      continue;
    } else {
      if (pos >= len) return 1;
      count = n + 1u;
      value = src[pos++];
    }
    if (!imagic_emit(dst, order, index, value, count)) return 1;
  }
  return 1;
}

int img_unpack_stad(uint8_t *dst, const uint8_t *src, const IMGDESC *desc) {
  const size_t len = desc->data_size;
  if (len < 3) return 0;
  const uint8_t id = src[0];
  const uint8_t pack = src[1];
  const uint8_t special = src[2];
  const bool vertical = desc->variant == 1;
  uint32_t out = 0;
  size_t pos = 3;
  while (pos < len) {
    uint8_t b = src[pos++];
    uint8_t value = b;
    uint32_t count = 1;
    if (b == id) {
      if (pos >= len) break;
      value = pack;
      count = src[pos++] + 1u;
    } else if (b == special) {
      if (pos + 2 > len) break;
      value = src[pos];
      uint8_t n = src[pos + 1];
      pos += 2;
      if (value == 0 && n == 0) return 1;
      count = n + 1u;
    }
    // Every code but the end code produces bytes, so a code after a full screen fails here.
    if (out + count > IMG_ST_SCREEN_BYTES) return 0;
    for (uint32_t i = 0; i < count; ++i, ++out) dst[vertical ? (out / 400) + (out % 400) * 80 : out] = value;
  }
  // Data that end without the end code decode as far as they go.
  return 1;
}
