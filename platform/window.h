// Windows: creating and destroying them in the window system's order of messages, their
// styles, parents and owners, captions, pointer-sized window longs and extra slots, the
// relations between windows, enumeration, the default window procedure, and the observer
// through which the host learns what to present.
//
// Creation sends WM_NCCREATE and WM_CREATE (lParam a PF_CREATESTRUCT with the creation data;
// 0 from the first or -1 from the second refuses the window), then WM_SIZE and WM_MOVE with
// the client size and position, then minimises or maximises when the style asks, then shows
// the window when it has WS_VISIBLE (which activates a top-level window).
// Destruction first destroys the windows the window owns, hides it (activation moves to
// another window), sends WM_DESTROY to it and then to its children (parent first), then
// WM_NCDESTROY to the children and last to the window, and then frees the handle.
#pragma once

#include "platform/handle.h"
#include "platform/message.h"
#include "platform/wndclass.h"

enum : uint32_t {
  PF_WS_OVERLAPPED = 0x00000000,
  PF_WS_POPUP = 0x80000000,
  PF_WS_CHILD = 0x40000000,
  PF_WS_MINIMIZE = 0x20000000,
  PF_WS_VISIBLE = 0x10000000,
  PF_WS_DISABLED = 0x08000000,
  PF_WS_CLIPSIBLINGS = 0x04000000,
  PF_WS_CLIPCHILDREN = 0x02000000,
  PF_WS_MAXIMIZE = 0x01000000,
  PF_WS_CAPTION = 0x00C00000,  // border and dialog frame
  PF_WS_BORDER = 0x00800000,
  PF_WS_DLGFRAME = 0x00400000,
  PF_WS_VSCROLL = 0x00200000,
  PF_WS_HSCROLL = 0x00100000,
  PF_WS_SYSMENU = 0x00080000,
  PF_WS_THICKFRAME = 0x00040000,
  PF_WS_GROUP = 0x00020000,
  PF_WS_TABSTOP = 0x00010000,
  PF_WS_MINIMIZEBOX = 0x00020000,
  PF_WS_MAXIMIZEBOX = 0x00010000,
  PF_WS_OVERLAPPEDWINDOW = 0x00CF0000,
  PF_WS_POPUPWINDOW = 0x80880000,
  // The low 16 bits belong to the class; "KW-Dialog" windows carry 0x0100 there.
};

enum : uint32_t {
  PF_WS_EX_DLGMODALFRAME = 0x00000001,
  PF_WS_EX_NOPARENTNOTIFY = 0x00000004,
  PF_WS_EX_TOPMOST = 0x00000008,
  PF_WS_EX_ACCEPTFILES = 0x00000010,
  PF_WS_EX_TRANSPARENT = 0x00000020,
  PF_WS_EX_MDICHILD = 0x00000040,
  PF_WS_EX_TOOLWINDOW = 0x00000080,
  PF_WS_EX_WINDOWEDGE = 0x00000100,
  PF_WS_EX_CLIENTEDGE = 0x00000200,
  PF_WS_EX_STATICEDGE = 0x00020000,
  PF_WS_EX_APPWINDOW = 0x00040000,
  PF_WS_EX_NOACTIVATE = 0x08000000,
};

// A position or size left to the window system: top-level windows get a cascading default
// position and three quarters of the screen, MDI children the same inside their client,
// child windows 0.
#define PF_CW_USEDEFAULT ((int)0x80000000)

// Window long indexes; offsets 0 and up address the extra bytes of the window.
enum {
  PF_GWLP_WNDPROC = -4,
  PF_GWLP_HINSTANCE = -6,
  PF_GWLP_HWNDPARENT = -8,
  PF_GWLP_ID = -12,
  PF_GWL_STYLE = -16,
  PF_GWL_EXSTYLE = -20,
  PF_GWLP_USERDATA = -21,
};

// get-window relations.
enum {
  PF_GW_HWNDFIRST = 0,
  PF_GW_HWNDLAST = 1,
  PF_GW_HWNDNEXT = 2,
  PF_GW_HWNDPREV = 3,
  PF_GW_OWNER = 4,
  PF_GW_CHILD = 5,
  PF_GW_ENABLEDPOPUP = 6,
};
enum { PF_GA_PARENT = 1, PF_GA_ROOT = 2, PF_GA_ROOTOWNER = 3 };

// More last errors of window calls.
enum {
  PF_ERROR_INVALID_INDEX = 1413,
  PF_ERROR_TLW_WITH_WSCHILD = 1406,
  PF_ERROR_NO_SYSTEM_RESOURCES = 1450,
};

struct PF_CREATESTRUCT {
  void *lpCreateParams;
  PF_HINSTANCE hInstance;
  PF_HMENU hMenu;
  PF_HWND hwndParent;
  int cy, cx, y, x;
  uint32_t style;
  const char *lpszName;
  const char *lpszClass;
  uint32_t dwExStyle;
};

// Creates a window. A child (WS_CHILD) needs a parent, unless it is WS_POPUP as well: such a
// window is a free top-level window with neither parent nor owner. For other windows a given
// parent becomes the owner (its top-level window). For a child, menu is its id.
PF_HWND pf_create_window_ex(uint32_t ex_style, const char *class_name, const char *window_name, uint32_t style, int x,
                            int y, int width, int height, PF_HWND parent, PF_HMENU menu, PF_HINSTANCE instance,
                            void *param);
PF_BOOL pf_destroy_window(PF_HWND hwnd);
PF_BOOL pf_is_window(PF_HWND hwnd);  // never logs

// The desktop: the root of all windows, the size of the screen.
PF_HWND pf_get_desktop_window(void);

PF_HWND pf_get_parent(PF_HWND hwnd);  // the parent of a child, the owner of a popup, else null
PF_HWND pf_get_ancestor(PF_HWND hwnd, PF_UINT flags);
PF_HWND pf_get_window(PF_HWND hwnd, PF_UINT relation);
PF_HWND pf_get_top_window(PF_HWND hwnd);  // the first child (null: the top top-level window)
PF_BOOL pf_is_child(PF_HWND parent, PF_HWND hwnd);

// Calls proc for every descendant of parent (children before grandchildren of the next child,
// in z-order) until it returns 0; a window destroyed on the way is left out. A null parent
// enumerates the top-level windows.
typedef PF_BOOL (*PF_WNDENUMPROC)(PF_HWND hwnd, PF_LPARAM lParam);
PF_BOOL pf_enum_child_windows(PF_HWND parent, PF_WNDENUMPROC proc, PF_LPARAM lParam);
PF_BOOL pf_enum_windows(PF_WNDENUMPROC proc, PF_LPARAM lParam);

// Window longs. The extra bytes of a window are an array of independent pointer-sized slots,
// one per 4 bytes: offset 0 is slot 0 and offset 4 slot 1, so a marker at long 0 and a record
// pointer at long 4 of a class with 8 extra bytes never overlap. A long needs an offset that is
// a multiple of 4 with offset + 4 within the extra bytes; a word an even offset with offset + 2
// within them (the word at offset 4n + 2 is the upper half of slot n). A bad index gives 0 with
// the last error 1413.
intptr_t pf_get_window_long_ptr(PF_HWND hwnd, int index);
intptr_t pf_set_window_long_ptr(PF_HWND hwnd, int index, intptr_t value);  // the old value
int32_t pf_get_window_long(PF_HWND hwnd, int index);
int32_t pf_set_window_long(PF_HWND hwnd, int index, int32_t value);
uint16_t pf_get_window_word(PF_HWND hwnd, int index);
uint16_t pf_set_window_word(PF_HWND hwnd, int index, uint16_t value);

// Calls a window procedure (as subclassing procedures call the one they replaced).
PF_LRESULT pf_call_window_proc(PF_WNDPROC proc, PF_HWND hwnd, PF_UINT message, PF_WPARAM wParam, PF_LPARAM lParam);
// The default processing of a message: texts, hit test, close, paint and erase, activation,
// mouse activation, system commands, the caption's buttons, Alt+F4, the wheel to the parent.
PF_LRESULT pf_def_window_proc(PF_HWND hwnd, PF_UINT message, PF_WPARAM wParam, PF_LPARAM lParam);

// Captions in CP1252. The calls send WM_SETTEXT, WM_GETTEXT and WM_GETTEXTLENGTH.
PF_BOOL pf_set_window_text(PF_HWND hwnd, const char *text);
int pf_get_window_text(PF_HWND hwnd, char *buffer, int max);
int pf_get_window_text_length(PF_HWND hwnd);

// The menu of a top-level window (its menu bar takes a row of the non-client area). The menu
// itself belongs to the menu module; here only its handle is kept.
PF_HMENU pf_get_menu(PF_HWND hwnd);
PF_BOOL pf_set_menu(PF_HWND hwnd, PF_HMENU menu);

// What the host learns about windows, to present them.
enum PF_WINDOW_EVENT {
  PF_WINDOW_CREATED,
  PF_WINDOW_DESTROYED,  // before the handle goes
  PF_WINDOW_GEOMETRY,   // moved, sized, minimised, maximised or restored
  PF_WINDOW_SHOWN,
  PF_WINDOW_HIDDEN,
  PF_WINDOW_ZORDER,
  PF_WINDOW_TEXT,
  PF_WINDOW_STYLE,
  PF_WINDOW_ACTIVATION,
  PF_WINDOW_ENABLED,
  PF_WINDOW_SURFACE,  // pixels of the client image changed (the rectangle says where)
  PF_WINDOW_FRAME,    // the non-client area needs presenting again (menu bar, caption state)
};
typedef void (*PF_WINDOW_OBSERVER)(PF_HWND hwnd, PF_WINDOW_EVENT event, const PF_RECT *rect);
PF_WINDOW_OBSERVER pf_set_window_observer(PF_WINDOW_OBSERVER observer);

// Frees every window without a message, with focus, activation and capture (the test kit,
// between tests: the procedures of a finished test must not run again).
void pf_window_reset(void);
