// The colour maps, pixel access, plane conversion and flood fill of the pixel editor.
#include "editor/icons/iconed_pixels.h"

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
  int old_value = iconed_pixel_value(old_colour, planes->planes);
  int new_value = iconed_pixel_value(new_colour, planes->planes);
  if (old_value == new_value || value_of(planes, x, y) != old_value) return 0;
  auto fill = [&](int fx, int fy) {
    value_to(planes, fx, fy, new_value);
    if (mask) bit_to(mask, planes->line_bytes, fx, fy, 1);
  };
  struct SEED {
    int x, y;
  };
  std::vector<SEED> seeds;
  seeds.push_back({x, y});
  // A seed for every stretch of the old colour in a row next to a run, as the recursion of the
  // scan-line fill would start one there.
  auto seed_row = [&](int left, int right, int row) {
    bool in_stretch = false;
    for (int sx = left; sx <= right; ++sx) {
      bool old = value_of(planes, sx, row) == old_value;
      if (old && !in_stretch) seeds.push_back({sx, row});
      in_stretch = old;
    }
  };
  int64_t filled = 0;
  while (!seeds.empty()) {
    SEED seed = seeds.back();
    seeds.pop_back();
    if (value_of(planes, seed.x, seed.y) != old_value) continue;
    int left = seed.x, right = seed.x;
    while (left > 0 && value_of(planes, left - 1, seed.y) == old_value) --left;
    while (right + 1 < width && value_of(planes, right + 1, seed.y) == old_value) ++right;
    for (int fx = left; fx <= right; ++fx) fill(fx, seed.y);
    filled += right - left + 1;
    if (seed.y > 0) seed_row(left, right, seed.y - 1);
    if (seed.y + 1 < height) seed_row(left, right, seed.y + 1);
  }
  return filled;
}
