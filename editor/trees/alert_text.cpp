// Reading an alert string into the editor's form and building it back.
#include "editor/trees/alert_text.h"

#include <cstring>

#include "support/mem.h"
#include "support/str.h"

namespace {

// The characters the alert grammar reads after a backslash as themselves.
bool is_escaped(char c) { return c == '[' || c == ']' || c == '\\' || c == '|'; }

// Fields of one group (lines or buttons) into count slots of the given size, from *cursor; the
// fields after the last slot are read and dropped, so that the cursor stands at the group's end.
void parse_group(char *slots, int count, int size, const char **cursor) {
  int n = 0;
  for (; n < count; n++)
    if (alert_parse_field(slots + n * size, size, cursor) < 0) break;
  for (int rest = n; rest < count; rest++) slots[rest * size] = 0;
  if (n == count) {
    char dropped[2];
    while (alert_parse_field(dropped, sizeof dropped, cursor) >= 0) {
    }
  }
  // A single blank at the end stands for an empty field: the builder writes empty fields so.
  for (int i = count - 1; i >= 0; i--) {
    char *slot = slots + i * size;
    if (slot[0] == ' ' && slot[1] == 0)
      slot[0] = 0;
    else if (slot[0] && slot[0] != ' ')
      break;
  }
}

// Steps over up to count characters, never past the end.
void skip(const char **cursor, int count) {
  while (count-- > 0 && **cursor) ++*cursor;
}

void parse_variant(ALERT_TEXT *form, int language, const char *text) {
  const char *open = std::strchr(text, '[');
  int icon = 0;
  if (open && open[1]) {
    char c = open[1];
    icon = c < '0' ? 0 : c > '9' ? 9 : c - '0';
  }
  form->icon = static_cast<int16_t>(icon);
  // The lines begin after "[n][", the buttons after the "][" that ends the lines.
  const char *cursor = text;
  skip(&cursor, 4);
  parse_group(&form->lines[language][0][0], ALERT_LINES, ALERT_LINE_MAX + 1, &cursor);
  skip(&cursor, 2);
  parse_group(&form->buttons[language][0][0], ALERT_BUTTONS, ALERT_BUTTON_MAX + 1, &cursor);
}

// Appends text to the buffer at *at with a backslash before each special character; the
// buffer is never overrun and always terminated.
void put(char *buffer, size_t size, size_t *at, const char *text, bool escape) {
  for (const char *p = text; *p; p++) {
    if (escape && is_escaped(*p) && *at + 1 < size) buffer[(*at)++] = '\\';
    if (*at + 1 < size) buffer[(*at)++] = *p;
  }
  buffer[*at] = 0;
}

// The fields of one group up to the last filled one, joined by '|', an empty one before it as a
// blank; a group without a filled field is a blank.
void put_group(char *buffer, size_t size, size_t *at, const char *slots, int count, int slot_size) {
  int last = -1;
  for (int i = 0; i < count; i++)
    if (slots[i * slot_size]) last = i;
  if (last < 0) {
    put(buffer, size, at, " ", false);
    return;
  }
  for (int i = 0; i <= last; i++) {
    if (i > 0) put(buffer, size, at, "|", false);
    const char *slot = slots + i * slot_size;
    put(buffer, size, at, slot[0] ? slot : " ", true);
  }
}

bool group_empty(const char *slots, int count, int slot_size) {
  for (int i = 0; i < count; i++)
    if (slots[i * slot_size]) return false;
  return true;
}

}  // namespace

int alert_parse_field(char *destination, int capacity, const char **cursor) {
  const char *p = *cursor;
  if (*p == ']' || *p == 0) return -1;
  int n = 0;
  while (*p && *p != '|' && *p != ']') {
    char c = *p++;
    if (c == '\\' && is_escaped(*p)) c = *p++;
    if (n < capacity - 1) destination[n++] = c;
  }
  if (*p == '|') p++;
  if (capacity > 0) destination[n] = 0;
  *cursor = p;
  return n;
}

void alert_parse(ALERT_TEXT *form, const char *text) {
  std::memset(form, 0, sizeof *form);
  if (!text) return;
  char *copy = str_dup(text);
  if (!copy) return;
  LANG_PARTS parts;
  lang_split(&parts, copy);
  for (int language = 0; language < LANG_VARIANTS; language++) parse_variant(form, language, parts.part[language].text);
  mem_free(copy);
}

void alert_build(char *buffer, size_t size, const ALERT_TEXT *form, int language) {
  if (size == 0) return;
  buffer[0] = 0;
  if (language < 0 || language >= LANG_VARIANTS) language = 0;
  const char *lines = &form->lines[language][0][0];
  const char *buttons = &form->buttons[language][0][0];
  if (group_empty(lines, ALERT_LINES, ALERT_LINE_MAX + 1) && group_empty(buttons, ALERT_BUTTONS, ALERT_BUTTON_MAX + 1))
    return;
  int icon = form->icon < 0 ? 0 : form->icon > 9 ? 9 : form->icon;
  char head[5] = {'[', static_cast<char>('0' + icon), ']', '[', 0};
  size_t at = 0;
  put(buffer, size, &at, head, false);
  put_group(buffer, size, &at, lines, ALERT_LINES, ALERT_LINE_MAX + 1);
  put(buffer, size, &at, "][", false);
  put_group(buffer, size, &at, buttons, ALERT_BUTTONS, ALERT_BUTTON_MAX + 1);
  put(buffer, size, &at, "]", false);
}
