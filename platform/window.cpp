// Windows: the window records behind the checked handles, creation and destruction in the
// window system's order of messages, relations between windows, enumeration, window longs,
// captions, the menu-bar handle and the host's observer.
#include "platform/window.h"

#include <algorithm>

#include "platform/handle.h"
#include "platform/metrics.h"
#include "platform/window_focus.h"
#include "platform/window_internal.h"
#include "platform/window_menu.h"
#include "platform/window_pos.h"
#include "support/log.h"

namespace {

// Made by the first pfw_desktop call and kept from then on; pf_window_reset empties it but does
// not free it.
PfWindow *desktop_window = nullptr;
PF_WINDOW_OBSERVER observer = nullptr;
int default_position_count = 0;

PF_LRESULT desktop_proc(PF_HWND hwnd, PF_UINT message, PF_WPARAM wParam, PF_LPARAM lParam) {
  return pf_def_window_proc(hwnd, message, wParam, lParam);
}

void fit_desktop_to_screen(PfWindow *desktop) {
  const PF_SCREEN_CONFIG *screen = pf_metrics_config();
  // pfw_desktop comes through here on each call, so a changed screen size reaches the desktop
  // rectangle at its next use.
  if (desktop->rect.right == screen->width && desktop->rect.bottom == screen->height) return;
  desktop->rect = {0, 0, screen->width, screen->height};
  desktop->client = desktop->rect;
}

// Top-level windows get a cascading position and three quarters of the screen by default.
void place_default(bool child, int *x, int *y, int *width, int *height) {
  if (child) {
    if (*x == PF_CW_USEDEFAULT) *x = 0;
    if (*y == PF_CW_USEDEFAULT) *y = 0;
    if (*width == PF_CW_USEDEFAULT) *width = 0;
    if (*height == PF_CW_USEDEFAULT) *height = 0;
    return;
  }
  // A default x decides y as well, and a default width decides the height as well; whatever the
  // caller gave for the second value is then ignored.
  const PF_SCREEN_CONFIG *screen = pf_metrics_config();
  if (*x == PF_CW_USEDEFAULT) {
    // The cascade moves right and down by one step per window and starts again after eight. With a
    // caption of 20 and a frame of 4 the step is 24: the third window lands at (48, 48), the ninth
    // at (0, 0).
    int step = screen->caption_height + screen->sizing_frame;
    *x = *y = (default_position_count++ % 8) * step;
  } else if (*y == PF_CW_USEDEFAULT) {
    *y = 0;
  }
  if (*width == PF_CW_USEDEFAULT) {
    *width = screen->width * 3 / 4;
    *height = screen->height * 3 / 4;
  } else if (*height == PF_CW_USEDEFAULT) {
    *height = 0;
  }
}

// Frees a window record and its handle; no message is sent. Its children must be gone.
void free_window(PfWindow *w) {
  // The handle is copied because the record is deleted at the end. The observer and the other
  // modules are told first, while the handle still leads to a whole record; the handle is freed
  // just before the record.
  PF_HWND hwnd = w->hwnd;
  pfw_notify(w, PF_WINDOW_DESTROYED);
  pfx_forget_window(w);
  pfq_forget_window(hwnd);
  pft_forget_window(hwnd);
  pfi_forget_window(hwnd);
  pfw_focus_forget(w);
  if (w->parent && w->parent->mdi_active == w) w->parent->mdi_active = nullptr;
  // Top-level windows still owned by this one lose their owner, so that no owner chain runs into
  // the deleted record.
  for (PfWindow *other : pfw_desktop()->children)
    if (other->owner == w) other->owner = nullptr;
  pfw_unlink(w);
  // Balances the count raised in pf_create_window_ex.
  if (w->window_class) w->window_class->windows--;
  pf_handle_free((uintptr_t)hwnd, PF_KIND_WINDOW, "DestroyWindow");
  delete w;
}

// Frees a window and everything below it without a message (resets, failed creations).
void free_tree(PfWindow *w) {
  while (!w->children.empty()) free_tree(w->children.front());
  free_window(w);
}

// WM_DESTROY goes to the window first, then to its children.
void send_destroy(PF_HWND hwnd) {
  PfWindow *w = pfw_live(hwnd);
  // The flag is set before the message goes out, so a window hears WM_DESTROY once even if its
  // procedure starts another destruction or finish_destroy comes by again.
  if (!w || w->destroy_sent) return;
  w->destroy_sent = true;
  w->destroying = true;
  pfw_send(w, PF_WM_DESTROY, 0, 0);
  // The procedure may have freed the window during the message. The old pointer is therefore
  // dropped and the record looked up again by handle, as after the other messages in this module.
  w = pfw_live(hwnd);
  if (!w) return;
  // This runs over a copy of the handles, since a child's procedure may add or remove siblings
  // while it handles the message.
  for (PF_HWND child : pfw_children_of(w)) send_destroy(child);
}

// WM_NCDESTROY goes to the children first, then to the window, and then it is freed.
void finish_destroy(PF_HWND hwnd) {
  PfWindow *w = pfw_live(hwnd);
  if (!w) return;
  for (PF_HWND child : pfw_children_of(w)) {
    send_destroy(child);  // a child made during WM_DESTROY has not had it yet
    finish_destroy(child);
  }
  w = pfw_live(hwnd);
  if (!w) return;
  while (!w->children.empty()) free_tree(w->children.front());  // made during WM_NCDESTROY
  pfw_send(w, PF_WM_NCDESTROY, 0, 0);
  w = pfw_live(hwnd);
  // Anything the procedure created below the window during its last message is freed silently,
  // because free_window needs a window without children.
  if (w) {
    while (!w->children.empty()) free_tree(w->children.front());
    free_window(w);
  }
}

// A window long of the fixed indexes, or an extra slot; ok is false for a bad index.
intptr_t read_long(PfWindow *w, int index, bool *ok) {
  *ok = true;
  // Style words are widened with their sign, so a style with bit 31 set comes back as a negative
  // number. The parent index gives the parent of a child window but the owner of a top-level one.
  switch (index) {
    case PF_GWLP_WNDPROC: return (intptr_t)w->proc;
    case PF_GWLP_HINSTANCE: return (intptr_t)w->instance;
    case PF_GWLP_HWNDPARENT:
      if (pfw_is_child(w)) return (intptr_t)w->parent->hwnd;
      return w->owner ? (intptr_t)w->owner->hwnd : 0;
    case PF_GWLP_ID: return w->id;
    case PF_GWL_STYLE: return (intptr_t)(int32_t)w->style;
    case PF_GWL_EXSTYLE: return (intptr_t)(int32_t)w->ex_style;
    case PF_GWLP_USERDATA: return w->user_data;
    default: {
      intptr_t *slot = pfc_extra_slot(w->extra, w->window_class->info.cbWndExtra, index);
      if (!slot) {
        *ok = false;
        return 0;
      }
      return *slot;
    }
  }
}

intptr_t write_long(PfWindow *w, int index, intptr_t value) {
  bool ok;
  // Reading the old value also checks the index. That is why the default case below can write
  // through the extra slot without testing it for null.
  intptr_t old = read_long(w, index, &ok);
  if (!ok) return 0;
  switch (index) {
    case PF_GWLP_WNDPROC:
      if (!value) {
        pf_set_last_error(PF_ERROR_INVALID_PARAMETER);
        return 0;
      }
      w->proc = (PF_WNDPROC)value;
      break;
    case PF_GWLP_HINSTANCE: w->instance = (PF_HINSTANCE)value; break;
    case PF_GWLP_HWNDPARENT: {
      // For a child the call changes nothing and still returns the current parent.
      if (pfw_is_child(w)) break;  // a child's parent is changed by set-parent only
      PfWindow *owner = value ? pfw_get((PF_HWND)value, "SetWindowLongPtr") : nullptr;
      if (value && !owner) return 0;
      // Owners are top-level windows, so a control given as owner is replaced by the window that
      // contains it.
      owner = owner ? pfw_top_level(owner) : nullptr;
      // A ring of owners would keep pfw_owned_by and the root-owner search going forever. If A
      // owns B and B is then set as the owner of A, A ends up with no owner instead.
      if (owner && (owner == w || owner->is_desktop || pfw_owned_by(owner, w))) owner = nullptr;
      w->owner = owner;
      break;
    }
    case PF_GWLP_ID: w->id = value; break;
    case PF_GWL_STYLE:
      w->style = (uint32_t)value;
      pfw_notify(w, PF_WINDOW_STYLE);
      break;
    case PF_GWL_EXSTYLE:
      w->ex_style = (uint32_t)value;
      pfw_notify(w, PF_WINDOW_STYLE);
      break;
    case PF_GWLP_USERDATA: w->user_data = value; break;
    default: *pfc_extra_slot(w->extra, w->window_class->info.cbWndExtra, index) = value; break;
  }
  return old;
}

// The slot and bit position of a 16-bit word at a byte offset of the extra bytes.
intptr_t *word_slot(PfWindow *w, int index, int *shift) {
  // The offset must be even and the whole word must lie within the class's extra bytes. With 8
  // extra bytes, offset 6 is the last one accepted and leads to slot 1 with a shift of 16; offset
  // 8 is refused. The shift is set only on success.
  if (index < 0 || index % 2 != 0 || index + 2 > w->window_class->info.cbWndExtra) {
    pf_set_last_error(PF_ERROR_INVALID_INDEX);
    return nullptr;
  }
  *shift = (index % 4) * 8;
  return &w->extra[index / 4];
}

// Lists each window ahead of its own children, so an enumeration meets a parent before what it
// contains.
void collect_descendants(PfWindow *w, std::vector<PF_HWND> *out) {
  for (PfWindow *child : w->children) {
    out->push_back(child->hwnd);
    collect_descendants(child, out);
  }
}

}  // namespace

// --- internal helpers shared by the core modules

PfWindow *pfw_get(PF_HWND hwnd, const char *caller) {
  // For handles that come from a caller: the name of the calling function goes to the handle table
  // along with the lookup. Code that only wants to know whether a window still exists uses
  // pfw_live.
  return (PfWindow *)pf_handle_object((uintptr_t)hwnd, pf_kind_bit(PF_KIND_WINDOW), caller);
}

PfWindow *pfw_live(PF_HWND hwnd) {
  // The kind is compared first, so a handle that is not a window's gives null without the object
  // lookup. Callers use this after sending a message, when the window may be gone.
  if (pf_handle_kind((uintptr_t)hwnd) != PF_KIND_WINDOW) return nullptr;
  return (PfWindow *)pf_handle_object((uintptr_t)hwnd, pf_kind_bit(PF_KIND_WINDOW), nullptr);
}

PfWindow *pfw_desktop(void) {
  if (!desktop_window) {
    PfWindow *w = new PfWindow;
    w->is_desktop = true;
    w->window_class = pfc_builtin("#32769", desktop_proc, 0, (PF_HBRUSH)(uintptr_t)(PF_COLOR_BACKGROUND + 1));
    w->proc = desktop_proc;
    w->style = PF_WS_POPUP | PF_WS_VISIBLE | PF_WS_CLIPSIBLINGS | PF_WS_CLIPCHILDREN;
    w->hwnd = pf_handle_cast<PF_HWND>(pf_handle_new(PF_KIND_WINDOW, w));
    desktop_window = w;
  }
  fit_desktop_to_screen(desktop_window);
  return desktop_window;
}

// Decided by the actual parent, not by PF_WS_CHILD: a window directly below the desktop is
// top-level whatever its style says.
bool pfw_is_child(const PfWindow *w) { return w->parent && !w->parent->is_desktop; }

PfWindow *pfw_top_level(PfWindow *w) {
  while (w && pfw_is_child(w)) w = w->parent;
  return w;
}

// Follows the owners upward, starting above w, so a window does not count as owned by itself. The
// loop ends only because owner chains have no rings, which write_long sees to.
bool pfw_owned_by(const PfWindow *w, const PfWindow *owner) {
  for (const PfWindow *up = w->owner; up; up = up->owner)
    if (up == owner) return true;
  return false;
}

// A window counts as being within itself; pf_destroy_window relies on this when it compares with
// the active, focus and capture windows.
bool pfw_within(const PfWindow *ancestor, const PfWindow *w) {
  for (; w; w = w->parent)
    if (w == ancestor) return true;
  return false;
}

// The window and all its parents up to the desktop must carry the visible bit. Null, or a chain
// that ends before it reaches the desktop, counts as not visible.
bool pfw_visible(const PfWindow *w) {
  for (; w && !w->is_desktop; w = w->parent)
    if (!(w->style & PF_WS_VISIBLE)) return false;
  return w != nullptr;
}

// One disabled window anywhere on the way up to the desktop blocks input for everything below it.
bool pfw_takes_input(const PfWindow *w) {
  for (; w && !w->is_desktop; w = w->parent)
    if (w->style & PF_WS_DISABLED) return false;
  return w != nullptr;
}

// Returns handles rather than pointers, so that callers can send messages during the loop and test
// each entry with pfw_live before they use it.
std::vector<PF_HWND> pfw_children_of(const PfWindow *w) {
  std::vector<PF_HWND> handles;
  for (PfWindow *child : w->children) handles.push_back(child->hwnd);
  return handles;
}

void pfw_notify(PfWindow *w, PF_WINDOW_EVENT event, const PF_RECT *rect) {
  if (observer && !w->is_desktop) observer(w->hwnd, event, rect);
}

PF_LRESULT pfw_send(PfWindow *w, PF_UINT message, PF_WPARAM wParam, PF_LPARAM lParam) {
  return pf_send_message(w->hwnd, message, wParam, lParam);
}

// Goes over the child lists themselves, not over a copy: visit must not create, destroy or reorder
// windows below root.
void pfw_walk(PfWindow *root, void (*visit)(PfWindow *w, void *data), void *data) {
  visit(root, data);
  for (PfWindow *child : root->children) pfw_walk(child, visit, data);
}

// --- creation and destruction

PF_HWND pf_create_window_ex(uint32_t ex_style, const char *class_name, const char *window_name, uint32_t style, int x,
                            int y, int width, int height, PF_HWND parent, PF_HMENU menu, PF_HINSTANCE instance,
                            void *param) {
  PfClass *window_class = pfc_find(class_name);
  // The desktop's own class is refused as if it did not exist, so no second desktop can be made by
  // name.
  if (!window_class || window_class->name == "#32769") {
    pf_set_last_error(PF_ERROR_CANNOT_FIND_WND_CLASS);
    return nullptr;
  }
  PfWindow *given_parent = nullptr;
  if (parent) {
    given_parent = pfw_get(parent, "CreateWindowEx");
    if (!given_parent) return nullptr;
  }
  // The child style makes a child only together with a parent other than the desktop. Without one
  // the call fails, unless the popup style is set too, in which case the window becomes top-level.
  bool child = (style & PF_WS_CHILD) && given_parent && !given_parent->is_desktop;
  if ((style & PF_WS_CHILD) && !child && !(style & PF_WS_POPUP)) {
    pf_set_last_error(PF_ERROR_TLW_WITH_WSCHILD);
    return nullptr;
  }
  // The menu argument has two meanings: a menu handle for a top-level window, a plain id for a
  // child. An id must not be checked as a handle, so only the first is.
  if (!child && menu && pf_handle_kind((uintptr_t)menu) != PF_KIND_MENU) {
    pf_set_last_error(PF_ERROR_INVALID_MENU_HANDLE);
    return nullptr;
  }
  // An overlapped window always has a caption and clips its siblings.
  if (!child && !(style & (PF_WS_POPUP | PF_WS_CHILD))) style |= PF_WS_CAPTION | PF_WS_CLIPSIBLINGS;
  place_default(child, &x, &y, &width, &height);
  width = std::max(width, 0);
  height = std::max(height, 0);

  PfWindow *w = new PfWindow;
  uintptr_t handle = pf_handle_new(PF_KIND_WINDOW, w);
  if (!handle) {
    delete w;
    return nullptr;
  }
  PF_HWND hwnd = pf_handle_cast<PF_HWND>(handle);
  w->hwnd = hwnd;
  w->window_class = window_class;
  window_class->windows++;
  w->proc = window_class->info.lpfnWndProc;
  // The visible, minimized and maximized bits are held back here. They are applied from the
  // caller's style at the end, once the window has handled its creation messages.
  w->style = style & ~(PF_WS_VISIBLE | PF_WS_MINIMIZE | PF_WS_MAXIMIZE);
  w->ex_style = ex_style;
  w->instance = instance;
  // One slot for each four extra bytes, rounded up: 6 bytes give (6 + 3) / 4 = 2 slots. A slot is
  // pointer-sized, though it stands for four bytes of the offset.
  w->extra.assign((window_class->info.cbWndExtra + 3) / 4, 0);
  w->is_mdi_client = window_class == pfc_find("MDICLIENT");
  if (child)
    w->id = (intptr_t)menu;
  else
    w->menu = menu;
  // The owner is the top-level window around the given parent, so a window opened from a control
  // belongs to the control's main window.
  if (!child && given_parent && !given_parent->is_desktop) w->owner = pfw_top_level(given_parent);
  pfw_link(w, child ? given_parent : pfw_desktop(), !child);
  w->rect = {x, y, x + width, y + height};
  w->normal_rect = w->rect;
  pfw_update_client(w);
  pfw_notify(w, PF_WINDOW_CREATED);

  // Holds the position and size after the defaults were filled in, and the style with the show
  // bits still in it. It lives on the stack, so a procedure may read it only during the two
  // creation messages.
  PF_CREATESTRUCT create = {param, instance, menu,  parent,      height,     width,
                            y,     x,        style, window_name, class_name, ex_style};
  if (!pfw_send(w, PF_WM_NCCREATE, 0, (PF_LPARAM)&create)) {
    // Refused before WM_CREATE: the window only hears WM_NCDESTROY.
    if ((w = pfw_live(hwnd))) {
      // With both flags set, WM_DESTROY is not sent, and a pf_destroy_window call made by the
      // procedure returns at once without doing anything.
      w->destroying = w->destroy_sent = true;
      while (!w->children.empty()) free_tree(w->children.front());
      pfw_send(w, PF_WM_NCDESTROY, 0, 0);
      if ((w = pfw_live(hwnd))) free_tree(w);
    }
    return nullptr;
  }
  if (!(w = pfw_live(hwnd))) return nullptr;
  // A refusal at this point takes the normal way out, WM_DESTROY included, since the window has
  // already heard WM_CREATE.
  if (pfw_send(w, PF_WM_CREATE, 0, (PF_LPARAM)&create) == -1) {
    if (pfw_live(hwnd)) pf_destroy_window(hwnd);
    return nullptr;
  }
  if (!(w = pfw_live(hwnd))) return nullptr;
  int client_width = w->client.right - w->client.left;
  int client_height = w->client.bottom - w->client.top;
  pfw_send(w, PF_WM_SIZE, PF_SIZE_RESTORED, pf_make_lparam(client_width, client_height));
  if (!(w = pfw_live(hwnd))) return nullptr;
  // The client rectangle is relative to the window's corner: a window at 100 whose client area
  // starts at 4 reports 104.
  pfw_send(w, PF_WM_MOVE, 0, pf_make_lparam(w->rect.left + w->client.left, w->rect.top + w->client.top));
  if (!(w = pfw_live(hwnd))) return nullptr;
  // If both bits are given, minimizing wins.
  if (style & PF_WS_MINIMIZE)
    pfw_min_max(w, PF_SW_MINIMIZE);
  else if (style & PF_WS_MAXIMIZE)
    pfw_min_max(w, PF_SW_MAXIMIZE);
  if (!pfw_live(hwnd)) return nullptr;
  if (style & PF_WS_VISIBLE) pf_show_window(hwnd, PF_SW_SHOW);
  return pfw_live(hwnd) ? hwnd : nullptr;
}

PF_BOOL pf_destroy_window(PF_HWND hwnd) {
  PfWindow *w = pfw_get(hwnd, "DestroyWindow");
  if (!w) return 0;
  if (w->is_desktop) {
    pf_set_last_error(PF_ERROR_INVALID_PARAMETER);
    return 0;
  }
  // A nested call, for example from the window's own WM_DESTROY handling, reports success and
  // leaves the work to the outer call.
  if (w->destroying) return 1;
  w->destroying = true;
  // The windows it owns go first, completely.
  std::vector<PF_HWND> owned;
  // Windows owned by a descendant count too. The handles are collected first, because destroying a
  // window changes the list being read; an entry may also vanish along with an earlier one, hence
  // the test before each call.
  for (PfWindow *other : pfw_desktop()->children)
    if (other->owner && pfw_within(w, other->owner)) owned.push_back(other->hwnd);
  for (PF_HWND other : owned)
    if (pfw_live(other)) pf_destroy_window(other);
  if (!(w = pfw_live(hwnd))) return 1;
  if (pfm_is_mdi_child(w)) pfm_child_leaving(w);
  if (!(w = pfw_live(hwnd))) return 1;
  if (w->style & PF_WS_VISIBLE)
    pf_set_window_pos(hwnd, nullptr, 0, 0, 0, 0,
                      PF_SWP_HIDEWINDOW | PF_SWP_NOMOVE | PF_SWP_NOSIZE | PF_SWP_NOZORDER | PF_SWP_NOACTIVATE);
  if (!(w = pfw_live(hwnd))) return 1;
  // Activation, focus and capture are moved away while the window is still whole, before it hears
  // WM_DESTROY. Each of these steps may run window procedures, so the window is looked up again in
  // between.
  if (pfw_active() && pfw_within(w, pfw_active())) pfw_activate_other(w);
  if (!(w = pfw_live(hwnd))) return 1;
  if (pfw_focus() && pfw_within(w, pfw_focus())) pf_set_focus(nullptr);
  if (!(w = pfw_live(hwnd))) return 1;
  if (pfw_capture() && pfw_within(w, pfw_capture())) pf_release_capture();
  // The whole tree hears WM_DESTROY before any part of it is freed. For A with a child B the order
  // is: A destroy, B destroy, B non-client destroy, A non-client destroy.
  send_destroy(hwnd);
  finish_destroy(hwnd);
  return 1;
}

PF_BOOL pf_is_window(PF_HWND hwnd) { return pfw_live(hwnd) != nullptr; }

PF_HWND pf_get_desktop_window(void) { return pfw_desktop()->hwnd; }

// Removes all windows without sending them their destruction messages, though an observer still
// hears of each one. The desktop, its handle and the observer itself stay.
void pf_window_reset(void) {
  PfWindow *desktop = pfw_desktop();
  while (!desktop->children.empty()) free_tree(desktop->children.front());
  pfw_focus_reset();
  default_position_count = 0;
}

// --- relations

PF_HWND pf_get_parent(PF_HWND hwnd) {
  PfWindow *w = pfw_get(hwnd, "GetParent");
  if (!w) return nullptr;
  if (pfw_is_child(w)) return w->parent->hwnd;
  // The owner counts as parent only for a popup; an overlapped window that has an owner gives
  // null.
  if ((w->style & PF_WS_POPUP) && w->owner) return w->owner->hwnd;
  return nullptr;
}

PF_HWND pf_get_ancestor(PF_HWND hwnd, PF_UINT flags) {
  PfWindow *w = pfw_get(hwnd, "GetAncestor");
  if (!w || w->is_desktop) return nullptr;
  switch (flags) {
    // Unlike pf_get_parent, this gives the desktop for a top-level window and ignores owners.
    case PF_GA_PARENT: return w->parent->hwnd;
    case PF_GA_ROOT: return pfw_top_level(w)->hwnd;
    case PF_GA_ROOTOWNER: {
      PfWindow *root = pfw_top_level(w);
      while (root->owner) root = root->owner;
      return root->hwnd;
    }
    default: pf_set_last_error(PF_ERROR_INVALID_PARAMETER); return nullptr;
  }
}

PF_HWND pf_get_window(PF_HWND hwnd, PF_UINT relation) {
  PfWindow *w = pfw_get(hwnd, "GetWindow");
  if (!w) return nullptr;
  if (relation == PF_GW_CHILD) return w->children.empty() ? nullptr : w->children.front()->hwnd;
  if (relation == PF_GW_OWNER) return w->owner ? w->owner->hwnd : nullptr;
  // Takes the first owned window, from the front of the list, that is visible and enabled. Without
  // one the answer is the window itself, not null.
  if (relation == PF_GW_ENABLEDPOPUP) {
    for (PfWindow *other : pfw_desktop()->children)
      if (other->owner == w && (other->style & PF_WS_VISIBLE) && !(other->style & PF_WS_DISABLED)) return other->hwnd;
    return hwnd;
  }
  // The desktop has no parent and so no siblings to search.
  if (!w->parent) return nullptr;
  const std::vector<PfWindow *> &siblings = w->parent->children;
  auto at = std::find(siblings.begin(), siblings.end(), w);
  switch (relation) {
    case PF_GW_HWNDFIRST: return siblings.front()->hwnd;
    case PF_GW_HWNDLAST: return siblings.back()->hwnd;
    case PF_GW_HWNDNEXT: return at + 1 != siblings.end() ? (*(at + 1))->hwnd : nullptr;
    case PF_GW_HWNDPREV: return at != siblings.begin() ? (*(at - 1))->hwnd : nullptr;
    default: pf_set_last_error(PF_ERROR_INVALID_PARAMETER); return nullptr;
  }
}

PF_HWND pf_get_top_window(PF_HWND hwnd) {
  PfWindow *w = hwnd ? pfw_get(hwnd, "GetTopWindow") : pfw_desktop();
  if (!w || w->children.empty()) return nullptr;
  return w->children.front()->hwnd;
}

PF_BOOL pf_is_child(PF_HWND parent, PF_HWND hwnd) {
  PfWindow *up = pfw_live(parent);
  PfWindow *w = pfw_live(hwnd);
  if (!up || !w) return 0;
  // The climb stops at the top-level window. The desktop therefore does not count as anyone's
  // parent here, nor does a window count as its own child or an owner as a parent.
  for (w = pfw_is_child(w) ? w->parent : nullptr; w; w = pfw_is_child(w) ? w->parent : nullptr)
    if (w == up) return 1;
  return 0;
}

PF_BOOL pf_enum_child_windows(PF_HWND parent, PF_WNDENUMPROC proc, PF_LPARAM lParam) {
  if (!parent) return pf_enum_windows(proc, lParam);
  PfWindow *w = pfw_get(parent, "EnumChildWindows");
  if (!w || !proc) return 0;
  // The handles are gathered before the first call, so proc may create and destroy windows: new
  // ones are not visited, vanished ones are skipped. The result is 1 even if proc ends the
  // enumeration early.
  std::vector<PF_HWND> handles;
  collect_descendants(w, &handles);
  for (PF_HWND child : handles)
    if (pfw_live(child) && !proc(child, lParam)) break;
  return 1;
}

PF_BOOL pf_enum_windows(PF_WNDENUMPROC proc, PF_LPARAM lParam) {
  if (!proc) return 0;
  for (PF_HWND top : pfw_children_of(pfw_desktop()))
    if (pfw_live(top) && !proc(top, lParam)) break;
  return 1;
}

// --- window longs

intptr_t pf_get_window_long_ptr(PF_HWND hwnd, int index) {
  PfWindow *w = pfw_get(hwnd, "GetWindowLongPtr");
  if (!w) return 0;
  bool ok;
  // A bad index also gives 0, so the result alone does not tell a failure from a stored zero.
  return read_long(w, index, &ok);
}

intptr_t pf_set_window_long_ptr(PF_HWND hwnd, int index, intptr_t value) {
  PfWindow *w = pfw_get(hwnd, "SetWindowLongPtr");
  return w ? write_long(w, index, value) : 0;
}

// Keeps only the low 32 bits, so pointers and handles should be read with the pointer-sized call.
int32_t pf_get_window_long(PF_HWND hwnd, int index) { return (int32_t)pf_get_window_long_ptr(hwnd, index); }

int32_t pf_set_window_long(PF_HWND hwnd, int index, int32_t value) {
  if (index == PF_GWLP_WNDPROC) {
    // A procedure does not fit 32 bits: the pointer-sized call is the only way to subclass.
    pf_set_last_error(PF_ERROR_INVALID_INDEX);
    return 0;
  }
  return (int32_t)pf_set_window_long_ptr(hwnd, index, value);
}

uint16_t pf_get_window_word(PF_HWND hwnd, int index) {
  PfWindow *w = pfw_get(hwnd, "GetWindowWord");
  int shift;
  intptr_t *slot = w ? word_slot(w, index, &shift) : nullptr;
  // If the slot holds 0x12345678, offset 0 gives 0x5678 and offset 2 gives 0x1234.
  return slot ? (uint16_t)((uintptr_t)*slot >> shift) : 0;
}

uint16_t pf_set_window_word(PF_HWND hwnd, int index, uint16_t value) {
  PfWindow *w = pfw_get(hwnd, "SetWindowWord");
  int shift;
  intptr_t *slot = w ? word_slot(w, index, &shift) : nullptr;
  if (!slot) return 0;
  uintptr_t bits = (uintptr_t)*slot;
  uint16_t old = (uint16_t)(bits >> shift);
  // Only the addressed 16 bits change: writing 0xABCD at offset 2 turns 0x12345678 into 0xABCD5678
  // and returns 0x1234.
  bits = (bits & ~((uintptr_t)0xFFFF << shift)) | ((uintptr_t)value << shift);
  *slot = (intptr_t)bits;
  return old;
}

PF_LRESULT pf_call_window_proc(PF_WNDPROC proc, PF_HWND hwnd, PF_UINT message, PF_WPARAM wParam, PF_LPARAM lParam) {
  return proc ? proc(hwnd, message, wParam, lParam) : 0;
}

// --- captions and menu bar

PF_BOOL pf_set_window_text(PF_HWND hwnd, const char *text) {
  if (!pfw_get(hwnd, "SetWindowText")) return 0;
  // The text travels as a message, so a window procedure can store it in its own way or refuse it.
  return (PF_BOOL)pf_send_message(hwnd, PF_WM_SETTEXT, 0, (PF_LPARAM)text);
}

int pf_get_window_text(PF_HWND hwnd, char *buffer, int max) {
  if (!buffer || max <= 0) return 0;
  // Ended before the handle is checked, so a failed call leaves an empty string in the buffer.
  buffer[0] = 0;
  if (!pfw_get(hwnd, "GetWindowText")) return 0;
  return (int)pf_send_message(hwnd, PF_WM_GETTEXT, (PF_WPARAM)max, (PF_LPARAM)buffer);
}

int pf_get_window_text_length(PF_HWND hwnd) {
  if (!pfw_get(hwnd, "GetWindowTextLength")) return 0;
  return (int)pf_send_message(hwnd, PF_WM_GETTEXTLENGTH, 0, 0);
}

PF_HMENU pf_get_menu(PF_HWND hwnd) {
  PfWindow *w = pfw_get(hwnd, "GetMenu");
  // A child has an id where a top-level window has its menu, so it reports none.
  return w && !pfw_is_child(w) ? w->menu : nullptr;
}

PF_BOOL pf_set_menu(PF_HWND hwnd, PF_HMENU menu) {
  PfWindow *w = pfw_get(hwnd, "SetMenu");
  if (!w) return 0;
  if (pfw_is_child(w) || w->is_desktop) {
    pf_set_last_error(PF_ERROR_INVALID_PARAMETER);
    return 0;
  }
  // A null menu is accepted and takes the menu bar away. The handle is checked before it is
  // stored, so a refused call leaves the old menu in place.
  if (menu && pf_handle_kind((uintptr_t)menu) != PF_KIND_MENU) {
    log_printf(LOG_ERROR, "SetMenu: menu handle %#llx is not valid", (unsigned long long)(uintptr_t)menu);
    pf_set_last_error(PF_ERROR_INVALID_MENU_HANDLE);
    return 0;
  }
  w->menu = menu;
  // The menu bar takes (or gives back) a row of the non-client area.
  pf_set_window_pos(hwnd, nullptr, 0, 0, 0, 0,
                    PF_SWP_FRAMECHANGED | PF_SWP_NOMOVE | PF_SWP_NOSIZE | PF_SWP_NOZORDER | PF_SWP_NOACTIVATE);
  if ((w = pfw_live(hwnd))) pfw_notify(w, PF_WINDOW_FRAME);
  return 1;
}

// There is one observer at a time. The previous one is returned so that the caller can put it
// back; null turns the reports off.
PF_WINDOW_OBSERVER pf_set_window_observer(PF_WINDOW_OBSERVER hook) {
  PF_WINDOW_OBSERVER previous = observer;
  observer = hook;
  return previous;
}
