// RSM line grammar: bounded reading of lines with any line end, splitting a record line into
// its letter and "@"-ended fields, and the writer's text form that keeps fields intact.
#include "resource/rsm_line.h"

#include <cstring>

// Takes a text line apart in two steps: the bytes go into the caller's buffer, then the split
// stores pointers into that same buffer. The buffer must therefore stay alive and unchanged for as
// long as the record is used. The number and copy functions test presence first, so an absent
// field reads as the default or as an empty text.
int rsm_line_read(FILE *file, char *line, size_t *length) {
  size_t n = 0;
  int c = std::fgetc(file);
  if (c == EOF) {
    *length = 0;
    line[0] = 0;
    return 0;
  }
  for (; c != EOF; c = std::fgetc(file)) {
    if (c == '\n') break;
    if (c == '\r') {
      int next = std::fgetc(file);
      // After a lone CR this byte already belongs to the next line, so it is pushed back; without
      // that the next line would lose its first character.
      if (next != '\n' && next != EOF) std::ungetc(next, file);
      break;
    }
    if (n < RSM_LINE_MAX) line[n++] = static_cast<char>(c);
  }
  line[n] = 0;
  *length = n;
  return 1;
}

int rsm_line_split(const char *line, size_t length, RSM_RECORD *record) {
  std::memset(record, 0, sizeof *record);
  const char *hash = static_cast<const char *>(std::memchr(line, '#', length));
  if (!hash) return 0;
  size_t p = static_cast<size_t>(hash - line) + 1;
  if (p < length) record->letter = line[p++];
  if (p < length) record->sub = line[p++];
  for (int n = 1; n <= RSM_FIELD_MAX && p < length; n++) {
    size_t q = p;
    while (q < length && line[q] != '@' && line[q] != '#') q++;
    // A field that runs into the line end or the next record mark is not a field, and
    // nothing after it is read.
    if (q == length || line[q] == '#') break;
    // An empty field still uses up its number: in "#T 3@@MAIN@" field 1 is "3", field 2 is absent
    // and "MAIN" is field 3.
    if (q > p) {
      record->field[n].text = line + p;
      record->field[n].length = q - p;
    }
    p = q + 1;
  }
  return 1;
}

int rsm_field_present(const RSM_RECORD *record, int n) {
  return n >= 1 && n <= RSM_FIELD_MAX && record->field[n].text ? 1 : 0;
}

long rsm_field_number(const RSM_RECORD *record, int n, long absent) {
  if (!rsm_field_present(record, n)) return absent;
  const RSM_FIELD &f = record->field[n];
  size_t i = 0;
  while (i < f.length && (f.text[i] == ' ' || f.text[i] == '\t')) i++;
  bool negative = false;
  if (i < f.length && (f.text[i] == '-' || f.text[i] == '+')) negative = f.text[i++] == '-';
  long value = 0;
  for (; i < f.length && f.text[i] >= '0' && f.text[i] <= '9'; i++)
    if (value < 999999999L) value = value * 10 + (f.text[i] - '0');
  if (value > 999999999L) value = 999999999L;
  return negative ? -value : value;
}

size_t rsm_field_copy(const RSM_RECORD *record, int n, char *text, size_t size) {
  if (size == 0) return 0;
  text[0] = 0;
  if (!rsm_field_present(record, n)) return 0;
  const RSM_FIELD &f = record->field[n];
  size_t k = 0;
  while (k < f.length && k < size - 1 && f.text[k]) k++;
  std::memcpy(text, f.text, k);
  text[k] = 0;
  return f.length;
}

char rsm_text_char(char c, int form) {
  switch (c) {
    case '@':
    case '#': return '_';
    case '\r':
    case '\n': return ' ';
    case '[': return form == RSM_TEXT_BRACKETED ? '(' : c;
    case ']': return form == RSM_TEXT_BRACKETED ? ')' : c;
    default: return c;
  }
}

// "a@b_c" goes out as "a_b_c" and returns 1, since a "_" already in the text is no replacement.
long rsm_put_text(FILE *file, const char *text, int form) {
  long replaced = 0;
  for (const char *p = text ? text : ""; *p; p++) {
    char c = rsm_text_char(*p, form);
    if (c != *p) replaced++;
    std::fputc(static_cast<unsigned char>(c), file);
  }
  return replaced;
}
