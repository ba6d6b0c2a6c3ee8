// The SysGem look: 3D primitives, its object kinds and the progress bar.
#include "gem/draw/obj_sysgem.h"

#include <cstdio>
#include <cstring>

#include "gem/draw/obj_glyphs.h"
#include "gem/draw/obj_pass.h"
#include "gem/vdi/vdi_draw.h"
#include "gem/vdi/vdi_state.h"
#include "gem/vdi/vdi_text.h"
#include "gem/vdi/w_draw.h"

// Draws buttons, check boxes, tabs, fields, popups, boxes and a progress bar with grey faces and
// light and dark edges, or with flat frames while look_3d is off. obj_sg_draw picks a drawer by
// class number; the drawer turns the object's rectangle into inclusive corners, often reaching
// beyond the object, paints face and edges through the primitives and adds its text or image.
// Texts are measured with the attributes last selected in the shared pass, so selecting a font and
// measuring belong together. obj_sg carries the colours and the cell choice that obj_sg_images_fix
// derives from the screen.
OBJ_SG_PARAMS obj_sg = {2, 2, 2, 0, 0};

namespace {

struct Cell {
  int w, h;
};
Cell cell() {
  int16_t w, h;
  obj_std_cell(&w, &h);
  return {w, h};
}

bool on3d() { return look_3d.on != 0; }
// Background of the look. Lines that must vanish are painted over in it too, such as the frame
// under a title.
int colour_3d() { return on3d() ? 8 : 0; }

// Frame of inclusive corners.
void frame(int x1, int y1, int x2, int y2, int colour) {
  GRECT r = obj_corners(x1, y1, x2, y2);
  obj_ring(&r, colour);
}

// A frame without its four corner pixels.
void frame_no_corners(int x1, int y1, int x2, int y2, int colour) {
  obj_draw_line(x1 + 1, y1, x2 - 1, y1, colour);
  obj_draw_line(x1 + 1, y2, x2 - 1, y2, colour);
  obj_draw_line(x1, y1 + 1, x1, y2 - 1, colour);
  obj_draw_line(x2, y1 + 1, x2, y2 - 1, colour);
}

// A SysGem text: the '[' taken out, the character after it underlined, written transparent.
// Returns the text's width.
struct SgText {
  // A private copy, because taking out the '[' would otherwise change the object's own text.
  ObjText copy;
  int shortcut = -1;
  explicit SgText(const char *text) : copy(text) {
    if (!copy.ok()) return;
    shortcut = obj_shortcut_of(copy.text);
    if (shortcut >= 0) {
      // The length counted from the '[' equals the characters after it plus the final NUL: for
      // "[OK" three bytes move, 'O', 'K' and the NUL.
      std::memmove(copy.text + shortcut, copy.text + shortcut + 1, std::strlen(copy.text + shortcut));
      // A '[' at the very end leaves no character to underline.
      if (!copy.text[shortcut]) shortcut = -1;
    }
  }
  // Without a copy the text reads as empty, so the drawers can measure and write it without a test
  // of their own.
  const char *text() const { return copy.ok() ? copy.text : ""; }
};

int sg_effects(uint16_t state) { return (state & OS_DISABLED) ? 2 : 0; }

// Negative effects mean "take them from the state". The underline has to follow the text, since
// its position comes from the font and cell height that obj_text_at has just selected.
// underline_lift raises that line without moving the text.
void sg_write(const SgText &t, int x, int y, int colour, uint16_t state, int font = 3, int effects = -1,
              bool underline = true, int underline_lift = 0) {
  if (effects < 0) effects = sg_effects(state);
  obj_text_at(x, y, t.text(), font, colour, 0, effects);
  if (underline) obj_draw_sg_underline(x, y - underline_lift, state, t.text(), t.shortcut);
}

// Leaves the font selected, so a measurement made directly afterwards uses the same one.
int sg_width(const SgText &t, int font = 3) {
  vdi_text_attr_for_object(obj_pass.ws, font, 1, 0);
  return obj_text_width(t.text());
}

// x' and y' of buttons and frames, which reach beyond the object.
int outer_x(int x) { return x == 0 ? 0 : x - 1; }
// A cell 16 high puts the frame 6 rows above the object (16 / 4 + 2); at y = 0 it stays at 0.
int outer_y(int y, const Cell &c) { return y == 0 ? 0 : y - (c.h / 4 + 2); }

void sg_button(int x, int y, int w, int h, const char *label, uint16_t flags, uint16_t state) {
  Cell c = cell();
  int xo = outer_x(x), yo = outer_y(y, c);
  // With an 8 by 16 cell, an object at 100, 50 of 80 by 16 gets the corners 99, 44 and 182, 69.
  // Text and neighbouring objects must allow for this overhang.
  int r = xo + w + c.w / 4 + 1, b = yo + h + c.h / 2 + 1;
  SgText t(label);
  int text_y;
  // DISABLED is settled first and returns, so such a button shows neither its default frame nor a
  // selection. The inside is not filled here.
  if (state & OS_DISABLED) {
    if (on3d())
      obj_draw_bevel(xo + 2, yo + 2, r - 2, b - 2, 1);
    else
      frame(xo + 2, yo + 2, r - 2, b - 2, 255);
    text_y = yo + 2 + (b - yo - 4) / 2 - c.h / 2 + 1;
    sg_write(t, obj_centre_x(xo + 2, r - 2, t.text()), text_y, 1, state, 3, 2);
    return;
  }
  bool selected = state & OS_SELECTED;
  // DEFAULT is tested before TOUCHEXIT, so an object with both flags gets the thick frame.
  if (flags & OF_DEFAULT) {
    frame_no_corners(xo, yo, r, b, 1);
    frame(xo + 1, yo + 1, r - 1, b - 1, 1);
    frame(xo + 2, yo + 2, r - 2, b - 2, 1);
  } else if (flags & OF_TOUCHEXIT) {
    obj_fill_3d(xo + 2, yo + 2, r - 2, b - 2);
    obj_draw_etched(xo + 2, yo + 2, r - 2, b - 2);
    text_y = yo + 2 + (b - yo - 4) / 2 - c.h / 2 + 1;
    sg_write(t, obj_centre_x(xo + 2, r - 2, t.text()), text_y, 1, state);
    return;
  } else {
    frame_no_corners(xo + 1, yo + 1, r - 1, b - 1, 1);
    frame(xo + 2, yo + 2, r - 2, b - 2, 1);
  }
  // Both frame styles have their innermost ring 2 pixels in, so the face starts at 3 for either.
  // The fill must precede the bevel, which lies on the outermost pixels of the face.
  int fx1 = xo + 3, fy1 = yo + 3, fx2 = r - 3, fy2 = b - 3;
  obj_fill_corners(fx1, fy1, fx2, fy2, on3d() ? 8 : selected ? 1 : 0);
  if (on3d()) obj_draw_bevel(fx1, fy1, fx2, fy2, selected);
  // In 3D a selection shows in the sunken bevel and the text stays black; flat, the face turns
  // black and the text has to turn white.
  int colour = selected && !on3d() ? 0 : 1;
  text_y = fy1 + (fy2 - fy1 + 1) / 2 - c.h / 2 + 1;
  sg_write(t, obj_centre_x(fx1, fx2, t.text()), text_y, colour, state);
}

void sg_radio_check(int x, int y, int h, const char *label, uint16_t state, bool radio) {
  Cell c = cell();
  // Centres one text line: with an object and a cell both 16 high the offset is 7 - 8 + 1 = 0, so
  // text and image start at y.
  int yy = y + (h - 1) / 2 - c.h / 2 + 1;
  bool sel = state & OS_SELECTED, dis = state & OS_DISABLED;
  int base = radio ? SG_RADIO_SEL_DIS : SG_CHECK_SEL_DIS;
  // Relies on the order of the four images from the base: selected and disabled, selected,
  // disabled, normal. A selected, enabled check box takes SG_CHECK_SEL_DIS + 1.
  int which = base + (sel ? (dis ? 0 : 1) : (dis ? 2 : 3));
  obj_draw_sg_image(on3d(), obj_sg_image16(which), obj_sg_image8(which), x, yy);
  SgText t(label);
  sg_write(t, x + 24, yy, 1, state);
}

void sg_small_button(int x, int y, int w, int h, const char *label, uint16_t state) {
  Cell c = cell();
  // Three neighbouring columns: the outer edge, the bevel and the first column of the face. At x =
  // 0 all three move right by one instead of starting off the screen.
  int x1 = x == 0 ? 0 : x - 1, x2 = x == 0 ? 1 : x, x3 = x == 0 ? 2 : x + 1;
  int y0 = outer_y(y, c);
  int r = x1 + w + c.w / 4 + 1, l = y0 + h + c.h / 2 + 1;
  bool selected = state & OS_SELECTED;
  // Flat bevels have no light and dark side, so extra lines below and right give the button its
  // depth.
  if (!on3d()) {
    obj_draw_line(x2 + 1, l, r, l, 1);
    obj_draw_line(r, y0 + 2, r, l, 1);
  }
  obj_draw_bevel(x2, y0 + 1, r - 1, l - 1, selected);
  obj_fill_corners(x3, y0 + 2, r - 2, l - 2, on3d() ? 8 : selected ? 1 : 0);
  SgText t(label);
  // Selected before measuring, because both the text width and obj_pass.cell_h used below belong
  // to this smaller font, not to the standard cell.
  vdi_text_attr_for_object(obj_pass.ws, 5, 1, 0);
  int tw = obj_text_width(t.text());
  int tx = x3 + (r - 2 - x3 + 1 - tw) / 2;
  int ty = y0 + 2 + (l - 2 - (y0 + 2) + 1 - obj_pass.cell_h) / 2;
  sg_write(t, tx, ty, selected && !on3d() ? 0 : 1, state, 5);
}

void sg_tab(int x, int y, int w, int h, const char *label, uint16_t state) {
  int h0 = x == 0 ? 0 : x - 1;
  int f = y == 0 ? 1 : y - 1;
  int l = h + f + 1, c = w + h0;
  // The outline runs up the left side, over two corners cut by 4 pixels and down the right side.
  // It has no lower line.
  obj_draw_line(h0, l, h0, f + 4, 1);
  obj_draw_line(h0, f + 4, h0 + 4, f, 1);
  obj_draw_line(h0 + 4, f, c - 3, f, 1);
  obj_draw_line(c - 3, f, c + 1, f + 4, 1);
  obj_draw_line(c + 1, f + 4, c + 1, l, 1);
  // Paints the row under a selected tab in the background colour between its sides, so that the
  // tab opens into whatever page lies below.
  if (state & OS_SELECTED) obj_draw_line(h0 + 1, l, c, l, colour_3d());
  // A second contour one pixel inside: light on the left and top, dark on the right.
  if (on3d()) {
    obj_draw_line(h0 + 1, l, h0 + 1, f + 4, 0);
    obj_draw_line(h0 + 1, f + 4, h0 + 4, f + 1, 0);
    obj_draw_line(h0 + 4, f + 1, c - 3, f + 1, 0);
    obj_draw_line(c - 3, f + 1, c, f + 4, 9);
    obj_draw_line(c, f + 4, c, l, 9);
  }
  Cell cl = cell();
  SgText t(label);
  sg_write(t, obj_centre_x(h0, c + 1, t.text()), f + (l - f) / 2 - cl.h / 2 + 1, 1, state);
}

void sg_frame(int x, int y, int w, int h, const char *label, uint16_t state) {
  Cell c = cell();
  int xo = outer_x(x), yo = outer_y(y, c);
  int x1 = xo, y1 = yo + 1, x2 = xo + w + c.w / 4, y2 = yo + h + c.h / 2;
  // Without WHITEBAK the inside is left as it is, so objects already drawn there survive.
  if (state & OS_WHITEBAK) obj_fill_3d(x1, y1, x2, y2);
  obj_draw_etched(x1, y1, x2, y2);
  SgText t(label);
  // An untitled frame returns here with its upper line unbroken.
  if (!t.text()[0]) return;
  // State bits serve as style here: CHECKED picks the small font, CROSSED centres the title
  // instead of starting it 10 pixels in.
  int font = (state & OS_CHECKED) ? 5 : 3;
  // Must come before obj_centre_x, which measures with the font selected here.
  int tw = sg_width(t, font);
  int tx = (state & OS_CROSSED) ? obj_centre_x(x1, x2, t.text()) : xo + 10;
  // The frame's line under the title is cut out.
  obj_draw_line(tx, y1, tx + tw - 1, y1, colour_3d());
  // The etched frame has a light row below its dark one, so in 3D two rows are cut.
  if (on3d()) obj_draw_line(tx, y1 + 1, tx + tw - 1, y1 + 1, colour_3d());
  // Puts the middle of the title on the frame line: with a cell 16 high the text starts 7 rows
  // above y1.
  int ty = yo + 1 - c.h / 2 + 1 + (on3d() && font == 5 ? 1 : 0);
  sg_write(t, tx, ty, obj_sg.title_colour, state, font);
}

void sg_string(int x, int y, int w, int h, uint16_t type, const char *label, uint16_t state) {
  Cell c = cell();
  bool selected = state & OS_SELECTED;
  GRECT area = obj_grect(x, y, w, h);
  obj_fill(&area, 7, selected ? 1 : colour_3d());
  // A selected string takes the background colour, since its area has just been filled black.
  int colour = selected ? (on3d() ? 8 : 0) : 1;
  SgText t(label);
  int ty = y + (h - 1) / 2 - c.h / 2 + 1;
  // Extended type 1 aligns the text right, keeping 2 pixels free at the edge.
  int tx = (type >> 8) == 1 ? x + w - 2 - sg_width(t) : x;
  // OUTLINED and SHADOWED mean one or two lines under the string here; the shortcut then gets no
  // underline.
  bool lines = state & (OS_OUTLINED | OS_SHADOWED);
  sg_write(t, tx, ty, colour, state, 3, -1, !lines);
  if (lines) {
    obj_draw_line(x, y + h, x + w - 1, y + h, 1);
    if (state & OS_SHADOWED) obj_draw_line(x, y + h + 2, x + w - 1, y + h + 2, 1);
  }
}

void sg_menu_string(int x, int y, int w, int h, uint16_t type, const char *label, uint16_t state) {
  Cell c = cell();
  // A separator needs both the three dashes and DISABLED; an enabled entry with such a text is
  // drawn as ordinary text.
  if (label && std::strncmp(label, "---", 3) == 0 && (state & OS_DISABLED)) {
    if (on3d()) {
      // A line in the activator colour with a white one right below it looks like a groove.
      obj_draw_line(x + 2, y + c.h / 2, x + w - 3, y + c.h / 2, look_3d.activator_colour);
      obj_draw_line(x + 2, y + c.h / 2 + 1, x + w - 3, y + c.h / 2 + 1, 0);
    } else {
      GRECT bar = obj_grect(x, y + h / 2 - 1, w, 2);
      obj_fill(&bar, 4, 1);
    }
    return;
  }
  bool selected = state & OS_SELECTED;
  // A menu title leaves the object's last row untouched.
  GRECT area = obj_grect(x, y, w, (type & 0xFF) == G_TITLE ? h - 1 : h);
  int fill = selected ? (on3d() ? obj_sg.menu_selection_colour : 1) : colour_3d();
  obj_fill(&area, 7, fill);
  int colour = selected ? (on3d() ? obj_sg.menu_selected_text_colour : 0) : 1;
  int ty = y + (h - 2) / 2 - c.h / 2 + 1;
  if (state & OS_CHECKED) {
    // Drawn after the fill, which would cover it. The label still starts at x, so it needs leading
    // blanks to leave room for the mark.
    char mark[2] = {8, 0};
    obj_text_at(x + 2, ty, mark, 3, colour, 0, sg_effects(state));
  }
  SgText t(label);
  sg_write(t, x, ty, colour, state, 3, -1, false);
}

// Whether a field counts as empty. te_txtlen includes the final NUL, so a length of 5 checks four
// characters; a length of 1 or less gives false.
bool all_at_signs(const TEDINFO *ted) {
  if (ted->te_txtlen <= 1 || !ted->te_ptext) return false;
  for (int i = 0; i < ted->te_txtlen - 1; ++i)
    if (ted->te_ptext[i] != '@') return false;
  return true;
}

void sg_field(int x, int y, int w, int h, const TEDINFO *ted, uint16_t state) {
  // At x = 0 the box moves right instead of shrinking: 0 to w + 6 is as wide as x - 1 to x + w +
  // 5. The rows follow the same rule.
  int left = x == 0 ? 0 : x - 1, right = x == 0 ? w + 6 : x + w + 5;
  int top = y == 0 ? 0 : y - 2, bottom = y == 0 ? h + 3 : y + h + 1;
  if (!(state & OS_WHITEBAK)) frame(left, top, right, bottom, 1);
  obj_fill_corners(x == 0 ? 1 : left + 1, top + 1, right - 1, bottom - 1, 0);
  // The box is already cleared at this point, so an empty field stays white.
  if (!ted->te_ptext || all_at_signs(ted)) return;
  int colour = (ted->te_color >> 8) & 15;
  obj_text_at(x == 0 ? 4 : x + 3, y == 0 ? 2 : y, ted->te_ptext, ted->te_font, colour, 1, 0);
}

void sg_popup(int x, int y, int w, int h, uint16_t type, const TEDINFO *ted, uint16_t state) {
  Cell c = cell();
  int g = x == 0 ? 0 : x - 1, t = y == 0 ? 0 : y - 2;
  // The arrow button lies beyond the object's width: with x = 100, w = 80 and a cell 8 wide, the
  // value box spans 99 to 188 and the button 186 to 205, sharing three columns.
  int f = g + w + 3 * c.w + c.w / 2 - 2;
  int l = f - 2 * c.w - 1, o = t + h + 3;
  frame(g, t, l, o, 1);
  obj_fill_corners(g + 1, t + 1, l - 1, o - 1, 0);
  // Drawn after the value box, because it overlaps that box's right edge.
  frame(l - 2, t, f, o, 1);
  obj_fill_3d(l - 1, t + 1, f - 1, o - 1);
  int ext = type >> 8;
  int sx = l + (f - l + 2) / 2 - 9, sy = t + (o - t) / 2 - 7;
  // Small cells take a character of the font in place of the 16-row image. Extended type 2 shows
  // the down arrow, other types the cycle symbol.
  if (obj_sg.small_cells) {
    char symbol[2] = {static_cast<char>(ext == 2 ? 2 : 'O'), 0};
    obj_text_at(sx + c.w / 2, sy, symbol, 3, 1, 0, 0);
  } else {
    obj_draw_sg_image(on3d(), obj_sg_image16(ext == 2 ? SG_DOWN : SG_CYCLE), nullptr, sx, sy);
  }
  if (on3d()) {
    obj_draw_bevel(l - 1, t + 1, f - 1, o - 1, state & OS_SELECTED);
  } else {
    obj_draw_line(g + 1, o + 1, f + 1, o + 1, 1);
    obj_draw_line(f + 1, t + 1, f + 1, o + 1, 1);
  }
  SgText text(ted->te_ptext);
  sg_write(text, g + 3, t + (h + 3) / 2 - c.h / 2 + 1, 1, state, 3, -1, false);
}

void sg_text(int x, int y, int w, int h, uint16_t type, const TEDINFO *ted, uint16_t state) {
  int s = (state & OS_SHADOWED) ? 1 : 0;
  bool boxed = (type & 0xFF) == G_BOXTEXT;
  int x1, y1, x2, y2;
  if (!boxed) {
    x1 = x + 1;
    y1 = y + 1;
    x2 = x + w - 1;
    y2 = y + h - 1;
  } else {
    // A shadowed box grows by one pixel to the left, right and top: x = 10 and w = 50 give columns
    // 10 to 60, or 9 to 61 with SHADOWED.
    y1 = y == 0 ? 1 : y + 1 - s;
    y2 = y1 + h + 2 + s - 1;
    x1 = x == 0 ? 0 : x - s;
    x2 = x - s + w + 2 * s;
  }
  obj_fill_3d(x1, y1, x2, y2);
  // A thickness of 0 leaves out the edge and the shadow; other values all give the same one-pixel
  // bevel.
  if (boxed && ted->te_thickness) {
    obj_draw_bevel(x1 - 1, y1 - 1, x2 + 1, y2 + 1, 0);
    if (s) {
      obj_draw_line(x1, y2 + 2, x2 + 2, y2 + 2, 1);
      obj_draw_line(x2 + 2, y1, x2 + 2, y2 + 2, 1);
      if (!on3d()) {
        obj_draw_line(x1 + 1, y2 + 3, x2 + 3, y2 + 3, 1);
        obj_draw_line(x2 + 3, y1 + 1, x2 + 3, y2 + 3, 1);
      }
    }
  }
  SgText t(ted->te_ptext);
  int effects = 0;
  // A plain text shows SELECTED as bold, not by inverting its area.
  if (!boxed && (state & OS_SELECTED)) effects |= 1;
  if (state & OS_DISABLED) effects |= 2;
  int colour = (ted->te_color >> 8) & 15;
  // Selected with the final effects before measuring; the justification and the vertical centring
  // below use this font's width and cell height.
  vdi_text_attr_for_object(obj_pass.ws, ted->te_font, colour, effects);
  int tw = obj_text_width(t.text());
  int tx;
  switch (ted->te_just & 3) {
    case 1: tx = x2 - tw + 1; break;
    case 2: tx = x1 + (x2 - x1 + 1 - tw) / 2; break;
    case 3: tx = x; break;
    default: tx = x1; break;
  }
  int ty = y1 + (y2 - y1 + 1 - obj_pass.cell_h) / 2;
  sg_write(t, tx, ty, colour, state, ted->te_font, effects, true, boxed ? 1 : 0);
}

void sg_box(int x, int y, int w, int h, uint16_t type, OBSPEC spec, uint16_t state, int hook) {
  // The lower right corner lies two pixels beyond the object's last column and row, so boxes come
  // out 2 pixels wider and higher than w by h.
  int g = x + w + 1, k = y + h + 1;
  int ext = type >> 8;
  bool selected = state & OS_SELECTED;
  // With hook set just the background is painted, without an edge, apart from the line that
  // belongs to extended type 16.
  if (hook) {
    if (ext == 16) {
      obj_fill_3d(x, y, g, k);
      obj_draw_line(x, y + h + 2, g, y + h + 2, 1);
    } else {
      obj_fill_3d(x - 1, y, x + w + 2, y + h + 2);
    }
    return;
  }
  switch (ext) {
    // The reverse of a button: sunken while not selected, raised when selected. Type 3 draws the
    // inner bevel and falls through for the outer one.
    case 3: obj_draw_bevel(x + 1, y + 1, x + w, y + h, !selected); [[fallthrough]];
    case 2: obj_draw_bevel(x, y, g, k, !selected); break;
    case 4:
      // On a flat look this border appears just for boxes with WHITEBAK.
      if (!on3d() && !(state & OS_WHITEBAK)) break;
      frame(x - 2, y - 3, x + w + 3, y + h + 4, 1);
      obj_fill_corners(x - 1, y - 2, x + w + 2, y + h + 3, 0);
      break;
    case 5: obj_draw_etched(x, y, g, k); break;
    case 6:
      if (!on3d()) {
        frame(x, y, g, k, 1);
      } else {
        obj_fill_corners(x - 7, y - 7, x + w + 6, y + h + 6, 0);
        obj_draw_line(x - 6, y + h + 6, x - 6, y - 6, 1);
        obj_draw_line(x - 6, y - 6, x + w + 6, y - 6, 1);
        obj_draw_line(x - 7, y + h + 7, x - 7, y - 7, 1);
        obj_draw_line(x - 7, y - 7, x + w + 7, y - 7, 1);
        obj_draw_line(x - 8, y + h + 8, x + w + 8, y + h + 8, 8);
        obj_draw_line(x + w + 8, y + h + 8, x + w + 8, y - 8, 8);
      }
      break;
    case 7:
      frame(x, y, g, k, 1);
      obj_fill_corners(x + 1, y + 1, g - 1, k - 1, 0);
      break;
    case 8:
      // Types 8 and 9 have a face of their own in 3D alone; flat, the object's OBSPEC decides.
      if (!on3d()) {
        obj_draw_specbox(x, y, g, k, spec.index);
        break;
      }
      frame(x, y, g, k, 1);
      obj_draw_bevel(x + 1, y + 1, g - 1, k - 1, 0);
      obj_fill_3d(x + 2, y + 2, g - 2, k - 2);
      break;
    case 9:
      if (!on3d()) {
        obj_draw_specbox(x, y, g, k, spec.index);
        break;
      }
      frame(x, y, g, k, 1);
      obj_fill_corners(x + 1, y + 1, g - 1, k - 1, look_3d.activator_colour);
      break;
    case 11: obj_fill_3d(x, y, g, k); break;
    case 12:
      obj_fill_3d(x, y, g, k);
      frame(x - 1, y - 1, x + w + 2, y + h + 2, on3d() ? 9 : 1);
      break;
    case 13:
      if (!on3d()) {
        obj_fill_corners(x + 1, y, x + w, k, selected ? 1 : 0);
      } else {
        // This bevel stays sunken in either state, so the selection shows in the face colour
        // instead.
        obj_draw_bevel(x + 1, y, x + w, k, 1);
        obj_fill_corners(x + 2, y + 1, x + w - 1, y + h, selected ? 9 : 8);
      }
      break;
    // Adding 1 for SELECTED turns 8 into 9 in 3D and 0 into 1 when flat.
    case 14: obj_fill_corners(x, y, g, k, (on3d() ? 8 : 0) + (selected ? 1 : 0)); break;
    case 15:
      obj_draw_line(x + 1, y - 1, x + w, y - 1, 1);
      obj_draw_line(x + 1, y + h + 1, x + w, y + h + 1, 1);
      obj_fill_corners(x + 1, y, x + w, y + h, (on3d() ? 8 : 0) + (selected ? 1 : 0));
      break;
    case 16:
      obj_fill_3d(x, y, g, k);
      obj_draw_line(x, y + h + 2, g, y + h + 2, 1);
      break;
    case 17:
      if (!on3d()) {
        obj_draw_line(x, y + h + 1, g, y + h + 1, 1);
      } else {
        // A dark line beside a white one forms a groove; type 18 does the same vertically.
        obj_draw_line(x, y + h, g, y + h, 9);
        obj_draw_line(x, y + h + 1, g, y + h + 1, 0);
      }
      break;
    case 18:
      if (!on3d()) {
        obj_draw_line(x + 1, y, x + 1, k, 1);
      } else {
        obj_draw_line(x + 1, y, x + 1, k, 0);
        obj_draw_line(x, y, x, k, 9);
      }
      break;
    default: obj_draw_specbox(x, y, g, k, spec.index); break;
  }
}

void sg_boxchar(int x, int y, int w, int h, uint16_t type, OBSPEC spec, uint16_t state) {
  Cell c = cell();
  bool shadowed = state & OS_SHADOWED, selected = state & OS_SELECTED, disabled = state & OS_DISABLED;
  // SHADOWED pulls the corner in by 2 pixels to make room for the shadow: its outer line in the
  // flat look, at l + 2, lands on x + w + 1, the edge of an unshadowed box.
  int l = shadowed ? x + w - 1 : x + w + 1, m = shadowed ? y + h - 1 : y + h + 1;
  // Small cells drop the extended type, so the character from the OBSPEC is drawn instead of an
  // image.
  int ext = obj_sg.small_cells ? 0 : type >> 8;
  obj_fill_corners(x + 1, y + 1, l - 1, m - 1, on3d() ? 8 : selected ? 1 : 0);
  int image = -1, character = static_cast<int>((spec.index >> 24) & 0xFF);
  bool plain = false;
  switch (ext) {
    case 1: image = SG_DOWN; break;
    case 3: image = SG_RIGHT; break;
    case 4: image = SG_LEFT; break;
    case 5: image = SG_UP; break;
    case 6: image = SG_CYCLE; break;
    // Types 7 to 10 repeat the four arrows of 1 and 3 to 5, with a black frame around the bevel;
    // type 12 gives that frame to the object's own character.
    case 7:
      image = SG_DOWN;
      plain = true;
      break;
    case 8:
      image = SG_RIGHT;
      plain = true;
      break;
    case 9:
      image = SG_LEFT;
      plain = true;
      break;
    case 10:
      image = SG_UP;
      plain = true;
      break;
    case 12: plain = true; break;
    case 2: character = 0xF0; break;
    default: break;
  }
  if (image >= 0) {
    // Relies on the disabled form of each image standing directly before the normal one.
    obj_draw_sg_image(on3d(), obj_sg_image16(disabled ? image - 1 : image), nullptr, x + (l - x) / 2 - 7,
                      y + (m - y) / 2 - 7);
  } else {
    char text[2] = {static_cast<char>(character), 0};
    vdi_text_attr_for_object(obj_pass.ws, 3, 1, disabled ? 2 : 0);
    int tw = obj_text_width(text);
    int tx = x + (l - x + 1 - tw) / 2;
    int ty = y - c.h / 2 + (m - y) / 2 + (character == 3 || character == 4 ? 2 : 1);
    obj_text_at(tx, ty, text, 3, selected && !on3d() ? 0 : 1, 0, disabled ? 2 : 0);
  }
  if (plain) {
    frame(x, y, l, m, 1);
    if (on3d()) obj_draw_bevel(x + 1, y + 1, l - 1, m - 1, selected);
  } else if (!shadowed) {
    obj_draw_bevel(x, y, l, m, selected);
  } else {
    // A shadowed box keeps its raised edge even when selected.
    obj_draw_bevel(x, y, l, m, 0);
    obj_draw_line(x + 1, m + 1, l + 1, m + 1, 1);
    obj_draw_line(l + 1, y + 1, l + 1, m + 1, 1);
    if (!on3d()) {
      obj_draw_line(x + 2, m + 2, l + 2, m + 2, 1);
      obj_draw_line(l + 2, y + 2, l + 2, m + 2, 1);
    }
  }
}

}  // namespace

// ---- primitives ----

void obj_fill_corners(int x1, int y1, int x2, int y2, int colour) {
  // Both corners belong to the area, so equal corners fill one pixel. Pattern 7 is solid.
  GRECT r = obj_corners(x1, y1, x2, y2);
  obj_fill(&r, 7, colour);
}

void obj_fill_3d(int x1, int y1, int x2, int y2) { obj_fill_corners(x1, y1, x2, y2, colour_3d()); }

// Flat, both edges are black and sunken has no effect, so callers must show a selection by the
// fill. In 3D, sunken swaps the light and dark sides.
void obj_draw_bevel(int x1, int y1, int x2, int y2, int sunken) {
  int light = 1, dark = 1;
  if (on3d()) {
    light = sunken ? 9 : 0;
    dark = sunken ? 0 : 9;
  }
  obj_draw_line(x1, y2, x1, y1, light);
  obj_draw_line(x1, y1, x2, y1, light);
  // Starting one pixel in leaves the lower left and upper right corner pixels in the light colour.
  obj_draw_line(x1 + 1, y2, x2, y2, dark);
  obj_draw_line(x2, y2, x2, y1 + 1, dark);
}

void obj_draw_etched(int x1, int y1, int x2, int y2) {
  if (!on3d()) {
    frame(x1, y1, x2, y2, 1);
    return;
  }
  // A dark frame and a white one shifted by a pixel down and right look engraved. Together they
  // end at the same corners as the flat frame.
  frame(x1, y1, x2 - 1, y2 - 1, 9);
  obj_draw_line(x1 + 1, y2 - 2, x1 + 1, y1 + 1, 0);
  obj_draw_line(x1 + 1, y1 + 1, x2 - 2, y1 + 1, 0);
  obj_draw_line(x1, y2, x2, y2, 0);
  obj_draw_line(x2, y2, x2, y1, 0);
}

// The width follows the text attributes selected last. From 10 to 50, a text 20 wide starts at 10
// + 20 - 10 + 1 = 21.
int obj_centre_x(int x1, int x2, const char *text) { return x1 + (x2 - x1) / 2 - obj_text_width(text) / 2 + 1; }

void obj_draw_sg_image(int on, const uint8_t *image16, const uint8_t *image8, int x, int y) {
  // With small cells but no 8-row image the 16-row one is used; if the chosen image is null,
  // nothing is drawn.
  bool small = obj_sg.small_cells && image8;
  const uint8_t *image = small ? image8 : image16;
  if (!image) return;
  vdi_draw_bitmap(obj_pass.ws, x, y, 16, small ? 8 : 16, const_cast<uint8_t *>(image), 1, on ? 8 : 0, 1);
}

void obj_draw_sg_underline(int x, int y, uint16_t state, const char *text, int position) {
  // Covers -1 for "no shortcut" as well as a position at or past the end of the text.
  if (position < 0 || !text || static_cast<size_t>(position) >= std::strlen(text)) return;
  // The line starts one pixel left of its character: with 8-pixel characters, x = 100 and position
  // 2 give columns 115 to 123.
  int x0 = x + obj_text_width_n(text, position) - 1;
  char one[2] = {text[position], 0};
  int x1 = x0 + obj_text_width(one);
  int row = y + obj_pass.cell_h - 1;
  // On a disabled object the line takes the background colour and so disappears.
  obj_draw_line(x0, row, x1, row, (state & OS_DISABLED) ? colour_3d() : obj_sg.shortcut_colour);
}

void obj_draw_frames(int x1, int y1, int x2, int y2, int count, int colour) {
  // The sign gives the direction: 3 draws rings at 0, 1 and 2 pixels inward, -2 at 0 and 1
  // outward, 0 none.
  int n = count < 0 ? -count : count;
  int step = count < 0 ? -1 : 1;
  for (int i = 0; i < n; ++i) frame(x1 + i * step, y1 + i * step, x2 - i * step, y2 - i * step, colour);
}

void obj_draw_specbox(int x1, int y1, int x2, int y2, intptr_t spec) {
  // The thickness is a signed byte, so 0xFF means -1, one ring. In the low word 0x1173, the frame
  // colour is 1, the pattern 7 and the fill colour 3; bits 8 to 11 are not used.
  int t = static_cast<int8_t>((spec >> 16) & 0xFF);
  int word = static_cast<int>(spec & 0xFFFF);
  int pattern = (word >> 4) & 7, colour = word & 15, frame_colour = (word >> 12) & 15;
  if (t) {
    GRECT inside = obj_corners(x1 + 1, y1 + 1, x2 - 1, y2 - 1);
    // Filled before the frames, because thicker inward frames lie over the edge of this area.
    obj_fill(&inside, pattern, colour);
    obj_draw_frames(x1, y1, x2, y2, t, frame_colour);
  } else {
    GRECT all = obj_corners(x1, y1, x2, y2);
    obj_fill(&all, pattern, colour);
  }
}

bool obj_sg_draw(int cls, int x, int y, int w, int h, uint16_t type, OBSPEC spec, uint16_t flags, uint16_t state,
                 int menu, int hook) {
  switch (cls) {
    case 20:
      // Only an EXIT object of class 20 gets the large button with the overhang and default frame.
      if (flags & OF_EXIT)
        sg_button(x, y, w, h, spec.free_string, flags, state);
      else
        sg_small_button(x, y, w, h, spec.free_string, state);
      return true;
    case 21: sg_tab(x, y, w, h, spec.free_string, state); return true;
    case 22:
    case 25: sg_button(x, y, w, h, spec.free_string, flags, state); return true;
    case 23:
    case 24: sg_radio_check(x, y, h, spec.free_string, state, cls == 23); return true;
    case 26: sg_frame(x, y, w, h, spec.free_string, state); return true;
    case 27:
      if (menu)
        sg_menu_string(x, y, w, h, type, spec.free_string, state);
      else
        sg_string(x, y, w, h, type, spec.free_string, state);
      return true;
    case 30:
      // A null record draws nothing, yet the class still counts as handled.
      if (spec.tedinfo) sg_field(x, y, w, h, spec.tedinfo, state);
      return true;
    case 32:
    case 33:
      if (spec.tedinfo) sg_popup(x, y, w, h, type, spec.tedinfo, state);
      return true;
    case 34:
      if (spec.tedinfo) sg_text(x, y, w, h, type, spec.tedinfo, state);
      return true;
    case 38:
      if (menu) {
        frame(x - 1, y, x + w, y + h, 1);
        // The fill follows the frame and covers its top row, so a menu box keeps lines on the
        // left, right and bottom.
        obj_fill_3d(x, y, x + w - 1, y + h - 1);
      } else {
        sg_box(x, y, w, h, type, spec, state, hook);
      }
      return true;
    case 39: sg_boxchar(x, y, w, h, type, spec, state); return true;
    default: return false;
  }
}

void obj_draw_progress(int x, int y, int w, int h, uint16_t type, OBSPEC spec, uint16_t flags, uint16_t state,
                       int bar_w, int bar_h, OBSPEC bar_spec) {
  (void)spec;
  (void)flags;
  (void)state;
  int f = x + w - 1, k = y + h - 1;
  frame(x, y, f, k, 1);
  // A square counts as vertical.
  bool horizontal = w > h;
  if (horizontal) {
    // A bar of width n covers the n pixels after the frame; 0 leaves the inside white.
    int end = x + bar_w < f - 1 ? x + bar_w : f - 1;
    if (bar_w > 0) obj_draw_specbox(x + 1, y + 1, end, k - 1, bar_spec.index);
    if (end + 1 <= f - 1) obj_fill_corners(end + 1 > x + 1 ? end + 1 : x + 1, y + 1, f - 1, k - 1, 0);
  } else {
    // Vertical bars grow from the lower end.
    int top = k - bar_h > y + 1 ? k - bar_h : y + 1;
    if (bar_h > 0) obj_draw_specbox(x + 1, top, f - 1, k - 1, bar_spec.index);
    if (top - 1 >= y + 1) obj_fill_corners(x + 1, y + 1, f - 1, (bar_h > 0 ? top : k) - 1, 0);
  }
  if ((type >> 8) != 0x33) return;
  int divisor = horizontal ? w : h;
  // Measured against the whole object, frame included, and rounded down: 30 of 100 gives 30. A
  // size of 0 shows 100 without dividing.
  int p = divisor ? (horizontal ? bar_w : bar_h) * 100 / divisor : 100;
  char text[16];
  std::snprintf(text, sizeof text, "%d %%", p);
  bool small = horizontal ? h < 16 : w < 40;
  int font = small ? 5 : 3;
  vdi_text_attr_for_object(obj_pass.ws, font, 1, 0);
  Cell c = cell();
  int tx = obj_centre_x(x, f, text);
  int ty = y + (k - y) / 2 - (small ? obj_pass.cell_h : c.h) / 2 + 1;
  int fill_colour = static_cast<int>(bar_spec.index & 15);
  // Black transparent text would vanish on a bar of colour 1, so low fill colours and screens with
  // few colours use mode 3.
  int mode = (!obj_many_colours() || fill_colour < 2) ? 3 : 0;
  obj_text_at(tx, ty, text, font, 1, mode, 0);
}

// Has to run again when the screen's colours or standard cell change, since the drawers read just
// the stored results.
void obj_sg_images_fix(void) {
  bool many = scr_num_colors() >= 16;
  obj_sg.shortcut_colour = many ? 2 : 1;
  obj_sg.title_colour = many ? 2 : 1;
  obj_sg.menu_selection_colour = many ? 2 : 1;
  obj_sg.menu_selected_text_colour = many ? 0 : 1;
  int16_t w, h;
  obj_std_cell(&w, &h);
  // A cell 8 high selects the small images and characters, one 16 high the full images.
  obj_sg.small_cells = h < 13;
  obj_sg_bitmaps_fix();
}

// Releases the bitmaps alone; the colours and cell choice in obj_sg keep their values.
void obj_sg_images_release(void) { obj_sg_bitmaps_release(); }
