// The MDI model: the client window's procedure with activation, the maximised mode, next and
// previous, tiling, cascading and icon rows, and the default frame and child procedures.
#include "platform/mdi.h"

#include <algorithm>
#include <cmath>

#include "platform/input.h"
#include "platform/keys.h"
#include "platform/metrics.h"
#include "platform/window_focus.h"
#include "platform/window_internal.h"
#include "platform/window_pos.h"

namespace {

// Both states are read from the style bits, so they have to be asked again after any call that may
// restore, maximise or minimise the window.
bool zoomed(const PfWindow *w) { return w->style & PF_WS_MAXIMIZE; }
bool iconic(const PfWindow *w) { return w->style & PF_WS_MINIMIZE; }

int client_width(const PfWindow *w) { return w->client.right - w->client.left; }
int client_height(const PfWindow *w) { return w->client.bottom - w->client.top; }

PfWindow *child_of(PfWindow *client, PF_WPARAM handle) {
  // The parent check keeps a message from acting on a window of another client, or on a
  // grandchild, whose handle was passed by mistake.
  PfWindow *child = pfw_live((PF_HWND)handle);
  return child && child->parent == client ? child : nullptr;
}

// Makes child the active one, or leaves none active when it is null. Each message sent here runs
// window procedures that may destroy either window or activate another, so the handles are saved
// first and the pointers are looked up again after every such call.
void activate(PfWindow *client, PfWindow *child) {
  PfWindow *old = client->mdi_active;
  if (old == child) return;
  PF_HWND client_hwnd = client->hwnd;
  PF_HWND old_hwnd = old ? old->hwnd : nullptr, new_hwnd = child ? child->hwnd : nullptr;
  // Read before any message goes out, because the handlers may change the old child's state.
  bool carry_maximized = old && zoomed(old) && child;
  // Set before the messages, so that a nested request for the same child returns at the top
  // instead of recursing.
  client->mdi_active = child;
  if (old) {
    pfw_send(old, PF_WM_NCACTIVATE, 0, 0);
    // Both children get the same pair, the one losing activation in wParam and the one gaining it
    // in lParam; each can tell its role by comparing with its own handle.
    if ((old = pfw_live(old_hwnd))) pfw_send(old, PF_WM_MDIACTIVATE, (PF_WPARAM)old_hwnd, (PF_LPARAM)new_hwnd);
  }
  child = pfw_live(new_hwnd);
  client = pfw_live(client_hwnd);
  // Stops when there is no new child, or when a handler of the old one has already activated
  // something else; going on would undo that newer choice.
  if (!child || !client || client->mdi_active != child) return;
  // In the maximised mode the child activated next is maximised in place of the old one.
  if (carry_maximized && !zoomed(child)) {
    pfw_min_max(child, PF_SW_MAXIMIZE);
    if (!(child = pfw_live(new_hwnd))) return;
  }
  pf_set_window_pos(new_hwnd, PF_HWND_TOP, 0, 0, 0, 0, PF_SWP_NOMOVE | PF_SWP_NOSIZE | PF_SWP_NOACTIVATE);
  if (!(child = pfw_live(new_hwnd))) return;
  pfw_send(child, PF_WM_NCACTIVATE, 1, 0);
  if (!(child = pfw_live(new_hwnd))) return;
  pfw_send(child, PF_WM_MDIACTIVATE, (PF_WPARAM)old_hwnd, (PF_LPARAM)new_hwnd);
  if (!(child = pfw_live(new_hwnd)) || !(client = pfw_live(client_hwnd))) return;
  // The focus follows only while the client's top-level window is active, and stays put when it is
  // already inside the child, so a control that was just clicked keeps it.
  PfWindow *focus = pfw_focus();
  if (pfw_top_level(client) == pfw_active() && !iconic(child) && !(focus && pfw_within(child, focus)))
    pf_set_focus(new_hwnd);
}

bool eligible(const PfWindow *child, bool skip_disabled) {
  return (child->style & PF_WS_VISIBLE) && !iconic(child) && !(skip_disabled && (child->style & PF_WS_DISABLED));
}

// Before tiling or cascading: a maximised child is restored and the icon rows are laid out;
// returns the height the arranged windows may use.
int prepare_arrangement(PfWindow *client) {
  // The loop runs over handles, not over client->children, because restoring a child can change
  // that list.
  PF_HWND hwnd = client->hwnd;
  for (PF_HWND child : pfw_children_of(client))
    if (PfWindow *w = pfw_live(child); w && zoomed(w)) pfw_min_max(w, PF_SW_SHOWNORMAL);
  if (!(client = pfw_live(hwnd))) return 0;
  int icons = 0;
  for (PfWindow *child : client->children)
    if (iconic(child) && (child->style & PF_WS_VISIBLE)) icons++;
  if (icons == 0) return client_height(client);
  pf_arrange_iconic_windows(hwnd);
  if (!(client = pfw_live(hwnd))) return 0;
  const PF_SCREEN_CONFIG *screen = pf_metrics_config();
  // A client 500 wide with icons 160 wide holds 3 per row, so 7 icons need (7 + 3 - 1) / 3 = 3
  // rows. The minimum of 1 keeps a narrow client from causing a division by zero in the next line.
  int per_row = std::max(1, client_width(client) / screen->minimized_width);
  int rows = (icons + per_row - 1) / per_row;
  return std::max(0, client_height(client) - rows * screen->minimized_height);
}

std::vector<PF_HWND> arranged_children(PfWindow *client, bool skip_disabled) {
  // Handles are collected because placing one window may destroy another; place() skips those that
  // have gone.
  std::vector<PF_HWND> list;
  for (PfWindow *child : client->children)
    if (eligible(child, skip_disabled)) list.push_back(child->hwnd);
  return list;
}

void place(PF_HWND hwnd, int left, int top, int right, int bottom) {
  if (pfw_live(hwnd))
    pf_set_window_pos(hwnd, nullptr, left, top, right - left, bottom - top, PF_SWP_NOZORDER | PF_SWP_NOACTIVATE);
}

// What tiling and cascading start from: the room of the client and the children to place.
// False when the client went while being prepared or there is nothing to place.
struct Arrangement {
  int width = 0;
  int height = 0;
  std::vector<PF_HWND> children;
};

bool gather_arrangement(PfWindow *client, PF_WPARAM how, Arrangement *out) {
  PF_HWND hwnd = client->hwnd;
  // Preparing comes first: it can restore children, which makes them eligible, and it can destroy
  // the client, so the width and the list are read only after the client is looked up again.
  out->height = prepare_arrangement(client);
  if (!(client = pfw_live(hwnd))) return false;
  out->width = client_width(client);
  out->children = arranged_children(client, how & PF_MDITILE_SKIPDISABLED);
  return !out->children.empty();
}

PF_LRESULT tile(PfWindow *client, PF_WPARAM how) {
  Arrangement arrangement;
  if (!gather_arrangement(client, how, &arrangement)) return 0;
  const int width = arrangement.width, height = arrangement.height;
  const std::vector<PF_HWND> &children = arrangement.children;
  int count = (int)children.size();
  bool horizontal = how & PF_MDITILE_HORIZONTAL;
  // Up to three children get a line each. Seven give ceil(2.65) = 3 lines with base 2 and extra 1,
  // so the lines hold 2, 2 and 3 children.
  int lines = count <= 3 ? count : (int)std::ceil(std::sqrt((double)count));
  int base = count / lines, extra = count % lines;
  int next = 0;
  for (int line = 0; line < lines; line++) {
    int in_line = base + (line >= lines - extra ? 1 : 0);
    for (int j = 0; j < in_line; j++) {
      PF_HWND child = children[next++];
      // Horizontal tiling makes the lines rows, vertical tiling makes them columns. Each edge is
      // computed from the full size, so neighbours share it and rounding leaves no gap: a width of
      // 100 in three parts gives edges 0, 33, 66 and 100.
      if (horizontal)
        place(child, width * j / in_line, height * line / lines, width * (j + 1) / in_line,
              height * (line + 1) / lines);
      else
        place(child, width * line / lines, height * j / in_line, width * (line + 1) / lines,
              height * (j + 1) / in_line);
    }
  }
  return 1;
}

PF_LRESULT cascade(PfWindow *client, PF_WPARAM how) {
  Arrangement arrangement;
  if (!gather_arrangement(client, how, &arrangement)) return 0;
  const int width = arrangement.width, height = arrangement.height;
  const std::vector<PF_HWND> &children = arrangement.children;
  int count = (int)children.size();
  const PF_SCREEN_CONFIG *screen = pf_metrics_config();
  int step = std::max(1, screen->caption_height + screen->sizing_frame);
  // In a client of 800 by 600 with step 24, four windows are 728 by 528 and start at 0, 24, 48 and
  // 72. Twenty would shrink to 344 by 144, so the half-size minimum of 400 by 300 applies; that
  // leaves min(17, 13) = 13 places, and the fourteenth window starts at 0 again.
  int w = std::max(width / 2, width - step * (count - 1));
  int h = std::max(height / 2, height - step * (count - 1));
  // When the steps would push windows out, the cascade starts again at the top left.
  int places = std::max(1, std::min((width - w) / step + 1, (height - h) / step + 1));
  // The bottom window of the z-order goes first, the top one last (in front).
  for (int i = 0; i < count; i++) {
    int at = (i % places) * step;
    place(children[count - 1 - i], at, at, at + w, at + h);
  }
  return 1;
}

void next(PfWindow *client, PfWindow *from, bool previous) {
  // Next and previous undo each other. From the z-order A, B, C, next activates B and sends A to
  // the bottom, giving B, C, A; previous then takes the bottom one, A, and the order is A, B, C
  // again.
  if (!from) from = client->mdi_active;
  std::vector<PfWindow *> candidates;
  for (PfWindow *child : client->children)
    if (child != from && (child->style & PF_WS_VISIBLE) && !(child->style & PF_WS_DISABLED))
      candidates.push_back(child);
  if (candidates.empty()) return;
  // Without a current child, next takes the top one and previous the bottom one.
  PfWindow *target = previous ? candidates.back() : candidates.front();
  if (!previous && from) {
    // The first candidate below the current window, else the top one.
    const std::vector<PfWindow *> &list = client->children;
    // The walk starts at the current window, which is not a candidate itself, so the first hit
    // lies below it. When nothing below qualifies, the topmost candidate set beforehand stays.
    auto at = std::find(list.begin(), list.end(), from);
    target = candidates.front();
    for (auto it = at; it != list.end(); ++it)
      if (std::find(candidates.begin(), candidates.end(), *it) != candidates.end()) {
        target = *it;
        break;
      }
  }
  PF_HWND from_hwnd = from ? from->hwnd : nullptr;
  activate(client, target);
  // Going on sends the window left to the bottom, so the next step reaches every child.
  if (!previous && from_hwnd && pfw_live(from_hwnd))
    pf_set_window_pos(from_hwnd, PF_HWND_BOTTOM, 0, 0, 0, 0, PF_SWP_NOMOVE | PF_SWP_NOSIZE | PF_SWP_NOACTIVATE);
}

// Children made by the client count from the first child id without gaps.
void renumber(PfWindow *client, intptr_t freed) {
  // With ids 100, 101 and 102, destroying 101 turns 102 into 101. Children without the MDI style
  // have ids of their own and are left alone.
  for (PfWindow *child : client->children)
    if ((child->ex_style & PF_WS_EX_MDICHILD) && child->id > freed) child->id--;
}

PF_HWND create_child(PfWindow *client, const PF_MDICREATESTRUCT *request) {
  if (!request) return nullptr;
  uint32_t style = request->style;
  // Unless the client has PF_MDIS_ALLCHILDSTYLES, the caller cannot leave out these styles,
  // visibility included.
  if (!(client->style & PF_MDIS_ALLCHILDSTYLES))
    style |= PF_WS_CLIPSIBLINGS | PF_WS_CLIPCHILDREN | PF_WS_SYSMENU | PF_WS_CAPTION | PF_WS_THICKFRAME |
             PF_WS_MINIMIZEBOX | PF_WS_MAXIMIZEBOX | PF_WS_VISIBLE;
  style |= PF_WS_CHILD;
  if (client->mdi_active && zoomed(client->mdi_active)) style |= PF_WS_MAXIMIZE;
  int x = request->x, y = request->y, cx = request->cx, cy = request->cy;
  pfm_default_rect(client, &x, &y, &cx, &cy);
  // The new id is the first child id plus the number of children made this way, which is free only
  // because renumber closes the gaps: with first id 100 and two children it is 102.
  int made = 0;
  for (PfWindow *child : client->children)
    if (child->ex_style & PF_WS_EX_MDICHILD) made++;
  PF_HWND client_hwnd = client->hwnd;
  // The window is created hidden and shown afterwards, so it appears only once its creation has
  // succeeded. The request itself travels along as the creation parameter.
  PF_HWND hwnd = pf_create_window_ex(PF_WS_EX_MDICHILD, request->szClass, request->szTitle, style & ~PF_WS_VISIBLE, x,
                                     y, cx, cy, client_hwnd, (PF_HMENU)(uintptr_t)(client->mdi_first_child_id + made),
                                     request->hOwner, (void *)request);
  if (!hwnd) return nullptr;
  // Shown without activation, since activate() below does that together with the messages to the
  // old child.
  if (style & PF_WS_VISIBLE) pf_show_window(hwnd, PF_SW_SHOWNA);
  PfWindow *child = pfw_live(hwnd);
  if (!child || !(client = pfw_live(client_hwnd))) return child ? hwnd : nullptr;
  if (child->style & PF_WS_VISIBLE) activate(client, child);
  return pfw_live(hwnd) ? hwnd : nullptr;
}

void destroy_child(PfWindow *client, PfWindow *child) {
  PF_HWND client_hwnd = client->hwnd;
  // The id and the style are copied now, as the child must not be touched once it is destroyed.
  intptr_t id = child->id;
  bool made = child->ex_style & PF_WS_EX_MDICHILD;
  pf_destroy_window(child->hwnd);
  if (made && (client = pfw_live(client_hwnd))) renumber(client, id);
}

}  // namespace

PF_LRESULT pfm_client_proc(PF_HWND hwnd, PF_UINT message, PF_WPARAM wParam, PF_LPARAM lParam) {
  PfWindow *client = pfw_get(hwnd, "MDI client");
  if (!client) return 0;
  switch (message) {
    case PF_WM_CREATE: {
      const PF_CREATESTRUCT *create = (const PF_CREATESTRUCT *)lParam;
      const PF_CLIENTCREATESTRUCT *data = create ? (const PF_CLIENTCREATESTRUCT *)create->lpCreateParams : nullptr;
      // Without creation data the fields are left as they are; pf_def_frame_proc looks for
      // children by id only when the first id is not zero.
      if (data) {
        client->mdi_first_child_id = data->idFirstChild;
        client->mdi_window_menu = data->hWindowMenu;
      }
      return 0;
    }
    case PF_WM_MDICREATE: return (PF_LRESULT)create_child(client, (const PF_MDICREATESTRUCT *)lParam);
    case PF_WM_MDIDESTROY:
      if (PfWindow *child = child_of(client, wParam)) destroy_child(client, child);
      return 0;
    case PF_WM_MDIACTIVATE:
      if (PfWindow *child = child_of(client, wParam)) activate(client, child);
      return 0;
    case PF_WM_MDIGETACTIVE: {
      PfWindow *active = client->mdi_active;
      if (lParam) *(PF_BOOL *)lParam = active && zoomed(active);
      return active ? (PF_LRESULT)active->hwnd : 0;
    }
    // A zero wParam, or a handle that is no child of this client, means starting from the active
    // child. A nonzero lParam goes to the previous one.
    case PF_WM_MDINEXT: next(client, wParam ? child_of(client, wParam) : nullptr, lParam != 0); return 0;
    case PF_WM_MDIMAXIMIZE:
      if (child_of(client, wParam)) pf_show_window((PF_HWND)wParam, PF_SW_MAXIMIZE);
      return 0;
    case PF_WM_MDIRESTORE:
      if (child_of(client, wParam)) pf_show_window((PF_HWND)wParam, PF_SW_RESTORE);
      return 0;
    case PF_WM_MDITILE: return tile(client, wParam);
    case PF_WM_MDICASCADE: return cascade(client, wParam);
    case PF_WM_MDIICONARRANGE: pf_arrange_iconic_windows(hwnd); return 0;
    case PF_WM_MDISETMENU:
    case PF_WM_MDIREFRESHMENU: return 0;  // the window menu belongs to the menu module
    case PF_WM_SETFOCUS:
      // The client passes the focus on to its active child, but keeps it when that child is
      // minimised.
      if (client->mdi_active && !iconic(client->mdi_active)) pf_set_focus(client->mdi_active->hwnd);
      return 0;
    case PF_WM_SIZE:
      // A maximised child keeps filling the client.
      if (client->mdi_active) pfw_fit_maximized(client->mdi_active);
      // Refitting the child can run handlers that destroy the client.
      if (!pfw_live(hwnd)) return 0;
      return pf_def_window_proc(hwnd, message, wParam, lParam);
    default: return pf_def_window_proc(hwnd, message, wParam, lParam);
  }
}

bool pfm_is_mdi_child(const PfWindow *w) { return pfw_is_child(w) && w->parent->is_mdi_client; }

// Hands activation over when the active child goes away: to the topmost other child that is
// visible and enabled, even a minimised one. If there is none, activate() gets null and the client
// is left without an active child.
void pfm_child_leaving(PfWindow *child) {
  PfWindow *client = child->parent;
  if (client->mdi_active != child) return;
  PfWindow *successor = nullptr;
  for (PfWindow *other : client->children)
    if (other != child && (other->style & PF_WS_VISIBLE) && !(other->style & PF_WS_DISABLED)) {
      successor = other;
      break;
    }
  activate(client, successor);
}

void pfm_before_maximize(PfWindow *child) {
  if (!pfm_is_mdi_child(child)) return;
  // Restores the other maximised siblings, so that the child about to be maximised is the only
  // one. Those being destroyed are left alone.
  for (PF_HWND sibling : pfw_children_of(child->parent)) {
    PfWindow *other = pfw_live(sibling);
    if (other && other != child && zoomed(other) && !other->destroying) pfw_min_max(other, PF_SW_SHOWNORMAL);
  }
}

// Replaces default markers by real values. The size is settled first because the number of places
// depends on it: in a client of 800 by 600 a default window is 600 by 450, and with step 24 there
// are min(9, 7) = 7 places, so the eighth starts at 0 again. A default cx or x also overrides the
// cy or y given with it.
void pfm_default_rect(PfWindow *client, int *x, int *y, int *cx, int *cy) {
  int width = client_width(client), height = client_height(client);
  if (*cx == PF_CW_USEDEFAULT) {
    *cx = width * 3 / 4;
    *cy = height * 3 / 4;
  } else if (*cy == PF_CW_USEDEFAULT) {
    *cy = height * 3 / 4;
  }
  if (*x == PF_CW_USEDEFAULT) {
    const PF_SCREEN_CONFIG *screen = pf_metrics_config();
    int step = std::max(1, screen->caption_height + screen->sizing_frame);
    int places = std::max(1, std::min((width - *cx) / step + 1, (height - *cy) / step + 1));
    *x = *y = (client->mdi_default_count++ % places) * step;
  } else if (*y == PF_CW_USEDEFAULT) {
    *y = 0;
  }
}

PF_LRESULT pf_def_frame_proc(PF_HWND hwnd, PF_HWND client_hwnd, PF_UINT message, PF_WPARAM wParam, PF_LPARAM lParam) {
  PfWindow *client = client_hwnd ? pfw_get(client_hwnd, "DefFrameProc") : nullptr;
  // A window that is no MDI client counts as none, so all messages take the default path.
  if (client && !client->is_mdi_client) client = nullptr;
  switch (message) {
    case PF_WM_SIZE:
      // A minimised frame must not shrink the client, and its children with it, to nothing.
      if (client && wParam != PF_SIZE_MINIMIZED)
        pf_move_window(client_hwnd, 0, 0, pf_loword((uintptr_t)lParam), pf_hiword((uintptr_t)lParam), 1);
      break;
    case PF_WM_SETFOCUS:
      if (client && (client->style & PF_WS_VISIBLE)) {
        pf_set_focus(client_hwnd);
        return 0;
      }
      break;
    case PF_WM_COMMAND:
      // The commands of the window menu name the children by their ids.
      if (client && client->mdi_first_child_id) {
        intptr_t id = pf_loword(wParam);
        for (PfWindow *child : client->children)
          if ((child->ex_style & PF_WS_EX_MDICHILD) && child->id == id) {
            PF_HWND child_hwnd = child->hwnd;
            // Restored first, because activate() does not give the focus to a minimised child.
            if (iconic(child)) pf_show_window(child_hwnd, PF_SW_RESTORE);
            if ((child = pfw_live(child_hwnd)) && (client = pfw_live(client_hwnd))) activate(client, child);
            return 0;
          }
      }
      break;
    default: break;
  }
  return pf_def_window_proc(hwnd, message, wParam, lParam);
}

PF_LRESULT pf_def_mdi_child_proc(PF_HWND hwnd, PF_UINT message, PF_WPARAM wParam, PF_LPARAM lParam) {
  PfWindow *w = pfw_get(hwnd, "DefMDIChildProc");
  if (!w) return 0;
  PfWindow *client = pfm_is_mdi_child(w) ? w->parent : nullptr;
  switch (message) {
    case PF_WM_CLOSE:
      if (client) {
        // Closing goes through the client so that the ids of the remaining children are
        // renumbered.
        pfw_send(client, PF_WM_MDIDESTROY, (PF_WPARAM)hwnd, 0);
        return 0;
      }
      break;
    case PF_WM_CHILDACTIVATE:
      // The comparison ends the round trip: activate() records the child before it raises or
      // focuses it, so messages arising from that find it already active.
      if (client && client->mdi_active != w) pfw_send(client, PF_WM_MDIACTIVATE, (PF_WPARAM)hwnd, 0);
      return 0;
    case PF_WM_SETFOCUS:
      if (client && client->mdi_active != w) {
        pfw_send(client, PF_WM_MDIACTIVATE, (PF_WPARAM)hwnd, 0);
        if (!pfw_live(hwnd)) return 0;
      }
      break;
    case PF_WM_SYSCOMMAND:
      if (client) {
        // The low four bits are not part of the command, so 0xF042 still counts as
        // PF_SC_NEXTWINDOW, 0xF040.
        PF_WPARAM command = wParam & 0xFFF0;
        if (command == PF_SC_NEXTWINDOW || command == PF_SC_PREVWINDOW) {
          pfw_send(client, PF_WM_MDINEXT, (PF_WPARAM)hwnd, command == PF_SC_PREVWINDOW);
          return 0;
        }
      }
      break;
    default: break;
  }
  return pf_def_window_proc(hwnd, message, wParam, lParam);
}

PF_BOOL pf_translate_mdi_sys_accel(PF_HWND client_hwnd, const PF_MSG *msg) {
  if (!msg || (msg->message != PF_WM_KEYDOWN && msg->message != PF_WM_SYSKEYDOWN)) return 0;
  PfWindow *client = pfw_live(client_hwnd);
  if (!client || !client->is_mdi_client || !client->mdi_active) return 0;
  PfWindow *active = client->mdi_active;
  if (!pfw_takes_input(active)) return 0;
  // A negative state means the key is down: Ctrl has to be held and Alt must not be.
  if (pf_get_key_state(PF_VK_CONTROL) >= 0 || pf_get_key_state(PF_VK_MENU) < 0) return 0;
  PF_WPARAM command;
  if (msg->wParam == PF_VK_F4)
    command = PF_SC_CLOSE;
  else if (msg->wParam == PF_VK_F6)
    command = pf_get_key_state(PF_VK_SHIFT) < 0 ? PF_SC_PREVWINDOW : PF_SC_NEXTWINDOW;
  else
    return 0;
  // Sent to the child rather than carried out here, so its own procedure can handle or refuse the
  // command. The key counts as used either way.
  pfw_send(active, PF_WM_SYSCOMMAND, command, 0);
  return 1;
}
