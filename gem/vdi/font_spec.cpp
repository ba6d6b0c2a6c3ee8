// Reading and writing font spec texts.
#include "gem/vdi/font_spec.h"

#include <cstdio>
#include <cstring>

#include "gem/vdi/font_table.h"
#include "support/mem.h"
#include "support/str.h"

namespace {

// Turns a comma-separated font text into a FONT_SPEC and back. Reading works on a local copy that
// is cut at its commas from the name onwards, and a missing field leaves its default. The system
// face has one name in parsed specs and another in texts, and both directions swap them without
// regard to case.
const char system_face[] = "Atari SYS";
const char system_face_text[] = "System Font";

// Cuts text at the next comma; returns what follows it, or null when there is none.
char *split_at_comma(char *text) {
  char *comma = std::strchr(text, ',');
  if (!comma) return nullptr;
  *comma = '\0';
  return comma + 1;
}

// When the field starts with the word (case-insensitively), moves past it and the blanks after.
bool take_word(const char *&field, const char *word) {
  size_t n = std::strlen(word);
  if (str_nicmp(field, word, n) != 0) return false;
  field += n;
  while (*field == ' ') ++field;
  return true;
}

int kind_of_word(const char *word, const char *name) {
  if (str_icmp(word, "Ansi") == 0) return 0;
  if (str_icmp(word, "Oem") == 0) return 1;
  if (str_icmp(word, "Symbol") == 0) return 2;
  // Default means OEM for the system face and ANSI for other faces; the name must already be cut
  // at its comma to compare equal.
  if (str_icmp(word, "Default") == 0) return str_icmp(name, system_face_text) == 0 ? 1 : 0;
  return 0;
}

}  // namespace

int font_spec_from_text(const char *text, FONT_SPEC *spec) {
  std::memset(spec, 0, sizeof *spec);
  spec->colour = 1;
  if (!text) return 0;
  char copy[256];
  str_lcopy(copy, sizeof copy, text);
  const char *name = copy;
  char *style = split_at_comma(copy);
  if (style) {
    char *size = split_at_comma(style);
    if (size) {
      char *charset = split_at_comma(size);
      int32_t value = str_to_int(size, 0);
      // Clamped because a bare cast would wrap: 40000 becomes 32767, not a negative size.
      spec->size = static_cast<int16_t>(value < INT16_MIN ? INT16_MIN : value > INT16_MAX ? INT16_MAX : value);
      if (charset) spec->kind = static_cast<int16_t>(kind_of_word(charset, name));
    }
    const char *field = style;
    // The words are tried in this order, each at the start of what is left, so "Bold Italic" gives
    // 1 | 4 = 5.
    if (take_word(field, "Bold")) spec->effects |= 1;
    if (take_word(field, "Fett")) spec->effects |= 1;
    if (take_word(field, "Italic")) spec->effects |= 4;
    if (take_word(field, "Kursiv")) spec->effects |= 4;
  }
  // Checked last, so ",Bold,120" returns 0 with effects and size already filled in.
  if (!*name) return 0;
  str_lcopy(spec->name, sizeof spec->name, str_icmp(name, system_face_text) == 0 ? system_face : name);
  return 1;
}

char *font_spec_to_text(const FONT_SPEC *spec) {
  char name[FONT_SPEC_NAME_SIZE];
  str_lcopy(name, sizeof name, str_icmp(spec->name, system_face) == 0 ? system_face_text : spec->name);
  const char *bold = spec->effects & 1 ? "Bold" : "";
  const char *italic = spec->effects & 4 ? "Italic" : "";
  const char *blank = *bold && *italic ? " " : "";
  const char *charset = spec->kind == 1 ? "Oem" : spec->kind == 2 ? "Symbol" : "Ansi";
  // This pass only measures. The system face with effects 5, size 120 and kind 1 gives "System
  // Font,Bold Italic,120,Oem".
  int length = std::snprintf(nullptr, 0, "%s,%s%s%s,%d,%s", name, bold, blank, italic, spec->size, charset);
  char *text = static_cast<char *>(mem_alloc(length + 1));
  if (!text) return nullptr;
  std::snprintf(text, length + 1, "%s,%s%s%s,%d,%s", name, bold, blank, italic, spec->size, charset);
  return text;
}

void font_spec_default(FONT_SPEC *spec) {
  std::memset(spec, 0, sizeof *spec);
  spec->id = 1;
  spec->size = static_cast<int16_t>(vdi_std_font_height());
  spec->colour = 1;
  str_lcopy(spec->name, sizeof spec->name, system_face_text);
  spec->kind = 1;
}
