// Keyword text files: the engine under the settings file. It knows no keyword of its own; the
// caller's table names them, and scan and print formats say what follows on each line.
#include "support/cfg.h"

#include <cstring>

#include "support/mem.h"
#include "support/path.h"
#include "support/str.h"

// Reads and writes lines made of a keyword and its values. When reading, cfg_next_line loads a
// line into the stream's buffer, finds the keyword's id and leaves the stream's cursor at the
// first value; cfg_scan then moves that same cursor from value to value, so it has to come after
// cfg_next_line. When writing, cfg_print finds the keyword by id and cfg_format puts the values
// straight into the file. The hooks here belong to all streams together, and %T passes over a null
// one.
CFG_TOKEN_HOOKS cfg_token_hooks = {nullptr, nullptr};

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }

void skip_blanks(const char **cursor) {
  while (is_blank(**cursor)) ++*cursor;
}

// The path is converted before anything is allocated, and the stream is freed again when fopen
// fails, so a null result leaves the caller nothing to release. The cursor starts on an empty
// line, never on unset memory.
CFG_STREAM *open_stream(const char *path, const CFG_KEYWORD *table, const char *mode) {
  if (!path) return nullptr;
  char os_name[PATH_MAX_LEN];
  if (path_to_os(os_name, path) != 0) return nullptr;
  auto *stream = static_cast<CFG_STREAM *>(mem_alloc(sizeof(CFG_STREAM)));
  if (!stream) return nullptr;
  stream->line_count = 0;
  stream->table = table;
  stream->line[0] = 0;
  stream->cursor = stream->line;
  stream->file = fopen(os_name, mode);
  if (!stream->file) {
    mem_free(stream);
    return nullptr;
  }
  return stream;
}

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// One escape after a backslash: stores its byte in *out and returns 1, or 0 when the escape
// stands for nothing (a lone "\x", a backslash at the end of the line).
int read_escape(const char **cursor, char *out) {
  const char *p = *cursor;
  char c = *p;
  if (c == 0) return 0;
  ++p;
  int stored = 1;
  switch (c) {
    case 'n': *out = '\n'; break;
    case 'r': *out = '\r'; break;
    case 't': *out = '\t'; break;
    case 'x':
    case 'X': {
      int high = hex_value(*p);
      // The x is consumed although no byte results, so "\xg" yields just the g.
      if (high < 0) {
        stored = 0;
        break;
      }
      ++p;
      int value = high;
      int low = hex_value(*p);
      if (low >= 0) {
        value = value * 16 + low;
        ++p;
      }
      *out = static_cast<char>(value);
      break;
    }
    default:
      // Octal escapes take up to three digits and start with 0 to 3, which keeps the value within
      // a byte: "\101" gives 65 and "\377" gives 255. "\8", like "\4", simply stands for its
      // digit.
      if (c >= '0' && c <= '3') {
        int value = c - '0';
        for (int digits = 1; digits < 3 && *p >= '0' && *p <= '7'; ++digits, ++p) value = value * 8 + (*p - '0');
        *out = static_cast<char>(value);
      } else {
        *out = c;
      }
      break;
  }
  *cursor = p;
  return stored;
}

// Digits after the point are added with the weights 0.1, 0.01 and so on: "2.25" is 2 + 0.2 + 0.05.
// No exponent is read, so "1.5e3" gives 1.5 and leaves the cursor at the e.
double read_fraction(const char **cursor) {
  const char *p = *cursor;
  skip_blanks(&p);
  bool negative = false;
  if (*p == '+' || *p == '-') {
    negative = *p == '-';
    ++p;
  }
  double value = 0.0;
  while (*p >= '0' && *p <= '9') value = value * 10.0 + (*p++ - '0');
  if (*p == '.') {
    ++p;
    double factor = 0.1;
    while (*p >= '0' && *p <= '9') {
      value += (*p++ - '0') * factor;
      factor *= 0.1;
    }
  }
  *cursor = p;
  return negative ? -value : value;
}

const char *keyword_of(const CFG_KEYWORD *table, int32_t id) {
  if (!table) return nullptr;
  for (; table->id != 0; ++table) {
    if (table->id == id) return table->name;
  }
  return nullptr;
}

}  // namespace

CFG_STREAM *cfg_open_read(const char *path, const CFG_KEYWORD *table) { return open_stream(path, table, "rb"); }

CFG_STREAM *cfg_open_write(const char *path, const CFG_KEYWORD *table) { return open_stream(path, table, "wb"); }

void cfg_close(CFG_STREAM *stream) {
  if (!stream) return;
  if (stream->file) {
    fflush(stream->file);
    fclose(stream->file);
  }
  mem_free(stream);
}

// Returns 0 only when the file ends before a single character was read; an empty line gives 1.
// When the buffer is full the rest stays in the file for the next call, and a line of exactly size
// - 1 characters leaves its line end, which then reads as an empty line.
int cfg_read_line(char *buffer, int32_t size, FILE *file) {
  if (size <= 0) return 0;
  buffer[0] = 0;
  if (size == 1) return 1;
  int32_t stored = 0;
  bool any = false;
  while (stored < size - 1) {
    int c = getc(file);
    if (c == EOF) break;
    any = true;
    if (c == '\n') break;
    if (c == '\r') {
      // CR LF counts as one line end, and so does a lone CR; what follows a lone CR already
      // belongs to the next line and is pushed back.
      int next = getc(file);
      if (next != '\n' && next != EOF) ungetc(next, file);
      break;
    }
    buffer[stored++] = static_cast<char>(c);
  }
  buffer[stored] = 0;
  return any ? 1 : 0;
}

int32_t cfg_next_line(CFG_STREAM *stream) {
  if (!stream || !stream->file) return -1;
  for (;;) {
    if (!cfg_read_line(stream->line, CFG_LINE_SIZE, stream->file)) {
      stream->line[0] = 0;
      stream->cursor = stream->line;
      return -1;
    }
    ++stream->line_count;
    const char *p = stream->line;
    skip_blanks(&p);
    stream->cursor = p;
    if (*p == 0 || *p == '#' || *p == ';') continue;
    // Without a table the caller gets 0 for each line that has content, with the cursor on its
    // first word. An unknown keyword ends the same way below.
    if (!stream->table) return 0;
    for (const CFG_KEYWORD *row = stream->table; row->id != 0; ++row) {
      if (!row->name || !row->name[0]) continue;
      size_t len = strlen(row->name);
      if (str_nicmp(row->name, p, len) != 0) continue;
      // str_nicmp stops at the line's end, so p[len] lies within the line here.
      char after = p[len];
      // The keyword has to end at a blank or at the line's end, so a row "WIN" does not take the
      // line "WINDOW 1"; the search goes on because a later row may fit.
      if (after != 0 && !is_blank(after)) continue;
      p += len;
      skip_blanks(&p);
      stream->cursor = p;
      return row->id;
    }
    return 0;
  }
}

// Skips blanks and one '-', but knows no '+'. Without digits the result is 0, so a missing value
// cannot be told from a written 0.
int32_t cfg_get_int(const char **cursor) {
  const char *p = *cursor;
  skip_blanks(&p);
  bool negative = false;
  if (*p == '-') {
    negative = true;
    ++p;
  }
  // Unsigned arithmetic: an overlong number wraps instead of overflowing.
  uint32_t value = 0;
  while (*p >= '0' && *p <= '9') value = value * 10u + static_cast<uint32_t>(*p++ - '0');
  *cursor = p;
  if (negative) value = 0u - value;
  return static_cast<int32_t>(value);
}

// *limit is the room in bytes on entry and the number of bytes stored on return. No NUL is added:
// the caller does that, or works with the count.
void cfg_get_string(char *buffer, const char **cursor, int32_t *limit) {
  const char *p = *cursor;
  int32_t max = *limit;
  int32_t count = 0;
  skip_blanks(&p);
  char quote = 0;
  // The text ends at the same kind of quote that began it, so "it's" in double quotes keeps its
  // apostrophe. Unquoted text ends at the first blank.
  if (*p == '"' || *p == '\'') quote = *p++;
  if (max <= 0 || *p == 0) {
    *cursor = p;
    *limit = 0;
    return;
  }
  while (count < max) {
    char c = *p;
    if (c == 0) break;
    if (c == '\\') {
      ++p;
      char byte;
      // Escapes are handled before the test for the end, so an escaped quote or blank is stored as
      // part of the text.
      if (read_escape(&p, &byte)) buffer[count++] = byte;
      continue;
    }
    ++p;
    if (quote ? c == quote : is_blank(c)) break;
    buffer[count++] = c;
  }
  skip_blanks(&p);
  *cursor = p;
  *limit = count;
}

// Follows the format, not the line: values missing at the line's end come out as 0 or as empty
// text, and the result is still 1. The size of each pair is fetched even where it is not used,
// because leaving it would shift all later arguments.
int cfg_scan(CFG_STREAM *stream, const char *format, ...) {
  if (!stream || !format) return 0;
  va_list ap;
  va_start(ap, format);
  const char **cursor = &stream->cursor;
  int result = 1;
  for (const char *f = format; *f; ++f) {
    if (*f == ' ') {
      skip_blanks(cursor);
      continue;
    }
    if (*f != '%') {
      // A blank is the only literal allowed in a scan format; any other ends the scan, and the
      // remaining destinations keep their old contents.
      result = 0;
      break;
    }
    if (f[1] == 0) break;
    char conversion = *++f;
    switch (conversion) {
      case 's': {
        char *text = va_arg(ap, char *);
        int size = va_arg(ap, int);
        // The buffer must hold the NUL: no room for it, nothing is stored at all.
        int32_t limit = size > 1 ? size - 1 : 0;
        cfg_get_string(text, cursor, &limit);
        if (size > 0) text[limit] = 0;
        break;
      }
      case 'S': {
        int32_t *count = va_arg(ap, int32_t *);
        (void)va_arg(ap, int);
        char *text = va_arg(ap, char *);
        int size = va_arg(ap, int);
        // The whole size may be filled, unlike with %s, since the count and not a NUL tells where
        // the text ends.
        int32_t limit = size > 0 ? size : 0;
        cfg_get_string(text, cursor, &limit);
        *count = limit;
        break;
      }
      case 'W':
      case 'h':
      case 'w': {
        int16_t *value = va_arg(ap, int16_t *);
        (void)va_arg(ap, int);
        // The number is cut to 16 bits before its sign is tested: 40000 becomes -25536, which %h
        // and %W store and %w turns into 0.
        auto low = static_cast<int16_t>(cfg_get_int(cursor));
        *value = conversion == 'w' && low < 0 ? 0 : low;
        break;
      }
      case 'd': {
        int32_t *value = va_arg(ap, int32_t *);
        (void)va_arg(ap, int);
        *value = static_cast<int16_t>(cfg_get_int(cursor));
        break;
      }
      case 'b':
      case 'l': {
        int32_t *value = va_arg(ap, int32_t *);
        (void)va_arg(ap, int);
        *value = cfg_get_int(cursor);
        break;
      }
      case 'c': {
        // Blanks are not skipped here, so a blank that separates this value from the one before
        // needs a ' ' in the format.
        char *value = va_arg(ap, char *);
        (void)va_arg(ap, int);
        // At the end of the line the byte is the NUL, and the cursor must not pass it.
        *value = **cursor;
        if (**cursor) ++*cursor;
        break;
      }
      case 'f': {
        double *value = va_arg(ap, double *);
        (void)va_arg(ap, int);
        *value = read_fraction(cursor);
        break;
      }
      case 'T':
        if (cfg_token_hooks.reader) cfg_token_hooks.reader(cursor, cfg_get_int);
        break;
      default: break;
    }
  }
  va_end(ap);
  return result;
}

// Begins with a blank of its own, which separates the text from what precedes it. The length
// decides the end, so a NUL inside the text is written as \x00 and can be read back.
void cfg_put_quoted(FILE *file, const char *text, int32_t length) {
  fputs(" \"", file);
  for (int32_t i = 0; i < length; ++i) {
    auto c = static_cast<unsigned char>(text[i]);
    switch (c) {
      case '\t': fputs("\\t", file); break;
      case '\n': fputs("\\n", file); break;
      case '\r': fputs("\\r", file); break;
      case '"': fputs("\\\"", file); break;
      case '\\': fputs("\\\\", file); break;
      default:
        // Two hex digits are written even for small values, and read_escape takes at most two, so
        // a following character is not swallowed: byte 0x84 before an 'A' becomes \x84A.
        if (c >= 0x20 && c <= 0x7F)
          putc(c, file);
        else
          fprintf(file, "\\x%02X", c);
        break;
    }
  }
  putc('"', file);
}

// Writes as it goes: when an unknown conversion makes it return 0, the text before that is already
// in the file.
int cfg_format(FILE *file, const char *format, va_list pairs) {
  for (const char *f = format; *f; ++f) {
    if (*f != '%') {
      putc(*f, file);
      continue;
    }
    char conversion = *++f;
    switch (conversion) {
      case '%': putc('%', file); break;
      case 's': {
        const char *text = va_arg(pairs, const char *);
        (void)va_arg(pairs, int);
        if (!text) text = "";
        size_t len = strlen(text);
        cfg_put_quoted(file, text, len > INT32_MAX ? INT32_MAX : static_cast<int32_t>(len));
        break;
      }
      case 'S': {
        int length = va_arg(pairs, int);
        (void)va_arg(pairs, int);
        const char *text = va_arg(pairs, const char *);
        (void)va_arg(pairs, int);
        // A null text or a negative length still writes a pair of quotes, so the values after it
        // keep their places.
        cfg_put_quoted(file, text, text && length > 0 ? length : 0);
        break;
      }
      case 'W':
      case 'h':
      case 'w': {
        auto value = static_cast<int16_t>(va_arg(pairs, int));
        (void)va_arg(pairs, int);
        if (conversion == 'w' && value < 0) value = 0;
        fprintf(file, "%d", value);
        break;
      }
      case 'b':
      case 'd':
      case 'l': {
        int32_t value = va_arg(pairs, int);
        (void)va_arg(pairs, int);
        fprintf(file, "%ld", static_cast<long>(value));
        break;
      }
      case 'c': {
        int value = va_arg(pairs, int);
        (void)va_arg(pairs, int);
        putc(static_cast<unsigned char>(value), file);
        break;
      }
      case 'f': {
        double value = va_arg(pairs, double);
        (void)va_arg(pairs, int);
        fprintf(file, "%f", value);
        break;
      }
      case 'T': {
        auto value = static_cast<int16_t>(va_arg(pairs, int));
        if (value != 0 && cfg_token_hooks.writer) cfg_token_hooks.writer(value, file);
        break;
      }
      default:
        // Also a '%' at the end of the format (the NUL).
        return 0;
    }
  }
  return 1;
}

// With an id the call writes a complete line, unless format is null: then only the keyword and a
// blank go out and the line stays open. Calls with id 0 add values to it, and id 0 with a null
// format ends it. line_count rises only where a line end is written.
int cfg_print(CFG_STREAM *stream, int32_t id, const char *format, ...) {
  if (!stream || !stream->file) return 0;
  if (id != 0) {
    // An id outside the table would give no keyword: the line is left out altogether.
    const char *keyword = keyword_of(stream->table, id);
    if (!keyword) return 0;
    fputs(keyword, stream->file);
    putc(' ', stream->file);
  }
  if (!format) {
    if (id == 0) {
      putc('\n', stream->file);
      ++stream->line_count;
    }
    return 1;
  }
  va_list ap;
  va_start(ap, format);
  int result = cfg_format(stream->file, format, ap);
  va_end(ap);
  if (id != 0) {
    putc('\n', stream->file);
    ++stream->line_count;
  }
  return result;
}
