// What the window layer keeps for the whole program: the frame, the MDI client and the
// desktop window with the client's own procedure, whether the minimised frame counts as an
// open window, and the desktop mode (0 the desktop fills the MDI client behind the children,
// 100 the desktop is an MDI child of its own).
#pragma once

#include <cstdint>

#include "platform/window.h"

struct WIN_LAYER {
  PF_HWND frame;
  PF_HWND client;
  PF_HWND desktop;
  PF_WNDPROC client_proc;  // the MDI client's procedure before the subclass
  int16_t frame_min_counted;
  int16_t desktop_mode;
  int16_t frame_shown;  // the frame was laid out and shown when the desktop first opened
};

extern WIN_LAYER win_layer;

// The marker in window long 0 of a window that carries a record in window long 4.
enum : int32_t { WIN_BINDING_MARK = 154711 };
