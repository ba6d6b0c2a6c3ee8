// Window procedures of the GEM windows.
#include "gem/window/win_proc.h"

#include "gem/vdi/osb.h"
#include "gem/window/evt_mouse.h"
#include "gem/window/frame.h"
#include "gem/window/menu_bar.h"
#include "gem/window/win_close.h"
#include "gem/window/win_open.h"
#include "gem/window/win_paint.h"
#include "gem/window/win_rect.h"
#include "gem/window/win_scroll.h"
#include "gem/window/win_upcalls.h"
#include "platform/input.h"
#include "platform/mdi.h"
#include "platform/scrollbar.h"
#include "platform/shell.h"
#include "platform/window_focus.h"
#include "platform/window_paint.h"
#include "platform/window_pos.h"
#include "platform/window_scroll.h"

namespace {

// MDI children need their own default procedure, which does the activation, maximising and menu
// work that the plain one does not know.
PF_LRESULT default_proc(PF_HWND hwnd, PF_UINT message, PF_WPARAM wParam, PF_LPARAM lParam) {
  if (win_is_mdi_child(hwnd)) return pf_def_mdi_child_proc(hwnd, message, wParam, lParam);
  return pf_def_window_proc(hwnd, message, wParam, lParam);
}

// Whether a window is one the layer keeps for itself rather than one of a record.
bool layer_window(PF_HWND hwnd) {
  return hwnd == win_layer.frame || hwnd == win_layer.client || (hwnd && hwnd == win_layer.desktop);
}

// Directions 0 and 1 are a page up and down, 2 and 3 a line up and down, 4 and 5 a page left and
// right, 6 and 7 a line left and right. For 8 (vertical) and 9 (horizontal) the count is a signed
// distance from the current offset.
void scroll(WINDOW_RECORD *record, int direction, int32_t count) {
  GRECT work;
  win_get_work(record, &work);
  win_scroll_rect(record, direction, count, &work, win_scroll_painter);
}

// Serves both moves and resizes. The kind has a meaning only when sized is set, so a move leaves
// the iconified and maximised bits alone.
void size_message(WINDOW_RECORD *record, PF_WPARAM kind, bool sized) {
  WORKSTATION *ws = record->ws;
  // The outer rectangle is saved before win_rect_sync replaces it with that of the minimised
  // window. The state test keeps a second minimise message from overwriting the saved rectangle.
  if (sized && kind == PF_SIZE_MINIMIZED && !(record->state & WIN_ST_ICONIFIED)) ws->iconified_outer = record->outer;
  win_rect_sync(record);
  if (sized) {
    if (kind == PF_SIZE_MINIMIZED) {
      record->state |= WIN_ST_ICONIFIED;
    } else if (kind == PF_SIZE_RESTORED) {
      record->state &= (uint16_t) ~(WIN_ST_ICONIFIED | WIN_ST_MAXIMISED);
    } else if (kind == PF_SIZE_MAXIMIZED) {
      record->state |= WIN_ST_MAXIMISED;
      record->state &= (uint16_t)~WIN_ST_ICONIFIED;
    }
  }
  win_work_layout(record);
  GRECT size = {0, 0, ws->work_w, ws->work_h};
  win_size_work(record, &size, sized ? 2 : 1, nullptr, nullptr);
  // The work size is taken back from the rectangle handed to win_size_work, so whatever that call
  // leaves in it is what the record keeps.
  ws->work_w = size.g_w;
  ws->work_h = size.g_h;
  if (sized)
    for (int32_t &memory : ws->scroll_memory) memory = -1;
  win_update_scrollbars(record, 3, 3);
}

// Takes the record off a dying window. The rectangles are read and wc_destroy runs while the
// handle is still in place; only then is the handle cleared and the binding removed, after which
// later messages of this window find no record and get default handling.
void destroy_message(WINDOW_RECORD *record, PF_HWND hwnd) {
  WORKSTATION *ws = record->ws;
  if (ws->osb) {
    osb_free(ws->osb);
    ws->osb = nullptr;
  }
  bool iconified = (record->state & WIN_ST_ICONIFIED) != 0;
  win_rect_sync(record);
  // The rectangle just read is that of the minimised window, so the one saved at minimising
  // replaces it and the record keeps its normal place.
  if (iconified) record->outer = ws->iconified_outer;
  if (record->callbacks.wc_destroy) record->callbacks.wc_destroy(record);
  if (pf_get_capture() == hwnd) pf_release_capture();
  ws->window = nullptr;
  menu_bar_set(record, nullptr, nullptr);
  win_upcalls.bars_release(ws);
  win_attach_record(hwnd, nullptr);
}

}  // namespace

void win_scroll_message(PF_HWND hwnd, PF_UINT message, PF_WPARAM wParam) {
  WINDOW_RECORD *record = win_record_of(hwnd);
  if (!record) {
    pf_message_beep(0);
    return;
  }
  win_update_all();
  int code = pf_loword(wParam);
  int32_t thumb = pf_hiword(wParam);
  // The 16 bits of the message cut long documents: the bar's own tracking position is whole.
  PF_SCROLLINFO info = {};
  info.cbSize = sizeof info;
  info.fMask = PF_SIF_TRACKPOS;
  // A position of 70000 would arrive as 4464 in the message. If the query fails, the 16-bit value
  // is used.
  if ((code == PF_SB_THUMBPOSITION || code == PF_SB_THUMBTRACK) &&
      pf_get_scroll_info(hwnd, message == PF_WM_HSCROLL ? PF_SB_HORZ : PF_SB_VERT, &info))
    thumb = info.nTrackPos;
  GRECT work;
  win_get_work(record, &work);
  if (message == PF_WM_HSCROLL) {
    switch (code) {
      case PF_SB_LINELEFT: scroll(record, 6, 1); break;
      case PF_SB_LINERIGHT: scroll(record, 7, 1); break;
      case PF_SB_PAGELEFT: scroll(record, 4, 1); break;
      case PF_SB_PAGERIGHT: scroll(record, 5, 1); break;
      case PF_SB_THUMBPOSITION:
      // The bar reports an absolute position while scroll takes a distance: a thumb at 500 with
      // scroll_x at 200 scrolls by 300.
      case PF_SB_THUMBTRACK: scroll(record, 9, thumb - record->scroll_x); break;
      case PF_SB_LEFT: scroll(record, 9, -record->scroll_x); break;
      // A document 1000 wide in a work area of 400, already scrolled by 100, moves by 500 and ends
      // at offset 600, its right edge on the window's.
      case PF_SB_RIGHT: scroll(record, 9, record->doc_w - work.g_w - record->scroll_x); break;
      default: break;
    }
    return;
  }
  switch (code) {
    case PF_SB_LINEUP: scroll(record, 2, 1); break;
    case PF_SB_LINEDOWN: scroll(record, 3, 1); break;
    case PF_SB_PAGEUP: scroll(record, 0, 1); break;
    case PF_SB_PAGEDOWN: scroll(record, 1, 1); break;
    case PF_SB_THUMBPOSITION:
    case PF_SB_THUMBTRACK: scroll(record, 8, thumb - record->scroll_y); break;
    case PF_SB_TOP:
      // Top and bottom also return to the left edge, so both end at the start of a line.
      scroll(record, 9, -record->scroll_x);
      scroll(record, 8, -record->scroll_y);
      break;
    case PF_SB_BOTTOM:
      scroll(record, 9, -record->scroll_x);
      scroll(record, 8, record->doc_h - work.g_h - record->scroll_y);
      break;
    default: break;
  }
}

PF_LRESULT win_child_proc(PF_HWND hwnd, PF_UINT message, PF_WPARAM wParam, PF_LPARAM lParam) {
  if (message == PF_WM_CREATE) {
    const PF_CREATESTRUCT *create = (const PF_CREATESTRUCT *)lParam;
    WINDOW_RECORD *record = (WINDOW_RECORD *)create->lpCreateParams;
    // For an MDI child the create parameter is the MDI create structure, which carries the record
    // in its lParam; a free window gets the record directly.
    if (win_is_mdi_child(hwnd) && create->lpCreateParams)
      record = (WINDOW_RECORD *)((const PF_MDICREATESTRUCT *)create->lpCreateParams)->lParam;
    if (record && hwnd != win_layer.desktop) {
      // Binding happens during creation so that the messages sent before the create call returns
      // already find their record.
      win_attach_record(hwnd, record);
      record->ws->window = hwnd;
    }
    return 0;
  }
  WINDOW_RECORD *record = win_record_of(hwnd);
  if (!record) {
    if (message == PF_WM_HSCROLL || message == PF_WM_VSCROLL) {
      pf_message_beep(0);
      return 0;
    }
    return default_proc(hwnd, message, wParam, lParam);
  }
  switch (message) {
    case PF_WM_DESTROY:
      // The frame, the client and the desktop window are not torn down here; the desktop has its
      // own handling in win_desktop_proc.
      if (!layer_window(hwnd)) destroy_message(record, hwnd);
      return default_proc(hwnd, message, wParam, lParam);
    case PF_WM_MOVE:
    case PF_WM_SIZE:
      size_message(record, wParam, message == PF_WM_SIZE);
      // The default procedure must still see moves and sizes, since MDI children rely on it for
      // their maximised state and the client's scroll bars.
      return default_proc(hwnd, message, wParam, lParam);
    case PF_WM_SETFOCUS:
      // A window that is being created gets its activation from the opening, after wc_opened.
      if (record->open_count > 0) win_set_active(record);
      return 0;
    case PF_WM_KILLFOCUS: win_set_inactive(record); return 0;
    case PF_WM_PAINT:
      // Before the opening is finished the default procedure takes the paint message, which
      // validates the area without calling the record's redraw.
      if (record->open_count <= 0) return default_proc(hwnd, message, wParam, lParam);
      win_paint(record);
      return 0;
    // Erasing is left to the paint path, and key presses stop here without default handling.
    case PF_WM_ERASEBKGND:
    case PF_WM_KEYDOWN: return 0;
    case PF_WM_CLOSE:
      if (win_close(record, 0) == 2) frame_close();
      return 0;
    case PF_WM_MOUSEACTIVATE:
      // The window is topped before the answer is given. A left click in the work area is then
      // swallowed, unless the record has WIN_ST_CLICK_THROUGH, in which case it arrives as a
      // normal button message.
      win_top(record);
      if (pf_loword((PF_WPARAM)lParam) == PF_HTCLIENT && pf_hiword((PF_WPARAM)lParam) == PF_WM_LBUTTONDOWN)
        return (record->state & WIN_ST_CLICK_THROUGH) ? PF_MA_NOACTIVATE : PF_MA_ACTIVATEANDEAT;
      return default_proc(hwnd, message, wParam, lParam);
    case PF_WM_COMMAND:
      // A menu command that returns 0 asks for the whole frame to close; a record without the
      // callback ignores the command.
      if (record->callbacks.wc_menu_command && record->callbacks.wc_menu_command(record, pf_loword(wParam)) == 0)
        frame_close();
      return 0;
    case PF_WM_HSCROLL:
    case PF_WM_VSCROLL: win_scroll_message(hwnd, message, wParam); return 0;
    case PF_WM_MOUSEWHEEL:
    case PF_WM_MOUSEHWHEEL: {
      // The high word is signed: 240 gives 2 notches and -120 gives -1, each worth one line.
      // Movements below 120 come out as 0 and scroll nothing.
      int notches = (int16_t)pf_hiword(wParam) / PF_WHEEL_DELTA;
      if (message == PF_WM_MOUSEWHEEL) {
        if (notches > 0) scroll(record, 2, notches);
        if (notches < 0) scroll(record, 3, -notches);
      } else {
        if (notches > 0) scroll(record, 7, notches);
        if (notches < 0) scroll(record, 6, -notches);
      }
      return 0;
    }
    case PF_WM_MOUSEMOVE: win_mouse_motion(hwnd, lParam); return default_proc(hwnd, message, wParam, lParam);
    case PF_WM_LBUTTONDOWN:
    case PF_WM_LBUTTONDBLCLK:
    case PF_WM_RBUTTONDOWN:
    case PF_WM_RBUTTONDBLCLK:
    case PF_WM_MBUTTONDOWN:
    case PF_WM_MBUTTONDBLCLK:
      win_mouse_button(hwnd, message, lParam);
      return default_proc(hwnd, message, wParam, lParam);
    default: return default_proc(hwnd, message, wParam, lParam);
  }
}

PF_LRESULT win_desktop_proc(PF_HWND hwnd, PF_UINT message, PF_WPARAM wParam, PF_LPARAM lParam) {
  switch (message) {
    case PF_WM_CREATE: return 0;
    case PF_WM_DESTROY: {
      WINDOW_RECORD *record = win_record_of(hwnd);
      if (record) {
        bool iconified = (record->state & WIN_ST_ICONIFIED) != 0;
        // The record's window becomes the frame before the sync, so its rectangles are read from
        // the frame and not from the dying desktop window.
        record->ws->window = win_layer.frame;
        win_rect_sync(record);
        if (iconified) record->outer = record->ws->iconified_outer;
      }
      win_layer.desktop = nullptr;
      // With the record unbound, win_child_proc below finds none and passes the message to the
      // default procedure, so destroy_message does not run for the desktop.
      win_attach_record(hwnd, nullptr);
      break;
    }
    case PF_WM_MOUSEACTIVATE:
      if (pf_loword((PF_WPARAM)lParam) == PF_HTCLIENT && pf_hiword((PF_WPARAM)lParam) == PF_WM_LBUTTONDOWN) {
        // A click on the desktop activates the frame but not the desktop window, and the click
        // itself is still delivered.
        pf_set_active_window(win_layer.frame);
        return PF_MA_NOACTIVATE;
      }
      break;
    case PF_WM_MDIACTIVATE:
      // For the child, lParam names the window being activated. When that is the desktop it goes
      // back to the bottom, so it stays behind the other MDI children.
      if ((PF_HWND)lParam == hwnd)
        pf_set_window_pos(hwnd, PF_HWND_BOTTOM, 0, 0, 0, 0, PF_SWP_NOACTIVATE | PF_SWP_NOMOVE | PF_SWP_NOSIZE);
      break;
    default: break;
  }
  return win_child_proc(hwnd, message, wParam, lParam);
}

PF_LRESULT mdiclient_subclass_proc(PF_HWND hwnd, PF_UINT message, PF_WPARAM wParam, PF_LPARAM lParam) {
  // The former procedure is read before the destroy branch clears it, so the destroy message
  // itself still reaches it.
  PF_WNDPROC previous = win_layer.client_proc;
  if (message == PF_WM_DESTROY) {
    win_layer.client = nullptr;
    win_layer.client_proc = nullptr;
    if (previous) pf_set_window_long_ptr(hwnd, PF_GWLP_WNDPROC, (intptr_t)previous);
  }
  return previous ? pf_call_window_proc(previous, hwnd, message, wParam, lParam)
                  : pf_def_window_proc(hwnd, message, wParam, lParam);
}
