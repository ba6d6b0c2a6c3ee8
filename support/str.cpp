// String layer of the Atari character set: case tables, letter classes, comparisons,
// bounded copies, heap duplicates, decimal conversion and the wildcard match.
#include "support/str.h"

#include <cstring>

#include "support/mem.h"

namespace {
// Case tables built from the list of exceptions to the identity: the ASCII letters,
// the Atari umlauts, the Windows (Latin-1) umlauts and both sharp s, which all fold
// to the Atari forms.
struct CaseTables {
  unsigned char upper[256];
  unsigned char lower[256];
};

struct CaseFold {
  unsigned char from;
  unsigned char to;
};

// clang-format off
const CaseFold upper_folds[] = {
    {129, 154}, {132, 142}, {148, 153},                          // Atari small umlauts
    {196, 142}, {228, 142}, {214, 153}, {246, 153}, {220, 154},  // Windows umlauts
    {252, 154}, {223, 158}, {225, 158},                          // sharp s of both sets
};
// clang-format on

// clang-format off
const CaseFold lower_folds[] = {
    {142, 132}, {153, 148}, {154, 129},                          // Atari capitals
    {196, 132}, {228, 132}, {214, 148}, {246, 148}, {220, 129},  // Windows umlauts
    {252, 129}, {223, 158}, {225, 158},                          // sharp s of both sets
};
// clang-format on

CaseTables make_case_tables() {
  CaseTables t{};
  for (int c = 0; c < 256; c++) {
    t.upper[c] = static_cast<unsigned char>(c);
    t.lower[c] = static_cast<unsigned char>(c);
  }
  for (int c = 'a'; c <= 'z'; c++) t.upper[c] = static_cast<unsigned char>(c - 'a' + 'A');
  for (int c = 'A'; c <= 'Z'; c++) t.lower[c] = static_cast<unsigned char>(c - 'A' + 'a');
  for (const CaseFold &f : upper_folds) t.upper[f.from] = f.to;
  for (const CaseFold &f : lower_folds) t.lower[f.from] = f.to;
  return t;
}

const CaseTables case_tables = make_case_tables();

inline unsigned char byte_of(int c) { return static_cast<unsigned char>(c & 0xFF); }

inline int fold(char c) { return case_tables.upper[static_cast<unsigned char>(c)]; }

// Shared tail of the comparisons: the difference when both go on, else -1 or 1.
inline int16_t difference(int ca, int cb) {
  if (ca == 0) return -1;
  if (cb == 0) return 1;
  return static_cast<int16_t>(ca - cb);
}

const char *skip_blanks_tabs(const char *s) {
  while (*s == ' ' || *s == '\t') s++;
  return s;
}

// Reads up to len digits (len 0 means 9999) as an unsigned value; wraps on overflow.
uint32_t read_digits(const char *s, int len) {
  if (len == 0) len = 9999;
  uint32_t value = 0;
  for (int i = 0; i < len && char_is_digit(static_cast<unsigned char>(s[i])); i++)
    value = value * 10u + static_cast<uint32_t>(s[i] - '0');
  return value;
}

// Builds the decimal text right-aligned at the end of buf and moves it to the front.
// width: > 0 blank padding, < 0 zero padding, 0 none; width0 is the width used for a
// non-zero value when no padding is asked (size - 2 signed, size - 1 unsigned).
char *format_decimal(char *buf, size_t size, uint32_t magnitude, bool negative, int16_t width, int width0) {
  if (!buf || size < 2) return buf;
  char fill = width < 0 ? '0' : ' ';
  bool padding = width != 0;
  int remaining = width < 0 ? -static_cast<int>(width) : width;
  // The text never starts before buf, whatever width the caller passed.
  int room = static_cast<int>(size > 32767 ? 32767 : size) - 1;
  if (remaining > room) remaining = room;
  char *end = buf + size - 1;
  char *p = end;
  *p = '\0';
  if (magnitude == 0) {
    if (width > 0) {
      *--p = '0';
      remaining--;
    }
  } else {
    if (width == 0) remaining = width0 < room ? width0 : room;
    while (magnitude != 0 && remaining > 0) {
      *--p = static_cast<char>('0' + magnitude % 10u);
      magnitude /= 10u;
      remaining--;
    }
    // Zero padding goes between the sign and the digits ("-007").
    if (negative && padding && fill == '0')
      while (remaining > 1) {
        *--p = '0';
        remaining--;
      }
    if (negative && remaining > 0) {
      *--p = '-';
      remaining--;
    }
  }
  if (padding)
    while (remaining-- > 0) *--p = fill;
  std::memmove(buf, p, static_cast<size_t>(end - p) + 1);
  return buf;
}

// The match of a '*' is widened one character at a time from the last '*' seen, which
// gives the same answers as trying every split recursively, without its exponential cost.
int match_wild(const char *pattern, const char *text, const char *pattern_end) {
  const char *star = nullptr;    // pattern position after the last '*' run
  const char *resume = nullptr;  // text position that run currently matches up to
  for (;;) {
    if (pattern < pattern_end && *pattern == '*') {
      while (pattern < pattern_end && *pattern == '*') pattern++;
      if (pattern >= pattern_end) return 1;
      if (*text == '\0') return 0;
      star = pattern;
      resume = text;
      continue;
    }
    if (pattern >= pattern_end) {
      if (*text == '\0') return 1;
    } else if (*text != '\0' && (*pattern == '?' || fold(*pattern) == fold(*text))) {
      pattern++;
      text++;
      continue;
    }
    // Mismatch: let the last '*' take one more character, if there is one.
    if (!star || *resume == '\0') return 0;
    resume++;
    pattern = star;
    text = resume;
  }
}
}  // namespace

size_t str_len(const char *s) { return s ? std::strlen(s) : 0; }

char *str_copy(char *dst, const char *src) { return std::strcpy(dst, src); }

char *str_cat(char *dst, const char *src) { return std::strcat(dst, src); }

char *str_lcopy(char *dst, size_t size, const char *src) {
  if (size == 0) return dst;
  size_t n = 0;
  if (src)
    while (n + 1 < size && src[n]) {
      dst[n] = src[n];
      n++;
    }
  dst[n] = '\0';
  return dst;
}

char *str_lcat(char *dst, size_t size, const char *src) {
  if (size == 0) return dst;
  size_t used = 0;
  while (used < size && dst[used]) used++;
  if (used >= size) {  // not terminated inside the buffer: terminate it
    dst[size - 1] = '\0';
    return dst;
  }
  str_lcopy(dst + used, size - used, src);
  return dst;
}

char *str_dup(const char *s) {
  if (!s) return nullptr;
  size_t len = std::strlen(s);
  if (len > 2147483646u) {
    mem_fail(-1);
    return nullptr;
  }
  char *copy = static_cast<char *>(mem_alloc(static_cast<int32_t>(len + 1)));
  if (copy) std::memcpy(copy, s, len + 1);
  return copy;
}

char *str_clone(const char *s) { return str_dup(s); }

char *str_dup_dz(const char *s) {
  if (!s) return nullptr;
  size_t len = std::strlen(s);
  if (len > 2147483645u) {
    mem_fail(-1);
    return nullptr;
  }
  char *copy = static_cast<char *>(mem_alloc(static_cast<int32_t>(len + 2)));
  if (!copy) return nullptr;
  std::memcpy(copy, s, len + 1);
  copy[len + 1] = '\0';
  return copy;
}

char *str_dollar_part(const char *s, uint16_t state, int after) {
  if (!s) return nullptr;
  if ((state & 0x80) && after) return nullptr;
  const char *dollar = std::strrchr(s, '$');
  if (!dollar) return str_dup(s);
  if (after) return str_dup(dollar + 1);
  size_t len = static_cast<size_t>(dollar - s);
  char *copy = static_cast<char *>(mem_alloc(static_cast<int32_t>(len + 1)));
  if (!copy) return nullptr;
  std::memcpy(copy, s, len);
  copy[len] = '\0';
  return copy;
}

int char_upper(int c) { return case_tables.upper[byte_of(c)]; }

int char_lower(int c) { return case_tables.lower[byte_of(c)]; }

char *str_upper(char *s) {
  if (!s) return s;
  for (char *p = s; *p; p++) *p = static_cast<char>(case_tables.upper[static_cast<unsigned char>(*p)]);
  return s;
}

char *str_lower(char *s) {
  if (!s) return s;
  for (char *p = s; *p; p++) *p = static_cast<char>(case_tables.lower[static_cast<unsigned char>(*p)]);
  return s;
}

int chr_is_alpha(int c) {
  unsigned char b = byte_of(c);
  if ((b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z')) return 1;
  switch (b) {
    case 129:
    case 132:
    case 142:
    case 148:
    case 153:
    case 154:
    case 158:
    case 225: return 1;
    default: return 0;
  }
}

int chr_is_alnum(int c) { return chr_is_alpha(c) || char_is_digit(c); }

int chr_is_upper(int c) {
  unsigned char b = byte_of(c);
  return (b >= 'A' && b <= 'Z') || b == 142 || b == 153 || b == 154;
}

int char_is_digit(int c) {
  unsigned char b = byte_of(c);
  return b >= '0' && b <= '9';
}

int16_t str_icmp(const char *a, const char *b) {
  for (;; a++, b++) {
    int ca = fold(*a), cb = fold(*b);
    if (ca != cb || ca == 0) return ca == cb ? 0 : difference(ca, cb);
  }
}

int16_t str_ncmp(const char *a, const char *b, size_t n) {
  for (; n > 0; n--, a++, b++) {
    int ca = static_cast<unsigned char>(*a), cb = static_cast<unsigned char>(*b);
    if (ca != cb) return difference(ca, cb);
    if (ca == 0) return 0;
  }
  return 0;
}

int16_t str_nicmp(const char *a, const char *b, size_t n) {
  for (; n > 0; n--, a++, b++) {
    int ca = fold(*a), cb = fold(*b);
    if (ca != cb) return difference(ca, cb);
    if (ca == 0) return 0;
  }
  return 0;
}

int16_t str_cmp_null(const char *a, const char *b) {
  if (!a) a = "";
  if (!b) b = "";
  for (;; a++, b++) {
    int ca = static_cast<unsigned char>(*a), cb = static_cast<unsigned char>(*b);
    if (ca != cb) return difference(ca, cb);
    if (ca == 0) return 0;
  }
}

uint32_t str_to_uint(const char *s, int len) {
  if (!s) return 0;
  return read_digits(skip_blanks_tabs(s), len);
}

int32_t str_to_int(const char *s, int len) {
  if (!s) return 0;
  s = skip_blanks_tabs(s);
  bool negative = false;
  if (*s == '+' || *s == '-') {
    negative = *s == '-';
    s++;
    // The sign counts towards len; a sign alone within len gives 0.
    if (len == 1) return 0;
    if (len > 1) len--;
  }
  uint32_t magnitude = read_digits(s, len);
  // Unsigned arithmetic: wraps like the original instead of overflowing a signed value.
  return static_cast<int32_t>(negative ? 0u - magnitude : magnitude);
}

char *str_from_int(char *buf, size_t size, int32_t value, int16_t width) {
  bool negative = value < 0;
  uint32_t magnitude = negative ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
  return format_decimal(buf, size, magnitude, negative, width, static_cast<int>(size) - 2);
}

char *str_from_uint(char *buf, size_t size, uint32_t value, int16_t width) {
  return format_decimal(buf, size, value, false, width, static_cast<int>(size) - 1);
}

int str_match_wild(const char *pattern, const char *text) {
  if (!pattern || !text) return 0;
  return match_wild(pattern, text, pattern + std::strlen(pattern));
}

int str_match_wild_n(const char *pattern, const char *text, size_t n) {
  if (!pattern || !text) return 0;
  size_t len = std::strlen(pattern);
  if (n < len) len = n;
  return match_wild(pattern, text, pattern + len);
}

char *str_find_nocase(const char *text, const char *word) {
  if (!text || !word) return nullptr;
  size_t len = std::strlen(word);
  if (len == 0) return const_cast<char *>(text + std::strlen(text));
  int first = fold(word[0]);
  for (const char *p = text; *p; p++)
    if (fold(*p) == first && str_nicmp(p, word, len) == 0) return const_cast<char *>(p);
  return nullptr;
}

char *str_trim_leading(char *s) {
  if (!s) return s;
  size_t skip = 0;
  while (s[skip] == ' ') skip++;
  if (skip) std::memmove(s, s + skip, std::strlen(s + skip) + 1);
  return s;
}

char *str_remove_blanks(char *s) {
  if (!s) return s;
  char *out = s;
  for (const char *in = s; *in; in++)
    if (*in != ' ') *out++ = *in;
  *out = '\0';
  return s;
}

int chr_unescape(int c) {
  switch (c) {
    case 'a': return 7;
    case 'e': return 27;
    case 'f': return 12;
    case 'n': return 10;
    case 'r': return 13;
    case 't': return 9;
    case 'v': return 11;
    default: return c;
  }
}

namespace {

// Unicode values of the Atari characters 0x80 to 0xFF.
// clang-format off
const uint16_t UNICODE_UPPER_HALF[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x00DF, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x00E3, 0x00F5, 0x00D8, 0x00F8, 0x0153, 0x0152, 0x00C0, 0x00C3,
    0x00D5, 0x00A8, 0x00B4, 0x2020, 0x00B6, 0x00A9, 0x00AE, 0x2122,
    0x0133, 0x0132, 0x05D0, 0x05D1, 0x05D2, 0x05D3, 0x05D4, 0x05D5,
    0x05D6, 0x05D7, 0x05D8, 0x05D9, 0x05DB, 0x05DC, 0x05DE, 0x05E0,
    0x05E1, 0x05E2, 0x05E4, 0x05E6, 0x05E7, 0x05E8, 0x05E9, 0x05EA,
    0x05DF, 0x05DA, 0x05DD, 0x05E3, 0x05E5, 0x00A7, 0x2227, 0x221E,
    0x03B1, 0x03B2, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x222E, 0x03C6, 0x2208, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x00B3, 0x00AF,
};
// clang-format on

// Code points of the control characters: the symbols the Atari set shows in their places.
// clang-format off
const uint16_t UNICODE_CONTROLS[32] = {
    0x2400, 0x21E7, 0x21E9, 0x21E8, 0x21E6, 0x2610, 0x2611, 0x2612,
    0x2713, 0x231A, 0x237E, 0x266A, 0x240C, 0x240D, 0x26F0, 0x26F1,
    0x24EA, 0x2460, 0x2461, 0x2462, 0x2463, 0x2464, 0x2465, 0x2466,
    0x2467, 0x2468, 0x018F, 0x241B, 0x26F2, 0x26F3, 0x26F4, 0x26F5,
};
// clang-format on

}  // namespace

unsigned chr_to_unicode(int c) {
  c &= 0xFF;
  if (c < 32) return UNICODE_CONTROLS[c];
  if (c == 127) return 0x2206;
  if (c < 128) return (unsigned)c;
  return UNICODE_UPPER_HALF[c - 128];
}

namespace {

// The Atari code of a character, or '?' for one the set lacks: printable ASCII as it is, the
// upper half by its table (the symbols of the control codes are never meant by a file name).
char atari_of(unsigned code) {
  if (code >= 0x20 && code < 0x7F) return static_cast<char>(code);
  if (code == 0 || code < 0x20) return '?';
  for (int c = 128; c < 256; c++)
    if (UNICODE_UPPER_HALF[c - 128] == code) return static_cast<char>(c);
  return '?';
}

// The code point of the UTF-8 sequence at p and its length; 0 when p holds none.
size_t utf8_sequence(const unsigned char *p, unsigned *code) {
  unsigned c = p[0];
  size_t n = c >= 0xF0 && c < 0xF5 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 && c < 0xE0 ? 2 : 0;
  if (n == 0 || c >= 0xF5) return 0;
  unsigned value = c & (0x7F >> n);
  for (size_t i = 1; i < n; i++) {
    if ((p[i] & 0xC0) != 0x80) return 0;
    value = (value << 6) | (p[i] & 0x3F);
  }
  // Overlong forms and surrogates name no character.
  if ((n == 3 && value < 0x800) || (n == 4 && (value < 0x10000 || value > 0x10FFFF)) ||
      (value >= 0xD800 && value <= 0xDFFF))
    return 0;
  *code = value;
  return n;
}

}  // namespace

char *str_from_utf8(char *dst, size_t size, const char *text) {
  if (!dst || size == 0) return dst;
  size_t out = 0;
  const unsigned char *p = reinterpret_cast<const unsigned char *>(text ? text : "");
  while (*p && out + 1 < size) {
    unsigned code = *p;
    size_t n = code < 0x80 ? 1 : utf8_sequence(p, &code);
    if (n == 0) n = 1;  // ISO 8859-1: the byte is the code point
    dst[out++] = code < 0x80 ? static_cast<char>(code) : atari_of(code);
    p += n;
  }
  dst[out] = 0;
  return dst;
}

char *str_to_utf8(char *dst, size_t size, const char *text) {
  if (!dst || size == 0) return dst;
  size_t out = 0;
  for (const unsigned char *p = reinterpret_cast<const unsigned char *>(text ? text : ""); *p; p++) {
    unsigned code = *p < 0x80 && *p >= 0x20 ? *p : chr_to_unicode(*p);
    char bytes[4];
    size_t n = 0;
    if (code < 0x80) {
      bytes[n++] = static_cast<char>(code);
    } else if (code < 0x800) {
      bytes[n++] = static_cast<char>(0xC0 | (code >> 6));
      bytes[n++] = static_cast<char>(0x80 | (code & 0x3F));
    } else {
      bytes[n++] = static_cast<char>(0xE0 | (code >> 12));
      bytes[n++] = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      bytes[n++] = static_cast<char>(0x80 | (code & 0x3F));
    }
    if (out + n + 1 > size) break;
    for (size_t i = 0; i < n; i++) dst[out++] = bytes[i];
  }
  dst[out] = 0;
  return dst;
}
