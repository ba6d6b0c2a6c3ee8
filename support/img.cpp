// Picture descriptor: life cycle, layout arithmetic, palettes shared by the formats and the
// detection chain that tries every format's probe in a fixed order.
#include "support/img.h"

#include <array>
#include <cstring>

#include "support/img_atari.h"
#include "support/img_bmp.h"
#include "support/img_gem.h"
#include "support/img_gif.h"
#include "support/img_icntext.h"
#include "support/img_ico.h"
#include "support/img_ilbm.h"
#include "support/img_png.h"
#include "support/mem.h"

namespace {

struct PROBE_ROW {
  const char *format;
  IMG_PROBE_FN probe;
};

// The order matters: the size-based probes (ColorStar 32032 bytes, raw screen 32000, DEGAS
// 32034 to 32066, NEOchrome 32128 to 32768) take any content of the right size, so every
// probe that checks a signature runs before them.
const PROBE_ROW probe_chain[] = {
    {"IFF ILBM", img_read_iff},  {"GIF", img_read_gif},       {"GEM IMG", img_read_gem_img},
    {"Imagic", img_read_imagic}, {"STAD", img_read_stad},     {"ColorStar", img_read_colorstar},
    {"BMP", img_read_bmp},       {"ICO", img_read_ico},       {"Atari screen", img_read_atari_screen},
    {"DEGAS", img_read_degas},   {"NEOchrome", img_read_neo}, {"icon text", img_read_icon_text},
    {"PNG", img_read_png},
};

// Names shown for the format ids 201 to 221; 214 has none, 217 to 219 have no reader.
// clang-format off
const char* const format_names[] = {
    "Degas",       "Degas",      "Degas",      "Neochrome",
    "IFF",         "ColorStar",  "GEM Image",  "Stad",
    "Imagic",      "Imagic",     "Imagic",     "Atari Screen format",
    "Windows Icon", "",          "Windows Bitmap", "GIF",
    "TIFF",        "Targa",      "Portable Bitmap", "GEM Icon",
    "PNG",
};
// clang-format on

// The fixed 256-colour table behind img_default_palette: 16 system colours, 16 greys, four
// colour rings of falling brightness, a near white and black.
constexpr uint8_t grey_levels[16] = {253, 236, 219, 202, 185, 168, 151, 135, 118, 101, 84, 67, 50, 33, 16, 0};

constexpr std::array<IMG_RGB, 256> make_default_table() {
  std::array<IMG_RGB, 256> t{};
  // clang-format off
  const IMG_RGB system[16] = {
      {255, 255, 255}, {255, 0, 0},   {0, 255, 0},   {255, 255, 0},
      {0, 0, 255},     {255, 0, 255}, {0, 255, 255}, {204, 204, 204},
      {136, 136, 136}, {136, 0, 0},   {0, 136, 0},   {136, 136, 0},
      {0, 0, 136},     {136, 0, 136}, {0, 136, 136}, {0, 0, 0},
  };
  // clang-format on
  for (int i = 0; i < 16; ++i) t[i] = system[i];
  for (int i = 0; i < 16; ++i) t[16 + i] = {grey_levels[i], grey_levels[i], grey_levels[i]};
  int n = 32;
  const uint8_t tops[4] = {253, 185, 118, 67};
  for (uint8_t top : tops) {
    uint8_t lv[16] = {};
    int count = 0;
    for (int i = 15; i >= 0; --i)
      if (grey_levels[i] <= top) lv[count++] = grey_levels[i];
    for (int i = 0; i < count; ++i) t[n++] = {top, 0, lv[i]};
    for (int i = count - 2; i >= 0; --i) t[n++] = {lv[i], 0, top};
    for (int i = 1; i < count; ++i) t[n++] = {0, lv[i], top};
    for (int i = count - 2; i >= 0; --i) t[n++] = {0, top, lv[i]};
    for (int i = 1; i < count; ++i) t[n++] = {lv[i], top, 0};
    for (int i = count - 2; i >= 1; --i) t[n++] = {top, lv[i], 0};
  }
  t[n++] = {253, 253, 253};
  t[n++] = {0, 0, 0};
  return t;
}

constexpr std::array<IMG_RGB, 256> default_table = make_default_table();

constexpr int vdi_to_byte(int v) { return ((v * 25599) / 32) / 3125; }

// Byte to VDI: about byte * 1000 / 255, raised where needed so that every value converts
// back to its own byte through vdi_to_byte.
constexpr std::array<int16_t, 256> make_vdi_table() {
  std::array<int16_t, 256> t{};
  for (int b = 0; b < 256; ++b) {
    int v = b * 1000 / 255;
    while (vdi_to_byte(v) < b) ++v;
    t[b] = static_cast<int16_t>(v);
  }
  return t;
}

constexpr std::array<int16_t, 256> vdi_table = make_vdi_table();

uint8_t vdi_value_to_byte(int v) {
  if (v < 0) v = 0;
  if (v > 1000) v = 1000;
  return static_cast<uint8_t>(vdi_to_byte(v));
}

}  // namespace

void img_desc_init(IMGDESC *desc) {
  std::memset(desc, 0, sizeof *desc);
  desc->planes = 1;
  img_st_screen_layout(desc);
  img_default_palette_mono(desc->palette);
  desc->pattern_length = 2;
  desc->top_down = 1;
}

void img_desc_free(IMGDESC *desc) {
  if (!desc) return;
  mem_free(desc->pixels);
  desc->pixels = nullptr;
}

int32_t img_detect_read(IMGDESC *desc, const uint8_t *data, size_t len) {
  int32_t found = 0;
  // The file size is a 32-bit field; a larger file is nothing we could describe.
  if (len <= UINT32_MAX) {
    desc->file_size = static_cast<uint32_t>(len);
    for (const PROBE_ROW &row : probe_chain) {
      // A probe that rejected may have marked the picture unsupported; that verdict must
      // not stick to the format a later probe accepts.
      desc->unsupported = 0;
      if (row.probe(desc, data, len)) {
        found = desc->format_id;
        break;
      }
    }
  }
  if (!found) desc->format_id = 0;
  desc->found_planes = desc->planes;
  desc->found_width = desc->width;
  desc->found_height = desc->height;
  return found;
}

const char *img_format_name(int32_t format_id) {
  if (format_id < IMG_DEGAS_LOW || format_id > IMG_PNG) return "";
  return format_names[format_id - IMG_DEGAS_LOW];
}

void img_set_layout(IMGDESC *desc) {
  uint32_t words = (static_cast<uint32_t>(desc->width) + 15) / 16;
  desc->line_bytes = static_cast<uint16_t>(words * 2);
  uint64_t size = 0;
  if (desc->planes > 0)
    size = static_cast<uint64_t>(desc->height) * desc->line_bytes * static_cast<uint64_t>(desc->planes);
  // An empty or oversized picture is refused by its decoder rather than given a buffer
  // whose size wrapped.
  if (desc->width == 0 || desc->height == 0 || desc->planes <= 0 || size > IMG_MAX_IMAGE_SIZE) {
    desc->unsupported = 1;
    size = 0;
  }
  desc->image_size = static_cast<uint32_t>(size);
  desc->mfdb.fd_w = desc->width;
  desc->mfdb.fd_h = desc->height;
  desc->mfdb.fd_wdwidth = static_cast<uint16_t>(words);
  desc->mfdb.fd_stand = 0;
  desc->mfdb.fd_nplanes = desc->planes;
  desc->mfdb.fd_r1 = 0;
  desc->mfdb.fd_r2 = 0;
  desc->mfdb.fd_r3 = 0;
}

void img_set_layout_by_format(IMGDESC *desc) {
  switch (desc->planes) {
    case 1:
    case 24:
    case 32: break;
    case 2:
      // Only the Atari medium resolution keeps its two planes.
      if (desc->format_id != IMG_DEGAS_MEDIUM && desc->format_id != IMG_IMAGIC_MEDIUM) desc->planes = 4;
      break;
    case 3:
    case 4: desc->planes = 4; break;
    case 15:
    case 16: desc->planes = 16; break;
    default: desc->planes = 8; break;
  }
  img_set_layout(desc);
}

void img_st_screen_layout(IMGDESC *desc) {
  switch (desc->planes) {
    case 4:
      desc->width = 320;
      desc->height = 200;
      break;
    case 2:
      desc->width = 640;
      desc->height = 200;
      break;
    case 8:
      desc->width = 640;
      desc->height = 480;
      break;
    default:
      desc->width = 640;
      desc->height = 400;
      break;
  }
  desc->found_planes = desc->planes;
  desc->found_width = desc->width;
  desc->found_height = desc->height;
  img_set_layout(desc);
}

int32_t img_plane_size(const IMGDESC *desc) {
  return ((static_cast<int32_t>(desc->width) + 15) / 16) * 2 * desc->planes;
}

int img_st_rez_to_planes(int rez) {
  switch (rez) {
    case 0: return 4;
    case 1: return 2;
    case 3: return 8;
    default: return 1;
  }
}

void img_default_palette(IMG_RGB *pal, int planes) {
  if (planes < 0) planes = 0;
  if (planes > 8) planes = 8;
  int count = 1 << planes;
  for (int i = 0; i < count; ++i) pal[i] = default_table[i];
  // Below 8 planes the last colour is black, as the Atari screens have it.
  if (planes < 8) pal[count - 1] = {0, 0, 0};
}

void img_default_palette_mono(IMG_RGB *pal) {
  pal[0] = {255, 255, 255};
  pal[1] = {0, 0, 0};
}

void img_st_pal_to_rgb(IMG_RGB *pal, const uint8_t *words) {
  // Each 4-bit field holds a 3-bit intensity and, in its top bit, the STE's extra low bit.
  auto level = [](unsigned field) { return static_cast<uint8_t>((((field & 7) << 1) | ((field >> 3) & 1)) << 4); };
  for (int i = 0; i < 16; ++i) {
    unsigned w = (static_cast<unsigned>(words[2 * i]) << 8) | words[2 * i + 1];
    pal[i] = {level(w >> 8), level(w >> 4), level(w)};
  }
}

int16_t img_8bit_to_vdi(uint8_t v) { return vdi_table[v]; }

int16_t *img_pal_rgb8_to_vdi(int16_t *out, const IMG_RGB *rgb, int count, const int16_t *extra) {
  if (count > 256) count = 256;
  for (int i = 0; i < count; ++i) {
    *out++ = vdi_table[rgb[i].red];
    *out++ = vdi_table[rgb[i].green];
    *out++ = vdi_table[rgb[i].blue];
    if (extra) *out++ = extra[i];
  }
  return out;
}

void img_pal_vdi_to_rgb8(IMG_RGB *pal, const int16_t *vdi, int count, int step) {
  if (count > 256) count = 256;
  for (int i = 0; i < count; ++i, vdi += step)
    pal[i] = {vdi_value_to_byte(vdi[0]), vdi_value_to_byte(vdi[1]), vdi_value_to_byte(vdi[2])};
}

void img_rgb_vdi_to_rgb8(int16_t *triple) {
  for (int i = 0; i < 3; ++i) triple[i] = vdi_value_to_byte(triple[i]);
}

void img_interleaved_to_planes(uint8_t *dst, const uint8_t *src, int width, int height, int planes) {
  if (width <= 0 || height <= 0) return;
  size_t words = (static_cast<size_t>(width) + 15) / 16;
  size_t plane_line = words * 2;
  size_t plane_block = plane_line * static_cast<size_t>(height);
  if (planes == 1) {
    std::memcpy(dst, src, plane_block);
    return;
  }
  if (planes != 2 && planes != 4 && planes != 8) return;
  for (size_t y = 0; y < static_cast<size_t>(height); ++y) {
    for (size_t g = 0; g < words; ++g) {
      for (size_t k = 0; k < static_cast<size_t>(planes); ++k) {
        const uint8_t *s = src + (y * words + g) * planes * 2 + k * 2;
        uint8_t *d = dst + k * plane_block + y * plane_line + g * 2;
        d[0] = s[0];
        d[1] = s[1];
      }
    }
  }
}
