// C text writers: C string literals of resource texts (Atari character set, written unchanged
// but escaped) and the symbolic TEDINFO words.
#include "resource/out_ctext.h"

#include <cstdio>
#include <cstring>

#include "resource/outfile.h"
#include "support/lang.h"
#include "support/mem.h"
#include "support/str.h"

namespace {

// Escapes are gathered in a small buffer so that long padded fields go out in few writes.
struct ESC_BUF {
  FILE *file;
  char data[512];
  size_t used;
  int ok;
};

void esc_flush(ESC_BUF *b) {
  if (b->used && std::fwrite(b->data, 1, b->used, b->file) != b->used) b->ok = 0;
  b->used = 0;
}

void esc_put(ESC_BUF *b, const char *s, size_t n) {
  if (b->used + n > sizeof b->data) esc_flush(b);
  std::memcpy(b->data + b->used, s, n);
  b->used += n;
}

void esc_char(ESC_BUF *b, unsigned char c) {
  switch (c) {
    case 0: esc_put(b, "\\0", 2); return;
    case 8: esc_put(b, "\\b", 2); return;
    case 9: esc_put(b, "\\t", 2); return;
    case 10: esc_put(b, "\\n", 2); return;
    case 12: esc_put(b, "\\f", 2); return;
    case 13: esc_put(b, "\\r", 2); return;
    case '"': esc_put(b, "\\\"", 2); return;
    case '\'': esc_put(b, "\\'", 2); return;
    case '\\': esc_put(b, "\\\\", 2); return;
    default: break;
  }
  if (c >= 32 && c <= 126) {
    char one = static_cast<char>(c);
    esc_put(b, &one, 1);
    return;
  }
  // Always three digits, so that a following digit cannot join the escape.
  char oct[5];
  std::snprintf(oct, sizeof oct, "\\%03o", c);
  esc_put(b, oct, 4);
}

int put_text(const char *s) {
  FILE *f = io_file();
  return f && std::fputs(s, f) >= 0;
}

// The name of the low bits of a TEDINFO word, with the rest of the word in front.
char *te_word_text(char *buf, size_t size, int value, int verbose, unsigned low_mask,
                   const char *(*name)(unsigned, char *, size_t)) {
  if (!buf || size == 0) return buf;
  unsigned v = static_cast<uint16_t>(value);
  unsigned upper = v & ~low_mask;
  char low[12];
  if (upper && !verbose) {
    std::snprintf(buf, size, "%u", v);
    return buf;
  }
  const char *text = name(v & low_mask, low, sizeof low);
  if (upper)
    std::snprintf(buf, size, "%u|%s", upper, text);
  else
    std::snprintf(buf, size, "%s", text);
  return buf;
}

const char *just_name(unsigned low, char *, size_t) {
  static const char *const names[4] = {"TE_LEFT", "TE_RIGHT", "TE_CNTR", "3"};
  return names[low & 3];
}

const char *font_name(unsigned low, char *num, size_t size) {
  if (low == 3) return "IBM";
  if (low == 5) return "SMALL";
  std::snprintf(num, size, "%u", low);
  return num;
}

}  // namespace

int out_c_escape(const char *text, long length) {
  FILE *f = io_file();
  if (!f) return 0;
  if (length == -1) {
    if (!text) return 1;
    length = static_cast<long>(std::strlen(text)) + 1;
  }
  if (length <= 1) return 1;
  ESC_BUF b;
  b.file = f;
  b.used = 0;
  b.ok = 1;
  const unsigned char *p = reinterpret_cast<const unsigned char *>(text ? text : "");
  for (long i = 0; i < length - 1; i++) {
    if (*p)
      esc_char(&b, *p++);
    else
      esc_put(&b, "\\0", 2);
  }
  esc_flush(&b);
  return b.ok;
}

int out_c_string(const char *text, long length) {
  if (!put_text("\"")) return 0;
  if (!out_c_escape(text, length)) return 0;
  return put_text("\"");
}

int out_c_string_lang(const char *text, long length) {
  if (!text) return out_c_string(text, length);
  // Split a copy: splitting in place would lose a line feed that ends the document's text.
  char *copy = str_dup(text);
  if (!copy) return 0;
  LANG_PARTS parts;
  lang_split(&parts, copy);
  const char *first = parts.part[0].text;
  int last = 0;
  for (int i = 1; i < LANG_VARIANTS; i++)
    if (parts.part[i].text != first && parts.part[i].text[0]) last = i;
  int ok = put_text("\"") && out_c_escape(first, length);
  for (int i = 1; ok && i <= last; i++) ok = put_text("\\n") && out_c_escape(parts.part[i].text, length);
  ok = ok && put_text("\"");
  mem_free(copy);
  return ok;
}

char *out_te_just_text(char *buf, size_t size, int value, int verbose) {
  return te_word_text(buf, size, value, verbose, 3, just_name);
}

char *out_te_font_text(char *buf, size_t size, int value, int verbose) {
  return te_word_text(buf, size, value, verbose, 7, font_name);
}
