// The extended kinds of the dialog-library looks and the drawing classes that pick them.
#include "gem/draw/obj_kinds.h"

#include <cstring>

#include "gem/draw/obj_glyphs.h"
#include "gem/draw/obj_pass.h"
#include "gem/objects/edit_text.h"
#include "gem/objects/sl_registry.h"
#include "gem/objects/sl_slider.h"
#include "gem/vdi/vdi_draw.h"
#include "gem/vdi/vdi_gdi.h"
#include "gem/vdi/vdi_state.h"
#include "gem/vdi/vdi_text.h"
#include "gem/vdi/w_draw.h"
#include "support/lang.h"
#include "support/mem.h"
#include "support/str.h"

namespace {

// Draws dialog objects in their extended looks: buttons, glyphs with labels, titles, frames,
// sliders, popup fields and help buttons. The entry functions for box, text, button and string
// objects take a class number, draw the matching picture and return true, or return false with
// nothing drawn. Through `left` they hand back the state bits that remain for the caller, normally
// without those the picture already shows. Workstation, rectangles and shadow values travel in the
// shared obj_pass, which several helpers overwrite, so a rectangle needed after such a call has to
// be copied first.
const uint16_t NOT_SELECTED = static_cast<uint16_t>(~OS_SELECTED);

int16_t std_cell_h() {
  int16_t w, h;
  obj_std_cell(&w, &h);
  return h;
}
int16_t std_cell_w() {
  int16_t w, h;
  obj_std_cell(&w, &h);
  return w;
}

// A glyph picture of the built-in set at x, y in black on white.
void draw_glyph_image(int glyph, int x, int y, bool selected) {
  // Cell heights below 16 take the 16x8 set. The picture is not stretched: a height of 20 still
  // gets the 16 rows of the large one. Without bitmaps nothing is drawn.
  int h = std_cell_h();
  bool small = h < 16;
  const OBJ_GLYPH_SET *set = obj_glyph_set(glyph, small);
  if (!set) return;
  W_Draw_Icon(obj_pass.ws, x, y, 16, small ? 8 : 16, selected ? set->sel_data : set->data,
              selected ? set->sel_mask : set->mask, 1, 0, 0);
}

// The shortcut index of look 10 for classes 2 to 5.
int wdialog_glyph_shortcut(int cls, uint16_t state, const char *text) {
  unsigned byte = state >> 8;
  // The index sits in the high byte of the state. Class 2 uses all eight bits, the other classes
  // only the low seven: state 0x8300 gives 3 for class 3, but 131 for class 2.
  unsigned index = cls == 2 ? byte : (byte & 0x7F);
  unsigned limit = cls == 2 ? 0xFE : 0x7E;
  // The two highest values of each range, a null text and an index at or past the end of the text
  // all mean that there is no shortcut.
  if (index >= limit || !text || index >= std::strlen(text)) return -1;
  return static_cast<int>(index);
}

// Draws the label part of a template: what comes before its first '_', '[' marking the
// shortcut. The width, -1 when the copy fails.
int label_of(WORKSTATION *ws, int x, int y, int font, const char *text, int colour, bool draw) {
  // Works on a copy because the text is cut at '_' and the shortcut marker is taken out of it. The
  // caller's template stays as it is.
  ObjText copy(text ? text : "");
  if (!copy.ok()) return -1;
  char *t = copy.text;
  char *bar = std::strchr(t, '_');
  if (bar) *bar = '\0';
  int shortcut = obj_shortcut_of(t);
  // Closes the gap left by the marker; the length counted from the marker is just enough to carry
  // the terminator along. "Fi[le_x" is cut to "Fi[le" and becomes "File" with shortcut 2, so the
  // 'l' is underlined.
  if (shortcut >= 0) std::memmove(t + shortcut, t + shortcut + 1, std::strlen(t + shortcut));
  // A marker at the very end leaves no letter to underline.
  if (shortcut >= 0 && !t[shortcut]) shortcut = -1;
  vdi_text_attr_for_object(ws, font, colour, 0);
  // Measured on the workstation given: a click measures labels outside any drawing pass.
  int width = vdi_text_width(ws, t);
  if (draw) {
    vdi_gtext(ws, x, y, t);
    if (shortcut >= 0) obj_draw_underline(x, y, colour, t, shortcut);
  }
  return width;
}

// A slider drawn from its record; the orientation and arrow size are fixed on first drawing.
uint16_t slider(int x, int y, int w, int h, SL_SLIDER *s, uint16_t state) {
  // Both values are written back into the record, so a later drawing at another size keeps the
  // first orientation and arrow size. An arrow size of 0 becomes the breadth of the slider, which
  // makes the arrows square.
  if (s->orientation == SL_ORIENT_AUTO) s->orientation = w > h ? SL_HORIZONTAL : SL_VERTICAL;
  if (s->arrow_size == 0) s->arrow_size = static_cast<int16_t>(s->orientation == SL_HORIZONTAL ? h : w);
  int a = s->arrow_size, p = s->knob_offset, k = s->knob_length;
  bool horizontal = s->orientation == SL_HORIZONTAL;
  GRECT track1, track2, knob, first, second;
  if (horizontal) {
    // Knob offset counts from the object's edge, not from the end of the arrow. With w 100, arrow
    // 16, offset 30 and length 25 the first track covers 17 to 28, the knob 30 to 54, the second
    // track 56 to 82 and the far arrow 84 to 99. The single pixels between them take the rings.
    track1 = obj_grect(x + a + 1, y, p - a - 2, h);
    track2 = obj_grect(x + p + k + 1, y, w - a - p - k - 2, h);
    knob = obj_grect(x + p, y, k, h);
    first = obj_grect(x, y, a, h);
    second = obj_grect(x + w - a, y, a, h);
  } else {
    track1 = obj_grect(x, y + a + 1, w, p - a - 2);
    track2 = obj_grect(x, y + p + k + 1, w, h - a - p - k - 2);
    knob = obj_grect(x, y + p, w, k);
    first = obj_grect(x, y, w, a);
    second = obj_grect(x, y + h - a - 1, w, a + 1);
  }
  obj_fill(&track1, 1, 1);
  obj_fill(&track2, 1, 1);
  obj_fill(&knob, 0, 0);
  GRECT knob_frame = obj_grow(knob, 1);
  obj_ring(&knob_frame, 1);
  bool sel = state & OS_SELECTED, chk = state & OS_CHECKED;
  // The two state bits together encode the pressed part: both set means the knob, SELECTED alone
  // the first arrow, CHECKED alone the second.
  if (sel && chk) obj_invert_inset(&knob_frame);
  const GRECT *arrows[2] = {&first, &second};
  const int characters[2] = {horizontal ? 4 : 1, horizontal ? 3 : 2};
  const bool pressed[2] = {sel && !chk, chk && !sel};
  for (int i = 0; i < 2; ++i) {
    obj_fill(arrows[i], 0, 0);
    // obj_draw_char gets no rectangle as an argument, so the arrow's is put into obj_pass.draw.
    // After the loop it still holds the second arrow.
    obj_pass.draw = *arrows[i];
    obj_draw_char(characters[i], 1, 0);
    GRECT frame = obj_grow(*arrows[i], 1);
    obj_ring(&frame, 1);
    if (pressed[i]) obj_invert_inset(&frame);
  }
  GRECT all = obj_grect(x - 1, y - 1, w + 2, h + 2);
  obj_ring(&all, 1);
  // The callback runs after the whole slider is drawn, so anything it draws lies on top.
  if (s->callback) s->callback(obj_pass.ws, s, 0, 0);
  // Both bits were shown as a pressed part, so they are cleared; otherwise the caller could apply
  // them to the whole object again.
  return state & static_cast<uint16_t>(~(OS_SELECTED | OS_CHECKED));
}

// The text of a formatted or plain text object for the help button and class 1.
char *cut_at_dollar(char *text, bool first) {
  // Cuts in place, at the first or the last '$'. "Print$a$b" becomes "Print" or "Print$a". The
  // text must be writable, and a null passes through.
  if (!text) return text;
  char *mark = first ? std::strchr(text, '$') : std::strrchr(text, '$');
  if (mark) *mark = '\0';
  return text;
}

bool disabled_in_grey(uint16_t state, bool bg3d) { return (state & OS_DISABLED) && bg3d && obj_many_colours(); }

}  // namespace

// ---- 3D buttons ----

uint16_t obj_draw_3d_button(uint16_t state, uint16_t flags, int x, int y, int w, int h, char *text, int shortcut,
                            int thickness) {
  int colour = 0, pattern = 0;
  obj_bg3d(flags, state, &colour, &pattern);
  // The bevel needs many colours and the 3D look, unless the draw3d setting is 1 or 4, which
  // forces it.
  bool three_d = (obj_many_colours() && look_3d.on) || settings.draw3d == 1 || settings.draw3d == 4;
  bool selected = state & OS_SELECTED;
  GRECT face = obj_grect(x, y, w, h);
  if (three_d) {
    // A button with a shortcut gets a face one pixel larger on each side. Bevel, black ring and
    // label position all follow from this enlarged face.
    if (shortcut >= 0) face = obj_grow(face, 1);
    obj_fill(&face, pattern, colour);
    int fx = face.g_x, fy = face.g_y, fw = face.g_w, fh = face.g_h;
    // Selecting swaps the two edge colours, which makes the raised button look pushed in.
    int dark = selected ? 0 : 9, light = selected ? 9 : 0;
    // Each round draws one bevel ring further out. Thickness -3 gives rings at distances 1 and 2
    // and the black ring at 3; -2 gives one bevel ring and the black ring at 2; anything above -2
    // gets the bevel alone.
    for (int i = 0; i < (thickness < -2 ? 2 : 1); ++i) {
      obj_draw_line(fx - i, fy + fh + i, fx + fw + i, fy + fh + i, dark);
      obj_draw_line(fx + fw + i, fy + fh + i, fx + fw + i, fy - i, dark);
      obj_draw_line(fx - 1 - i, fy + fh - 1 + i, fx - 1 - i, fy - 1 - i, light);
      obj_draw_line(fx - 1 - i, fy - 1 - i, fx + fw - 1 + i, fy - 1 - i, light);
    }
    if (thickness < -2) {
      GRECT black = obj_grow(face, 3);
      obj_ring(&black, 1);
    } else if (thickness == -2) {
      GRECT black = obj_grow(face, 2);
      obj_ring(&black, 1);
    }
  } else {
    obj_fill(&face, 0, 0);
  }
  // The label.
  int text_colour = 1, effects = 0, line_colour = 1;
  if (state & OS_DISABLED) {
    if (obj_many_colours()) {
      text_colour = line_colour = 9;
    } else {
      // With few colours there is no grey, so the label is drawn in colour 0 with text effect 2
      // instead. The underline of the shortcut keeps colour 1.
      text_colour = 0;
      effects = 2;
    }
  }
  if (text && text[0]) {
    // Takes the marker out in the caller's buffer, so the text must be writable and is changed
    // afterwards. From here on the index names the letter that followed the marker.
    if (shortcut >= 0 && static_cast<size_t>(shortcut) < std::strlen(text))
      std::memmove(text + shortcut, text + shortcut + 1, std::strlen(text + shortcut));
    if (shortcut >= 0 && !text[shortcut]) shortcut = -1;
    vdi_text_attr_for_object(obj_pass.ws, 3, text_colour, effects);
    int lw = obj_text_width(text);
    // Centres the label in the face. With the face at 100, width 80 and a label of 39 pixels, it
    // starts at 100 + (79 - 39) / 2 = 120.
    int tx = face.g_x + (face.g_w - 1 - lw) / 2, ty = face.g_y + (face.g_h - obj_pass.cell_h) / 2;
    // The label of a pressed 3D button moves one pixel down and right along with the face.
    if (selected && three_d) {
      ++tx;
      ++ty;
    }
    obj_text_at(tx, ty, text, 3, text_colour, 0, effects);
    if (shortcut >= 0) obj_draw_underline(tx, ty, line_colour, text, shortcut);
  }
  if (!three_d) {
    // The flat form shows the button by rings outside the object's rectangle, with a third one for
    // the default button.
    GRECT ring1 = obj_grow(obj_pass.draw, 1), ring2 = obj_grow(obj_pass.draw, 2);
    obj_ring(&ring1, 1);
    obj_ring(&ring2, 1);
    if (flags & OF_DEFAULT) {
      GRECT ring3 = obj_grow(obj_pass.draw, 3);
      obj_ring(&ring3, 1);
    }
    // The flat form has not shown SELECTED by its picture, so that bit and DISABLED stay set for
    // the caller. The 3D form below clears both, as bevel and label colour have already expressed
    // them.
    return state & static_cast<uint16_t>(~(OS_OUTLINED | OS_SHADOWED));
  }
  return state & static_cast<uint16_t>(~(OS_SELECTED | OS_DISABLED | OS_OUTLINED | OS_SHADOWED));
}

// ---- glyphs ----

uint16_t obj_draw_glyph(uint16_t flags, uint16_t state, int x, int y, int kind, int *width, int *bg3d_out) {
  // The width is 16 for all kinds and cell heights; the label layout relies on this figure as
  // well.
  if (width) *width = 16;
  int h = std_cell_h();
  int colour = 0, pattern = 0;
  bool bg = obj_bg3d(flags, state, &colour, &pattern);
  if (bg3d_out) *bg3d_out = bg;
  // Grey lines are used only where the object is disabled, has a 3D background and enough colours
  // are there. In other cases the lines are black, and showing DISABLED is left to the caller, as
  // the bit stays in the result.
  int d = disabled_in_grey(state, bg) ? 9 : 1;
  bool selected = state & OS_SELECTED;
  bool look10 = obj_look_id() == LOOK_WDIALOG;
  switch (kind) {
    case GLYPH_RADIO:
      // The pictures fit cell heights 8 and 16 exactly. Other heights draw ellipses sized to the
      // cell: at height 20, outside look 10, the circle is 12 by 16, set in by 2.
      if (h == 8 || h == 16) {
        draw_glyph_image(0, x, y, selected);
      } else {
        GRECT box = look10   ? obj_grect(x, y, 15, h - 1)
                    : h > 15 ? obj_grect(x + 2, y + 2, 12, h - 4)
                             : obj_grect(x, y, 16, h);
        // The inside is filled first and the outline drawn over it with a pen of its own. The pen
        // is selected just for this one call and given back at once.
        vdi_ellipse(obj_pass.ws, &box, 1, 0, 0);
        PF_HPEN pen = vdi_select_pen(obj_pass.ws, 1, 0, d);
        vdi_ellipse(obj_pass.ws, &box, 0, 0, 0);
        vdi_restore_object(obj_pass.ws, vdi_gdi(pen));
        if (selected) {
          GRECT dot = obj_grow(box, -3);
          vdi_ellipse(obj_pass.ws, &dot, 1, 7, d);
        }
      }
      break;
    case GLYPH_CHECK: {
      GRECT b = look10 ? obj_grect(x, y, 15, h - 1) : obj_grect(x, y, 16, h);
      if (bg) {
        if (!look10 && h > 15) b = obj_grect(x + 1, y + 1, 14, h - 2);
        obj_fill(&b, 0, 0);
        int bx = b.g_x, by = b.g_y, bw = b.g_w, bh = b.g_h;
        // The sunken box is drawn from colour 0 at the bottom and right and the dark colour, two
        // lines thick, at the top and left. The top and left lines come last and so own the shared
        // corners.
        obj_draw_line(bx + 1, by + bh - 1, bx + bw - 1, by + bh - 1, 0);
        obj_draw_line(bx + bw - 1, by + bh - 1, bx + bw - 1, by + 1, 0);
        if (scr_num_colors() > 2) {
          obj_draw_line(bx + 2, by + bh - 2, bx + bw - 2, by + bh - 2, 8);
          obj_draw_line(bx + bw - 2, by + bh - 2, bx + bw - 2, by + 2, 8);
        }
        obj_draw_line(bx, by + bh - 1, bx, by, d);
        obj_draw_line(bx, by, bx + bw - 1, by, d);
        obj_draw_line(bx + 1, by + bh - 2, bx + 1, by + 1, d);
        obj_draw_line(bx + 1, by + 1, bx + bw - 2, by + 1, d);
        if (selected) {
          // Each diagonal is drawn three times, shifted by one pixel sideways, to make a thick
          // cross. In a box 14 wide the middle stroke runs from column 3 to column 10.
          for (int i = -1; i <= 1; ++i) {
            obj_draw_line(bx + 3 + i, by + 3, bx + bw - 4 + i, by + bh - 4, d);
            obj_draw_line(bx + bw - 4 + i, by + 3, bx + 3 + i, by + bh - 4, d);
          }
        }
      } else {
        if (!look10 && h > 15) b = obj_grect(x + 2, y + 2, 12, h - 4);
        obj_fill(&b, 0, 0);
        obj_ring(&b, 1);
        if (selected) {
          obj_draw_line(b.g_x, b.g_y, b.g_x + b.g_w - 1, b.g_y + b.g_h - 1, 1);
          obj_draw_line(b.g_x + b.g_w - 1, b.g_y, b.g_x, b.g_y + b.g_h - 1, 1);
        }
      }
      break;
    }
    case GLYPH_CHECK_LARGE: {
      GRECT b = h > 15 ? obj_grect(x, y + 1, 15, h - 1) : obj_grect(x, y, 16, h);
      obj_fill(&b, bg ? pattern : 0, bg ? colour : 0);
      obj_ring(&b, d);
      if (selected) {
        int x1 = b.g_x + 2, y1 = b.g_y + 2, x2 = b.g_x + b.g_w - 3, y2 = b.g_y + b.g_h - 3;
        // Every diagonal has a second line one pixel beside it, starting a column later and ending
        // a row earlier or later, so the cross is two pixels thick without leaving the box.
        obj_draw_line(x1, y1, x2, y2, d);
        obj_draw_line(x1 + 1, y1, x2, y2 - 1, d);
        obj_draw_line(x1, y2, x2, y1, d);
        obj_draw_line(x1 + 1, y2, x2, y1 + 1, d);
      }
      break;
    }
    case GLYPH_UNDECIDED:
      if (bg && h > 15) {
        // The box is first drawn without SELECTED, so the nested call makes no cross under the
        // dots.
        uint16_t plain = static_cast<uint16_t>(state & NOT_SELECTED);
        obj_draw_glyph(flags, plain, x, y, GLYPH_CHECK, nullptr, nullptr);
        const OBJ_GLYPH_SET *square = obj_glyph_set(GLYPH_CHECK, 0);
        uint8_t *dotted = obj_extra_image(EXTRA_DOTTED16);
        // The dotted pattern goes through the check box mask, set in by 2 pixels and 5 pixels
        // smaller than the cell, so the sunken edges stay visible around it.
        if (square && dotted) W_Draw_Icon(obj_pass.ws, x + 2, y + 2, 16 - 5, h - 5, dotted, square->mask, 1, 0, 0);
      } else {
        const OBJ_GLYPH_SET *check = obj_glyph_set(GLYPH_CHECK, h < 16);
        uint8_t *box = obj_extra_image(h == 16 ? EXTRA_TRISTATE16 : EXTRA_EMPTY8);
        if (check && box) W_Draw_Icon(obj_pass.ws, x, y, 16, h < 16 ? 8 : 16, box, check->mask, 1, 0, 0);
      }
      break;
    default:  // the lever switches, the large radio button, the popup arrow
      // The kind is used directly as the index into the glyph sets, so the GLYPH_ values for these
      // pictures must keep the order of the sets.
      draw_glyph_image(kind, x, y, selected);
      break;
  }
  // The outline is drawn one pixel outside the 16-pixel glyph, hence 18 wide and two higher than
  // the cell. Look 10 does not draw it here.
  if ((state & OS_OUTLINED) && !look10) {
    GRECT frame = obj_grect(x - 1, y - 1, 18, h + 2);
    obj_ring(&frame, d);
  }
  return state & static_cast<uint16_t>(~(OS_SELECTED | OS_CHECKED | OS_OUTLINED));
}

uint16_t obj_draw_glyph_label(uint16_t flags, uint16_t state, int x, int y, char *label, int shortcut, int kind) {
  // Taken as a copy, because the layout below still needs the object's rectangle after the glyph
  // and the label have been drawn.
  const GRECT d = obj_pass.draw;
  int cw = std_cell_w();
  // OF_MOVEABLE puts the glyph at the right end. For a width of 120 and cells 8 wide the glyph
  // then starts at 104 and the text at 0; otherwise the glyph starts at 0 and the text at 24. The
  // text is 96 wide both ways.
  bool right = flags & OF_MOVEABLE;
  int gx = right ? x + d.g_w - 16 : x;
  int bg = 0;
  uint16_t left = obj_draw_glyph(flags, state, gx, y, kind, nullptr, &bg);
  GRECT box =
      right ? obj_grect(x, d.g_y, d.g_w - 16 - cw, d.g_h) : obj_grect(x + 16 + cw, d.g_y, d.g_w - 16 - cw, d.g_h);
  bool grey = (state & OS_DISABLED) && bg && obj_many_colours();
  if (label) obj_draw_text(label, &box, 3, 0, 1, grey ? 9 : 1, 0, shortcut, 0);
  // Without a 3D background the label is dimmed after drawing. With one and many colours the grey
  // lines and grey text already show the disabled state. DISABLED is cleared in the result in each
  // case, so the caller does not dim again.
  if (state & OS_DISABLED) {
    if (!bg) {
      vdi_dim_rect(obj_pass.ws, &box);
    } else if (!obj_many_colours()) {
      GRECT strip = obj_grect(x, d.g_y, 16, d.g_h);
      vdi_dim_rect(obj_pass.ws, &strip);
    }
  }
  return left & static_cast<uint16_t>(~OS_DISABLED);
}

uint16_t obj_draw_tristate(uint16_t flags, uint16_t state, int x, int y, char *label, int shortcut) {
  // Translates the state into one the plain check box understands. CHECKED alone is shown with the
  // cross, SELECTED with or without CHECKED as an empty box, and neither bit as the undecided
  // picture.
  uint16_t shown = state;
  int kind = GLYPH_CHECK;
  if ((state & OS_CHECKED) && !(state & OS_SELECTED))
    shown = static_cast<uint16_t>((state | OS_SELECTED) & ~OS_CHECKED);
  else if (state & OS_SELECTED)
    shown = static_cast<uint16_t>(state & ~(OS_SELECTED | OS_CHECKED));
  else
    kind = GLYPH_UNDECIDED;
  uint16_t left = obj_draw_glyph_label(flags, shown, x, y, label, shortcut, kind);
  return left & static_cast<uint16_t>(~(OS_SELECTED | OS_CHECKED));
}

// ---- titles and frames ----

uint16_t obj_draw_title(uint16_t state, int x, int y, int w, int h, char *text, int shortcut) {
  int look = obj_look_id();
  int effects = 0, font = 3;
  if ((state & OS_WHITEBAK) && look != LOOK_WDIALOG) effects |= 1;
  bool own_or_magic = look == LOOK_OWN || look == LOOK_MAGICLIB;
  if (own_or_magic && (state & OS_CHECKED)) font = 5;
  bool embossed = own_or_magic && (state & OS_DRAW3D);
  vdi_text_attr_for_object(obj_pass.ws, font, 1, effects);
  int ch = obj_pass.cell_h;
  // Centres the text line in the object: with height 20 and a cell of 16 it starts 2 pixels down.
  // The rules below are placed from this line too.
  int y0 = y + (h - ch) / 2;
  GRECT box = obj_grect(x, y0, w, h);
  if (text) {
    // Three layers from back to front: black shifted by 2, white shifted by 1, then the black text
    // itself. The two lower layers use copies, so the caller's text reaches the last call
    // unchanged; if a copy fails, only that layer is missing.
    if (embossed) {
      GRECT b2 = obj_grect(x + 2, y0 + 2, w, h), b1 = obj_grect(x + 1, y0 + 1, w, h);
      ObjText first(text), second(text);
      if (first.ok()) obj_draw_text(first.text, &b2, font, 0, 0, 1, 0, shortcut, effects);
      if (second.ok()) obj_draw_text(second.text, &b1, font, 0, 0, 0, 0, shortcut, effects);
    }
    obj_draw_text(text, &box, font, 0, 0, 1, 0, shortcut, effects);
  }
  bool rule;
  if (look == LOOK_MAGICLIB) {
    // In this look the state asks for the rule: SHADOWED gives one line under the text, OUTLINED
    // gives that line and a second one 2 pixels lower.
    rule = state & (OS_OUTLINED | OS_SHADOWED);
    if (state & OS_OUTLINED) obj_draw_line(x, y0 + ch + 2, x + w - 1, y0 + ch + 2, 1);
  } else {
    obj_draw_outline(state);
    // In the other looks only a title in the normal font, without effects and without a shortcut,
    // is underlined.
    rule = effects == 0 && font == 3 && shortcut < 0;
  }
  if (rule) obj_draw_line(x, y0 + ch, x + w - 1, y0 + ch, 1);
  // Only CROSSED, DISABLED and the high byte go on to the caller; the remaining bits have served
  // here to choose font, effects and lines.
  return state & static_cast<uint16_t>(OS_CROSSED | OS_DISABLED | 0xFF00);
}

uint16_t obj_draw_group_frame(uint16_t state, uint16_t flags, int x, int y, char *text) {
  // The frame is built from obj_pass.draw, so its left edge is first brought in line with the x
  // given.
  obj_pass.draw.g_x = static_cast<int16_t>(x);
  int font = (state & OS_CHECKED) ? 5 : 3;
  vdi_text_attr_for_object(obj_pass.ws, font, 1, 0);
  int ch = obj_pass.cell_h, cw = obj_pass.cell_w;
  GRECT r = obj_pass.draw;
  // The top line runs through the middle of the title: with a cell height of 16 the frame starts 8
  // pixels lower and is 8 shorter, so its bottom stays in place.
  r.g_y = static_cast<int16_t>(r.g_y + ch / 2);
  r.g_h = static_cast<int16_t>(r.g_h - ch / 2);
  if (state & OS_OUTLINED) r = obj_grow(r, 1);
  int colour = 0, pattern = 0;
  bool bg = obj_bg3d(flags, state, &colour, &pattern);
  obj_fill(&r, pattern, colour);
  int fx = r.g_x, fy = r.g_y, fw = r.g_w, fh = r.g_h;
  // The title is measured before anything of the frame is drawn, because its width decides the
  // gap. An empty text or a failed copy gives a closed ring instead.
  int title_width = text && text[0] ? label_of(obj_pass.ws, 0, 0, font, text, 1, false) : 0;
  if (title_width <= 0) {
    obj_ring(&r, 1);
  } else {
    // An open line of six points leaves the gap for the title: it starts one cell in from the
    // left, goes round by the left, bottom and right sides and ends behind the title. With a cell
    // width of 8 and a title of 40, the gap runs from 8 to 48.
    PF_HPEN pen = vdi_select_pen(obj_pass.ws, 1, 0, 1);
    // clang-format off
    const int16_t line[12] = {
        static_cast<int16_t>(fx + cw),          static_cast<int16_t>(fy),          static_cast<int16_t>(fx),
        static_cast<int16_t>(fy),               static_cast<int16_t>(fx),          static_cast<int16_t>(fy + fh - 1),
        static_cast<int16_t>(fx + fw - 1),      static_cast<int16_t>(fy + fh - 1), static_cast<int16_t>(fx + fw - 1),
        static_cast<int16_t>(fy),               static_cast<int16_t>(fx + cw + title_width), static_cast<int16_t>(fy)};
    // clang-format on
    vdi_polyline(obj_pass.ws, line, 6);
    vdi_restore_object(obj_pass.ws, vdi_gdi(pen));
  }
  if (bg) {
    // Draws colour 0 over the bottom and right sides of the frame, which makes it look sunken on a
    // 3D background.
    obj_draw_line(fx + 1, fy + fh - 1, fx + fw - 1, fy + fh - 1, 0);
    obj_draw_line(fx + fw - 1, fy + fh - 1, fx + fw - 1, fy + 1, 0);
  }
  if (title_width > 0) {
    // Mode 2 keeps the background just filled visible behind the letters; the earlier mode is put
    // back after the title.
    int previous = vdi_set_write_mode(obj_pass.ws, bg || obj_pass.change ? 2 : 1);
    label_of(obj_pass.ws, fx + cw, y, font, text, 1, true);
    vdi_set_write_mode(obj_pass.ws, previous);
    GRECT title = obj_grect(fx + cw, y, title_width, ch);
    // From here on only the title counts as the object, so that later effects do not cover the
    // whole group.
    obj_pass.draw = obj_pass.effect = title;
    if (state & OS_CROSSED) {
      GRECT inner = obj_grow(title, -1);
      obj_ring(&inner, 1);
    }
    obj_invert_selected(&title, state, true);
  }
  return state & static_cast<uint16_t>(~(OS_SELECTED | OS_CROSSED | OS_CHECKED | OS_OUTLINED));
}

void obj_draw_frame_box(uint16_t state, int x, int y, int w, int h) {
  // The margin above and below grows with the font, a quarter of the cell height plus 3. At x or y
  // 0 the frame starts at 0 instead of outside the edge.
  int c = std_cell_h() / 4;
  int fx = x == 0 ? 0 : x - 3;
  int fy = y == 0 ? 0 : y - c - 3;
  int r = fx + w + 5, p = fy + h + 2 * c + 5;
  bool on = look_3d.on;
  if (state & OS_WHITEBAK) {
    GRECT area = obj_grect(fx, fy, w + 6, h + 2 * c + 6);
    obj_fill(&area, on ? 7 : 0, on ? look_3d.background_colour : 0);
  }
  int colour = on ? 9 : 1;
  if (on) {
    // Makes room for the second, light line of the 3D frame. With x 10 and width 100 the right
    // side moves from 112 to 111 and the light line takes 112, so both forms have the same outer
    // size.
    --r;
    --p;
  }
  obj_draw_line(fx, fy, fx, p, colour);
  obj_draw_line(fx, p, r, p, colour);
  obj_draw_line(r, p, r, fy, colour);
  obj_draw_line(r, fy, fx, fy, colour);
  if (on) {
    obj_draw_line(fx + 1, p - 1, fx + 1, fy + 1, 0);
    obj_draw_line(fx + 1, fy + 1, r - 1, fy + 1, 0);
    obj_draw_line(fx, p + 1, r + 1, p + 1, 0);
    obj_draw_line(r + 1, p + 1, r + 1, fy, 0);
  }
}

uint16_t obj_draw_cycle_glyph(uint16_t state, int x, int y, int w, int h) {
  // Frame and shadow drawing take their rectangles from obj_pass, so all three are set to the
  // glyph and stay so after the return.
  obj_pass.draw = obj_pass.effect = obj_pass.shadow = obj_grect(x, y, w, h);
  obj_draw_frame(-1, 1, 1, 0, 0);
  if (state & OS_SHADOWED) {
    obj_pass.shadow_thickness = -1;
    obj_pass.shadow_colour = 1;
    obj_draw_shadow();
  }
  // The small symbol is chosen below a cell height of 13, not 16 as for the other glyphs.
  bool small = std_cell_h() < 13;
  uint8_t *symbol = obj_extra_image(small ? EXTRA_CYCLE8 : EXTRA_CYCLE16);
  if (symbol) vdi_draw_bitmap(obj_pass.ws, x, y, 16, small ? 8 : 16, symbol, 1, 0, 2);
  return state & static_cast<uint16_t>(~(OS_SELECTED | OS_CROSSED | OS_CHECKED | OS_OUTLINED | OS_SHADOWED));
}

uint16_t obj_draw_help_button(uint16_t state, int x, int y, int w, int h, const char *text) {
  GRECT all = obj_grect(x, y, w, h + 2);
  obj_fill(&all, 0, 0);
  GRECT inner = obj_grow(all, -1);
  obj_ring(&all, 1);
  obj_ring(&inner, 1);
  // The symbol unless the object asks for none; the label is the text before its topic.
  if (!(state & OS_DRAW3D)) {
    BITBLK *symbol = obj_help_symbol();
    if (symbol) vdi_draw_bitmap(obj_pass.ws, x, y, 32, 24, symbol->bi_pdata, 1, 0, 2);
  }
  ObjText copy(text);
  // Only the last '$' cuts, so a label may contain one itself. Text that begins with its only '$'
  // gives an empty label, and none is drawn.
  if (copy.ok() && cut_at_dollar(copy.text, false)[0]) {
    GRECT box = obj_grect(x, y, w, h);
    obj_draw_text(copy.text, &box, 3, 2, 1, 1, 0, -1, 0);
  }
  // SELECTED, CHECKED, DISABLED, SHADOWED and the high byte are not shown here and stay for the
  // caller.
  return state & static_cast<uint16_t>(OS_SELECTED | OS_CHECKED | OS_DISABLED | OS_SHADOWED | 0xFF00);
}

uint16_t obj_draw_slider(int x, int y, int w, int h, SL_SLIDER *s, uint16_t state) {
  return slider(x, y, w, h, s, state);
}

// ---- popup fields and their text rectangles ----

int obj_draw_label(WORKSTATION *ws, int x, int y, int font, const char *text, int colour, int draw) {
  return label_of(ws, x, y, font, text, colour, draw != 0);
}

uint16_t obj_draw_popup_field(uint16_t type, int x, int y, int w, int h, const TEDINFO *ted, uint16_t flags,
                              uint16_t state, GRECT *value) {
  WORKSTATION *ws = obj_pass.ws;
  // CHECKED means a field without an arrow, which gives its 16 pixels to the value.
  int arrow = (state & OS_CHECKED) ? 0 : 16;
  int cw = ted->te_color;
  // The colour word holds frame, text, pattern and fill from top to bottom, with bit 0x80 choosing
  // the write mode of the label. 0x1180 means frame 1, text 1, pattern 0, fill 0 and write mode 1.
  int frame = (cw >> 12) & 15, text_colour = (cw >> 8) & 15, pattern = (cw >> 4) & 7, fill = cw & 15;
  bool inverted = false;
  GRECT object = obj_grect(x, y, w, h);
  if (obj_pass.change) {
    int c = fill, p = pattern;
    bool bg = obj_bg3d(flags, state, &c, &p);
    // A selected field on a 3D background is filled with dark grey, so the label must not be
    // inverted on top of it; `inverted` records this.
    if (bg && (state & OS_SELECTED) && obj_many_colours()) {
      c = 9;
      p = 7;
      inverted = true;
    }
    obj_fill(&object, p, c);
  }
  int previous = vdi_set_write_mode(ws, (cw & 0x80) ? 1 : 2);
  int lw = label_of(ws, x, y, ted->te_font, ted->te_ptmplt, text_colour, true);
  vdi_set_write_mode(ws, previous);
  if ((state & OS_SELECTED) && !inverted && lw > 0) {
    GRECT label = obj_grect(x, y, lw, h);
    obj_invert(&label);
  }
  GRECT box = obj_grect(x + lw, y, w - lw, h);
  // The value's rectangle lies between label and arrow. With width 200, a label of 40 and an arrow
  // it starts at 40 and is 144 wide; the dividing line is at 183 and the arrow at 184.
  if (value) *value = obj_grect(box.g_x, box.g_y, box.g_w - arrow, box.g_h);
  obj_pass.shadow = obj_pass.draw = box;
  obj_draw_frame(static_cast<int8_t>(ted->te_thickness), frame, 1, pattern, fill);
  if (state & OS_SHADOWED) {
    obj_pass.shadow_thickness = static_cast<int8_t>(ted->te_thickness);
    obj_pass.shadow_colour = static_cast<int16_t>(frame);
    obj_draw_shadow();
  }
  int ext = type >> 8;
  // Only extended types 0x1C and 0x1D show the text itself here; for the others the value area
  // stays framed but empty.
  if ((ext == 0x1C || ext == 0x1D) && ted->te_ptext) {
    GRECT text_box = obj_grect(box.g_x, box.g_y, box.g_w - arrow, box.g_h);
    vdi_text_attr_for_object(ws, ted->te_font, text_colour, 0);
    // Turns the GEM justification (0 left, 1 right, 2 centred) into -1, 1 and 0.
    int horizontal = ted->te_just == 2 ? 0 : ted->te_just == 1 ? 1 : -1;
    int mode = vdi_set_write_mode(ws, 2);
    vdi_text_box(ws, &text_box, ted->te_ptext, horizontal, 0);
    vdi_set_write_mode(ws, mode);
  }
  uint16_t left = state & static_cast<uint16_t>(~(OS_SELECTED | OS_CHECKED | OS_SHADOWED));
  if (arrow) {
    obj_draw_line(x + w - 17, y, x + w - 17, y + h - 1, frame);
    GRECT arrow_box = obj_grect(x + w - 16, y, 16, h);
    if (ext == 0x1E) {
      // The cycle symbol draws its own frame and shadow and returns the remaining state, which
      // replaces the value computed above.
      left = obj_draw_cycle_glyph(state, arrow_box.g_x, arrow_box.g_y, 16, h);
    } else {
      char c[2] = {static_cast<char>(ext == 0x1D ? 0xF0 : 8), 0};
      obj_draw_text(c, &arrow_box, ted->te_font, 2, 1, text_colour, 0, -1, 0);
    }
  }
  return left;
}

void obj_cycle_text_rect(WORKSTATION *ws, int x, int y, int w, int h, const TEDINFO *ted, uint16_t flags,
                         uint16_t state, GRECT *out) {
  int lw = label_of(ws, x, y, ted->te_font, ted->te_ptmplt, 1, false);
  // Room for the arrow is kept only when the field can be used: not disabled, and selectable or
  // editable.
  int arrow = !(state & OS_DISABLED) && (flags & (OF_SELECTABLE | OF_EDITABLE)) ? 16 : 0;
  *out = obj_grect(x + lw, y, w - lw - arrow, h);
}

void obj_popup_text_rect(WORKSTATION *ws, int x, int y, int w, int h, const TEDINFO *ted, uint16_t flags,
                         uint16_t state, GRECT *out) {
  (void)flags;
  // Must split the width as obj_draw_popup_field does, label first and 16 for the arrow unless
  // CHECKED, or the text would not match the drawn field.
  int lw = label_of(ws, x, y, ted->te_font, ted->te_ptmplt, 1, false);
  int arrow = (state & OS_CHECKED) ? 0 : 16;
  *out = obj_grect(x + lw, y, w - lw - arrow, h);
}

uint16_t obj_popup_draw_text(int x, int y, int w, int h, const TEDINFO *ted, uint16_t flags, uint16_t state,
                             GRECT *out) {
  WORKSTATION *ws = obj_pass.ws;
  int cw = ted->te_color;
  int frame = (cw >> 12) & 15, text_colour = (cw >> 8) & 15;
  obj_pass.draw = obj_pass.shadow = obj_grect(x, y, w, h);
  obj_draw_frame(static_cast<int8_t>(ted->te_thickness), frame, 1, (cw >> 4) & 7, cw & 15);
  if (state & OS_SHADOWED) {
    obj_pass.shadow_thickness = static_cast<int8_t>(ted->te_thickness);
    obj_pass.shadow_colour = static_cast<int16_t>(frame);
    obj_draw_shadow();
  }
  int previous = vdi_set_write_mode(ws, 2);
  label_of(ws, x, y, ted->te_font, ted->te_ptmplt, text_colour, true);
  vdi_set_write_mode(ws, previous);
  // The rectangle is worked out after the drawing and goes to the caller, who gets no value text
  // drawn here. `out` must not be null, as it is read again below.
  obj_cycle_text_rect(ws, x, y, w, h, ted, flags, state, out);
  uint16_t left = state & static_cast<uint16_t>(~(OS_SELECTED | OS_CHECKED | OS_SHADOWED));
  // The rectangle ending before the object's right edge means that room was kept for an arrow.
  // With width 200 it ends at 184 and the glyph starts there; a disabled field ends at 200 and
  // gets none.
  if (out->g_x + out->g_w < x + w)
    left &= obj_draw_glyph(flags, state, x + w - 16, y, GLYPH_POPUP_ARROW, nullptr, nullptr);
  return left;
}

char *obj_help_topic(OBJECT *tree, const OBJLOOK *look, int after) {
  // Goes through the array in order up to OF_LASTOB. The first object of class 1 or 17 decides the
  // result, even when it has no usable text.
  for (int i = 0;; ++i) {
    OBJECT *o = &tree[i];
    int cls = obj_look_class(look, o->ob_type, o->ob_flags, o->ob_state);
    if (cls == 1 || cls == 17) {
      int type = o->ob_type & 0xFF;
      char *text = nullptr;
      char *formatted = nullptr;
      switch (type) {
        case G_TEXT:
        case G_BOXTEXT:
        case G_BUTTON:
        case G_STRING:
        case G_ICON:
        case G_TITLE:
        case G_CICON:
        case G_SHORTCUT: {
          if (type == G_TEXT || type == G_BOXTEXT)
            text = o->ob_spec.tedinfo ? o->ob_spec.tedinfo->te_ptext : nullptr;
          else if (type == G_ICON || type == G_CICON)
            text = o->ob_spec.iconblk ? o->ob_spec.iconblk->ib_ptext : nullptr;
          else
            text = o->ob_spec.free_string;
          break;
        }
        case G_FTEXT:
        case G_FBOXTEXT:
          if (o->ob_spec.tedinfo) text = o->ob_spec.tedinfo->te_ptmplt;
          break;
        default: return nullptr;
      }
      if (!text) return nullptr;
      LANG_PARTS parts;
      lang_split(&parts, text);
      int language = static_cast<int>(look->language);
      // A language outside the table falls back to the first variant.
      if (language < 0 || language >= LANG_VARIANTS) language = 0;
      const char *variant = parts.part[language].text;
      const char *source = variant;
      // The part before the topic is taken from the text as shown, so the typed characters are
      // merged into the template first. The topic itself comes from the bare template.
      if ((type == G_FTEXT || type == G_FBOXTEXT) && !after) {
        const TEDINFO *ted = o->ob_spec.tedinfo;
        formatted = edit_format_text(nullptr, variant, 0, ted->te_ptext, ted->te_txtlen, ted->te_pvalid, 0, 0, 0);
        source = formatted;
      }
      // The result is taken before the split is undone and the formatted text freed, since the
      // source may lie in either. It therefore has to be a string of its own.
      char *result = source ? str_dollar_part(source, o->ob_state, after) : nullptr;
      lang_unsplit(&parts);
      mem_free(formatted);
      return result;
    }
    if (o->ob_flags & OF_LASTOB) return nullptr;
  }
}

void obj_invert_inset(const GRECT *rect) {
  // Shrinking by one pixel leaves the ring around a part uninverted.
  GRECT inner = obj_grow(*rect, -1);
  obj_invert(&inner);
}

// ---- the classes of the four paths ----

bool obj_kind_box(int cls, int x, int y, int w, int h, uint16_t type, OBSPEC spec, uint16_t flags, uint16_t state,
                  uint16_t *left) {
  (void)flags;
  switch (cls) {
    case 12:
      obj_draw_frame_box(state, x, y, w, h);
      *left = 0;
      return true;
    case 14: *left = obj_draw_cycle_glyph(state, x, y, w, h); return true;
    case 18: {
      // Only a record the slider code installed is read; any other spec (a document's object
      // of that type) shows the sample.
      SL_SLIDER *installed = (type & 0xFF) == G_BOX ? nullptr : sl_slider_of(spec);
      // The sample lives only for this call, so the orientation and arrow size worked out for it
      // are not kept. Installed records do keep theirs.
      SL_SLIDER sample{};
      sample.knob_offset = 30;
      sample.knob_length = 25;
      SL_SLIDER *s = installed ? installed : &sample;
      // For an installed slider the object's original spec, kept in the record, supplies the
      // thickness: bits 16 to 23, read as a signed byte.
      OBSPEC shadow_spec = installed ? installed->saved_spec : spec;
      *left = slider(x, y, w, h, s, state);
      obj_pass.shadow_thickness = static_cast<int8_t>((shadow_spec.index >> 16) & 0xFF);
      obj_pass.shadow_colour = 1;
      return true;
    }
    case 45: {
      // Draws only a diagonal from the top left to the bottom right corner; CROSSED is cleared as
      // this line stands for it.
      const GRECT &d = obj_pass.draw;
      obj_draw_line(d.g_x, d.g_y, d.g_x + d.g_w - 1, d.g_y + d.g_h - 1, 1);
      *left = state & static_cast<uint16_t>(~OS_CROSSED);
      return true;
    }
    default: return false;
  }
}

bool obj_kind_text(int cls, int x, int y, int w, int h, uint16_t type, const TEDINFO *ted, uint16_t flags,
                   uint16_t state, uint16_t *left) {
  int t8 = type & 0xFF;
  bool formatted = t8 == G_FTEXT || t8 == G_FBOXTEXT;
  switch (cls) {
    case 1: {
      // The texts are cut at the first '$' in copies, and a copied TEDINFO points to them. The
      // object's own record stays whole, so its help topic can still be found. The copies must
      // outlive the drawing call.
      ObjText text(ted->te_ptext), tmplt(ted->te_ptmplt);
      TEDINFO copy = *ted;
      copy.te_ptext = cut_at_dollar(text.text, true);
      copy.te_ptmplt = cut_at_dollar(tmplt.text, true);
      *left = obj_draw_tedinfo_texts(x, y, w, h, type, &copy, flags, state, ' ');
      return true;
    }
    case 17: {
      char *shown = formatted ? edit_format_text(nullptr, ted->te_ptmplt, ted->te_tmplen, ted->te_ptext, ted->te_txtlen,
                                                 ted->te_pvalid, 0, (flags & OF_EDITABLE) ? '_' : ' ', 0)
                              : nullptr;
      // A failed format draws nothing but still counts as handled, with the state unchanged.
      if (formatted && !shown) {
        *left = state;
        return true;
      }
      *left = obj_draw_help_button(state, x, y, w, h, formatted ? shown : ted->te_ptext);
      mem_free(shown);
      return true;
    }
    case 28: {
      int cw = ted->te_color;
      obj_draw_frame(static_cast<int8_t>(ted->te_thickness), (cw >> 12) & 15, 1, (cw >> 4) & 7, cw & 15);
      // Only the shadow values are stored here, and the state goes back whole, SHADOWED included.
      obj_pass.shadow_thickness = static_cast<int8_t>(ted->te_thickness);
      obj_pass.shadow_colour = static_cast<int16_t>((cw >> 12) & 15);
      *left = state;
      return true;
    }
    case 42:
    case 43:
    case 44: *left = obj_draw_popup_field(type, x, y, w, h, ted, flags, state, nullptr); return true;
    default: return false;
  }
}

namespace {

// The classes the button and string paths draw alike: glyphs with labels (the large ones only
// for buttons), titles, group frames and tri-state boxes.
bool kind_with_label(int cls, int x, int y, int w, int h, char *text, int shortcut, uint16_t flags, uint16_t state,
                     bool button, uint16_t *left) {
  int look = obj_look_id();
  // Look 10 carries its shortcut in the state, so the index the caller found in the text is
  // replaced.
  if (look == LOOK_WDIALOG && cls >= 2 && cls <= 5) shortcut = wdialog_glyph_shortcut(cls, state, text);
  // The large glyphs are for buttons with WHITEBAK; string objects and look 10 keep the normal
  // size.
  bool large = button && (state & OS_WHITEBAK) && look != LOOK_WDIALOG;
  switch (cls) {
    case 2:
      *left = obj_draw_glyph_label(flags, state, x, y, text, shortcut, large ? GLYPH_RADIO_LARGE : GLYPH_RADIO);
      return true;
    case 3:
      *left = obj_draw_glyph_label(flags, state, x, y, text, shortcut, large ? GLYPH_CHECK_LARGE : GLYPH_CHECK);
      return true;
    case 10: {
      // In the other looks a title keeps its shortcut only if it can end the dialog or react to a
      // touch. Dropping it also lets obj_draw_title draw the rule under the text.
      bool keep = look == LOOK_MAGICLIB || (flags & (OF_EXIT | OF_TOUCHEXIT));
      *left = obj_draw_title(state, x, y, w, h, text, keep ? shortcut : -1);
      return true;
    }
    case 11: *left = obj_draw_group_frame(state, flags, x, y, text); return true;
    case 19: *left = obj_draw_tristate(flags, state, x, y, text, shortcut); return true;
    default: return false;
  }
}

}  // namespace

bool obj_kind_button(int cls, int x, int y, int w, int h, uint16_t type, char *text, int shortcut, int thickness,
                     uint16_t flags, uint16_t state, uint16_t *left) {
  (void)type;
  // The shared classes come first; the switch sees only what they declined.
  if (kind_with_label(cls, x, y, w, h, text, shortcut, flags, state, true, left)) return true;
  switch (cls) {
    case 1:
      *left = obj_draw_3d_button(state, flags, x, y, w, h, cut_at_dollar(text, false), -1, thickness);
      return true;
    case 4: *left = obj_draw_glyph_label(flags, state, x, y, text, shortcut, GLYPH_SWITCH_EA); return true;
    case 17: *left = obj_draw_help_button(state, x, y, w, h, text); return true;
    case 18: {
      SL_SLIDER zero{};
      *left = slider(x, y, w, h, &zero, state);
      return true;
    }
    case 28:
      obj_draw_frame(thickness, 1, 1, 0, 0);
      obj_pass.shadow_thickness = static_cast<int16_t>(thickness);
      *left = state;
      return true;
    default: return false;
  }
}

bool obj_kind_string(int cls, int x, int y, int w, int h, uint16_t type, char *text, int shortcut, uint16_t flags,
                     uint16_t state, uint16_t *left) {
  (void)type;
  if (kind_with_label(cls, x, y, w, h, text, shortcut, flags, state, false, left)) return true;
  if (cls != 41) return false;
  if (state & OS_WHITEBAK) obj_fill(&obj_pass.effect, 0, 0);
  // A separator two pixels high in the middle: with height 16 it fills rows 7 and 8. It is solid
  // grey with many colours, otherwise a pattern in black, and no state is left for the caller.
  GRECT bar = obj_grect(x, y + h / 2 - 1, w, 2);
  if (obj_many_colours())
    obj_fill(&bar, 7, 9);
  else
    obj_fill(&bar, 4, 1);
  *left = 0;
  return true;
}
