// Status bars: text fields in a child window along the lower (or upper) edge of a window's
// client area (for the desktop: of the frame's). A field is given in pixels or as a percentage
// of the screen width and holds up to 159 characters; the fields are sunken boxes on a raised
// bar and wrap into further rows when the bar is too narrow. All bars share one font, which
// the right or middle mouse button over a bar lets the user choose.
#pragma once

#include <cstdint>

#include "gem/vdi/font_spec.h"
#include "platform/types.h"
#include "support/gem_types.h"

struct WINDOW_RECORD;
struct WORKSTATION;
struct SB_RECORD;

// A field's width was given in percent of the screen width.
enum { SB_PERCENT = 4, SB_TEXT_SIZE = 160 };

struct SB_FIELD {
  int16_t x, y;  // where its text was drawn last, in the bar window
  int16_t width;
  int16_t flags;
  char text[SB_TEXT_SIZE];
};

struct SB_OPERATIONS {
  int (*height)(SB_RECORD *record, const GRECT *rect);
  void (*draw)(WORKSTATION *ws, const GRECT *rect);
  void (*set_text)(WORKSTATION *ws, const char *text, int index, int redraw);
  void (*free_record)(WINDOW_RECORD *window);
  void (*refresh)(WINDOW_RECORD *window);
  void (*destroy_window)(WINDOW_RECORD *window);
  void (*invalidate)(WORKSTATION *ws, const GRECT *rect);  // only while the bar window exists
};

struct SB_RECORD {
  SB_FIELD *fields;  // in the same block, after the head
  int16_t count;
  int32_t at_top;
  int32_t shown;
  int16_t cell_w, cell_h;  // of "m" in the status font
  SB_OPERATIONS ops;
};

extern FONT_SPEC sb_font;

// The width of a field as given: pixels, or with SB_PERCENT a percentage of the screen width
// less 24 pixels (50 % of 1024 is 500).
int sb_field_width(int width, int flags, int screen_width);
// A status bar of n fields, each given as (width, flags); null window: the desktop. Null when
// memory runs out (the window then has none).
SB_RECORD *sb_create(WINDOW_RECORD *window, int n, ...);
SB_RECORD *sb_get(WINDOW_RECORD *window);
// Copies text into field index (at most 159 characters); with redraw the field's text
// rectangle of the bar window is painted again.
void sb_set_text(WORKSTATION *ws, const char *text, int index, int redraw);
int sb_set_font(const char *text);
void sb_font_free(void);
void sb_create_window(WINDOW_RECORD *window);
void sb_destroy_window(WINDOW_RECORD *window);
void sb_free_record(WINDOW_RECORD *window);
int sb_register_class(int flag, PF_HINSTANCE instance);
// The font chooser's answer for a window's bar.
void sb_font_chosen(const char *text, FONT_SPEC *spec, void *window);
