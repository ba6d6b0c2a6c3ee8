// Helpers of the platform tests: window classes of the test with the default procedure (or
// one of the test's), and short ways to make windows.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input.h"
#include "platform/keys.h"
#include "platform/mdi.h"
#include "platform/message.h"
#include "platform/testkit/kit_test.h"
#include "platform/window.h"
#include "platform/window_focus.h"
#include "platform/window_paint.h"
#include "platform/window_pos.h"
#include "platform/wndclass.h"

// Wraps class registration, window creation and rectangle queries so that a test names only the
// values it cares about. A class has to be registered under its name before a window can be made
// from that name. Classes get the default procedure unless a test passes its own. Rectangles come
// back by value, ready to compare or to print as text.
inline PF_ATOM register_test_class(const char *name, PF_WNDPROC proc = pf_def_window_proc, PF_UINT style = 0,
                                   int window_extra = 0, PF_HBRUSH background = nullptr) {
  // Zeroing first leaves the fields not set below at zero or null.
  PF_WNDCLASS wndclass = {};
  wndclass.style = style;
  wndclass.lpfnWndProc = proc;
  wndclass.cbWndExtra = window_extra;
  wndclass.hbrBackground = background;
  wndclass.lpszClassName = name;
  return pf_register_class(&wndclass);
}

// The id travels in the menu parameter, the place where a child window carries its number.
inline PF_HWND make_window(const char *class_name, uint32_t style, int x, int y, int width, int height,
                           PF_HWND parent = nullptr, const char *title = "", uint32_t ex_style = 0,
                           void *param = nullptr, intptr_t id = 0) {
  return pf_create_window_ex(ex_style, class_name, title, style, x, y, width, height, parent, (PF_HMENU)id, nullptr,
                             param);
}

inline PF_RECT window_rect(PF_HWND hwnd) {
  PF_RECT rect = {};
  pf_get_window_rect(hwnd, &rect);
  return rect;
}

inline PF_RECT client_rect(PF_HWND hwnd) {
  PF_RECT rect = {};
  pf_get_client_rect(hwnd, &rect);
  return rect;
}

inline std::string rect_text(const PF_RECT &r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
         std::to_string(r.bottom);
}

typedef std::vector<std::string> Lines;
