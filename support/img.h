// Picture descriptor: the one record every picture reader, decoder, converter and writer
// works on, its layout arithmetic, the shared palette conversions and the format detection.
#pragma once

#include <cstddef>
#include <cstdint>

// Format ids a probe stores in IMGDESC::format_id (0: no probe matched).
enum IMG_FORMAT : int32_t {
  IMG_NONE = 0,
  IMG_DEGAS_LOW = 201,
  IMG_DEGAS_MEDIUM = 202,
  IMG_DEGAS_HIGH = 203,
  IMG_NEOCHROME = 204,
  IMG_IFF = 205,
  IMG_COLORSTAR = 206,
  IMG_GEM_IMAGE = 207,
  IMG_STAD = 208,
  IMG_IMAGIC_LOW = 209,
  IMG_IMAGIC_MEDIUM = 210,
  IMG_IMAGIC_HIGH = 211,
  IMG_ATARI_SCREEN = 212,
  IMG_WINDOWS_ICON = 213,
  IMG_WINDOWS_BITMAP = 215,
  IMG_GIF = 216,
  IMG_TIFF = 217,
  IMG_TARGA = 218,
  IMG_PORTABLE_BITMAP = 219,
  IMG_GEM_ICON = 220,
  IMG_PNG = 221,
};

// Largest decoded picture we accept; a bigger layout marks the picture unsupported so
// no decoder ever works with a wrapped or huge size.
constexpr uint64_t IMG_MAX_IMAGE_SIZE = 256u * 1024u * 1024u;

struct IMG_RGB {
  uint8_t red;
  uint8_t green;
  uint8_t blue;
};

// The picture as a GEM memory form definition.
struct IMG_MFDB {
  void *fd_addr;
  uint16_t fd_w;
  uint16_t fd_h;
  uint16_t fd_wdwidth;  // words per line
  int16_t fd_stand;     // 0: device (interleaved) layout
  int16_t fd_nplanes;
  int16_t fd_r1;
  int16_t fd_r2;
  int16_t fd_r3;
};

struct IMGDESC {
  IMG_RGB palette[256];
  int16_t planes;  // plane count, or bits per pixel for chunky BMP pixels (24, 32)
  uint16_t width;
  uint16_t height;
  uint16_t line_bytes;     // bytes of one plane line: ((width + 15) / 16) * 2
  uint32_t data_size;      // bytes of picture data behind the header in the file
  int16_t variant;         // compression or format variant, set by each probe
  int16_t pattern_length;  // GEM IMG pattern length
  uint32_t image_size;     // bytes of the decoded picture
  uint32_t data_offset;    // offset of the picture data in the file
  int16_t pixel_width;
  int16_t pixel_height;
  int32_t format_id;
  uint32_t file_size;
  int16_t found_planes;
  uint16_t found_width;
  uint16_t found_height;
  int16_t mark_x;
  int16_t mark_y;
  int16_t mark_w;
  int16_t mark_h;
  uint8_t *pixels;  // owned; freed by img_desc_free
  IMG_MFDB mfdb;
  int32_t unsupported;  // recognised, but no decoder handles it
  int32_t top_down;     // 1: first line stored first (BMP and ICO)
  char file_name[260];
};

// A probe of the detection chain: looks at the whole file, fills the descriptor, allocates
// nothing; 1 when it accepts the file.
typedef int (*IMG_PROBE_FN)(IMGDESC *desc, const uint8_t *data, size_t len);

void img_desc_init(IMGDESC *desc);
void img_desc_free(IMGDESC *desc);
int32_t img_detect_read(IMGDESC *desc, const uint8_t *data, size_t len);
const char *img_format_name(int32_t format_id);

void img_set_layout(IMGDESC *desc);
void img_set_layout_by_format(IMGDESC *desc);
void img_st_screen_layout(IMGDESC *desc);
int32_t img_plane_size(const IMGDESC *desc);
int img_st_rez_to_planes(int rez);

void img_default_palette(IMG_RGB *pal, int planes);
void img_default_palette_mono(IMG_RGB *pal);
void img_st_pal_to_rgb(IMG_RGB *pal, const uint8_t *words);

int16_t img_8bit_to_vdi(uint8_t v);
int16_t *img_pal_rgb8_to_vdi(int16_t *out, const IMG_RGB *rgb, int count, const int16_t *extra);
void img_pal_vdi_to_rgb8(IMG_RGB *pal, const int16_t *vdi, int count, int step);
void img_rgb_vdi_to_rgb8(int16_t *triple);

void img_interleaved_to_planes(uint8_t *dst, const uint8_t *src, int width, int height, int planes);
