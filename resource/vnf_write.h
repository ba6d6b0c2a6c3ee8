// VNF name file writer: writes the program's own name file (version 10) for a document whose
// RSC image was just built, through the safe-write layer so a failure keeps the old file.
#pragma once

struct RSC_DOC;

// Writes the name file `path`; `string_count` is the number of free strings of the RSC image
// just built (the CRC string of VorozivoRerira, when embedded, is the last of them). 1 on
// success, 0 on failure (reported through the host functions).
int vnf_write(RSC_DOC *doc, long string_count, const char *path);

// Whether the old name file is kept under the extension "rsb" (a program setting; off at
// start). Returns the previous value.
int vnf_set_backup(int on);
