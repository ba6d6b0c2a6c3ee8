// RSC file reader: turns an RSC file in either byte order and any of its header forms into the
// entries of a document, then takes the names from the first definition file that reads.
#pragma once
#include <cstdint>

#include "resource/rsc_read_header.h"

struct RSC_DOC;
struct OBJ_NODE;

// Loads `path` (".rsc" added when the name has no extension) into an empty document; 1 on
// success, 0 on failure (reported through the host functions). `flags` is a set of output-flag
// bits choosing the definition files to try; without the name-file bit (19) and the RSM bit
// (31) the document's output flags become `flags` at the end.
int rsc_load(RSC_DOC *doc, const char *path, uint32_t flags);

// One row of the definition-file table: the readers run in table order after the RSC file.
// A reader returns 1 on success; it leaves *found alone when it cannot open its file or the
// file is not of its format (reported by the reader), and the scan goes on with the next row;
// it sets *found when it took the file as its own, which ends the scan whatever it returns.
// A null reader is not built yet and finds no file.
typedef int (*RSC_DEF_READER)(RSC_DOC *doc, const char *path, int *found);
struct RSC_DEF_ROW {
  const char *ext;
  RSC_DEF_READER reader;
  uint32_t bit;
};
enum { RSC_DEF_ROWS = 6 };
// VNF, RSM, HRD, DFN, RSD, DEF. Data, so that the program (and tests) can see what is tried.
extern RSC_DEF_ROW rsc_def_readers[RSC_DEF_ROWS];

// 1 when the file can be opened for reading (it is closed again).
int file_exists(const char *path);
// At most 32 characters of a file name without a trailing ".rsc" or ".rsx" (either case), in
// one static buffer that the next call overwrites.
const char *rsc_base_name(const char *name);
// The strings import of the editor: shows the path as progress, opens the file for reading and
// closes it again; the document does not change. 1 when open and close succeeded.
int def_import_stub(RSC_DOC *doc, const char *path);
