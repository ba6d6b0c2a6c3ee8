// The records behind window and class handles, and what the core modules (windows, geometry,
// focus, painting, queue, timers, input, MDI) share about them. Callers of the layer never
// include this file.
#pragma once

#include <QImage>
#include <QRegion>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/message.h"
#include "platform/window.h"

struct PfClass {
  PF_ATOM atom = 0;
  std::string name;
  PF_WNDCLASS info{};  // the name and menu name point into the strings below
  std::string menu_name;
  bool has_menu_name = false;
  std::vector<intptr_t> extra;  // the class extra bytes, one slot per 4
  int windows = 0;              // windows of the class that exist
  bool builtin = false;         // the layer's own (the MDI client, the desktop)
};

struct PfWindow {
  PF_HWND hwnd = nullptr;
  PfClass *window_class = nullptr;
  PF_WNDPROC proc = nullptr;
  uint32_t style = 0;
  uint32_t ex_style = 0;
  PfWindow *parent = nullptr;         // the desktop for a top-level window; null for the desktop
  PfWindow *owner = nullptr;          // top-level windows only
  std::vector<PfWindow *> children;   // in z-order, the top one first
  PF_RECT rect{};                     // in the parent's client coordinates (the screen's for top-level)
  PF_RECT client{};                   // the client area, relative to the window's top-left corner
  PF_RECT normal_rect{};              // where a minimised or maximised window goes back to
  bool restore_to_maximized = false;  // minimised from the maximised state
  intptr_t id = 0;                    // a child's id
  PF_HMENU menu = nullptr;            // a top-level window's menu bar
  PF_HINSTANCE instance = nullptr;
  std::string text;
  std::vector<intptr_t> extra;  // the window extra bytes, one slot per 4
  intptr_t user_data = 0;
  QImage surface;
  QRegion update;  // client coordinates
  bool erase = false;
  bool internal_paint = false;
  bool destroying = false;
  bool destroy_sent = false;
  bool is_desktop = false;
  // An MDI client's state (the window's class is "MDICLIENT").
  bool is_mdi_client = false;
  PF_UINT mdi_first_child_id = 0;
  PF_HMENU mdi_window_menu = nullptr;
  PfWindow *mdi_active = nullptr;
  int mdi_default_count = 0;
};

// --- windows (window.cpp)
PfWindow *pfw_get(PF_HWND hwnd, const char *caller);  // logs and sets the error when stale
PfWindow *pfw_live(PF_HWND hwnd);                     // silent
PfWindow *pfw_desktop(void);
bool pfw_is_child(const PfWindow *w);  // has a real parent (not the desktop)
PfWindow *pfw_top_level(PfWindow *w);
bool pfw_within(const PfWindow *ancestor, const PfWindow *w);  // w is ancestor or inside it
bool pfw_owned_by(const PfWindow *w, const PfWindow *owner);   // directly or through its owners
bool pfw_visible(const PfWindow *w);                           // it and its ancestors
bool pfw_takes_input(const PfWindow *w);                       // it and its ancestors are enabled
std::vector<PF_HWND> pfw_children_of(const PfWindow *w);       // handles, a snapshot in z-order
void pfw_notify(PfWindow *w, PF_WINDOW_EVENT event, const PF_RECT *rect = nullptr);
PF_LRESULT pfw_send(PfWindow *w, PF_UINT message, PF_WPARAM wParam, PF_LPARAM lParam);
void pfw_walk(PfWindow *root, void (*visit)(PfWindow *w, void *data), void *data);

// --- classes (wndclass.cpp)
PfClass *pfc_find(const char *name);
PfClass *pfc_builtin(const char *name, PF_WNDPROC proc, PF_UINT style, PF_HBRUSH background);
// The slot of an offset into extra bytes; null (last error 1413) when outside or between slots.
intptr_t *pfc_extra_slot(std::vector<intptr_t> &extra, int bytes, int offset);

// --- geometry (window_pos.cpp)
PF_RECT pfw_insets(uint32_t style, uint32_t ex_style, bool menu);
PF_RECT pfw_insets_of(const PfWindow *w);
void pfw_update_client(PfWindow *w);            // after the rectangle or the style changed
PF_POINT pfw_client_origin(const PfWindow *w);  // screen coordinates
PF_RECT pfw_screen_rect(const PfWindow *w);
PF_RECT pfw_client_screen_rect(const PfWindow *w);
QRect pfw_qrect(const PF_RECT &r);
PF_RECT pfw_parent_client(const PfWindow *w);               // the parent's client area, from 0, 0
void pfw_link(PfWindow *w, PfWindow *parent, bool at_top);  // into a sibling list
void pfw_unlink(PfWindow *w);
void pfw_raise(PfWindow *w);  // to the top of its siblings, its owned windows above it
int pfw_hit_test(const PfWindow *w, PF_POINT screen);
PfWindow *pfw_from_point(PF_POINT screen);
// Minimises, maximises or restores (SW_RESTORE: to the maximised state a minimised window came
// from, SW_SHOWNORMAL: to the normal rectangle) without showing the window.
void pfw_min_max(PfWindow *w, int command);
void pfw_fit_maximized(PfWindow *w);  // a maximised window follows its parent's new size

// --- focus (window_focus.cpp)
PfWindow *pfw_focus(void);
PfWindow *pfw_active(void);
PfWindow *pfw_capture(void);
void pfw_activate(PfWindow *w, int how);     // WA_ACTIVE or WA_CLICKACTIVE
void pfw_activate_other(PfWindow *leaving);  // when the active window goes away
void pfw_focus_forget(PfWindow *w);          // before a window is freed
void pfw_focus_reset(void);

// --- painting (window_paint.cpp)
void pfw_invalidate_all(PfWindow *w, bool erase, bool children);
bool pfw_needs_paint(const PfWindow *w);
PfWindow *pfw_find_paint(PfWindow *only);  // the first window waiting for WM_PAINT
void pfw_resize_surface(PfWindow *w, int width, int height);
void pfw_paint_default(PfWindow *w);  // the default procedure's WM_PAINT
PF_LRESULT pfw_erase_default(PfWindow *w, PF_HDC hdc);

// --- queue (queue.cpp)
struct PfKeySnapshot {
  uint8_t keys[256];
};
// Queues an input message with the key state it was made with; a mouse move may replace the
// move waiting at the end of the input queue.
void pfq_post_input(const PF_MSG &msg, const PfKeySnapshot &keys, bool coalesce_move);
void pfq_forget_window(PF_HWND hwnd);
int pfq_dispatch_depth(void);

// --- timers (timer.cpp)
// The due timer for a window filter (null: any), earliest first; with take, its period
// starts again. Returns false when none is due.
bool pft_due(PfWindow *only, int64_t now, bool take, PF_MSG *msg);
int64_t pft_next_deadline(PfWindow *only);  // -1 for none
void pft_forget_window(PF_HWND hwnd);
// Whether a timer procedure named by a WM_TIMER belongs to a live timer.
bool pft_has_proc(PF_HWND hwnd, uintptr_t id, void (*proc)(PF_HWND, PF_UINT, uintptr_t, uint32_t));

// --- input (input.cpp)
void pfi_snapshot(PfKeySnapshot *keys);              // the live key state
void pfi_apply_snapshot(const PfKeySnapshot &keys);  // becomes the state of the current message
PF_POINT pfi_cursor(void);
void pfi_forget_window(PF_HWND hwnd);

// --- MDI (mdi.cpp)
PF_LRESULT pfm_client_proc(PF_HWND hwnd, PF_UINT message, PF_WPARAM wParam, PF_LPARAM lParam);
bool pfm_is_mdi_child(const PfWindow *w);
void pfm_child_leaving(PfWindow *child);    // before an MDI child is destroyed
void pfm_before_maximize(PfWindow *child);  // restores another maximised child
void pfm_default_rect(PfWindow *client, int *x, int *y, int *cx, int *cy);
