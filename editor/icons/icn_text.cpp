// Icon text files: the writer of the C text and its reader, a small parser of the "#define"
// lines, the array head and the words on the library's C tokenizer.
#include "editor/icons/icn_text.h"

#include <cstring>

namespace {

// Words on a line of the written text.
const int WORDS_PER_LINE = 8;

struct NAMED_KIND {
  int library_kind, kind;
};
// clang-format off
const NAMED_KIND token_kinds[] = {
    {ICONTEXT_NUMBER, ICN_NUMBER}, {ICONTEXT_CHAR, ICN_CHAR},    {ICONTEXT_STRING, ICN_STRING},
    {ICONTEXT_NAME, ICN_NAME},     {'/', ICN_SLASH},             {'*', ICN_STAR},
    {'#', ICN_HASH},               {'[', ICN_OPEN_BRACKET},      {']', ICN_CLOSE_BRACKET},
    {'{', ICN_OPEN_BRACE},         {'}', ICN_CLOSE_BRACE},       {',', ICN_COMMA},
    {';', ICN_SEMICOLON},          {'=', ICN_EQUALS},
};
// clang-format on

bool is_name(const uint8_t *buf, const char *name) {
  return std::strcmp(reinterpret_cast<const char *>(buf), name) == 0;
}

// The size a "#define" gives: width, height or the words of the array.
struct DEFINED_SIZE {
  uint32_t width, height, words;
  bool has_words;
};

// One "#define NAME number" after the '#': false for any other name or form.
bool read_define(ICN_READER *reader, uint8_t *buf, DEFINED_SIZE *size) {
  if (icn_scan_token(reader, buf) != ICN_NAME || !is_name(buf, "define")) return false;
  if (icn_scan_token(reader, buf) != ICN_NAME) return false;
  char name[ICN_TOKEN_SIZE];
  std::memcpy(name, buf, sizeof name);
  if (icn_scan_token(reader, buf) != ICN_NUMBER) return false;
  uint32_t value = icn_token_value(buf);
  const uint8_t *n = reinterpret_cast<const uint8_t *>(name);
  if (is_name(n, "ICON_W") || is_name(n, "SHAP_W")) {
    size->width = value;
  } else if (is_name(n, "ICON_H") || is_name(n, "SHAP_H")) {
    size->height = value;
  } else if (is_name(n, "ICONSIZE") || is_name(n, "DATASIZE")) {
    size->words = value;
    size->has_words = true;
  } else {
    return false;
  }
  return true;
}

// Planes the array's word count names: one plane's words (or none given) one, twice, four or
// eight times as many that many; 0 for any other count.
int planes_of_words(const DEFINED_SIZE &size, uint64_t plane_words) {
  if (!size.has_words || size.words == plane_words) return 1;
  for (int planes = 2; planes <= 8; planes *= 2)
    if (size.words == plane_words * planes) return planes;
  return 0;
}

// Passes over count numbers and the commas between them; the token after them.
int skip_words(ICN_READER *reader, uint8_t *buf, uint64_t count, int pending) {
  for (; count > 0 && pending == ICN_NUMBER; --count) {
    pending = icn_scan_token(reader, buf);
    if (pending == ICN_COMMA) pending = icn_scan_token(reader, buf);
  }
  return pending;
}

// The writer's words: a column count shared by the blocks so that lines hold eight words.
struct WORD_LINES {
  FILE *stream;
  int column;
};

void put_word(WORD_LINES *lines, unsigned word, bool last_of_block) {
  if (lines->column == 0) std::fputs("  ", lines->stream);
  std::fprintf(lines->stream, last_of_block ? "0x%04x" : "0x%04x,", word);
  if (++lines->column == WORDS_PER_LINE) {
    std::fputc('\n', lines->stream);
    lines->column = 0;
  }
}

// The planes of one block, rows of (width + 15) / 16 words from the top; a plane after the
// first starts a new line.
void put_block(WORD_LINES *lines, const ICN_SOURCE *source, const uint8_t *first, int planes) {
  int32_t words = (source->width + 15) / 16;
  for (int p = 0; p < planes; ++p) {
    if (p > 0) {
      std::fputc('\n', lines->stream);
      lines->column = 0;
    }
    const uint8_t *plane = first + static_cast<int64_t>(p) * source->plane_size;
    for (int32_t y = 0; y < source->height; ++y) {
      const uint8_t *row = plane + static_cast<int64_t>(y) * source->line_bytes;
      for (int32_t w = 0; w < words; ++w) {
        bool last = p == planes - 1 && y == source->height - 1 && w == words - 1;
        put_word(lines, static_cast<unsigned>(row[2 * w] << 8 | row[2 * w + 1]), last);
      }
    }
  }
}

}  // namespace

void icn_reader_init(ICN_READER *reader, const uint8_t *data, size_t length) {
  std::memset(&reader->desc, 0, sizeof reader->desc);
  reader->desc.file_size = length > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(length);
  reader->data = data;
}

int icn_scan_token(ICN_READER *reader, uint8_t *buf) {
  buf[0] = 0;
  if (!icontext_skip_space(&reader->desc, reader->data)) return ICN_END;
  // A character follows, so the library's end token means one it has no token for (and has
  // passed over): the reader skips it as a token of its own.
  int kind = icontext_token(&reader->desc, reader->data, buf);
  for (const NAMED_KIND &named : token_kinds)
    if (named.library_kind == kind) return named.kind;
  return ICN_OTHER;
}

uint32_t icn_token_value(const uint8_t *buf) {
  return static_cast<uint32_t>(buf[0]) << 24 | static_cast<uint32_t>(buf[1]) << 16 |
         static_cast<uint32_t>(buf[2]) << 8 | buf[3];
}

int icn_read_words(ICN_READER *reader, uint8_t *buf, uint8_t *dest, int32_t words_per_row, int32_t rows,
                   int32_t line_bytes, int32_t buffer_rows, int64_t planes, int pending) {
  for (int64_t p = 0; p < planes; ++p) {
    uint8_t *row = dest + p * buffer_rows * line_bytes;
    for (int32_t y = 0; y < rows; ++y, row += line_bytes)
      for (int32_t w = 0; w < words_per_row; ++w) {
        if (pending != ICN_NUMBER) return pending;
        uint32_t value = icn_token_value(buf);
        row[2 * w] = static_cast<uint8_t>(value >> 8);
        row[2 * w + 1] = static_cast<uint8_t>(value);
        pending = icn_scan_token(reader, buf);
        if (pending == ICN_COMMA) pending = icn_scan_token(reader, buf);
      }
  }
  return pending;
}

int icn_parse(ICN_READER *reader, const ICN_TARGET *target, int32_t *width, int32_t *height) {
  uint8_t buf[ICN_TOKEN_SIZE];
  DEFINED_SIZE size = {0, 0, 0, false};
  for (;;) {
    int kind = icn_scan_token(reader, buf);
    if (kind == ICN_OPEN_BRACKET) break;
    if (kind == ICN_END || kind == ICN_CLOSE_BRACKET || kind == ICN_OPEN_BRACE) return ICN_READ_INVALID;
    if (kind == ICN_HASH && !read_define(reader, buf, &size)) return ICN_READ_INVALID;
  }
  // The sizes are the file's 32-bit values: a width near 2^32 must not wrap into one that fits.
  if (size.width == 0 || size.height == 0) return ICN_READ_INVALID;
  const uint64_t words_per_row = (static_cast<uint64_t>(size.width) + 15) / 16;
  const uint64_t plane_words = words_per_row * size.height;
  int64_t planes = planes_of_words(size, plane_words);
  if (planes == 0) return ICN_READ_INVALID;
  if (words_per_row * 16 > static_cast<uint64_t>(target->buffer_width) ||
      words_per_row * 2 > static_cast<uint64_t>(target->line_bytes) ||
      size.height > static_cast<uint64_t>(target->buffer_rows))
    return ICN_READ_INVALID;
  // The blocks the file holds: the multiplier of the array, else the count of the size. When
  // the mask is read, the last block is the mask.
  int64_t blocks = planes;
  int kind = icn_scan_token(reader, buf);
  while (kind != ICN_CLOSE_BRACKET && kind != ICN_END) {
    if (kind != ICN_STAR) {
      kind = icn_scan_token(reader, buf);
      continue;
    }
    kind = icn_scan_token(reader, buf);
    if (kind != ICN_NUMBER) continue;
    blocks = icn_token_value(buf) & 0xFFFF;
    planes = target->mask && blocks >= 2 ? blocks - 1 : blocks;
    kind = icn_scan_token(reader, buf);
  }
  if (target->data && planes != target->planes) return ICN_READ_OTHER_PLANES;
  if (kind == ICN_END || icn_scan_token(reader, buf) != ICN_EQUALS) return ICN_READ_INVALID;
  do {
    kind = icn_scan_token(reader, buf);
    if (kind == ICN_END) return ICN_READ_INVALID;
  } while (kind != ICN_OPEN_BRACE);
  const int32_t words = static_cast<int32_t>(words_per_row), rows = static_cast<int32_t>(size.height);
  int pending = icn_scan_token(reader, buf);
  if (target->data) {
    pending = icn_read_words(reader, buf, target->data, words, rows, target->line_bytes, target->buffer_rows, planes,
                             pending);
    // More words after the data (a mask, say) are no concern of a read of the data alone.
    if (!target->mask && pending == ICN_NUMBER) {
      *width = words * 16;
      *height = rows;
      return ICN_READ_OK;
    }
  } else if (target->mask && blocks > 1) {
    // The data planes lie before the mask; a file of one block is the mask alone.
    pending = skip_words(reader, buf, static_cast<uint64_t>(planes) * plane_words, pending);
  }
  if (target->mask)
    pending =
        icn_read_words(reader, buf, target->mask, words, rows, target->line_bytes, target->buffer_rows, 1, pending);
  if (pending != ICN_CLOSE_BRACE || icn_scan_token(reader, buf) != ICN_SEMICOLON ||
      icn_scan_token(reader, buf) != ICN_END)
    return ICN_READ_INVALID;
  *width = words * 16;
  *height = rows;
  return ICN_READ_OK;
}

int icn_write_text(FILE *stream, const ICN_SOURCE *source) {
  int32_t words = (source->width + 15) / 16;
  std::fputs("/* VARN icon definition */\n", stream);
  std::fprintf(stream, "#define ICON_W 0x%04x\n", static_cast<unsigned>(source->width));
  std::fprintf(stream, "#define ICON_H 0x%04x\n", static_cast<unsigned>(source->height));
  std::fprintf(stream, "#define ICONSIZE 0x%04x\n", static_cast<unsigned>(words * source->height));
  if (source->planes == 1)
    std::fprintf(stream, "WORD image[ICONSIZE%s] = {\n", source->data && source->mask ? "*2" : "");
  else
    std::fprintf(stream, "WORD image[ICONSIZE*%d] = {\n", (source->data ? source->planes : 0) + (source->mask ? 1 : 0));
  WORD_LINES lines = {stream, 0};
  if (source->data) put_block(&lines, source, source->data, source->planes);
  if (source->data && source->mask) {
    std::fputs(",\n", stream);
    lines.column = 0;
  }
  if (source->mask) put_block(&lines, source, source->mask, 1);
  if (lines.column != 0) std::fputc('\n', stream);
  std::fputs("};\n", stream);
  return !std::ferror(stream);
}
