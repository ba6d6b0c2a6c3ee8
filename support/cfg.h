// Keyword text files: lines that start with a keyword and go on with values, read through a
// keyword table and a scan format, written from an id and a print format (the settings file).
#pragma once

#include <cstdarg>
#include <cstdint>
#include <cstdio>

// One row of a keyword table; a table ends with a row whose id is 0 (and whose text is null).
struct CFG_KEYWORD {
  const char *name;
  int32_t id;
};

// The longest line handled is one byte less; a longer line comes back as further lines.
constexpr int CFG_LINE_SIZE = 1024;

// One open keyword file; made by cfg_open_read/cfg_open_write, freed by cfg_close.
struct CFG_STREAM {
  int32_t line_count;  // lines read (comments and empty lines too) or ended when writing
  FILE *file;
  const CFG_KEYWORD *table;  // borrowed: must outlive the stream
  char line[CFG_LINE_SIZE];  // current line without its line end
  const char *cursor;        // where the unread rest of the current line begins
};

typedef int32_t (*CFG_GET_INT_FN)(const char **cursor);

// The program-wide hooks of the %T conversion, through which the tool-bar layer keeps its
// layouts in the settings file. The reader gets the stream's cursor and leaves it after what
// it took; the writer writes its text straight into the file. Results are ignored.
struct CFG_TOKEN_HOOKS {
  int (*reader)(const char **cursor, CFG_GET_INT_FN get_int);
  int (*writer)(int16_t value, FILE *file);
};
extern CFG_TOKEN_HOOKS cfg_token_hooks;

CFG_STREAM *cfg_open_read(const char *path, const CFG_KEYWORD *table);
CFG_STREAM *cfg_open_write(const char *path, const CFG_KEYWORD *table);
void cfg_close(CFG_STREAM *stream);

// Id of the next line that carries a keyword; 0 for an unknown first word, -1 at the end.
int32_t cfg_next_line(CFG_STREAM *stream);

// Argument pairs of cfg_scan and cfg_print: every conversion but %% and %T takes the value
// (printing; integers are passed as int, %f as double) or the destination's address
// (scanning), then its size in bytes as an int. %S takes two pairs: the length, then the text.
// %T takes one int when printing and nothing when scanning.
//   scan destinations: %s char[size]; %S int32_t count, char[size]; %W %h %w int16_t;
//   %d %b %l int32_t; %c one char; %f double.
int cfg_scan(CFG_STREAM *stream, const char *format, ...);
int cfg_print(CFG_STREAM *stream, int32_t id, const char *format, ...);

int cfg_read_line(char *buffer, int32_t size, FILE *file);
void cfg_get_string(char *buffer, const char **cursor, int32_t *limit);
int32_t cfg_get_int(const char **cursor);
void cfg_put_quoted(FILE *file, const char *text, int32_t length);
int cfg_format(FILE *file, const char *format, va_list pairs);
