// Buffered text output: pieces gathered in a block written in one piece, numbers formatted by
// hand.
#include "resource/outbuf.h"

#include <cstring>

#include "resource/outfile.h"

void obuf_begin(OUT_BUF *b) {
  b->file = io_file();
  b->ok = b->file != nullptr;
  b->used = 0;
}

int obuf_flush(OUT_BUF *b) {
  if (b->ok && b->used && std::fwrite(b->data, 1, b->used, b->file) != b->used) b->ok = 0;
  b->used = 0;
  return b->ok;
}

void obuf_bytes_flushing(OUT_BUF *b, const char *text, size_t n) {
  obuf_flush(b);
  // A piece larger than the block goes out on its own.
  if (n > sizeof b->data) {
    if (b->ok && std::fwrite(text, 1, n, b->file) != n) b->ok = 0;
    return;
  }
  std::memcpy(b->data, text, n);
  b->used = n;
}

void obuf_ulong(OUT_BUF *b, unsigned long value) {
  // Two digits at a time from a table of the hundred pairs, written where they belong in the
  // block once the number of digits is known.
  static const char pairs[] =
      "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
      "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
      "8081828384858687888990919293949596979899";
  size_t n = 1;
  for (unsigned long rest = value; rest >= 10; rest /= 10) n++;
  if (b->used + n > sizeof b->data) obuf_flush(b);
  char *p = b->data + b->used + n;
  b->used += n;
  while (value >= 100) {
    const char *pair = pairs + 2 * (value % 100);
    value /= 100;
    *--p = pair[1];
    *--p = pair[0];
  }
  if (value >= 10) {
    const char *pair = pairs + 2 * value;
    *--p = pair[1];
    *--p = pair[0];
  } else {
    *--p = static_cast<char>('0' + value);
  }
}

void obuf_long(OUT_BUF *b, long value) {
  if (value < 0) {
    obuf_char(b, '-');
    // The magnitude of the most negative value does not fit a long.
    obuf_ulong(b, 0ul - static_cast<unsigned long>(value));
    return;
  }
  obuf_ulong(b, static_cast<unsigned long>(value));
}

void obuf_hex(OUT_BUF *b, unsigned long value, int digits, int upper) {
  const char *set = upper ? "0123456789ABCDEF" : "0123456789abcdef";
  char text[24];
  char *p = text + sizeof text;
  int n = 0;
  do {
    *--p = set[value & 15];
    value >>= 4;
    n++;
  } while (value);
  while (n < digits && p > text) {
    *--p = '0';
    n++;
  }
  obuf_bytes(b, p, static_cast<size_t>(text + sizeof text - p));
}

void obuf_vprintf(OUT_BUF *b, const char *format, va_list args) {
  if (!b->ok) return;
  va_list again;
  va_copy(again, args);
  size_t room = sizeof b->data - b->used;
  int n = std::vsnprintf(b->data + b->used, room, format, args);
  if (n < 0) {
    b->ok = 0;
  } else if (static_cast<size_t>(n) < room) {
    b->used += static_cast<size_t>(n);
  } else {
    // It did not fit behind what the block holds: written on its own after that.
    obuf_flush(b);
    if (b->ok && std::vfprintf(b->file, format, again) < 0) b->ok = 0;
  }
  va_end(again);
}

void obuf_printf(OUT_BUF *b, const char *format, ...) {
  va_list args;
  va_start(args, format);
  obuf_vprintf(b, format, args);
  va_end(args);
}
