// RSM line grammar: the record lines of VorozivoRerira's RSM text files ("#", a record
// letter, a second character, then fields each ended by "@"), read with any line end, and
// the text form the writer puts into a field so that the reader gets it back unchanged.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>

// The longest line the reader takes; the rest of a longer line is passed over.
inline constexpr size_t RSM_LINE_MAX = 1535;
// The most fields a record has; further fields are not taken.
enum { RSM_FIELD_MAX = 48 };

// One field of a record: text null when the field is absent (empty, or not ended by "@").
struct RSM_FIELD {
  const char *text;
  size_t length;
};

// One record line split into its parts; field[1] is the first field (field[0] is unused).
struct RSM_RECORD {
  char letter;  // the character after "#"
  char sub;     // the one after that (0 when the line ends)
  RSM_FIELD field[RSM_FIELD_MAX + 1];
};

// Reads one line without its line end (LF, CR LF or a lone CR) into line (room for
// RSM_LINE_MAX characters and a 0); *length is the number of bytes kept. 0 at the end of the
// file when nothing was read.
int rsm_line_read(FILE *file, char *line, size_t *length);

// Splits a line: the text before the first "#" is passed over; 0 when there is no "#".
int rsm_line_split(const char *line, size_t length, RSM_RECORD *record);

// Whether field n (1 to 48) is present.
int rsm_field_present(const RSM_RECORD *record, int n);
// The decimal number of field n (optional blanks and sign, then digits; what follows is
// ignored), `absent` when the field is absent. Values are clamped to +-999999999.
long rsm_field_number(const RSM_RECORD *record, int n, long absent);
// Copies field n into text (size bytes), cut at a 0 byte and at size - 1; "" when absent.
// Returns the length of the whole field (before any cut).
size_t rsm_field_copy(const RSM_RECORD *record, int n, char *text, size_t size);

// Text forms of the writer. A field text may hold none of the characters that end a field
// or a record ('@', '#') or a line (CR, LF); in the comment field of an "S" line '[' and ']'
// would also split the text differently. Each such character is replaced: '@' and '#' by
// '_', CR and LF by a blank, '[' by '(' and ']' by ')'.
enum { RSM_TEXT_FIELD = 0, RSM_TEXT_BRACKETED = 1 };
// Writes text (null as "") in that form; returns the number of characters replaced.
long rsm_put_text(FILE *file, const char *text, int form);
// The character written for c in that form.
char rsm_text_char(char c, int form);
