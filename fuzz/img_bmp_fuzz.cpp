// Fuzz target of the BMP and ICO readers: each probe on the input, and the decoder on what
// a probe accepted, as the picture window runs them.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "support/img.h"
#include "support/img_bmp.h"
#include "support/img_ico.h"

namespace {

void quiet_rle8(const char *) {}

// Bigger pictures are valid but only slow the run down.
constexpr uint32_t largest_picture = 16u * 1024 * 1024;

void probe_and_decode(int (*probe)(IMGDESC *, const uint8_t *, size_t), const uint8_t *data, size_t size) {
  IMGDESC desc;
  img_desc_init(&desc);
  desc.file_size = static_cast<uint32_t>(size);
  if (!probe(&desc, data, size) || desc.image_size > largest_picture) return;
  if (desc.data_offset > size) __builtin_trap();
  uint8_t *picture = static_cast<uint8_t *>(std::malloc(desc.image_size ? desc.image_size : 1));
  if (!picture) return;
  img_unpack_bmp(picture, data + desc.data_offset, &desc);
  std::free(picture);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  img_bmp_set_rle8_hook(quiet_rle8);
  probe_and_decode(img_read_bmp, data, size);
  probe_and_decode(img_read_ico, data, size);
  IMGDESC desc;
  img_desc_init(&desc);
  img_detect_read(&desc, data, size);
  return 0;
}
