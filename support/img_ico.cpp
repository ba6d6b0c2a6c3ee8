// ICO reader: recognises Windows icon and cursor files and describes the colour bitmap of
// their first image; the pixels are decoded by the BMP decoder, the mask is not read.
#include "support/img_ico.h"

#include "support/img_bmp.h"

namespace {

// Checks the file header and first directory entry, lets img_bmp_read_info read the bitmap header
// they point to, then derives height, layout and palette. The sizes are tested against the file
// length before data_offset, data_size and the palette are stored.
uint32_t get16(const uint8_t *p) { return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8); }

uint32_t get32(const uint8_t *p) { return get16(p) | (get16(p + 2) << 16); }

}  // namespace

int img_read_ico(IMGDESC *desc, const uint8_t *data, size_t len) {
  // 34 bytes are the 6-byte file header, one 16-byte directory entry and 12 bytes of bitmap
  // header.
  if (len < 34) return 0;
  if (get16(data) != 0) return 0;
  const uint32_t type = get16(data + 2);
  if (type != 1 && type != 2) return 0;
  const uint32_t images = get16(data + 4);
  if (images < 1 || images > 15) return 0;
  // First directory entry.
  const uint32_t dir_height = data[7] ? data[7] : 256;  // 0 stands for 256 pixels
  const uint32_t dir_colours = data[8];
  if (dir_colours != 2 && dir_colours != 8 && dir_colours != 16) return 0;
  const uint64_t offset = get32(data + 18);
  if (offset <= 21 || offset >= len || len - offset <= 11) return 0;
  const uint8_t *info = data + offset;
  const uint32_t h = get32(info);
  if (h >= len - offset) return 0;

  IMG_BMP_INFO header;
  if (!img_bmp_read_info(desc, info, &header)) return 0;
  const uint32_t bits = header.bits;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) return 0;
  uint32_t height;
  // Bit 15 marks a negative height, meaning rows stored from the top: 0xFFE0 gives 32.
  if (header.raw_height & 0x8000) {
    height = 0x10000 - header.raw_height;
    desc->top_down = 1;
  } else {
    height = header.raw_height;
    desc->top_down = 0;
  }
  // The stored height normally counts the colour bitmap and the mask below it.
  if (height == 2 * dir_height) height = dir_height;
  desc->height = static_cast<uint16_t>(height);
  desc->planes = static_cast<int16_t>(bits);
  desc->variant = static_cast<int16_t>(header.compression);
  desc->format_id = IMG_WINDOWS_ICON;
  if (header.planes != 1 || header.compression != 0) desc->unsupported = 1;

  img_set_layout(desc);
  const uint32_t row = img_bmp_row_bytes(desc->width, static_cast<int>(bits));
  if (row == 0 || desc->height == 0) return 0;

  const uint32_t colours = header.colours_used ? header.colours_used : dir_colours;
  // Keeps colours at 16 or below, since the directory count is 2, 8 or 16.
  if (header.colours_used > dir_colours) return 0;
  const uint64_t palette_bytes = static_cast<uint64_t>(colours) * header.entry_size;
  const uint64_t mask_row = img_bmp_row_bytes(desc->width, 1);
  // For 32x32 at 4 bits with a 40-byte header: 32 * (16 + 4) + 22 + 64 + 40 = 766 bytes.
  const uint64_t need = static_cast<uint64_t>(desc->height) * (row + mask_row) + offset + palette_bytes + h;
  if (need > len) return 0;

  desc->data_offset = static_cast<uint32_t>(offset + h + palette_bytes);
  desc->data_size = row * static_cast<uint32_t>(desc->height);
  for (uint32_t i = 0; i < colours; ++i) {
    const uint8_t *e = info + h + static_cast<uint64_t>(i) * header.entry_size;
    // Entries are stored blue, green, red.
    desc->palette[i] = {e[2], e[1], e[0]};
  }
  return 1;
}
