// Helpers of the picture-format tests: running netpbm tools (through common/run_tool.h) on
// files in a scratch folder (a TempDir), reading and writing PNM pictures, decoding a file the
// way the picture window does, and the colour index of a pixel in the interleaved planar layout.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/img.h"
#include "support/img_atari.h"
#include "support/img_gem.h"
#include "support/img_gif.h"
#include "support/mem.h"

#include "common/run_tool.h"
#include "common/temp_dir.h"

namespace imgtest {

typedef std::vector<uint8_t> BYTES;

// The first of the tools that is missing, or "" when all are there.
inline std::string missing_tool(const std::vector<std::string> &names) {
  for (const std::string &name : names)
    if (find_tool(name).empty()) return name;
  return "";
}

// Runs tool (looked up along PATH) with the arguments, standard output into out_path and
// standard error to /dev/null; true for exit status 0.
inline bool run_tool(const std::string &tool, const std::vector<std::string> &args, const std::string &out_path) {
  return ::run_tool(tool, args, {.output = out_path}) == 0;
}

inline bool write_file(const std::string &path, const BYTES &bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

inline bool read_file(const std::string &path, BYTES &bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

// A PNM picture: 1 sample a pixel for PBM and PGM (PBM: 1 is black), 3 for PPM.
struct PNM {
  int width = 0;
  int height = 0;
  int maxval = 0;
  int channels = 0;
  std::vector<int> samples;
  int at(int x, int y, int c = 0) const { return samples[(static_cast<size_t>(y) * width + x) * channels + c]; }
};

// Reads the raw forms P4, P5 and P6 with 8-bit samples.
inline bool parse_pnm(const BYTES &bytes, PNM &pnm) {
  size_t pos = 0;
  auto skip = [&]() {
    for (;;) {
      while (pos < bytes.size() && isspace(bytes[pos])) ++pos;
      if (pos < bytes.size() && bytes[pos] == '#') {
        while (pos < bytes.size() && bytes[pos] != '\n') ++pos;
        continue;
      }
      return;
    }
  };
  auto number = [&]() {
    skip();
    int v = 0;
    while (pos < bytes.size() && isdigit(bytes[pos])) v = v * 10 + (bytes[pos++] - '0');
    return v;
  };
  if (bytes.size() < 2 || bytes[0] != 'P') return false;
  char kind = static_cast<char>(bytes[1]);
  pos = 2;
  pnm.width = number();
  pnm.height = number();
  pnm.maxval = kind == '4' ? 1 : number();
  ++pos;  // the one white-space character before the samples
  const size_t count = static_cast<size_t>(pnm.width) * pnm.height;
  if (kind == '4') {
    pnm.channels = 1;
    size_t row = (static_cast<size_t>(pnm.width) + 7) / 8;
    if (bytes.size() < pos + row * pnm.height) return false;
    for (int y = 0; y < pnm.height; ++y)
      for (int x = 0; x < pnm.width; ++x) pnm.samples.push_back((bytes[pos + y * row + x / 8] >> (7 - x % 8)) & 1);
    return true;
  }
  if (kind != '5' && kind != '6') return false;
  if (pnm.maxval > 255) return false;
  pnm.channels = kind == '5' ? 1 : 3;
  if (bytes.size() < pos + count * pnm.channels) return false;
  pnm.samples.assign(bytes.begin() + static_cast<std::ptrdiff_t>(pos),
                     bytes.begin() + static_cast<std::ptrdiff_t>(pos + count * pnm.channels));
  return true;
}

inline bool read_pnm(const std::string &path, PNM &pnm) {
  BYTES bytes;
  return read_file(path, bytes) && parse_pnm(bytes, pnm);
}

inline BYTES ppm_bytes(int width, int height, int maxval, const std::vector<int> &rgb) {
  std::string head =
      "P6\n" + std::to_string(width) + " " + std::to_string(height) + "\n" + std::to_string(maxval) + "\n";
  BYTES out(head.begin(), head.end());
  for (int v : rgb) out.push_back(static_cast<uint8_t>(v));
  return out;
}

inline BYTES pbm_bytes(int width, int height, const std::vector<int> &bits) {
  std::string head = "P4\n" + std::to_string(width) + " " + std::to_string(height) + "\n";
  BYTES out(head.begin(), head.end());
  size_t row = (static_cast<size_t>(width) + 7) / 8;
  size_t start = out.size();
  out.resize(start + row * height, 0);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (bits[static_cast<size_t>(y) * width + x]) out[start + y * row + x / 8] |= 0x80 >> (x % 8);
  return out;
}

// The colour index of pixel (x, y) of an interleaved planar picture: plane 0 is bit 0.
inline int pixel_index(const IMGDESC &desc, const uint8_t *pixels, int x, int y) {
  const size_t line = (static_cast<size_t>(desc.width) + 15) / 16 * 2 * desc.planes;
  const uint8_t *group = pixels + y * line + (x / 16) * 2 * desc.planes + (x % 16) / 8;
  int c = 0;
  for (int k = 0; k < desc.planes; ++k)
    if (group[2 * k] & (0x80 >> (x % 8))) c |= 1 << k;
  return c;
}

// Detects the file and decodes it as the picture window does; false when no probe accepts,
// the picture is unsupported or its decoder fails.
inline bool decode_file(const BYTES &file, IMGDESC &desc, BYTES &pixels) {
  img_desc_init(&desc);
  if (!img_detect_read(&desc, file.data(), file.size())) return false;
  const uint8_t *src = file.data() + desc.data_offset;
  int32_t id = desc.format_id;
  if (id == IMG_GIF) {
    img_set_layout_by_format(&desc);
    uint8_t *buffer = nullptr;
    if (!img_read_gif_mem(&buffer, file.data(), &desc)) return false;
    pixels.assign(buffer, buffer + desc.image_size);
    mem_free(buffer);
    return true;
  }
  if (desc.unsupported) return false;
  pixels.assign(desc.image_size, 0);
  switch (id) {
    case IMG_DEGAS_LOW:
    case IMG_DEGAS_MEDIUM:
    case IMG_DEGAS_HIGH:
      if (!desc.variant) break;
      return img_unpack_interleaved(pixels.data(), src, &desc) == 1;
    case IMG_IFF: return img_unpack_interleaved(pixels.data(), src, &desc) == 1;
    case IMG_GEM_IMAGE: return img_unpack_gem_img(pixels.data(), src, &desc) == 1;
    case IMG_STAD: return img_unpack_stad(pixels.data(), src, &desc) == 1;
    case IMG_IMAGIC_LOW:
    case IMG_IMAGIC_MEDIUM:
    case IMG_IMAGIC_HIGH: return img_unpack_imagic(pixels.data(), src, desc.data_size) == 1;
    case IMG_NEOCHROME:
    case IMG_COLORSTAR:
    case IMG_ATARI_SCREEN: break;
    default: return false;
  }
  if (file.size() - desc.data_offset < desc.image_size) return false;
  pixels.assign(src, src + desc.image_size);
  return true;
}

// Big-endian words of a fixture.
inline void put16(BYTES &out, unsigned v) {
  out.push_back(static_cast<uint8_t>(v >> 8));
  out.push_back(static_cast<uint8_t>(v));
}
inline void put32(BYTES &out, uint32_t v) {
  put16(out, v >> 16);
  put16(out, v & 0xFFFF);
}

}  // namespace imgtest
