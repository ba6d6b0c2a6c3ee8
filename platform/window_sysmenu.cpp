// System menus of top-level windows.
#include "platform/window_sysmenu.h"

#include <map>

#include "platform/menu.h"
#include "platform/window.h"

namespace {

std::map<PF_HWND, PF_HMENU> &menus() {
  static std::map<PF_HWND, PF_HMENU> table;
  return table;
}

// Menus of windows that are gone (or menus destroyed meanwhile) are dropped.
void prune(void) {
  for (auto it = menus().begin(); it != menus().end();) {
    if (!pf_is_window(it->first) || !pf_is_menu(it->second)) {
      if (pf_is_menu(it->second)) pf_destroy_menu(it->second);
      it = menus().erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace

PF_HMENU pf_get_system_menu(PF_HWND hwnd, PF_BOOL revert) {
  prune();
  if (!pf_is_window(hwnd)) return nullptr;
  // A child window has no system menu; a free window that is popup and child at once has one.
  intptr_t style = pf_get_window_long_ptr(hwnd, PF_GWL_STYLE);
  if ((style & PF_WS_CHILD) && !(style & PF_WS_POPUP)) return nullptr;
  auto it = menus().find(hwnd);
  if (it != menus().end() && revert) {
    pf_destroy_menu(it->second);
    menus().erase(it);
    it = menus().end();
  }
  if (it != menus().end()) return it->second;
  PF_HMENU menu = pf_create_popup_menu();
  if (menu) menus()[hwnd] = menu;
  return menu;
}

PF_HMENU pf_window_system_menu(PF_HWND hwnd) {
  prune();
  auto it = menus().find(hwnd);
  return it == menus().end() ? nullptr : it->second;
}
