// Text on the raster engine: a run of text becomes a mask (the system face from its glyph
// table, other faces drawn by Qt without antialiasing), which the engine paints in the text
// colour over the background box of the opaque mode. The system face into a colour image
// skips the mask: its glyph rows go straight onto the image, as dialogs draw hundreds of runs.
#include "platform/text.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/codepage.h"
#include "platform/dc.h"
#include "platform/font.h"
#include "platform/raster.h"
#include "platform/sysface.h"

namespace {

// The longest text one call writes; longer texts are cut, as a mask is made for the whole.
const int MAX_TEXT = 32768;

// A run of text as a mask: x[i] is where character i starts, x[n] the run's width.
struct TextRun {
  QImage mask;  // Grayscale8, the run's width and the font's height; non-zero is ink
  std::vector<int> x;
  int height = 0;
  int underline_row = 0;  // where '&' underlining goes
  // The system face without a mask: the run's bytes, painted from the glyph table.
  const PF_REALISED_FONT *font = nullptr;
  const char *text = nullptr;
};

// One glyph row of the system face, leftmost pixel in bit 7.
uint8_t system_row(const PF_REALISED_FONT &font, const PF_SYSFACE_CELL &cell, uint8_t byte, int r, int underline_row) {
  uint8_t bits = cell.glyphs[(size_t)byte * cell.height + r];
  if (font.bold) bits |= bits >> 1;
  if (font.italic && r < cell.ascent) bits >>= (cell.ascent - 1 - r) / 3;
  if (font.underline && r == underline_row) bits = 0xFF;
  if (font.strike_out && r == cell.ascent * 2 / 3) bits = 0xFF;
  return bits & (uint8_t)(0xFF << (8 - cell.width));
}

// The system face: glyph rows from the table, bold by a second copy one pixel to the right,
// italic by shifting rows above the baseline to the right (a third of their height).
// Without a mask (with_mask false) the run keeps the bytes for paint_run.
void render_system(const PF_REALISED_FONT &font, const char *text, int n, bool with_mask, TextRun *run) {
  const PF_SYSFACE_CELL &cell = PF_SYSFACE_CELL_TABLE[font.cell];
  int width = n * cell.width;
  run->x.resize(n + 1);
  for (int i = 0; i <= n; i++) run->x[i] = i * cell.width;
  run->height = cell.height;
  run->underline_row = std::min(cell.ascent + 1, cell.height - 1);
  if (!with_mask) {
    run->font = &font;
    run->text = text;
    return;
  }
  run->mask = QImage(std::max(width, 1), cell.height, QImage::Format_Grayscale8);
  run->mask.fill(0);
  // The mask's rows by address, fetched once: scanLine() checks for sharing at every call.
  uchar *mask_bits = run->mask.bits();
  qsizetype stride = run->mask.bytesPerLine();
  for (int i = 0; i < n; i++) {
    for (int r = 0; r < cell.height; r++) {
      uint8_t bits = system_row(font, cell, (uint8_t)text[i], r, run->underline_row);
      uchar *line = mask_bits + r * stride + i * cell.width;
      for (int x = 0; x < cell.width; x++)
        if (bits & (0x80 >> x)) line[x] = 0xFF;
    }
  }
}

// The characters a face other than the system face shows for the bytes: CP1252, CP437 for
// an OEM request, the bytes themselves for a symbol face.
QString qt_text(const PF_REALISED_FONT &font, const char *text, int n) {
  if (font.metrics.tmCharSet == PF_ANSI_CHARSET) return pf_ansi_to_qstring(text, n);
  QString characters;
  characters.reserve(n);
  for (int i = 0; i < n; i++) {
    uint8_t byte = (uint8_t)text[i];
    uint32_t unicode = font.metrics.tmCharSet == PF_OEM_CHARSET ? pf_cp437_to_unicode(byte) : byte;
    characters += QChar((char16_t)unicode);
  }
  return characters;
}

// Other faces: each character drawn by Qt at the sum of the advances before it, so the
// positions are the ones the extents report.
void render_qt(const PF_REALISED_FONT &font, const char *text, int n, TextRun *run) {
  QString characters = qt_text(font, text, n);
  QFontMetrics metrics(font.qt_font);
  run->x.resize(characters.size() + 1);
  run->x[0] = 0;
  for (int i = 0; i < characters.size(); i++) run->x[i + 1] = run->x[i] + metrics.horizontalAdvance(characters[i]);
  int height = font.metrics.tmHeight;
  run->height = std::max(height, 1);
  run->underline_row = std::min(font.metrics.tmAscent + 1, height - 1);
  run->mask = QImage(std::max(run->x.back(), 1), std::max(height, 1), QImage::Format_Grayscale8);
  run->mask.fill(0);
  QPainter painter(&run->mask);
  painter.setRenderHint(QPainter::TextAntialiasing, false);
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setFont(font.qt_font);
  painter.setPen(Qt::white);
  for (int i = 0; i < characters.size(); i++)
    painter.drawText(QPointF(run->x[i], font.metrics.tmAscent), QString(characters[i]));
  painter.end();
}

// The run for drawing into the image: a mask unless the system face goes into colour.
void render(const PF_REALISED_FONT &font, const char *text, int n, const QImage &image, TextRun *run) {
  if (font.system_face)
    render_system(font, text, n, pf_raster_is_mono(image), run);
  else
    render_qt(font, text, n, run);
}

// The ink of a system-face run without a mask, into a colour image: the glyph bits of each
// row inside each clip rectangle set to the text colour (as a span of copy-pen would).
void paint_system(PF_RASTER_TARGET *target, const TextRun &run, const QRect &box, uint32_t ink) {
  const PF_SYSFACE_CELL &cell = PF_SYSFACE_CELL_TABLE[run.font->cell];
  uchar *bits = target->image->bits();
  qsizetype stride = target->image->bytesPerLine();
  ink |= 0xFF000000u;
  for (const QRect &clip : target->clip) {
    QRect part = box & clip;
    if (part.isEmpty()) continue;
    int first = (part.left() - box.left()) / cell.width;
    int last = (part.right() - box.left()) / cell.width;
    for (int y = part.top(); y <= part.bottom(); y++) {
      uint32_t *line = (uint32_t *)(bits + y * stride);
      for (int i = first; i <= last; i++) {
        uint8_t glyph = system_row(*run.font, cell, (uint8_t)run.text[i], y - box.top(), run.underline_row);
        int left = box.left() + i * cell.width;
        for (int b = 0; glyph; b++, glyph <<= 1)
          if ((glyph & 0x80) && left + b >= part.left() && left + b <= part.right()) line[left + b] = ink;
      }
    }
  }
}

// Paints a run with its top-left corner at (x, y): the background box in the opaque mode,
// then the ink in the text colour. Text ignores the mix mode.
QRect paint_run(PF_DC_RECORD *dc, PF_RASTER_TARGET *target, const TextRun &run, int x, int y) {
  QRect box(x, y, run.x.back(), run.height);
  const QImage &image = *target->image;
  PF_RASTER_PATTERN pattern;
  if (dc->bk_mode == PF_OPAQUE && box.width() > 0) {
    pf_raster_pattern_solid(&pattern, pf_dc_value(image, dc->bk_colour));
    pf_raster_pattern_prepare(&pattern, box.width());
    pf_raster_rect(target, box, pattern, 0xF0);
  }
  if (run.mask.isNull()) {
    paint_system(target, run, box, pf_dc_value(image, dc->text_colour));
    return box;
  }
  pf_raster_pattern_solid(&pattern, pf_dc_value(image, dc->text_colour));
  pf_raster_pattern_prepare(&pattern, box.width());
  std::vector<PF_SPAN> ink;
  for (int r = 0; r < run.mask.height(); r++) {
    int y_row = y + r;
    if (y_row < 0 || y_row >= image.height()) continue;
    const uchar *row = run.mask.constScanLine(r);
    int width = run.x.back();
    for (int i = 0; i < width;) {
      while (i < width && !row[i]) i++;
      int start = i;
      while (i < width && row[i]) i++;
      if (i > start) ink.push_back(PF_SPAN{y_row, x + start, x + i});
    }
  }
  pf_raster_spans(target, ink, pattern, 0xF0);
  return box;
}

struct TextCall {
  PF_DC_RECORD *dc = nullptr;
  const PF_REALISED_FONT *font = nullptr;
};

bool begin(PF_HDC hdc, const char *caller, TextCall *call) {
  call->dc = pf_dc_of(hdc, caller);
  if (!call->dc) return false;
  call->font = pf_font_realise(call->dc->font, caller);
  return call->font != nullptr;
}

int clamp_count(const char *text, int count) {
  if (!text) return 0;
  if (count < 0) count = (int)strnlen(text, MAX_TEXT);
  return std::min(count, MAX_TEXT);
}

}  // namespace

PF_BOOL pf_text_out(PF_HDC hdc, int x, int y, const char *text, int count) {
  TextCall call;
  if (!begin(hdc, "TextOut", &call) || (!text && count > 0)) return 0;
  count = std::min(std::max(count, 0), MAX_TEXT);
  PF_RASTER_TARGET target;
  if (count == 0 || !pf_dc_target(call.dc, &target)) return 1;
  TextRun run;
  render(*call.font, text, count, *target.image, &run);
  pf_dc_changed(call.dc, paint_run(call.dc, &target, run, x, y) & target.image->rect());
  return 1;
}

PF_BOOL pf_get_text_extent_point32(PF_HDC hdc, const char *text, int count, PF_SIZE *size) {
  TextCall call;
  if (!begin(hdc, "GetTextExtentPoint32", &call) || !size || (!text && count > 0)) return 0;
  count = std::min(std::max(count, 0), MAX_TEXT);
  int width = 0;
  if (call.font->system_face) {
    width = count * PF_SYSFACE_CELL_TABLE[call.font->cell].width;
  } else if (count > 0) {
    QFontMetrics metrics(call.font->qt_font);
    for (QChar character : qt_text(*call.font, text, count)) width += metrics.horizontalAdvance(character);
  }
  size->cx = width;
  size->cy = call.font->metrics.tmHeight;
  return 1;
}

int pf_draw_text(PF_HDC hdc, const char *text, int count, PF_RECT *rect, unsigned format) {
  TextCall call;
  if (!begin(hdc, "DrawText", &call) || !rect || !text) return 0;
  count = clamp_count(text, count);
  // Lines of the text after '&' processing, each with the position of its underline.
  struct Line {
    std::string text;
    int underline = -1;
  };
  std::vector<Line> lines(1);
  bool single = (format & PF_DT_SINGLELINE) != 0, prefix = !(format & PF_DT_NOPREFIX);
  for (int i = 0; i < count; i++) {
    char c = text[i];
    if (!single && (c == '\r' || c == '\n')) {
      if (c == '\r' && i + 1 < count && text[i + 1] == '\n') i++;
      lines.emplace_back();
      continue;
    }
    if (prefix && c == '&') {
      if (i + 1 >= count) continue;
      c = text[++i];
      if (c != '&') lines.back().underline = (int)lines.back().text.size();
    }
    lines.back().text.push_back(c);
  }
  int line_height = call.font->metrics.tmHeight;
  int total = line_height * (int)lines.size();
  int top = rect->top;
  if (format & PF_DT_BOTTOM)
    top = rect->bottom - total;
  else if (format & PF_DT_VCENTER)
    top = rect->top + (rect->bottom - rect->top - total) / 2;
  PF_RASTER_TARGET target;
  if (pf_dc_target(call.dc, &target)) {
    if (!(format & PF_DT_NOCLIP)) {
      QRect box(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top);
      std::vector<QRect> inside;
      for (const QRect &clip : target.clip)
        if (!(clip & box).isEmpty()) inside.push_back(clip & box);
      target.clip = inside;
    }
    QRect changed;
    PF_RASTER_PATTERN ink;
    pf_raster_pattern_solid(&ink, pf_dc_value(*target.image, call.dc->text_colour));
    for (size_t n = 0; n < lines.size() && !target.clip.empty(); n++) {
      const Line &line = lines[n];
      TextRun run;
      render(*call.font, line.text.data(), (int)line.text.size(), *target.image, &run);
      int width = run.x.back(), y = top + (int)n * line_height, x = rect->left;
      if (format & PF_DT_CENTER)
        x = rect->left + (rect->right - rect->left - width) / 2;
      else if (format & PF_DT_RIGHT)
        x = rect->right - width;
      changed |= paint_run(call.dc, &target, run, x, y);
      if (line.underline >= 0 && line.underline + 1 < (int)run.x.size()) {
        int x0 = x + run.x[line.underline], x1 = x + run.x[line.underline + 1];
        pf_raster_pattern_prepare(&ink, x1 - x0);
        pf_raster_span(&target, y + run.underline_row, x0, x1, ink, 0xF0);
      }
    }
    pf_dc_changed(call.dc, changed & target.image->rect());
  }
  return (format & (PF_DT_BOTTOM | PF_DT_VCENTER)) ? top - rect->top + total : total;
}
