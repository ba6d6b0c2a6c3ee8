// Line styles, writing modes and arrow heads.
#include "gem/vdi/vdi_line.h"

#include <cmath>

namespace {

// The platform's pen styles, raster operations and background modes by their numbers.
enum { PEN_SOLID = 0, PEN_DASH = 1, PEN_DOT = 2, PEN_DASHDOT = 3, PEN_DASHDOTDOT = 4, PEN_NULL = 5 };
enum { ROP2_XORPEN = 7, ROP2_NOTXORPEN = 10, ROP2_COPYPEN = 13 };
enum { BK_TRANSPARENT = 1, BK_OPAQUE = 2 };

// clang-format off
constexpr VDI_LINE_STYLE line_styles[8] = {
    {PEN_SOLID, 0xFFFF},      {PEN_DASH, 0xFFF0}, {PEN_DOT, 0xE0E0},
    {PEN_DASHDOT, 0xFF18},    {PEN_DASH, 0xFF00}, {PEN_DASHDOTDOT, 0xF198},
    {PEN_DOT, 0xAAAA},        {PEN_NULL, 0x0000},
};
// clang-format on

constexpr double pi = 3.14159265358979323846;
constexpr double degrees = pi / 180.0;

}  // namespace

// Any style outside 0 to 7 draws as style 0, solid, so the table is never read past its ends.
VDI_LINE_STYLE vdi_line_style(int style) {
  if (style < 0 || style > 7) style = 0;
  return line_styles[style];
}

VDI_WRITE_RULE vdi_write_rule(int mode, int bg_colour) {
  if (mode == 2) return {ROP2_COPYPEN, BK_TRANSPARENT};
  // Over white the black pen has to show: NOT-XOR of black on white gives black, while plain XOR
  // with black changes nothing. Both undo themselves when drawn twice.
  if (mode == 3) return {bg_colour == 0 ? ROP2_NOTXORPEN : ROP2_XORPEN, BK_OPAQUE};
  return {ROP2_COPYPEN, BK_OPAQUE};
}

// The offsets are counted from the tip. Direction (3, 4) is about 53 degrees: the wings lie at
// (-1, -8) and (-8, -4) and the line end moves by (-5, -6).
VDI_ARROW_HEAD vdi_arrow_head(int x, int y, int dx, int dy) {
  auto head = [x, y](int ax, int ay, int bx, int by, int mx, int my) {
    VDI_ARROW_HEAD h;
    const int p[8] = {x, y, x + ax, y + ay, x + bx, y + by, x, y};
    for (int i = 0; i < 8; ++i) h.points[i] = static_cast<int16_t>(p[i]);
    h.move_x = static_cast<int16_t>(mx);
    h.move_y = static_cast<int16_t>(my);
    return h;
  };
  // The axis directions are what the angle formula gives in double precision, written out.
  if (dx == 0) return dy >= 0 ? head(3, -7, -4, -7, 0, -8) : head(-4, 6, 3, 6, 0, 8);
  if (dy == 0) return dx > 0 ? head(-7, -4, -7, 3, -8, 0) : head(6, 3, 6, -4, 8, 0);
  // The arctangent covers only the right half plane, so a leftward direction needs half a turn
  // more. dx is not 0 here, as that case has returned above.
  double a = std::atan(static_cast<double>(dy) / dx);
  if (dx < 0) a += pi;
  if (a < 0) a += 2 * pi;
  // The wings are 8 pixels long, 30 degrees to either side of straight back, and rounded down, not
  // to the nearest; the base offset below is rounded to the nearest.
  auto wing = [a](double turn, bool cosine) {
    return static_cast<int>(std::floor(8 * (cosine ? std::cos(a + turn * degrees) : std::sin(a + turn * degrees))));
  };
  auto back = [a](bool cosine) {
    double v = 8 * (cosine ? std::cos(a + 180 * degrees) : std::sin(a + 180 * degrees));
    return static_cast<int>(std::floor(v + 0.5));
  };
  return head(wing(210, true), wing(210, false), wing(150, true), wing(150, false), back(true), back(false));
}
