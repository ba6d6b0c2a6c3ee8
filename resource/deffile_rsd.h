// RSD and DEF definition files (one layout, one reader and one writer): 16-byte records
// (big-endian words) with names of up to 8 characters, ended by a record of 16 zero bytes.
#pragma once
#include <cstdint>

struct RSC_DOC;
struct OBJ_NODE;

// One record as the writer fills it. tree and index are bytes in the file: a record whose
// numbers do not fit is not written.
struct RSD_RECORD {
  uint16_t count;  // the record count, in the first record only
  uint16_t flags;  // the low 16 bits of the output flags, in the first record only
  long tree;       // 0, or the index of an object's tree entry
  long index;      // entry index, or the object number of an object record
  uint8_t object;  // 0 entry record, 1 object record
  uint8_t kind;    // entry kind of an entry record, 0 for an object record
  char name[9];    // at most 8 characters
};

// The reader rows "rsd" and "def". 0 and *found untouched when the file cannot be opened or
// is too short for its first record (reported).
int rsd_read(RSC_DOC *doc, const char *path, int *found);

// Writes one record into the output-file layer's current file and sets its count and flag
// words to 0. Returns 1, or 0 (nothing written) when its numbers do not fit in a byte.
int rsd_put_record(RSD_RECORD *record);
// An object record for every object of the tree with a name, depth first; `record` gives the
// tree index (and the count and flags when these are the first records). Names are cut to 8
// characters (*truncated set, each cut name noted through the host). Returns the number of
// records written.
long def_put_object_names(OBJ_NODE *tree, RSD_RECORD *record, int *truncated);

// The whole RSD or DEF file into the current file: entry records in ring order with the
// object records of their trees, the CRC-string record when the document embeds it, and the
// zero record; then closes the file and reports cut names. The count word of the first record
// is the number of records written before the zero record (so a reader takes every record;
// `record_count`, the entry count of the image, is not what readers need and is not used).
// Records whose numbers do not fit in their bytes are left out and reported once.
int def_write_names(RSC_DOC *doc, long string_count, long record_count);
