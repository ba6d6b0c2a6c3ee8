// Balloon help: the escaped formatting of its text, the lines and the tree, the placement
// around a target, and the popup window shown until a click.
#include "gem/dialog/bubble.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>

#include "gem/dialog/dlg.h"
#include "gem/dialog/dlgwin.h"
#include "gem/vdi/font_table.h"
#include "gem/vdi/screen.h"
#include "gem/vdi/vdi_clip.h"
#include "gem/vdi/vdi_draw.h"
#include "gem/vdi/vdi_line.h"
#include "gem/vdi/vdi_state.h"
#include "gem/window/event_loop.h"
#include "gem/window/evt_mouse.h"
#include "gem/window/mouse_shape.h"
#include "gem/window/win_rect.h"
#include "platform/dc.h"
#include "platform/draw.h"
#include "platform/gdiobj.h"
#include "platform/paint.h"
#include "platform/shell.h"
#include "platform/window_paint.h"
#include "resource/spec.h"
#include "support/lang.h"
#include "support/log.h"
#include "support/mem.h"

namespace {

// Turns a format and its arguments into a help balloon and waits for a click. bubble_show and
// bubble_show_obj pick the language variant first; bubble_box then formats it, builds an object
// tree of its lines, chooses a place and opens the tree as a dialog window. Text arguments are
// escaped on the way in and bubble_build takes the escapes out again, so a '|' in an argument is
// shown, while one in the format breaks the line. The tree points into its own line buffers and
// must stay in place until the window is closed.
bool is_escaped_char(char c) { return c == '\\' || c == '|' || c == '[' || c == ']'; }

// A text argument as written: its precision cuts the raw text (never an escape in half), the
// escapes go in, then the width pads.
void put_text(std::string &out, const char *text, bool left, int width, int precision) {
  std::string escaped;
  size_t length = std::strlen(text);
  if (precision >= 0 && (size_t)precision < length) length = (size_t)precision;
  for (size_t i = 0; i < length; i++) {
    if (is_escaped_char(text[i])) escaped += '\\';
    escaped += text[i];
  }
  // The width counts the escaped text: "a|b" becomes four characters with its backslash, so a
  // width of 6 adds two spaces.
  std::string pad(width > (int)escaped.size() ? width - escaped.size() : 0, ' ');
  out += left ? escaped + pad : pad + escaped;
}

// Reads a width or precision: digits or '*' from the arguments.
int read_number(const char *&p, std::string &spec, va_list &args) {
  if (*p == '*') {
    p++;
    int value = va_arg(args, int);
    // The value replaces the star, so put_number needs no extra argument. A width of -5 turns
    // "%*d" into "%-5d", which still means left aligned.
    spec += std::to_string(value);
    return value;
  }
  int value = 0;
  while (std::isdigit((unsigned char)*p)) {
    value = value * 10 + (*p - '0');
    spec += *p++;
  }
  return value;
}

// The spec's length modifier must match T, as snprintf reads the value by it. A piece is cut at
// 127 characters.
template <typename T>
void put_number(std::string &out, const std::string &spec, T value) {
  char piece[128];
  std::snprintf(piece, sizeof piece, spec.c_str(), value);
  out += piece;
}

// Whether a rectangle fits in the screen's bounds along one side.
struct FITS {
  // below_strict differs from below only when the box would end exactly on the screen's lower
  // edge: below accepts that, below_strict does not.
  bool left, right, above, below, below_strict;
};

}  // namespace

// Works like vsnprintf, except that text and character arguments are escaped and the result is the
// length actually stored, after any cut. The format's own characters go in unescaped and keep
// their meaning for bubble_build.
int bubble_vformat(char *out, size_t size, const char *format, va_list args) {
  if (!out || size == 0) return 0;
  std::string text;
  va_list ap;
  // The arguments are read from a copy, so the caller's list is not advanced.
  va_copy(ap, args);
  for (const char *p = format ? format : ""; *p;) {
    if (*p != '%') {
      text += *p++;
      continue;
    }
    std::string spec(1, *p++);
    if (*p == '%') {
      text += '%';
      p++;
      continue;
    }
    bool left = false;
    while (*p && std::strchr("-+ #0", *p)) {
      if (*p == '-') left = true;
      spec += *p++;
    }
    int width = read_number(p, spec, ap);
    // A negative width can only come from a star argument and means left alignment, as in printf.
    if (width < 0) {
      left = true;
      width = -width;
    }
    int precision = -1;
    if (*p == '.') {
      spec += *p++;
      precision = read_number(p, spec, ap);
    }
    std::string length;
    while (*p && std::strchr("hlLjzt", *p)) length += *p++;
    char conversion = *p;
    // The format ends inside a conversion; the unfinished piece is dropped.
    if (!conversion) break;
    p++;
    std::string full = spec + length + conversion;
    switch (conversion) {
      case 's': {
        const char *s = va_arg(ap, const char *);
        put_text(text, s ? s : "(null)", left, width, precision);
        break;
      }
      case 'c': {
        char c[2] = {(char)va_arg(ap, int), 0};
        put_text(text, c, left, width, -1);
        break;
      }
      // The length picks the type taken from the argument list, which must be the type the caller
      // passed. Short and char values arrive as int, so h and hh need no branch of their own.
      case 'd':
      case 'i':
      case 'u':
      case 'o':
      case 'x':
      case 'X':
        if (length == "ll" || length == "j")
          put_number(text, full, va_arg(ap, long long));
        else if (length == "l" || length == "z" || length == "t")
          put_number(text, full, va_arg(ap, long));
        else
          put_number(text, full, va_arg(ap, int));
        break;
      case 'e':
      case 'E':
      case 'f':
      case 'F':
      case 'g':
      case 'G':
      case 'a':
      case 'A':
        if (length == "L")
          put_number(text, full, va_arg(ap, long double));
        else
          put_number(text, full, va_arg(ap, double));
        break;
      case 'p': put_number(text, full, va_arg(ap, void *)); break;
      default:
        // Anything else (%n among it) is shown as written and takes no argument.
        text += full;
        break;
    }
  }
  va_end(ap);
  size_t n = text.size() < size - 1 ? text.size() : size - 1;
  std::memcpy(out, text.data(), n);
  out[n] = 0;
  return (int)n;
}

// Splits the text into lines and links them as a tree: object 0 is the root, 1 the box, and the
// lines follow from 2. Lines beyond BUBBLE_LINES and characters beyond BUBBLE_LINE_MAX are
// dropped.
void bubble_build(BUBBLE_TREE *t, const char *text, int cw, int ch) {
  // The zeros also end each line, since the loop below stores characters without a terminator.
  std::memset(t, 0, sizeof *t);
  int line = 0, column = 0;
  for (const char *p = text ? text : ""; *p && line < BUBBLE_LINES; p++) {
    char c = *p;
    // A backslash counts as an escape only before one of the four special characters; before
    // anything else it is shown itself.
    if (c == '\\' && is_escaped_char(p[1])) {
      c = *++p;
    } else if (c == '|') {
      line++;
      column = 0;
      continue;
    }
    if (column < BUBBLE_LINE_MAX) t->lines[line][column++] = c;
  }
  // The count is one more than the breaks: "a|b" gives 2, an empty text 1, and a '|' at the end
  // adds an empty line.
  t->count = (int16_t)(line < BUBBLE_LINES ? line + 1 : BUBBLE_LINES);
  for (int i = 0; i < t->count; i++) {
    int length = (int)std::strlen(t->lines[i]);
    if (length > t->longest) t->longest = (int16_t)length;
  }
  int count = t->count;
  OBJECT &root = t->objects[0];
  root.ob_next = -1;
  root.ob_head = root.ob_tail = 1;
  root.ob_type = G_IBOX;
  root.ob_spec.index = 0x00001200;
  OBJECT &box = t->objects[1];
  box.ob_next = 0;
  box.ob_head = 2;
  box.ob_tail = (int16_t)(count + 1);
  box.ob_type = G_BOX;
  box.ob_state = OS_SHADOWED;
  box.ob_spec.index = 0x00FE1280;  // two pixels outside, border colour 1, white, replace
  // One cell of margin on either side: a longest line of 20 characters in cells 8 wide gives 176
  // pixels.
  box.ob_width = (int16_t)((t->longest + 2) * cw);
  box.ob_height = (int16_t)(count * ch);
  for (int i = 0; i < count; i++) {
    OBJECT &s = t->objects[2 + i];
    // Siblings are chained and the last one points back to its parent. With three lines, objects
    // 2, 3 and 4 have the next links 3, 4 and 1.
    s.ob_next = (int16_t)(i + 1 < count ? 3 + i : 1);
    s.ob_head = s.ob_tail = -1;
    s.ob_type = G_STRING;
    // Points into this very structure, so a copied tree would still show the lines of the first
    // one.
    s.ob_spec.free_string = t->lines[i];
    s.ob_x = (int16_t)cw;
    s.ob_y = (int16_t)(i * ch);
    s.ob_width = (int16_t)(std::strlen(t->lines[i]) * cw);
    s.ob_height = (int16_t)ch;
  }
  t->objects[count + 1].ob_flags |= OF_LASTOB;
}

// Without a target the box is centred on the mouse, moved into the screen, and row stays 0. With
// one, the first position that fits is taken, diagonal ones before centred ones, and row records
// the choice for the line and for draw_pointer.
BUBBLE_PLACE bubble_place(const GRECT *s, const GRECT *t, int bw, int bh, int ch, int mx, int my) {
  BUBBLE_PLACE place = {};
  place.box.g_w = (int16_t)bw;
  place.box.g_h = (int16_t)bh;
  int right_edge = s->g_x + s->g_w, lower_edge = s->g_y + s->g_h;
  if (!t) {
    int x = mx - bw / 2, y = my - bh / 2;
    if (x < s->g_x) x = s->g_x;
    if (y < s->g_y) y = s->g_y;
    if (x + bw > right_edge) x = right_edge - bw;
    if (y + bh > lower_edge) y = lower_edge - bh;
    place.box.g_x = (int16_t)x;
    place.box.g_y = (int16_t)y;
    place.area = place.box;
    return place;
  }
  // The gap of two character heights leaves room for the line. For a 50 x 20 target at 100, 100 on
  // a large screen, a 200 x 64 box and ch 16, the left side fails at -132, so row 2 puts the box
  // at 182, 152.
  int tx = t->g_x, ty = t->g_y, tw = t->g_w, th = t->g_h, gap = 2 * ch;
  FITS fits = {tx - bw - gap >= s->g_x, tx + tw + gap + bw <= right_edge, ty - bh - gap >= s->g_y,
               ty + th + gap + bh <= lower_edge, ty + th + gap + bh < lower_edge};
  int left_x = tx - bw - gap, right_x = tx + tw + gap, above_y = ty - bh - gap, below_y = ty + th + gap;
  int mid_x = tx + (tw - bw) / 2, mid_y = ty + (th - bh) / 2;
  int bx, by;
  if (fits.left && fits.above) {
    place.row = 1, bx = left_x, by = above_y;
  } else if (fits.right && fits.below) {
    place.row = 2, bx = right_x, by = below_y;
  } else if (fits.left && fits.below) {
    place.row = 3, bx = left_x, by = below_y;
  } else if (!fits.right && fits.above) {
    // Row 1 has failed although there is room above, so the left side does not fit either, and the
    // box is centred over the target.
    place.row = 4, bx = mid_x, by = above_y;
  } else if (fits.right && fits.above) {
    place.row = 5, bx = right_x, by = above_y;
  } else if (fits.below_strict) {
    place.row = 6, bx = mid_x, by = below_y;
  } else if (fits.left) {
    place.row = 7, bx = left_x, by = mid_y;
  } else if (fits.right) {
    place.row = 8, bx = right_x, by = mid_y;
  } else {
    // Nothing fits beside the target, so the box covers it and no line is drawn.
    place.row = 9, bx = mid_x, by = mid_y;
  }
  // The line's two ends for each row: from the box's corner or edge to the target's.
  // clang-format off
  const int ends[10][4] = {
      {0, 0, 0, 0},
      {bx + bw, by + bh, tx - 1, ty - 1},
      {bx - 1, by - 1, tx + tw, ty + th},
      {bx + bw, by - 1, tx - 1, ty + th + 1},
      {bx + bw / 2, by + bh + 1, tx + tw / 2, ty - 1},
      {bx - 1, by + bh + 1, tx + tw, ty - 1},
      {bx + bw / 2, by - 1, tx + tw / 2, ty + th + 1},
      {bx + bw + 1, by + bh / 2, tx - 1, ty + th / 2},
      {bx - 1, by + bh / 2, tx + tw + 1, ty + th / 2},
      {0, 0, 0, 0},
  };
  // clang-format on
  for (int i = 0; i < 4; i++) place.line[i] = (int16_t)ends[place.row][i];
  place.box.g_x = (int16_t)bx;
  place.box.g_y = (int16_t)by;
  // The area is the smallest rectangle around both target and box.
  place.area = *t;
  grect_union(&place.box, &place.area);
  return place;
}

// Hands the clicked button to the caller through user; the 1 ends the wait, whereas keys_go_on
// returns 0 so that a key does not.
int evt_copy_flags(EVT_RECORD *event, void *user) {
  *(int16_t *)user = event->button;
  return 1;
}

namespace {

int keys_go_on(EVT_RECORD *, void *) { return 0; }

// The ring around the target and the line from the box to it, drawn onto the screen's overlay
// (over every window, as the drag outlines are): the balloon's own window is its box alone, so
// that everything beside the box stays in sight. show 0 takes them away again.
void draw_pointer(const GRECT &target, const BUBBLE_PLACE &place, int show) {
  PF_HDC screen = pf_get_dc(nullptr);
  if (!screen) return;
  // White in the overlay inverts the pixels beneath; black leaves them as they are.
  PF_COLORREF colour = show ? 0xFFFFFF : 0x000000;
  PF_HPEN pen = pf_create_pen(PF_PS_SOLID, 3, colour);
  PF_HBRUSH fill = pf_create_solid_brush(colour);
  PF_HGDIOBJ old_pen = pf_select_object(screen, (PF_HGDIOBJ)pen);
  PF_HGDIOBJ old_brush = pf_select_object(screen, pf_get_stock_object(PF_HOLLOW_BRUSH));
  // Plain copying lets the black pass overwrite the white one. Both passes need the same target
  // and place, or parts of the drawing would remain.
  int previous = pf_set_rop2(screen, PF_R2_COPYPEN);
  pf_round_rect(screen, target.g_x - 3, target.g_y - 3, target.g_x + target.g_w + 3, target.g_y + target.g_h + 3, 8, 8);
  if (place.row != 9) {
    // Arrow heads at both ends, the line between them.
    int x0 = place.line[0], y0 = place.line[1], x1 = place.line[2], y1 = place.line[3];
    // Each head points outwards along the line, so the two calls get opposite directions.
    VDI_ARROW_HEAD at_target = vdi_arrow_head(x1, y1, x1 - x0, y1 - y0);
    VDI_ARROW_HEAD at_box = vdi_arrow_head(x0, y0, x0 - x1, y0 - y1);
    // The ring was drawn with the hollow brush, so the target shows through; only the arrow heads
    // are filled.
    pf_select_object(screen, (PF_HGDIOBJ)fill);
    for (const VDI_ARROW_HEAD &head : {at_target, at_box}) {
      PF_POINT points[4];
      for (int i = 0; i < 4; i++) points[i] = PF_POINT{head.points[2 * i], head.points[2 * i + 1]};
      pf_polygon(screen, points, 4);
    }
    pf_move_to_ex(screen, x0 + at_box.move_x, y0 + at_box.move_y, nullptr);
    pf_line_to(screen, x1 + at_target.move_x, y1 + at_target.move_y);
  }
  pf_set_rop2(screen, previous);
  // The first brush and pen go back before ours are deleted, since an object must not be deleted
  // while it is selected.
  pf_select_object(screen, old_brush);
  pf_select_object(screen, old_pen);
  pf_delete_object((PF_HGDIOBJ)pen);
  pf_delete_object((PF_HGDIOBJ)fill);
  pf_release_dc(nullptr, screen);
}

}  // namespace

// Returns 1 when a button other than 2 ended the wait, and 0 for button 2, a null format, a window
// that did not open or a loop that ended without a click.
int bubble_box(WORKSTATION *ws, const char *format, int x, int y, int w, int h, va_list args) {
  if (!format) return 0;
  char text[BUBBLE_TEXT_MAX + 1];
  bubble_vformat(text, sizeof text, format, args);
  GRECT screen;
  scr_get_rect(&screen);
  int16_t cw, ch;
  vdi_char_cell(nullptr, &cw, &ch);
  BUBBLE_TREE t;
  bubble_build(&t, text, cw, ch);
  int bw = t.objects[1].ob_width, bh = t.objects[1].ob_height;
  // A target without width or height counts as none.
  bool targeted = w != 0 && h != 0;
  GRECT target = {(int16_t)x, (int16_t)y, (int16_t)w, (int16_t)h};
  // With a workstation, x and y are relative to its window; without one they are taken as screen
  // coordinates.
  if (targeted && ws) win_to_screen(ws, x, y, &target.g_x, &target.g_y, 1);
  int16_t mx = 0, my = 0, buttons = 0;
  evt_mouse_state(&mx, &my, &buttons);
  BUBBLE_PLACE place = bubble_place(&screen, targeted ? &target : nullptr, bw, bh, ch, mx, my);
  // The window is the box with its shadow: the root lies 3 pixels out of the place, the box 5
  // into the root, so the box is drawn 2 pixels on from its place.
  OBJECT &root = t.objects[0];
  root.ob_x = (int16_t)(place.box.g_x - 3);
  root.ob_y = (int16_t)(place.box.g_y - 3);
  root.ob_width = (int16_t)(place.box.g_w + 10);
  root.ob_height = (int16_t)(place.box.g_h + 10);
  t.objects[1].ob_x = 5;
  t.objects[1].ob_y = 5;

  DLGWIN_SLOT *slot = dlgwin_open_at(&look_interface, t.objects, 0, nullptr);
  if (!slot) {
    log_printf(LOG_INFO, "balloon: %s", text);
    return 0;
  }
  WORKSTATION *pws = slot->ws;
  // Paints the box now, before the pointer is drawn and the wait begins.
  if (pws->window) pf_update_window(pws->window);
  if (targeted) draw_pointer(target, place, 1);
  pf_message_beep(0);
  mouse_shape(13);
  // A mouse button may still be down from the click that asked for help; waiting for its release
  // keeps that click from closing the balloon.
  evt_wait_release(7);
  int16_t button = 0;
  int ended = evt_loop(pws, keys_go_on, evt_copy_flags, nullptr, nullptr, &button, 1);
  if (targeted) draw_pointer(target, place, 0);
  dlgwin_close(slot);
  mouse_shape(-3);
  return ended && button != 2 ? 1 : 0;
}

int bubble_show(WORKSTATION *ws, const char *format, int x, int y, int w, int h, ...) {
  if (!format) return 0;
  // The variant is picked before formatting, so the arguments never take part in the language
  // split. Each variant must use the same arguments in the same order.
  char *variant = lang_pick_dup(format, (int)look_interface.language);
  if (!variant) return 0;
  va_list args;
  va_start(args, h);
  int result = bubble_box(ws, variant, x, y, w, h, args);
  va_end(args);
  mem_free(variant);
  return result;
}

int bubble_show_obj(DLG_STATE *state, int object, const char *format, ...) {
  if (!format || !state || !state->tree) return 0;
  char *variant = lang_pick_dup(format, (int)state->look.language);
  if (!variant) return 0;
  int16_t x, y;
  // The object's offset and size become the target, so the balloon points at the object itself.
  objc_offset(state->tree, (int16_t)object, &x, &y);
  va_list args;
  va_start(args, format);
  int result = bubble_box(state->ws, variant, x, y, state->tree[object].ob_width, state->tree[object].ob_height, args);
  va_end(args);
  mem_free(variant);
  return result;
}
