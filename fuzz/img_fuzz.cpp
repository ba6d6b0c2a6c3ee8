// Fuzz target of the picture formats: the whole detection chain, then each Atari, GEM, IFF,
// GIF, icon-text and PNG probe on its own, the decoder of whatever a probe accepted, and the
// resolution converters on the decoded picture, as the picture window runs them.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "support/img.h"
#include "support/img_atari.h"
#include "support/img_convert.h"
#include "support/img_gem.h"
#include "support/img_gif.h"
#include "support/img_icntext.h"
#include "support/img_ilbm.h"
#include "support/img_png.h"
#include "support/mem.h"

namespace {

// Bigger pictures are valid but only slow the run down; the converters work pixel by pixel
// and get the first lines of a picture.
constexpr uint64_t largest_picture = 4u * 1024 * 1024;
constexpr uint16_t converted_lines = 6;

void check(bool ok) {
  if (!ok) __builtin_trap();
}

// The converter the picture window would offer for each target plane count.
void convert_all(const IMGDESC &whole, const uint8_t *pixels) {
  IMGDESC decoded;
  std::memcpy(&decoded, &whole, sizeof decoded);
  if (decoded.height > converted_lines) {
    decoded.height = converted_lines;
    img_set_layout(&decoded);
  }
  typedef int (*CONVERTER)(uint8_t *, const uint8_t *, IMGDESC *, int, int);
  struct ROW {
    int from;
    CONVERTER conv;
  };
  // clang-format off
  static const ROW rows[] = {
      {4, img_conv_4to1}, {4, img_conv_4to2}, {2, img_conv_2to1},
      {2, img_conv_2to4}, {1, img_conv_1to2}, {1, img_conv_1to4},
  };
  // clang-format on
  for (const ROW &row : rows) {
    if (decoded.planes != row.from) continue;
    IMGDESC desc;
    std::memcpy(&desc, &decoded, sizeof desc);
    const size_t room = static_cast<size_t>((desc.line_bytes + 3) / 4 * 4) * desc.height * desc.planes;
    uint8_t *dst = static_cast<uint8_t *>(std::malloc(room ? room : 1));
    if (!dst) continue;
    if (row.conv(dst, pixels, &desc, desc.line_bytes, desc.height)) {
      img_set_layout(&desc);
      check(desc.unsupported || desc.image_size <= room);
    } else {
      check(std::memcmp(&desc, &decoded, sizeof desc) == 0);
    }
    std::free(dst);
  }
}

// Decodes what the probe described, the way the picture window picks the decoder.
void decode(IMGDESC &desc, const uint8_t *data, size_t size) {
  const int32_t id = desc.format_id;
  check(desc.data_offset <= size);
  const uint8_t *src = data + desc.data_offset;
  if (id == IMG_GIF) {
    // The decoder takes its plane count from the global table's size: at most 8 planes.
    if ((static_cast<uint64_t>(desc.width) + 15) / 16 * 16 * desc.height > largest_picture) return;
    uint8_t *buffer = nullptr;
    if (img_read_gif_mem(&buffer, data, &desc)) {
      check(buffer != nullptr);
      convert_all(desc, buffer);
      mem_free(buffer);
    }
    return;
  }
  if (desc.unsupported || desc.image_size == 0 || desc.image_size > largest_picture) return;
  // The decoders read the data size from the data offset: the probes keep it inside the file.
  check(id == IMG_WINDOWS_BITMAP || id == IMG_WINDOWS_ICON || desc.data_size <= size - desc.data_offset);
  uint8_t *pixels = static_cast<uint8_t *>(std::calloc(desc.image_size, 1));
  if (!pixels) return;
  int ok = 0;
  switch (id) {
    case IMG_DEGAS_LOW:
    case IMG_DEGAS_MEDIUM:
    case IMG_DEGAS_HIGH:
      if (desc.variant) {
        ok = img_unpack_interleaved(pixels, src, &desc);
        break;
      }
      [[fallthrough]];
    case IMG_NEOCHROME:
    case IMG_COLORSTAR:
    case IMG_ATARI_SCREEN:
      check(size - desc.data_offset >= desc.image_size);
      std::memcpy(pixels, src, desc.image_size);
      ok = 1;
      break;
    case IMG_IFF: ok = img_unpack_interleaved(pixels, src, &desc); break;
    case IMG_GEM_IMAGE: ok = img_unpack_gem_img(pixels, src, &desc); break;
    case IMG_STAD:
      check(desc.image_size >= IMG_ST_SCREEN_BYTES);
      ok = img_unpack_stad(pixels, src, &desc);
      break;
    case IMG_IMAGIC_LOW:
    case IMG_IMAGIC_MEDIUM:
    case IMG_IMAGIC_HIGH:
      check(desc.image_size >= IMG_ST_SCREEN_BYTES);
      ok = img_unpack_imagic(pixels, src, desc.data_size);
      break;
    default:  // icon texts and PNG are recognised only
      break;
  }
  if (ok) convert_all(desc, pixels);
  std::free(pixels);
}

void probe_and_decode(IMG_PROBE_FN probe, const uint8_t *data, size_t size) {
  IMGDESC desc;
  img_desc_init(&desc);
  desc.file_size = static_cast<uint32_t>(size);
  if (probe(&desc, data, size)) decode(desc, data, size);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  IMGDESC desc;
  img_desc_init(&desc);
  if (img_detect_read(&desc, data, size)) decode(desc, data, size);
  // clang-format off
  static const IMG_PROBE_FN probes[] = {
      img_read_iff,    img_read_gif,          img_read_gem_img, img_read_imagic,
      img_read_stad,   img_read_colorstar,    img_read_atari_screen, img_read_degas,
      img_read_neo,    img_read_icon_text,    img_read_png,
  };
  // clang-format on
  for (IMG_PROBE_FN probe : probes) probe_and_decode(probe, data, size);
  return 0;
}
