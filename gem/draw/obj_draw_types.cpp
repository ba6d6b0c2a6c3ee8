// The standard drawing of each object type: boxes, invisible boxes, text objects, buttons,
// strings, icons, colour icons, images and user-defined objects. Objects of a drawing class
// that a look draws its own way go to the kind drawers (obj_kinds, obj_sysgem) first.
#include <cstring>

#include "gem/draw/obj_kinds.h"
#include "gem/draw/obj_pass.h"
#include "gem/draw/obj_sysgem.h"
#include "gem/objects/cicon.h"
#include "gem/objects/edit_text.h"
#include "gem/vdi/vdi_draw.h"
#include "gem/vdi/w_bitmap.h"
#include "gem/vdi/w_draw.h"
#include "resource/host.h"
#include "support/mem.h"

namespace {

// Paints the standard object types for obj_draw and returns the state bits whose effects are still
// to be drawn. The box, text, button and string drawers first ask the current look for a drawing
// class, which may hand the object to the SysGem or kind drawers; otherwise they paint it here
// from frame, fill and text. They work through obj_pass, resizing its draw and effect rectangles
// and leaving the shadow thickness that the effect step reads afterwards. SELECTED is removed from
// the result once it has been shown, and a result of 0 after a SysGem drawer means that no effects
// follow.
struct ColourWord {
  int frame, text, opaque, pattern, fill;
};

// For 0x1171 this gives frame 1, text 1, opaque 0, pattern 7 and fill 1; 0x11F1 differs only in
// opaque, which is then 1.
ColourWord colour_word(int word) {
  return {(word >> 12) & 15, (word >> 8) & 15, (word >> 7) & 1, (word >> 4) & 7, word & 15};
}

int box_class(uint16_t type, uint16_t flags, uint16_t state) {
  return obj_look_class(&look_current, type, flags, state);
}

// The displayed string of a formatted text as the painter shows it, or null.
char *formatted_string(const TEDINFO *ted, int fill) {
  // The string returned is the caller's to free with mem_free, as obj_draw_tedinfo_texts does.
  return edit_format_text(nullptr, ted->te_ptmplt, ted->te_tmplen, ted->te_ptext, ted->te_txtlen, ted->te_pvalid, 0,
                          fill, 0);
}

// The scrolling window of a formatted text in look 1: from te_fontsize on, n characters; when
// the text is longer than the window, n - 4 of them (never fewer than 0) two cells to the right,
// where the left arrow leaves room.
void scroll_window(const TEDINFO *ted, char *shown, GRECT *box, int *just) {
  // With n = 10, a text of 30 characters and te_fontsize 5, the string is shifted by five and cut
  // to six characters, and the box moves two cells to the right. Two cells of arrow, six of text
  // and two of arrow make up the ten.
  int n = ted->te_fontid;
  if (obj_look_id() != LOOK_OWN || n <= 0) return;
  size_t length = std::strlen(shown);
  size_t first = ted->te_fontsize < 0 ? 0 : static_cast<size_t>(ted->te_fontsize);
  if (first > length) first = length;
  // The extra byte moves the terminator along. Since first is held to the length, a start past the
  // end leaves an empty string.
  std::memmove(shown, shown + first, length - first + 1);
  size_t text_length = ted->te_ptext ? std::strlen(ted->te_ptext) : 0;
  size_t visible = static_cast<size_t>(n);
  // The comparison uses te_ptext, not the formatted string, to agree with the test in
  // draw_scroll_arrows. Otherwise room could be left for arrows that are not drawn.
  if (visible < text_length) {
    visible = n > 4 ? static_cast<size_t>(n - 4) : 0;
    int16_t cw, ch;
    obj_std_cell(&cw, &ch);
    box->g_x = static_cast<int16_t>(box->g_x + 2 * cw);
    *just = 0;
  }
  if (std::strlen(shown) > visible) shown[visible] = '\0';
}

// Extended type 1 asks for a bitmap converted for this drawing only: a local copy of the
// pointer is fixed, unless the data is fixed already. True when it was fixed here.
bool fix_for_call(uint8_t **data, int width, int height) {
  // False also means there is nothing to release: data fixed earlier belongs to whoever fixed it
  // and must outlive this drawing.
  if (W_Fixed_Block(*data)) return false;
  return W_Fix_Bitmap(data, width, height, 1) != 0;
}

}  // namespace

uint16_t obj_draw_box_type(int x, int y, int w, int h, uint16_t type, OBSPEC spec, uint16_t flags, uint16_t state,
                           int menu, int hook) {
  int cls = box_class(type, flags, state);
  uint16_t left = state;
  // These two classes are drawn completely by the SysGem drawer, so 0 keeps the caller from adding
  // effects.
  if (cls == 38 || cls == 39) {
    obj_sg_draw(cls, x, y, w, h, type, spec, flags, state, menu, hook);
    return 0;
  }
  if (obj_kind_box(cls, x, y, w, h, type, spec, flags, state, &left)) return left;

  // The thickness is a signed byte: 0xFF in the spec means -1, a frame one pixel outside.
  int t = static_cast<int8_t>((spec.index >> 16) & 0xFF);
  ColourWord cw = colour_word(static_cast<int>(spec.index & 0xFFFF));
  int colour = cw.fill, pattern = cw.pattern;
  int mode = cw.opaque ? 1 : 0;
  bool fill = true;
  if (obj_bg3d(flags, state, &colour, &pattern)) {
    // A replaced ground makes the character transparent, or its cell would cut a patch out of the
    // 3D colour.
    mode = 0;
    if (obj_many_colours() || settings.draw3d == 4) {
      int t8 = type & 0xFF;
      if (type == 0x121B) {
        // A G_BOXCHAR of extended type 18 is a 3D button showing its character.
        if (t < 0) obj_pass.draw = obj_grow(obj_pass.draw, t);
        const GRECT &d = obj_pass.draw;
        char none[1] = "";
        // The button is drawn with an empty text and supplies the body only; obj_draw_char adds
        // the character further down.
        left = obj_draw_3d_button(left, flags, d.g_x, d.g_y, d.g_w, d.g_h, none, -1, t - 1);
        // Moving the draw rectangle by one pixel makes the character follow the pressed button.
        if (state & OS_SELECTED) {
          obj_pass.draw.g_x = static_cast<int16_t>(obj_pass.draw.g_x + 1);
          obj_pass.draw.g_y = static_cast<int16_t>(obj_pass.draw.g_y + 1);
        }
        // The button has already shown the selection, and leaving the bit set would invert it
        // again below. Thickness 0 and fill false likewise keep the common part from painting a
        // frame or ground over the button.
        left &= static_cast<uint16_t>(~OS_SELECTED);
        t = 0;
        fill = false;
      } else if (t8 == G_BOX && t == 2 && (state & OS_OUTLINED) && (flags & OF_FL3DACT)) {
        // The 3D outlined box, from inside out: black, sunken, two rings of colour 8, raised,
        // black.
        GRECT o = obj_pass.draw;
        obj_fill(&o, pattern, colour);
        GRECT r2 = obj_grow(o, -2);
        obj_ring(&r2, 1);
        GRECT r1 = obj_grow(o, -1);
        obj_draw_line(r1.g_x, r1.g_y + r1.g_h - 1, r1.g_x, r1.g_y, 9);
        obj_draw_line(r1.g_x, r1.g_y, r1.g_x + r1.g_w - 1, r1.g_y, 9);
        // The lines of colour 0 start one pixel in, leaving the lower left and upper right corners
        // to the colour 9 pair drawn before them.
        obj_draw_line(r1.g_x + 1, r1.g_y + r1.g_h - 1, r1.g_x + r1.g_w - 1, r1.g_y + r1.g_h - 1, 0);
        obj_draw_line(r1.g_x + r1.g_w - 1, r1.g_y + r1.g_h - 1, r1.g_x + r1.g_w - 1, r1.g_y + 1, 0);
        obj_ring(&o, 8);
        GRECT r_1 = obj_grow(o, 1);
        obj_ring(&r_1, 8);
        GRECT r_2 = obj_grow(o, 2);
        obj_draw_line(r_2.g_x, r_2.g_y + r_2.g_h - 1, r_2.g_x, r_2.g_y, 0);
        obj_draw_line(r_2.g_x, r_2.g_y, r_2.g_x + r_2.g_w - 1, r_2.g_y, 0);
        obj_draw_line(r_2.g_x + 1, r_2.g_y + r_2.g_h - 1, r_2.g_x + r_2.g_w - 1, r_2.g_y + r_2.g_h - 1, 9);
        obj_draw_line(r_2.g_x + r_2.g_w - 1, r_2.g_y + r_2.g_h - 1, r_2.g_x + r_2.g_w - 1, r_2.g_y + 1, 9);
        GRECT r_3 = obj_grow(o, 3);
        obj_ring(&r_3, 1);
        // Later effects stay within the innermost ring. OUTLINED is removed because these rings
        // take the place of the plain outline that obj_draw_outline would add.
        obj_pass.effect = obj_grow(o, -3);
        left &= static_cast<uint16_t>(~OS_OUTLINED);
        state &= static_cast<uint16_t>(~OS_OUTLINED);
        t = 0;
        fill = false;
      }
      // 3D boxes with a solid fill are not inverted.
      if (pattern == 7) left &= static_cast<uint16_t>(~OS_SELECTED);
    }
  }
  // A frame inside the box is drawn after the character, whose opaque cell would otherwise
  // cover it.
  bool boxchar = (type & 0xFF) == G_BOXCHAR;
  if (boxchar && t > 0) {
    if (fill) obj_fill(&obj_pass.draw, pattern, colour);
    obj_draw_char(static_cast<int>((spec.index >> 24) & 0xFF), cw.text, mode);
    obj_draw_frame(t, cw.frame, 0, 0, 0);
  } else {
    obj_draw_frame(t, cw.frame, fill, pattern, colour);
    if (boxchar) obj_draw_char(static_cast<int>((spec.index >> 24) & 0xFF), cw.text, mode);
  }
  obj_draw_outline(left);
  // The effect rectangle excludes a frame inside the box, so the frame keeps its colour when the
  // box is inverted.
  obj_invert_selected(&obj_pass.effect, left, false);
  // This is the thickness left after the 3D cases, which set it to 0 and so go without a shadow.
  obj_pass.shadow_thickness = static_cast<int16_t>(t);
  obj_pass.shadow_colour = 1;
  return left & static_cast<uint16_t>(~OS_SELECTED);
}

uint16_t obj_draw_ibox_type(uint16_t type, OBSPEC spec, uint16_t flags, uint16_t state, int menu) {
  int cls = box_class(type, flags, state);
  // In a menu the invisible box gets no frame, and clearing the state suppresses its effects too.
  if (menu) state = 0;
  if (!menu) {
    int t = static_cast<int8_t>((spec.index >> 16) & 0xFF);
    int colour = (spec.index >> 12) & 15;
    obj_draw_frame(t, colour, 0, 0, 0);
    // A frame outside also rings the object's own edge.
    if (t < 0) obj_ring(&obj_pass.draw, colour);
    obj_draw_outline(state);
    // The inside is never repainted here, so in change mode the old inversion is still on the
    // screen and only a changed bit may invert it.
    obj_invert_selected(&obj_pass.effect, state, true);
    obj_pass.shadow_thickness = static_cast<int16_t>(t);
  }
  if (cls == 45) {
    const GRECT &d = obj_pass.draw;
    // One diagonal from upper left to lower right stands for this class. CROSSED is removed so
    // that draw_effects does not lay its own cross over it.
    obj_draw_line(d.g_x, d.g_y, d.g_x + d.g_w - 1, d.g_y + d.g_h - 1, 1);
    state &= static_cast<uint16_t>(~OS_CROSSED);
  }
  return state & static_cast<uint16_t>(~OS_SELECTED);
}

uint16_t obj_draw_tedinfo(int x, int y, int w, int h, uint16_t type, TEDINFO *ted, uint16_t flags, uint16_t state) {
  int cls = box_class(type, flags, state);
  uint16_t left = state;
  if (cls == 30 || (cls >= 32 && cls <= 34)) {
    // The SysGem drawer takes a spec, so the pointer is wrapped in one again.
    OBSPEC spec;
    spec.tedinfo = ted;
    obj_sg_draw(cls, x, y, w, h, type, spec, flags, state, 0, 0);
    return 0;
  }
  // Nothing is painted for this class, but the full state goes back, so its effects still appear.
  if (cls == 31) {
    obj_pass.shadow_thickness = 0;
    return state;
  }
  if (obj_kind_text(cls, x, y, w, h, type, ted, flags, state, &left)) return left;
  // The last argument is the fill character for formatted texts: an editable field shows its free
  // places as underscores, others as blanks.
  return obj_draw_tedinfo_texts(x, y, w, h, type, ted, flags, state, (flags & OF_EDITABLE) ? '_' : ' ');
}

uint16_t obj_draw_tedinfo_texts(int x, int y, int w, int h, uint16_t type, const TEDINFO *ted_in, uint16_t flags,
                                uint16_t state, int fill) {
  (void)w;
  (void)h;
  (void)x;
  (void)y;
  TEDINFO ted = *ted_in;
  int t8 = type & 0xFF;
  bool formatted = t8 == G_FTEXT || t8 == G_FBOXTEXT;
  bool boxed = t8 == G_BOXTEXT || t8 == G_FBOXTEXT;
  ColourWord cw = colour_word(ted.te_color);
  int just = ted.te_just;
  int shortcut = -1;
  // The scrolling window may move the text to the right. It gets a rectangle of its own so that
  // ground and frame keep the full object.
  GRECT text_box = obj_pass.draw;

  char *shown = nullptr;
  ObjText copy(formatted ? nullptr : ted.te_ptext);
  if (formatted) {
    shown = formatted_string(&ted, fill);
    if (shown) scroll_window(&ted, shown, &text_box, &just);
  } else {
    shown = copy.text;
    // Only this look takes a '[' in an unformatted text as a shortcut mark. In the others, and in
    // formatted texts, it is shown as an ordinary character.
    if (shown && obj_look_id() == LOOK_OWN) shortcut = obj_shortcut_of(shown);
  }

  // This is set for unboxed texts as well, so te_thickness decides about their shadow although
  // they get no frame. The shadow takes the frame colour, where boxes use 1.
  obj_pass.shadow_thickness = static_cast<int8_t>(ted.te_thickness);
  obj_pass.shadow_colour = static_cast<int16_t>(cw.frame);
  int mode = cw.opaque ? 1 : 0;
  int colour = cw.fill, pattern = cw.pattern;
  if (!boxed) {
    bool selected_ftext = t8 == G_FTEXT && (state & OS_SELECTED);
    if (!selected_ftext) {
      bool bg = obj_bg3d(flags, state, &colour, &pattern);
      // Change mode also needs the ground repainted, even without a 3D colour, because the earlier
      // picture is still there.
      if (bg || obj_pass.change) {
        if (!shown || !shown[0]) {
          obj_fill(&obj_pass.draw, pattern, colour);
        } else {
          // Only the text's own rectangle: the rest of the object shows its parent.
          vdi_text_attr_for_object(obj_pass.ws, ted.te_font, cw.text, 0);
          // This placement repeats the one in obj_draw_text, and the two must stay the same, or
          // the ground would not lie under the text.
          int width = obj_text_width(shown);
          int tx = text_box.g_x, ty = text_box.g_y + (text_box.g_h - obj_pass.cell_h) / 2;
          if ((just & 3) == 2) tx += (text_box.g_w - width) / 2;
          if ((just & 3) == 1) tx += text_box.g_w - width;
          GRECT r = obj_grect(tx, ty, width, obj_pass.cell_h);
          obj_fill(&r, pattern, colour);
          mode = 0;
        }
      }
    }
  } else {
    // The order of the tests matters: obj_bg3d may set colour and pattern for an editable field
    // too, and only the transparent text is withheld from it. A selected field keeps the colours
    // of its colour word.
    if (!(state & OS_SELECTED) && obj_bg3d(flags, state, &colour, &pattern) && !(flags & OF_EDITABLE)) mode = 0;
    obj_fill(&obj_pass.draw, pattern, colour);
  }
  if (shown) obj_draw_text(shown, &text_box, ted.te_font, just, 1, cw.text, mode, shortcut, 0);
  // The frame after the text: an opaque text cell at the box's edge would cover a frame inside.
  if (boxed) obj_draw_frame(static_cast<int8_t>(ted.te_thickness), cw.frame, 0, 0, 0);
  obj_invert_selected(&obj_pass.effect, state, false);
  // Only a formatted string is a block to free here; otherwise `shown` points into `copy`, which
  // cleans up after itself.
  if (formatted) mem_free(shown);
  return state & static_cast<uint16_t>(~OS_SELECTED);
}

// The shortcut of look 10 comes from the high byte of ob_state; 0xFE and 0xFF (and an index
// past the text) mean none.
static int wdialog_shortcut(uint16_t state, const char *text, unsigned limit, unsigned mask) {
  // A state of 0x0200 gives index 2, the v of "Save". The null test has to come before the length
  // is taken.
  unsigned index = (state >> 8) & mask;
  if (index >= limit || !text || index >= std::strlen(text)) return -1;
  return static_cast<int>(index);
}

// What a kind drawer left of SELECTED is inverted the way the path inverts it.
static uint16_t invert_left(uint16_t left, const GRECT *where) {
  // If a kind drawer has already shown the selection and removed the bit, this does nothing.
  obj_invert_selected(where, left, false);
  return left & static_cast<uint16_t>(~OS_SELECTED);
}

static uint16_t standard_button(char *text, int shortcut, int thickness, uint16_t state) {
  // The button is filled with colour 0 first and the outline comes before the text. The outline
  // widens the draw rectangle evenly on all sides, so the text stays centred.
  obj_draw_frame(thickness, 1, 1, 0, 0);
  obj_draw_outline(state);
  obj_draw_text(text, &obj_pass.draw, 3, 2, 1, 1, 1, shortcut, 0);
  obj_invert_selected(&obj_pass.effect, state, false);
  // The thickness is negative for buttons, so the shadow begins outside the frame.
  obj_pass.shadow_thickness = static_cast<int16_t>(thickness);
  obj_pass.shadow_colour = 1;
  return state & static_cast<uint16_t>(~OS_SELECTED);
}

static uint16_t three_d(uint16_t state, uint16_t flags, char *text, int shortcut, int thickness) {
  // A copy, because the button drawer may change obj_pass.draw while it works.
  const GRECT d = obj_pass.draw;
  uint16_t left = obj_draw_3d_button(state, flags, d.g_x, d.g_y, d.g_w, d.g_h, text, shortcut, thickness);
  return invert_left(left, &obj_pass.effect);
}

uint16_t obj_draw_button_type(int x, int y, int w, int h, uint16_t type, OBSPEC spec, uint16_t flags, uint16_t state) {
  // A plain button gets -1, one with EXIT or DEFAULT -2, and one with both -3, so the frame grows
  // outwards.
  int thickness = -1 - ((flags & OF_EXIT) ? 1 : 0) - ((flags & OF_DEFAULT) ? 1 : 0);
  ObjText copy(spec.free_string);
  char *text = copy.text;
  int look = obj_look_id();
  // Look 10 keeps the shortcut in the high byte of the state instead of marking it in the text.
  int shortcut = look == LOOK_WDIALOG ? -1 : obj_shortcut_of(text);
  int cls = box_class(type, flags, state);
  uint16_t left = state;
  if (cls >= 20 && cls <= 26) {
    obj_sg_draw(cls, x, y, w, h, type, spec, flags, state, 0, 0);
    return 0;
  }
  if (cls == 7 || cls == 8 || cls == 15) {
    // Draw and effect rectangles grow together here, so a selection inverts the added pixel too.
    // Class 9 below grows only the draw rectangle and keeps the inversion to the object's own
    // size.
    obj_pass.draw = obj_pass.effect = obj_grow(obj_pass.draw, 1);
    if (!text) return state;
    if ((look == LOOK_OWN || look == LOOK_MAGICLIB) && look_3d.on)
      return three_d(state, flags, text, shortcut, thickness);
    if (look == LOOK_WDIALOG) shortcut = wdialog_shortcut(state, text, 0xFE, 0xFF);
    return standard_button(text, shortcut, thickness, state);
  }
  if (cls == 9) {
    if (!text) return state;
    if (look == LOOK_OWN || look == LOOK_MYDIAL || look == LOOK_MAGICLIB) {
      obj_pass.draw = obj_grow(obj_pass.draw, 1);
      return standard_button(text, shortcut, thickness, state);
    }
    // Passing -1 leaves the '[' in the text, so looks without this kind of mark show it.
    return standard_button(text, -1, thickness, state);
  }
  if (obj_kind_button(cls, x, y, w, h, type, text, shortcut, thickness, flags, state, &left))
    return invert_left(left, &obj_pass.effect);
  // The test comes only now because the kind drawer above is called even without a text.
  if (!text) return state;
  if (look == LOOK_MAGICLIB && look_3d.on && !(flags & OF_TOUCHEXIT)) {
    obj_pass.draw = obj_pass.effect = obj_grow(obj_pass.draw, 1);
    return three_d(state, flags, text, shortcut, thickness);
  }
  if (look == LOOK_WDIALOG && look_3d.on) return three_d(state, flags, text, -1, thickness);
  // Every other button shows its '[' as it is.
  return standard_button(text, -1, thickness, state);
}

uint16_t obj_draw_string_type(int x, int y, int w, int h, uint16_t type, OBSPEC spec, uint16_t flags, uint16_t state,
                              int menu) {
  if ((type & 0xFF) == G_TITLE) {
    // A title is drawn one pixel smaller on each side. All three rectangles and x, y, w, h change
    // together, so the class drawers and the effects work on the same area.
    obj_pass.draw = obj_pass.effect = obj_pass.shadow = obj_grow(obj_pass.draw, -1);
    x = obj_pass.draw.g_x;
    y = obj_pass.draw.g_y;
    w = obj_pass.draw.g_w;
    h = obj_pass.draw.g_h;
  }
  int cls = box_class(type, flags, state);
  if (cls == 27) {
    obj_sg_draw(cls, x, y, w, h, type, spec, flags, state, menu, 0);
    return 0;
  }
  obj_pass.shadow_thickness = 0;
  uint16_t left = state;
  int colour = 0, pattern = 0;
  // Change mode paints the ground even when no 3D colour applies, with colour and pattern 0, to
  // remove the earlier picture.
  if (obj_bg3d(flags, state, &colour, &pattern) || obj_pass.change) {
    obj_fill(&obj_pass.draw, pattern, colour);
    // On a solid 3D ground the selection is not shown by inverting, so the bit is dropped before
    // anything below can act on it.
    if (pattern == 7) left &= static_cast<uint16_t>(~OS_SELECTED);
  }
  ObjText copy(spec.free_string);
  char *text = copy.text;
  int look = obj_look_id();
  // A mark counts only if the object has an extended type, that is, a non-zero high byte. A plain
  // string keeps its '['.
  int shortcut = look != LOOK_WDIALOG && (type >> 8) ? obj_shortcut_of(text) : -1;
  if (cls == 7 || cls == 8 || cls == 15) {
    obj_pass.draw = obj_pass.effect = obj_grow(obj_pass.draw, 1);
    if (text && look == LOOK_OWN && look_3d.on) {
      int thickness = -1 - ((flags & OF_EXIT) ? 1 : 0) - ((flags & OF_DEFAULT) ? 1 : 0);
      return three_d(left, flags, text, shortcut, thickness);
    }
    if (look == LOOK_WDIALOG) shortcut = wdialog_shortcut(state, text, 0xFE, 0xFF);
  } else if (cls == 9) {
    if (look == LOOK_OWN || look == LOOK_MYDIAL)
      obj_pass.draw = obj_grow(obj_pass.draw, 1);
    else
      shortcut = -1;
  } else if (obj_kind_string(cls, x, y, w, h, type, text, shortcut, flags, left, &left)) {
    return invert_left(left, &obj_pass.draw);
  } else if (look != LOOK_OWN && look != LOOK_MAGICLIB) {
    // The remaining looks do not use the mark either, so it stays visible in the text.
    shortcut = -1;
  }
  if (text) obj_draw_text(text, &obj_pass.draw, 3, 0, 1, 1, 0, shortcut, 0);
  return invert_left(left, &obj_pass.draw);
}

uint16_t obj_draw_icon_type(int x, int y, uint16_t type, OBSPEC spec, uint16_t state) {
  bool colour_icon = (type & 0xFF) == G_CICON;
  // For a colour icon the position, label and character come from the monochrome block inside it,
  // so both kinds share the code below.
  const ICONBLK *ib = colour_icon ? (spec.ciconblk ? &spec.ciconblk->monoblk : nullptr) : spec.iconblk;
  if (!ib) return state;
  WORKSTATION *ws = obj_pass.ws;
  bool selected = state & OS_SELECTED;
  bool convert = (type >> 8) == 1;
  // An ib_char of 0x1041 means foreground 1, background 0 and the character 0x41, an A.
  int fg = (ib->ib_char >> 12) & 15, bg = (ib->ib_char >> 8) & 15;
  GRECT icon = obj_grect(x + ib->ib_xicon, y + ib->ib_yicon, ib->ib_wicon, ib->ib_hicon);
  // Effects cover the icon image only, not the label or the rest of the object.
  obj_pass.effect = icon;
  // The width is rounded up to whole 16-bit words: 33 becomes 48, while 32 stays 32.
  int wide = (ib->ib_wicon + 15) & ~15;
  CICON *res = nullptr;
  if (colour_icon) {
    // The colour image suited to the screen comes first, then one with a single plane. If neither
    // exists, the monochrome block is drawn as for a plain icon.
    res = cicon_best_planes(spec.ciconblk, scr_planes());
    if (!res) res = cicon_find_planes(spec.ciconblk->mainlist, 1);
  }
  if (res) {
    // Data fixed already (the tree's images were converted) is drawn as it is.
    W_Draw_Cicon(ws, icon.g_x, icon.g_y, wide, icon.g_h, res, fg, bg, selected,
                 convert && !W_Fixed_Block(res->col_mask));
  } else if (ib->ib_pdata && ib->ib_pmask) {
    // Fixing replaces the pointers, so it works on local ones and the icon block keeps its own.
    // Data and mask are tracked separately, and only what was fixed here is released.
    uint8_t *data = ib->ib_pdata, *mask = ib->ib_pmask;
    bool fixed_data = convert && fix_for_call(&data, ib->ib_wicon, ib->ib_hicon);
    bool fixed_mask = convert && fix_for_call(&mask, ib->ib_wicon, ib->ib_hicon);
    W_Draw_Icon(ws, icon.g_x, icon.g_y, wide, icon.g_h, data, mask, fg, bg, selected);
    if (fixed_data) W_Release_Bitmap(&data, 0, 0, 1);
    if (fixed_mask) W_Release_Bitmap(&mask, 0, 0, 1);
  }
  // A selected label swaps its two colours instead of being inverted, which is why SELECTED can be
  // removed at the end.
  int text_colour = selected ? bg : fg, back = selected ? fg : bg;
  if (ib->ib_ptext && ib->ib_ptext[0]) {
    GRECT tr = obj_grect(x + ib->ib_xtext, y + ib->ib_ytext, ib->ib_wtext, ib->ib_htext);
    // The label box is filled solid so that the transparent text over it has a plain ground.
    obj_fill(&tr, 7, back);
    ObjText copy(ib->ib_ptext);
    if (copy.ok())
      obj_draw_text(copy.text, &tr, 5, 2, 1, text_colour, 0, colour_icon ? -1 : obj_shortcut_of(copy.text), 0);
  }
  if (ib->ib_char & 0xFF) {
    // The character's position counts from the icon image, not from the object, and its cell is 6
    // x 8 pixels.
    GRECT cr = obj_grect(icon.g_x + ib->ib_xchar, icon.g_y + ib->ib_ychar, 6, 8);
    char c[2] = {static_cast<char>(ib->ib_char & 0xFF), 0};
    obj_draw_text(c, &cr, 5, 2, 1, text_colour, 0, -1, 0);
  }
  obj_pass.effect = icon;
  return state & static_cast<uint16_t>(~OS_SELECTED);
}

uint16_t obj_draw_image_type(int x, int y, uint16_t type, OBSPEC spec, uint16_t state) {
  const BITBLK *bb = spec.bitblk;
  if (!bb) return state;
  x += bb->bi_x;
  // bi_wb counts bytes, so 4 makes an image 32 pixels wide.
  int width = 8 * bb->bi_wb, height = bb->bi_hl;
  GRECT r = obj_grect(x, y + bb->bi_y, width, height);
  obj_pass.effect = r;
  bool selected = state & OS_SELECTED;
  // In change mode the ground is turned over first if the selected bit has changed, and the image
  // is then drawn over it.
  if (obj_pass.change && ((state ^ obj_pass.previous_state) & OS_SELECTED)) obj_invert(&r);
  uint8_t *data = bb->bi_pdata;
  bool fixed = (type >> 8) == 1 && fix_for_call(&data, width, height);
  if (data) {
    // A selected image is drawn with its two colours exchanged, so no inversion is left for the
    // caller.
    if (selected)
      vdi_draw_bitmap(obj_pass.ws, r.g_x, r.g_y, width, height, data, 0, bb->bi_color, 4);
    else
      vdi_draw_bitmap(obj_pass.ws, r.g_x, r.g_y, width, height, data, bb->bi_color, 0, 2);
  }
  if (fixed) W_Release_Bitmap(&data, 0, 0, 1);
  return state & static_cast<uint16_t>(~OS_SELECTED);
}

uint16_t obj_draw_userdef_type(int x, int y, int w, int h, OBSPEC spec, uint16_t state) {
  // This is the block in which obj_draw_set_userdef has already stored tree, object and previous
  // state, so it must be completed, not cleared.
  PARMBLK &p = obj_pass.parm;
  p.pb_currstate = static_cast<int16_t>(state);
  p.pb_x = static_cast<int16_t>(x);
  p.pb_y = static_cast<int16_t>(y);
  p.pb_w = static_cast<int16_t>(w);
  p.pb_h = static_cast<int16_t>(h);
  p.pb_xc = obj_pass.clip.g_x;
  p.pb_yc = obj_pass.clip.g_y;
  p.pb_wc = obj_pass.clip.g_w;
  p.pb_hc = obj_pass.clip.g_h;
  // The default drawing is used without a user block, without a routine, or when the host
  // recognises the code as its marker for the default. ub_parm is passed on in each case where
  // there is a block.
  USERDEF_FN routine = obj_draw_userdef_default;
  p.pb_parm = 0;
  if (spec.userblk) {
    p.pb_parm = spec.userblk->ub_parm;
    void *code = spec.userblk->ub_code;
    if (code && !host_is_userdef_default(code)) routine = reinterpret_cast<USERDEF_FN>(code);
  }
  obj_pass.shadow_thickness = 0;
  // The routine decides which effects follow: a bit it leaves out of its result is not drawn by
  // the painter.
  return static_cast<uint16_t>(routine(&p));
}
