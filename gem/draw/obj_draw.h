// The object painter: draws one GEM object (never its children) at an absolute work position on
// the current workstation, as the current object look (look_current) wants it: the standard
// types with their flags, states, colour words, frames, shadows, texts and shortcut marks, the
// 3D look, and through the drawing class of the look the extended kinds (obj_kinds.h, the
// SysGem kinds in obj_sysgem.h). Drawing happens inside a pass bracketed by obj_draw_begin and
// obj_draw_end; passes nest.
#pragma once

#include <cstdint>

#include "support/gem_types.h"

struct WORKSTATION;

// The GEM parameter block of a user-defined object's drawing routine.
struct PARMBLK {
  OBJECT *pb_tree;
  int16_t pb_obj;
  int16_t pb_prevstate;
  int16_t pb_currstate;
  int16_t pb_x, pb_y, pb_w, pb_h;      // the object
  int16_t pb_xc, pb_yc, pb_wc, pb_hc;  // the clip rectangle of the pass
  intptr_t pb_parm;
};
// A drawing routine; returns the state bits whose effects the painter still draws.
typedef int (*USERDEF_FN)(PARMBLK *parm);

// Makes ws current, takes the screen-update lock, and clips to *clip (an empty rectangle: the
// workstation's current clip) for the pass; *clip then holds the previous pass's clip, for
// obj_draw_end. Returns the workstation current before.
WORKSTATION *obj_draw_begin(WORKSTATION *ws, GRECT *clip);
// Ends the pass: the saved clip and workstation come back, the clip stack is popped.
void obj_draw_end(WORKSTATION *previous, const GRECT *saved);
// The workstation of the running pass (null outside one).
WORKSTATION *obj_draw_ws(void);

// Draws one object at x, y (absolute work coordinates) of size w, h. `menu` is non-zero for an
// object of a menu tree; `hook` goes to the look-14 hook and the SysGem box drawer.
void obj_draw(int x, int y, int w, int h, uint16_t ob_type, OBSPEC ob_spec, uint16_t ob_flags, uint16_t ob_state,
              int menu, int hook);

// Places text in box (justification 0 left, 1 right, 2 centre; vertically centred when asked),
// clipped to the box, in write mode `mode` (0 transparent), and underlines the character at
// `underline` (-1 none). Outside look 10 a '[' at that position is taken out of the text in
// place first, so the character after it is the one underlined.
void obj_draw_text(char *text, const GRECT *box, int font, int just, int vcentre, int colour, int mode, int underline,
                   int effects);
// Selects the text attributes of objects: te_font 5 the small size (50), anything else the
// standard height, always font 1; records the cell of a blank for the pass.
void vdi_text_attr_for_object(WORKSTATION *ws, int font, int colour, int effects);
// The frame of the draw rectangle (t > 0 inside, t < 0 outside, at most 4 rings), after a fill
// of the whole rectangle when asked; a positive frame makes the area inside it the effect
// rectangle.
void obj_draw_frame(int thickness, int colour, int fill, int pattern, int fill_colour);
// A line of one cell width under the character at `position` of text written at x, y.
void obj_draw_underline(int x, int y, int colour, const char *text, int position);
// The drawing routine of user-defined objects that have none.
int obj_draw_userdef_default(PARMBLK *parm);
// The spec of a one-object G_BOXCHAR arrow drawn two cells wide and one cell high at x, y.
void obj_draw_arrow_box(int x, int y, const OBJECT *arrow);
// The two arrow objects of scrolling fields (left: character 4, right: character 3).
extern OBJECT obj_arrow_left, obj_arrow_right;

// Change mode: while the tree walk redraws only a change of SELECTED, the object is inverted
// only when its selected bit differs from previous_state.
void obj_draw_set_change(int on, uint16_t previous_state);
int obj_draw_change_mode(void);
uint16_t obj_draw_previous_state(void);
// What the tree walk records before it draws a G_USERDEF: the tree, the object, the state the
// routine gets as its previous one.
void obj_draw_set_userdef(OBJECT *tree, int object, uint16_t previous_state);

// The drawing hook of look 14: gets three copies of the object (screen positions), the pass's
// clip on the screen, the look's hook argument and the caller's hook word; non-zero when it
// drew the object. The setter returns the previous hook.
typedef int (*OBJ_LOOK14_HOOK)(OBJECT *objects, const GRECT *clip, intptr_t argument, int hook);
OBJ_LOOK14_HOOK obj_set_look14_hook(OBJ_LOOK14_HOOK hook);
OBJ_LOOK14_HOOK obj_look14_hook(void);
// The long text field (type 19): its field hook draws the field in the object's rectangle and
// returns the shadow thickness, its arrow hook draws the scroll arrows.
typedef int (*OBJ_LONGTEXT_FIELD_HOOK)(WORKSTATION *ws, OBSPEC spec, const GRECT *rect, int selected);
typedef void (*OBJ_LONGTEXT_ARROW_HOOK)(OBSPEC spec, int x, int y, void (*arrow_box)(int, int, const OBJECT *),
                                        const OBJECT *left, const OBJECT *right);
void obj_set_longtext_hooks(OBJ_LONGTEXT_FIELD_HOOK field, OBJ_LONGTEXT_ARROW_HOOK arrows);

// Start-up and shut-down conversion of the built-in glyph images (obj_glyphs.h) and those of
// the SysGem kinds; obj_images_fix always reports 1.
int obj_images_fix(void);
void obj_images_release(void);
// The screen bitmaps of every G_IMAGE, G_ICON and G_CICON of an object array, made before it is
// shown and given back afterwards (with the help symbol's bitmap, made again on its next use).
void obj_fix_tree_images(OBJECT *tree, int count);
void obj_release_tree_images(OBJECT *tree, int count);
