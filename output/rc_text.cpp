// Texts of the Windows resource script: language variants, quoted strings with their escapes,
// mnemonics and the halving of GEM pixel coordinates into dialog units.
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "output/rc.h"
#include "output/rc_parts.h"
#include "resource/look.h"
#include "resource/outfile.h"
#include "resource/tree.h"
#include "support/gem_types.h"
#include "support/lang.h"
#include "support/mem.h"
#include "support/str.h"

namespace {

// The Atari umlauts and sharp s in the Windows character set, as octal escapes.
struct UMLAUT {
  uint8_t atari;
  const char *escape;
};
// clang-format off
const UMLAUT rc_umlauts[] = {
    {0x81, "\\374"}, {0x84, "\\344"}, {0x8E, "\\304"}, {0x94, "\\366"},
    {0x99, "\\326"}, {0x9A, "\\334"}, {0x9E, "\\337"}, {0xE1, "\\337"},
};
// clang-format on

const char rc_mnemonic_letters[] = "1234567890ABCDEFGHIJKLMNOPQRSTUVWXYZ";

}  // namespace

int rc_language(void) {
  return look_current.language > 0 && look_current.language < LANG_VARIANTS ? static_cast<int>(look_current.language)
                                                                            : 0;
}

void rc_text_variant(const char *text, int language, char *buf, size_t size) {
  if (size == 0) return;
  buf[0] = '\0';
  if (!text) return;
  char *variant = lang_pick_dup(text, language);
  // Without memory for the copy the text is taken whole rather than not at all.
  str_lcopy(buf, size, variant ? variant : text);
  mem_free(variant);
}

void rc_printf(const char *format, ...) {
  FILE *out = io_file();
  if (!out) return;
  va_list args;
  va_start(args, format);
  std::vfprintf(out, format, args);
  va_end(args);
}

void rc_puts(const char *text) {
  FILE *out = io_file();
  if (out && text) std::fputs(text, out);
}

void rc_tabs(int count) {
  for (int i = 0; i < count; ++i) rc_puts("\t");
}

void rc_quote(const char *text, int position, int mnemonic_mode) {
  FILE *out = io_file();
  if (!out) return;
  std::fputc('"', out);
  for (int i = 0; text && text[i]; ++i) {
    const uint8_t c = static_cast<uint8_t>(text[i]);
    switch (c) {
      case 7: std::fputs("Alt+", out); continue;
      case 8: std::fputs("\\b", out); continue;
      case 9: std::fputs("\\t", out); continue;
      case 10: std::fputs("\\n", out); continue;
      case 12: std::fputs("\\f", out); continue;
      case 13: std::fputs("\\r", out); continue;
      case '"':
        // Resource compilers read a double quote inside a string as two of them.
        std::fputs("\"\"", out);
        continue;
      case '\\': std::fputs("\\\\", out); continue;
      case '&':
        std::fputc('&', out);
        // The '&' of the mnemonic stays single; any other would underline the next letter.
        if (mnemonic_mode && i != position) std::fputc('&', out);
        continue;
      default: break;
    }
    const char *escape = nullptr;
    for (const UMLAUT &u : rc_umlauts)
      if (u.atari == c) escape = u.escape;
    if (escape)
      std::fputs(escape, out);
    else if (c < 0x20 || c > 0x7E)
      std::fprintf(out, "\\%03o", c);
    else
      std::fputc(c, out);
  }
  std::fputc('"', out);
}

void rc_mnemonic(char *text, size_t size, char *used, int *position) {
  *position = -1;
  const size_t len = std::strlen(text);
  if (len + 2 > size) return;  // no room for the '&'
  for (size_t i = 0; text[i] && text[i] != '\t'; ++i) {
    const int upper = char_upper(static_cast<uint8_t>(text[i]));
    if (upper == 0 || !std::strchr(rc_mnemonic_letters, upper) || std::strchr(used, upper)) continue;
    const size_t n = std::strlen(used);
    if (n + 1 < RC_USED_SIZE) {
      used[n] = static_cast<char>(upper);
      used[n + 1] = '\0';
    }
    std::memmove(text + i + 1, text + i, len - i + 1);
    text[i] = '&';
    *position = static_cast<int>(i);
    return;
  }
}

void rc_coords(int x, int y, int w, int h, int comma) {
  if (comma) rc_puts(", ");
  // 16-bit values halved towards zero, as the dialog units of the script.
  rc_printf(" %d, %d, %d, %d", static_cast<int16_t>(x) / 2, static_cast<int16_t>(y) / 2, static_cast<int16_t>(w) / 2,
            static_cast<int16_t>(h) / 2);
}
