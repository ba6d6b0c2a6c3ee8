// Reader of PC screen fonts (PSF version 1 and 2), the console fonts of Linux: glyph
// bitmaps of one size and the table of Unicode values each glyph shows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

struct PSF_FONT {
  int width = 0;
  int height = 0;
  int count = 0;                    // glyphs
  int row_bytes = 0;                // bytes of one glyph row, leftmost pixel in the top bit
  std::vector<uint8_t> glyphs;      // count * height * row_bytes
  std::map<uint32_t, int> unicode;  // Unicode value -> glyph
};

// Reads a whole font file (not compressed). Returns null on success, else what is wrong.
const char *psf_read(const uint8_t *data, size_t size, PSF_FONT *font);
// The rows of the glyph that shows a Unicode value, or null when the font has none.
const uint8_t *psf_glyph(const PSF_FONT &font, uint32_t unicode);
