// The form test of GEM alert strings, and the escapes of the texts put into them.
#include "support/alert_form.h"

#include <cstring>

#include "support/mem.h"
#include "support/str.h"

int alert_is_alert_string(const char *text) {
  if (!text || text[0] != '[' || static_cast<unsigned char>(text[1]) < '0') return 0;
  if (text[2] != ']' || text[3] != '[') return 0;
  const char *between = std::strstr(text + 4, "][");
  if (!between) return 0;
  // The closing ']' of the button group is the last character of the text.
  size_t len = std::strlen(text);
  return text + len - 1 > between + 1 && text[len - 1] == ']';
}

namespace {
int needs_escape(char c) { return c == '\\' || c == '|' || c == '[' || c == ']'; }
}  // namespace

char *alert_escape_arg(const char *text, size_t room) {
  if (!text) text = "";
  size_t n = 0;
  for (const char *p = text; *p; p++) n += needs_escape(*p) ? 2 : 1;
  if (n > room) n = room;
  char *copy = static_cast<char *>(mem_alloc(n + 1));
  if (!copy) return nullptr;
  size_t used = 0;
  for (const char *p = text; *p; p++) {
    size_t width = needs_escape(*p) ? 2 : 1;
    if (used + width > n) break;
    if (width == 2) copy[used++] = '\\';
    copy[used++] = *p;
  }
  copy[used] = 0;
  return copy;
}

char *alert_escape_name(const char *name, size_t room) {
  if (!name) name = "";
  // The Atari text is never longer than the UTF-8 one.
  size_t size = std::strlen(name) + 1;
  char *shown = static_cast<char *>(mem_alloc(static_cast<int32_t>(size)));
  if (!shown) return nullptr;
  str_from_utf8(shown, size, name);
  char *escaped = alert_escape_arg(shown, room);
  mem_free(shown);
  return escaped;
}

size_t alert_arg_room(const char *format, int count) {
  size_t fixed = format ? std::strlen(format) : 0;
  size_t conversions = 2u * static_cast<size_t>(count > 0 ? count : 0);
  fixed = fixed > conversions ? fixed - conversions : 0;
  return fixed < ALERT_TEXT_MAX ? ALERT_TEXT_MAX - fixed : 0;
}

size_t alert_arg_share(const char *format, int texts, size_t number_chars) {
  // What the format writes itself: every character but its conversions ("%%" writes one).
  size_t fixed = 0;
  for (const char *p = format ? format : ""; *p; p++) {
    if (*p != '%') {
      fixed++;
      continue;
    }
    if (p[1] == '%') {
      fixed++;
      p++;
      continue;
    }
    while (p[1] && !std::strchr("diouxXcsp", p[1])) p++;
    if (p[1]) p++;
  }
  size_t room = fixed < ALERT_TEXT_MAX ? ALERT_TEXT_MAX - fixed : 0;
  room = room > number_chars ? room - number_chars : 0;
  return texts > 0 ? room / static_cast<size_t>(texts) : room;
}
