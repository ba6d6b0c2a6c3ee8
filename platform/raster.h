// Raster engine of the layer: the pixel rules the editor's drawing depends on (raster codes,
// patterns with their origin, monochrome and colour images), written here because Qt's own
// drawing differs in its pixels. Every operation works on rows of 32-bit values in the
// target's own domain: a colour pixel is 0x00RRGGBB, a monochrome pixel is 0 (black, bit 0)
// or 0xFFFFFFFF (white, bit 1). So one set of raster-operation rows serves both kinds of
// image; monochrome rows are unpacked before and packed after an operation.
#pragma once

#include <QImage>
#include <QRect>

#include <cstdint>
#include <vector>

// The two image kinds the layer draws into.
bool pf_raster_is_mono(const QImage &image);
QImage pf_raster_new_colour(int width, int height);  // Format_RGB32, black
QImage pf_raster_new_mono(int width, int height);    // Format_Mono, black (all bits 0)

// A ternary raster operation (the index byte of a raster code: bit p*4 + s*2 + d of the
// byte is the result for pattern bit p, source bit s and destination bit d) over n values.
void pf_raster_rop3_row(uint8_t index, uint32_t *dst, const uint32_t *src, const uint32_t *pat, int n);
// The same raster operation applied to one value of each.
uint32_t pf_raster_rop3(uint8_t index, uint32_t pat, uint32_t src, uint32_t dst);
// The ternary index of a binary mix mode (1 black ... 13 copy pen ... 16 white): the pen or
// brush is the pattern and the source is not used.
uint8_t pf_raster_rop2_index(int rop2);
// Whether the result of a ternary index depends on the source, or on the pattern.
bool pf_raster_uses_source(uint8_t index);
bool pf_raster_uses_pattern(uint8_t index);

// Where drawing lands: an image and the rectangles it may change (device coordinates, each
// inside the image, disjoint). No rectangles: nothing is drawn.
struct PF_RASTER_TARGET {
  QImage *image = nullptr;
  std::vector<QRect> clip;
};
// Whether a pixel lies in the target's clip.
bool pf_raster_in_clip(const PF_RASTER_TARGET &target, int x, int y);

// A pattern in the target's domain, repeated from its origin: 1 x 1 for a solid colour, the
// cells of a pattern brush otherwise. Prepared once per operation for the widest span.
struct PF_RASTER_PATTERN {
  int width = 1;
  int height = 1;
  int origin_x = 0;
  int origin_y = 0;
  std::vector<uint32_t> cells;  // width * height values, row by row
  std::vector<uint32_t> wide;   // each row repeated to row_length values
  int row_length = 0;
};
void pf_raster_pattern_solid(PF_RASTER_PATTERN *pattern, uint32_t value);
// Makes the rows ready for spans of up to max_span values.
void pf_raster_pattern_prepare(PF_RASTER_PATTERN *pattern, int max_span);
// The pattern values from (x, y) on to the right: element i is the pattern at x + i.
const uint32_t *pf_raster_pattern_row(const PF_RASTER_PATTERN &pattern, int x, int y);

// Paints [x0, x1) of row y through the clip: the pattern combined with the destination by
// the ternary index (the source reads as the destination).
void pf_raster_span(PF_RASTER_TARGET *target, int y, int x0, int x1, const PF_RASTER_PATTERN &pattern, uint8_t index);
// Every row of a rectangle, the same way.
void pf_raster_rect(PF_RASTER_TARGET *target, const QRect &rect, const PF_RASTER_PATTERN &pattern, uint8_t index);

// Where a blit reads: an image and how its pixels become values of the target's domain.
// Monochrome into colour: 0 bits take zero_value, 1 bits one_value (the target's text and
// background colours). Colour into monochrome: pixels equal to background (0x00RRGGBB) give
// 1 bits, the others 0 bits. Same kinds: the values as they are.
struct PF_RASTER_SOURCE {
  const QImage *image = nullptr;
  uint32_t zero_value = 0;
  uint32_t one_value = 0xFFFFFF;
  uint32_t background = 0xFFFFFF;
};
// Combines the source rectangle at (sx, sy) with the destination rectangle through the
// clip; the pattern may be null when the index does not use it. Parts of the rectangle whose
// source lies outside the source image are left alone. Source and target may be one image.
void pf_raster_blit(PF_RASTER_TARGET *target, const QRect &dst, const PF_RASTER_SOURCE &source, int sx, int sy,
                    const PF_RASTER_PATTERN *pattern, uint8_t index);

// Spans of a shape, row by row: [x0, x1) of row y.
struct PF_SPAN {
  int y;
  int x0;
  int x1;
};
// Paints every span of a list with the pattern and index.
void pf_raster_spans(PF_RASTER_TARGET *target, const std::vector<PF_SPAN> &spans, const PF_RASTER_PATTERN &pattern,
                     uint8_t index);
// The box the spans cover (empty for none).
QRect pf_raster_spans_bounds(const std::vector<PF_SPAN> &spans);
