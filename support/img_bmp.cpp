// BMP reader: recognises Windows bitmaps and decodes BMP and ICO pixel rows (plain, RLE4)
// into the interleaved planar layout, reordering colours into our palette order.
#include "support/img_bmp.h"

#include <cstring>

#include "support/log.h"

namespace {

IMG_RLE8_HOOK rle8_hook = nullptr;

// Windows lists the 16 colours black first and the bright ones last; our palette starts
// with white. The map is its own inverse.
constexpr uint8_t map4[16] = {15, 9, 10, 11, 12, 13, 14, 8, 7, 1, 2, 3, 4, 5, 6, 0};

uint32_t get16(const uint8_t *p) { return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8); }

uint32_t get32(const uint8_t *p) { return get16(p) | (get16(p + 2) << 16); }

bool known_info_size(uint32_t h) { return h == 12 || h == 40 || h == 52 || h == 56 || h == 64 || h == 108 || h == 124; }

// Sets the pixel's colour index in an interleaved planar line: one big-endian word per
// plane for each group of 16 pixels, leftmost pixel in bit 15.
void put_pixel(uint8_t *line, uint32_t x, int planes, unsigned index) {
  uint8_t *group = line + (x / 16) * 2 * planes;
  unsigned bit = 15 - (x % 16);
  unsigned byte = bit >= 8 ? 0 : 1;
  uint8_t mask = static_cast<uint8_t>(1u << (bit & 7));
  for (int k = 0; k < planes; ++k) {
    uint8_t *b = group + k * 2 + byte;
    if (index & (1u << k))
      *b |= mask;
    else
      *b &= static_cast<uint8_t>(~mask);
  }
}

// Where the decoder writes a stored row: BMP rows normally run from the last picture line up.
uint8_t *line_of_row(uint8_t *dst, const IMGDESC *desc, uint32_t row, uint32_t line_size) {
  uint32_t line = desc->top_down ? row : desc->height - 1u - row;
  return dst + static_cast<size_t>(line) * line_size;
}

void reorder_palette(IMGDESC *desc, int bits) {
  IMG_RGB old[256];
  std::memcpy(old, desc->palette, sizeof old);
  if (bits == 4) {
    for (int i = 0; i < 16; ++i) desc->palette[i] = old[map4[i]];
  } else {
    for (int i = 0; i < 256; ++i) desc->palette[i] = old[img_bmp_pal8(static_cast<uint8_t>(i))];
  }
}

// RLE4 as the BMP format defines it: runs of two alternating nibbles, absolute runs padded
// to whole words, end of line, delta moves and end of bitmap. Stored rows count from the
// first stored one; pixels the data do not supply keep the file's colour 0.
void unpack_rle4(uint8_t *dst, const uint8_t *src, const IMGDESC *desc, uint32_t line_size) {
  const uint32_t width = desc->width;
  const uint32_t height = desc->height;
  // The file's colour 0 is our index 15, all four plane bits set; the pixels past the
  // width in the last group stay 0.
  const uint32_t padded = (width + 15) / 16 * 16;
  for (uint32_t row = 0; row < height; ++row) {
    uint8_t *line = line_of_row(dst, desc, row, line_size);
    std::memset(line, 0xFF, line_size);
    for (uint32_t x = width; x < padded; ++x) put_pixel(line, x, 4, 0);
  }
  const uint64_t end = desc->data_size;
  uint64_t pos = 0;
  uint32_t x = 0;
  uint32_t row = 0;
  auto emit = [&](unsigned value) {
    if (row < height && x < width) put_pixel(line_of_row(dst, desc, row, line_size), x, 4, map4[value & 15]);
    ++x;
  };
  while (pos + 2 <= end && row < height) {
    unsigned count = src[pos];
    unsigned value = src[pos + 1];
    pos += 2;
    if (count > 0) {
      for (unsigned i = 0; i < count; ++i) emit(i & 1 ? value : value >> 4);
      continue;
    }
    if (value == 0) {  // end of line
      x = 0;
      ++row;
    } else if (value == 1) {  // end of bitmap
      break;
    } else if (value == 2) {  // delta: move right and down
      if (pos + 2 > end) break;
      x += src[pos];
      row += src[pos + 1];
      pos += 2;
    } else {  // absolute run of value pixels, its bytes padded to a 16-bit word
      uint64_t bytes = ((value + 1u) / 2u + 1u) & ~1u;
      for (unsigned i = 0; i < value; ++i) {
        uint64_t at = pos + i / 2;
        if (at >= end) break;
        emit(i & 1 ? src[at] : src[at] >> 4);
      }
      pos += bytes;
    }
  }
}

}  // namespace

uint8_t img_bmp_map4(uint8_t index) { return map4[index & 15]; }

uint8_t img_bmp_map8(uint8_t index) {
  static constexpr uint8_t low[16] = {255, 0, 1, 2, 4, 6, 3, 5, 7, 8, 9, 10, 12, 14, 11, 13};
  if (index < 16) return low[index];
  return index == 255 ? 15 : index;
}

uint8_t img_bmp_pal8(uint8_t index) {
  static constexpr uint8_t low[16] = {1, 2, 3, 6, 4, 7, 5, 8, 9, 10, 11, 14, 12, 15, 13, 255};
  if (index < 16) return low[index];
  return index == 255 ? 0 : index;
}

uint32_t bmp_row_stride(uint32_t width, int bits) {
  switch (bits) {
    case 1: return ((width + 7) / 8 + 3) & ~3u;
    case 4: return ((width + 1) / 2 + 3) & ~3u;
    case 8: return (width + 3) & ~3u;
    case 24: return (3 * width + 3) & ~3u;
    case 32: return 4 * width;
    default: return 0;
  }
}

uint32_t img_bmp_row_bytes(uint32_t width, int bits) { return bmp_row_stride(width, bits); }

IMG_RLE8_HOOK img_bmp_set_rle8_hook(IMG_RLE8_HOOK hook) {
  IMG_RLE8_HOOK previous = rle8_hook;
  rle8_hook = hook;
  return previous;
}

int img_bmp_read_info(IMGDESC *desc, const uint8_t *info, IMG_BMP_INFO *out) {
  const uint32_t h = get32(info);
  if (!known_info_size(h)) return 0;
  *out = IMG_BMP_INFO{};
  if (h == 12) {
    desc->width = static_cast<uint16_t>(get16(info + 4));
    out->raw_height = get16(info + 6);
    out->planes = get16(info + 8);
    out->bits = get16(info + 10);
    out->entry_size = 3;
    return 1;
  }
  desc->width = static_cast<uint16_t>(get32(info + 4));
  out->raw_height = get32(info + 8) & 0xFFFF;
  out->planes = get16(info + 12);
  out->bits = get16(info + 14);
  out->compression = get32(info + 16) & 0xFFFF;
  out->image_bytes = get32(info + 20);
  desc->pixel_width = static_cast<int16_t>(get32(info + 24));
  desc->pixel_height = static_cast<int16_t>(get32(info + 28));
  out->colours_used = get32(info + 32);
  out->entry_size = 4;
  return 1;
}

int img_read_bmp(IMGDESC *desc, const uint8_t *data, size_t len) {
  if (len <= 17 || data[0] != 'B' || data[1] != 'M') return 0;
  desc->data_offset = get32(data + 10);
  const uint32_t h = get32(data + 14);
  if (static_cast<uint64_t>(h) + 14 >= len) return 0;
  // Pixel data that start beyond the file are there for no depth.
  if (desc->data_offset > len) return 0;

  IMG_BMP_INFO info;
  if (!img_bmp_read_info(desc, data + 14, &info)) return 0;
  if (h != 12) desc->data_size = info.image_bytes;  // the core form keeps no data size
  // A negative height marks rows stored first line first.
  if (info.raw_height & 0x8000) {
    desc->height = static_cast<uint16_t>(0x10000 - info.raw_height);
    desc->top_down = 1;
  } else {
    desc->height = static_cast<uint16_t>(info.raw_height);
    desc->top_down = 0;
  }
  desc->planes = static_cast<int16_t>(info.bits);
  desc->variant = static_cast<int16_t>(info.compression);
  desc->format_id = IMG_WINDOWS_BITMAP;

  if (info.bits != 1 && info.bits != 4 && info.bits != 8 && info.bits != 24 && info.bits != 32) {
    desc->unsupported = 1;
    img_set_layout(desc);
    return 1;
  }
  if (info.planes != 1) desc->unsupported = 1;
  img_set_layout(desc);
  const uint32_t row = bmp_row_stride(desc->width, static_cast<int>(info.bits));
  if (row == 0) return 0;

  bool size_known = true;
  if (info.compression == 0)
    desc->data_size = static_cast<uint32_t>(static_cast<uint64_t>(row) * desc->height > UINT32_MAX
                                                ? UINT32_MAX
                                                : static_cast<uint64_t>(row) * desc->height);
  else if (!((info.compression == 2 && info.bits == 4) || (info.compression == 1 && info.bits == 8))) {
    desc->unsupported = 1;
    size_known = false;
  }

  uint32_t colours = 0;
  if (info.bits <= 8) {
    const uint32_t most = 1u << info.bits;
    colours = info.colours_used ? info.colours_used : most;
    if (colours > most) return 0;
  }
  // Palette and pixels must lie inside the file; the decoder reads nothing else.
  const uint64_t palette_at = 14 + static_cast<uint64_t>(h);
  if (palette_at + static_cast<uint64_t>(colours) * info.entry_size > len) return 0;
  if (size_known && static_cast<uint64_t>(desc->data_offset) + desc->data_size > len) return 0;

  for (uint32_t i = 0; i < colours; ++i) {
    const uint8_t *e = data + palette_at + static_cast<uint64_t>(i) * info.entry_size;
    desc->palette[i] = {e[2], e[1], e[0]};
  }
  return 1;
}

int img_unpack_bmp(uint8_t *dst, const uint8_t *src, IMGDESC *desc) {
  std::memset(dst, 0, desc->image_size);
  if (desc->unsupported) return 0;
  // The descriptor must still describe the buffer it was laid out for.
  const uint32_t line_size = static_cast<uint32_t>(img_plane_size(desc));
  if (static_cast<uint64_t>(line_size) * desc->height > desc->image_size) return 0;

  const int bits = desc->planes;
  const uint32_t width = desc->width;
  const uint32_t height = desc->height;
  const uint32_t row = bmp_row_stride(width, bits);

  if (desc->variant != 0) {
    if (bits == 4) {
      unpack_rle4(dst, src, desc, line_size);
      reorder_palette(desc, 4);
      return 1;
    }
    if (bits == 8) {
      if (rle8_hook)
        rle8_hook(desc->file_name);
      else
        log_printf(LOG_ERROR, "%s: NYI: BMP RLE8 compression", desc->file_name);
      return 1;
    }
    return 0;
  }
  if (row == 0 || static_cast<uint64_t>(row) * height > desc->data_size) return 0;

  for (uint32_t r = 0; r < height; ++r) {
    const uint8_t *in = src + static_cast<size_t>(r) * row;
    uint8_t *line = line_of_row(dst, desc, r, line_size);
    switch (bits) {
      case 1: {
        const uint32_t n = (width + 7) / 8;
        // A set bit is black in our monochrome pictures; a file whose colour 1 is not
        // black has its bits inverted, so its colour 0 shows as set.
        if (desc->palette[1].red == 0 && desc->palette[1].green == 0 && desc->palette[1].blue == 0) {
          std::memcpy(line, in, n);
        } else {
          for (uint32_t i = 0; i < n; ++i) line[i] = static_cast<uint8_t>(~in[i]);
          std::memset(line + n, 0xFF, line_size - n);
        }
        break;
      }
      case 4:
        for (uint32_t x = 0; x < width; ++x) {
          unsigned v = x & 1 ? in[x / 2] & 15 : in[x / 2] >> 4;
          put_pixel(line, x, 4, map4[v]);
        }
        break;
      case 8:
        for (uint32_t x = 0; x < width; ++x) put_pixel(line, x, 8, img_bmp_map8(in[x]));
        break;
      case 24:
      case 32: std::memcpy(line, in, row < line_size ? row : line_size); break;
      default: return 0;
    }
  }
  if (bits == 4 || bits == 8) reorder_palette(desc, bits);
  return 1;
}
