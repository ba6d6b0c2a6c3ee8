// Typing into the formatted-text fields of a running dialog: the cursor moves by text index and
// its column follows the template's '_' positions; characters are checked against the
// validation string, cut, copied and pasted through the clipboard; the long fields of look 1
// scroll a window of te_fontid cells over their text.
#include "gem/dialog/edit_field.h"

#include <cstring>

#include "gem/objects/obj_spec.h"
#include "gem/vdi/edit_caret.h"
#include "gem/vdi/font_table.h"
#include "gem/vdi/vdi_text.h"
#include "gem/vdi/workstation.h"
#include "gem/window/clipboard.h"
#include "gem/window/win_record.h"
#include "resource/spec.h"
#include "support/lang.h"
#include "support/mem.h"

// Edits a text buffer in place, one key at a time. edit_step is the entry: it builds a Field from
// the object on each call, then places the caret, handles a key or ends the editing. What lasts
// between calls is the cursor in the dialog state, whose index counts text characters and whose
// column counts template positions, and te_fontsize, the first visible column of a scrolling
// field. Pasting feeds its characters back through edit_step, so key handling can be nested. Long
// text objects are passed to longtext_hooks instead.
LONGTEXT_HOOKS longtext_hooks = {nullptr, nullptr, nullptr};

namespace {

// A field being edited: its record and the template variant of the dialog's language.
struct Field {
  OBJECT *object = nullptr;
  TEDINFO *ted = nullptr;
  char *tmpl = nullptr;  // a copy; freed with the field
  bool scrolling = false;
  int limit = 0;  // characters the text can hold

  // The field owns tmpl, so it must be passed by reference: a copy would free the same memory
  // twice.
  ~Field() { mem_free(tmpl); }
  int text_length() const { return static_cast<int>(std::strlen(ted->te_ptext)); }
  int visible() const { return edit_visible_width(ted, LOOK_OWN, text_length()); }
  bool arrows() const { return scrolling && text_length() > ted->te_fontid; }
  // How far right of te_fontsize the caret's column may stand: on a visible character while
  // the arrows show, where the caret would otherwise stand on the right arrow.
  int span() const {
    int v = visible();
    return arrows() && v > 0 ? v - 1 : v;
  }
};

bool is_formatted(const OBJECT *o) {
  int type = o->ob_type & 0xFF;
  return type == G_FTEXT || type == G_FBOXTEXT;
}

// Takes the dialog's look and, for a non-modal window, places the root where its work area
// shows it; false when the object is no formatted text with a text buffer.
bool open_field(DLG_STATE *state, int object, Field *field) {
  obj_look_set(&state->look);
  if (state->window) {
    OBJECT *root = &state->tree[0];
    // The caret's position is computed from the root, so the root has to match the window's
    // present scroll position first.
    root->ob_x = static_cast<int16_t>(state->window->ws->draw_rect.g_x - state->window->scroll_x);
    root->ob_y = static_cast<int16_t>(state->window->ws->draw_rect.g_y - state->window->scroll_y);
  }
  OBJECT *o = &state->tree[object];
  if (!is_formatted(o)) return false;
  TEDINFO *ted = obj_spec(o).tedinfo;
  if (!ted || !ted->te_ptext || ted->te_txtlen < 1) return false;
  field->object = o;
  field->ted = ted;
  field->tmpl = lang_pick_dup(ted->te_ptmplt ? ted->te_ptmplt : "", static_cast<int>(state->look.language));
  if (!field->tmpl) return false;
  field->scrolling = state->look.look_id == LOOK_OWN && ted->te_fontid != 0;
  // The text never holds more than the template shows.
  int places = 0;
  // The smaller of buffer and template wins. "__.__.____" has 8 places, so a te_txtlen of 11 gives
  // a limit of 8, while a te_txtlen of 5 gives 4, as one byte is for the terminator.
  for (const char *p = field->tmpl; *p; ++p) places += *p == '_';
  field->limit = ted->te_txtlen - 1 < places ? ted->te_txtlen - 1 : places;
  // A scrolling field may hold more than its template shows, so just the buffer counts.
  if (field->scrolling) field->limit = ted->te_txtlen - 1;
  if (field->limit < 0) field->limit = 0;
  return true;
}

// The display column of text index i: the i-th '_' of the template, or its end.
int column_of(const char *tmpl, int index) {
  // In "__.__" index 2 gives column 3, behind the point, and index 4 gives 5, the end.
  int n = 0;
  for (int i = 0; tmpl[i]; ++i)
    if (tmpl[i] == '_' && n++ == index) return i;
  return static_cast<int>(std::strlen(tmpl));
}

// The caret's column stays in the window of a scrolling field.
void keep_visible(Field &field, int column) {
  if (!field.scrolling) return;
  int span = field.span();
  int16_t &first = field.ted->te_fontsize;
  // Both directions put the caret at the right end of the view. With span 9 and first 0, column 12
  // gives first 3; with first 8, column 5 gives -4, which becomes 0.
  if (column < first || column > first + span) {
    int start = column - span;
    first = static_cast<int16_t>(start < 0 ? 0 : start);
  }
}

// Index and column are set together, as each is used without checking it against the other.
void set_index(DLG_STATE *state, const Field &field, int index) {
  state->cursor.index = static_cast<int16_t>(index);
  state->cursor.column = static_cast<int16_t>(column_of(field.tmpl, index));
}

// The caller frees the result. With set_cursor the dialog's cursor is passed along, and EDIT_START
// reads its column after the call.
char *display_of(DLG_STATE *state, const Field &field, int set_cursor, int column) {
  TEDINFO *ted = field.ted;
  return edit_format_text(set_cursor ? &state->cursor : nullptr, field.tmpl, 0, ted->te_ptext, ted->te_txtlen,
                          ted->te_pvalid, set_cursor, '_', column);
}

// Callers set active_edit to -1 first; otherwise obj_dlg_redraw would end the editing of this very
// field.
void redraw_field(DLG_STATE *state, int object) {
  OBJECT *o = &state->tree[object];
  if (o->ob_state & OS_SELECTED)
    dlg_change_obj(state, object, 0, o->ob_state, 1);
  else
    obj_dlg_redraw(state, object, 0);
}

void copy_to_clipboard(DLG_STATE *state, const char *text) {
  CLIP_XFER *transfer = clip_open_write(state->ws, CLIP_TEXT, 0);
  if (!transfer) return;
  size_t n = std::strlen(text);
  // Room for the text and a line feed; n + 1 bytes are passed on, without a terminator. The
  // transfer is committed even if this allocation fails.
  char *line = static_cast<char *>(mem_alloc(static_cast<int32_t>(n + 2)));
  if (line) {
    std::memcpy(line, text, n);
    line[n] = '\n';
    clip_append(transfer, line, static_cast<uint32_t>(n + 1));
    mem_free(line);
  }
  clip_commit(transfer);
}

struct PasteRun {
  DLG_STATE *state;
  int result;
};

void paste_reader(const char *data, uint32_t n, void *user) {
  PasteRun *run = static_cast<PasteRun *>(user);
  run->result = edit_paste_text(run->state, data, static_cast<int>(n));
}

// Typing character c at the cursor; 1 when the key counts as used, *changed when the text
// changed.
int type_char(DLG_STATE *state, Field &field, int c, bool *changed) {
  // Tries three cases in order: a full field, a template separator, an ordinary insertion. The
  // last one can refuse the key and return 0.
  char *text = field.ted->te_ptext;
  int index = state->cursor.index;
  int length = field.text_length();
  if (index > length) index = length;
  if (index >= field.limit) {
    // A full field: the typed character takes the place of the last one.
    int ch = c;
    // The character is checked against the rule of the place it overwrites. The cursor stays at
    // the end, and the key counts as used even when refused.
    if (index > 0 && edit_validate(state, field.ted->te_pvalid, index - 1, &ch)) {
      text[index - 1] = static_cast<char>(ch);
      *changed = true;
    }
    return 1;
  }
  int column = column_of(field.tmpl, index);
  // '_' is left out because it marks a place in the template and would be found there as if it
  // were a separator.
  if (c != '_' && column < static_cast<int>(std::strlen(field.tmpl))) {
    const char *sep = std::strchr(field.tmpl + column, c);
    if (sep) {
      // A separator of the template: jump behind it, blanks in the places passed.
      int passed = 0;
      // With "__.__.____" and the cursor at index 1, a point is found at column 2 with one place
      // passed: text[1] becomes a blank and the cursor goes to index 2, column 3.
      for (const char *p = field.tmpl + column; p < sep; ++p) passed += *p == '_';
      int target = index + passed;
      if (target > field.limit) target = field.limit;
      for (int i = index; i < target; ++i) text[i] = ' ';
      // Text that stood behind the target is cut off.
      text[target] = '\0';
      set_index(state, field, target);
      *changed = true;
      return 1;
    }
  }
  int ch = c;
  // edit_validate gets the address of ch and may change it, so ch is stored and not c.
  if (!edit_validate(state, field.ted->te_pvalid, index, &ch)) return 0;
  // With limit 4, typing X at index 1 of "abcd" moves just "bc" and gives "aXbc". Without the
  // shortening, the terminator would be written past the limit.
  if (length >= field.limit) length = field.limit - 1;  // the last character falls off
  std::memmove(text + index + 1, text + index, static_cast<size_t>(length - index));
  text[index] = static_cast<char>(ch);
  text[length + 1] = '\0';
  set_index(state, field, index + 1);
  *changed = true;
  return 1;
}

void move_left(DLG_STATE *state, const Field &field, bool to_start) {
  int index = state->cursor.index;
  set_index(state, field, to_start ? 0 : (index > 0 ? index - 1 : 0));
}

void move_right(DLG_STATE *state, const Field &field, bool to_end) {
  int index = state->cursor.index, length = field.text_length();
  if (to_end)
    index = length;
  else if (index < length)
    ++index;
  set_index(state, field, index);
}

// Hides the caret, applies the key, corrects the scroll position, calls the exit callback, redraws
// if needed and places the caret again. The later steps rely on the text being final.
int key_step(DLG_STATE *state, int object, Field &field, EVT_RECORD *event) {
  caret_hide(state->ws);
  // While this is -1, a redraw of the object does not run EDIT_END on it.
  state->active_edit = -1;
  TEDINFO *ted = field.ted;
  char *text = ted->te_ptext;
  // Measured before the key changes the text, for the comparison further down.
  int before_width = field.visible();
  bool changed = false;
  bool shift = event->shift & EVT_SHIFT;
  int used = 1;
  // A cursor left from another field never points past this field's text.
  if (state->cursor.index > field.text_length() || state->cursor.index < 0)
    set_index(state, field, state->cursor.index < 0 ? 0 : field.text_length());
  int index = state->cursor.index;
  switch (event->key) {
    case EDIT_KEY_BACKSPACE:
      if (index > 0 && index <= field.text_length()) {
        // The count includes the terminator, so the string stays closed.
        std::memmove(text + index - 1, text + index, std::strlen(text + index) + 1);
        set_index(state, field, index - 1);
        changed = true;
      }
      break;
    case EDIT_KEY_DELETE: changed = edit_delete_char(text, index, ted->te_txtlen) != 0; break;
    // There is no selection: cutting copies the whole text and then clears it as Esc does.
    case EDIT_KEY_CUT: copy_to_clipboard(state, text); [[fallthrough]];
    case EDIT_KEY_ESC:
      // An empty field that is not scrolled has nothing to redraw.
      changed = text[0] != '\0' || ted->te_fontsize != 0;
      text[0] = '\0';
      if (field.scrolling) ted->te_fontsize = 0;
      set_index(state, field, 0);
      break;
    case EDIT_KEY_COPY: copy_to_clipboard(state, text); break;
    case EDIT_KEY_PASTE: {
      // The characters arrive through nested edit_step calls, which work on the same buffer with a
      // Field of their own. The paste redraws by itself, so changed is left alone.
      PasteRun run = {state, 0};
      clip_commit(clip_read(state->ws, CLIP_TEXT, paste_reader, &run));
      break;
    }
    case EDIT_KEY_LEFT: move_left(state, field, shift); break;
    case EDIT_KEY_RIGHT: move_right(state, field, shift); break;
    case EDIT_KEY_SHIFT_LEFT: move_left(state, field, true); break;
    case EDIT_KEY_SHIFT_RIGHT: move_right(state, field, true); break;
    case EDIT_KEY_SCROLL_LEFT:
      if (field.scrolling && ted->te_fontsize > 0) {
        --ted->te_fontsize;
        // Scrolling moves the view; the caret follows just when it would fall off the right end.
        if (state->cursor.column > ted->te_fontsize + field.span()) move_left(state, field, false);
        changed = true;
      } else {
        move_left(state, field, false);
      }
      break;
    case EDIT_KEY_SCROLL_RIGHT:
      // cursor.length is the display length stored after the previous placing. At the end of the
      // text the key acts as a plain move to the right.
      if (field.scrolling && ted->te_fontsize < state->cursor.length - field.visible() && text[index]) {
        ++ted->te_fontsize;
        if (state->cursor.column < ted->te_fontsize) move_right(state, field, false);
        changed = true;
      } else {
        move_right(state, field, false);
      }
      break;
    case EDIT_KEY_INSERT:
      if (state->look.look_id == LOOK_OWN) {
        int c = 0;
        if (edit_pick_char(&c, event->mouse_x, event->mouse_y) && c) type_char(state, field, c, &changed);
      }
      break;
    default: {
      int c = event->key & 0xFF;
      // A key without a character code in its low byte is reported as unused.
      used = c ? type_char(state, field, c, &changed) : 0;
      break;
    }
  }
  if (field.scrolling) {
    int16_t first = ted->te_fontsize;
    // If the view became wider than before the key, it starts again at column 0, and keep_visible
    // then scrolls as far as the caret needs.
    if (field.visible() > before_width) ted->te_fontsize = 0;
    keep_visible(field, state->cursor.column);
    if (ted->te_fontsize != first) changed = true;
  }
  // Called after each key, changed or not, but not from within a handler. It comes before the
  // redraw, so what it alters in the object is drawn too.
  if (!state->in_handler) state->exit(state);
  state->active_edit = -1;  // a paste made it active again
  // The caret word is 1 during a paste, which holds back a redraw for each character;
  // edit_paste_text draws once at the end.
  if (changed && caret_get_word(state->ws) == 0) redraw_field(state, object);
  char *display = display_of(state, field, 0, 0);
  if (display) {
    state->cursor.length = static_cast<int16_t>(std::strlen(display));
    edit_place_caret(state, state->tree, object, state->cursor.column, display);
    mem_free(display);
  }
  caret_show(state->ws, 4);
  state->active_edit = static_cast<int16_t>(object);
  return used;
}

}  // namespace

// Returns 0 for an object that cannot be edited, a null event in key mode or an unknown mode.
int edit_step(DLG_STATE *state, int object, int mode, EVT_RECORD *event) {
  if (!state || !state->tree || object < 0) return 0;
  if ((state->tree[object].ob_type & 0xFF) == EDIT_LONGTEXT_TYPE)
    return longtext_hooks.edit ? longtext_hooks.edit(state, object, mode, event) : 0;
  Field field;
  if (!open_field(state, object, &field)) return 0;
  TEDINFO *ted = field.ted;
  switch (mode) {
    case EDIT_START: {
      // A negative column means the end of the template; te_tmplen counts the terminator, so
      // "__.__" with 6 gives column 5.
      int column = state->cursor.column < 0 ? ted->te_tmplen - 1 : state->cursor.column;
      char *display = display_of(state, field, 1, column);
      if (!display) return 0;
      if (field.scrolling) {
        int16_t first = ted->te_fontsize;
        keep_visible(field, state->cursor.column);
        if (ted->te_fontsize != first) obj_dlg_redraw(state, object, 0);
      }
      edit_place_caret(state, state->tree, object, state->cursor.column, display);
      mem_free(display);
      caret_show(state->ws, 4);
      return 1;
    }
    case EDIT_KEY: return event ? key_step(state, object, field, event) : 0;
    case EDIT_END: {
      caret_hide(state->ws);
      if (field.scrolling) {
        int rest = 0;
        if (ted->te_just == 1) {
          // A right-aligned field comes to rest showing the end of its text: 30 characters in a
          // view of 20 start at column 10. The others go back to column 0.
          rest = field.text_length() - field.visible();
          if (rest < 0) rest = 0;
        }
        if (ted->te_fontsize != rest) {
          // Stored before the redraw on purpose. If the object is still the active edit,
          // obj_dlg_redraw calls EDIT_END again, and that nested call stops because the value
          // already matches.
          ted->te_fontsize = static_cast<int16_t>(rest);
          obj_dlg_redraw(state, object, 0);
        }
      }
      return 1;
    }
    default: return 0;
  }
}

// Turns a display column into a pixel position by measuring the visible text as it is drawn, so
// scroll offset and alignment must match the drawing.
void edit_place_caret(DLG_STATE *state, OBJECT *tree, int object, int column, const char *display) {
  if (!state || !tree || object < 0 || !display) return;
  OBJECT *o = &tree[object];
  if ((o->ob_type & 0xFF) == EDIT_LONGTEXT_TYPE) {
    if (longtext_hooks.caret) longtext_hooks.caret(state, tree, object, column, display);
    return;
  }
  TEDINFO *ted = is_formatted(o) ? obj_spec(o).tedinfo : nullptr;
  if (!ted || !state->ws) return;
  int16_t cw, ch;
  vdi_char_cell(nullptr, &cw, &ch);
  int height = ted->te_font == 5 ? 50 : vdi_std_font_height();
  int16_t x, y;
  objc_offset(tree, static_cast<int16_t>(object), &x, &y);
  const char *shown = display;
  int length = static_cast<int>(std::strlen(display));
  bool arrows = false;
  if (state->look.look_id == LOOK_OWN && ted->te_fontid != 0) {
    int first = ted->te_fontsize < 0 ? 0 : ted->te_fontsize;
    // Keeps the pointer below inside the string when the stored offset is longer than the text.
    if (first > length) first = length;
    shown += first;
    // From here column counts from the left end of the view: column 12 with first 3 becomes 9.
    column -= first;
    int text_length = ted->te_ptext ? static_cast<int>(std::strlen(ted->te_ptext)) : 0;
    arrows = text_length > ted->te_fontid;
    int visible = edit_visible_width(ted, LOOK_OWN, text_length);
    length = static_cast<int>(std::strlen(shown));
    if (length > visible) length = visible;
  }
  if (column < 0) column = 0;
  if (column > length) column = length;
  int16_t width, text_h;
  vdi_text_extent_n(state->ws, 1, height, 0, shown, length, &width, &text_h);
  if (text_h <= 0) text_h = height == 50 ? font_base_of(50).cell_h : ch;
  // With arrows showing, the text starts two cells in and the alignment is not applied. Otherwise
  // centring puts a text 80 wide in an object of 200 at offset 60.
  if (arrows) {
    x = static_cast<int16_t>(x + 2 * cw);
  } else if (ted->te_just == 2) {
    x = static_cast<int16_t>(x + (o->ob_width - width) / 2);
  } else if (ted->te_just == 1) {
    x = static_cast<int16_t>(x + o->ob_width - width);
  }
  y = static_cast<int16_t>(y + (o->ob_height - text_h) / 2);
  int16_t before = 0, unused;
  // The caret stands behind the characters before it, so their measured width is its offset; at
  // column 0 it stays 0.
  if (column > 0) vdi_text_extent_n(state->ws, 1, height, 0, shown, column, &before, &unused);
  caret_set_pos(state->ws, x + before, y, cw, text_h);
  // Bits 8 to 11 of te_color hold the text colour.
  caret_set_shape(state->ws, (ted->te_color >> 8) & 0x0F);
}

// Types the text into the edit object as if by keys, so validation and separators apply. Returns 1
// when the whole length was consumed; a line end or a full buffer before that gives 0.
int edit_paste_text(DLG_STATE *state, const char *text, int length) {
  if (!state || state->edit_object <= 0 || !text) return 0;
  int object = state->edit_object;
  OBJECT *o = &state->tree[object];
  TEDINFO *ted = is_formatted(o) ? obj_spec(o).tedinfo : nullptr;
  if (!ted || !ted->te_ptext) return 0;
  caret_hide(state->ws);
  caret_set_word(state->ws, 1);
  int typed = 0;
  // typed counts the characters offered, including those that validation refuses.
  while (typed < length && text[typed] && text[typed] != '\n' && text[typed] != '\r' &&
         state->cursor.index < ted->te_txtlen - 1) {
    EVT_RECORD event = {};
    // The cast keeps characters from 0x80 up from being sign-extended into other key codes.
    event.key = static_cast<uint8_t>(text[typed]);
    event.character = static_cast<uint8_t>(text[typed]);
    edit_step(state, object, EDIT_KEY, &event);
    ++typed;
  }
  caret_set_word(state->ws, 0);
  // The field stays the active edit: the redraw is no end of its editing.
  int active = state->active_edit;
  state->active_edit = -1;
  obj_dlg_redraw(state, object, 0);
  state->active_edit = static_cast<int16_t>(active);
  caret_show(state->ws, 4);
  return typed == length;
}
