// Words, texts and numbers of module sources. The sources are UTF-8 so that the German texts
// read as German in review; the tables hold the Atari codes that the program draws.
#include "tools/rscmod/rscmod_text.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "output/xml_text.h"

namespace {

// The reverse of the character table of the Atari set: code point to Atari code.
struct AtariTable {
  // The list is searched from the front, so when two codes show the same character the earlier
  // entry wins, and 0x7F, added last, yields to the codes from 0x80.
  std::vector<std::pair<uint32_t, int>> upper;  // the codes from 0x80 and the symbols
  AtariTable() {
    for (int c = 0x80; c <= 0xFF; c++) upper.emplace_back(xml_unicode(static_cast<unsigned char>(c)), c);
    upper.emplace_back(xml_unicode(0x7F), 0x7F);
  }
};

// Built on the first call and then shared, so later lookups pay only for the search.
const AtariTable &atari_table() {
  static const AtariTable table;
  return table;
}

// One UTF-8 sequence at `at`; false for a sequence that is not UTF-8.
bool next_code_point(const std::string &s, size_t *at, uint32_t *code) {
  // The caller makes sure that *at lies inside the string. On failure *at and *code stay as they
  // were.
  unsigned char c = static_cast<unsigned char>(s[*at]);
  int more = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
  if (more < 0) return false;
  // The shift leaves the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for one, two or three
  // following bytes. For C3 84, 0xC3 & 0x1F is 3, and 3 << 6 | 4 gives 0xC4.
  uint32_t value = more == 0 ? c : c & (0x3F >> more);
  for (int i = 1; i <= more; i++) {
    if (*at + i >= s.size()) return false;
    unsigned char k = static_cast<unsigned char>(s[*at + i]);
    if ((k & 0xC0) != 0x80) return false;
    value = (value << 6) | (k & 0x3F);
  }
  // The lowest value that needs each length. A longer form of a smaller value is refused, such as
  // C0 80, which would decode to 0.
  static const uint32_t smallest[] = {0, 0x80, 0x800, 0x10000};
  if (value < smallest[more] || value > 0x10FFFF) return false;
  *at += static_cast<size_t>(more) + 1;
  *code = value;
  return true;
}

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The quoted text that starts at `at` (on its '"'); *at ends behind the closing quote.
bool quoted_text(const std::string &line, size_t *at, std::string *out, std::string *error) {
  size_t i = *at + 1;
  while (i < line.size() && line[i] != '"') {
    if (line[i] == '\\') {
      char e = i + 1 < line.size() ? line[i + 1] : 0;
      if (e == '"' || e == '\\') {
        out->push_back(e);
        i += 2;
        continue;
      }
      // Both digits are read with a bounds check before the escape letter is tested. A missing
      // digit counts as -1, so a backslash near the end of the line ends in the error below.
      int hi = i + 2 < line.size() ? hex_digit(line[i + 2]) : -1;
      int lo = i + 3 < line.size() ? hex_digit(line[i + 3]) : -1;
      if (e != 'x' || hi < 0 || lo < 0) {
        *error = "unknown escape in a text (the escapes are \\\", \\\\ and \\xNN)";
        return false;
      }
      int code = hi * 16 + lo;
      if (code == 0 || code == '\n') {
        *error = "\\x00 and \\x0A cannot stand in a text (they end it or part its languages)";
        return false;
      }
      // An escaped code is stored as it is, without a lookup: \x8E puts the byte 0x8E into the
      // text.
      out->push_back(static_cast<char>(code));
      i += 4;
      continue;
    }
    uint32_t code = 0;
    // On success this moves i behind the whole sequence, so the loop has no step of its own here.
    if (!next_code_point(line, &i, &code)) {
      *error = "a text holds bytes that are no UTF-8";
      return false;
    }
    int atari = code >= 0x20 && code < 0x7F ? static_cast<int>(code) : mod_atari_char(code);
    if (atari < 0x20) {
      char buf[96];
      std::snprintf(buf, sizeof buf, "the character U+%04X has no place in the Atari character set",
                    static_cast<unsigned>(code));
      *error = code < 0x20 ? "a control character stands in a text (write it as \\xNN)" : buf;
      return false;
    }
    out->push_back(static_cast<char>(atari));
  }
  // The loop also stops at the end of the line, and only the position tells that apart from a
  // closing quote.
  if (i >= line.size()) {
    *error = "a text has no closing quote";
    return false;
  }
  *at = i + 1;
  return true;
}

}  // namespace

// Inside quotes a backslash takes the next character with it, so an escaped quote does not end the
// text: in "a\"#b" # c the cut falls at the second '#'. After an unclosed quote a '#' is kept, and
// mod_tokenize then reports the open text.
std::string mod_strip_comment(const std::string &line) {
  bool quoted = false;
  for (size_t i = 0; i < line.size(); i++) {
    char c = line[i];
    if (quoted && c == '\\') {
      i++;
      continue;
    }
    if (c == '"') quoted = !quoted;
    if (c == '#' && !quoted) return line.substr(0, i);
  }
  return line;
}

// An empty or blank line succeeds with no tokens. After a failure the list still holds the tokens
// read before the bad one.
bool mod_tokenize(const std::string &line, std::vector<MOD_TOKEN> *tokens, std::string *error) {
  tokens->clear();
  size_t i = 0;
  while (i < line.size()) {
    if (line[i] == ' ') {
      i++;
      continue;
    }
    if (line[i] == '\t') {
      *error = "a tab stands in the line (the sources indent with blanks)";
      return false;
    }
    // The flag lets the caller tell the text "12" from the number 12, and keeps an empty text ""
    // as a token.
    MOD_TOKEN token{"", line[i] == '"'};
    if (token.quoted) {
      if (!quoted_text(line, &i, &token.text, error)) return false;
    } else {
      while (i < line.size() && line[i] != ' ' && line[i] != '"' && line[i] != '\t') token.text.push_back(line[i++]);
    }
    tokens->push_back(token);
  }
  return true;
}

int mod_atari_char(uint32_t code) {
  if (code >= 0x20 && code < 0x7F) return static_cast<int>(code);
  for (const auto &entry : atari_table().upper)
    if (entry.first == code) return entry.second;
  return -1;
}

// A leading zero does not mean octal: 010 is ten, and -0x10 is -16. *value is written only on
// success.
bool mod_number(const std::string &word, long low, long high, long *value) {
  if (word.empty()) return false;
  const char *s = word.c_str();
  bool negative = *s == '-';
  if (negative) s++;
  int base = s[0] == '0' && (s[1] == 'x' || s[1] == 'X') ? 16 : 10;
  if (base == 16) s += 2;
  if (!*s) return false;
  char *end = nullptr;
  errno = 0;
  long v = std::strtol(s, &end, base);
  // strtol would itself accept a sign or a blank at this point, so --5 has to be refused here.
  // errno catches values too large for a long, *end catches trailing characters as in 12a.
  if (errno != 0 || *end || *s == '-' || *s == '+' || *s == ' ') return false;
  if (negative) v = -v;
  if (v < low || v > high) return false;
  *value = v;
  return true;
}

bool mod_identifier(const std::string &word, size_t longest) {
  if (word.empty() || word.size() > longest) return false;
  for (size_t i = 0; i < word.size(); i++) {
    char c = word[i];
    bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
    // Digits may follow the first character but not be it: a1 passes, 1a does not.
    if (!letter && !(i > 0 && c >= '0' && c <= '9')) return false;
  }
  return true;
}
