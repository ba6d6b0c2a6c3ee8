// Fuzz target for fixing GEM image data: a width, a height and a plane count from the first
// bytes, the image data after them (as a resource file supplies it). A fixed block must have
// the layout its header states, and releasing it gives back the data untouched.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "gem/vdi/vdi_palette.h"
#include "gem/vdi/w_bitmap.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 5) return 0;
  // Small sizes keep each run quick; the layout rules do not depend on the size.
  const int width = (data[0] | data[1] << 8) % 300;
  const int height = (data[2] | data[3] << 8) % 300;
  const int planes = data[4] % 34;
  const size_t plane = static_cast<size_t>((width + 15) / 16 * 2) * height;
  // At least one byte, so that an empty image still has an address to fix.
  std::vector<uint8_t> image(plane * (planes ? planes : 1) + 1, 0);
  std::memcpy(image.data(), data + 5, size - 5 < image.size() ? size - 5 : image.size());
  const std::vector<uint8_t> before = image;
  static bool palette = vdi_init_palette(nullptr);
  (void)palette;
  uint8_t *slot = image.data();
  int fixed = W_Fix_Bitmap(&slot, width, height, planes);
  bool supported = planes == 1 || planes == 2 || planes == 4 || planes == 8 || planes == 15 || planes == 16 ||
                   planes == 24 || planes == 32;
  if (fixed != (supported ? 1 : 0)) abort();
  if (!fixed) {
    if (slot != image.data()) abort();
    return 0;
  }
  FIXED_BITMAP *block = W_Fixed_Block(slot);
  if (!block || block->saved != image.data()) abort();
  if (planes > 1) {
    W_DIB_HEADER h = W_Dib_Header(block);
    if (h.height != height || h.size != W_DIB_HEADER_SIZE) abort();
    if (block->pixels != block->description + W_DIB_HEADER_SIZE + 4 * h.colours_used) abort();
    // Reading the last pixel row must stay inside the block.
    const size_t pixel_bytes = static_cast<size_t>(W_Row_Bytes(block)) * height;
    volatile uint8_t last = pixel_bytes ? block->pixels[pixel_bytes - 1] : 0;
    (void)last;
  }
  if (W_Release_Bitmap(&slot, width, height, planes) != 0 || slot != image.data()) abort();
  if (image != before) abort();
  return 0;
}
