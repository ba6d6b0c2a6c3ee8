// Pascal source of a whole resource: one CONST section of typed constants holding every string
// as a character array, every image as a word array and every GEM record with addresses in
// place of pointers, with the resource's name definitions ("varn_rsi.tpl" or the built-in text).
#pragma once
#include <cstdio>

#include "output/tpl.h"

struct RSC_DOC;
struct RSC_SIZES;
struct RSC_IMAGE;

// The generator of the Pascal-source slot (OUT_SOURCE_FN): writes the source to path and leaves
// the document numbered as the output driver numbered it. 1 on success, 0 after a report.
int pascal_write(RSC_DOC *doc, RSC_SIZES *layout, const char *path, RSC_IMAGE *image, TPL_DEFS_FN defs);
// Numbers the whole document: the seven counts and the document's five section counters. With
// ordinal on, each entry's index is its ordinal within its group (what the definitions show);
// with it off, the number the data part refers to (a tree's first object, an alert's or free
// string's string number, a free image's BITBLK number).
void pas_number(RSC_DOC *doc, RSHDR32 *counts, RSC_IMAGE *image, int ordinal);
// "%d" (TPL_DATA_FN): the data part into the current output file; 0 when a write failed.
int pascal_write_data(RSC_DOC *doc, RSHDR32 *counts, RSC_SIZES *layout, RSC_IMAGE *image);
// A text as a Pascal character-array literal of n characters, the last one #0: the text while
// it lasts, #0 behind it; -1 means the text's length plus one. 1, or 0 when a write failed.
int pas_put_string(const char *text, long n);
// The converter's -TP: the template help and the built-in text, unexpanded.
int tpl_print_pascal(FILE *stream);

// The built-in template text (placeholders unexpanded).
extern const char pascal_template[];
