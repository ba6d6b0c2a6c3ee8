// Text of the VDI: realising the faces of the font tables in their sizes and styles, the
// system face "Atari SYS" with its fallback faces, a workstation's text font, height, colour
// and effects, writing text (plain, in a box, in XOR mode) and measuring it. Resource texts
// are in the Atari character set; for a font of the ANSI character set they are converted to
// the Windows set as they are drawn.
#pragma once

#include "gem/vdi/font_spec.h"
#include "gem/vdi/font_table.h"
#include "gem/vdi/workstation.h"
#include "platform/font.h"

// The colour index of light text (effect 2); the program's 3D look keeps it. 9 at start.
extern int16_t vdi_light_text_colour;

// Makes the device's font table, adds the system face as font 1 and realises it at 120, 60
// and 50 (with the screen's context for device 0); 0 when any step fails.
int vdi_init_device_fonts(int device, PF_HDC dc);
// The font id of a spec's face in a device's table (the table made when needed); 0 on failure.
int font_add_spec(int device, const FONT_SPEC *spec);
// Creates the font of a request whose height is in tenths of a point; 1 with the font, its
// cell and the height it realised (tenths, whole points), or 0 without a font. The request
// comes back as the platform realised it, its pitch telling fixed or variable.
int font_realize(PF_LOGFONT *logfont, PF_HDC dc, int16_t *cell_w, int16_t *cell_h, PF_HFONT *font, int16_t *height);
// Realises one of the three base heights of a face in its four styles (font 1 with its
// fallback faces); 0 on failure.
int font_realize_base(FONT_TABLE *table, PF_HDC dc, int size, int font_id);
// Selects the best realised size of a face into the context (see the nearest-size rule of
// font_size_nearest) and returns the font selected before, or null; *size_index gets the
// size chosen, -1 for none. With a null size_index only an exact size is looked up.
PF_HFONT font_select(FONT_ENTRY *entries, int count, PF_HDC dc, int font_id, int height, int effects,
                     int16_t *size_index);

// Font id 0 and height 0 keep the current values, effects -1 the current effects; a negative
// colour the current colour. Returns the font selected before.
PF_HFONT vdi_set_text_style(WORKSTATION *ws, int font_id, int height, int colour, int effects);
PF_HFONT vdi_set_text_colour(WORKSTATION *ws, int colour, int effects);
void vdi_get_text_style(WORKSTATION *ws, int16_t *font_id, int16_t *height, int16_t *colour, int16_t *effects);

// Text at x, y (the top-left corner of its cell, work coordinates).
void vdi_text_out(WORKSTATION *ws, int x, int y, const char *text, int n);
// vdi_text_out when a text font is set.
void vdi_gtext_n(WORKSTATION *ws, int x, int y, const char *text, int n);
void vdi_gtext(WORKSTATION *ws, int x, int y, const char *text);
void vdi_gtext_char(WORKSTATION *ws, int x, int y, int unused1, int unused2, int character);
// Text in a box: horizontal 0 centred, 1 right, else left; vertical 0 centred on one line,
// 1 at the lower edge, else from the top.
void vdi_text_box(WORKSTATION *ws, const GRECT *rect, const char *text, int horizontal, int vertical);

// Font id 0, height 0 and effects -1 mean the current values; 0 by 0 when it cannot measure.
void vdi_text_extent_n(WORKSTATION *ws, int font_id, int height, int effects, const char *text, int n, int16_t *width,
                       int16_t *height_out);
void vdi_text_extent(WORKSTATION *ws, int font_id, int height, int effects, const char *text, int16_t *width,
                     int16_t *height_out);
int vdi_text_width(WORKSTATION *ws, const char *text);
int vdi_text_width_n(WORKSTATION *ws, const char *text, int n);
// The cell of the size in use; 0 without a text font or size.
int vdi_cell_width(WORKSTATION *ws);
int vdi_cell_height(WORKSTATION *ws);

// Called with the new spec text when the user chose a font.
typedef void (*FONT_CHOSEN_FN)(const char *text, FONT_SPEC *spec, void *user);
// Lets the user pick a font, starting from the spec text, in a chooser titled with the
// current-language variant of a multi-language title.
void font_choose(const char *spec_text, const char *title, void *unused, FONT_CHOSEN_FN done, void *user);
