// Menus of windows, and the parts of a window this side of the layer keeps by handle.
#include "platform/window_menu.h"

#include "platform/caret.h"
#include "platform/menu.h"
#include "platform/message.h"
#include "platform/provider.h"
#include "platform/window_internal.h"
#include "platform/window_scroll.h"
#include "support/log.h"

namespace {

bool tracking = false;

}  // namespace

bool pf_menu_command_enabled(PF_HMENU menu, PF_UINT id) {
  if (!pf_is_menu(menu)) return false;
  PF_UINT state = pf_get_menu_state(menu, id, PF_MF_BYCOMMAND);
  return state != PF_MENU_NONE && !(state & (PF_MF_GRAYED | PF_MF_DISABLED | PF_MF_SEPARATOR | PF_MF_POPUP));
}

PF_UINT pf_track_popup_menu(PF_HMENU menu, PF_UINT flags, int x, int y, int, PF_HWND hwnd, const PF_RECT *) {
  if (!pf_is_menu(menu) || pf_menu_is_bar(menu)) {
    log_printf(LOG_TRACE, "TrackPopupMenu: not a popup menu");
    pf_set_last_error(PF_ERROR_INVALID_MENU_HANDLE);
    return 0;
  }
  if (!pfw_get(hwnd, "TrackPopupMenu")) return 0;
  // One menu at a time, as the window system allows.
  if (tracking) {
    pf_set_last_error(PF_ERROR_ACCESS_DENIED);
    return 0;
  }
  tracking = true;
  PF_UINT id = (PF_UINT)pf_provider()->popup_menu(menu, flags, x, y, hwnd);
  tracking = false;
  if (id && !pf_menu_command_enabled(menu, id)) id = 0;
  if (flags & PF_TPM_RETURNCMD) return id;
  if (id && pfw_live(hwnd)) pf_post_message(hwnd, PF_WM_COMMAND, id, 0);
  return 1;
}

PF_BOOL pf_draw_menu_bar(PF_HWND hwnd) {
  PfWindow *w = pfw_get(hwnd, "DrawMenuBar");
  if (!w) return 0;
  pfw_notify(w, PF_WINDOW_FRAME);
  return 1;
}

int pf_menu_command(PF_HWND hwnd, PF_UINT id) {
  PfWindow *w = pfw_get(hwnd, "menu command");
  // Greyed items cannot be chosen; a disabled window takes no input, its menu bar included.
  if (!w || !pfw_takes_input(w) || !pf_menu_command_enabled(w->menu, id)) return 0;
  return pf_post_message(hwnd, PF_WM_COMMAND, id, 0);
}

int pf_menu_bar_mnemonic(PF_HWND hwnd, int character) {
  PfWindow *w = pfw_get(hwnd, "menu mnemonic");
  if (!w || !pf_is_menu(w->menu) || !pfw_takes_input(w)) return 0;
  auto upper = [](int c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; };
  int count = pf_get_menu_item_count(w->menu);
  for (int position = 0; position < count; position++) {
    PF_UINT state = pf_get_menu_state(w->menu, (PF_UINT)position, PF_MF_BYPOSITION);
    if (state == PF_MENU_NONE || (state & (PF_MF_GRAYED | PF_MF_DISABLED))) continue;
    char text[128] = "";
    pf_get_menu_string(w->menu, (PF_UINT)position, text, (int)sizeof text, PF_MF_BYPOSITION);
    for (const char *c = text; *c; c++) {
      if (*c != '&') continue;
      if (c[1] == '&') {  // "&&" is an '&' that shows
        c++;
        continue;
      }
      if (c[1] && upper((uint8_t)c[1]) == upper(character & 0xFF))
        return pf_provider()->menu_bar_open(hwnd, position) ? 1 : 0;
      break;
    }
  }
  return 0;
}

void pfx_forget_window(PfWindow *w) {
  // A menu bar destroyed by its program before is only a stale handle here; checking first
  // keeps that quiet.
  if (w->menu && !pfw_is_child(w) && pf_is_menu(w->menu)) pf_destroy_menu(w->menu);
  w->menu = nullptr;
  pf_scroll_forget_window(w->hwnd);
  pf_caret_forget_window(w->hwnd);
}
