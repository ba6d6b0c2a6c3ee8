// The state of a drawing pass of the object painter and the small drawing steps its type,
// kind and SysGem drawers share. Only the painter's own files include this.
#pragma once

#include <cstdint>

#include "gem/draw/obj_draw.h"
#include "gem/vdi/screen.h"
#include "gem/vdi/settings.h"
#include "resource/look.h"
#include "support/gem_types.h"

struct OBJ_PASS {
  WORKSTATION *ws = nullptr;
  GRECT clip{};    // the pass's clip rectangle, work coordinates
  GRECT draw{};    // the object's rectangle as its drawing grows and shrinks it
  GRECT effect{};  // where SELECTED, CHECKED, CROSSED and DISABLED go
  GRECT shadow{};  // what SHADOWED is measured from
  int16_t shadow_thickness = 0;
  int16_t shadow_colour = 1;
  int16_t cell_w = 8;  // of the text attributes selected last
  int16_t cell_h = 16;
  int change = 0;
  uint16_t previous_state = 0;
  PARMBLK parm{};
  OBJ_LOOK14_HOOK look14 = nullptr;
  OBJ_LONGTEXT_FIELD_HOOK longtext_field = nullptr;
  OBJ_LONGTEXT_ARROW_HOOK longtext_arrows = nullptr;
};

extern OBJ_PASS obj_pass;

inline int obj_look_id(void) { return static_cast<int>(look_current.look_id); }
// A screen of more than 15 colours: what the drawing rules call "many colours".
inline bool obj_many_colours(void) { return scr_num_colors() > 15; }

// The standard character cell of the screen.
void obj_std_cell(int16_t *w, int16_t *h);
// A one-pixel line from x1, y1 to x2, y2 (both ends set) in a colour, replace mode.
void obj_draw_line(int x1, int y1, int x2, int y2, int colour);
// Fills a rectangle with a pattern (0..37) and colour in replace mode.
void obj_fill(const GRECT *r, int pattern, int colour);
// A one-pixel ring on the edge of a rectangle.
void obj_ring(const GRECT *r, int colour);
void obj_invert(const GRECT *r);
// SELECTED on an object that paints its area: inverts r when the state is selected. With
// `xor_change`, for objects that do not paint what lies under them, in change mode only a
// changed selected bit inverts (the old inversion is still on the screen).
void obj_invert_selected(const GRECT *r, uint16_t state, bool xor_change);
// The outline of OUTLINED around the draw rectangle: two white rings and a black one at 1, 2
// and 3 pixels outside; the draw rectangle then is 3 pixels larger.
void obj_draw_outline(uint16_t state);
// SHADOWED: a band twice the shadow thickness wide below and right of the shadow rectangle
// (first grown by a negative thickness), in the shadow colour.
void obj_draw_shadow(void);
// The 3D background: whether the object's area is filled by the 3D look, and with what.
bool obj_bg3d(uint16_t flags, uint16_t state, int *colour, int *pattern);
// Writes one character centred both ways in the draw rectangle (G_BOXCHAR).
void obj_draw_char(int character, int colour, int mode);
// Sets the text attributes and writes text at x, y in a write mode (0 transparent).
void obj_text_at(int x, int y, const char *text, int font, int colour, int mode, int effects);
// Width of a text in the text attributes selected last.
int obj_text_width(const char *text);
int obj_text_width_n(const char *text, int n);
// Index of the first '[' of a text, or -1.
int obj_shortcut_of(const char *text);
// A copy of a text on the stack when it fits, else in a block (the text may be null).
struct ObjText {
  char local[256];
  char *text = nullptr;
  char *block = nullptr;
  explicit ObjText(const char *source);
  ~ObjText();
  ObjText(const ObjText &) = delete;
  ObjText &operator=(const ObjText &) = delete;
  bool ok() const { return text != nullptr; }
};
// Grows (by > 0) or shrinks a rectangle on every side.
inline GRECT obj_grow(GRECT r, int by) {
  r.g_x = static_cast<int16_t>(r.g_x - by);
  r.g_y = static_cast<int16_t>(r.g_y - by);
  r.g_w = static_cast<int16_t>(r.g_w + 2 * by);
  r.g_h = static_cast<int16_t>(r.g_h + 2 * by);
  return r;
}
inline GRECT obj_grect(int x, int y, int w, int h) {
  return GRECT{static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(w), static_cast<int16_t>(h)};
}
// A rectangle from inclusive corners.
inline GRECT obj_corners(int x1, int y1, int x2, int y2) { return obj_grect(x1, y1, x2 - x1 + 1, y2 - y1 + 1); }

// The drawers of the standard types; each returns the state bits whose common effects the
// painter still draws.
uint16_t obj_draw_box_type(int x, int y, int w, int h, uint16_t type, OBSPEC spec, uint16_t flags, uint16_t state,
                           int menu, int hook);
uint16_t obj_draw_ibox_type(uint16_t type, OBSPEC spec, uint16_t flags, uint16_t state, int menu);
uint16_t obj_draw_tedinfo(int x, int y, int w, int h, uint16_t type, TEDINFO *ted, uint16_t flags, uint16_t state);
uint16_t obj_draw_button_type(int x, int y, int w, int h, uint16_t type, OBSPEC spec, uint16_t flags, uint16_t state);
uint16_t obj_draw_string_type(int x, int y, int w, int h, uint16_t type, OBSPEC spec, uint16_t flags, uint16_t state,
                              int menu);
uint16_t obj_draw_icon_type(int x, int y, uint16_t type, OBSPEC spec, uint16_t state);
uint16_t obj_draw_image_type(int x, int y, uint16_t type, OBSPEC spec, uint16_t state);
uint16_t obj_draw_userdef_type(int x, int y, int w, int h, OBSPEC spec, uint16_t state);
// The TEDINFO drawing on a copy of the record whose texts may be replaced (classes 1 and 17).
uint16_t obj_draw_tedinfo_texts(int x, int y, int w, int h, uint16_t type, const TEDINFO *ted, uint16_t flags,
                                uint16_t state, int fill);
