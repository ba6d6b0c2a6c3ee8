// Window classes: what every window of a class shares (its procedure, class styles, icon,
// cursor, background brush, the number of extra bytes each window has) under a name that
// create-window looks up without regard to case. The MDI client's class "MDICLIENT" is the
// layer's own and always registered.
#pragma once

#include "platform/types.h"

typedef PF_LRESULT (*PF_WNDPROC)(PF_HWND hwnd, PF_UINT message, PF_WPARAM wParam, PF_LPARAM lParam);
typedef uint16_t PF_ATOM;

enum {
  PF_CS_VREDRAW = 0x0001,
  PF_CS_HREDRAW = 0x0002,
  PF_CS_DBLCLKS = 0x0008,
  PF_CS_OWNDC = 0x0020,
  PF_CS_CLASSDC = 0x0040,
  PF_CS_PARENTDC = 0x0080,
  PF_CS_NOCLOSE = 0x0200,
  PF_CS_SAVEBITS = 0x0800,  // accepted and kept; every window keeps its image anyway
  PF_CS_BYTEALIGNCLIENT = 0x1000,
  PF_CS_BYTEALIGNWINDOW = 0x2000,
  PF_CS_GLOBALCLASS = 0x4000,
};

// Class long indexes.
enum {
  PF_GCLP_MENUNAME = -8,
  PF_GCLP_HBRBACKGROUND = -10,
  PF_GCLP_HCURSOR = -12,
  PF_GCLP_HICON = -14,
  PF_GCLP_HMODULE = -16,
  PF_GCL_CBWNDEXTRA = -18,
  PF_GCL_CBCLSEXTRA = -20,
  PF_GCLP_WNDPROC = -24,
  PF_GCL_STYLE = -26,
};

// A class background may be a brush or a system colour plus one (PF_COLOR_APPWORKSPACE + 1).
struct PF_WNDCLASS {
  PF_UINT style;
  PF_WNDPROC lpfnWndProc;
  int cbClsExtra;
  int cbWndExtra;
  PF_HINSTANCE hInstance;
  PF_HICON hIcon;
  PF_HCURSOR hCursor;
  PF_HBRUSH hbrBackground;
  const char *lpszMenuName;
  const char *lpszClassName;  // a name, or an atom (a value below 0x10000)
};

// Extra bytes of a class or window are at most this many; each 4 of them are one slot.
enum { PF_MAX_EXTRA_BYTES = 40 };

// Registers a class; returns its atom, or 0 with the last error (1410 for a name in use, 87
// for a missing name or procedure, or extra bytes outside 0 to 40).
PF_ATOM pf_register_class(const PF_WNDCLASS *wndclass);
// Removes a class; 0 with 1411 for an unknown class, 1412 while windows of it exist.
PF_BOOL pf_unregister_class(const char *name, PF_HINSTANCE instance);
PF_BOOL pf_get_class_info(PF_HINSTANCE instance, const char *name, PF_WNDCLASS *wndclass);

// Class values of a window's class (the indexes above, or an offset into the class's extra
// bytes); 0 with the last error 1413 for an index out of range.
uintptr_t pf_get_class_long_ptr(PF_HWND hwnd, int index);
uintptr_t pf_set_class_long_ptr(PF_HWND hwnd, int index, uintptr_t value);
// Copies the class name (at most max - 1 bytes and a 0); returns its length, 0 on failure.
int pf_get_class_name(PF_HWND hwnd, char *buffer, int max);

// Forgets every class but the layer's own (the test kit, between tests).
void pf_class_reset(void);
