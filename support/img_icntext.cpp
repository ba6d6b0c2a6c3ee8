// Icon definition texts: a C tokenizer (numbers, names, strings, character constants, comments
// and punctuation) and the parser that finds the icon's size and plane count in the
// "#define" lines and the array declaration.
#include "support/img_icntext.h"

#include <cstring>

#include "support/str.h"

namespace {

// Turns an icon written as C source into a picture description and, on request, its data words.
// icontext_parse pulls one token at a time; each request skips blanks and comments, then reads
// characters through READER, which moves desc->data_offset, so the descriptor serves as read
// cursor and as result. The order is fixed: size definitions, array brackets, equals sign, opening
// brace, words. The probe runs the same parse without a word buffer and rewinds the cursor
// afterwards.
bool is_name_start(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool is_name_char(int c) { return is_name_start(c) || (c >= '0' && c <= '9'); }

bool is_blank(int c) { return c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r' || c == ' '; }

// The test for c > 0 matters because strchr also finds the terminating zero of its string.
bool is_punctuation(int c) { return c > 0 && std::strchr("!#$%&()*+,-./:;<=>?[\\]{|}~@", c) != nullptr; }

int digit_value(int c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  // 99 exceeds every base, so a non-digit or the end of the text (-1) stops number().
  return 99;
}

uint32_t token_number(const uint8_t *buf) {
  return (static_cast<uint32_t>(buf[0]) << 24) | (static_cast<uint32_t>(buf[1]) << 16) |
         (static_cast<uint32_t>(buf[2]) << 8) | buf[3];
}

// The read position and the end of the text live in the descriptor while the probe runs.
struct READER {
  IMGDESC *desc;
  const uint8_t *data;
  int getc() { return icontext_getc(&desc->data_offset, desc->file_size, data); }
  // Reads on a copy of the position, so nothing is consumed.
  int peek() {
    uint32_t pos = desc->data_offset;
    return icontext_getc(&pos, desc->file_size, data);
  }
  int peek_second() {
    uint32_t pos = desc->data_offset;
    icontext_getc(&pos, desc->file_size, data);
    return icontext_getc(&pos, desc->file_size, data);
  }
};

// A string or character constant up to its closing quote; escapes as in C.
int quoted(READER &in, int quote, uint8_t *buf, int kind) {
  int n = 0;
  for (;;) {
    int c = in.getc();
    if (c < 0 || c == quote) break;
    if (c == '\\') {
      // The character after the backslash is taken here, so an escaped quote does not end the
      // constant.
      c = in.getc();
      if (c < 0) break;
      c = chr_unescape(c);
    }
    // Characters beyond the limit are dropped but still read, so the next token starts behind the
    // closing quote.
    if (n < ICONTEXT_TEXT_MAX) buf[n++] = static_cast<uint8_t>(c);
  }
  buf[n] = 0;
  return kind;
}

// c is the first digit, already consumed. "0x1F" switches to base 16 and gives 1, then 1 * 16 + 15
// = 31; in "08" the 8 is no octal digit and stays for the next token. Larger values wrap at 32
// bits.
int number(READER &in, int c, uint8_t *buf) {
  uint32_t base = 10;
  uint32_t value = 0;
  if (c == '0') {
    base = 8;
    int next = in.peek();
    if (next == 'x' || next == 'X') {
      in.getc();
      base = 16;
    }
  } else {
    value = static_cast<uint32_t>(c - '0');
  }
  for (;;) {
    int d = digit_value(in.peek());
    if (d >= static_cast<int>(base)) break;
    in.getc();
    value = value * base + static_cast<uint32_t>(d);
  }
  buf[0] = static_cast<uint8_t>(value >> 24);
  buf[1] = static_cast<uint8_t>(value >> 16);
  buf[2] = static_cast<uint8_t>(value >> 8);
  buf[3] = static_cast<uint8_t>(value);
  return ICONTEXT_NUMBER;
}

// Takes the next token and, for a number, its value.
int next_token(IMGDESC *desc, const uint8_t *data, uint8_t *buf, uint32_t *value) {
  int kind = icontext_token(desc, data, buf);
  if (kind == ICONTEXT_NUMBER && value) *value = token_number(buf);
  return kind;
}

// Planes from the word count: one, two, four or eight times the words of one plane.
int planes_of_count(uint64_t count, uint64_t plane_words) {
  // Without a size definition the icon counts as one plane; the array brackets may still change
  // that.
  if (count == 0) return 1;
  // With 64 words per plane, a count of 256 matches at 4 planes; a count of 100 matches nothing
  // and gives 0, which the parser refuses.
  for (int planes = 1; planes <= 8; planes *= 2)
    if (count == plane_words * planes) return planes;
  return 0;
}

}  // namespace

int icontext_getc(uint32_t *pos, uint32_t len, const uint8_t *data) {
  if (*pos >= len) return -1;
  int c = data[(*pos)++];
  if (c == '\r') {
    if (*pos < len && data[*pos] == '\n') ++*pos;
    return '\n';
  }
  return c;
}

int icontext_skip_space(IMGDESC *desc, const uint8_t *data) {
  READER in{desc, data};
  for (;;) {
    int c = in.peek();
    if (c < 0) return 0;
    if (is_blank(c)) {
      in.getc();
      continue;
    }
    // A slash without a star is left unread as a punctuation token.
    if (c != '/' || in.peek_second() != '*') return 1;
    in.getc();
    in.getc();
    for (int last = 0;;) {
      c = in.getc();
      if (c < 0) return 0;
      if (last == '*' && c == '/') break;
      last = c;
    }
  }
}

int icontext_token(IMGDESC *desc, const uint8_t *data, uint8_t *buf) {
  READER in{desc, data};
  buf[0] = 0;
  if (!icontext_skip_space(desc, data)) return ICONTEXT_END;
  int c = in.getc();
  if (c >= '0' && c <= '9') return number(in, c, buf);
  if (is_name_start(c)) {
    int n = 0;
    buf[n++] = static_cast<uint8_t>(c);
    while (is_name_char(in.peek())) {
      c = in.getc();
      if (n < ICONTEXT_TEXT_MAX) buf[n++] = static_cast<uint8_t>(c);
    }
    buf[n] = 0;
    return ICONTEXT_NAME;
  }
  if (c == '"') return quoted(in, '"', buf, ICONTEXT_STRING);
  if (c == '\'') return quoted(in, '\'', buf, ICONTEXT_CHAR);
  if (is_punctuation(c)) return c;
  // A character outside the punctuation set, such as '^', looks like the end of the text to the
  // callers.
  return ICONTEXT_END;
}

int icontext_read_words(IMGDESC *desc, const uint8_t *data, uint16_t *words, size_t count) {
  uint8_t buf[ICONTEXT_TOKEN_SIZE];
  size_t n = 0;
  while (n < count) {
    uint32_t value = 0;
    int kind = next_token(desc, data, buf, &value);
    // Only the low 16 bits of a number are kept. Commas are passed over without being counted;
    // another kind of token ends the reading and is itself consumed.
    if (kind == ICONTEXT_NUMBER)
      words[n++] = static_cast<uint16_t>(value);
    else if (kind != ',')
      break;
  }
  return n == count;
}

int icontext_parse(IMGDESC *desc, const uint8_t *data, uint16_t *words, size_t capacity) {
  uint8_t buf[ICONTEXT_TOKEN_SIZE];
  uint32_t width = 0;
  uint32_t height = 0;
  uint32_t count = 0;
  for (;;) {
    int kind = next_token(desc, data, buf, nullptr);
    if (kind == '[') break;
    if (kind == ']' || kind == '{' || kind == ICONTEXT_END) return 0;
    // Words of the declaration before the bracket, such as type and array name, are passed over.
    if (kind != '#') continue;
    if (next_token(desc, data, buf, nullptr) != ICONTEXT_NAME ||
        std::strcmp(reinterpret_cast<char *>(buf), "define") != 0)
      return 0;
    if (next_token(desc, data, buf, nullptr) != ICONTEXT_NAME) return 0;
    char name[ICONTEXT_TOKEN_SIZE];
    // The name must be copied because the next token overwrites buf.
    std::memcpy(name, buf, sizeof name);
    uint32_t value = 0;
    if (next_token(desc, data, buf, &value) != ICONTEXT_NUMBER) return 0;
    if (!std::strcmp(name, "ICON_W") || !std::strcmp(name, "SHAP_W"))
      width = value;
    else if (!std::strcmp(name, "ICON_H") || !std::strcmp(name, "SHAP_H"))
      height = value;
    else if (!std::strcmp(name, "ICONSIZE") || !std::strcmp(name, "DATASIZE"))
      count = value;
    else
      return 0;
  }
  // The descriptor keeps 16-bit sizes; a larger icon is nothing it could describe.
  if (width == 0 || height == 0 || width > UINT16_MAX || height > UINT16_MAX) return 0;
  // Rows are rounded up to whole 16-bit words: width 20 takes 2 words, so 32 rows make 64. The
  // 64-bit type keeps the product from overflowing.
  const uint64_t plane_words = (static_cast<uint64_t>(width) + 15) / 16 * height;
  uint32_t planes = static_cast<uint32_t>(planes_of_count(count, plane_words));
  if (planes == 0) return 0;
  uint32_t value = 0;
  int kind = next_token(desc, data, buf, &value);
  while (kind != ']') {
    if (kind == ICONTEXT_END) return 0;
    // A number behind a star replaces the plane count: "[ICONSIZE * 4]" gives 4 planes. Other
    // tokens in the brackets have no effect.
    if (kind == '*') {
      kind = next_token(desc, data, buf, &value);
      if (kind == ICONTEXT_NUMBER) {
        planes = value;
        kind = next_token(desc, data, buf, &value);
      }
      // kind already holds the token behind the factor, so the loop must test it before fetching
      // another.
      continue;
    }
    kind = next_token(desc, data, buf, &value);
  }
  if (next_token(desc, data, buf, nullptr) != '=') return 0;
  for (;;) {
    kind = next_token(desc, data, buf, nullptr);
    if (kind == '{') break;
    if (kind == ICONTEXT_END) return 0;
  }
  // The picture fields are filled only once the whole head has been accepted; a refusal before
  // this point has moved just the read position.
  desc->planes = static_cast<int16_t>(planes);
  desc->width = static_cast<uint16_t>(width);
  desc->height = static_cast<uint16_t>(height);
  desc->unsupported = 0;
  img_set_layout(desc);
  img_default_palette(desc->palette, desc->planes);
  if (!words) return 1;
  const uint64_t total = plane_words * planes;
  // Checked before the first word is stored, so a short buffer stays untouched.
  if (total > capacity) return 0;
  return icontext_read_words(desc, data, words, static_cast<size_t>(total));
}

int img_read_icon_text(IMGDESC *desc, const uint8_t *data, size_t len) {
  desc->data_offset = 0;
  desc->file_size = len > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(len);
  int ok = icontext_parse(desc, data, nullptr, 0);
  // The parser leaves the cursor behind the brace; it is rewound on failure too.
  desc->data_offset = 0;
  if (!ok) return 0;
  desc->format_id = IMG_GEM_ICON;
  return 1;
}
