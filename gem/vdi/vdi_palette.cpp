// The VDI colour palette and the pixel-value order of image colours.
#include "gem/vdi/vdi_palette.h"

#include "support/img.h"

PF_COLORREF vdi_palette[256];

namespace {

// Pixel values 0 to 15 of an 8-plane image; 16 to 254 show their own index, 255 black.
constexpr uint8_t low_pixel_colours[16] = {0, 2, 3, 6, 4, 7, 5, 8, 9, 10, 11, 14, 12, 15, 13, 255};
constexpr uint8_t two_plane_colours[4] = {0, 2, 3, 1};

PF_COLORREF palette_ref(uint8_t red, uint8_t green, uint8_t blue) {
  return VDI_PALETTE_FLAG | pf_rgb(red, green, blue);
}

void store(int index, const int16_t *rgb) {
  vdi_palette[index & 0xFF] =
      palette_ref(vdi_component_byte(rgb[0]), vdi_component_byte(rgb[1]), vdi_component_byte(rgb[2]));
}

}  // namespace

int vdi_pixel_colour(int pixel, int planes) {
  pixel &= 0xFF;
  if (planes == 2) return two_plane_colours[pixel & 3];
  if (planes == 4 && pixel == 15) return 1;
  if (pixel < 16) return low_pixel_colours[pixel];
  return pixel == 255 ? 1 : pixel;
}

uint8_t vdi_component_byte(int value) {
  if (value < 0) value = 0;
  if (value > 1000) value = 1000;
  return static_cast<uint8_t>(value * 25599 / 100000);
}

int16_t vdi_byte_component(uint8_t byte) { return img_8bit_to_vdi(byte); }

int vdi_init_palette(const int16_t *table) {
  if (!table) {
    // The picture layer's default colours are listed by pixel value as well.
    IMG_RGB by_pixel[256];
    img_default_palette(by_pixel, 8);
    for (int p = 0; p < 256; ++p)
      vdi_palette[vdi_pixel_colour(p, 8)] = palette_ref(by_pixel[p].red, by_pixel[p].green, by_pixel[p].blue);
    return 1;
  }
  for (int p = 0; p < 256; ++p) store(vdi_pixel_colour(p, 8), table + 4 * p);
  return 1;
}

void vdi_color(WORKSTATION *, int index, int set, int16_t *rgb) {
  if (set) {
    store(index, rgb);
    return;
  }
  PF_COLORREF c = vdi_palette[index & 0xFF];
  rgb[0] = vdi_byte_component(static_cast<uint8_t>(pf_red(c)));
  rgb[1] = vdi_byte_component(static_cast<uint8_t>(pf_green(c)));
  rgb[2] = vdi_byte_component(static_cast<uint8_t>(pf_blue(c)));
}
