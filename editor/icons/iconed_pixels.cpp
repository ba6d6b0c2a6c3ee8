// The colour maps, pixel access, plane conversion and flood fill of the pixel editor.
#include "editor/icons/iconed_pixels.h"

#include <cstring>
#include <vector>

#include "gem/vdi/vdi_palette.h"

namespace {

// VDI index to pixel value. 4 planes keep black (index 1) in the last value; 8 planes keep the
// 4-plane order for 0 and 2 to 15, black in 255, and 255 in 15.
// clang-format off
constexpr uint8_t two_plane_values[4] = {0, 3, 1, 2};
constexpr uint8_t low_values[16] = {0, 15, 1, 2, 4, 6, 3, 5, 7, 8, 9, 10, 12, 14, 11, 13};
// clang-format on

inline int bit_of(const uint8_t *plane, int32_t line_bytes, int x, int y) {
  return (plane[static_cast<int64_t>(y) * line_bytes + (x >> 3)] >> (7 - (x & 7))) & 1;
}

inline void bit_to(uint8_t *plane, int32_t line_bytes, int x, int y, int on) {
  uint8_t &byte = plane[static_cast<int64_t>(y) * line_bytes + (x >> 3)];
  uint8_t bit = static_cast<uint8_t>(0x80 >> (x & 7));
  byte = static_cast<uint8_t>(on ? byte | bit : byte & ~bit);
}

// The raw value of a pixel over the planes.
inline int value_of(const ICONED_PLANES *p, int x, int y) {
  int value = 0;
  const uint8_t *plane = p->data;
  for (int i = 0; i < p->planes; ++i, plane += p->plane_size) value |= bit_of(plane, p->line_bytes, x, y) << i;
  return value;
}

inline void value_to(const ICONED_PLANES *p, int x, int y, int value) {
  uint8_t *plane = p->data;
  for (int i = 0; i < p->planes; ++i, plane += p->plane_size) bit_to(plane, p->line_bytes, x, y, (value >> i) & 1);
}

// Sets the bits left to right of a row of one plane to on, whole bytes at once.
void set_bits(uint8_t *row, int left, int right, int on) {
  for (; left <= right && (left & 7); ++left) bit_to(row, 0, left, 0, on);
  for (; right >= left && ((right + 1) & 7); --right) bit_to(row, 0, right, 0, on);
  if (left <= right) std::memset(row + (left >> 3), on ? 0xFF : 0x00, static_cast<size_t>((right - left + 1) >> 3));
}

// The rows of a fill: which pixels have the old colour, the ends of their stretches and the
// filling of a run. One plane goes a byte of eight pixels at a time where it can; the largest
// buffer has half a billion pixels.
struct FILL_ROWS {
  const ICONED_PLANES *planes;
  uint8_t *mask;
  int width, old_value, new_value;
  bool single;
  uint8_t old_byte;  // one plane: eight pixels of the old colour

  FILL_ROWS(const ICONED_PLANES *p, uint8_t *m, int w, int old_v, int new_v)
      : planes(p),
        mask(m),
        width(w),
        old_value(old_v),
        new_value(new_v),
        single(p->planes == 1),
        old_byte(old_v ? 0xFF : 0x00) {}
  const uint8_t *row(int y) const { return planes->data + static_cast<int64_t>(y) * planes->line_bytes; }
  bool is_old(int x, int y) const {
    if (single) return ((row(y)[x >> 3] >> (7 - (x & 7))) & 1) == old_value;
    return value_of(planes, x, y) == old_value;
  }
  // The last pixel of the old colour from x in a direction (-1 left, 1 right).
  int end(int x, int y, int direction) const {
    const uint8_t *r = row(y);
    for (;;) {
      int next = x + direction;
      if (next < 0 || next >= width) return x;
      // A whole byte of the old colour beyond x is passed at once.
      if (single && direction > 0 && (next & 7) == 0 && next + 7 < width && r[next >> 3] == old_byte) {
        x = next + 7;
        continue;
      }
      if (single && direction < 0 && (x & 7) == 0 && next >= 7 && r[next >> 3] == old_byte) {
        x = next - 7;
        continue;
      }
      if (!is_old(next, y)) return x;
      x = next;
    }
  }
  // The first pixel from `from` to `to` that has the old colour (old) or another one (!old);
  // to + 1 when there is none.
  int next(int from, int to, int y, bool old) const {
    const uint8_t *r = row(y);
    uint8_t skipped = old ? static_cast<uint8_t>(~old_byte) : old_byte;
    int x = from;
    while (x <= to) {
      if (single && (x & 7) == 0 && x + 7 <= to && r[x >> 3] == skipped) {
        x += 8;
        continue;
      }
      if (is_old(x, y) == old) return x;
      ++x;
    }
    return to + 1;
  }
  void fill(int left, int right, int y) {
    if (single) {
      set_bits(planes->data + static_cast<int64_t>(y) * planes->line_bytes, left, right, new_value);
    } else {
      for (int x = left; x <= right; ++x) value_to(planes, x, y, new_value);
    }
    if (mask) set_bits(mask + static_cast<int64_t>(y) * planes->line_bytes, left, right, 1);
  }
};

}  // namespace

int iconed_pixel_value(int index, int planes) {
  switch (planes) {
    case 1: return index != 0;
    case 2: return two_plane_values[index & 3];
    case 4: return low_values[index & 15];
    case 8:
      index &= 0xFF;
      if (index == 1) return 255;
      if (index == 255) return 15;
      return index < 16 ? low_values[index] : index;
    default: return index;
  }
}

int iconed_colour_index(int pixel, int planes) {
  switch (planes) {
    // The display's map of one plane names 0 and 1 as the 8-plane order has them; the editor's
    // single plane shows its set pixels as index 1.
    case 1: return pixel != 0;
    case 2:
    case 4:
    case 8: return vdi_pixel_colour(pixel, planes);
    default: return pixel;
  }
}

int iconed_get_pixel(const ICONED_PLANES *planes, int x, int y) {
  return iconed_colour_index(value_of(planes, x, y), planes->planes);
}

void iconed_put_pixel(const ICONED_PLANES *planes, int x, int y, int index) {
  value_to(planes, x, y, iconed_pixel_value(index, planes->planes));
}

int iconed_invert_pixel(const ICONED_PLANES *planes, int x, int y, int colour) {
  int value = value_of(planes, x, y) ^ ((1 << planes->planes) - 1);
  value_to(planes, x, y, value);
  if (planes->planes == 1) return value ? colour : 0;
  return iconed_colour_index(value, planes->planes);
}

void iconed_clear_pixel(const ICONED_PLANES *planes, int x, int y) { value_to(planes, x, y, 0); }

int iconed_get_bit(const uint8_t *plane, int32_t line_bytes, int x, int y) { return bit_of(plane, line_bytes, x, y); }

void iconed_set_bit(uint8_t *plane, int32_t line_bytes, int x, int y, int on) { bit_to(plane, line_bytes, x, y, on); }

int32_t iconed_row_bytes(int width) { return width <= 0 ? 0 : (width + 15) / 16 * 2; }

void img_convert_planes(uint8_t *destination, const uint8_t *source, int destination_planes, int source_planes,
                        int width, int height, int colour) {
  if (!destination || !source || width <= 0 || height <= 0) return;
  int32_t line = iconed_row_bytes(width);
  int32_t plane_size = line * height;
  ICONED_PLANES from = {const_cast<uint8_t *>(source), line, plane_size, source_planes};
  ICONED_PLANES to = {destination, line, plane_size, destination_planes};
  int cut = destination_planes >= 8 ? 0xFF : (1 << destination_planes) - 1;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      int index;
      if (source_planes == 1)
        index = value_of(&from, x, y) ? colour & cut : 0;
      else if (destination_planes < source_planes)
        index = iconed_get_pixel(&from, x, y) & cut;
      else
        index = iconed_get_pixel(&from, x, y);
      iconed_put_pixel(&to, x, y, index);
    }
}

int64_t img_flood_fill(const ICONED_PLANES *planes, uint8_t *mask, int width, int height, int x, int y, int old_colour,
                       int new_colour) {
  if (x < 0 || y < 0 || x >= width || y >= height || old_colour == new_colour) return 0;
  // The maps are one to one, so pixels compare as raw values.
  FILL_ROWS rows(planes, mask, width, iconed_pixel_value(old_colour, planes->planes),
                 iconed_pixel_value(new_colour, planes->planes));
  if (rows.old_value == rows.new_value || !rows.is_old(x, y)) return 0;
  struct SEED {
    int x, y;
  };
  std::vector<SEED> seeds;
  seeds.push_back({x, y});
  // A seed for every stretch of the old colour in a row next to a run, as the recursion of the
  // scan-line fill would start one there.
  auto seed_row = [&](int left, int right, int row) {
    for (int sx = rows.next(left, right, row, true); sx <= right; sx = rows.next(sx, right, row, true)) {
      seeds.push_back({sx, row});
      sx = rows.next(sx, right, row, false);
    }
  };
  int64_t filled = 0;
  while (!seeds.empty()) {
    SEED seed = seeds.back();
    seeds.pop_back();
    if (!rows.is_old(seed.x, seed.y)) continue;
    int left = rows.end(seed.x, seed.y, -1), right = rows.end(seed.x, seed.y, 1);
    rows.fill(left, right, seed.y);
    filled += right - left + 1;
    if (seed.y > 0) seed_row(left, right, seed.y - 1);
    if (seed.y + 1 < height) seed_row(left, right, seed.y + 1);
  }
  return filled;
}
