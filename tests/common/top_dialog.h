// A click into the dialog or popup window on top of the dialog-window stack, as a user gives
// it: a few pixels into an object of the tree the window shows (a popup's choices among them).
#pragma once

#include "gem/dialog/dlgwin.h"
#include "platform/input.h"
#include "platform/testkit/kit.h"
#include "platform/window_pos.h"
#include "resource/spec.h"

inline void click_on_top_dialog(int object) {
  const DLGWIN_SLOT &top = dlgwin_stack[dlgwin_depth - 1];
  int16_t x = 0, y = 0;
  objc_offset(top.tree, static_cast<int16_t>(object), &x, &y);
  PF_POINT origin = {0, 0};
  pf_client_to_screen(top.ws->window, &origin);
  kit_click(PF_BUTTON_LEFT, origin.x + x + 4, origin.y + y + 4);
}
