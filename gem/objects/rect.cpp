// Rectangle arithmetic of GEM: the intersection used by every redraw and clip.
#include "gem/objects/rect.h"

int rc_intersect(const GRECT *a, GRECT *b) {
  // 32-bit arithmetic: right and lower edges of 16-bit rectangles can pass 32767.
  int32_t x = a->g_x > b->g_x ? a->g_x : b->g_x;
  int32_t y = a->g_y > b->g_y ? a->g_y : b->g_y;
  int32_t ar = static_cast<int32_t>(a->g_x) + a->g_w;
  int32_t br = static_cast<int32_t>(b->g_x) + b->g_w;
  int32_t ab = static_cast<int32_t>(a->g_y) + a->g_h;
  int32_t bb = static_cast<int32_t>(b->g_y) + b->g_h;
  int32_t w = (ar < br ? ar : br) - x;
  int32_t h = (ab < bb ? ab : bb) - y;
  b->g_x = static_cast<int16_t>(x);
  b->g_y = static_cast<int16_t>(y);
  b->g_w = static_cast<int16_t>(w);
  b->g_h = static_cast<int16_t>(h);
  return w > 0 && h > 0;
}
