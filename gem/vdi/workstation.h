// The drawing context of one GEM window: the workstation that every drawing call takes, with
// its drawing state (pens, text, write mode, the stack of clip rectangles) and the caret. The
// window records own one each; dialog windows, list windows and off-screen passes use them too.
#pragma once

#include <cstdint>

#include "platform/types.h"
#include "support/gem_types.h"

struct MENU_TITLE;
struct OSB;
struct TB_RECORD;
struct SB_RECORD;

// The clip stack holds this many rectangles; pushes beyond it are counted only (vdi_clip.h).
enum { VDI_CLIP_ENTRIES = 20 };

// One pushed clip rectangle in window coordinates (right and lower edges exclusive) and the
// region made from it.
struct VDI_CLIP_ENTRY {
  int32_t left;
  int32_t top;
  int32_t right;
  int32_t bottom;
  PF_HRGN region;
};

// The drawing state of a workstation.
struct VDI_DC_STATE {
  PF_HDC dc;           // where drawing goes; null outside a paint and a clip bracket
  int16_t clip_depth;  // pushes not yet popped, those beyond the stack included
  VDI_CLIP_ENTRY clip[VDI_CLIP_ENTRIES];
  int16_t text_font;     // font id, 0 while no text font is set
  int16_t text_height;   // tenths of a point
  int16_t text_colour;   // colour index
  int16_t text_effects;  // 1 bold, 2 light, 4 italic
  int16_t size_index;    // the font size in use, -1 none
  int16_t write_mode;    // 1 replace, 2 transparent, 3 XOR; others draw as replace
  int16_t line_colour;
  int16_t line_width;
  int16_t line_style;  // 0 to 7
  uint16_t line_mask;  // dash pattern of the style, leftmost dash in the top bit
  int16_t device;      // font table of the device (0 the screen)
};

struct WORKSTATION {
  PF_HWND window;
  MENU_TITLE *menu_bar;  // the window's menu array
  PF_HMENU menu;         // the menu handle installed on the window
  int16_t origin_x;      // work area in client coordinates
  int16_t origin_y;
  int16_t work_w;
  int16_t work_h;
  GRECT draw_rect;  // the work area less the tool area
  PF_HDC saved_dc;  // the device context before the outermost clip push
  GRECT iconified_outer;
  int32_t scroll_memory[4];  // last values given to the scroll bars, -1 forces an update
  OSB *osb;
  PF_HWND tool_window;
  PF_HWND tip_window;
  TB_RECORD *tool_bar;
  PF_HWND status_window;
  SB_RECORD *status_bar;
  // Caret.
  int16_t caret_visible;
  int16_t caret_word;  // set by the editable-field code while it inserts several characters
  int16_t caret_x;     // work coordinates
  int16_t caret_y;
  int16_t caret_w;  // the two words given with the position
  int16_t caret_h;
  int16_t caret_shape;  // 1 to 4
  int16_t caret_style;
  int16_t caret_shows;  // ShowCaret calls not yet matched by HideCaret
  int16_t bg_colour;    // background colour index
  VDI_DC_STATE *vdi;
  VDI_DC_STATE vdi_state;
  WORKSTATION *parent;  // the workstation of the parent window of a sub-window
};

// Clears a workstation and gives it the values a new window record starts with: no window,
// no device context, an empty clip stack, text colour -1, write mode 1, line colour 1, line
// width 1, caret shape and style 1, the scroll-bar memory -1, and vdi pointing at its state.
void vdi_ws_init(WORKSTATION *ws);
