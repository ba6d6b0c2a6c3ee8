// Tool bars: a row (or rows) of 28 x 28 buttons with separators in a child window along the
// upper or lower edge of a window's client area (for the desktop: of the frame's). Pressing
// and releasing a button posts its menu command to the frame; resting on one shows the menu
// entry's text as a tool tip after 400 ms, and after that further tips at once.
#pragma once

#include <cstdint>

#include "gem/desktop/tb_def.h"
#include "gem/vdi/font_spec.h"
#include "platform/types.h"
#include "support/gem_types.h"

struct WINDOW_RECORD;
struct WORKSTATION;
struct TB_RECORD;

typedef void (*TB_REDRAW_FN)(WINDOW_RECORD *window);

// The operations of a tool bar; the last three exist only while the bar window does.
struct TB_OPERATIONS {
  void (*draw)(WORKSTATION *ws, const GRECT *rect);
  int (*height)(TB_RECORD *record, const GRECT *rect);
  int (*motion)(WINDOW_RECORD *window, const GRECT *rect, int x, int y);
  void (*press)(WINDOW_RECORD *window, int down, const GRECT *rect, int x, int y);
  void (*release)(WINDOW_RECORD *window);
  void (*customise)(WINDOW_RECORD *window, TB_REDRAW_FN redraw);
  void (*free_record)(WINDOW_RECORD *window);
  void (*destroy_window)(WINDOW_RECORD *window);
  void (*create_window)(WINDOW_RECORD *window);
  void (*show_tip)(WINDOW_RECORD *window, const char *text, int x, int y);
  void (*invalidate)(WINDOW_RECORD *window, const GRECT *rect);
  void (*draw_picture)(WORKSTATION *ws, int x, int y, OBJECT *icon_tree, int object);
};

// The tool bar of one window, hung on its workstation. Buttons and order are read through
// the definition, which lives until the program ends, so that a layout read again from the
// settings never leaves a bar with a freed order.
struct TB_RECORD {
  int16_t tracked;  // the order position remembered while the mouse button is held
  OBJECT *icon_tree;
  TB_DEF *def;
  int16_t pressed;  // order position, -1 none
  int16_t pressed_x, pressed_y;
  int32_t held;  // a button went down on the bar and is not yet released
  int32_t shown;
  int32_t at_top;
  char *tip_text;
  TB_OPERATIONS ops;
};

// The definition lookup (empty until the first registration): whether a window id has a bar.
extern TB_DEF *(*tb_def_lookup)(int bar_id);
// The tip state, program-wide: the running tip timer (0 none) and the tip delay.
extern uintptr_t tb_tip_timer;
extern int tb_tip_delay;
extern FONT_SPEC tb_tip_font;

// The tip timer's id and the first delay.
enum { TB_TIP_TIMER = 5, TB_TIP_DELAY = 400 };

TB_DEF *tb_register(int bar_id, OBJECT *menu_tree, const TB_BUTTON *buttons, int count, OBJECT *icon_tree);
void tb_defs_free(void);
// The window layer's record-created hook; null means the desktop. The bar, or null.
TB_RECORD *tb_attach(WINDOW_RECORD *window);
TB_RECORD *tb_get(WINDOW_RECORD *window);
void tb_free_record(WINDOW_RECORD *window);
void tb_create_window(WINDOW_RECORD *window);
void tb_window_detach(WINDOW_RECORD *window);
int tb_set_tip_font(const char *text);
// The tool tip font's spec text as last set (the default before).
const char *tb_tip_font_text(void);
int tb_register_classes(int flag, PF_HINSTANCE instance);
// Removes the tip window (and its timer) of a window's bar.
void tb_remove_tip(WINDOW_RECORD *window);
// The window a bar's windows belong to: the frame for the desktop, else the record's own.
PF_HWND tb_owner_window(WINDOW_RECORD *window);
