// C source of a whole resource, first form: every GEM record as a C array in which pointers
// are index numbers (the form of the old Atari resource compilers), run through the template
// engine with the template file "varn_c1.tpl" or the built-in text.
#pragma once
#include <cstdio>

#include "output/tpl.h"

struct RSC_DOC;
struct RSC_SIZES;
struct RSC_IMAGE;

// The generator of the first C-source slot (OUT_SOURCE_FN): writes the source to `path`.
// 1 on success, 0 after a report.
int csrc1_write(RSC_DOC *doc, RSC_SIZES *layout, const char *path, RSC_IMAGE *image, TPL_DEFS_FN defs);
// "%d" of the first form (TPL_DATA_FN): the data part into the current output file.
int csrc1_write_data(RSC_DOC *doc, RSHDR32 *counts, RSC_SIZES *layout, RSC_IMAGE *image);
// The converter's -Tc: the template help and the built-in text, unexpanded.
int tpl_print_csrc1(FILE *stream);

// The built-in template text (placeholders unexpanded).
extern const char csrc1_template[];
