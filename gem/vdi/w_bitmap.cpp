// Fixing GEM image data into platform bitmaps and releasing it again.
#include "gem/vdi/w_bitmap.h"

#include <cstring>
#include <unordered_map>

#include "gem/vdi/vdi_palette.h"
#include "support/img_bmp.h"
#include "support/log.h"
#include "support/mem.h"

namespace {

// Live blocks and the byte length of their pixel rows. A pointer counts as fixed only when it
// is here: the mark alone could be the first bytes of real image data from a file.
std::unordered_map<const void *, uint32_t> &live_blocks() {
  static auto *blocks = new std::unordered_map<const void *, uint32_t>;
  return *blocks;
}

// The largest block made; anything larger is a broken record, not an image.
constexpr int64_t max_block = INT32_MAX / 2;

struct Layout {
  int bit_count;
  int32_t header_width;
  uint32_t row_bytes;
  int colours;  // colour table entries
};

// r is the byte length of one plane row (always even).
bool layout_of(int planes, int width, uint32_t r, Layout *out) {
  const int32_t rounded = static_cast<int32_t>(r * 8);
  switch (planes) {
    case 1: *out = {1, width, r, 0}; return true;
    case 2: *out = {4, rounded, 4 * r, 4}; return true;
    case 4: *out = {4, rounded, 4 * r, 16}; return true;
    case 8: *out = {8, rounded, 8 * r, 256}; return true;
    case 15: *out = {15, static_cast<int32_t>(16 * r * 8 / 15), 16 * r, 0}; return true;
    case 16: *out = {16, rounded, 16 * r, 0}; return true;
    case 24: *out = {24, rounded, 24 * r, 0}; return true;
    case 32: *out = {32, rounded, 32 * r, 0}; return true;
    default: return false;
  }
}

void put16(uint8_t *p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
void put32(uint8_t *p, uint32_t v) {
  put16(p, v);
  put16(p + 2, v >> 16);
}
uint32_t get16(const uint8_t *p) { return p[0] | (p[1] << 8); }
uint32_t get32(const uint8_t *p) { return get16(p) | (get16(p + 2) << 16); }

// The DIB value a pixel value is stored as, and back: our palette starts with white, the
// platform's 16 colours with black.
const uint8_t two_plane_dib[4] = {3, 1, 2, 0};
uint8_t dib_value(int planes, int pixel) {
  if (planes == 2) return two_plane_dib[pixel & 3];
  if (planes == 4) return img_bmp_map4(static_cast<uint8_t>(pixel));
  return img_bmp_map8(static_cast<uint8_t>(pixel));
}
int pixel_of_dib(int planes, int entry) {
  if (planes == 2) return two_plane_dib[entry & 3];  // its own inverse
  if (planes == 4) return img_bmp_map4(static_cast<uint8_t>(entry));
  return img_bmp_pal8(static_cast<uint8_t>(entry));
}

void write_header(uint8_t *h, const Layout &l, int height) {
  std::memset(h, 0, W_DIB_HEADER_SIZE);
  put32(h, W_DIB_HEADER_SIZE);
  put32(h + 4, static_cast<uint32_t>(l.header_width));
  put32(h + 8, static_cast<uint32_t>(height));
  put16(h + 12, 1);
  put16(h + 14, static_cast<uint32_t>(l.bit_count));
  put32(h + 24, 100);
  put32(h + 28, 100);
  put32(h + 32, static_cast<uint32_t>(l.colours));
  put32(h + 36, static_cast<uint32_t>(l.colours));
}

// Entry e shows the palette colour of the pixel value stored as e.
void write_colours(uint8_t *table, int planes, int colours) {
  for (int e = 0; e < colours; ++e) {
    PF_COLORREF c = vdi_colour_ref(vdi_pixel_colour(pixel_of_dib(planes, e), planes));
    table[4 * e] = static_cast<uint8_t>(pf_blue(c));
    table[4 * e + 1] = static_cast<uint8_t>(pf_green(c));
    table[4 * e + 2] = static_cast<uint8_t>(pf_red(c));
    table[4 * e + 3] = 0;
  }
}

// GEM planes to DIB rows, the last image row first; 2 and 4 planes two pixels a byte, the
// left one in the high half.
void convert_planes(uint8_t *dst, const uint8_t *src, int planes, uint32_t r, int height, uint32_t row_bytes) {
  const size_t plane = static_cast<size_t>(r) * height;
  for (int y = 0; y < height; ++y) {
    uint8_t *out = dst + static_cast<size_t>(height - 1 - y) * row_bytes;
    const uint8_t *in = src + static_cast<size_t>(y) * r;
    for (uint32_t b = 0; b < r; ++b) {
      for (int bit = 7; bit >= 0; --bit) {
        int value = 0;
        for (int k = 0; k < planes; ++k) value |= ((in[k * plane + b] >> bit) & 1) << k;
        uint32_t x = b * 8 + (7 - bit);
        uint8_t stored = dib_value(planes, value);
        if (planes == 8)
          out[x] = stored;
        else
          out[x / 2] |= static_cast<uint8_t>(x & 1 ? stored : stored << 4);
      }
    }
  }
}

}  // namespace

FIXED_BITMAP *W_Fixed_Block(const void *data) {
  if (!data || !live_blocks().count(data)) return nullptr;
  auto *block = static_cast<FIXED_BITMAP *>(const_cast<void *>(data));
  return block->mark == W_FIXED_MARK ? block : nullptr;
}

int W_Fix_Bitmap(uint8_t **slot, int width, int height, int planes) {
  if (!slot || !*slot) return 0;
  if (W_Fixed_Block(*slot)) {
    log_printf(LOG_ERROR, "W_Fix_Bitmap: already fixed");
    return 1;
  }
  if (width < 0 || height < 0) return 0;
  const uint32_t r = static_cast<uint32_t>((width + 15) / 16 * 2);
  Layout l;
  if (!layout_of(planes, width, r, &l)) return 0;
  const int64_t description = planes == 1 ? sizeof(W_MONO_BITMAP) : W_DIB_HEADER_SIZE + 4 * l.colours;
  const int64_t pixel_bytes = static_cast<int64_t>(l.row_bytes) * height;
  const int64_t total = static_cast<int64_t>(sizeof(FIXED_BITMAP)) + description + pixel_bytes;
  if (total > max_block) return 0;
  // Zeroed, so the images that are not converted (15 planes and more) start black, not with
  // whatever the allocator left.
  auto *block = static_cast<FIXED_BITMAP *>(mem_calloc(static_cast<int32_t>(total)));
  if (!block) return 0;
  block->mark = W_FIXED_MARK;
  block->saved = *slot;
  block->description = reinterpret_cast<uint8_t *>(block + 1);
  block->pixels = block->description + description;
  const uint8_t *data = *slot;
  if (planes == 1) {
    auto *mono = reinterpret_cast<W_MONO_BITMAP *>(block->description);
    *mono = {0, width, height, static_cast<int32_t>(r), 1, 1, block->pixels};
    // Set GEM pixels become 0 bits, which the platform draws in the text colour.
    for (int64_t i = 0; i < pixel_bytes; ++i) block->pixels[i] = static_cast<uint8_t>(~data[i]);
  } else {
    write_header(block->description, l, height);
    write_colours(block->description + W_DIB_HEADER_SIZE, planes, l.colours);
    if (planes <= 8) convert_planes(block->pixels, data, planes, r, height, l.row_bytes);
  }
  live_blocks()[block] = l.row_bytes;
  *slot = reinterpret_cast<uint8_t *>(block);
  return 1;
}

int W_Release_Bitmap(uint8_t **slot, int, int, int) {
  FIXED_BITMAP *block = slot ? W_Fixed_Block(*slot) : nullptr;
  if (!block) {
    log_printf(LOG_ERROR, "W_Release_Bitmap: data not fixed");
    return -1;
  }
  *slot = block->saved;
  live_blocks().erase(block);
  block->mark = 0;
  mem_free(block);
  return 0;
}

const W_MONO_BITMAP *W_Mono_Of(const FIXED_BITMAP *block) {
  if (get32(block->description) == W_DIB_HEADER_SIZE) return nullptr;
  return reinterpret_cast<const W_MONO_BITMAP *>(block->description);
}

W_DIB_HEADER W_Dib_Header(const FIXED_BITMAP *block) {
  W_DIB_HEADER h{};
  const uint8_t *p = block->description;
  if (get32(p) != W_DIB_HEADER_SIZE) return h;
  h.size = get32(p);
  h.width = static_cast<int32_t>(get32(p + 4));
  h.height = static_cast<int32_t>(get32(p + 8));
  h.planes = static_cast<uint16_t>(get16(p + 12));
  h.bit_count = static_cast<uint16_t>(get16(p + 14));
  h.compression = get32(p + 16);
  h.size_image = get32(p + 20);
  h.x_pels_per_metre = static_cast<int32_t>(get32(p + 24));
  h.y_pels_per_metre = static_cast<int32_t>(get32(p + 28));
  h.colours_used = get32(p + 32);
  h.colours_important = get32(p + 36);
  return h;
}

const uint8_t *W_Dib_Colours(const FIXED_BITMAP *block) {
  W_DIB_HEADER h = W_Dib_Header(block);
  return h.colours_used ? block->description + W_DIB_HEADER_SIZE : nullptr;
}

uint32_t W_Row_Bytes(const FIXED_BITMAP *block) {
  auto found = live_blocks().find(block);
  return found == live_blocks().end() ? 0 : found->second;
}
