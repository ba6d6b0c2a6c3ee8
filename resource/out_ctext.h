// C text writers of the output-file layer: texts as C string literals and the symbolic words
// of a TEDINFO, shared by the C sources, the RSX text form and the text listing.
#pragma once
#include <cstddef>

struct OUT_BUF;

// Writes length - 1 characters of text as the content of a C string literal (no quotes) to
// the current output file: the text while it lasts, "\0" for every place behind its end. A
// length of -1 means the text's length plus one; a length of 1 or less writes nothing. Bytes
// outside 32..126 become escapes (octal where C has no letter for them). 1, or 0 when the
// write failed or no file is current.
int out_c_escape(const char *text, long length);
// The same between double quotes.
int out_c_string(const char *text, long length);
// One literal holding the language variants of a multi-language text, "\n" between them, each
// variant written over `length` as out_c_escape does; an empty variant stands for the first,
// and empty variants at the end are left out. The text itself is not changed.
int out_c_string_lang(const char *text, long length);
// The same three into a block of buffered output (resource/outbuf.h) instead of the file;
// out_c_string_lang_to gives 0 only when memory ran out (nothing is written then).
void out_c_escape_to(OUT_BUF *b, const char *text, long length);
void out_c_string_to(OUT_BUF *b, const char *text, long length);
int out_c_string_lang_to(OUT_BUF *b, const char *text, long length);

// Room a buffer of the two TEDINFO word texts needs.
enum { OUT_TE_TEXT_SIZE = 20 };
// The symbolic text of te_just ("TE_LEFT", "TE_RIGHT", "TE_CNTR", "3") or te_font ("IBM",
// "SMALL", a number); a value with further bits is a plain number, or with `verbose` those bits
// as a number and "|" before the name. Returns buf.
char *out_te_just_text(char *buf, size_t size, int value, int verbose);
char *out_te_font_text(char *buf, size_t size, int value, int verbose);
