// The default window procedure: what a window does with a message its own procedure passes on.
#include <algorithm>
#include <cstring>

#include "platform/keys.h"
#include "platform/mdi.h"
#include "platform/window.h"
#include "platform/window_focus.h"
#include "platform/window_internal.h"
#include "platform/window_menu.h"
#include "platform/window_pos.h"

namespace {

PF_LRESULT system_command(PF_HWND hwnd, PfWindow *w, PF_WPARAM command, PF_LPARAM lParam) {
  switch (command & 0xFFF0) {
    case PF_SC_CLOSE: pfw_send(w, PF_WM_CLOSE, 0, 0); break;
    // Alt and a key: the title of the menu bar with that mnemonic opens.
    case PF_SC_KEYMENU: pf_menu_bar_mnemonic(hwnd, (int)lParam); break;
    case PF_SC_MINIMIZE: pf_show_window(hwnd, PF_SW_MINIMIZE); break;
    case PF_SC_MAXIMIZE: pf_show_window(hwnd, PF_SW_MAXIMIZE); break;
    case PF_SC_RESTORE: pf_show_window(hwnd, PF_SW_RESTORE); break;
    default: break;  // the other menus (keyboard and mouse) belong to the menu module
  }
  return 0;
}

PF_LRESULT caption_button(PfWindow *w, PF_WPARAM hit) {
  switch (hit) {
    case PF_HTCLOSE: return pfw_send(w, PF_WM_SYSCOMMAND, PF_SC_CLOSE, 0);
    case PF_HTMINBUTTON: return pfw_send(w, PF_WM_SYSCOMMAND, PF_SC_MINIMIZE, 0);
    case PF_HTMAXBUTTON:
      return pfw_send(w, PF_WM_SYSCOMMAND, (w->style & PF_WS_MAXIMIZE) ? PF_SC_RESTORE : PF_SC_MAXIMIZE, 0);
    default: return 0;
  }
}

}  // namespace

PF_LRESULT pf_def_window_proc(PF_HWND hwnd, PF_UINT message, PF_WPARAM wParam, PF_LPARAM lParam) {
  PfWindow *w = pfw_get(hwnd, "DefWindowProc");
  if (!w) return 0;
  switch (message) {
    case PF_WM_NCCREATE: {
      const PF_CREATESTRUCT *create = (const PF_CREATESTRUCT *)lParam;
      if (create && (uintptr_t)create->lpszName >= 0x10000) w->text = create->lpszName;
      return 1;
    }
    case PF_WM_SETTEXT:
      w->text = lParam ? (const char *)lParam : "";
      pfw_notify(w, PF_WINDOW_TEXT);
      return 1;
    case PF_WM_GETTEXT: {
      if (wParam == 0 || !lParam) return 0;
      size_t length = std::min(w->text.size(), (size_t)wParam - 1);
      memcpy((char *)lParam, w->text.data(), length);
      ((char *)lParam)[length] = 0;
      return (PF_LRESULT)length;
    }
    case PF_WM_GETTEXTLENGTH: return (PF_LRESULT)w->text.size();
    case PF_WM_NCHITTEST: return pfw_hit_test(w, {pf_x_of_lparam(lParam), pf_y_of_lparam(lParam)});
    case PF_WM_CLOSE: pf_destroy_window(hwnd); return 0;
    case PF_WM_PAINT: pfw_paint_default(w); return 0;
    case PF_WM_ERASEBKGND: return pfw_erase_default(w, (PF_HDC)wParam);
    case PF_WM_MOUSEACTIVATE:
      // A child asks its parent first, so a frame may decide for the windows in it.
      if (pfw_is_child(w)) {
        PF_LRESULT answer = pfw_send(w->parent, PF_WM_MOUSEACTIVATE, wParam, lParam);
        if (answer) return answer;
      }
      return PF_MA_ACTIVATE;
    case PF_WM_ACTIVATE:
      if (pf_loword(wParam) != PF_WA_INACTIVE && !(w->style & PF_WS_MINIMIZE)) pf_set_focus(hwnd);
      return 0;
    case PF_WM_WINDOWPOSCHANGED: {
      const PF_WINDOWPOS *pos = (const PF_WINDOWPOS *)lParam;
      if (!pos) return 0;
      if (!(pos->flags & PF_SWP_NOCLIENTMOVE))
        pfw_send(w, PF_WM_MOVE, 0, pf_make_lparam(w->rect.left + w->client.left, w->rect.top + w->client.top));
      if (!(w = pfw_live(hwnd))) return 0;
      if (!(pos->flags & PF_SWP_NOCLIENTSIZE) || (pos->flags & PF_SWP_STATECHANGED)) {
        PF_WPARAM kind = (w->style & PF_WS_MINIMIZE)   ? PF_SIZE_MINIMIZED
                         : (w->style & PF_WS_MAXIMIZE) ? PF_SIZE_MAXIMIZED
                                                       : PF_SIZE_RESTORED;
        pfw_send(w, PF_WM_SIZE, kind,
                 pf_make_lparam(w->client.right - w->client.left, w->client.bottom - w->client.top));
      }
      return 0;
    }
    case PF_WM_SYSCOMMAND: return system_command(hwnd, w, wParam, lParam);
    case PF_WM_NCLBUTTONDOWN: return caption_button(w, wParam);
    case PF_WM_NCLBUTTONDBLCLK:
      if (wParam == PF_HTCAPTION && (w->style & PF_WS_MAXIMIZEBOX))
        return pfw_send(w, PF_WM_SYSCOMMAND, (w->style & PF_WS_MAXIMIZE) ? PF_SC_RESTORE : PF_SC_MAXIMIZE, 0);
      return 0;
    case PF_WM_SYSCHAR:
      // The character of a key typed with Alt that no one took is a menu key of the top-level
      // window it belongs to.
      if (lParam & (1 << 29)) pfw_send(pfw_top_level(w), PF_WM_SYSCOMMAND, PF_SC_KEYMENU, (PF_LPARAM)wParam);
      return 0;
    case PF_WM_SYSKEYDOWN:
      // Alt+F4 closes the top-level window the key belongs to.
      if (wParam == PF_VK_F4 && (lParam & (1 << 29))) pfw_send(pfw_top_level(w), PF_WM_SYSCOMMAND, PF_SC_CLOSE, 0);
      return 0;
    case PF_WM_CANCELMODE:
      if (pfw_capture() && pfw_within(w, pfw_capture())) pf_release_capture();
      return 0;
    case PF_WM_MOUSEWHEEL:
    case PF_WM_MOUSEHWHEEL:
      if (pfw_is_child(w)) return pfw_send(w->parent, message, wParam, lParam);
      return 0;
    case PF_WM_QUERYENDSESSION:
    case PF_WM_QUERYOPEN: return 1;
    case PF_WM_NCACTIVATE: pfw_notify(w, PF_WINDOW_FRAME); return 1;
    default: return 0;
  }
}
