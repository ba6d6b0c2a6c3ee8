// Raster engine: raster operations as rows of bitwise minterms, monochrome rows unpacked into
// the same 32-bit domain as colour rows, patterns repeated from their origin, spans and blits
// cut by the clip rectangles.
#include "platform/raster.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

namespace {

const uint32_t OPAQUE_ALPHA = 0xFF000000u;

// The result of a ternary index as nested selections: the pattern bit picks one half of the
// truth table, the source bit a quarter, the destination bit the result. With the index a
// constant every selection between constants folds away, leaving the few operations that
// code needs (an exclusive or for 0x66, a plain and for 0x88).
template <unsigned BITS>
constexpr uint32_t all(void) {
  return BITS ? 0xFFFFFFFFu : 0u;
}
template <unsigned INDEX>
inline uint32_t by_destination(uint32_t d) {
  return (d & all<INDEX & 2>()) | (~d & all<INDEX & 1>());
}
template <unsigned INDEX>
inline uint32_t by_source(uint32_t s, uint32_t d) {
  return (s & by_destination<(INDEX >> 2) & 3>(d)) | (~s & by_destination<INDEX & 3>(d));
}
template <unsigned INDEX>
inline uint32_t rop3_value(uint32_t p, uint32_t s, uint32_t d) {
  return (p & by_source<(INDEX >> 4) & 15>(s, d)) | (~p & by_source<INDEX & 15>(s, d));
}

// Rows are written with an opaque alpha byte, as 32-bit images of the layer keep it; for
// monochrome rows only bit 0 is read back, so the same rows serve both.
template <unsigned INDEX>
void rop3_row(uint32_t *dst, const uint32_t *src, const uint32_t *pat, int n) {
  for (int i = 0; i < n; i++) dst[i] = rop3_value<INDEX>(pat[i], src[i], dst[i]) | OPAQUE_ALPHA;
}

// The common copies get plain loops (memcpy-like) so fills and copies run at memory speed.
template <>
void rop3_row<0xCC>(uint32_t *dst, const uint32_t *src, const uint32_t *, int n) {
  for (int i = 0; i < n; i++) dst[i] = src[i] | OPAQUE_ALPHA;
}
template <>
void rop3_row<0xF0>(uint32_t *dst, const uint32_t *, const uint32_t *pat, int n) {
  for (int i = 0; i < n; i++) dst[i] = pat[i] | OPAQUE_ALPHA;
}
template <>
void rop3_row<0xAA>(uint32_t *, const uint32_t *, const uint32_t *, int) {}

typedef void (*ROP_ROW)(uint32_t *, const uint32_t *, const uint32_t *, int);
typedef uint32_t (*ROP_VALUE)(uint32_t, uint32_t, uint32_t);

template <size_t... I>
constexpr std::array<ROP_ROW, 256> make_rows(std::index_sequence<I...>) {
  return {&rop3_row<I>...};
}
template <size_t... I>
constexpr std::array<ROP_VALUE, 256> make_values(std::index_sequence<I...>) {
  return {&rop3_value<I>...};
}
const std::array<ROP_ROW, 256> ROP_ROWS = make_rows(std::make_index_sequence<256>());
const std::array<ROP_VALUE, 256> ROP_VALUES = make_values(std::make_index_sequence<256>());

int floor_mod(int value, int modulus) {
  int r = value % modulus;
  return r < 0 ? r + modulus : r;
}

// Monochrome rows: bit 7 of byte 0 is the leftmost pixel (Format_Mono).
void unpack_mono(const uchar *line, int x, int n, uint32_t *out) {
  for (int i = 0; i < n; i++) {
    int bit = x + i;
    out[i] = (line[bit >> 3] & (0x80 >> (bit & 7))) ? 0xFFFFFFFFu : 0u;
  }
}
void pack_mono(uchar *line, int x, int n, const uint32_t *in) {
  for (int i = 0; i < n; i++) {
    int bit = x + i;
    uchar mask = (uchar)(0x80 >> (bit & 7));
    if (in[i] & 1)
      line[bit >> 3] |= mask;
    else
      line[bit >> 3] &= (uchar)~mask;
  }
}

// One row of a destination: colour rows are changed in place, monochrome rows through a
// scratch row.
struct RowAccess {
  QImage *image;
  bool mono;
  uchar *bits;
  qsizetype stride;
  std::vector<uint32_t> scratch;

  explicit RowAccess(QImage *target)
      : image(target), mono(pf_raster_is_mono(*target)), bits(target->bits()), stride(target->bytesPerLine()) {}

  uint32_t *begin(int y, int x, int n) {
    if (!mono) return (uint32_t *)(bits + y * stride) + x;
    if ((int)scratch.size() < n) scratch.resize(n);
    unpack_mono(bits + y * stride, x, n, scratch.data());
    return scratch.data();
  }
  void end(int y, int x, int n) {
    if (mono) pack_mono(bits + y * stride, x, n, scratch.data());
  }
};

// Source values of one row in the target's domain.
void load_source(const PF_RASTER_SOURCE &source, bool target_mono, int x, int y, int n, uint32_t *out) {
  const QImage &image = *source.image;
  const uchar *line = image.constScanLine(y);
  if (pf_raster_is_mono(image)) {
    unpack_mono(line, x, n, out);
    if (!target_mono)
      for (int i = 0; i < n; i++) out[i] = out[i] ? source.one_value : source.zero_value;
    return;
  }
  const uint32_t *pixels = (const uint32_t *)line + x;
  if (target_mono) {
    for (int i = 0; i < n; i++) out[i] = (pixels[i] & 0xFFFFFF) == source.background ? 0xFFFFFFFFu : 0u;
    return;
  }
  for (int i = 0; i < n; i++) out[i] = pixels[i] & 0xFFFFFF;
}

}  // namespace

bool pf_raster_is_mono(const QImage &image) { return image.format() == QImage::Format_Mono; }

QImage pf_raster_new_colour(int width, int height) {
  QImage image(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32);
  if (!image.isNull()) image.fill(0xFF000000u);
  return image;
}

QImage pf_raster_new_mono(int width, int height) {
  QImage image(std::max(width, 1), std::max(height, 1), QImage::Format_Mono);
  if (image.isNull()) return image;
  image.setColorTable({0xFF000000u, 0xFFFFFFFFu});
  image.fill(0);
  return image;
}

void pf_raster_rop3_row(uint8_t index, uint32_t *dst, const uint32_t *src, const uint32_t *pat, int n) {
  ROP_ROWS[index](dst, src, pat, n);
}

uint32_t pf_raster_rop3(uint8_t index, uint32_t pat, uint32_t src, uint32_t dst) {
  return ROP_VALUES[index](pat, src, dst);
}

uint8_t pf_raster_rop2_index(int rop2) {
  if (rop2 < 1 || rop2 > 16) rop2 = 13;  // copy pen
  // Bit p*2 + d of rop2 - 1 is the binary result; spread it over both source values.
  unsigned table = (unsigned)(rop2 - 1);
  uint8_t index = 0;
  for (int p = 0; p < 2; p++)
    for (int s = 0; s < 2; s++)
      for (int d = 0; d < 2; d++)
        if (table & (1u << (p * 2 + d))) index |= (uint8_t)(1u << (p * 4 + s * 2 + d));
  return index;
}

bool pf_raster_uses_source(uint8_t index) { return ((index >> 2) & 0x33) != (index & 0x33); }

bool pf_raster_uses_pattern(uint8_t index) { return (index >> 4) != (index & 0x0F); }

bool pf_raster_in_clip(const PF_RASTER_TARGET &target, int x, int y) {
  for (const QRect &rect : target.clip)
    if (rect.contains(x, y)) return true;
  return false;
}

void pf_raster_pattern_solid(PF_RASTER_PATTERN *pattern, uint32_t value) {
  pattern->width = 1;
  pattern->height = 1;
  pattern->origin_x = 0;
  pattern->origin_y = 0;
  pattern->cells.assign(1, value);
  pattern->wide.clear();
  pattern->row_length = 0;
}

void pf_raster_pattern_prepare(PF_RASTER_PATTERN *pattern, int max_span) {
  int length = std::max(max_span, 1) + pattern->width;
  if (pattern->row_length >= length) return;
  pattern->row_length = length;
  pattern->wide.resize((size_t)length * pattern->height);
  for (int row = 0; row < pattern->height; row++) {
    const uint32_t *cells = pattern->cells.data() + (size_t)row * pattern->width;
    uint32_t *wide = pattern->wide.data() + (size_t)row * length;
    for (int i = 0; i < length; i++) wide[i] = cells[i % pattern->width];
  }
}

const uint32_t *pf_raster_pattern_row(const PF_RASTER_PATTERN &pattern, int x, int y) {
  int row = floor_mod(y - pattern.origin_y, pattern.height);
  int column = floor_mod(x - pattern.origin_x, pattern.width);
  return pattern.wide.data() + (size_t)row * pattern.row_length + column;
}

void pf_raster_span(PF_RASTER_TARGET *target, int y, int x0, int x1, const PF_RASTER_PATTERN &pattern, uint8_t index) {
  if (x0 >= x1 || index == 0xAA) return;
  RowAccess access(target->image);
  for (const QRect &rect : target->clip) {
    if (y < rect.top() || y > rect.bottom()) continue;
    int left = std::max(x0, rect.left());
    int right = std::min(x1, rect.right() + 1);
    if (left >= right) continue;
    uint32_t *row = access.begin(y, left, right - left);
    ROP_ROWS[index](row, row, pf_raster_pattern_row(pattern, left, y), right - left);
    access.end(y, left, right - left);
  }
}

void pf_raster_rect(PF_RASTER_TARGET *target, const QRect &rect, const PF_RASTER_PATTERN &pattern, uint8_t index) {
  if (rect.isEmpty() || index == 0xAA) return;
  RowAccess access(target->image);
  for (const QRect &clip : target->clip) {
    QRect part = rect & clip;
    if (part.isEmpty()) continue;
    int n = part.width();
    for (int y = part.top(); y <= part.bottom(); y++) {
      uint32_t *row = access.begin(y, part.left(), n);
      ROP_ROWS[index](row, row, pf_raster_pattern_row(pattern, part.left(), y), n);
      access.end(y, part.left(), n);
    }
  }
}

void pf_raster_blit(PF_RASTER_TARGET *target, const QRect &dst, const PF_RASTER_SOURCE &source, int sx, int sy,
                    const PF_RASTER_PATTERN *pattern, uint8_t index) {
  if (dst.isEmpty() || index == 0xAA || !source.image || source.image->isNull()) return;
  // Destination (x, y) reads source (x + ox, y + oy); only where the source exists.
  int ox = sx - dst.left(), oy = sy - dst.top();
  QRect area = dst & source.image->rect().translated(-ox, -oy);
  if (area.isEmpty()) return;
  // A blit within one image reads from a copy, so overlapping moves (scrolling) stay right.
  QImage copy;
  PF_RASTER_SOURCE from = source;
  if (source.image == target->image) {
    copy = source.image->copy(area.translated(ox, oy));
    from.image = &copy;
    ox = -area.left();
    oy = -area.top();
  }

  bool target_mono = pf_raster_is_mono(*target->image);
  bool direct = !target_mono && !pf_raster_is_mono(*from.image);
  RowAccess access(target->image);
  std::vector<uint32_t> values;
  for (const QRect &clip : target->clip) {
    QRect part = area & clip;
    if (part.isEmpty()) continue;
    int n = part.width();
    if ((int)values.size() < n) values.resize(n);
    for (int y = part.top(); y <= part.bottom(); y++) {
      int source_x = part.left() + ox, source_y = y + oy;
      const uint32_t *src;
      if (direct) {
        // Colour into colour: rows straight from the source image (the alpha byte is set
        // again on every result).
        src = (const uint32_t *)from.image->constScanLine(source_y) + source_x;
      } else {
        load_source(from, target_mono, source_x, source_y, n, values.data());
        src = values.data();
      }
      const uint32_t *pat = pattern ? pf_raster_pattern_row(*pattern, part.left(), y) : src;
      uint32_t *row = access.begin(y, part.left(), n);
      ROP_ROWS[index](row, src, pat, n);
      access.end(y, part.left(), n);
    }
  }
}

void pf_raster_spans(PF_RASTER_TARGET *target, const std::vector<PF_SPAN> &spans, const PF_RASTER_PATTERN &pattern,
                     uint8_t index) {
  if (index == 0xAA || spans.empty()) return;
  // One access to the image for all spans: a text run paints hundreds of short ones.
  RowAccess access(target->image);
  for (const PF_SPAN &span : spans) {
    if (span.x0 >= span.x1) continue;
    for (const QRect &rect : target->clip) {
      if (span.y < rect.top() || span.y > rect.bottom()) continue;
      int left = std::max(span.x0, rect.left());
      int right = std::min(span.x1, rect.right() + 1);
      if (left >= right) continue;
      uint32_t *row = access.begin(span.y, left, right - left);
      ROP_ROWS[index](row, row, pf_raster_pattern_row(pattern, left, span.y), right - left);
      access.end(span.y, left, right - left);
    }
  }
}

QRect pf_raster_spans_bounds(const std::vector<PF_SPAN> &spans) {
  QRect bounds;
  for (const PF_SPAN &span : spans)
    if (span.x0 < span.x1) bounds |= QRect(span.x0, span.y, span.x1 - span.x0, 1);
  return bounds;
}
