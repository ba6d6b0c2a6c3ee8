// Icon definition texts: icons written as C source ("#define ICON_W 32" ... "= { 0x0000, ...")
// are recognised by the last but one probe of the detection chain, through a small C tokenizer.
#pragma once

#include <cstddef>
#include <cstdint>

#include "support/img.h"

// Token kinds of icontext_token; a punctuation character is its own kind.
enum ICONTEXT_TOKEN {
  ICONTEXT_END = 0,
  ICONTEXT_NUMBER = 256,
  ICONTEXT_NAME,
  ICONTEXT_STRING,
  ICONTEXT_CHAR,
};

// Names, strings and character constants keep at most this many characters; the token
// buffer holds them and their terminating zero.
constexpr int ICONTEXT_TEXT_MAX = 128;
constexpr int ICONTEXT_TOKEN_SIZE = ICONTEXT_TEXT_MAX + 1;

// Probe: 1 when the text defines width and height and declares the data array; format id
// 220, data offset 0. Nothing of the data is read.
int img_read_icon_text(IMGDESC *desc, const uint8_t *data, size_t len);
// The parser: reads the definitions and the array head from the read position
// (desc->data_offset) to desc->file_size. Without words it stops at "{"; with words it then
// reads the data into words, at most capacity words. 1 when the text is an icon definition
// (and, with words, every word of the picture was read).
int icontext_parse(IMGDESC *desc, const uint8_t *data, uint16_t *words, size_t capacity);
// The next token from the read position, which it advances; buf (ICONTEXT_TOKEN_SIZE bytes)
// receives the text of a name, string or character constant, or the 32-bit value of a number,
// big-endian in its first 4 bytes.
int icontext_token(IMGDESC *desc, const uint8_t *data, uint8_t *buf);
// Passes over blanks, line ends and comments from the read position: 1 when a character of a
// token follows, 0 at the end of the text or inside a comment that never ends.
int icontext_skip_space(IMGDESC *desc, const uint8_t *data);
// The next character at *pos (of len bytes), carriage return and carriage return plus line
// feed given as one line feed; -1 at the end.
int icontext_getc(uint32_t *pos, uint32_t len, const uint8_t *data);
// Reads up to count numbers, separated by commas, into words, until "}"; 1 when all count
// were read.
int icontext_read_words(IMGDESC *desc, const uint8_t *data, uint16_t *words, size_t count);
