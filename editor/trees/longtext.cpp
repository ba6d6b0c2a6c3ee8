// The long text field: building its positions from a template and validation string and back,
// its editing keys, its drawing with dimmed input positions and scroll arrows, its caret and
// its clicks.
#include "editor/trees/longtext.h"

#include <cstring>

#include "gem/dialog/dlg.h"
#include "gem/dialog/edit_field.h"
#include "gem/draw/obj_draw.h"
#include "gem/objects/obj_spec.h"
#include "gem/vdi/edit_caret.h"
#include "gem/vdi/font_table.h"
#include "gem/vdi/vdi_draw.h"
#include "gem/vdi/vdi_state.h"
#include "gem/vdi/vdi_text.h"
#include "gem/vdi/workstation.h"
#include "resource/spec.h"
#include "support/mem.h"

namespace {

// The size of the text field's buffers once installed: 255 characters and the terminator.
constexpr int BUFFER = LONGTEXT_MAX + 1;
// The scan codes of Alt with the digits 1 to 9 and 0.
constexpr int ALT_DIGIT_1 = 0x78, ALT_DIGIT_0 = 0x81;

// The cast holds only for an object of type 19. For any other type the same word points at
// something else, such as a TEDINFO, so the type must be known before the result is dereferenced.
LONGTEXT_FIELD *field_of(const OBJECT *object) { return reinterpret_cast<LONGTEXT_FIELD *>(obj_spec(object).index); }

// A text exactly as long as the visible width still fits and needs no arrows. A width of 0 means
// the field never scrolls.
bool scrolls(const LONGTEXT_FIELD *field) { return field->visible_width > 0 && field->length > field->visible_width; }

// The positions shown at a time: the visible width, less the two arrow cells at each end while
// the field scrolls; never below 0.
int visible_columns(const LONGTEXT_FIELD *field) {
  if (field->visible_width <= 0) return field->length;
  // With a width of 30, a length of 30 shows 30 columns but a length of 31 only 26, so one more
  // character can take four columns away.
  int columns = scrolls(field) ? field->visible_width - 4 : field->visible_width;
  return columns < 0 ? 0 : columns;
}

// Where the shown positions stand in an object at x of width w: the first one shown, how many,
// and the x of the first; measured in the field's font.
struct SHOWN {
  int first;
  int count;
  int x;
};
// The caret and the drawing both take their place from here, so a change to the layout moves them
// together.
SHOWN shown_of(WORKSTATION *ws, const LONGTEXT_FIELD *field, int x, int w) {
  SHOWN s;
  s.first = field->visible_width > 0 ? field->scroll_offset : 0;
  if (s.first < 0) s.first = 0;
  if (s.first > LONGTEXT_MAX) s.first = LONGTEXT_MAX;
  // A text shorter than the visible width still gets the full count, so the free '_' positions
  // behind it are shown too.
  s.count = visible_columns(field);
  if (s.first + s.count > LONGTEXT_MAX) s.count = LONGTEXT_MAX - s.first;
  int width = vdi_text_width_n(ws, field->positions + s.first, s.count);
  int16_t cw, ch;
  vdi_char_cell(nullptr, &cw, &ch);
  // The justification counts only while the field does not scroll; a scrolling text starts right
  // behind the two cells of the left arrow.
  if (scrolls(field))
    s.x = x + 2 * cw;
  else if (field->justification == 2)
    s.x = x + (w - width) / 2;
  else if (field->justification == 1)
    s.x = x + w - width;
  else
    s.x = x;
  return s;
}

int text_height(const LONGTEXT_FIELD *field) { return field->font == 5 ? 50 : vdi_std_font_height(); }

// Position p and its mark leave the field; the last position becomes a free '_'.
void remove_at(LONGTEXT_FIELD *field, int p) {
  // Moves the positions p + 1 to 254 down by one and leaves the terminator at 255 alone; for p =
  // 250 that is 4 bytes. The marks must move by the same amount, since both arrays share their
  // index.
  std::memmove(field->positions + p, field->positions + p + 1, static_cast<size_t>(LONGTEXT_MAX - 1 - p));
  std::memmove(field->input + p, field->input + p + 1, static_cast<size_t>(LONGTEXT_MAX - 1 - p));
  field->positions[LONGTEXT_MAX - 1] = '_';
  field->input[LONGTEXT_MAX - 1] = 0;
  // The length drops unconditionally, so a caller must pass a position below it.
  --field->length;
}

// A new position at p; a full field loses its last position.
void insert_at(LONGTEXT_FIELD *field, int p, int character, int input) {
  // Moves p to 253 up by one, so the old position 254 drops out and the terminator stays. p must
  // be below LONGTEXT_MAX.
  std::memmove(field->positions + p + 1, field->positions + p, static_cast<size_t>(LONGTEXT_MAX - 1 - p));
  std::memmove(field->input + p + 1, field->input + p, static_cast<size_t>(LONGTEXT_MAX - 1 - p));
  field->positions[p] = static_cast<char>(character);
  field->input[p] = static_cast<char>(input);
  if (field->length < LONGTEXT_MAX) ++field->length;
}

// Index and column are kept equal, because the start of editing reads the column first while the
// key step and the caret read the index.
void set_cursor(DLG_STATE *state, int cursor) {
  state->cursor.index = static_cast<int16_t>(cursor);
  state->cursor.column = static_cast<int16_t>(cursor);
}

void redraw(DLG_STATE *state, int object) {
  OBJECT *o = &state->tree[object];
  if (o->ob_state & OS_SELECTED)
    dlg_change_obj(state, object, 0, o->ob_state, 1);
  else
    obj_dlg_redraw(state, object, 0);
}

// longtext_caret only sets place and shape, so the caret is shown after it and appears at its new
// place.
void place_caret(DLG_STATE *state, int object) {
  longtext_caret(state, state->tree, object, state->cursor.index, nullptr);
  caret_show(state->ws, 4);
}

// A key at the cursor: whether the field changed.
bool key_step(DLG_STATE *state, LONGTEXT_FIELD *field, EVT_RECORD *event, int before) {
  // The stored index may lie outside the text; every case below relies on a cursor from 0 to the
  // length.
  int cursor = state->cursor.index;
  if (cursor < 0) cursor = 0;
  if (cursor > field->length) cursor = field->length;
  bool changed = false;
  uint16_t key = event->key;
  // An arrow key that comes with its plain code and a Shift flag is turned into the shifted code,
  // so one case serves both forms.
  if (key == EDIT_KEY_LEFT && (event->shift & EVT_SHIFT)) key = EDIT_KEY_SHIFT_LEFT;
  if (key == EDIT_KEY_RIGHT && (event->shift & EVT_SHIFT)) key = EDIT_KEY_SHIFT_RIGHT;
  switch (key) {
    case EDIT_KEY_ESC:
      std::memset(field->positions, '_', LONGTEXT_MAX);
      std::memset(field->input, 0, LONGTEXT_MAX);
      field->length = 0;
      field->scroll_offset = 0;
      cursor = 0;
      changed = true;
      break;
    case EDIT_KEY_BACKSPACE:
      if (cursor > 0) {
        remove_at(field, --cursor);
        changed = true;
      }
      break;
    case EDIT_KEY_DELETE:
      if (cursor < field->length) {
        remove_at(field, cursor);
        changed = true;
      }
      break;
    case EDIT_KEY_LEFT:
      if (cursor > 0) --cursor;
      break;
    case EDIT_KEY_SHIFT_LEFT: cursor = 0; break;
    case EDIT_KEY_RIGHT:
      if (cursor < field->length) ++cursor;
      break;
    case EDIT_KEY_SHIFT_RIGHT: cursor = field->length; break;
    // Moves the window one position towards the start and takes the cursor along only if it would
    // fall out on the right. With 26 columns, offset 5 and cursor 31, the offset becomes 4 and the
    // cursor 30. Once the window is at the start, the cursor moves instead.
    case EDIT_KEY_SCROLL_LEFT:
      if (field->scroll_offset > 0) {
        --field->scroll_offset;
        if (cursor > field->scroll_offset + visible_columns(field)) --cursor;
        changed = true;
      } else if (cursor > 0) {
        --cursor;
      }
      break;
    case EDIT_KEY_SCROLL_RIGHT:
      // The last useful offset is the length less the columns shown: 40 positions in 26 columns
      // scroll up to 14. After that the key moves the cursor. In a field that does not scroll the
      // difference is never above 0, so only the cursor moves.
      if (field->scroll_offset < field->length - before) {
        ++field->scroll_offset;
        if (cursor < field->scroll_offset) ++cursor;
        changed = true;
      } else if (cursor < field->length) {
        ++cursor;
      }
      break;
    case EDIT_KEY_INSERT: {
      int picked = 0;
      if (cursor < LONGTEXT_MAX && edit_pick_char(&picked, event->mouse_x, event->mouse_y) && picked) {
        // A picked '_' becomes an input position with the validation character 'X'; any other
        // character goes in as a literal.
        bool input = picked == '_';
        insert_at(field, cursor++, input ? 'X' : picked, input);
        changed = true;
      }
      break;
    }
    default: {
      // The character is taken from the low byte of the key, and from the separate character field
      // only when that byte is 0.
      int c = event->key & 0xFF;
      if (!c) c = event->character & 0xFF;
      // Alt with a digit of the main row gives the digit: validation characters are digits
      // and letters, whatever the keyboard puts on Alt with the digits.
      int scan = event->key >> 8;
      if ((event->shift & EVT_ALT) && !(event->shift & EVT_CTRL) && scan >= ALT_DIGIT_1 && scan <= ALT_DIGIT_0)
        c = scan == ALT_DIGIT_0 ? '0' : '1' + scan - ALT_DIGIT_1;
      // Control characters and typing behind the last possible position change nothing. c is an
      // int from 0 to 255, so characters above 127 pass the comparison.
      if (c < ' ' || cursor >= LONGTEXT_MAX) break;
      // AltGr comes as Ctrl with Alt: only Alt alone makes the character a validation character.
      bool alt = (event->shift & EVT_ALT) && !(event->shift & EVT_CTRL);
      // A typed '_' always makes an input position accepting 'X'. Otherwise Alt decides: 9 alone
      // inserts the literal 9, Alt with 9 an input position whose validation character is 9.
      if (c == '_')
        insert_at(field, cursor++, 'X', 1);
      else
        insert_at(field, cursor++, c, alt ? 1 : 0);
      changed = true;
      break;
    }
  }
  set_cursor(state, cursor);
  return changed;
}

}  // namespace

// Length, positions and shortcut are left to longtext_build, which may also reduce the visible
// width set here; so this runs first. te_txtlen counts the terminator: 31 gives 30 columns.
void longtext_init(LONGTEXT_FIELD *field, const TEDINFO *ted) {
  field->font = ted->te_font;
  field->justification = ted->te_just;
  field->colour = ted->te_color;
  field->thickness = ted->te_thickness;
  field->maximum = LONGTEXT_MAX;
  field->visible_width = static_cast<int16_t>(ted->te_txtlen > 0 ? ted->te_txtlen - 1 : 0);
  field->scroll_offset = 0;
}

int longtext_build(LONGTEXT_FIELD *field, const char *tmplt, int length, const char *valid, int shortcut) {
  std::memset(field->input, 0, sizeof field->input);
  field->shortcut_position = -1;
  if (!tmplt) tmplt = "";
  if (!valid) valid = "";
  int valid_length = static_cast<int>(std::strlen(valid));
  int j = 0, k = 0;
  // j counts the positions written and k the validation characters used. They drift apart, because
  // literals use no validation character.
  for (int i = 0; i < length && tmplt[i] && j < LONGTEXT_MAX; ++i) {
    char c = tmplt[i];
    if (c == '_') {
      // An empty validation string accepts anything, as 'X' does.
      field->positions[j] = valid_length ? valid[k] : 'X';
      field->input[j++] = 1;
      // k stops at the last validation character, which then repeats: template "A__-__" with
      // validation "9X" gives the positions "A9X-XX".
      if (k < valid_length - 1) ++k;
    } else if (shortcut && c == '[' && field->shortcut_position < 0) {
      // Only the first '[' is taken; later ones are literals. It uses no position itself, so j is
      // already the index of the next character: "Sa[ve" gives "Save" with the shortcut at 2.
      field->shortcut_position = static_cast<int16_t>(j);
      if (field->visible_width > 0) --field->visible_width;
    } else {
      field->positions[j++] = c;
    }
  }
  field->length = static_cast<int16_t>(j);
  std::memset(field->positions + j, '_', static_cast<size_t>(LONGTEXT_MAX - j));
  field->positions[LONGTEXT_MAX] = '\0';
  return LONGTEXT_MAX;
}

// The reverse of longtext_build: "A9X-XX" gives the template "A__-__" and the validation "9XXX",
// written out in full even if it was built from "9X". Key presses do not update the two output
// strings, so this must run before they are read.
int longtext_commit(LONGTEXT_FIELD *field) {
  int t = 0, v = 0;
  for (int i = 0; i < field->length; ++i) {
    if (field->input[i]) {
      field->valid_out[v++] = field->positions[i];
      field->template_out[t++] = '_';
    } else {
      field->template_out[t++] = field->positions[i];
    }
  }
  field->template_out[t] = '\0';
  field->valid_out[v] = '\0';
  return field->length;
}

int longtext_install(OBJECT *tree, int text_field, int template_field) {
  OBJECT *text = &tree[text_field], *tmpl = &tree[template_field];
  TEDINFO *text_ted = text->ob_spec.tedinfo;
  TEDINFO *template_ted = tmpl->ob_spec.tedinfo;
  // A template field that already has type 19 is refused, since its spec then holds a
  // LONGTEXT_FIELD and not a TEDINFO.
  if ((tmpl->ob_type & 0xFF) == EDIT_LONGTEXT_TYPE || !text_ted || !template_ted) return 0;
  LONGTEXT_FIELD *field = static_cast<LONGTEXT_FIELD *>(mem_calloc(sizeof(LONGTEXT_FIELD)));
  char *buffer = static_cast<char *>(mem_calloc(BUFFER));
  char *places = static_cast<char *>(mem_alloc(BUFFER));
  // All three blocks are obtained before either object is touched, so a failure leaves the tree as
  // it was.
  if (!field || !buffer || !places) {
    mem_free(field);
    mem_free(buffer);
    mem_free(places);
    return 0;
  }
  longtext_init(field, template_ted);
  longtext_build(field, "", 0, "", 0);
  // The field keeps what both objects had, for longtext_remove.
  field->template_ted = template_ted;
  field->text_ptext = text_ted->te_ptext;
  field->text_ptmplt = text_ted->te_ptmplt;
  field->text_txtlen = text_ted->te_txtlen;
  field->text_tmplen = text_ted->te_tmplen;
  field->text_fontid = text_ted->te_fontid;
  // Every place of the new template is an input place, so the text field takes up to 255
  // characters.
  std::memset(places, '_', BUFFER - 1);
  places[BUFFER - 1] = '\0';
  text_ted->te_ptext = buffer;
  text_ted->te_ptmplt = places;
  // The displayed length of the program's own scrolling fields: as wide as it was made.
  text_ted->te_fontid = static_cast<int16_t>(text_ted->te_txtlen - 1);
  // Must follow the line above, which derives the displayed length from the old te_txtlen: 41
  // gives 40 columns.
  text_ted->te_txtlen = text_ted->te_tmplen = BUFFER;
  text_ted->te_fontsize = 0;
  tmpl->ob_type = static_cast<uint16_t>((tmpl->ob_type & 0xFF00) | EDIT_LONGTEXT_TYPE);
  tmpl->ob_spec.index = reinterpret_cast<intptr_t>(field);
  obj_set_longtext_hooks(longtext_draw, longtext_arrows);
  longtext_hooks = LONGTEXT_HOOKS{longtext_edit, longtext_caret, longtext_click};
  return 1;
}

void longtext_remove(OBJECT *tree, int text_field, int template_field) {
  OBJECT *tmpl = &tree[template_field];
  if ((tmpl->ob_type & 0xFF) != EDIT_LONGTEXT_TYPE) return;
  LONGTEXT_FIELD *field = field_of(tmpl);
  // The installed buffers are freed here, so the text and the field's contents must be read before
  // the removal, and te_ptext and te_ptmplt must still be the buffers from longtext_install.
  if (TEDINFO *text_ted = tree[text_field].ob_spec.tedinfo) {
    mem_free(text_ted->te_ptext);
    mem_free(text_ted->te_ptmplt);
    text_ted->te_ptext = field->text_ptext;
    text_ted->te_ptmplt = field->text_ptmplt;
    text_ted->te_txtlen = field->text_txtlen;
    text_ted->te_tmplen = field->text_tmplen;
    text_ted->te_fontid = field->text_fontid;
    text_ted->te_fontsize = 0;
  }
  tmpl->ob_spec.tedinfo = field->template_ted;
  tmpl->ob_type = static_cast<uint16_t>((tmpl->ob_type & 0xFF00) | G_FTEXT);
  // Freed last, because the saved values above are read from it.
  mem_free(field);
}

int longtext_edit(DLG_STATE *state, int object, int mode, EVT_RECORD *event) {
  if (!state || !state->tree || object < 0) return 0;
  LONGTEXT_FIELD *field = field_of(&state->tree[object]);
  if (!field) return 0;
  switch (mode) {
    case EDIT_START: {
      int cursor = state->cursor.column >= 0 ? state->cursor.column : state->cursor.index;
      // A cursor outside the text goes to its end: with a length of 12, both -1 and 20 become 12.
      if (cursor < 0 || cursor >= field->length) cursor = field->length > field->maximum ? 0 : field->length;
      if (cursor > field->maximum) cursor = 0;
      int columns = visible_columns(field);
      // Starting does not scroll, so the cursor is held inside the window instead: in a field of
      // 40 positions and 26 columns at offset 0, a cursor of 40 becomes 26.
      if (field->visible_width > 0 && cursor > field->scroll_offset + columns) cursor = field->scroll_offset + columns;
      set_cursor(state, cursor);
      place_caret(state, object);
      return 1;
    }
    case EDIT_KEY: {
      if (!event) return 0;
      caret_hide(state->ws);
      // No edit object is active while the exit callback and the redraw run; it is entered again
      // once the caret is back.
      state->active_edit = -1;
      int before = visible_columns(field);
      bool changed = key_step(state, field, event, before);
      int now = visible_columns(field);
      int16_t offset = field->scroll_offset;
      // More columns than before means the text has just come to fit without arrows, so it is
      // shown from its start again.
      if (now != before && now > before) field->scroll_offset = 0;
      int cursor = state->cursor.index;
      // The window follows the cursor, which may also stand just behind the last column. Typing a
      // 31st character at the end of a 30 column field leaves 26 columns, and cursor 31 gives
      // offset 5.
      if (field->visible_width > 0) {
        if (cursor < field->scroll_offset)
          field->scroll_offset = static_cast<int16_t>(cursor);
        else if (cursor > field->scroll_offset + now)
          field->scroll_offset = static_cast<int16_t>(cursor - now);
      }
      changed = changed || field->scroll_offset != offset;
      // Called for every key, even one that only moves the cursor, unless in_handler is set.
      if (!state->in_handler) state->exit(state);
      if (changed) redraw(state, object);
      place_caret(state, object);
      state->active_edit = static_cast<int16_t>(object);
      return 1;
    }
    case EDIT_END:
      caret_hide(state->ws);
      // A field left by the cursor shows its start again.
      if (field->scroll_offset != 0) {
        field->scroll_offset = 0;
        obj_dlg_redraw(state, object, 0);
      }
      return 1;
    default: return 0;
  }
}

void longtext_caret(DLG_STATE *state, OBJECT *tree, int object, int column, const char *) {
  if (!state || !state->ws || !tree) return;
  const OBJECT *o = &tree[object];
  LONGTEXT_FIELD *field = field_of(o);
  if (!field) return;
  int16_t x, y;
  objc_offset(tree, static_cast<int16_t>(object), &x, &y);
  int16_t cw, ch;
  vdi_char_cell(nullptr, &cw, &ch);
  int width = field->visible_width > 0 ? field->visible_width * cw : o->ob_width;
  SHOWN shown = shown_of(state->ws, field, x, width);
  // The column counts from the start of the text; one outside the window puts the caret at the
  // nearer edge.
  int at = column - shown.first;
  if (at < 0) at = 0;
  if (at > shown.count) at = shown.count;
  int16_t before = 0, h = 0;
  // Measures the shown characters before the caret: with first 5 and column 12 these are the 7
  // positions 5 to 11.
  vdi_text_extent_n(state->ws, 1, text_height(field), 0, field->positions + shown.first, at, &before, &h);
  if (h <= 0) h = ch;
  caret_set_pos(state->ws, shown.x + before, y + (o->ob_height - h) / 2, cw, h);
  caret_set_shape(state->ws, (field->colour >> 8) & 0x0F);
}

int longtext_click(OBSPEC spec, DLG_STATE *state, EVT_RECORD *event, int *column_offset, int ox, int) {
  LONGTEXT_FIELD *field = reinterpret_cast<LONGTEXT_FIELD *>(spec.index);
  if (!field) return -1;
  if (field->visible_width <= 0) return field->length;
  *column_offset -= field->scroll_offset;
  // The scroll offset is taken off and the two arrow cells are added: scrolling shifts the text
  // left, the left arrow shifts it right. At offset 5 a scrolling field changes the value by -3.
  if (!scrolls(field)) return field->length;
  *column_offset += 2;
  int edit = state ? state->edit_object : -1;
  // Only the field being edited scrolls by its arrows; a click on another one is reported as an
  // ordinary click.
  if (edit >= 0 && field_of(&state->tree[edit]) == field) {
    int16_t cw, ch;
    vdi_char_cell(nullptr, &cw, &ch);
    int cell = (event->x - ox) / (cw > 0 ? cw : 8);
    // The first two and the last two cells are the arrows, matching longtext_arrows: with a width
    // of 30, cells 0 and 1 scroll left and cells from 28 on scroll right.
    uint16_t key = cell < 2 ? EDIT_KEY_SCROLL_LEFT : cell >= field->visible_width - 2 ? EDIT_KEY_SCROLL_RIGHT : 0;
    if (key) {
      // The scroll key travels in a copy, so the caller's event stays as it was, and without
      // character or Shift it cannot be read as another key.
      EVT_RECORD scroll = *event;
      scroll.key = key;
      scroll.character = 0;
      scroll.shift = 0;
      longtext_edit(state, edit, EDIT_KEY, &scroll);
      return -1;
    }
  }
  return field->length;
}

int longtext_draw(WORKSTATION *ws, OBSPEC spec, const GRECT *rect, int selected) {
  LONGTEXT_FIELD *field = reinterpret_cast<LONGTEXT_FIELD *>(spec.index);
  if (!ws || !field) return 0;
  vdi_set_write_mode(ws, 1);
  vdi_clear_rect(ws, rect);
  int colour = (field->colour >> 8) & 15;
  vdi_text_attr_for_object(ws, field->font, colour, 0);
  int16_t cw, ch;
  vdi_char_cell(nullptr, &cw, &ch);
  SHOWN shown = shown_of(ws, field, rect->g_x, rect->g_w);
  int16_t w = 0, h = 0;
  vdi_text_extent_n(ws, 1, text_height(field), 0, field->positions + shown.first, shown.count, &w, &h);
  if (h <= 0) h = ch;
  int y = rect->g_y + (rect->g_h - h) / 2;
  vdi_gtext_n(ws, shown.x, y, field->positions + shown.first, shown.count);
  // Counted from the first position shown: a shortcut at 2 with offset 5 gives -3, which is
  // outside the window and draws no line.
  int underline = field->shortcut_position - shown.first;
  if (field->shortcut_position >= 0 && underline >= 0 && underline < shown.count)
    obj_draw_underline(shown.x, y, colour, field->positions + shown.first, underline);
  // Transparent mode keeps the characters already drawn visible under the dimming.
  vdi_set_write_mode(ws, 2);
  for (int i = 0; i < shown.count; ++i) {
    if (!field->input[shown.first + i]) continue;
    // The cell's place is measured from the text before it, so it also fits characters of unequal
    // width.
    int x = shown.x + vdi_text_width_n(ws, field->positions + shown.first, i);
    GRECT cell = {static_cast<int16_t>(x), static_cast<int16_t>(y), cw, h};
    vdi_dim_rect(ws, &cell);
  }
  // Inverted last, so that the text and the dimmed cells are turned over together.
  if (selected) vdi_invert_rect(ws, rect);
  vdi_set_write_mode(ws, 1);
  return 0;
}

void longtext_arrows(OBSPEC spec, int x, int y, void (*arrow_box)(int, int, const OBJECT *), const OBJECT *left,
                     const OBJECT *right) {
  LONGTEXT_FIELD *field = reinterpret_cast<LONGTEXT_FIELD *>(spec.index);
  // A field with a shortcut letter gets no arrows, even when its text is too long.
  if (!field || !scrolls(field) || field->shortcut_position >= 0) return;
  int16_t cw, ch;
  vdi_char_cell(nullptr, &cw, &ch);
  // With 30 columns of 8 pixels the right arrow starts 224 pixels from x, at the cell where
  // longtext_click begins to scroll right.
  arrow_box(x + (field->visible_width - 2) * cw, y, right);
  arrow_box(x, y, left);
}
