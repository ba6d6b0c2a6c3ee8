// Reading picture files: the file, its format's decoder into interleaved plane words, the
// resolution question and the display check.
#include "editor/icons/pic_load.h"

#include <cstring>

#include "editor/core/modules/picture_module.h"
#include "gem/dialog/bubble.h"
#include "gem/objects/alert.h"
#include "gem/vdi/screen.h"
#include "support/fibuf.h"
#include "support/img_atari.h"
#include "support/img_bmp.h"
#include "support/img_convert.h"
#include "support/img_gem.h"
#include "support/img_gif.h"
#include "support/lang.h"
#include "support/mem.h"
#include "support/str.h"

namespace {

void balloon(int string) { bubble_show(nullptr, picture_module_string(string), 0, 0, 0, 0); }

int ask(int string) { return alert_show_ui(1, picture_module_string(string)); }

// The bytes of the file behind the picture's data offset, bounded by the file.
const uint8_t *data_start(const IMGDESC *picture, const uint8_t *file) { return file + picture->data_offset; }
size_t data_room(const IMGDESC *picture) {
  return picture->data_offset < picture->file_size ? picture->file_size - picture->data_offset : 0;
}

// An IFF picture's plane rows go into interleaved words through the decoder at the plane count
// of the file; a picture of 3 planes then gets its fourth plane, empty, as the layout of 4 wants.
int unpack_iff(uint8_t *dst, const uint8_t *src, const IMGDESC *picture) {
  if (picture->found_planes == picture->planes) return img_unpack_interleaved(dst, src, picture);
  IMGDESC file_layout = *picture;
  file_layout.planes = picture->found_planes;
  img_set_layout(&file_layout);
  if (file_layout.unsupported || file_layout.planes > picture->planes) return 0;
  uint8_t *rows = static_cast<uint8_t *>(mem_calloc(file_layout.image_size));
  if (!rows) return 0;
  int done = img_unpack_interleaved(rows, src, &file_layout);
  if (done) {
    const size_t groups = picture->line_bytes / 2u, from = file_layout.planes, to = picture->planes;
    for (size_t y = 0; y < picture->height; ++y)
      for (size_t g = 0; g < groups; ++g)
        std::memcpy(dst + ((y * groups + g) * to) * 2, rows + ((y * groups + g) * from) * 2, from * 2);
  }
  mem_free(rows);
  return done;
}

// Decodes the file's pixels into picture->pixels: 1, 0 for corrupted data, -1 for a format
// without a decoder.
int decode(IMGDESC *picture, const uint8_t *file) {
  const uint8_t *src = data_start(picture, file);
  if (picture->format_id == IMG_GIF) {
    uint8_t *buffer = nullptr;
    if (!img_read_gif_mem(&buffer, file, picture)) return 0;
    picture->pixels = buffer;
    return 1;
  }
  bool screen = false;
  switch (picture->format_id) {
    case IMG_DEGAS_LOW:
    case IMG_DEGAS_MEDIUM:
    case IMG_DEGAS_HIGH:
    case IMG_NEOCHROME:
    case IMG_COLORSTAR:
    case IMG_ATARI_SCREEN:
    case IMG_IFF:
    case IMG_GEM_IMAGE:
    case IMG_STAD:
    case IMG_IMAGIC_LOW:
    case IMG_IMAGIC_MEDIUM:
    case IMG_IMAGIC_HIGH:
    case IMG_WINDOWS_ICON:
    case IMG_WINDOWS_BITMAP: screen = true; break;
    default: return -1;
  }
  if (!screen || picture->image_size == 0) return 0;
  // Imagic and STAD decode a whole screen whatever the layout says.
  uint32_t size = picture->image_size < IMG_ST_SCREEN_BYTES ? IMG_ST_SCREEN_BYTES : picture->image_size;
  auto *pixels = static_cast<uint8_t *>(mem_calloc(size));
  if (!pixels) return 0;
  int done = 0;
  size_t room = data_room(picture);
  switch (picture->format_id) {
    case IMG_DEGAS_LOW:
    case IMG_DEGAS_MEDIUM:
    case IMG_DEGAS_HIGH:
      if (picture->variant) {
        done = img_unpack_interleaved(pixels, src, picture);
        break;
      }
      [[fallthrough]];
    case IMG_NEOCHROME:
    case IMG_COLORSTAR:
    case IMG_ATARI_SCREEN:
      // These hold the screen's interleaved words as they are; a short file leaves the rest blank.
      std::memcpy(pixels, src, room < picture->image_size ? room : picture->image_size);
      done = 1;
      break;
    case IMG_IFF: done = unpack_iff(pixels, src, picture); break;
    case IMG_GEM_IMAGE: done = img_unpack_gem_img(pixels, src, picture); break;
    case IMG_STAD: done = img_unpack_stad(pixels, src, picture); break;
    case IMG_IMAGIC_LOW:
    case IMG_IMAGIC_MEDIUM:
    case IMG_IMAGIC_HIGH:
      done = img_unpack_imagic(pixels, src, room < picture->data_size ? room : picture->data_size);
      break;
    default: done = img_unpack_bmp(pixels, src, picture); break;
  }
  if (!done) {
    mem_free(pixels);
    return 0;
  }
  picture->pixels = pixels;
  return 1;
}

typedef int (*CONVERTER)(uint8_t *dst, const uint8_t *src, IMGDESC *desc, int line_bytes, int height);
struct CONVERSION {
  int16_t from, to;
  CONVERTER convert;
};
// clang-format off
const CONVERSION conversions[] = {
    {2, 1, img_conv_2to1}, {2, 4, img_conv_2to4}, {4, 1, img_conv_4to1}, {4, 2, img_conv_4to2},
};
// clang-format on

// Offers to convert the picture to the screen's resolution; 0 when memory ran out.
int offer_conversion(IMGDESC *picture, int screen_bits) {
  const CONVERSION *found = nullptr;
  for (const CONVERSION &row : conversions)
    if (row.from == picture->planes && row.to == screen_bits) found = &row;
  if (!found || ask(PIC_ASK_CONVERT) != 1) return 1;
  const uint32_t line = (picture->line_bytes + 3u) / 4u * 4u;
  auto *converted = static_cast<uint8_t *>(mem_calloc(static_cast<int32_t>(line * picture->height * picture->planes)));
  if (!converted) return 0;
  if (!found->convert(converted, picture->pixels, picture, picture->line_bytes, picture->height)) {
    mem_free(converted);
    return 1;
  }
  mem_free(picture->pixels);
  picture->pixels = converted;
  img_set_layout(picture);
  return 1;
}

}  // namespace

bool pic_screen_shows(int planes, int screen_bits) {
  if (planes <= 8) return screen_bits >= planes;
  if (planes <= 16) return screen_bits >= 16;
  if (planes <= 32) return screen_bits >= 24;
  return screen_bits > 32;
}

int pic_pixel_index(const IMGDESC *picture, int x, int y) {
  const int planes = picture->planes;
  if (!picture->pixels || planes < 1 || planes > 8 || x < 0 || y < 0 || x >= picture->width || y >= picture->height)
    return 0;
  const uint8_t *line = picture->pixels + static_cast<size_t>(y) * picture->line_bytes * planes;
  const uint8_t *group = line + static_cast<size_t>(x / 16) * planes * 2;
  const int bit = 15 - x % 16;
  int index = 0;
  for (int k = 0; k < planes; ++k) {
    const unsigned word = (group[2 * k] << 8) | group[2 * k + 1];
    if (word >> bit & 1) index |= 1 << k;
  }
  return index;
}

int pic_load(const char *path, IMGDESC *picture) {
  img_desc_init(picture);
  long size = 0;
  auto *file = static_cast<uint8_t *>(file_load(path, &size, 0));
  if (!file) {
    alert_cant_open(path);
    return 0;
  }
  auto fail = [&](int string) {
    if (string >= 0) balloon(string);
    mem_free(file);
    img_desc_free(picture);
    img_desc_init(picture);
    return 0;
  };
  // A recognised picture without a decoder is as unknown as one no probe accepts.
  if (!img_detect_read(picture, file, static_cast<size_t>(size)) || picture->unsupported) return fail(PIC_UNKNOWN_TYPE);
  str_lcopy(picture->file_name, sizeof picture->file_name, path);
  img_set_layout_by_format(picture);
  if (picture->unsupported) return fail(PIC_UNKNOWN_TYPE);
  int decoded = decode(picture, file);
  if (decoded < 0) return fail(PIC_UNKNOWN_TYPE);
  if (!decoded) return fail(PIC_CORRUPTED);
  mem_free(file);
  file = nullptr;
  img_set_layout(picture);
  picture->found_planes = picture->planes;
  picture->found_width = picture->width;
  picture->found_height = picture->height;
  const int screen_bits = scr_planes();
  if (picture->planes != screen_bits && !offer_conversion(picture, screen_bits)) return fail(-1);
  if (!pic_screen_shows(picture->planes, screen_bits)) return fail(PIC_CANT_DISPLAY);
  picture->mfdb.fd_addr = picture->pixels;
  return 1;
}
