// DFN definition files: 14-byte records (little-endian words) with names of up to 8
// characters, read as a source of names and written again when their output bit is on.
#pragma once
#include <cstdint>

struct RSC_DOC;
struct OBJ_NODE;

// Types of a DFN record.
enum : uint16_t {
  DFN_TREE = 0,
  DFN_FORM = 1,
  DFN_MENU = 2,
  DFN_DIALOG = 3,
  DFN_ALERT = 4,
  DFN_STRING_OLD = 5,
  DFN_IMAGE_OLD = 6,
  DFN_OBJECT = 256,
  DFN_STRING = 257,
  DFN_IMAGE = 258
};

// One record as the writer fills it. index and tree are bytes in the file: a record whose
// numbers do not fit is not written.
struct DFN_RECORD {
  uint16_t count;  // the record count, in the first record only
  long index;      // entry index, or the object number of an object record
  long tree;       // 0, or the index of the object's tree entry
  uint16_t type;
  char name[9];  // at most 8 characters
};

// The reader row "dfn". 0 and *found untouched when the file cannot be opened or is too short
// for its first record (reported).
int dfn_read(RSC_DOC *doc, const char *path, int *found);

// Writes one record into the output-file layer's current file and sets its count to 0.
// Returns 1, or 0 (nothing written) when its index or tree does not fit in a byte.
int dfn_put_record(DFN_RECORD *record);
// A record of type 256 for every object of the tree with a name, depth first; `record`
// gives the tree index. Names are cut to 8 characters (*truncated set, each cut name noted
// through the host). Returns the number of records written.
long dfn_put_object_names(OBJ_NODE *tree, DFN_RECORD *record, int *truncated);

// The whole file into the current file: an entry record for every entry in ring order with
// the object records of its tree, the CRC-string record when the document embeds it, two 0
// bytes; then closes the file. The count word is the number of records written; records
// whose numbers do not fit are left out and reported once. 1 on success.
int dfn_write_names(RSC_DOC *doc, long string_count);
