// Text buffers of text objects: how many bytes a text written over a length may read. Writers
// that write a text over a length (listing, XML, SDL-GUI) read its buffer only this far and
// write positions behind it as NUL, so a length field larger than the buffer reads nothing else.
#pragma once
#include <cstdint>

struct TEDINFO;

enum { SPAN_TEXT = 0, SPAN_TEMPLATE = 1, SPAN_VALID = 2 };

// Bytes of the buffer of one text of a TEDINFO (field SPAN_TEXT, SPAN_TEMPLATE or SPAN_VALID)
// of an object of the given type, as the loader and the spec copies keep them: te_txtlen for
// the text of an editable object, te_tmplen for the template of any other, and the string's
// length plus one for every other text; at least the string's length plus one. 0 for no text.
long span_ted_buffer(const TEDINFO *ted, int field, int type);
// The buffer of any other text: its length plus one, 0 for no text.
long span_string_buffer(const char *text);
// Byte i of a text whose buffer holds size bytes; 0 behind the buffer.
inline unsigned char span_byte(const char *text, long size, long i) {
  return i < size ? static_cast<unsigned char>(text[i]) : 0;
}
