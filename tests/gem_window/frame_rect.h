// The frame's outer rectangle on the screen as a GRECT, and rectangles as text for the messages
// of failed comparisons ("x,y wxh"): the tests of where the frame stands share them.
#pragma once

#include <string>

#include "gem/window/win_layer.h"
#include "platform/window_pos.h"
#include "support/gem_types.h"

inline GRECT frame_rect() {
  PF_RECT r = {0, 0, 0, 0};
  pf_get_window_rect(win_layer.frame, &r);
  return {(int16_t)r.left, (int16_t)r.top, (int16_t)(r.right - r.left), (int16_t)(r.bottom - r.top)};
}

inline std::string rect_text(const GRECT &r) {
  return std::to_string(r.g_x) + "," + std::to_string(r.g_y) + " " + std::to_string(r.g_w) + "x" +
         std::to_string(r.g_h);
}
