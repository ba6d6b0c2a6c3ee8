// Basic records and handle types of the platform layer: the window-system values that the
// editor's GEM layer passes around (rectangles, points, colours, handles, message words).
// Numbers keep the values the window system uses, so message codes, styles and raster codes
// read the same as in the editor's design; the names carry the layer's prefix.
#pragma once

#include <cstdint>

typedef int32_t PF_BOOL;
typedef uint32_t PF_UINT;
typedef uintptr_t PF_WPARAM;  // pointer-sized message words
typedef intptr_t PF_LPARAM;
typedef intptr_t PF_LRESULT;
typedef uint32_t PF_COLORREF;  // 0x00BBGGRR

struct PF_POINT {
  int32_t x;
  int32_t y;
};

struct PF_SIZE {
  int32_t cx;
  int32_t cy;
};

// Right and bottom are exclusive, as the window system counts them.
struct PF_RECT {
  int32_t left;
  int32_t top;
  int32_t right;
  int32_t bottom;
};

// Handles are pointer-sized values from the checked handle table (handle.h); each kind has a
// type of its own so that a window cannot be passed where a menu is expected.
typedef struct pf_window_tag *PF_HWND;
typedef struct pf_menu_tag *PF_HMENU;
typedef struct pf_dc_tag *PF_HDC;
typedef struct pf_gdiobj_tag *PF_HGDIOBJ;  // any drawing object: pen, brush, font, bitmap, region, palette
typedef struct pf_pen_tag *PF_HPEN;
typedef struct pf_brush_tag *PF_HBRUSH;
typedef struct pf_font_tag *PF_HFONT;
typedef struct pf_bitmap_tag *PF_HBITMAP;
typedef struct pf_region_tag *PF_HRGN;
typedef struct pf_palette_tag *PF_HPALETTE;
typedef struct pf_cursor_tag *PF_HCURSOR;  // cursors and icons share one kind
typedef PF_HCURSOR PF_HICON;
typedef struct pf_instance_tag *PF_HINSTANCE;  // the program itself; one value, never checked

inline PF_COLORREF pf_rgb(int red, int green, int blue) {
  return (PF_COLORREF)((red & 0xFF) | ((green & 0xFF) << 8) | ((blue & 0xFF) << 16));
}
inline int pf_red(PF_COLORREF colour) { return colour & 0xFF; }
inline int pf_green(PF_COLORREF colour) { return (colour >> 8) & 0xFF; }
inline int pf_blue(PF_COLORREF colour) { return (colour >> 16) & 0xFF; }

// Low and high 16-bit halves of a message word, and the two signed coordinates a mouse
// message packs into its lParam.
inline uint16_t pf_loword(uintptr_t value) { return (uint16_t)(value & 0xFFFF); }
inline uint16_t pf_hiword(uintptr_t value) { return (uint16_t)((value >> 16) & 0xFFFF); }
inline int pf_x_of_lparam(PF_LPARAM value) { return (int16_t)(value & 0xFFFF); }
inline int pf_y_of_lparam(PF_LPARAM value) { return (int16_t)((value >> 16) & 0xFFFF); }
inline PF_LPARAM pf_make_lparam(int low, int high) {
  return (PF_LPARAM)(uint32_t)(((uint32_t)(uint16_t)low) | ((uint32_t)(uint16_t)high << 16));
}
