// Icon text files: the pixel editor's planes and mask as a C text (an array of 16-bit words with
// "#define" lines for the size), written from planar buffers and read back into them, also
// when other icon tools wrote them (SHAP_W, SHAP_H, DATASIZE, comments). Nothing here touches
// a window: the editor's commands decide what to read and where the result goes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "support/img.h"
#include "support/img_icntext.h"

// Token kinds of the reader: the end, number, character constant, string, name, then one kind
// for each punctuation character the reader looks at, and every other character.
enum ICN_TOKEN {
  ICN_END = 0,
  ICN_NUMBER,
  ICN_CHAR,
  ICN_STRING,
  ICN_NAME,
  ICN_SLASH,
  ICN_STAR,
  ICN_HASH,
  ICN_OPEN_BRACKET,
  ICN_CLOSE_BRACKET,
  ICN_OPEN_BRACE,
  ICN_CLOSE_BRACE,
  ICN_COMMA,
  ICN_SEMICOLON,
  ICN_EQUALS,
  ICN_OTHER
};

// The text being read and the read position (in the descriptor, as the library's tokenizer
// keeps it).
struct ICN_READER {
  IMGDESC desc;
  const uint8_t *data;
};
// The token buffer: the text of a name or string, or a number's 32-bit value, big-endian.
enum { ICN_TOKEN_SIZE = ICONTEXT_TOKEN_SIZE };

void icn_reader_init(ICN_READER *reader, const uint8_t *data, size_t length);
// The next token's kind; blanks, line ends (CR, LF or both) and comments are passed over, and
// a character no token starts with is one token of its own (ICN_OTHER).
int icn_scan_token(ICN_READER *reader, uint8_t *buf);
// The value of a number token in buf.
uint32_t icn_token_value(const uint8_t *buf);
// Reads planes x rows x words_per_row numbers, separated by commas, into dest (rows line_bytes
// apart, planes buffer_rows rows apart); pending is the token read last (its value in buf).
// Anything but a number ends the reading. The token that ended it is returned, its value in buf.
int icn_read_words(ICN_READER *reader, uint8_t *buf, uint8_t *dest, int32_t words_per_row, int32_t rows,
                   int32_t line_bytes, int32_t buffer_rows, int64_t planes, int pending);

// Where a read goes: the planes of a buffer and its room. Null data or mask: that block is not
// read.
struct ICN_TARGET {
  uint8_t *data;         // plane 0 of the data planes
  uint8_t *mask;         // the mask plane
  int32_t line_bytes;    // of a buffer row
  int32_t buffer_rows;   // rows from one plane to the next
  int32_t buffer_width;  // pixels a buffer row holds
  int planes;            // data planes of the buffer
};
// Results of icn_parse: the text is read, it is no icon text (or does not fit the buffer), or
// its data has another plane count than the buffer.
enum { ICN_READ_INVALID = 0, ICN_READ_OK = 1, ICN_READ_OTHER_PLANES = 2 };
// Reads the text into the target's planes; *width (whole words) and *height receive the
// icon's size when the result is ICN_READ_OK. On any other result the planes may hold words
// read so far: the caller reads into a scratch copy.
int icn_parse(ICN_READER *reader, const ICN_TARGET *target, int32_t *width, int32_t *height);

// What a write takes: the image's size, the buffer's geometry and the blocks (null: not written).
struct ICN_SOURCE {
  const uint8_t *data;  // plane 0 of the data planes
  const uint8_t *mask;
  int32_t width, height;  // pixels, the width a multiple of 16
  int32_t line_bytes;
  int32_t plane_size;  // bytes from one data plane to the next
  int planes;
};
// The text of the blocks, from the comment line to "};". 1 unless the stream failed.
int icn_write_text(FILE *stream, const ICN_SOURCE *source);
