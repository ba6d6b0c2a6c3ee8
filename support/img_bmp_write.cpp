// BMP and ICO writers: headers, palettes and pixel rows of Windows device-independent
// bitmaps, with our colour indexes mapped into the Windows palette order.
#include "support/img_bmp_write.h"

#include <cstring>

#include "support/img_bmp.h"
#include "support/mem.h"

namespace {

// Stores the low 16 bits of v, low byte first, at any alignment; put32 relies on the higher bits
// being dropped here.
void put16(uint8_t *p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}

void put32(uint8_t *p, uint32_t v) {
  put16(p, v);
  put16(p + 2, v >> 16);
}

uint32_t colours_of(int bits) { return bits >= 1 && bits <= 8 ? 1u << bits : 0; }

// The colour index of pixel x in an interleaved planar line.
unsigned get_pixel(const uint8_t *line, uint32_t x, int planes) {
  // Each group of 16 pixels holds one big-endian word per plane. With 4 planes, pixel 19 lies in
  // the group at byte 8, bit 12 of each word, so byte 0 and mask 0x10; plane k gives bit k of the
  // index.
  const uint8_t *group = line + (x / 16) * 2 * planes;
  unsigned bit = 15 - (x % 16);
  unsigned byte = bit >= 8 ? 0 : 1;
  unsigned mask = 1u << (bit & 7);
  unsigned index = 0;
  for (int k = 0; k < planes; ++k)
    if (group[k * 2 + byte] & mask) index |= 1u << k;
  return index;
}

// Pixel-data size of the descriptor's picture, or 0 when it has no rows or would not fit a
// block we could allocate.
uint32_t pixel_bytes(const IMGDESC *desc) {
  uint64_t size = static_cast<uint64_t>(bmp_row_stride(desc->width, desc->planes)) * desc->height;
  return size > IMG_MAX_IMAGE_SIZE ? 0 : static_cast<uint32_t>(size);
}

}  // namespace

// Writes 4-byte entries in blue, green, red, zero order and returns the position after the last
// one; other plane counts write nothing.
uint8_t *bmp_write_palette(uint8_t *out, const IMGDESC *desc) {
  auto put = [&out](const IMG_RGB &c) {
    *out++ = c.blue;
    *out++ = c.green;
    *out++ = c.red;
    *out++ = 0;
  };
  switch (desc->planes) {
    case 1:
      // Set picture bits are black and become index 0, whatever the descriptor holds.
      put({0, 0, 0});
      put({255, 255, 255});
      break;
    case 4:
      for (int i = 0; i < 16; ++i) put(desc->palette[img_bmp_map4(static_cast<uint8_t>(i))]);
      break;
    case 8:
      // The inverse of the mapping bmp_write_pixels applies: index v is stored as img_bmp_pal8(v),
      // and that file entry holds our colour v again.
      for (int i = 0; i < 256; ++i) put(desc->palette[img_bmp_map8(static_cast<uint8_t>(i))]);
      break;
    default: break;
  }
  return out;
}

// A buffer passed in must have room for the header, and for the pixel data if bmp_write_pixels
// follows. Failures return before the descriptor is changed.
uint32_t bmp_write_header(uint8_t **buffer, IMGDESC *desc) {
  const int bits = desc->planes;
  const uint32_t row = bmp_row_stride(desc->width, bits);
  if (row == 0) return 0;
  const uint32_t data_size = pixel_bytes(desc);
  if (data_size == 0) return 0;
  const uint32_t colours = colours_of(bits);
  // 14 bytes of file header, 40 of info header, then the palette: 118 bytes for 4 planes, 1078 for
  // 8.
  const uint32_t header = 54 + 4 * colours;
  if (!*buffer) {
    *buffer = static_cast<uint8_t *>(mem_alloc(static_cast<int32_t>(header + data_size)));
    if (!*buffer) return 0;
  }
  desc->variant = 0;
  desc->data_size = data_size;
  // bmp_write_pixels starts writing at this offset, so it must be set before that call.
  desc->data_offset = header;
  desc->top_down = 0;

  uint8_t *b = *buffer;
  std::memset(b, 0, 54);
  b[0] = 'B';
  b[1] = 'M';
  put32(b + 2, data_size + header);
  put32(b + 10, header);
  put32(b + 14, 40);
  put32(b + 18, desc->width);
  // A positive height declares the rows bottom line first, the order bmp_write_pixels stores them
  // in.
  put32(b + 22, desc->height);
  put16(b + 26, 1);
  put16(b + 28, static_cast<uint32_t>(bits));
  put32(b + 34, data_size);
  put32(b + 46, colours);
  bmp_write_palette(b + 54, desc);
  return header;
}

// Needs desc->data_offset set beforehand. A nonzero update rewrites the size fields of a BMP
// header at the start of buffer.
uint32_t bmp_write_pixels(uint8_t *buffer, const uint8_t *pixels, IMGDESC *desc, int update) {
  const int planes = desc->planes;
  if (planes != 1 && planes != 4 && planes != 8) return 0;
  const uint32_t width = desc->width;
  const uint32_t height = desc->height;
  const uint32_t row = bmp_row_stride(width, planes);
  const uint32_t data_size = pixel_bytes(desc);
  if (data_size == 0) return 0;
  const uint32_t line_size = static_cast<uint32_t>(img_plane_size(desc));
  desc->variant = 0;
  desc->data_size = data_size;

  uint8_t *out = buffer + desc->data_offset;
  // File rows are stored from the last picture line up.
  for (uint32_t r = 0; r < height; ++r, out += row) {
    const uint8_t *line = pixels + static_cast<size_t>(height - 1 - r) * line_size;
    // The 4-plane case ORs its nibbles in, and the padding at the end of the row must be zero.
    std::memset(out, 0, row);
    switch (planes) {
      case 1: {
        // Our set bit is black, the file's black is palette index 0.
        const uint32_t n = (width + 7) / 8;
        for (uint32_t i = 0; i < n; ++i) out[i] = static_cast<uint8_t>(~line[i]);
        break;
      }
      case 4:
        for (uint32_t x = 0; x < width; ++x) {
          unsigned v = img_bmp_map4(static_cast<uint8_t>(get_pixel(line, x, 4)));
          // The left pixel of a pair takes the high nibble: pixels 4 and 5 share byte 2, pixel 4
          // in its upper half.
          out[x / 2] |= static_cast<uint8_t>(x & 1 ? v : v << 4);
        }
        break;
      case 8:
        for (uint32_t x = 0; x < width; ++x) out[x] = img_bmp_pal8(static_cast<uint8_t>(get_pixel(line, x, 8)));
        break;
    }
  }
  if (update) {
    put32(buffer + 2, data_size + desc->data_offset);
    put32(buffer + 34, data_size);
  }
  return data_size;
}

// Reads data_size and variant, so both must be set before the call; the pixels belong at the
// returned offset.
uint32_t img_write_ico_header(uint8_t *out, const IMGDESC *desc) {
  const int planes = desc->planes;
  const uint32_t colours = colours_of(planes);
  const uint32_t mask_size = bmp_row_stride(desc->width, 1) * desc->height;
  std::memset(out, 0, 62);
  put16(out + 2, 1);
  put16(out + 4, 1);
  // The one-byte fields wrap 256 to 0, which is how the icon format writes a size of 256 or 256
  // colours.
  out[6] = static_cast<uint8_t>(desc->width);
  out[7] = static_cast<uint8_t>(desc->height);
  out[8] = static_cast<uint8_t>(colours);
  // The mask is counted but not written here. A 32 x 32 icon of 4 planes gives 40 + 64 + 512 + 128
  // = 744 bytes.
  put32(out + 14, 40 + 4 * colours + desc->data_size + mask_size);
  put32(out + 18, 22);
  put32(out + 22, 40);
  put32(out + 26, desc->width);
  // Icons declare twice the height, since the mask rows follow the colour rows.
  put32(out + 30, 2u * desc->height);
  put16(out + 34, 1);
  put16(out + 36, static_cast<uint32_t>(planes));
  put32(out + 38, static_cast<uint32_t>(desc->variant));
  put32(out + 42, desc->data_size);
  put32(out + 54, colours);
  bmp_write_palette(out + 62, desc);
  return 62 + 4 * colours;
}

void img_write_ico_pixels(uint8_t *buffer, const uint8_t *pixels, IMGDESC *desc) {
  // Update stays 0 because in an icon offsets 2 and 34 hold the type, image count, planes and
  // depth, which the BMP size fields would overwrite.
  bmp_write_pixels(buffer, pixels, desc, 0);
}
