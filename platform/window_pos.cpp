// Window geometry: non-client sizes from the styles, the client area and its image, z-order,
// set-window-pos with its messages, the show states, point mapping, the hit test and the
// window under a point.
#include "platform/window_pos.h"

#include <algorithm>
#include <cstdlib>

#include "platform/metrics.h"
#include "platform/surface.h"
#include "platform/window_focus.h"
#include "platform/window_internal.h"
#include "platform/window_paint.h"

namespace {

// Holds the geometry and stacking of the window tree. A window's rect is in its parent's client
// coordinates, its client is relative to its own rect, and index 0 of a children list is the top.
// Moves, resizes, restacking and show states all run through set_pos, which changes the fields,
// renews the client area and image, marks what to repaint, then notifies and sends messages. Those
// messages can destroy the window, so code that goes on afterwards looks it up again by handle.
// Hit tests and point mapping only read these fields.
PF_STARTUPINFO startup = {sizeof(PF_STARTUPINFO), 0, PF_SW_SHOWNORMAL};

int width_of(const PF_RECT &r) { return r.right - r.left; }
int height_of(const PF_RECT &r) { return r.bottom - r.top; }

// Left and top belong to the rectangle, right and bottom do not, so two rectangles that share an
// edge never both contain a point, and an empty one contains none.
bool contains(const PF_RECT &r, PF_POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

PF_RECT offset(PF_RECT r, int dx, int dy) { return {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy}; }

// The frame around a window: sizing frame, dialog frame or thin border.
int frame_of(uint32_t style, uint32_t ex_style) {
  // The first match wins, so the widths are not added up: a window with both a sizing frame and a
  // border gets only the sizing frame.
  const PF_SCREEN_CONFIG *screen = pf_metrics_config();
  if (style & PF_WS_THICKFRAME) return screen->sizing_frame;
  if ((style & PF_WS_DLGFRAME) || (ex_style & PF_WS_EX_DLGMODALFRAME)) return screen->fixed_frame;
  if (style & PF_WS_BORDER) return screen->border;
  return 0;
}

// WS_CAPTION is a mask of several bits, as in Win32, so the whole mask must match; a window with a
// border alone has no caption.
bool has_caption(uint32_t style) { return (style & PF_WS_CAPTION) == PF_WS_CAPTION; }

bool is_topmost(const PfWindow *w) { return !pfw_is_child(w) && (w->ex_style & PF_WS_EX_TOPMOST); }

// Where a window goes at the top (or bottom) of its siblings: topmost top-level windows stay
// above the others.
void insert_in_band(PfWindow *w, bool at_top) {
  // The window must not be in the list yet. first_plain counts the topmost windows at the front:
  // in [T1, T2, A, B] it is 2, which is both the top place for a plain window and the bottom place
  // for a topmost one. Children have no bands and use the two ends of the list.
  std::vector<PfWindow *> &list = w->parent->children;
  size_t first_plain = 0;
  if (!pfw_is_child(w))
    while (first_plain < list.size() && is_topmost(list[first_plain])) first_plain++;
  size_t at;
  if (pfw_is_child(w))
    at = at_top ? 0 : list.size();
  else if (is_topmost(w))
    at = at_top ? 0 : first_plain;
  else
    at = at_top ? first_plain : list.size();
  list.insert(list.begin() + at, w);
}

void erase_from_siblings(PfWindow *w) {
  std::vector<PfWindow *> &list = w->parent->children;
  list.erase(std::remove(list.begin(), list.end(), w), list.end());
}

// Changes the z-order as set-window-pos's insert-after says; true when it changed.
bool apply_zorder(PfWindow *w, PF_HWND after) {
  // The copy is compared at the end, so a call that leaves the order as it was reports no change
  // and set_pos sends no z-order notice.
  std::vector<PfWindow *> before = w->parent->children;
  if (after == PF_HWND_TOP) {
    pfw_raise(w);
  } else if (after == PF_HWND_BOTTOM) {
    // The topmost bit is cleared before inserting because insert_in_band chooses the band by it;
    // otherwise the window would stop at the bottom of the topmost band.
    erase_from_siblings(w);
    w->ex_style &= ~PF_WS_EX_TOPMOST;
    insert_in_band(w, false);
  } else if (after == PF_HWND_TOPMOST) {
    if (!pfw_is_child(w)) w->ex_style |= PF_WS_EX_TOPMOST;
    pfw_raise(w);
  } else if (after == PF_HWND_NOTOPMOST) {
    erase_from_siblings(w);
    w->ex_style &= ~PF_WS_EX_TOPMOST;
    insert_in_band(w, true);
  } else {
    PfWindow *sibling = pfw_live(after);
    if (!sibling || sibling == w || sibling->parent != w->parent) return false;
    // The window is removed before the sibling is searched for, since removal shifts the
    // positions. Placing A after C in [A, B, C] first gives [B, C] and then [B, C, A].
    erase_from_siblings(w);
    std::vector<PfWindow *> &list = w->parent->children;
    list.insert(std::find(list.begin(), list.end(), sibling) + 1, w);
  }
  return before != w->parent->children;
}

// The window rectangle of a maximised window: the frame lies outside the area it fills; a
// child also hides its caption above the parent's client area.
PF_RECT maximized_rect(const PfWindow *w) {
  // On a 1024 by 768 desktop a frame of 4 gives {-4, -4, 1028, 772}. A captioned child with a
  // caption height of 20 starts at -24 instead, which puts its client area at the top of the
  // parent's.
  int frame = frame_of(w->style, w->ex_style);
  PF_RECT area = pfw_is_child(w) ? pfw_parent_client(w) : pfw_desktop()->rect;
  int caption = pfw_is_child(w) && has_caption(w->style) ? pf_metrics_config()->caption_height : 0;
  return {area.left - frame, area.top - frame - caption, area.right + frame, area.bottom + frame};
}

// One place in the rows of minimised windows from the bottom left of a client area.
PF_RECT icon_slot(const PF_RECT &area, int index) {
  const PF_SCREEN_CONFIG *screen = pf_metrics_config();
  // At least one column, so a narrow parent does not cause a division by zero below. In a 640 by
  // 480 area with icons of 160 by 24, a row holds 4, and index 5 falls in column 1, row 1, at x =
  // 160, y = 432.
  int per_row = std::max(1, width_of(area) / screen->minimized_width);
  int column = index % per_row, row = index / per_row;
  int x = area.left + column * screen->minimized_width;
  int y = area.bottom - (row + 1) * screen->minimized_height;
  return {x, y, x + screen->minimized_width, y + screen->minimized_height};
}

bool overlaps(const PF_RECT &a, const PF_RECT &b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Minimised top-level windows leave the screen, as the window system puts them; minimised
// children take the first free place in the icon rows of their parent.
PF_RECT minimized_rect(const PfWindow *w) {
  const PF_SCREEN_CONFIG *screen = pf_metrics_config();
  if (!pfw_is_child(w)) return {-32000, -32000, -32000 + screen->minimized_width, -32000 + screen->minimized_height};
  PF_RECT area = pfw_parent_client(w);
  // A slot is free when no other minimised sibling overlaps it, hidden ones included. An icon
  // dragged between two slots therefore blocks both. The limit on index makes sure that the loop
  // ends.
  for (int index = 0;; index++) {
    PF_RECT slot = icon_slot(area, index);
    bool taken = false;
    for (const PfWindow *sibling : w->parent->children)
      if (sibling != w && (sibling->style & PF_WS_MINIMIZE) && overlaps(sibling->rect, slot)) taken = true;
    if (!taken || index > 10000) return slot;
  }
}

PF_RECT client_in_parent(const PfWindow *w) { return offset(w->client, w->rect.left, w->rect.top); }

// The part of the new client area that the old one (both at the same origin) did not cover.
QRegion exposed_strips(int old_width, int old_height, int width, int height) {
  // Growing from 100 by 50 to 120 by 60 exposes a strip 20 wide on the right and one 10 high at
  // the bottom. Shrinking exposes nothing.
  QRegion all(0, 0, width, height);
  return all - QRegion(0, 0, old_width, old_height);
}

// The one place where position, size, z-order and visibility change together. It returns false
// when the window was destroyed on the way. True does not promise that it still lives, because the
// last message is sent just before returning, so callers must look the handle up again.
bool set_pos(PfWindow *w, PF_HWND after, int x, int y, int cx, int cy, PF_UINT flags) {
  PF_HWND hwnd = w->hwnd;
  PF_WINDOWPOS pos = {hwnd, after, x, y, std::max(cx, 0), std::max(cy, 0), flags};
  // The current values go into pos so that the handler of WM_WINDOWPOSCHANGING sees the real
  // position and size, whatever the caller passed for the ignored arguments.
  if (flags & PF_SWP_NOMOVE) {
    pos.x = w->rect.left;
    pos.y = w->rect.top;
  }
  if (flags & PF_SWP_NOSIZE) {
    pos.cx = width_of(w->rect);
    pos.cy = height_of(w->rect);
  }
  if (!(flags & PF_SWP_NOSENDCHANGING)) {
    pfw_send(w, PF_WM_WINDOWPOSCHANGING, 0, (PF_LPARAM)&pos);
    if (!(w = pfw_live(hwnd))) return false;
    // The handler may have edited the flags as well as the numbers, so everything from here on
    // follows its version.
    flags = pos.flags;
  }
  PF_RECT old_rect = w->rect;
  // Taken before the rectangle, the style and the client area change; comparing it with the new
  // one later decides what is repainted and which flags the final message carries.
  PF_RECT old_client = client_in_parent(w);
  bool was_visible = w->style & PF_WS_VISIBLE;
  if (!(flags & PF_SWP_NOMOVE)) w->rect = offset(w->rect, pos.x - w->rect.left, pos.y - w->rect.top);
  if (!(flags & PF_SWP_NOSIZE)) {
    // Clamped again, since the handler can have written a negative size. The move comes first
    // because right and bottom are counted from the new left and top.
    w->rect.right = w->rect.left + std::max(pos.cx, 0);
    w->rect.bottom = w->rect.top + std::max(pos.cy, 0);
  }
  bool restacked = !(flags & PF_SWP_NOZORDER) && apply_zorder(w, pos.hwndInsertAfter);
  bool shown = (flags & PF_SWP_SHOWWINDOW) && !was_visible;
  bool hidden = (flags & PF_SWP_HIDEWINDOW) && was_visible;
  if (shown) w->style |= PF_WS_VISIBLE;
  if (hidden) w->style &= ~PF_WS_VISIBLE;
  // Needs the new rectangle and styles in place, and must come before invalidating, because update
  // regions are clipped to the client area set here.
  pfw_update_client(w);
  PF_RECT new_client = client_in_parent(w);
  bool client_moved = new_client.left != old_client.left || new_client.top != old_client.top;
  bool client_sized = width_of(new_client) != width_of(old_client) || height_of(new_client) != height_of(old_client);

  if (shown) {
    // A hidden window gathers no update region, so everything is invalidated now, children too.
    // The visible bit has to be set by this point or the request would be dropped.
    pfw_invalidate_all(w, true, true);
  } else if ((client_sized || ((flags & PF_SWP_NOCOPYBITS) && client_moved)) && !(flags & PF_SWP_NOREDRAW)) {
    PF_UINT class_style = w->window_class->info.style;
    int width = width_of(new_client), height = height_of(new_client);
    // The image moves with its window, so old pixels normally stay valid and only new strips need
    // painting. The whole client area is repainted when SWP_NOCOPYBITS asks for it, or when a
    // class with CS_HREDRAW or CS_VREDRAW changes in that direction.
    bool whole = (flags & PF_SWP_NOCOPYBITS) || ((class_style & PF_CS_HREDRAW) && width != width_of(old_client)) ||
                 ((class_style & PF_CS_VREDRAW) && height != height_of(old_client));
    QRegion region = whole ? QRegion(0, 0, width, height)
                           : exposed_strips(width_of(old_client), height_of(old_client), width, height);
    pf_window_invalidate_region(hwnd, region, true);
  }
  // The active window may be this one or one inside it; either way activation moves on, which can
  // run program code, so the window is looked up again.
  if (hidden && pfw_active() && pfw_within(w, pfw_active())) {
    pfw_activate_other(w);
    if (!(w = pfw_live(hwnd))) return false;
  }
  // A hidden child gives the focus it holds (or holds inside it) to its parent.
  if (hidden && pfw_is_child(w) && pfw_focus() && pfw_within(w, pfw_focus())) {
    // A parent that takes no input cannot receive the focus, so then no window has it.
    pf_set_focus(pfw_takes_input(w->parent) ? w->parent->hwnd : nullptr);
    if (!(w = pfw_live(hwnd))) return false;
  }
  if (!(flags & PF_SWP_NOACTIVATE) && (w->style & PF_WS_VISIBLE)) {
    if (pfw_is_child(w))
      pfw_send(w, PF_WM_CHILDACTIVATE, 0, 0);
    else if (pfw_active() != w)
      pfw_activate(w, PF_WA_ACTIVE);
    if (!(w = pfw_live(hwnd))) return false;
  }
  bool geometry = old_rect.left != w->rect.left || old_rect.top != w->rect.top || old_rect.right != w->rect.right ||
                  old_rect.bottom != w->rect.bottom;
  // State and frame changes are reported even when the rectangle stayed the same, because the look
  // of the window can differ.
  if (geometry || (flags & (PF_SWP_STATECHANGED | PF_SWP_FRAMECHANGED))) pfw_notify(w, PF_WINDOW_GEOMETRY);
  if (restacked) pfw_notify(w, PF_WINDOW_ZORDER);
  if (shown) pfw_notify(w, PF_WINDOW_SHOWN);
  if (hidden) pfw_notify(w, PF_WINDOW_HIDDEN);
  // Built from the window as it is now, not from pos, so the receiver gets the actual result. The
  // two client flags added below tell it which parts of the client area stayed unchanged.
  PF_WINDOWPOS done = {hwnd, pos.hwndInsertAfter, w->rect.left, w->rect.top, width_of(w->rect), height_of(w->rect),
                       flags};
  if (!client_sized) done.flags |= PF_SWP_NOCLIENTSIZE;
  if (!client_moved) done.flags |= PF_SWP_NOCLIENTMOVE;
  pfw_send(w, PF_WM_WINDOWPOSCHANGED, 0, (PF_LPARAM)&done);
  return true;
}

// Restores to the normal rectangle, or with to_maximized back to the maximised state that a
// minimised window came from.
void change_state(PfWindow *w, int command, bool to_maximized) {
  uint32_t state = w->style & (PF_WS_MINIMIZE | PF_WS_MAXIMIZE);
  PF_RECT target;
  if (command == PF_SW_MINIMIZE) {
    if (state & PF_WS_MINIMIZE) return;
    // The normal rectangle is saved only when leaving the normal state. A window at 100, 100 that
    // is maximised and then minimised keeps that rectangle: the first SW_RESTORE maximises it
    // again and the second brings it back to 100, 100.
    if (!state) w->normal_rect = w->rect;
    w->restore_to_maximized = state & PF_WS_MAXIMIZE;
    w->style = (w->style & ~PF_WS_MAXIMIZE) | PF_WS_MINIMIZE;
    target = minimized_rect(w);
  } else if (command == PF_SW_MAXIMIZE || (to_maximized && (state & PF_WS_MINIMIZE) && w->restore_to_maximized)) {
    if (state & PF_WS_MAXIMIZE) return;
    if (!state) w->normal_rect = w->rect;
    PF_HWND hwnd = w->hwnd;
    // This call can end with the window destroyed, so the style and the target are set only after
    // a new lookup.
    pfm_before_maximize(w);
    if (!(w = pfw_live(hwnd))) return;
    w->style = (w->style & ~PF_WS_MINIMIZE) | PF_WS_MAXIMIZE;
    target = maximized_rect(w);
  } else {
    if (!state) return;
    // Reached by SW_RESTORE from the maximised state and by SW_SHOWNORMAL from either state.
    // Forgetting restore_to_maximized makes the normal rectangle final.
    w->style &= ~(PF_WS_MINIMIZE | PF_WS_MAXIMIZE);
    w->restore_to_maximized = false;
    target = w->normal_rect;
  }
  set_pos(w, nullptr, target.left, target.top, width_of(target), height_of(target),
          PF_SWP_NOZORDER | PF_SWP_NOACTIVATE | PF_SWP_FRAMECHANGED | PF_SWP_STATECHANGED);
}

// The inner bands of a window from the outside in: frame, caption, menu bar, edge, then the
// scroll bars along the client area.
struct Bands {
  int frame, caption, menu, edge;
};

// These sizes must agree with pfw_insets, which adds up the same bands to place the client area.
// If one changes without the other, hit tests no longer match the layout.
Bands bands_of(const PfWindow *w) {
  const PF_SCREEN_CONFIG *screen = pf_metrics_config();
  Bands bands;
  bands.frame = frame_of(w->style, w->ex_style);
  bands.caption = has_caption(w->style) ? screen->caption_height : 0;
  bands.menu = w->menu && !pfw_is_child(w) ? screen->menu_height : 0;
  bands.edge = ((w->ex_style & PF_WS_EX_CLIENTEDGE) ? screen->edge : 0) +
               ((w->ex_style & PF_WS_EX_STATICEDGE) ? screen->border : 0);
  return bands;
}

int caption_hit(const PfWindow *w, const PF_RECT &screen_rect, int frame, PF_POINT p) {
  const PF_SCREEN_CONFIG *screen = pf_metrics_config();
  int button = screen->caption_button_width;
  if (w->style & PF_WS_SYSMENU) {
    // Buttons are tested from the outer edge inwards, so each test needs only its left limit. With
    // a window from x = 0 to 200, a frame of 4 and buttons of 18, the system menu ends at 22,
    // close starts at 178, maximise at 160 and minimise at 142. Either box style reserves both
    // button places.
    if (p.x < screen_rect.left + frame + button) return PF_HTSYSMENU;
    int right = screen_rect.right - frame;
    if (p.x >= right - button) return PF_HTCLOSE;
    if (w->style & (PF_WS_MAXIMIZEBOX | PF_WS_MINIMIZEBOX)) {
      if (p.x >= right - 2 * button) return PF_HTMAXBUTTON;
      if (p.x >= right - 3 * button) return PF_HTMINBUTTON;
    }
  }
  return PF_HTCAPTION;
}

int frame_hit(const PfWindow *w, const PF_RECT &r, int frame, PF_POINT p) {
  if (!(w->style & PF_WS_THICKFRAME)) return PF_HTBORDER;
  // Corners reach a caption's height along each edge, so they are easy to grab.
  int corner = pf_metrics_config()->caption_height;
  bool left = p.x < r.left + frame, right = p.x >= r.right - frame;
  bool top = p.y < r.top + frame, bottom = p.y >= r.bottom - frame;
  bool near_left = p.x < r.left + corner, near_right = p.x >= r.right - corner;
  bool near_top = p.y < r.top + corner, near_bottom = p.y >= r.bottom - corner;
  // Corners come before edges because they overlap. With a frame of 4 and a caption height of 20,
  // the point (15, 2) is the top left corner and (25, 2) the top edge. The caller passes only
  // points on the frame, so what is left at the end is the bottom.
  if ((top && near_left) || (left && near_top)) return PF_HTTOPLEFT;
  if ((top && near_right) || (right && near_top)) return PF_HTTOPRIGHT;
  if ((bottom && near_left) || (left && near_bottom)) return PF_HTBOTTOMLEFT;
  if ((bottom && near_right) || (right && near_bottom)) return PF_HTBOTTOMRIGHT;
  if (left) return PF_HTLEFT;
  if (right) return PF_HTRIGHT;
  if (top) return PF_HTTOP;
  return PF_HTBOTTOM;
}

PfWindow *descend(PfWindow *w, PF_POINT p) {
  for (;;) {
    // Can only be true for the window the walk starts with, since a disabled child ends the walk
    // below before it is entered.
    if (w->style & PF_WS_DISABLED) return w;
    if (!contains(pfw_client_screen_rect(w), p)) return w;
    PfWindow *next = nullptr;
    // The list runs from the top down, so the first visible child that contains the point is the
    // one seen there; siblings under it are not tried, even when it is disabled.
    for (PfWindow *child : w->children) {
      if (!(child->style & PF_WS_VISIBLE) || !contains(pfw_screen_rect(child), p)) continue;
      next = child;
      break;
    }
    // Input over a disabled child goes to its parent, as the window system routes it.
    if (!next || (next->style & PF_WS_DISABLED)) return w;
    w = next;
  }
}

}  // namespace

// --- internal helpers

PF_RECT pfw_insets(uint32_t style, uint32_t ex_style, bool menu) {
  // With a sizing frame of 4, a caption and a menu of 19 each and a client edge of 2, left, right
  // and bottom are 6 and top is 44. A vertical scroll bar of 16 makes right 22.
  const PF_SCREEN_CONFIG *screen = pf_metrics_config();
  int frame = frame_of(style, ex_style);
  PF_RECT insets = {frame, frame, frame, frame};
  if (has_caption(style)) insets.top += screen->caption_height;
  if (menu) insets.top += screen->menu_height;
  int edge =
      ((ex_style & PF_WS_EX_CLIENTEDGE) ? screen->edge : 0) + ((ex_style & PF_WS_EX_STATICEDGE) ? screen->border : 0);
  insets.left += edge;
  insets.top += edge;
  insets.right += edge;
  insets.bottom += edge;
  if (style & PF_WS_VSCROLL) insets.right += screen->vscroll_width;
  if (style & PF_WS_HSCROLL) insets.bottom += screen->hscroll_height;
  return insets;
}

PF_RECT pfw_insets_of(const PfWindow *w) { return pfw_insets(w->style, w->ex_style, w->menu && !pfw_is_child(w)); }

void pfw_update_client(PfWindow *w) {
  if (w->is_desktop) return;
  int width = width_of(w->rect), height = height_of(w->rect);
  PF_RECT insets = pfw_insets_of(w);
  // Insets are limited to the window's size so that the client area never gets a negative size. A
  // window 10 wide with insets of 6 on both sides has left = 6 and right = max(6, 4) = 6, an empty
  // client area.
  int left = std::min(insets.left, width), top = std::min(insets.top, height);
  if (w->style & PF_WS_MINIMIZE) {
    w->client = {left, top, left, top};
  } else {
    w->client = {left, top, std::max(left, width - insets.right), std::max(top, height - insets.bottom)};
  }
  pfw_resize_surface(w, width_of(w->client), height_of(w->client));
}

// Adds up the offsets through the parents until the desktop, whose origin is 0, 0. A top-level
// window at (100, 50) with its client at (4, 23) gives (104, 73), and a frameless child at (10,
// 10) in it gives (114, 83). The window must be linked to a parent unless it is the desktop.
PF_POINT pfw_client_origin(const PfWindow *w) {
  PF_POINT origin = {w->rect.left + w->client.left, w->rect.top + w->client.top};
  if (w->is_desktop) return {0, 0};
  PF_POINT parent = pfw_client_origin(w->parent);
  return {origin.x + parent.x, origin.y + parent.y};
}

PF_RECT pfw_client_screen_rect(const PfWindow *w) {
  PF_POINT origin = pfw_client_origin(w);
  return {origin.x, origin.y, origin.x + width_of(w->client), origin.y + height_of(w->client)};
}

QRect pfw_qrect(const PF_RECT &r) { return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top); }

PF_RECT pfw_screen_rect(const PfWindow *w) {
  if (w->is_desktop) return w->rect;
  PF_POINT parent = pfw_client_origin(w->parent);
  return offset(w->rect, parent.x, parent.y);
}

PF_RECT pfw_parent_client(const PfWindow *w) {
  const PfWindow *parent = w->parent;
  return {0, 0, width_of(parent->client), height_of(parent->client)};
}

// The topmost bit must already be right, because the place in the list depends on it. The window
// must not be in another list: use pfw_unlink first.
void pfw_link(PfWindow *w, PfWindow *parent, bool at_top) {
  w->parent = parent;
  insert_in_band(w, at_top);
}

void pfw_unlink(PfWindow *w) {
  // The list is found through the parent, so this comes before the parent is cleared. A window
  // that was never linked is left alone.
  if (w->parent) erase_from_siblings(w);
  w->parent = nullptr;
}

void pfw_raise(PfWindow *w) {
  erase_from_siblings(w);
  insert_in_band(w, true);
  if (pfw_is_child(w)) return;
  // Owned windows stay above their owner: they follow it up, bottom one first.
  std::vector<PfWindow *> owned;
  // Collected first, because moving windows changes the list being read. Raising W in [X, O1, O2,
  // W], where W owns O1 and O2, gives [W, X, O1, O2]; raising O2 and then O1 gives [O1, O2, W, X],
  // with the owned windows in their old order.
  for (PfWindow *other : w->parent->children)
    if (pfw_owned_by(other, w)) owned.push_back(other);
  for (auto it = owned.rbegin(); it != owned.rend(); ++it) {
    erase_from_siblings(*it);
    insert_in_band(*it, true);
  }
}

// Works from the outside in, so each test can rely on the bands before it being ruled out. The
// client area is tested early as the common case of a point inside. A minimised window has no
// inner parts and counts as caption all over.
int pfw_hit_test(const PfWindow *w, PF_POINT p) {
  PF_RECT r = pfw_screen_rect(w);
  if (!contains(r, p)) return PF_HTNOWHERE;
  if (w->style & PF_WS_MINIMIZE) return PF_HTCAPTION;
  PF_RECT client = pfw_client_screen_rect(w);
  if (contains(client, p)) return PF_HTCLIENT;
  Bands bands = bands_of(w);
  PF_RECT inside = {r.left + bands.frame, r.top + bands.frame, r.right - bands.frame, r.bottom - bands.frame};
  if (!contains(inside, p)) return frame_hit(w, r, bands.frame, p);
  int caption_bottom = inside.top + bands.caption;
  if (p.y < caption_bottom) return caption_hit(w, r, bands.frame, p);
  if (p.y < caption_bottom + bands.menu) return PF_HTMENU;
  PF_RECT edged = {inside.left + bands.edge, caption_bottom + bands.menu + bands.edge, inside.right - bands.edge,
                   inside.bottom - bands.edge};
  if (!contains(edged, p)) return PF_HTBORDER;
  bool right_of_client = p.x >= client.right, below_client = p.y >= client.bottom;
  // The corner where both scroll bars would meet belongs to neither; it acts as a size grip only
  // if the window has a sizing frame.
  if (right_of_client && below_client) return (w->style & PF_WS_THICKFRAME) ? PF_HTSIZE : PF_HTNOWHERE;
  if (right_of_client && (w->style & PF_WS_VSCROLL)) return PF_HTVSCROLL;
  if (below_client && (w->style & PF_WS_HSCROLL)) return PF_HTHSCROLL;
  return PF_HTNOWHERE;
}

// Gives the desktop instead of null when no window is hit, and pf_window_from_point relies on
// that.
PfWindow *pfw_from_point(PF_POINT p) {
  PfWindow *desktop = pfw_desktop();
  for (PfWindow *top : desktop->children)
    if ((top->style & PF_WS_VISIBLE) && contains(pfw_screen_rect(top), p)) return descend(top, p);
  return desktop;
}

// Only SW_RESTORE can bring a minimised window back to maximised; other commands go straight to
// the state they name.
void pfw_min_max(PfWindow *w, int command) { change_state(w, command, command == PF_SW_RESTORE); }

void pfw_fit_maximized(PfWindow *w) {
  if (!(w->style & PF_WS_MAXIMIZE)) return;
  // Computes the target afresh from the current area and metrics. It bypasses change_state, so the
  // saved normal rectangle stays untouched.
  PF_RECT target = maximized_rect(w);
  set_pos(w, nullptr, target.left, target.top, width_of(target), height_of(target),
          PF_SWP_NOZORDER | PF_SWP_NOACTIVATE);
}

// --- start-up information

void pf_get_startup_info(PF_STARTUPINFO *info) {
  if (info) *info = startup;
}

// Takes effect when pf_show_window is called with SW_SHOWDEFAULT, and only if flags contain
// STARTF_USESHOWWINDOW.
void pf_set_startup_show_command(uint32_t flags, uint16_t show) {
  startup.dwFlags = flags;
  startup.wShowWindow = show;
}

// --- rectangles

PF_BOOL pf_get_window_rect(PF_HWND hwnd, PF_RECT *rect) {
  PfWindow *w = pfw_get(hwnd, "GetWindowRect");
  if (!w || !rect) return 0;
  *rect = pfw_screen_rect(w);
  return 1;
}

PF_BOOL pf_get_client_rect(PF_HWND hwnd, PF_RECT *rect) {
  PfWindow *w = pfw_get(hwnd, "GetClientRect");
  if (!w || !rect) return 0;
  *rect = {0, 0, width_of(w->client), height_of(w->client)};
  return 1;
}

PF_BOOL pf_adjust_window_rect(PF_RECT *rect, uint32_t style, PF_BOOL menu) {
  return pf_adjust_window_rect_ex(rect, style, menu, 0);
}

PF_BOOL pf_adjust_window_rect_ex(PF_RECT *rect, uint32_t style, PF_BOOL menu, uint32_t ex_style) {
  if (!rect) return 0;
  // The reverse of laying out a client area: the rectangle grows by the insets. A client of {0, 0,
  // 300, 200} with a frame of 4 and a caption of 19 becomes {-4, -23, 304, 204}.
  PF_RECT insets = pfw_insets(style, ex_style, menu != 0);
  rect->left -= insets.left;
  rect->top -= insets.top;
  rect->right += insets.right;
  rect->bottom += insets.bottom;
  return 1;
}

// --- moving, sizing, showing

PF_BOOL pf_set_window_pos(PF_HWND hwnd, PF_HWND insert_after, int x, int y, int cx, int cy, PF_UINT flags) {
  PfWindow *w = pfw_get(hwnd, "SetWindowPos");
  if (!w) return 0;
  if (w->is_desktop) {
    pf_set_last_error(PF_ERROR_INVALID_PARAMETER);
    return 0;
  }
  // These flags are set inside this file to describe a result or a state change, so a caller's
  // copy must not reach the messages and notices.
  flags &= ~(PF_SWP_NOCLIENTSIZE | PF_SWP_NOCLIENTMOVE | PF_SWP_STATECHANGED);
  return set_pos(w, insert_after, x, y, cx, cy, flags);
}

PF_BOOL pf_move_window(PF_HWND hwnd, int x, int y, int width, int height, PF_BOOL repaint) {
  return pf_set_window_pos(hwnd, nullptr, x, y, width, height,
                           PF_SWP_NOZORDER | PF_SWP_NOACTIVATE | (repaint ? 0 : PF_SWP_NOREDRAW));
}

PF_BOOL pf_bring_window_to_top(PF_HWND hwnd) {
  // Without SWP_NOACTIVATE a visible top-level window is also activated, and a visible child is
  // sent WM_CHILDACTIVATE.
  return pf_set_window_pos(hwnd, PF_HWND_TOP, 0, 0, 0, 0, PF_SWP_NOMOVE | PF_SWP_NOSIZE);
}

// The result says whether the window was visible before, not whether the call worked.
// WM_SHOWWINDOW is sent before the visible bit changes, and only when visibility is about to
// change.
PF_BOOL pf_show_window(PF_HWND hwnd, int command) {
  PfWindow *w = pfw_get(hwnd, "ShowWindow");
  if (!w || w->is_desktop) return 0;
  bool was_visible = w->style & PF_WS_VISIBLE;
  // A start-up value that is itself SW_SHOWDEFAULT is replaced by SW_SHOWNORMAL, because the
  // switch below has no case for it and would fail.
  if (command == PF_SW_SHOWDEFAULT)
    command = (startup.dwFlags & PF_STARTF_USESHOWWINDOW) && startup.wShowWindow != PF_SW_SHOWDEFAULT
                  ? (int)startup.wShowWindow
                  : (int)PF_SW_SHOWNORMAL;
  if (command == PF_SW_HIDE) {
    if (!was_visible) return 0;
    pfw_send(w, PF_WM_SHOWWINDOW, 0, 0);
    if ((w = pfw_live(hwnd)))
      set_pos(w, nullptr, 0, 0, 0, 0,
              PF_SWP_HIDEWINDOW | PF_SWP_NOMOVE | PF_SWP_NOSIZE | PF_SWP_NOZORDER | PF_SWP_NOACTIVATE);
    return 1;
  }
  int state = 0;  // 0 keeps the state
  bool to_maximized = false, activate = true;
  switch (command) {
    case PF_SW_SHOWMINIMIZED: state = PF_SW_MINIMIZE; break;
    case PF_SW_MINIMIZE:
    case PF_SW_SHOWMINNOACTIVE:
      state = PF_SW_MINIMIZE;
      activate = false;
      break;
    case PF_SW_MAXIMIZE: state = PF_SW_MAXIMIZE; break;
    case PF_SW_RESTORE:
      state = PF_SW_RESTORE;
      to_maximized = true;
      break;
    case PF_SW_SHOWNORMAL: state = PF_SW_RESTORE; break;
    case PF_SW_SHOWNOACTIVATE:
      state = PF_SW_RESTORE;
      activate = false;
      break;
    case PF_SW_SHOWNA: activate = false; break;
    case PF_SW_SHOW: break;
    default: pf_set_last_error(PF_ERROR_INVALID_PARAMETER); return 0;
  }
  if (!was_visible) {
    pfw_send(w, PF_WM_SHOWWINDOW, 1, 0);
    if (!(w = pfw_live(hwnd))) return 0;
  }
  if (state) {
    // The state changes while a hidden window is still hidden, so it appears with its final
    // rectangle.
    change_state(w, state, to_maximized);
    if (!(w = pfw_live(hwnd))) return was_visible;
  }
  // Activation raises a top-level window; a child hears WM_CHILDACTIVATE when its state changed.
  bool activates = activate && (pfw_is_child(w) ? state != 0 || !was_visible : pfw_active() != w);
  if (!was_visible || activates) {
    PF_UINT flags = PF_SWP_SHOWWINDOW | PF_SWP_NOMOVE | PF_SWP_NOSIZE | PF_SWP_NOZORDER;
    if (!activates) flags |= PF_SWP_NOACTIVATE;
    set_pos(w, nullptr, 0, 0, 0, 0, flags);
  }
  // Minimising the active window hands the activation on.
  if (command == PF_SW_MINIMIZE && (w = pfw_live(hwnd)) && pfw_active() == w) pfw_activate_other(w);
  return was_visible;
}

PF_BOOL pf_is_window_visible(PF_HWND hwnd) {
  PfWindow *w = pfw_live(hwnd);
  return w && pfw_visible(w);
}

PF_BOOL pf_is_iconic(PF_HWND hwnd) {
  PfWindow *w = pfw_live(hwnd);
  return w && (w->style & PF_WS_MINIMIZE);
}

PF_BOOL pf_is_zoomed(PF_HWND hwnd) {
  PfWindow *w = pfw_live(hwnd);
  return w && (w->style & PF_WS_MAXIMIZE);
}

PF_UINT pf_arrange_iconic_windows(PF_HWND hwnd) {
  PfWindow *w = pfw_get(hwnd, "ArrangeIconicWindows");
  if (!w || w->is_desktop) return 0;
  // Handles are kept instead of pointers because each set_pos sends messages that can destroy
  // other icons. index advances only for live ones, so the row has no gaps.
  std::vector<PF_HWND> icons;
  for (PfWindow *child : w->children)
    if ((child->style & PF_WS_MINIMIZE) && (child->style & PF_WS_VISIBLE)) icons.push_back(child->hwnd);
  if (icons.empty()) return 0;
  PF_RECT area = {0, 0, width_of(w->client), height_of(w->client)};
  int index = 0;
  for (PF_HWND icon : icons) {
    PfWindow *child = pfw_live(icon);
    if (!child) continue;
    PF_RECT slot = icon_slot(area, index++);
    set_pos(child, nullptr, slot.left, slot.top, 0, 0, PF_SWP_NOSIZE | PF_SWP_NOZORDER | PF_SWP_NOACTIVATE);
  }
  return (PF_UINT)pf_metrics_config()->minimized_height;
}

// --- point mapping

PF_BOOL pf_client_to_screen(PF_HWND hwnd, PF_POINT *point) {
  PfWindow *w = pfw_get(hwnd, "ClientToScreen");
  if (!w || !point) return 0;
  PF_POINT origin = pfw_client_origin(w);
  point->x += origin.x;
  point->y += origin.y;
  return 1;
}

PF_BOOL pf_screen_to_client(PF_HWND hwnd, PF_POINT *point) {
  PfWindow *w = pfw_get(hwnd, "ScreenToClient");
  if (!w || !point) return 0;
  PF_POINT origin = pfw_client_origin(w);
  point->x -= origin.x;
  point->y -= origin.y;
  return 1;
}

int pf_map_window_points(PF_HWND from, PF_HWND to, PF_POINT *points, PF_UINT count) {
  // A null handle stands for the desktop, whose origin is 0, 0, so it means screen coordinates.
  // From a window with its client origin at (104, 73) to null, each point moves by 104 and 73.
  PfWindow *source = from ? pfw_get(from, "MapWindowPoints") : pfw_desktop();
  PfWindow *target = to ? pfw_get(to, "MapWindowPoints") : pfw_desktop();
  if (!source || !target) return 0;
  PF_POINT a = pfw_client_origin(source), b = pfw_client_origin(target);
  int dx = a.x - b.x, dy = a.y - b.y;
  for (PF_UINT i = 0; points && i < count; i++) {
    points[i].x += dx;
    points[i].y += dy;
  }
  // Zero is returned for a bad window and also when both origins are the same, so the result alone
  // does not tell these apart. With null points the offset is still returned.
  return (int)pf_make_lparam(dx, dy);
}

// --- windows under a point

PF_HWND pf_window_from_point(PF_POINT point) { return pfw_from_point(point)->hwnd; }

PF_HWND pf_child_window_from_point(PF_HWND parent, PF_POINT point) {
  return pf_child_window_from_point_ex(parent, point, PF_CWP_ALL);
}

PF_HWND pf_child_window_from_point_ex(PF_HWND parent, PF_POINT point, PF_UINT flags) {
  PfWindow *w = pfw_get(parent, "ChildWindowFromPoint");
  if (!w) return nullptr;
  PF_RECT client = {0, 0, width_of(w->client), height_of(w->client)};
  if (!contains(client, point)) return nullptr;
  // Looks at direct children only, topmost first. Their rectangles are already in this client
  // area's coordinates, so the point needs no mapping. A point on no accepted child gives the
  // parent itself, while one outside the client area gave null above.
  for (PfWindow *child : w->children) {
    if ((flags & PF_CWP_SKIPINVISIBLE) && !(child->style & PF_WS_VISIBLE)) continue;
    if ((flags & PF_CWP_SKIPDISABLED) && (child->style & PF_WS_DISABLED)) continue;
    if ((flags & PF_CWP_SKIPTRANSPARENT) && (child->ex_style & PF_WS_EX_TRANSPARENT)) continue;
    if (contains(child->rect, point)) return child->hwnd;
  }
  return parent;
}
