// C text writers: C string literals of resource texts (Atari character set, written unchanged
// but escaped) and the symbolic TEDINFO words.
#include "resource/out_ctext.h"

#include <cstdio>
#include <cstring>

#include "resource/outbuf.h"
#include "resource/outfile.h"
#include "support/lang.h"
#include "support/mem.h"
#include "support/str.h"

namespace {

void esc_char(OUT_BUF *b, unsigned char c) {
  switch (c) {
    case 0: obuf_bytes(b, "\\0", 2); return;
    case 8: obuf_bytes(b, "\\b", 2); return;
    case 9: obuf_bytes(b, "\\t", 2); return;
    case 10: obuf_bytes(b, "\\n", 2); return;
    case 12: obuf_bytes(b, "\\f", 2); return;
    case 13: obuf_bytes(b, "\\r", 2); return;
    case '"': obuf_bytes(b, "\\\"", 2); return;
    case '\'': obuf_bytes(b, "\\'", 2); return;
    case '\\': obuf_bytes(b, "\\\\", 2); return;
    default: break;
  }
  if (c >= 32 && c <= 126) {
    obuf_char(b, static_cast<char>(c));
    return;
  }
  // Always three digits, so that a following digit cannot join the escape.
  const char oct[4] = {'\\', static_cast<char>('0' + (c >> 6)), static_cast<char>('0' + ((c >> 3) & 7)),
                       static_cast<char>('0' + (c & 7))};
  obuf_bytes(b, oct, 4);
}

// A writer of the current file through a block of its own: 1 when it all went out.
template <typename FN>
int through_block(FN write) {
  OUT_BUF b;
  obuf_begin(&b);
  if (!b.ok) return 0;
  write(&b);
  return obuf_flush(&b);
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
    str_lcopy(buf, size, text);  // every text object of a source passes here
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

void out_c_escape_to(OUT_BUF *b, const char *text, long length) {
  if (length == -1) {
    if (!text) return;
    length = static_cast<long>(std::strlen(text)) + 1;
  }
  const unsigned char *p = reinterpret_cast<const unsigned char *>(text ? text : "");
  for (long i = 0; i < length - 1; i++) {
    if (*p)
      esc_char(b, *p++);
    else
      obuf_bytes(b, "\\0", 2);
  }
}

void out_c_string_to(OUT_BUF *b, const char *text, long length) {
  obuf_char(b, '"');
  out_c_escape_to(b, text, length);
  obuf_char(b, '"');
}

int out_c_string_lang_to(OUT_BUF *b, const char *text, long length) {
  if (!text) {
    out_c_string_to(b, text, length);
    return 1;
  }
  // Split a copy: splitting in place would lose a line feed that ends the document's text.
  char *copy = str_dup(text);
  if (!copy) return 0;
  LANG_PARTS parts;
  lang_split(&parts, copy);
  const char *first = parts.part[0].text;
  int last = 0;
  for (int i = 1; i < LANG_VARIANTS; i++)
    if (parts.part[i].text != first && parts.part[i].text[0]) last = i;
  obuf_char(b, '"');
  out_c_escape_to(b, first, length);
  for (int i = 1; i <= last; i++) {
    obuf_bytes(b, "\\n", 2);
    out_c_escape_to(b, parts.part[i].text, length);
  }
  obuf_char(b, '"');
  mem_free(copy);
  return 1;
}

int out_c_escape(const char *text, long length) {
  return through_block([&](OUT_BUF *b) { out_c_escape_to(b, text, length); });
}

int out_c_string(const char *text, long length) {
  return through_block([&](OUT_BUF *b) { out_c_string_to(b, text, length); });
}

int out_c_string_lang(const char *text, long length) {
  int made = 1;
  int ok = through_block([&](OUT_BUF *b) { made = out_c_string_lang_to(b, text, length); });
  return ok && made;
}

char *out_te_just_text(char *buf, size_t size, int value, int verbose) {
  return te_word_text(buf, size, value, verbose, 3, just_name);
}

char *out_te_font_text(char *buf, size_t size, int value, int verbose) {
  return te_word_text(buf, size, value, verbose, 7, font_name);
}
