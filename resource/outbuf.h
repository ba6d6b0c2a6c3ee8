// Buffered text output: writers that put out many short pieces (record lines, numbers, escaped
// texts) gather them in a block that goes to the current file of the output-file layer in one
// write, and format their numbers without a format string; a line of a C source then costs a
// fraction of what a printf of it costs.
#pragma once
#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <cstring>

enum { OBUF_SIZE = 16384 };

// One writer's block. `ok` turns 0 on the first failed write (or when there is no file) and
// stays so; the pieces after it are dropped.
struct OUT_BUF {
  FILE *file;
  int ok;
  size_t used;
  char data[OBUF_SIZE];
};

// Starts a block for the current file (none: ok is 0).
void obuf_begin(OUT_BUF *b);
// Writes what the block holds; returns ok.
int obuf_flush(OUT_BUF *b);
// The way of a piece that does not fit behind what the block holds.
void obuf_bytes_flushing(OUT_BUF *b, const char *text, size_t n);

// A piece that fits is copied in place: most pieces are a few bytes, and a call for each would
// cost more than the copy. (After a failure the block still fills, but is never written.)
inline void obuf_bytes(OUT_BUF *b, const char *text, size_t n) {
  if (b->used + n <= sizeof b->data) {
    std::memcpy(b->data + b->used, text, n);
    b->used += n;
  } else {
    obuf_bytes_flushing(b, text, n);
  }
}
inline void obuf_text(OUT_BUF *b, const char *text) { obuf_bytes(b, text, std::strlen(text)); }
inline void obuf_char(OUT_BUF *b, char c) {
  if (b->used == sizeof b->data) obuf_flush(b);
  b->data[b->used++] = c;
}
// A number in decimal, as "%ld" and "%lu" write it.
void obuf_long(OUT_BUF *b, long value);
void obuf_ulong(OUT_BUF *b, unsigned long value);
// A number in hexadecimal with at least `digits` digits (upper or lower case), without prefix,
// as "%0*lX" writes it.
void obuf_hex(OUT_BUF *b, unsigned long value, int digits, int upper);
// A formatted piece, for the lines not worth taking apart.
void obuf_printf(OUT_BUF *b, const char *format, ...) __attribute__((format(printf, 2, 3)));
void obuf_vprintf(OUT_BUF *b, const char *format, va_list args);
