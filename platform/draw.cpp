// Pens and brushes on the raster engine. Lines step by the midpoint rule; shapes are rows of
// spans computed here (symmetric by construction), framed by the pixels a pen's width of
// erosion removes; only wide lines take their mask from Qt's stroker.
#include "platform/draw.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "platform/dc.h"
#include "platform/raster.h"
#include "support/log.h"

namespace {

const double PI = 3.14159265358979323846;

// Dash patterns of one-pixel styled pens: lengths of on and off runs, on first.
struct DashPattern {
  int style;
  int count;
  int runs[6];
};
// clang-format off
const DashPattern DASHES[] = {
    {PF_PS_DASH, 2, {18, 6}},
    {PF_PS_DOT, 2, {3, 3}},
    {PF_PS_DASHDOT, 4, {9, 6, 3, 6}},
    {PF_PS_DASHDOTDOT, 6, {9, 3, 3, 3, 3, 3}},
};
// clang-format on

const DashPattern *dash_of(int style) {
  for (const DashPattern &dash : DASHES)
    if (dash.style == style) return &dash;
  return nullptr;
}

bool dash_on(const DashPattern &dash, int step) {
  int total = 0;
  for (int i = 0; i < dash.count; i++) total += dash.runs[i];
  step %= total;
  for (int i = 0; i < dash.count; i++) {
    if (step < dash.runs[i]) return (i & 1) == 0;
    step -= dash.runs[i];
  }
  return true;
}

// Every pixel from (x1, y1) towards (x2, y2), the last one left out. Ties of the midpoint
// test stay on the row (or column) the line comes from.
template <typename VISIT>
void step_line(int x1, int y1, int x2, int y2, VISIT visit) {
  int dx = std::abs(x2 - x1), dy = std::abs(y2 - y1);
  int sx = x2 >= x1 ? 1 : -1, sy = y2 >= y1 ? 1 : -1;
  int x = x1, y = y1;
  if (dx >= dy) {
    long long error = 2LL * dy - dx;
    for (int i = 0; i < dx; i++) {
      visit(x, y);
      if (error > 0) {
        y += sy;
        error -= 2LL * dx;
      }
      error += 2LL * dy;
      x += sx;
    }
  } else {
    long long error = 2LL * dx - dy;
    for (int i = 0; i < dy; i++) {
      visit(x, y);
      if (error > 0) {
        x += sx;
        error -= 2LL * dy;
      }
      error += 2LL * dx;
      y += sy;
    }
  }
}

// The drawing state of one operation: target, pen and brush as patterns, mix mode.
struct Painter {
  PF_DC_RECORD *dc = nullptr;
  PF_RASTER_TARGET target;
  bool ready = false;
  uint8_t index = 0xCC;
  bool has_pen = false;
  int pen_style = PF_PS_SOLID;
  int pen_width = 1;
  PF_RASTER_PATTERN pen;
  bool has_brush = false;
  PF_RASTER_PATTERN brush;
  QRect changed;

  Painter(PF_HDC hdc, const char *caller) {
    dc = pf_dc_of(hdc, caller);
    if (!dc) return;
    ready = true;
    if (!pf_dc_target(dc, &target)) return;
    index = pf_raster_rop2_index(dc->rop2);
    if (PF_PEN_RECORD *record = pf_pen_of(dc->pen, caller)) {
      pen_style = record->style;
      pen_width = record->width;
      has_pen = pen_style != PF_PS_NULL;
      pf_raster_pattern_solid(&pen, pf_dc_value(*target.image, record->colour));
      pf_raster_pattern_prepare(&pen, target.image->width());
    }
    has_brush = pf_dc_brush_pattern(dc, *target.image, dc->brush, &brush);
    if (has_brush) pf_raster_pattern_prepare(&brush, target.image->width());
  }
  ~Painter() {
    if (dc) pf_dc_changed(dc, changed & (target.image ? target.image->rect() : QRect()));
  }
  bool drawing() const { return ready && !target.clip.empty(); }

  void spans(const std::vector<PF_SPAN> &list, const PF_RASTER_PATTERN &pattern) {
    pf_raster_spans(&target, list, pattern, index);
    changed |= pf_raster_spans_bounds(list);
  }
  void pixel(int x, int y) {
    pf_raster_span(&target, y, x, x + 1, pen, index);
    changed |= QRect(x, y, 1, 1);
  }

  // One-pixel line with the pen's dash pattern, continuing at the context's dash position.
  void thin_line(int x1, int y1, int x2, int y2) {
    const DashPattern *dash = pen_width == 1 ? dash_of(pen_style) : nullptr;
    step_line(x1, y1, x2, y2, [&](int x, int y) {
      if (!dash || dash_on(*dash, dc->style_step)) pixel(x, y);
      dc->style_step++;
    });
  }

  void lines(const PF_POINT *points, int count, bool closed) {
    if (!has_pen || count < 1) return;
    if (pen_width > 1) {
      wide_lines(points, count, closed);
      return;
    }
    for (int i = 0; i + 1 < count; i++) thin_line(points[i].x, points[i].y, points[i + 1].x, points[i + 1].y);
    if (closed && count > 1) thin_line(points[count - 1].x, points[count - 1].y, points[0].x, points[0].y);
  }

  // A wide pen: the stroke with round ends and joins, as Qt's stroker outlines it.
  void wide_lines(const PF_POINT *points, int count, bool closed) {
    QPainterPath path;
    path.moveTo(points[0].x + 0.5, points[0].y + 0.5);
    for (int i = 1; i < count; i++) path.lineTo(points[i].x + 0.5, points[i].y + 0.5);
    if (closed) path.closeSubpath();
    QPainterPathStroker stroker;
    stroker.setWidth(pen_width);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    QPainterPath outline = stroker.createStroke(path);
    if (count == 1) outline.addEllipse(QPointF(points[0].x + 0.5, points[0].y + 0.5), pen_width / 2.0, pen_width / 2.0);
    spans(mask_spans(outline), pen);
  }

  // The pixels whose centres a path covers, within the image.
  std::vector<PF_SPAN> mask_spans(const QPainterPath &outline) {
    std::vector<PF_SPAN> list;
    QRect box = outline.boundingRect().toAlignedRect().adjusted(-1, -1, 1, 1) & target.image->rect();
    if (box.isEmpty()) return list;
    QImage mask(box.size(), QImage::Format_Grayscale8);
    if (mask.isNull()) return list;
    mask.fill(0);
    QPainter painter(&mask);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.translate(-box.left(), -box.top());
    painter.fillPath(outline, Qt::white);
    painter.end();
    for (int y = 0; y < box.height(); y++) {
      const uchar *row = mask.constScanLine(y);
      int x = 0;
      while (x < box.width()) {
        while (x < box.width() && !row[x]) x++;
        int start = x;
        while (x < box.width() && row[x]) x++;
        if (x > start) list.push_back(PF_SPAN{box.top() + y, box.left() + start, box.left() + x});
      }
    }
    return list;
  }
};

// A shape given row by row: row j of the box (0 <= j < height) covers [x0, x1) relative to
// the box's left edge; an empty row has x0 >= x1.
typedef std::function<void(int row, int *x0, int *x1)> ROWS;

// Ellipse rows: the pixels whose centres lie inside the ellipse inscribed in the box. Each
// row is computed for the upper half and mirrored, and each span is centred, so the shape
// is symmetric in both axes.
void ellipse_row(int width, int height, int row, int *x0, int *x1) {
  int upper = std::min(row, height - 1 - row);
  double half_height = height / 2.0, half_width = width / 2.0;
  double ratio = (upper + 0.5 - half_height) / half_height;
  double rest = 1.0 - ratio * ratio;
  if (rest < 0 || width <= 0 || height <= 0) {
    *x0 = 0;
    *x1 = 0;
    return;
  }
  double half = half_width * std::sqrt(rest);
  int left = (int)std::ceil(half_width - half - 0.5 - 1e-9);
  if (left < 0) left = 0;
  *x0 = left;
  *x1 = width - left;
}

// Rounded rectangle rows: the corner ellipse's rows in the corner bands, full rows between.
void round_rect_row(int width, int height, int corner_width, int corner_height, int row, int *x0, int *x1) {
  int upper = std::min(row, height - 1 - row);
  *x0 = 0;
  *x1 = width;
  if (corner_width < 2 || corner_height < 2 || upper > (corner_height - 1) / 2) return;
  int left, right;
  ellipse_row(corner_width, corner_height, upper, &left, &right);
  if (left >= right) {
    *x1 = 0;
    return;
  }
  *x0 = left;
  *x1 = width - left;
}

// Draws a row-convex shape over the box: the pen frames it with the pixels that an erosion by
// the pen's width removes, the brush fills the rest. Without a pen the brush fills the shape
// made for the box less its last row and column.
void draw_shape(Painter &painter, const QRect &box, const ROWS &rows, const ROWS &rows_without_pen,
                const std::function<bool(int x, int y)> &keep = nullptr) {
  if (!painter.drawing() || box.isEmpty()) return;
  QRect visible = box & painter.target.image->rect();
  if (visible.isEmpty()) return;
  const ROWS &shape = painter.has_pen ? rows : rows_without_pen;
  int width = painter.has_pen ? std::max(painter.pen_width, 1) : 0;
  auto row_span = [&](int j, int *x0, int *x1) {
    if (j < 0 || j >= box.height()) {
      *x0 = 0;
      *x1 = 0;
      return;
    }
    shape(j, x0, x1);
  };
  std::vector<PF_SPAN> frame, inside;
  auto add = [&](std::vector<PF_SPAN> &list, int y, int x0, int x1) {
    if (x0 >= x1) return;
    if (!keep) {
      list.push_back(PF_SPAN{y, box.left() + x0, box.left() + x1});
      return;
    }
    // A sector keeps only the pixels in its sweep.
    for (int x = x0; x < x1; x++)
      if (keep(box.left() + x, y)) list.push_back(PF_SPAN{y, box.left() + x, box.left() + x + 1});
  };
  for (int y = visible.top(); y <= visible.bottom(); y++) {
    int j = y - box.top();
    int x0, x1;
    row_span(j, &x0, &x1);
    if (x0 >= x1) continue;
    // Erosion by the diamond of the pen's width: a pixel stays inside when every pixel within
    // that many 4-neighbour steps belongs to the shape.
    int in0 = x0, in1 = x1;
    for (int k = -width; k <= width && in0 < in1; k++) {
      int reach = width - std::abs(k), n0, n1;
      row_span(j + k, &n0, &n1);
      if (n0 >= n1) {
        in0 = in1;
        break;
      }
      in0 = std::max(in0, n0 + reach);
      in1 = std::min(in1, n1 - reach);
    }
    if (in0 >= in1) {
      add(frame, y, x0, x1);
      continue;
    }
    add(frame, y, x0, in0);
    add(inside, y, in0, in1);
    add(frame, y, in1, x1);
  }
  if (painter.has_brush) painter.spans(inside, painter.brush);
  if (painter.has_pen) painter.spans(frame, painter.pen);
}

QRect box_of(int left, int top, int right, int bottom) {
  int l = std::min(left, right), r = std::max(left, right);
  int t = std::min(top, bottom), b = std::max(top, bottom);
  return QRect(l, t, r - l, b - t);
}

// Angles measured counterclockwise on the screen (y grows downwards).
double angle_at(double cx, double cy, double x, double y) {
  double a = std::atan2(cy - y, x - cx);
  return a < 0 ? a + 2 * PI : a;
}

bool in_sweep(double start, double end, double angle) {
  double sweep = std::fmod(end - start + 4 * PI, 2 * PI);
  if (sweep == 0) return true;  // the same ray: the whole ellipse
  return std::fmod(angle - start + 4 * PI, 2 * PI) <= sweep;
}

PF_BOOL arc_or_pie(PF_HDC hdc, int left, int top, int right, int bottom, int xs, int ys, int xe, int ye, bool pie,
                   const char *caller) {
  Painter painter(hdc, caller);
  if (!painter.ready) return 0;
  QRect box = box_of(left, top, right, bottom);
  double cx = box.left() + box.width() / 2.0, cy = box.top() + box.height() / 2.0;
  double start = angle_at(cx, cy, xs, ys), end = angle_at(cx, cy, xe, ye);
  auto keep = [&](int x, int y) { return in_sweep(start, end, angle_at(cx, cy, x + 0.5, y + 0.5)); };
  ROWS rows = [&](int j, int *x0, int *x1) { ellipse_row(box.width(), box.height(), j, x0, x1); };
  if (!pie) {
    // Only the frame: an arc never fills.
    painter.has_brush = false;
    draw_shape(painter, box, rows, rows, keep);
    return 1;
  }
  draw_shape(painter, box, rows, rows, keep);
  // The two radii from the centre to where the rays leave the ellipse.
  if (painter.has_pen && painter.drawing()) {
    int centre_x = box.left() + (box.width() - 1) / 2, centre_y = box.top() + (box.height() - 1) / 2;
    for (double angle : {start, end}) {
      int x = (int)std::lround(cx - 0.5 + (box.width() - 1) / 2.0 * std::cos(angle));
      int y = (int)std::lround(cy - 0.5 - (box.height() - 1) / 2.0 * std::sin(angle));
      painter.thin_line(centre_x, centre_y, x, y);
    }
  }
  return 1;
}

}  // namespace

PF_COLORREF pf_set_pixel(PF_HDC hdc, int x, int y, PF_COLORREF colour) {
  PF_DC_RECORD *dc = pf_dc_of(hdc, "SetPixel");
  PF_RASTER_TARGET target;
  if (!dc || !pf_dc_target(dc, &target) || !pf_raster_in_clip(target, x, y)) return PF_CLR_INVALID;
  PF_RASTER_PATTERN pattern;
  pf_raster_pattern_solid(&pattern, pf_dc_value(*target.image, colour));
  pf_raster_pattern_prepare(&pattern, 1);
  pf_raster_span(&target, y, x, x + 1, pattern, 0xF0);  // a set pixel ignores the mix mode
  pf_dc_changed(dc, QRect(x, y, 1, 1));
  return pf_get_pixel(hdc, x, y);
}

PF_COLORREF pf_get_pixel(PF_HDC hdc, int x, int y) {
  PF_DC_RECORD *dc = pf_dc_of(hdc, "GetPixel");
  PF_RASTER_TARGET target;
  if (!dc || !pf_dc_target(dc, &target) || !pf_raster_in_clip(target, x, y)) return PF_CLR_INVALID;
  const QImage &image = *target.image;
  if (pf_raster_is_mono(image)) return (image.constScanLine(y)[x >> 3] & (0x80 >> (x & 7))) ? 0xFFFFFF : 0;
  return pf_pixel_colour(((const uint32_t *)image.constScanLine(y))[x]);
}

PF_BOOL pf_move_to_ex(PF_HDC hdc, int x, int y, PF_POINT *previous) {
  PF_DC_RECORD *dc = pf_dc_of(hdc, "MoveToEx");
  if (!dc) return 0;
  if (previous) *previous = dc->position;
  dc->position = PF_POINT{x, y};
  dc->style_step = 0;
  return 1;
}

PF_BOOL pf_line_to(PF_HDC hdc, int x, int y) {
  Painter painter(hdc, "LineTo");
  if (!painter.ready) return 0;
  PF_POINT points[2] = {painter.dc->position, PF_POINT{x, y}};
  if (painter.drawing()) painter.lines(points, 2, false);
  painter.dc->position = points[1];
  return 1;
}

PF_BOOL pf_polyline(PF_HDC hdc, const PF_POINT *points, int count) {
  Painter painter(hdc, "Polyline");
  if (!painter.ready || !points || count < 2) return 0;
  painter.dc->style_step = 0;
  if (painter.drawing()) painter.lines(points, count, false);
  return 1;
}

PF_BOOL pf_line_dda(int x1, int y1, int x2, int y2, PF_LINEDDAPROC callback, PF_LPARAM data) {
  if (!callback) return 0;
  step_line(x1, y1, x2, y2, [&](int x, int y) { callback(x, y, data); });
  return 1;
}

PF_BOOL pf_polygon(PF_HDC hdc, const PF_POINT *points, int count) {
  Painter painter(hdc, "Polygon");
  if (!painter.ready || !points || count < 2) return 0;
  painter.dc->style_step = 0;
  if (!painter.drawing()) return 1;
  if (painter.has_brush) {
    // Alternate rule with the points at pixel centres: a pixel is inside when a ray from it
    // crosses the outline an odd number of times; pixels on a right or lower edge are not
    // (the pen's frame covers those).
    int top = points[0].y, bottom = points[0].y;
    for (int i = 1; i < count; i++) {
      top = std::min(top, points[i].y);
      bottom = std::max(bottom, points[i].y);
    }
    QRect image = painter.target.image->rect();
    top = std::max(top, image.top());
    bottom = std::min(bottom, image.bottom());
    std::vector<PF_SPAN> inside;
    std::vector<double> crossings;
    for (int y = top; y <= bottom; y++) {
      crossings.clear();
      for (int i = 0; i < count; i++) {
        const PF_POINT &a = points[i], &b = points[(i + 1) % count];
        if ((a.y <= y) == (b.y <= y)) continue;
        crossings.push_back(a.x + (y - a.y) * (double)(b.x - a.x) / (double)(b.y - a.y));
      }
      std::sort(crossings.begin(), crossings.end());
      for (size_t i = 0; i + 1 < crossings.size(); i += 2) {
        int x0 = (int)std::ceil(crossings[i]), x1 = (int)std::ceil(crossings[i + 1]);
        x0 = std::max(x0, image.left());
        x1 = std::min(x1, image.right() + 1);
        if (x0 < x1) inside.push_back(PF_SPAN{y, x0, x1});
      }
    }
    painter.spans(inside, painter.brush);
  }
  painter.lines(points, count, true);
  return 1;
}

PF_BOOL pf_rectangle(PF_HDC hdc, int left, int top, int right, int bottom) {
  Painter painter(hdc, "Rectangle");
  if (!painter.ready) return 0;
  QRect box = box_of(left, top, right, bottom);
  ROWS rows = [&](int, int *x0, int *x1) {
    *x0 = 0;
    *x1 = box.width();
  };
  ROWS smaller = [&](int j, int *x0, int *x1) {
    *x0 = 0;
    *x1 = j < box.height() - 1 ? box.width() - 1 : 0;
  };
  if (painter.has_pen && painter.pen_width == 1 && dash_of(painter.pen_style)) {
    // A styled frame runs its dashes round the corners: fill inside, then the four edges.
    bool pen = painter.has_pen;
    painter.has_pen = false;
    ROWS inner = [&](int j, int *x0, int *x1) {
      bool edge = j == 0 || j >= box.height() - 1;
      *x0 = 1;
      *x1 = edge ? 0 : box.width() - 1;
    };
    draw_shape(painter, box, inner, inner);
    painter.has_pen = pen;
    if (box.width() > 0 && box.height() > 0 && painter.drawing()) {
      int l = box.left(), t = box.top(), r = box.right(), b = box.bottom();
      PF_POINT frame[5] = {{l, t}, {r, t}, {r, b}, {l, b}, {l, t}};
      painter.dc->style_step = 0;
      painter.lines(frame, 5, false);
    }
    return 1;
  }
  draw_shape(painter, box, rows, smaller);
  return 1;
}

PF_BOOL pf_ellipse(PF_HDC hdc, int left, int top, int right, int bottom) {
  Painter painter(hdc, "Ellipse");
  if (!painter.ready) return 0;
  QRect box = box_of(left, top, right, bottom);
  ROWS rows = [&](int j, int *x0, int *x1) { ellipse_row(box.width(), box.height(), j, x0, x1); };
  ROWS smaller = [&](int j, int *x0, int *x1) { ellipse_row(box.width() - 1, box.height() - 1, j, x0, x1); };
  draw_shape(painter, box, rows, smaller);
  return 1;
}

PF_BOOL pf_round_rect(PF_HDC hdc, int left, int top, int right, int bottom, int corner_width, int corner_height) {
  Painter painter(hdc, "RoundRect");
  if (!painter.ready) return 0;
  QRect box = box_of(left, top, right, bottom);
  int cw = std::min(std::abs(corner_width), box.width());
  int ch = std::min(std::abs(corner_height), box.height());
  ROWS rows = [&](int j, int *x0, int *x1) { round_rect_row(box.width(), box.height(), cw, ch, j, x0, x1); };
  ROWS smaller = [&](int j, int *x0, int *x1) { round_rect_row(box.width() - 1, box.height() - 1, cw, ch, j, x0, x1); };
  draw_shape(painter, box, rows, smaller);
  return 1;
}

PF_BOOL pf_arc(PF_HDC hdc, int left, int top, int right, int bottom, int x_start, int y_start, int x_end, int y_end) {
  return arc_or_pie(hdc, left, top, right, bottom, x_start, y_start, x_end, y_end, false, "Arc");
}

PF_BOOL pf_pie(PF_HDC hdc, int left, int top, int right, int bottom, int x_start, int y_start, int x_end, int y_end) {
  return arc_or_pie(hdc, left, top, right, bottom, x_start, y_start, x_end, y_end, true, "Pie");
}

int pf_fill_rect(PF_HDC hdc, const PF_RECT *rect, PF_HBRUSH brush) {
  PF_DC_RECORD *dc = pf_dc_of(hdc, "FillRect");
  if (!dc || !rect) return 0;
  PF_RASTER_TARGET target;
  if (!pf_dc_target(dc, &target)) return 1;
  PF_RASTER_PATTERN pattern;
  if (!pf_dc_brush_pattern(dc, *target.image, brush, &pattern))
    return pf_handle_kind(pf_handle_value(brush)) == PF_KIND_BRUSH;  // a null brush paints nothing
  if (rect->right <= rect->left || rect->bottom <= rect->top) return 1;
  QRect area = QRect(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top) & target.image->rect();
  pf_raster_pattern_prepare(&pattern, area.width());
  pf_raster_rect(&target, area, pattern, 0xF0);
  pf_dc_changed(dc, area);
  return 1;
}

PF_BOOL pf_invert_rect(PF_HDC hdc, const PF_RECT *rect) {
  PF_DC_RECORD *dc = pf_dc_of(hdc, "InvertRect");
  if (!dc || !rect) return 0;
  PF_RASTER_TARGET target;
  if (!pf_dc_target(dc, &target) || rect->right <= rect->left || rect->bottom <= rect->top) return 1;
  QRect area = QRect(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top) & target.image->rect();
  PF_RASTER_PATTERN none;
  pf_raster_pattern_solid(&none, 0);
  pf_raster_pattern_prepare(&none, area.width());
  pf_raster_rect(&target, area, none, 0x55);  // not destination
  pf_dc_changed(dc, area);
  return 1;
}

PF_BOOL pf_draw_focus_rect(PF_HDC hdc, const PF_RECT *rect) {
  PF_DC_RECORD *dc = pf_dc_of(hdc, "DrawFocusRect");
  if (!dc || !rect) return 0;
  PF_RASTER_TARGET target;
  if (!pf_dc_target(dc, &target) || rect->right <= rect->left || rect->bottom <= rect->top) return 1;
  int l = rect->left, t = rect->top, r = rect->right - 1, b = rect->bottom - 1;
  // Each edge pixel once, on the even squares of a checkerboard fixed to the image.
  PF_RASTER_PATTERN none;
  pf_raster_pattern_solid(&none, 0);
  pf_raster_pattern_prepare(&none, 1);
  auto dot = [&](int x, int y) {
    if (((x + y) & 1) == 0 && pf_raster_in_clip(target, x, y)) pf_raster_span(&target, y, x, x + 1, none, 0x55);
  };
  for (int x = l; x <= r; x++) {
    dot(x, t);
    if (b != t) dot(x, b);
  }
  for (int y = t + 1; y < b; y++) {
    dot(l, y);
    if (r != l) dot(r, y);
  }
  pf_dc_changed(dc, QRect(l, t, r - l + 1, b - t + 1));
  return 1;
}
