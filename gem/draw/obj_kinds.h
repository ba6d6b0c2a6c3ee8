// Extended object kinds of the dialog-library looks: 3D buttons, glyph check boxes, switches and
// radio buttons, tri-state boxes, titles, group frames and frame boxes, cycle glyphs, help
// buttons, sliders and the popup fields of look 1, with the text routines that popups, lists
// and the tree editor share (labels with their shortcut, the value rectangles of popup and cycle
// objects, the help topic of a dialog). The painter hands them the objects whose drawing class
// (obj_look_class) names them. Each drawer returns the state bits it has not drawn.
#pragma once

#include <cstdint>

#include "resource/look.h"
#include "support/gem_types.h"

struct WORKSTATION;
struct SL_SLIDER;

// Glyph kinds of obj_draw_glyph.
enum {
  GLYPH_RADIO = 0,
  GLYPH_CHECK = 1,
  GLYPH_SWITCH_EA = 2,
  GLYPH_SWITCH_01 = 3,
  GLYPH_RADIO_LARGE = 4,
  GLYPH_CHECK_LARGE = 5,
  GLYPH_POPUP_ARROW = 6,
  GLYPH_UNDECIDED = 100
};

uint16_t obj_draw_3d_button(uint16_t state, uint16_t flags, int x, int y, int w, int h, char *text, int shortcut,
                            int thickness);
// *width gets 16; *bg3d whether the 3D background applied (either may be null).
uint16_t obj_draw_glyph(uint16_t flags, uint16_t state, int x, int y, int kind, int *width, int *bg3d);
uint16_t obj_draw_glyph_label(uint16_t flags, uint16_t state, int x, int y, char *label, int shortcut, int kind);
uint16_t obj_draw_tristate(uint16_t flags, uint16_t state, int x, int y, char *label, int shortcut);
uint16_t obj_draw_title(uint16_t state, int x, int y, int w, int h, char *text, int shortcut);
uint16_t obj_draw_group_frame(uint16_t state, uint16_t flags, int x, int y, char *text);
// The frame box of class 12 (G_BOX of extended type 0x14); draws nothing of the state.
void obj_draw_frame_box(uint16_t state, int x, int y, int w, int h);
uint16_t obj_draw_cycle_glyph(uint16_t state, int x, int y, int w, int h);
uint16_t obj_draw_help_button(uint16_t state, int x, int y, int w, int h, const char *text);
uint16_t obj_draw_slider(int x, int y, int w, int h, SL_SLIDER *slider, uint16_t state);
// Popup fields of look 1 (classes 42 to 44); *value gets the value box without the arrow area.
uint16_t obj_draw_popup_field(uint16_t type, int x, int y, int w, int h, const TEDINFO *ted, uint16_t flags,
                              uint16_t state, GRECT *value);
// The label part of a template (up to its first '_'), its '[' marking the shortcut; its width in
// pixels, -1 when the text cannot be copied. Drawn at x, y when `draw` is set.
int obj_draw_label(WORKSTATION *ws, int x, int y, int font, const char *text, int colour, int draw);
void obj_cycle_text_rect(WORKSTATION *ws, int x, int y, int w, int h, const TEDINFO *ted, uint16_t flags,
                         uint16_t state, GRECT *out);
void obj_popup_text_rect(WORKSTATION *ws, int x, int y, int w, int h, const TEDINFO *ted, uint16_t flags,
                         uint16_t state, GRECT *out);
uint16_t obj_popup_draw_text(int x, int y, int w, int h, const TEDINFO *ted, uint16_t flags, uint16_t state,
                             GRECT *out);
// The help topic of a dialog (after the last '$' of its help object's text, with after set) or
// the label before it; a new text (mem_free it), or null.
char *obj_help_topic(OBJECT *tree, const OBJLOOK *look, int after);
// Shrinks the rectangle by one pixel on every side and inverts it.
void obj_invert_inset(const GRECT *rect);

// The class drawers of the painter's four paths: each returns true when the class is one of
// its path's and the object is drawn (*left then holds the state bits left).
bool obj_kind_box(int cls, int x, int y, int w, int h, uint16_t type, OBSPEC spec, uint16_t flags, uint16_t state,
                  uint16_t *left);
bool obj_kind_text(int cls, int x, int y, int w, int h, uint16_t type, const TEDINFO *ted, uint16_t flags,
                   uint16_t state, uint16_t *left);
bool obj_kind_button(int cls, int x, int y, int w, int h, uint16_t type, char *text, int shortcut, int thickness,
                     uint16_t flags, uint16_t state, uint16_t *left);
bool obj_kind_string(int cls, int x, int y, int w, int h, uint16_t type, char *text, int shortcut, uint16_t flags,
                     uint16_t state, uint16_t *left);
