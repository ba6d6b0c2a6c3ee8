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

void obuf_bytes(OUT_BUF *b, const char *text, size_t n) {
  if (!b->ok) return;
  if (b->used + n > sizeof b->data) {
    obuf_flush(b);
    // A piece larger than the block goes out on its own.
    if (n > sizeof b->data) {
      if (b->ok && std::fwrite(text, 1, n, b->file) != n) b->ok = 0;
      return;
    }
  }
  std::memcpy(b->data + b->used, text, n);
  b->used += n;
}

void obuf_text(OUT_BUF *b, const char *text) { obuf_bytes(b, text, std::strlen(text)); }

void obuf_char(OUT_BUF *b, char c) {
  if (b->used == sizeof b->data) obuf_flush(b);
  if (b->ok) b->data[b->used++] = c;
}

void obuf_ulong(OUT_BUF *b, unsigned long value) {
  char digits[24];
  char *p = digits + sizeof digits;
  do {
    *--p = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value);
  obuf_bytes(b, p, static_cast<size_t>(digits + sizeof digits - p));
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
