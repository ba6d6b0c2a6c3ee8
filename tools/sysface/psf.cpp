// PSF reader. Every count and offset of a file is checked against its size before use, so a
// damaged file gives an error instead of a read beyond its end.
#include "tools/sysface/psf.h"

namespace {

// Together with MAX_SIDE this bounds the bitmap at 65536 * 64 * 8 bytes, 32 MB, so the size
// products below cannot overflow.
const int MAX_GLYPHS = 65536;
const int MAX_SIDE = 64;

// Put together byte by byte, so neither the byte order nor the alignment of the host matters. The
// casts keep the shift by 24 out of the sign bit of an int.
uint32_t le32(const uint8_t *p) {
  return (uint32_t)p[0] | ((uint32_t)p[1] << 8) | ((uint32_t)p[2] << 16) | ((uint32_t)p[3] << 24);
}

// UTF-8 of the version 2 table: one value, or 0xFFFFFFFF for a bad sequence.
uint32_t utf8_value(const uint8_t *p, size_t n, size_t *used) {
  uint8_t lead = p[0];
  int extra = lead < 0x80 ? 0 : (lead & 0xE0) == 0xC0 ? 1 : (lead & 0xF0) == 0xE0 ? 2 : (lead & 0xF8) == 0xF0 ? 3 : -1;
  // The sequence takes extra + 1 bytes: lead byte E2 with n = 2 is refused, since it needs three.
  // The caller passes n of at least 1.
  if (extra < 0 || (size_t)extra >= n) {
    *used = 1;
    return 0xFFFFFFFF;
  }
  uint32_t value = extra == 0 ? lead : lead & (0x3F >> extra);
  for (int i = 1; i <= extra; i++) {
    if ((p[i] & 0xC0) != 0x80) {
      *used = 1;
      return 0xFFFFFFFF;
    }
    value = (value << 6) | (p[i] & 0x3F);
  }
  *used = (size_t)extra + 1;
  return value;
}

// Returns null or a fixed error text. The header is four bytes: two of signature, the mode and the
// height; the width is always 8.
const char *read_version1(const uint8_t *data, size_t size, PSF_FONT *font) {
  if (size < 4) return "truncated header";
  int mode = data[2];
  font->width = 8;
  font->height = data[3];
  font->row_bytes = 1;
  font->count = (mode & 1) ? 512 : 256;
  if (font->height < 1 || font->height > MAX_SIDE) return "bad glyph height";
  size_t glyph_bytes = (size_t)font->count * font->height;
  if (size - 4 < glyph_bytes) return "truncated glyphs";
  font->glyphs.assign(data + 4, data + 4 + glyph_bytes);
  // Without a table the read succeeds, but the map stays empty and psf_glyph finds nothing.
  if (!(mode & 2)) return nullptr;
  // Table: for each glyph, 16-bit values up to 0xFFFF; 0xFFFE starts sequences, skipped.
  size_t at = 4 + glyph_bytes;
  for (int glyph = 0; glyph < font->count; glyph++) {
    bool sequence = false;
    for (;;) {
      // at never passes size, because it moves by two only after this check, so the subtraction
      // cannot wrap.
      if (size - at < 2) return "truncated Unicode table";
      uint32_t value = data[at] | (data[at + 1] << 8);
      at += 2;
      if (value == 0xFFFF) break;
      if (value == 0xFFFE)
        sequence = true;
      else if (!sequence)
        font->unicode.emplace(value, glyph);
    }
  }
  return nullptr;
}

const char *read_version2(const uint8_t *data, size_t size, PSF_FONT *font) {
  if (size < 32) return "truncated header";
  uint32_t header = le32(data + 8), flags = le32(data + 12), count = le32(data + 16);
  uint32_t bytes = le32(data + 20), height = le32(data + 24), width = le32(data + 28);
  // Tested while still unsigned, so a huge value cannot turn negative in the casts below.
  if (width < 1 || width > MAX_SIDE || height < 1 || height > MAX_SIDE) return "bad glyph size";
  if (count < 1 || count > MAX_GLYPHS) return "bad glyph count";
  font->width = (int)width;
  font->height = (int)height;
  font->count = (int)count;
  // Rows are padded to whole bytes: a width of 12 gives (12 + 7) / 8 = 2.
  font->row_bytes = (int)((width + 7) / 8);
  if (bytes != (uint32_t)font->row_bytes * height) return "glyph size does not match";
  // The header may be longer than the 32 bytes read here; glyphs start where it says. The upper
  // limit keeps size - header from wrapping.
  if (header < 32 || header > size) return "bad header size";
  size_t glyph_bytes = (size_t)count * bytes;
  if (size - header < glyph_bytes) return "truncated glyphs";
  font->glyphs.assign(data + header, data + header + glyph_bytes);
  if (!(flags & 1)) return nullptr;
  size_t at = header + glyph_bytes;
  for (int glyph = 0; glyph < font->count; glyph++) {
    bool sequence = false;
    for (;;) {
      if (at >= size) return "truncated Unicode table";
      uint8_t lead = data[at];
      // 0xFF and 0xFE never occur in UTF-8, so they can serve as marks and are tested before
      // decoding.
      if (lead == 0xFF) {
        at++;
        break;
      }
      if (lead == 0xFE) {
        sequence = true;
        at++;
        continue;
      }
      size_t used;
      uint32_t value = utf8_value(data + at, size - at, &used);
      at += used;
      if (value == 0xFFFFFFFF) return "bad UTF-8 in the Unicode table";
      // emplace keeps an existing entry, so the first glyph that lists a value shows it.
      if (!sequence) font->unicode.emplace(value, glyph);
    }
  }
  return nullptr;
}

}  // namespace

// The font is reset first, so nothing of an earlier read remains. After an error it may be partly
// filled.
const char *psf_read(const uint8_t *data, size_t size, PSF_FONT *font) {
  *font = PSF_FONT();
  if (size >= 2 && data[0] == 0x36 && data[1] == 0x04) return read_version1(data, size, font);
  if (size >= 4 && le32(data) == 0x864AB572) return read_version2(data, size, font);
  return "not a PSF font";
}

// The pointer leads into font.glyphs and holds as long as that vector is unchanged. Height *
// row_bytes is the distance between glyphs.
const uint8_t *psf_glyph(const PSF_FONT &font, uint32_t unicode) {
  auto found = font.unicode.find(unicode);
  if (found == font.unicode.end()) return nullptr;
  return font.glyphs.data() + (size_t)found->second * font.height * font.row_bytes;
}
