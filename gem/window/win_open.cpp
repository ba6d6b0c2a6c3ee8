// Opening records as windows of the platform, their binding, work-area layout and rectangles.
#include "gem/window/win_open.h"

#include <algorithm>
#include <cstring>

#include "gem/draw/obj_place.h"
#include "gem/objects/alert.h"
#include "gem/objects/modules/message_module.h"
#include "gem/vdi/edit_caret.h"
#include "gem/vdi/screen.h"
#include "gem/vdi/settings.h"
#include "gem/window/menu_bar.h"
#include "gem/window/ui_alert.h"
#include "gem/window/win_paint.h"
#include "gem/window/win_rect.h"
#include "gem/window/win_scroll.h"
#include "gem/window/win_title.h"
#include "gem/window/win_upcalls.h"
#include "platform/mdi.h"
#include "platform/metrics.h"
#include "platform/window_focus.h"
#include "platform/window_paint.h"
#include "platform/window_pos.h"
#include "support/lang.h"
#include "support/mem.h"

// Turns window records into platform windows and keeps their place, binding and work area in step.
// win_open works out a place, creates or takes over a window, moves the record to the head of
// win_list, calls the owner's slots and lays out the work area. The tie runs both ways: ws->window
// holds the handle, and the window's own words hold a marker and the record. The desktop record is
// bound to the frame, a desktop window or a client window, depending on the mode. win_layer starts
// as zero, and the code here takes a null handle in it as a window that does not exist.
WIN_LAYER win_layer = {};

namespace {

bool is_default(int value) { return value == PF_CW_USEDEFAULT; }

// Callback for sl_subwin that binds a sub-window to its host and then opens it. One that is open
// already is only attached again, because another win_open would raise its open count.
int attach_and_open_subwindow(WINDOW_RECORD *sub, WINDOW_RECORD *host, WORKSTATION *host_ws) {
  win_attach_subwindow(sub, host, host_ws);
  if (sub->open_count == 0) return win_open(sub);
  return 1;
}

// The tree position of a dialog window by the placement mode of dialogs.
void place_dialog(WINDOW_RECORD *record) {
  OBJECT *tree = record->tool_tree;
  if (!tree) return;
  // Mode 0 centres every time, mode 1 only a tree still at 0,0, and mode 2 turns the tree's screen
  // position into client coordinates, for which it needs an MDI client and a record that is not
  // top-level. In other cases the tree stays where it is.
  int mode = win_upcalls.dlg_place_mode();
  auto centre = [&]() {
    PF_RECT client = {0, 0, 0, 0};
    PF_POINT corner = {0, 0};
    if (win_layer.frame) {
      pf_get_client_rect(win_layer.frame, &client);
      pf_client_to_screen(win_layer.frame, &corner);
    }
    // The frame's corner on the screen plus half the free room: a corner at 100, a client width of
    // 800 and a tree width of 300 give 100 + 250 = 350.
    tree[0].ob_x = (int16_t)(corner.x + (client.right - tree[0].ob_width) / 2);
    tree[0].ob_y = (int16_t)(corner.y + (client.bottom - tree[0].ob_height) / 2);
    obj_clamp_rect(&tree[0].ob_x, &tree[0].ob_y, tree[0].ob_width, tree[0].ob_height);
  };
  if (mode == 0) {
    centre();
  } else if (mode == 1) {
    if (tree[0].ob_x == 0 && tree[0].ob_y == 0) centre();
  } else if (mode == 2 && win_layer.client && !(record->state & WIN_ST_TOP_LEVEL)) {
    PF_POINT point = {tree[0].ob_x, tree[0].ob_y};
    pf_screen_to_client(win_layer.client, &point);
    tree[0].ob_x = (int16_t)point.x;
    tree[0].ob_y = (int16_t)point.y;
  }
  // work_out_place copies the requested rectangle after this call, so the dialog opens where its
  // tree was put.
  record->requested = {tree[0].ob_x, tree[0].ob_y, tree[0].ob_width, tree[0].ob_height};
}

// A place for a window about to open. PF_CW_USEDEFAULT in a field leaves that value to the
// platform or, for the frame, as it is.
struct OPEN_PLACE {
  int x, y, w, h;
  bool maximised;
};

// In desktop mode 0 the desktop stands for the frame, and its rectangle is the frame's outer
// rectangle on the screen (see win_rect_sync). It is put back as it is, so what was saved
// comes back, not grown by a frame and a caption each time; one that does not lie on the
// screen (saved on a larger screen, or moved off it) is brought onto it. Negative x and y
// together stand for a maximised frame, whose edges lie beyond the screen's.
OPEN_PLACE frame_place(const WINDOW_RECORD *record) {
  OPEN_PLACE place = {PF_CW_USEDEFAULT, PF_CW_USEDEFAULT, PF_CW_USEDEFAULT, PF_CW_USEDEFAULT, false};
  // The requested rectangle counts only when both its sizes are non-zero; otherwise the last known
  // outer rectangle is used.
  const GRECT &saved = record->requested.g_w && record->requested.g_h ? record->requested : record->outer;
  // With no usable size all fields stay default, and win_open then neither moves nor sizes the
  // frame.
  if (saved.g_w <= 0 || saved.g_h <= 0) return place;
  if (saved.g_x < 0 && saved.g_y < 0) {
    win_show_mode = PF_SW_SHOWMAXIMIZED;
    return {0, 0, PF_CW_USEDEFAULT, PF_CW_USEDEFAULT, true};
  }
  int screen_w = pf_get_system_metrics(PF_SM_CXSCREEN), screen_h = pf_get_system_metrics(PF_SM_CYSCREEN);
  int w = saved.g_w, h = saved.g_h;
  if (w <= WIN_SMALLEST_DEFAULT || h <= WIN_SMALLEST_DEFAULT) {
    // Too small to be a frame the user made: the size the frame has by default.
    PF_RECT now = {0, 0, 0, 0};
    // The present size only serves to keep the corner on the screen below; place.w and place.h
    // stay default, so the frame is not resized.
    pf_get_window_rect(win_layer.frame, &now);
    w = now.right - now.left;
    h = now.bottom - now.top;
  } else {
    place.w = w = std::min(w, screen_w);
    place.h = h = std::min(h, screen_h);
  }
  // The room left over is the largest corner allowed: a frame 800 wide on a screen 1920 wide may
  // start at 0 to 1120, so a saved 1500 becomes 1120. The inner max keeps the upper limit from
  // falling below 0, which std::clamp does not allow.
  place.x = std::clamp<int>(saved.g_x, 0, std::max(screen_w - w, 0));
  place.y = std::clamp<int>(saved.g_y, 0, std::max(screen_h - h, 0));
  return place;
}

// Where a record that is not open yet opens (step by step as the layer decides it).
OPEN_PLACE work_out_place(WINDOW_RECORD *record, uint32_t style) {
  OPEN_PLACE place = {PF_CW_USEDEFAULT, PF_CW_USEDEFAULT, PF_CW_USEDEFAULT, PF_CW_USEDEFAULT, false};
  bool desktop = record->id == WIN_ID_DESKTOP;
  if (desktop && win_layer.desktop_mode == 0) return frame_place(record);
  GRECT &requested = record->requested;
  // The size that decides about the default size: the one asked for.
  int asked_w, asked_h;
  // Nothing was asked for, so the last known outer rectangle is the starting point. It counts the
  // frame already and is therefore not passed through pf_adjust_window_rect.
  if (requested.g_w == 0 || requested.g_h == 0) {
    GRECT size = record->outer;
    if (!desktop) win_size_work(record, &size, 0, nullptr, nullptr);
    place = {size.g_x, size.g_y, size.g_w, size.g_h, false};
    asked_w = size.g_w;
    asked_h = size.g_h;
    if (size.g_x == 0 && size.g_y == 0) place.x = place.y = PF_CW_USEDEFAULT;
  } else if (record->state & WIN_ST_SUBWINDOW) {
    // A sub-window gets no frame, so its rectangle is returned at once, before the rules for
    // negative corners and small sizes.
    GRECT size = requested;
    win_size_work(record, &size, 0, nullptr, nullptr);
    place = {size.g_x, size.g_y, size.g_w, size.g_h, false};
    return place;
  } else {
    if (record->id == WIN_ID_DIALOG) place_dialog(record);
    GRECT size = requested;
    win_size_work(record, &size, 0, nullptr, nullptr);
    asked_w = size.g_w;
    asked_h = size.g_h;
    // The request describes the work area, while the platform creates windows by their outer
    // rectangle, so borders, caption and a shown menu are added around it.
    PF_RECT outer = {size.g_x, size.g_y, size.g_x + size.g_w, size.g_y + size.g_h};
    pf_adjust_window_rect(&outer, style, (record->state & WIN_ST_TOP_LEVEL) && record->menu_shown);
    place.w = outer.right - outer.left;
    place.h = outer.bottom - outer.top;
    // An x of 0 counts as not asked for: the last known outer x is taken then, and if that is 0
    // too, the platform chooses. y follows the same rule on its own.
    place.x = size.g_x ? outer.left : (record->outer.g_x ? record->outer.g_x : PF_CW_USEDEFAULT);
    place.y = size.g_y ? outer.top : (record->outer.g_y ? record->outer.g_y : PF_CW_USEDEFAULT);
  }
  // Default markers are ruled out first because they are not coordinates. Two negative ones
  // together stand for a maximised window.
  if (!is_default(place.x) && !is_default(place.y) && place.x < 0 && place.y < 0) {
    place = {0, 0, PF_CW_USEDEFAULT, PF_CW_USEDEFAULT, true};
    if (desktop) win_show_mode = PF_SW_SHOWMAXIMIZED;
  }
  // Compares the size before the frame was added, so borders cannot lift a tiny window over the
  // limit. One side at or below it resets both.
  if (!is_default(place.w) && (asked_w <= WIN_SMALLEST_DEFAULT || asked_h <= WIN_SMALLEST_DEFAULT))
    place.w = place.h = PF_CW_USEDEFAULT;
  return place;
}

// Creates the window through the MDI client when there is one and the record is not top-level,
// otherwise as a popup. The record travels along as the create parameter, so the window procedure
// can reach it while the creation messages arrive. The caption is a temporary copy in the
// interface language and has to live until the creating call is back.
PF_HWND create_client_window(WINDOW_RECORD *record, uint32_t style, const OPEN_PLACE &place) {
  char *title = record->title ? lang_pick_dup(record->title, ui_language()) : nullptr;
  const char *caption = title ? title : "";
  PF_HWND hwnd;
  if (place.maximised) style |= PF_WS_MAXIMIZE;
  if (win_layer.client && !(record->state & WIN_ST_TOP_LEVEL)) {
    PF_MDICREATESTRUCT create = {"GEM_Client",     caption, win_instance, place.x,
                                 place.y,          place.w, place.h,      style | PF_WS_CHILD | PF_WS_CLIPSIBLINGS,
                                 (PF_LPARAM)record};
    hwnd = (PF_HWND)pf_send_message(win_layer.client, PF_WM_MDICREATE, 0, (PF_LPARAM)&create);
  } else {
    hwnd = pf_create_window_ex(0, "GEM_Client", caption, style | PF_WS_POPUP | PF_WS_CHILD | PF_WS_CLIPSIBLINGS,
                               place.x, place.y, place.w, place.h, nullptr, nullptr, win_instance, record);
  }
  mem_free(title);
  return hwnd;
}

// An MDI child that hangs over the right or lower edge of the client moves back inside.
void pull_inside_client(PF_HWND hwnd) {
  PF_RECT child, client;
  pf_get_window_rect(hwnd, &child);
  PF_POINT corner = {child.left, child.top};
  // An MDI child is moved in the coordinates of its client, so the screen corner is converted
  // before it is compared.
  pf_screen_to_client(win_layer.client, &corner);
  pf_get_client_rect(win_layer.client, &client);
  int width = child.right - child.left, height = child.bottom - child.top;
  int x = corner.x, y = corner.y;
  // A child at x 700 with a width of 400 in a client 1000 wide hangs over by 100 and moves to 600.
  if (x + width > client.right) x -= x + width - client.right;
  if (y + height > client.bottom) y -= y + height - client.bottom;
  // Comes after the right and lower edges, so a child larger than the client keeps its upper left
  // corner in view.
  if (x < 0) x = 0;
  if (y < 0) y = 0;
  if (x != corner.x || y != corner.y) pf_move_window(hwnd, x, y, width, height, 1);
}

void show_frame(void) {
  pf_show_window(win_layer.frame, win_show_mode);
  // Paints the frame at once instead of waiting for the message loop.
  pf_update_window(win_layer.frame);
}

}  // namespace

// Ties a record to a window for win_record_of. A null record clears the marker as well, after
// which the window counts as unbound.
void win_attach_record(PF_HWND hwnd, WINDOW_RECORD *record) {
  if (!hwnd) return;
  pf_set_window_long_ptr(hwnd, 0, record ? WIN_BINDING_MARK : 0);
  pf_set_window_long_ptr(hwnd, 4, (intptr_t)record);
}

// The marker is checked before the other word is read as a pointer, since a window without it may
// keep something else there. A dead handle, an unmarked window and null all give null.
WINDOW_RECORD *win_record_of(PF_HWND hwnd) {
  if (!hwnd || !pf_is_window(hwnd)) return nullptr;
  if (pf_get_window_long_ptr(hwnd, 0) != WIN_BINDING_MARK) return nullptr;
  return (WINDOW_RECORD *)pf_get_window_long_ptr(hwnd, 4);
}

// Translates components into platform styles. Without a sizer the window gets a thin border, and
// the system menu comes with the name because it sits in the caption. The info line has no style
// of its own.
uint32_t win_style_of(uint16_t components) {
  uint32_t style = PF_WS_VISIBLE | PF_WS_CLIPCHILDREN;
  if (components & WC_VSCROLL) style |= PF_WS_VSCROLL;
  if (components & WC_HSCROLL) style |= PF_WS_HSCROLL;
  if (components & WC_FULLER) style |= PF_WS_MAXIMIZEBOX;
  if (components & WC_SMALLER) style |= PF_WS_MINIMIZEBOX;
  style |= (components & WC_SIZER) ? PF_WS_THICKFRAME : PF_WS_BORDER;
  if (components & WC_NAME) style |= PF_WS_CAPTION | PF_WS_SYSMENU;
  return style;
}

// The client has to exist, or a window without a parent would compare equal to a missing client.
int win_is_mdi_child(PF_HWND hwnd) { return hwnd && win_layer.client && pf_get_parent(hwnd) == win_layer.client; }

// Opens a record, or counts one more open of a window that stands already. The record and its
// workstation must not be null. It returns 1, or 0 when a sub-window finds no host or no window
// could be created; the record has then gone through win_init_record, and this call has neither
// moved it in win_list nor raised its open count.
int win_open(WINDOW_RECORD *record) {
  WINDOW_RECORD *desktop = win_find_desktop();
  bool is_desktop = record == desktop;
  if (desktop && desktop->open_count == 0 && !is_desktop) {
    win_upcalls.win_top_desktop();
  }
  // Asked again after the upcall: if the desktop is still closed, this opening has to show the
  // frame further down.
  bool desktop_was_closed = desktop && desktop->open_count == 0 && !is_desktop;
  // Texts set beforehand bring their components with them. This has to come before the style is
  // derived, or the window would lack its caption.
  if (record->title && *record->title) record->components |= WC_NAME;
  if (record->info && *record->info) record->components |= WC_INFO;
  if (record->iconify.ob_spec.index) record->components |= WC_SMALLER;
  record->components_open = record->components;
  WORKSTATION *ws = record->ws;
  bool subwindow = (record->state & WIN_ST_SUBWINDOW) != 0;
  bool first_open = record->open_count == 0;

  if (is_desktop) {
    // The frame carries the desktop's record even when a separate desktop window is bound too, so
    // win_record_of finds it from either one.
    win_attach_record(win_layer.frame, record);
    if (!ws->window || ws->window != win_layer.desktop) ws->window = win_layer.frame;
    // A desktop with a tree gets a window of its own, created once to fill the MDI client, or the
    // frame when there is no client. That window then replaces the frame in ws->window.
    if (record->tool_tree && win_layer.desktop_mode == 0 && !settings.no_desktop && !win_layer.desktop) {
      PF_HWND parent = win_layer.client ? win_layer.client : win_layer.frame;
      PF_RECT area = {0, 0, 0, 0};
      pf_get_client_rect(parent, &area);
      PF_HWND hwnd = pf_create_window_ex(0, "GEM_Desktop", "", PF_WS_CHILD | PF_WS_VISIBLE | PF_WS_CLIPSIBLINGS, 0, 0,
                                         area.right, area.bottom, parent, nullptr, win_instance, record);
      if (hwnd) {
        win_layer.desktop = hwnd;
        win_attach_record(hwnd, record);
        ws->window = hwnd;
      }
    }
  }

  uint32_t style = win_style_of(record->components);
  OPEN_PLACE place = {PF_CW_USEDEFAULT, PF_CW_USEDEFAULT, PF_CW_USEDEFAULT, PF_CW_USEDEFAULT, false};
  // Only the first open is placed; a repeated one leaves the window where the user has it.
  if (first_open) place = work_out_place(record, style);

  if (subwindow && !ws->window) {
    // Offers each open record as host until the attach callback has given this one a window.
    for (WINDOW_RECORD *host = win_list; host && !ws->window;) {
      WINDOW_RECORD *next = host->next;
      if (host != record && host->open_count > 0)
        win_upcalls.sl_subwin(host, host->ws, host->tool_tree, win_attach_subwindow, win_scroll_painter);
      host = next;
    }
    if (!ws->window) {
      win_init_record(record);
      return 0;
    }
  } else if (is_desktop && win_layer.desktop_mode == 0) {
    record->menu_shown = record->menu_kept;
  } else if (first_open && !subwindow && (!ws->window || (is_desktop && ws->window == win_layer.frame))) {
    // A desktop in the other mode is still bound to the frame at this point, which does not count
    // as its own window, so it gets a client window like an ordinary record.
    PF_HWND hwnd = create_client_window(record, style, place);
    if (!hwnd) {
      // A dialog that cannot be created fails without an alert.
      if (record->id != WIN_ID_DIALOG) ui_alert(1, MSG_NO_MORE_WINDOWS);
      win_init_record(record);
      return 0;
    }
    ws->window = hwnd;
  }

  if (record->menu_shown) menu_bar_install(record);

  // The frame and the desktop window belong to the layer: they are left out of the count of open
  // top windows and get no scroll bar update here.
  bool layer_window = ws->window == win_layer.frame || (ws->window && ws->window == win_layer.desktop);
  if (is_desktop && layer_window) {
    win_set_tree(record, record->tool_tree, 0);
    if (first_open && win_show_mode != PF_SW_SHOWMAXIMIZED && win_layer.frame) {
      // Default markers mean nothing to pf_set_window_pos, so each one becomes a flag that keeps
      // the present position or size.
      PF_UINT flags = PF_SWP_NOZORDER;
      if (is_default(place.x)) flags |= PF_SWP_NOMOVE;
      if (is_default(place.w)) flags |= PF_SWP_NOSIZE;
      pf_set_window_pos(win_layer.frame, nullptr, place.x, place.y, place.w, place.h, flags);
    }
  } else if (!subwindow && ws->window) {
    PF_HWND hwnd = ws->window;
    // A maximised child is left alone, since moving or restoring it would end that state.
    if (win_is_mdi_child(hwnd) && !pf_is_zoomed(hwnd)) {
      pull_inside_client(hwnd);
      pf_show_window(hwnd, PF_SW_RESTORE);
    } else {
      pf_show_window(hwnd, pf_is_zoomed(hwnd) ? PF_SW_SHOWMAXIMIZED : PF_SW_RESTORE);
    }
    pf_set_focus(hwnd);
  }

  win_upcalls.bars_show(record);
  // The frame appears when the desktop first opens, or when another window opens while the desktop
  // is closed.
  if (win_layer.frame && (desktop_was_closed || (is_desktop && !win_layer.frame_shown))) {
    win_layer.frame_shown = 1;
    if (!ws->tool_bar && !ws->status_bar) win_frame_layout();
    show_frame();
  }

  // The head of the list is the active window. The record is unlinked before it goes to the front,
  // as it would otherwise break the chain, and the former head is told that it is inactive.
  WINDOW_RECORD *previous = win_list;
  if (previous != record) {
    for (WINDOW_RECORD **link = &win_list; *link; link = &(*link)->next)
      if (*link == record) {
        *link = record->next;
        break;
      }
    record->next = win_list;
    win_list = record;
    if (previous) win_set_inactive(previous);
  }
  // Raised only after the steps that can fail. WIN_ST_OPENING stays set while the slots, scroll
  // bars and layout run, and is cleared once the work area is final.
  record->open_count++;
  record->state |= WIN_ST_ACTIVE | WIN_ST_OPENING;
  if (record->callbacks.wc_opened) record->callbacks.wc_opened(record);
  if (record->callbacks.wc_activate) record->callbacks.wc_activate(record);
  if (ws->caret_visible) caret_show(ws, ws->caret_shape);
  win_apply_texts(record);

  if (!layer_window) {
    if (record->open_count == 1) {
      if (subwindow) {
        // win_work_layout does not measure a sub-window, so its origin and size are set from the
        // place here. The requested rectangle is kept as the offset from which the host's layout
        // positions it later.
        record->requested = {(int16_t)place.x, (int16_t)place.y, (int16_t)place.w, (int16_t)place.h};
        ws->origin_x = (int16_t)place.x;
        ws->origin_y = (int16_t)place.y;
        ws->work_w = (int16_t)place.w;
        ws->work_h = (int16_t)place.h;
        win_work_layout(record);
      } else {
        // Counts windows, not opens, to match win_close, which takes one off when it destroys the
        // window.
        win_open_top_count++;
      }
    }
    for (int32_t &memory : ws->scroll_memory) memory = -1;
    win_update_scrollbars(record, 3, 3);
    // Opens the record's own sub-windows, each through a nested win_open. The record counts as
    // open by now, so it can also be found as their host.
    win_upcalls.sl_subwin(record, ws, record->tool_tree, attach_and_open_subwindow, win_scroll_painter);
  }
  win_work_layout(record);
  record->state &= (uint16_t)~WIN_ST_OPENING;
  win_hit_test();
  return 1;
}

// An MDI child has to be destroyed by its client, which keeps track of the active child and the
// window menu.
void win_destroy_hwnd(PF_HWND hwnd) {
  if (win_is_mdi_child(hwnd))
    pf_send_message(win_layer.client, PF_WM_MDIDESTROY, (PF_WPARAM)hwnd, 0);
  else
    pf_destroy_window(hwnd);
}

// Kind 0 does nothing, 1 tiles, 2 tiles horizontally, 3 lines up the icons, and any other value
// cascades. Without an MDI client only the icons in the frame can be arranged. The result is 1 in
// each case.
int win_arrange(int kind) {
  if (kind == 0) return 1;
  if (!win_layer.client) {
    if (kind == 3 && win_layer.frame) pf_arrange_iconic_windows(win_layer.frame);
    return 1;
  }
  // The desktop window keeps its place behind the children.
  if (win_layer.desktop) pf_enable_window(win_layer.desktop, 0);
  if (kind == 1)
    pf_send_message(win_layer.client, PF_WM_MDITILE, PF_MDITILE_SKIPDISABLED, 0);
  else if (kind == 2)
    pf_send_message(win_layer.client, PF_WM_MDITILE, PF_MDITILE_SKIPDISABLED | PF_MDITILE_HORIZONTAL, 0);
  else if (kind == 3)
    pf_send_message(win_layer.client, PF_WM_MDIICONARRANGE, 0, 0);
  else
    pf_send_message(win_layer.client, PF_WM_MDICASCADE, PF_MDITILE_SKIPDISABLED, 0);
  // It was disabled only so that tiling and cascading would skip it; left that way it would take
  // no mouse or keyboard input.
  if (win_layer.desktop) pf_enable_window(win_layer.desktop, 1);
  return 1;
}

PF_LRESULT win_hit_test(void) {
  if (!win_layer.frame) return 0;
  // The message position is packed as the hit test expects it, so it is passed on unchanged.
  return pf_send_message(win_layer.frame, PF_WM_NCHITTEST, 0, (PF_LPARAM)pf_get_message_pos());
}

// Works out draw_rect, the part of the work area left beside the tools. The order matters:
// wc_tools runs before the tree is read, wc_calc_work may still change the finished rectangle, and
// the sub-windows come last because they build on this record's origin. A sub-window itself is not
// measured, since ws->window is its host's window.
void win_work_layout(WINDOW_RECORD *record) {
  WORKSTATION *ws = record->ws;
  if (!(record->state & WIN_ST_SUBWINDOW) && ws->window) {
    PF_RECT client = {0, 0, 0, 0};
    pf_get_client_rect(ws->window, &client);
    ws->origin_x = 0;
    ws->origin_y = 0;
    ws->work_w = (int16_t)client.right;
    ws->work_h = (int16_t)client.bottom;
  }
  ws->draw_rect = {0, 0, ws->work_w, ws->work_h};
  // An iconified window keeps the whole area as draw_rect, and its tree and slots are left alone.
  if (record->state & WIN_ST_ICONIFIED) return;
  if (record->callbacks.wc_tools) record->callbacks.wc_tools(record);
  OBJECT *tree = record->tool_tree;
  if (tree) {
    // Place 1 is a bar across the top, 2 a bar down the left side, and 3 a tree that moves against
    // the scroll position and takes no room. A top bar 30 high in a work area 400 high leaves
    // draw_rect at y 30 with a height of 370.
    switch (record->tool_place) {
      case 1:
        tree[0].ob_x = 0;
        tree[0].ob_y = 0;
        tree[0].ob_width = ws->work_w;
        ws->draw_rect.g_y = tree[0].ob_height;
        ws->draw_rect.g_h = (int16_t)(ws->work_h - tree[0].ob_height);
        break;
      case 2:
        tree[0].ob_x = 0;
        tree[0].ob_y = 0;
        tree[0].ob_height = ws->work_h;
        ws->draw_rect.g_x = tree[0].ob_width;
        ws->draw_rect.g_w = (int16_t)(ws->work_w - tree[0].ob_width);
        break;
      case 3:
        tree[0].ob_x = (int16_t)-record->scroll_x;
        tree[0].ob_y = (int16_t)-record->scroll_y;
        break;
      default: break;
    }
  }
  if (record->callbacks.wc_calc_work) record->callbacks.wc_calc_work(record, &ws->draw_rect);
  if (record->state & WIN_ST_HAS_SUBWINDOWS)
    for (WINDOW_RECORD *sub = win_list; sub; sub = sub->next) {
      if (sub->parent != record || sub->open_count <= 0) continue;
      // The requested corner is an offset from the host: an origin of 10 and an offset of 25 give
      // 35.
      sub->ws->origin_x = (int16_t)(ws->origin_x + sub->requested.g_x);
      sub->ws->origin_y = (int16_t)(ws->origin_y + sub->requested.g_y);
      sub->ws->work_w = sub->requested.g_w;
      sub->ws->work_h = sub->requested.g_h;
    }
}

void win_rect_sync(WINDOW_RECORD *record) {
  WORKSTATION *ws = record->ws;
  PF_HWND hwnd = ws->window;
  // A sub-window shares its host's window, so measuring that would overwrite its own rectangle
  // with the host's.
  if (!hwnd || (record->state & WIN_ST_SUBWINDOW)) return;
  // In desktop mode 0 the desktop's rectangle is the frame's, whichever of the two windows the
  // record is bound to: the layout keeps where the frame stood (a minimised frame keeps the
  // place it had before).
  PF_HWND placed =
      record->id == WIN_ID_DESKTOP && win_layer.desktop_mode == 0 && win_layer.frame ? win_layer.frame : hwnd;
  PF_RECT outer;
  if (!pf_get_window_rect(placed, &outer)) return;
  if (placed != win_layer.frame || !pf_is_iconic(placed)) {
    PF_POINT corner = {outer.left, outer.top};
    // MDI children are recorded relative to the client, the coordinates they are created in; other
    // windows stay in screen coordinates.
    if (win_is_mdi_child(placed)) pf_screen_to_client(win_layer.client, &corner);
    record->outer = {(int16_t)corner.x, (int16_t)corner.y, (int16_t)(outer.right - outer.left),
                     (int16_t)(outer.bottom - outer.top)};
  }
  PF_RECT client = {0, 0, 0, 0};
  // Measures the bound window, not the frame that may have supplied the outer rectangle.
  pf_get_client_rect(hwnd, &client);
  ws->origin_x = 0;
  ws->origin_y = 0;
  ws->work_w = (int16_t)client.right;
  ws->work_h = (int16_t)client.bottom;
}

void win_frame_layout(void) {
  if (!win_layer.frame) return;
  PF_RECT area = {0, 0, 0, 0};
  pf_get_client_rect(win_layer.frame, &area);
  WINDOW_RECORD *desktop = win_find_desktop();
  // The bars take their share first by shrinking the area through the pointer; the client or
  // desktop gets what remains.
  if (desktop) win_upcalls.bars_frame_place(desktop->ws, &area);
  int width = area.right - area.left, height = area.bottom - area.top;
  if (win_layer.client) {
    pf_move_window(win_layer.client, area.left, area.top, width, height, 1);
    // With an MDI client the desktop window is that client's child and starts at 0,0; without one
    // it lies directly in the frame and needs the area's corner.
    if (win_layer.desktop) pf_move_window(win_layer.desktop, 0, 0, width, height, 1);
  } else if (win_layer.desktop) {
    pf_move_window(win_layer.desktop, area.left, area.top, width, height, 1);
  }
}
