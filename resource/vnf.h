// VNF name file reader: takes from the program's own name file everything of a resource that
// the RSC file cannot hold (kinds, names, comments, help texts, BubbleGEM sets, output
// switches, name rules, dates, menu layout, modules and languages).
#pragma once

struct RSC_DOC;

// The reader row "vnf" of the loader's definition-file table. 0 and *found untouched when the
// file cannot be opened or does not begin with the magic (reported); otherwise *found = 1 and
// the result of the reading (1 success).
int vnf_read(RSC_DOC *doc, const char *path, int *found);
// Reads the name file that is the output-file layer's current file into the document; the
// file is closed on a failed byte block (reported as a read error), otherwise left open.
int vnf_read_body(RSC_DOC *doc, const char *path);
