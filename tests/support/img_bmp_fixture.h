// Helpers of the BMP and ICO tests: little-endian byte builders for BMP and ICO fixtures,
// access to interleaved planar pixels, and running outside decoders (netpbm, ImageMagick)
// without a shell on files in a private temporary folder.
#pragma once

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/img.h"
#include "support/img_bmp.h"

#include "common/run_tool.h"
#include "common/temp_dir.h"

extern char **environ;

namespace bmptest {

using Bytes = std::vector<uint8_t>;

inline void put16(Bytes &b, uint32_t v) {
  b.push_back(static_cast<uint8_t>(v));
  b.push_back(static_cast<uint8_t>(v >> 8));
}

inline void put32(Bytes &b, uint32_t v) {
  put16(b, v);
  put16(b, v >> 16);
}

inline void set32(Bytes &b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

inline uint32_t get16(const uint8_t *p) { return p[0] | (p[1] << 8); }
inline uint32_t get32(const uint8_t *p) { return get16(p) | (get16(p + 2) << 16); }

struct Rgb {
  uint8_t r, g, b;
  bool operator==(const Rgb &) const = default;
};

// What follows the bitmap header in BMP and ICO alike: palette entries (blue, green, red, 0),
// then the pixel data.
inline void put_palette_and_pixels(Bytes &b, const std::vector<Rgb> &palette, const Bytes &pixels) {
  for (const Rgb &c : palette) {
    b.push_back(c.b);
    b.push_back(c.g);
    b.push_back(c.r);
    b.push_back(0);
  }
  b.insert(b.end(), pixels.begin(), pixels.end());
}

// A BMP with a 40-byte info header: palette entries (blue, green, red, 0) and pixel data
// as given; the data offset points right behind the palette.
struct BmpSpec {
  int32_t width = 8;
  int32_t height = 2;
  uint16_t planes = 1;
  uint16_t bits = 1;
  uint32_t compression = 0;
  uint32_t image_size = 0;
  uint32_t colours_used = 0;
  std::vector<Rgb> palette;
  Bytes pixels;
};

inline Bytes make_bmp(const BmpSpec &s) {
  Bytes b;
  const uint32_t offset = 54 + 4 * static_cast<uint32_t>(s.palette.size());
  b.push_back('B');
  b.push_back('M');
  put32(b, offset + static_cast<uint32_t>(s.pixels.size()));
  put32(b, 0);
  put32(b, offset);
  put32(b, 40);
  put32(b, static_cast<uint32_t>(s.width));
  put32(b, static_cast<uint32_t>(s.height));
  put16(b, s.planes);
  put16(b, s.bits);
  put32(b, s.compression);
  put32(b, s.image_size ? s.image_size : static_cast<uint32_t>(s.pixels.size()));
  put32(b, 2835);
  put32(b, 2835);
  put32(b, s.colours_used);
  put32(b, 0);
  put_palette_and_pixels(b, s.palette, s.pixels);
  return b;
}

// An ICO with one image: directory entry, 40-byte bitmap header with the doubled height,
// palette, colour bitmap and mask.
struct IcoSpec {
  uint8_t dir_width = 32;
  uint8_t dir_height = 32;
  uint8_t dir_colours = 2;
  uint16_t type = 1;
  uint16_t count = 1;
  int32_t width = 32;
  int32_t height = 64;
  uint16_t planes = 1;
  uint16_t bits = 1;
  uint32_t compression = 0;
  uint32_t colours_used = 0;
  std::vector<Rgb> palette;
  Bytes pixels;  // colour bitmap and mask
};

inline Bytes make_ico(const IcoSpec &s) {
  Bytes b;
  put16(b, 0);
  put16(b, s.type);
  put16(b, s.count);
  b.push_back(s.dir_width);
  b.push_back(s.dir_height);
  b.push_back(s.dir_colours);
  b.push_back(0);
  put16(b, 1);
  put16(b, s.bits);
  put32(b, static_cast<uint32_t>(40 + 4 * s.palette.size() + s.pixels.size()));
  put32(b, 22);
  put32(b, 40);
  put32(b, static_cast<uint32_t>(s.width));
  put32(b, static_cast<uint32_t>(s.height));
  put16(b, s.planes);
  put16(b, s.bits);
  put32(b, s.compression);
  put32(b, 0);
  put32(b, 0);
  put32(b, 0);
  put32(b, s.colours_used);
  put32(b, 0);
  put_palette_and_pixels(b, s.palette, s.pixels);
  return b;
}

// Colour index of pixel (x, y) of an interleaved planar picture.
inline unsigned pixel_at(const uint8_t *pic, const IMGDESC &d, unsigned x, unsigned y) {
  const size_t line = static_cast<size_t>(img_plane_size(&d));
  const uint8_t *group = pic + y * line + (x / 16) * 2 * d.planes;
  unsigned bit = 15 - (x % 16);
  unsigned index = 0;
  for (int k = 0; k < d.planes; ++k) {
    unsigned word = (group[2 * k] << 8) | group[2 * k + 1];
    if (word & (1u << bit)) index |= 1u << k;
  }
  return index;
}

inline void set_pixel(uint8_t *pic, const IMGDESC &d, unsigned x, unsigned y, unsigned index) {
  const size_t line = static_cast<size_t>(img_plane_size(&d));
  uint8_t *group = pic + y * line + (x / 16) * 2 * d.planes;
  unsigned bit = 15 - (x % 16);
  for (int k = 0; k < d.planes; ++k) {
    uint8_t *p = group + 2 * k + (bit >= 8 ? 0 : 1);
    uint8_t m = static_cast<uint8_t>(1u << (bit & 7));
    if (index & (1u << k))
      *p |= m;
    else
      *p &= static_cast<uint8_t>(~m);
  }
}

inline Rgb colour_of(const IMGDESC &d, unsigned index) {
  return {d.palette[index].red, d.palette[index].green, d.palette[index].blue};
}

// Probes and decodes a whole file as the picture window does; the descriptor owns the
// decoded picture afterwards (free it with std::free).
inline bool decode(IMGDESC &d, const Bytes &file, int32_t expect_format) {
  img_desc_init(&d);
  if (img_detect_read(&d, file.data(), file.size()) != expect_format) return false;
  d.pixels = static_cast<uint8_t *>(std::calloc(1, d.image_size ? d.image_size : 1));
  return img_unpack_bmp(d.pixels, file.data() + d.data_offset, &d) == 1;
}

// --- outside programs -------------------------------------------------------------

inline bool write_file(const std::string &path, const Bytes &bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

inline Bytes read_file(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

// Runs a program with its arguments (no shell), standard output into out_path and
// standard error discarded; the exit status, or -1 when it could not be started.
inline int run_program(const std::vector<std::string> &args, const std::string &out_path) {
  if (args.empty()) return -1;
  ToolRun how;
  how.output = out_path;
  return run_tool(args[0], std::vector<std::string>(args.begin() + 1, args.end()), how);
}

// The first of the given paths that is an executable file, or "".
inline std::string find_tool(const std::vector<std::string> &candidates) {
  for (const std::string &c : candidates)
    if (access(c.c_str(), X_OK) == 0) return c;
  return "";
}

// ImageMagick's converter: only a real one that names itself when asked for its version.
inline std::string find_imagemagick(const TempDir &dir) {
  for (const std::string &c :
       {std::string("/usr/bin/convert-im6.q16"), std::string("/usr/bin/convert"), std::string("/usr/bin/magick")}) {
    if (access(c.c_str(), X_OK) != 0) continue;
    std::string out = dir.at("version.txt");
    if (run_program({c, "-version"}, out) != 0) continue;
    Bytes text = read_file(out);
    if (std::string(text.begin(), text.end()).find("ImageMagick") != std::string::npos) return c;
  }
  return "";
}

// A decoded netpbm picture as RGB pixels (PBM: a set bit is black).
struct Pnm {
  unsigned width = 0, height = 0;
  std::vector<Rgb> pixels;
  Rgb at(unsigned x, unsigned y) const { return pixels[y * width + x]; }
};

inline bool parse_pnm(const Bytes &b, Pnm &out) {
  size_t pos = 0;
  auto skip = [&] {
    for (;;) {
      while (pos < b.size() && isspace(b[pos])) ++pos;
      if (pos < b.size() && b[pos] == '#') {
        while (pos < b.size() && b[pos] != '\n') ++pos;
        continue;
      }
      break;
    }
  };
  auto number = [&]() -> long {
    skip();
    long v = 0;
    bool any = false;
    while (pos < b.size() && isdigit(b[pos])) {
      v = v * 10 + (b[pos++] - '0');
      any = true;
    }
    return any ? v : -1;
  };
  if (b.size() < 2 || b[0] != 'P') return false;
  char kind = static_cast<char>(b[1]);
  pos = 2;
  long w = number(), h = number();
  long maxval = kind == '4' ? 1 : number();
  if (w <= 0 || h <= 0 || maxval <= 0 || maxval > 255) return false;
  ++pos;  // the single white space before the raster
  out.width = static_cast<unsigned>(w);
  out.height = static_cast<unsigned>(h);
  out.pixels.clear();
  auto scale = [&](unsigned v) { return static_cast<uint8_t>(v * 255 / maxval); };
  if (kind == '4') {
    size_t row = (w + 7) / 8;
    if (pos + row * h > b.size()) return false;
    for (long y = 0; y < h; ++y)
      for (long x = 0; x < w; ++x) {
        bool black = b[pos + y * row + x / 8] & (0x80 >> (x % 8));
        uint8_t v = black ? 0 : 255;
        out.pixels.push_back({v, v, v});
      }
    return true;
  }
  size_t channels = kind == '5' ? 1 : kind == '6' ? 3 : 0;
  if (!channels || pos + channels * w * h > b.size()) return false;
  for (long i = 0; i < w * h; ++i) {
    const uint8_t *p = &b[pos + i * channels];
    if (channels == 1)
      out.pixels.push_back({scale(p[0]), scale(p[0]), scale(p[0])});
    else
      out.pixels.push_back({scale(p[0]), scale(p[1]), scale(p[2])});
  }
  return true;
}

}  // namespace bmptest
