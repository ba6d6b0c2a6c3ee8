// The object painter: drawing passes, the dispatch by type, frames, texts and their shortcut
// underline, and the common effects of the state bits.
#include "gem/draw/obj_draw.h"

#include <cstring>

#include "gem/draw/obj_pass.h"
#include "gem/objects/obj_spec.h"
#include "gem/objects/rect.h"
#include "gem/vdi/font_table.h"
#include "gem/vdi/vdi_clip.h"
#include "gem/vdi/vdi_draw.h"
#include "gem/vdi/vdi_gdi.h"
#include "gem/vdi/vdi_state.h"
#include "gem/vdi/vdi_text.h"
#include "gem/vdi/win_update.h"
#include "resource/spec.h"
#include "support/mem.h"

// Paints one object at a time on the workstation of the running pass. obj_draw resets the
// rectangles kept in obj_pass, a drawer chosen by type paints and may resize them, and the state
// bits the drawer returns go to draw_effects for check mark, cross, dimming and shadow.
// obj_draw_begin has to come first, because the helpers read the workstation and clip it stores,
// and obj_draw_end puts the previous ones back, so passes can nest. Text measurements travel the
// same way: vdi_text_attr_for_object records a cell that placing and underlining text rely on.
OBJ_PASS obj_pass;

// The top byte of the spec is the character, the next the frame thickness 0, and 0x1100 gives
// frame and text colour 1 without a fill. obj_draw_arrow_box reads the spec alone and computes its
// own size.
OBJECT obj_arrow_left = {-1, -1, -1, G_BOXCHAR, OF_LASTOB | OF_TOUCHEXIT, 0, {(intptr_t{4} << 24) | 0x1100},
                         0,  0,  16, 16};
OBJECT obj_arrow_right = {-1, -1, -1, G_BOXCHAR, OF_LASTOB | OF_TOUCHEXIT, 0, {(intptr_t{3} << 24) | 0x1100},
                          0,  0,  16, 16};

namespace {

const char BLANK[] = " ";

// Equal edges count as inside, so a text that exactly fills its box needs no clip of its own.
bool same_rect_inside(const GRECT &inner, const GRECT &outer) {
  return inner.g_x >= outer.g_x && inner.g_y >= outer.g_y && inner.g_x + inner.g_w <= outer.g_x + outer.g_w &&
         inner.g_y + inner.g_h <= outer.g_y + outer.g_h;
}

// Look 14: the hook draws the object from three copies of it placed on the screen.
bool drawn_by_look14_hook(int x, int y, int w, int h, uint16_t type, OBSPEC spec, uint16_t flags, uint16_t state,
                          int hook) {
  // False sends obj_draw on to the normal painting, so this look still draws objects when no hook
  // is set or when the hook declines one.
  if (obj_look_id() != LOOK_OTHER || !obj_pass.look14) return false;
  GRECT work = obj_grect(obj_pass.ws->origin_x, obj_pass.ws->origin_y, 0, 0);
  // obj_draw resolves an indirect spec only after this call, so it is resolved here too.
  // OF_INDIRECT is then taken out of the copies' flags, or the hook would follow the pointer a
  // second time.
  if (flags & OF_INDIRECT) spec = spec.indirect ? *spec.indirect : OBSPEC{0};
  OBSPEC copy = spec;
  int copied = obspec_copy(type & 0xFF, &copy, &spec);
  OBJECT objects[3];
  for (int i = 0; i < 3; ++i) {
    OBJECT &o = objects[i];
    // Object 0 ends the chain with -1 and the other two point back to it. None has children.
    o.ob_next = static_cast<int16_t>(i == 0 ? -1 : 0);
    o.ob_head = o.ob_tail = -1;
    o.ob_type = type;
    o.ob_flags = static_cast<uint16_t>((flags & ~OF_INDIRECT) | OF_LASTOB);
    o.ob_state = state;
    // The three objects share one spec, which is why a copied spec is freed once, and only after
    // the hook has returned.
    o.ob_spec = copied ? copy : spec;
    o.ob_x = static_cast<int16_t>(x + work.g_x);
    o.ob_y = static_cast<int16_t>(y + work.g_y);
    o.ob_width = static_cast<int16_t>(w);
    o.ob_height = static_cast<int16_t>(h);
  }
  // The pass keeps its clip in work coordinates. A local copy is moved to the screen, so
  // obj_pass.clip stays valid if the normal painting follows.
  GRECT clip = obj_pass.clip;
  clip.g_x = static_cast<int16_t>(clip.g_x + work.g_x);
  clip.g_y = static_cast<int16_t>(clip.g_y + work.g_y);
  int drawn = obj_pass.look14(objects, &clip, look_current.hook_arg, hook);
  if (copied) obspec_free(type & 0xFF, &copy);
  return drawn != 0;
}

// The common effects of the state bits a drawer left, in their order.
// `drawn` is the object's own state: a check mark on a selected object is white.
void draw_effects(uint16_t state, uint16_t drawn) {
  WORKSTATION *ws = obj_pass.ws;
  const GRECT &e = obj_pass.effect;
  if (state & OS_CHECKED) {
    // Character 8 is the check mark. It is drawn in colour 0 on a selected object, and this must
    // be asked of `drawn`, since the drawer has usually removed SELECTED from `state` by now.
    char mark[2] = {8, 0};
    obj_text_at(e.g_x + 2, e.g_y, mark, 3, (drawn & OS_SELECTED) ? 0 : 1, 0, 0);
  }
  if (state & OS_CROSSED) {
    obj_draw_line(e.g_x, e.g_y, e.g_x + e.g_w - 1, e.g_y + e.g_h - 1, 0);
    obj_draw_line(e.g_x + e.g_w - 1, e.g_y, e.g_x, e.g_y + e.g_h - 1, 0);
  }
  // Dimming follows the mark and the cross so that it covers them as well.
  if (state & OS_DISABLED) vdi_dim_rect(ws, &e);
  if (state & OS_SHADOWED) obj_draw_shadow();
}

}  // namespace

void obj_draw_shadow(void) {
  // A negative thickness means the frame lies outside the object, so the shadow starts beyond it.
  // With t = -2 and a shadow rectangle of 50 x 20 at 10,10, s is 54 x 24 at 8,8. The lower band is
  // then 56 x 4 at 10,32 and the right one 4 x 22 at 62,10, and they meet at row 32 without
  // overlapping.
  int t = obj_pass.shadow_thickness;
  if (!t) return;
  GRECT s = t < 0 ? obj_grow(obj_pass.shadow, -t) : obj_pass.shadow;
  int n = t < 0 ? -t : t;
  // The 2n lines along the lower and right sides, each a pixel further out, are these two
  // bands.
  GRECT lower = obj_grect(s.g_x + n, s.g_y + s.g_h, s.g_w + n, 2 * n);
  GRECT right = obj_grect(s.g_x + s.g_w, s.g_y + n, 2 * n, s.g_h - n);
  obj_fill(&lower, 7, obj_pass.shadow_colour);
  obj_fill(&right, 7, obj_pass.shadow_colour);
}

namespace {

// Look 1 draws scroll arrows on formatted texts that show less than their text.
void draw_scroll_arrows(int x, int y, uint16_t type, OBSPEC spec) {
  int t = type & 0xFF;
  if (obj_look_id() != LOOK_OWN || (t != G_FTEXT && t != G_FBOXTEXT) || !spec.tedinfo) return;
  const TEDINFO *ted = spec.tedinfo;
  int n = ted->te_fontid;
  // te_fontid serves here as the window width in characters. The test for n <= 0 has to precede
  // the cast, which would turn a negative width into a huge one.
  if (n <= 0 || !ted->te_ptext || static_cast<size_t>(n) >= std::strlen(ted->te_ptext)) return;
  int16_t cw, ch;
  obj_std_cell(&cw, &ch);
  // The right arrow never comes before the end of the left one, however narrow the window.
  int cells = n - 2 < 2 ? 2 : n - 2;
  // With n = 10 the right arrow starts at cell 8 and fills the last two cells. With n = 3 it
  // starts at cell 2, directly after the left arrow.
  obj_draw_arrow_box(x + cells * cw, y, &obj_arrow_right);
  obj_draw_arrow_box(x, y, &obj_arrow_left);
}

}  // namespace

// ---- small steps shared by the drawers ----

void obj_std_cell(int16_t *w, int16_t *h) { vdi_char_cell(nullptr, w, h); }

// Both end points are meant as pixels of the line, so callers pass x + width - 1. The pen selected
// before is put back afterwards.
void obj_draw_line(int x1, int y1, int x2, int y2, int colour) {
  PF_HPEN saved = vdi_select_pen(obj_pass.ws, 1, 0, colour);
  const int16_t points[4] = {static_cast<int16_t>(x1), static_cast<int16_t>(y1), static_cast<int16_t>(x2),
                             static_cast<int16_t>(y2)};
  vdi_polyline(obj_pass.ws, points, 2);
  vdi_restore_object(obj_pass.ws, vdi_gdi(saved));
}

// Empty and negative sizes are dropped here, so callers may shrink rectangles or compute bands
// without checking them first.
void obj_fill(const GRECT *r, int pattern, int colour) {
  if (r->g_w <= 0 || r->g_h <= 0) return;
  vdi_fill_rect(obj_pass.ws, r, pattern, colour);
}

// Four one-pixel fills that overlap at the corners. That does no harm with a solid colour, but it
// would cancel out with an inverting fill.
void obj_ring(const GRECT *r, int colour) {
  if (r->g_w <= 0 || r->g_h <= 0) return;
  GRECT top = obj_grect(r->g_x, r->g_y, r->g_w, 1);
  GRECT bottom = obj_grect(r->g_x, r->g_y + r->g_h - 1, r->g_w, 1);
  GRECT left = obj_grect(r->g_x, r->g_y, 1, r->g_h);
  GRECT right = obj_grect(r->g_x + r->g_w - 1, r->g_y, 1, r->g_h);
  obj_fill(&top, 7, colour);
  obj_fill(&bottom, 7, colour);
  obj_fill(&left, 7, colour);
  obj_fill(&right, 7, colour);
}

void obj_invert(const GRECT *r) {
  if (r->g_w <= 0 || r->g_h <= 0) return;
  vdi_invert_rect(obj_pass.ws, r);
}

// Inverting twice restores the picture. With xor_change in change mode the pixels are therefore
// inverted when the selected bit differs from the previous state, which also undoes an earlier
// selection. Drawers that have repainted their ground pass false, since nothing of the old
// inversion is left.
void obj_invert_selected(const GRECT *r, uint16_t state, bool xor_change) {
  bool selected = state & OS_SELECTED;
  if (xor_change && obj_pass.change) selected = ((state ^ obj_pass.previous_state) & OS_SELECTED) != 0;
  if (selected) obj_invert(r);
}

// Two rings of colour 0 and one of colour 1 are laid around the draw rectangle, which then grows
// to the outermost ring: 100 pixels of width become 106. A drawer that still needs the old
// rectangle must copy it before.
void obj_draw_outline(uint16_t state) {
  if (!(state & OS_OUTLINED)) return;
  GRECT one = obj_grow(obj_pass.draw, 1), two = obj_grow(obj_pass.draw, 2), three = obj_grow(obj_pass.draw, 3);
  obj_ring(&one, 0);
  obj_ring(&two, 0);
  obj_ring(&three, 1);
  obj_pass.draw = three;
}

// Replaces the ground only of objects whose own fill colour and pattern are both 0. True tells the
// caller to paint with the values left in *colour and *pattern; on false they are unchanged.
bool obj_bg3d(uint16_t flags, uint16_t state, int *colour, int *pattern) {
  if (*colour || *pattern) return false;
  int look = obj_look_id();
  if (look == LOOK_WINDOWS || look == LOOK_AES || look == LOOK_OTHER) return false;
  if (look == LOOK_WDIALOG && !(look_3d.on && obj_many_colours())) return false;
  if (!look_3d.on) {
    if (!(state & OS_WHITEBAK)) return false;
    *colour = 0;
    *pattern = 0;
    // With 3D off, a WHITEBAK object reports true although both values stay 0, so that its white
    // ground is really painted.
    return true;
  }
  // OF_FL3DACT is both the mask of the two 3D bits and the value with both set. What remains after
  // the tests for background and activator is the indicator.
  unsigned kind = flags & OF_FL3DACT;
  if (!kind) return false;
  if (!obj_many_colours()) {
    *colour = 1;
    *pattern = 4;
    return true;
  }
  bool selected = state & OS_SELECTED;
  if (kind == OF_FL3DBAK)
    *colour = look_3d.background_colour;
  else if (kind == OF_FL3DACT)
    *colour = selected && look_3d.activator_changes ? 9 : look_3d.activator_colour;
  else
    *colour = selected && look_3d.indicator_changes ? 9 : look_3d.indicator_colour;
  *pattern = 7;
  return true;
}

// The character is centred in the draw rectangle. Character 0 makes an empty string and so shows
// nothing.
void obj_draw_char(int character, int colour, int mode) {
  char text[2] = {static_cast<char>(character), 0};
  obj_draw_text(text, &obj_pass.draw, 3, 2, 1, colour, mode, -1, 0);
}

void obj_text_at(int x, int y, const char *text, int font, int colour, int mode, int effects) {
  WORKSTATION *ws = obj_pass.ws;
  vdi_text_attr_for_object(ws, font, colour, effects);
  int previous = vdi_set_write_mode(ws, mode == 0 ? 2 : mode);
  vdi_gtext(ws, x, y, text);
  vdi_set_write_mode(ws, previous);
}

int obj_text_width(const char *text) { return vdi_text_width(obj_pass.ws, text); }
int obj_text_width_n(const char *text, int n) { return n <= 0 ? 0 : vdi_text_width_n(obj_pass.ws, text, n); }

// The mark stands before its character: "[Save" gives 0, and once obj_draw_text has taken the mark
// out, position 0 is the S.
int obj_shortcut_of(const char *text) {
  const char *mark = text ? std::strchr(text, '[') : nullptr;
  return mark ? static_cast<int>(mark - text) : -1;
}

// obj_draw_text may remove a '[' in place, so drawers work on this copy and leave the object's
// string alone. Short texts use the built-in buffer and longer ones a block; if that cannot be
// had, text is null and callers have to check.
ObjText::ObjText(const char *source) {
  if (!source) return;
  size_t n = std::strlen(source);
  if (n < sizeof local) {
    text = local;
  } else {
    block = static_cast<char *>(mem_alloc(static_cast<int32_t>(n + 1)));
    text = block;
  }
  if (text) std::memcpy(text, source, n + 1);
}

// The block is freed, never `text`, which may point into the object's own buffer.
ObjText::~ObjText() { mem_free(block); }

// ---- the interface ----

WORKSTATION *obj_draw_begin(WORKSTATION *ws, GRECT *clip) {
  WORKSTATION *previous = obj_pass.ws;
  obj_pass.ws = ws;
  win_update_begin();
  if (clip->g_w == 0 && clip->g_h == 0) vdi_get_clip(ws, clip);
  vdi_clip(ws, 1, clip);
  // The two clips change places: the pass takes the caller's, and the caller's rectangle keeps the
  // old one until obj_draw_end.
  GRECT saved = obj_pass.clip;
  obj_pass.clip = *clip;
  *clip = saved;
  return previous;
}

// The clip has to be popped while obj_pass.ws is still the workstation it was set on, so the
// previous one is put back last.
void obj_draw_end(WORKSTATION *previous, const GRECT *saved) {
  obj_pass.clip = *saved;
  if (obj_pass.ws) vdi_clip(obj_pass.ws, 0, nullptr);
  win_update_end();
  obj_pass.ws = previous;
}

WORKSTATION *obj_draw_ws(void) { return obj_pass.ws; }

void obj_draw(int x, int y, int w, int h, uint16_t ob_type, OBSPEC ob_spec, uint16_t ob_flags, uint16_t ob_state,
              int menu, int hook) {
  WORKSTATION *ws = obj_pass.ws;
  if (!ws) return;
  if (drawn_by_look14_hook(x, y, w, h, ob_type, ob_spec, ob_flags, ob_state, hook)) return;
  // The three rectangles start out equal and then part: draw is where painting goes, effect is
  // where state effects go, and shadow is what the shadow is laid around. Thickness 0 means a
  // drawer that sets none casts no shadow.
  obj_pass.draw = obj_pass.effect = obj_pass.shadow = obj_grect(x, y, w, h);
  obj_pass.shadow_thickness = 0;
  obj_pass.shadow_colour = 1;
  OBSPEC spec = ob_spec;
  if (ob_flags & OF_INDIRECT) spec = ob_spec.indirect ? *ob_spec.indirect : OBSPEC{0};
  int previous_mode = vdi_set_write_mode(ws, 1);
  vdi_set_bg_color(ws, 0);

  uint16_t left = ob_state;
  switch (ob_type & 0xFF) {
    case 19:
      left = ob_state;
      // Both hooks depend on the field hook: without it the type gets its state effects but no
      // arrows.
      if (obj_pass.longtext_field) {
        GRECT field = obj_pass.draw;
        obj_pass.shadow_thickness =
            static_cast<int16_t>(obj_pass.longtext_field(ws, spec, &field, ob_state & OS_SELECTED));
        obj_draw_outline(ob_state);
        if (obj_pass.longtext_arrows)
          obj_pass.longtext_arrows(spec, x, y, obj_draw_arrow_box, &obj_arrow_left, &obj_arrow_right);
      }
      break;
    case G_BOX:
    case G_BOXCHAR:
    case G_EXTBOX: left = obj_draw_box_type(x, y, w, h, ob_type, spec, ob_flags, ob_state, menu, hook); break;
    case G_TEXT:
    case G_BOXTEXT:
    case G_FTEXT:
    case G_FBOXTEXT:
      // The text drawers do not draw the outline themselves, so it follows here from the object's
      // own state, even when they return 0.
      left = spec.tedinfo ? obj_draw_tedinfo(x, y, w, h, ob_type, spec.tedinfo, ob_flags, ob_state) : ob_state;
      obj_draw_outline(ob_state);
      break;
    case G_IMAGE:
      left = obj_draw_image_type(x, y, ob_type, spec, ob_state);
      obj_draw_outline(ob_state);
      break;
    case G_USERDEF: left = obj_draw_userdef_type(x, y, w, h, spec, ob_state); break;
    case G_IBOX: left = obj_draw_ibox_type(ob_type, spec, ob_flags, ob_state, menu); break;
    case G_BUTTON: left = obj_draw_button_type(x, y, w, h, ob_type, spec, ob_flags, ob_state); break;
    case G_STRING:
    case G_SHORTCUT:
    case G_TITLE: left = obj_draw_string_type(x, y, w, h, ob_type, spec, ob_flags, ob_state, menu); break;
    case G_ICON:
    case G_CICON: left = obj_draw_icon_type(x, y, ob_type, spec, ob_state); break;
    default: break;  // types without a drawing: their state effects only
  }
  draw_effects(left, ob_state);
  vdi_set_write_mode(ws, previous_mode);
  // This must stay last, because each arrow is drawn through obj_draw again and overwrites the
  // rectangles and shadow values that draw_effects needs.
  draw_scroll_arrows(x, y, ob_type, spec);
}

// The cell is measured after the style is set and stays in obj_pass for centring and underlining.
// Call this before measuring a text, or the width belongs to the font used before.
void vdi_text_attr_for_object(WORKSTATION *ws, int font, int colour, int effects) {
  int height = (font & 7) == 5 ? 50 : vdi_std_font_height();
  vdi_set_text_style(ws, 1, height, colour, effects);
  int16_t w = 0, h = 0;
  vdi_text_extent(ws, 0, 0, -1, BLANK, &w, &h);
  obj_pass.cell_w = w;
  obj_pass.cell_h = h;
}

void obj_draw_text(char *text, const GRECT *box, int font, int just, int vcentre, int colour, int mode, int underline,
                   int effects) {
  WORKSTATION *ws = obj_pass.ws;
  if (!text) return;
  size_t length = std::strlen(text);
  if (underline >= 0 && static_cast<size_t>(underline) >= length) underline = -1;
  if (underline >= 0 && obj_look_id() != LOOK_WDIALOG && text[underline] == '[') {
    // The moved length includes the terminator: for "[Save" five bytes move and "Save" remains. If
    // the mark was the last character, nothing is left to underline.
    std::memmove(text + underline, text + underline + 1, length - static_cast<size_t>(underline));
    if (!text[underline]) underline = -1;
  }
  vdi_text_attr_for_object(ws, font, colour, effects);
  int width = obj_text_width(text);
  int x = box->g_x, y = box->g_y;
  // In a box 100 wide, a text of 60 starts at 20 when centred and at 40 when set right. A text
  // wider than its box gets a negative offset and is clipped.
  if ((just & 3) == 2)
    x += (box->g_w - width) / 2;
  else if ((just & 3) == 1)
    x += box->g_w - width;
  if (vcentre) y += (box->g_h - obj_pass.cell_h) / 2;

  // Clipping costs a region; most texts fit their box.
  GRECT placed = obj_grect(x, y, width, obj_pass.cell_h);
  bool clipped = !same_rect_inside(placed, *box);
  if (clipped) {
    GRECT c = *box;
    // Returning here is possible without undoing anything, as neither the clip nor the write mode
    // has been changed yet.
    if (!rc_intersect(&obj_pass.clip, &c)) return;
    vdi_clip(ws, 1, &c);
  }
  int previous = vdi_set_write_mode(ws, mode == 0 ? 2 : mode);
  if (underline >= 0 && mode == 1) {
    int horizontal = (just & 3) == 2 ? 0 : (just & 3) == 1 ? 1 : -1;
    vdi_text_box(ws, box, text, horizontal, vcentre ? 0 : -1);
  } else {
    vdi_gtext(ws, x, y, text);
  }
  vdi_set_write_mode(ws, previous);
  // The underline is drawn before the clip is popped, so it too stays within the box.
  if (underline >= 0) obj_draw_underline(x, y, colour, text, underline);
  if (clipped) vdi_clip(ws, 0, nullptr);
}

void obj_draw_underline(int x, int y, int colour, const char *text, int position) {
  int x0 = x + obj_text_width_n(text, position);
  int row = y + obj_pass.cell_h - 1;
  obj_draw_line(x0, row, x0 + obj_pass.cell_w - 1, row, colour);
}

// With thickness 2 on 40 x 20, rings of 40 x 20 and 38 x 18 are drawn and the effect area becomes
// 36 x 16. With -2 the rings lie one and two pixels outside and the effect area keeps its size.
void obj_draw_frame(int thickness, int colour, int fill, int pattern, int fill_colour) {
  if (fill) obj_fill(&obj_pass.draw, pattern, fill_colour);
  if (thickness < 0) {
    int n = -thickness > 4 ? 4 : -thickness;
    for (int i = 1; i <= n; ++i) {
      GRECT ring = obj_grow(obj_pass.draw, i);
      obj_ring(&ring, colour);
    }
  } else if (thickness > 0) {
    int n = thickness > 4 ? 4 : thickness;
    for (int i = 0; i < n; ++i) {
      GRECT ring = obj_grow(obj_pass.draw, -i);
      obj_ring(&ring, colour);
    }
    obj_pass.effect = obj_grow(obj_pass.draw, -n);
  }
}

int obj_draw_userdef_default(PARMBLK *parm) {
  WORKSTATION *ws = obj_pass.ws;
  if (!ws) return 0;
  GRECT clip = obj_grect(parm->pb_xc, parm->pb_yc, parm->pb_wc, parm->pb_hc);
  vdi_clip(ws, 1, &clip);
  GRECT object = obj_grect(parm->pb_x, parm->pb_y, parm->pb_w, parm->pb_h);
  obj_pass.draw = object;
  if (object.g_w >= 0 && object.g_h >= 0) vdi_clear_rect(ws, &object);
  obj_ring(&object, 1);
  obj_pass.effect = obj_grow(object, -1);
  obj_draw_outline(static_cast<uint16_t>(parm->pb_currstate));
  // The routine paints the object white first, so a selected one is inverted whatever state it
  // had before.
  obj_invert_selected(&object, static_cast<uint16_t>(parm->pb_currstate), false);
  vdi_clip(ws, 0, nullptr);
  // Selection and outline have been drawn here, so both bits are removed; the others go back for
  // draw_effects.
  return parm->pb_currstate & ~(OS_SELECTED | OS_OUTLINED);
}

void obj_draw_arrow_box(int x, int y, const OBJECT *arrow) {
  int16_t cw, ch;
  obj_std_cell(&cw, &ch);
  obj_draw(x, y, 2 * cw, ch, G_BOXCHAR, arrow->ob_spec, 0, 0, 0, 0);
}

void obj_draw_set_change(int on, uint16_t previous_state) {
  obj_pass.change = on;
  obj_pass.previous_state = previous_state;
}
int obj_draw_change_mode(void) { return obj_pass.change; }
uint16_t obj_draw_previous_state(void) { return obj_pass.previous_state; }

// obj_draw is not told the tree or the object, so they have to be stored before the call.
// obj_draw_userdef_type fills in the rest of the same block.
void obj_draw_set_userdef(OBJECT *tree, int object, uint16_t previous_state) {
  obj_pass.parm.pb_tree = tree;
  obj_pass.parm.pb_obj = static_cast<int16_t>(object);
  obj_pass.parm.pb_prevstate = static_cast<int16_t>(previous_state);
}

// A null hook turns the mechanism off. The returned one lets a caller put the earlier hook back.
OBJ_LOOK14_HOOK obj_set_look14_hook(OBJ_LOOK14_HOOK hook) {
  OBJ_LOOK14_HOOK previous = obj_pass.look14;
  obj_pass.look14 = hook;
  return previous;
}
OBJ_LOOK14_HOOK obj_look14_hook(void) { return obj_pass.look14; }

void obj_set_longtext_hooks(OBJ_LONGTEXT_FIELD_HOOK field, OBJ_LONGTEXT_ARROW_HOOK arrows) {
  obj_pass.longtext_field = field;
  obj_pass.longtext_arrows = arrows;
}
