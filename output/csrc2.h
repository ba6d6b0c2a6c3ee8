// C source of a whole resource, second form: every string a named character array, every GEM
// record an initialised structure pointing at them by address, image data as byte arrays, with
// portability definitions and optional loader functions ("varn_c2.tpl" or the built-in texts).
#pragma once
#include <cstdio>

#include "output/tpl.h"

struct RSC_DOC;
struct RSC_SIZES;
struct RSC_IMAGE;
struct OBJ_NODE;

// The generator of the second C-source slot (OUT_SOURCE_FN): writes the source to `path`.
// 1 on success, 0 after a report.
int csrc2_write(RSC_DOC *doc, RSC_SIZES *layout, const char *path, RSC_IMAGE *image, TPL_DEFS_FN defs);
// The numbering of the generator family: the seven counts of `counts` and the document's five
// section counters, counted over every entry (the VorozivoRerira check string included). The
// entries keep their indexes.
void csrc2_number(RSC_DOC *doc, RSHDR32 *counts, RSC_IMAGE *image);
// The same for the objects of one tree (the ring of root and every subtree), added to what
// `counts` and the document's counters hold.
void csrc2_number_tree(RSC_DOC *doc, RSHDR32 *counts, OBJ_NODE *root);
// "%d" of the second form (TPL_DATA_FN): the data part into the current output file.
int csrc2_write_data(RSC_DOC *doc, RSHDR32 *counts, RSC_SIZES *layout, RSC_IMAGE *image);
// The converter's -TC: the template help and both built-in texts, unexpanded.
int tpl_print_csrc2(FILE *stream);

// The built-in template texts (placeholders unexpanded).
extern const char csrc2_template_head[];
extern const char csrc2_template_body[];
