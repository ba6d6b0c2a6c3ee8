// HRD definition files: an 8-byte header with output switches and the name-case mode, then
// records of variable length (big-endian words) with names of up to 16 characters.
#pragma once
#include <cstdint>

struct RSC_DOC;
struct OBJ_NODE;

// Types of an HRD record.
enum : uint8_t {
  HRD_DIALOG = 0,
  HRD_MENU = 1,
  HRD_ALERT = 2,
  HRD_STRING = 3,
  HRD_IMAGE = 4,
  HRD_OBJECT = 5,
  HRD_END = 6
};

// One record as the writer fills it.
struct HRD_RECORD {
  uint8_t type;
  uint16_t index;   // entry index; for an object record the index of its tree entry
  uint16_t object;  // object number, 0 for entry records
  char name[17];    // at most 16 characters
};

// The reader row "hrd". 0 and *found untouched when the file cannot be opened or has no
// header of version 1 (reported).
int hrd_read(RSC_DOC *doc, const char *path, int *found);

// The 8-byte header for the document (version 1, output switches, name-case mode), into the
// output-file layer's current file.
void hrd_write_header(const RSC_DOC *doc);
// One record into the current file: the name cut at 16 characters, then a 0 byte.
int hrd_write_record(const HRD_RECORD *record);
// A record of type 5 for every object of the tree with a name, depth first; `record` gives
// the index of the tree's entry. Names are cut to 16 characters (*truncated set, each cut
// name noted through the host). Returns the number of records written.
long hrd_write_object_names(OBJ_NODE *tree, HRD_RECORD *record, int *truncated);

// The whole file into the current file: header, an entry record for every entry in ring
// order with the object records of its tree, the CRC-string record when the document embeds
// it and the end record; then closes the file and reports cut names. 1 on success.
int hrd_write_names(RSC_DOC *doc, long string_count);
