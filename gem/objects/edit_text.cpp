// Displayed strings and character validation of editable fields.
#include "gem/objects/edit_text.h"

#include <cstring>

#include "resource/look.h"
#include "support/mem.h"
#include "support/str.h"

namespace {

// Builds the string a formatted field shows, judges typed characters against the field's
// validation string and removes characters for the Delete key. Formatting and validation share one
// rule: the last validation character serves the positions beyond the string's end. Formatting
// changes the caller's cursor and text only when set_cursor and a cursor are given, so a call that
// merely draws passes 0. The hook below stays set between calls and answers for the validation
// characters that the built-in table does not list.
EDIT_VALIDATE_HOOK validate_hook = nullptr;

// The size counts the terminator: size 5 admits 4 characters. The whole string is measured first,
// so it must be terminated even when a size is given.
size_t bounded_length(const char *s, int size) {
  size_t n = std::strlen(s);
  if (size > 0 && n > static_cast<size_t>(size - 1)) n = static_cast<size_t>(size - 1);
  return n;
}

// The validation character of a text position: the one at the position, the last one past the
// end of the string.
char valid_char_at(const char *valid, size_t length, size_t index) {
  if (length == 0) return 0;
  return valid[index < length ? index : length - 1];
}

bool is_digit(int c) { return c >= '0' && c <= '9'; }
// strchr also finds the terminator, so without the test of c a zero character would belong to
// every set.
bool one_of(int c, const char *set) { return c && std::strchr(set, c) != nullptr; }

}  // namespace

char *edit_format_text(EDIT_CURSOR *cursor, const char *tmplt, int template_size, char *text, int text_size,
                       const char *valid, int set_cursor, int fill, int column_limit) {
  if (!tmplt) tmplt = "";
  static char no_text[1] = "";
  if (!text) text = no_text;
  size_t template_length = bounded_length(tmplt, template_size);
  size_t valid_length = valid ? std::strlen(valid) : 0;
  size_t text_length = bounded_length(text, text_size);
  // '@' stands for an empty field, unless the field's first position takes '@' itself.
  if (text[0] == '@' && !(valid && valid[0] == '@')) text_length = 0;

  // Each template character yields at most one output character, so the template's length plus the
  // terminator is enough.
  char *out = static_cast<char *>(mem_alloc(static_cast<int32_t>(template_length + 1)));
  if (!out) return nullptr;
  size_t n = 0;         // characters written
  size_t placed = 0;    // text characters placed
  size_t position = 0;  // '_' positions passed
  bool stopped = false;
  int16_t index = 0, column = 0;
  for (size_t i = 0; i < template_length; ++i) {
    char t = tmplt[i];
    if (t != '_') {
      out[n++] = t;
      continue;
    }
    // The first '_' without text left, or at the column limit, fixes the cursor. Template "__.__"
    // with text "12" and a high limit stops at the third '_': index 2, column 3, behind the point.
    if (!stopped && (placed == text_length || static_cast<long>(n) >= column_limit)) {
      stopped = true;
      index = static_cast<int16_t>(placed);
      column = static_cast<int16_t>(n);
    }
    if (placed < text_length) {
      out[n++] = valid_char_at(valid, valid_length, position) == '*' ? '*' : text[placed];
      ++placed;
    } else if (fill) {
      // With a fill of 0 the position vanishes and later template characters move left: "__.__"
      // with text "1" gives "1.".
      out[n++] = static_cast<char>(fill);
    }
    ++position;
  }
  out[n] = '\0';
  if (set_cursor && cursor) {
    // No '_' stopped the cursor, so it goes to the end of the display. Template "__" with text
    // "123" gives index 2 and column 2, and the text is then cut to "12".
    if (!stopped) {
      index = static_cast<int16_t>(placed);
      column = static_cast<int16_t>(n);
    }
    cursor->index = index;
    cursor->column = column;
    cursor->length = static_cast<int16_t>(n);
    // What the template has no room for is no longer part of the field.
    if (text != no_text && text[placed]) text[placed] = '\0';
  }
  return out;
}

int edit_is_name_char(int c) {
  // A character from 0x80 up may arrive as a negative int; the mask brings it back into 0x80 to
  // 0xFF.
  c &= 0xFF;
  return chr_is_alnum(c) || c == '.' || c == '_' || c >= 0x80;
}

int edit_validate(void *state, const char *valid, int index, int *c) {
  size_t length = valid ? std::strlen(valid) : 0;
  // A field without validation takes what is typed.
  if (length == 0) return 1;
  if (index < 0) index = 0;
  size_t at = static_cast<size_t>(index) < length ? static_cast<size_t>(index) : length - 1;
  char v = valid[at];
  // at is below the length, so this reads the terminator at worst. Only '+' and '-' look at it.
  char next = valid[at + 1];
  int ch = *c & 0xFF;
  // Under 'A' and 'N', look 1 accepts a small letter and turns it into a capital but refuses a
  // space; the other looks do the reverse.
  bool own = look_current.look_id == LOOK_OWN;
  switch (v) {
    case '9': return is_digit(ch);
    case 'A':
      if (own) {
        if (!chr_is_alpha(ch)) return 0;
        *c = char_upper(ch);
        return 1;
      }
      return chr_is_upper(ch) || ch == ' ';
    case 'a':
      if (own) return edit_is_name_char(ch) && !is_digit(ch) && ch != '.';
      return chr_is_alpha(ch) || ch == ' ';
    case 'N':
      if (own) {
        if (!chr_is_alnum(ch)) return 0;
        *c = char_upper(ch);
        return 1;
      }
      return chr_is_upper(ch) || is_digit(ch) || ch == ' ';
    case 'n':
      if (own) return edit_is_name_char(ch);
      return chr_is_alnum(ch) || ch == ' ';
    case 'F': return edit_is_name_char(ch) || one_of(ch, "?*:");
    case 'P': return edit_is_name_char(ch) || one_of(ch, "*,:?\\/");
    case 'Q': return edit_is_name_char(ch) || one_of(ch, "*:?\\/");
    case 'p': return edit_is_name_char(ch) || one_of(ch, ":\\/");
    case 'f':
      // A Linux file name: every character but the separator.
      return ch != '/' && ch != 0;
    case 'g': return edit_is_name_char(ch);
    case 'X':
    case '*':
    case '@': return 1;
    case 'x': *c = char_upper(ch); return 1;
    case '8': return is_digit(ch) || ch == '.' || ch == ',';
    case '.': return is_digit(ch) || ch == '.';
    // An '8' behind the sign also admits the decimal separators here: with "+8" the first position
    // takes '.' and ',', with "+9" it does not.
    case '+': return is_digit(ch) || ch == '+' || (next == '8' && (ch == '.' || ch == ','));
    case '-': return is_digit(ch) || ch == '+' || ch == '-' || (next == '8' && (ch == '.' || ch == ','));
    default: return validate_hook ? validate_hook(state, v, c) : 0;
  }
}

EDIT_VALIDATE_HOOK edit_set_validate_hook(EDIT_VALIDATE_HOOK hook) {
  EDIT_VALIDATE_HOOK previous = validate_hook;
  validate_hook = hook;
  return previous;
}

// With te_fontid 20 in look 1, a text of 20 characters shows 20 and one of 25 shows 16. The final
// test catches small values: te_fontid 3 with a longer text would give -1.
int edit_visible_width(const TEDINFO *ted, int look_id, int text_length) {
  int width = ted->te_txtlen - 1;
  if (look_id == LOOK_OWN && ted->te_fontid != 0) {
    width = ted->te_fontid;
    if (text_length > ted->te_fontid) width = ted->te_fontid - 4;
  }
  return width < 0 ? 0 : width;
}

int edit_delete_char(char *text, int index, int txtlen) {
  if (!text || index < 0 || index >= txtlen - 1) return 0;
  if (static_cast<size_t>(index) >= std::strlen(text)) return 0;
  // The length counted from index equals the characters behind it plus the terminator: for "abcd"
  // and index 1 it is 3, which moves "cd" and its end. The ranges overlap, hence memmove.
  std::memmove(text + index, text + index + 1, std::strlen(text + index));
  return 1;
}
