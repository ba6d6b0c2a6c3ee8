// The system face "Atari SYS": a fixed-pitch bitmap face in the Atari character set with
// three cells, 8 x 16, 8 x 8 and 6 x 6 pixels (sizes 120, 60 and 50). The build makes its
// glyph table (tools/sysface) from Debian's console fonts and the project's own glyphs.
#pragma once

#include <cstdint>

struct PF_SYSFACE_CELL {
  int width;
  int height;
  int ascent;             // rows above the baseline
  int size;               // the size in tenths of a point it stands for at 96 dpi
  const uint8_t *glyphs;  // 256 glyphs of height rows, one byte a row, leftmost pixel in bit 7
};

enum { PF_SYSFACE_CELL_COUNT = 3 };
// Largest cell first.
extern const PF_SYSFACE_CELL PF_SYSFACE_CELL_TABLE[PF_SYSFACE_CELL_COUNT];
