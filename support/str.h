// String layer: NUL-terminated byte strings in the Atari character set, with case
// folding and letter classes that know the German umlauts and the sharp s of that set.
#pragma once

#include <cstddef>
#include <cstdint>

// Copies and lengths.
size_t str_len(const char *s);  // 0 for null
char *str_copy(char *dst, const char *src);
char *str_cat(char *dst, const char *src);
// Copies at most size - 1 characters, always terminated; size 0 leaves dst untouched.
char *str_lcopy(char *dst, size_t size, const char *src);
// Appends at most size - 1 - str_len(dst) characters, always terminated.
char *str_lcat(char *dst, size_t size, const char *src);
// Heap copies (mem_alloc); null for null or when memory is exhausted.
char *str_dup(const char *s);
char *str_clone(const char *s);
// A heap copy with a second NUL after the terminator, for lists ended by an empty string.
char *str_dup_dz(const char *s);
// A heap copy of the part before the last '$' (after 0) or after it (after not 0);
// the whole string without '$'. Null when bit 0x80 of state is set and after is not 0.
char *str_dollar_part(const char *s, uint16_t state, int after);

// Case and letter classes of the Atari set (the character is taken modulo 256).
int char_upper(int c);
int char_lower(int c);
char *str_upper(char *s);
char *str_lower(char *s);
int chr_is_alpha(int c);
int chr_is_alnum(int c);
int chr_is_upper(int c);
int char_is_digit(int c);

// Comparisons: 0 equal, negative when a sorts first; the folded byte difference, or
// -1 / 1 when the first / second string ends first.
int16_t str_icmp(const char *a, const char *b);
int16_t str_ncmp(const char *a, const char *b, size_t n);
int16_t str_nicmp(const char *a, const char *b, size_t n);
int16_t str_cmp_null(const char *a, const char *b);  // null counts as ""

// Decimal numbers: blanks and tabs skipped, at most len digits (0 means 9999).
uint32_t str_to_uint(const char *s, int len);
int32_t str_to_int(const char *s, int len);
// Decimal text right-aligned in a field: width > 0 pads with blanks, < 0 with zeros,
// 0 no padding; the text is returned at the start of buf (size at least 2).
char *str_from_int(char *buf, size_t size, int32_t value, int16_t width);
char *str_from_uint(char *buf, size_t size, uint32_t value, int16_t width);

// Wildcard match of the whole text, without case ('*' and '?').
int str_match_wild(const char *pattern, const char *text);
int str_match_wild_n(const char *pattern, const char *text, size_t n);
// First position of word in text without case; null when it does not occur.
char *str_find_nocase(const char *text, const char *word);
// Removes leading blanks (' ' only) / every blank in place; both return s.
char *str_trim_leading(char *s);
char *str_remove_blanks(char *s);
// The Unicode value of a character of the Atari set (taken modulo 256): the symbols it shows
// below 0x20 and at 0x7F, ASCII, and the accented, Hebrew, Greek and mathematical upper half.
unsigned chr_to_unicode(int c);
// The system's names (file names and paths, UTF-8) in the Atari set that every text of the
// interface is drawn in, for showing them: a character the set has becomes its code, any other
// a '?'; a byte that is no part of UTF-8 is read as ISO 8859-1, as older systems named files.
// Copies into dst (size bytes, end included, cut at a whole character) and returns dst.
char *str_from_utf8(char *dst, size_t size, const char *text);
// The reverse, for a name typed into the interface that becomes a file's name: the Atari
// text as UTF-8 (its symbols below 0x20 too). Cut at a whole character; returns dst.
char *str_to_utf8(char *dst, size_t size, const char *text);

// The control character of a C escape letter ('n' gives 10); others stand for themselves.
int chr_unescape(int c);
