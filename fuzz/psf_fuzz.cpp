// Fuzz target of the console-font reader the system face's build tool uses: any bytes give
// an error or a font whose glyphs and Unicode table lie inside what was read.
#include <cstddef>
#include <cstdint>

#include "tools/sysface/psf.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  PSF_FONT font;
  if (psf_read(data, size, &font)) return 0;
  size_t glyph_bytes = (size_t)font.count * font.height * font.row_bytes;
  if (font.glyphs.size() != glyph_bytes) __builtin_trap();
  for (const auto &entry : font.unicode) {
    if (entry.second < 0 || entry.second >= font.count) __builtin_trap();
    const uint8_t *rows = psf_glyph(font, entry.first);
    volatile uint8_t last = rows[font.height * font.row_bytes - 1];
    (void)last;
  }
  return 0;
}
