// XML text writers: the characters of the Atari set as entities and character references, text
// and value elements, attribute values, hex data and indentation, written to the current output
// file. The built-in prolog declares the entities these writers use.
#pragma once
#include <cstddef>
#include <cstdint>

// The built-in head (XML declaration, DTD subset with the glyph entities, comment) and body.
extern const char XML_PROLOG[];
extern const char XML_BODY[];

// The Unicode value of a character of the Atari set.
unsigned xml_unicode(unsigned char c);
// Two blanks per level.
void xml_indent(int level);
// One character as element content: glyph entities for the control characters, the five
// markup characters as entities, everything outside printable ASCII as a character reference.
void xml_put_char(unsigned char c);
// The text as an attribute value: like element content, except that a line feed becomes a
// character reference (an entity whose text holds markup is not allowed in an attribute).
void xml_put_attr(const char *text);
// The same into dst (size bytes), with every '%' doubled when double_percent is set (for a
// text that goes through the template engine). 0 when it does not fit.
int xml_attr_escape(char *dst, size_t size, const char *text, int double_percent);
// "<element>text</element>\n" at the level. length -1: the text up to its NUL (a missing text
// gives an empty element). Otherwise length - 1 characters, NULs included, of a buffer of
// `buffer` bytes, positions behind the buffer written as NUL; a length of 0 or 1 is empty.
void xml_text(int level, const char *element, const char *text, long length, long buffer);
// "<element>value</element>\n" at the level.
void xml_value(int level, const char *element, long value);
void xml_value_u(int level, const char *element, unsigned long value);
// "<![CDATA[\n", the bytes as lower-case hex, 32 to a line, a line end after the last partial
// line, "]]>\n". 0 when the stream failed.
int xml_hex_data(const uint8_t *bytes, long count);
// "<element>" + hex data + "</element>\n" at the level; 0 when the stream failed.
int xml_hex_element(int level, const char *element, const uint8_t *bytes, long count);
// Every line of a comment list (lines ended by NUL, the list by an empty line) as a "comment"
// element; a missing list writes nothing.
void xml_comment_lines(const char *list, int level);
// Every line of a help text as "<bubblegem index=\"number\">" element.
void xml_bubble_lines(const char *list, int number, int level);
