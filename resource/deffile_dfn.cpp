// DFN definition files: 14-byte records of a little-endian count word, an index byte, a tree
// byte, a little-endian type word and an 8-byte name; the writer ends them with two 0 bytes.
#include "resource/deffile_dfn.h"

#include "resource/deffile.h"
#include "resource/deffile_fixed.h"
#include "resource/doc.h"
#include "resource/host.h"
#include "resource/outfile.h"
#include "resource/tree.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

enum { RECORD_SIZE = 14, NAME_SIZE = DEF_FIXED_NAME_SIZE };

// The record type of an entry kind.
uint16_t type_of_kind(int kind) {
  switch (kind) {
    case ENTRY_FORM: return DFN_FORM;
    case ENTRY_MENU: return DFN_MENU;
    case ENTRY_DIALOG: return DFN_DIALOG;
    case ENTRY_ALERT: return DFN_ALERT;
    case ENTRY_STRING: return DFN_STRING;
    case ENTRY_IMAGE:
    case ENTRY_MOUSE: return DFN_IMAGE;
    default: return DFN_TREE;
  }
}

// The entry kind of a record type; -1 for the object type and unknown types.
int kind_of_type(uint16_t type) {
  switch (type) {
    case DFN_TREE: return ENTRY_TREE;
    case DFN_FORM: return ENTRY_FORM;
    case DFN_MENU: return ENTRY_MENU;
    case DFN_DIALOG: return ENTRY_DIALOG;
    case DFN_ALERT: return ENTRY_ALERT;
    case DFN_STRING_OLD:
    case DFN_STRING: return ENTRY_STRING;
    case DFN_IMAGE_OLD:
    case DFN_IMAGE: return ENTRY_IMAGE;
    default: return -1;
  }
}

// The DFN form of the records the shared writer collects.
struct DFN_FORMAT {
  static DFN_RECORD entry_record(int kind, long index) {
    DFN_RECORD r = {};
    r.index = index;
    r.type = type_of_kind(kind);
    return r;
  }
  static void to_object(DFN_RECORD *r, long object) {
    r->count = 0;
    r->index = object;
    r->type = DFN_OBJECT;
  }
  static void set_head(DFN_RECORD *to, const DFN_RECORD &from) { to->count = from.count; }
  static int put(DFN_RECORD *r) { return dfn_put_record(r); }
  static constexpr int note_entry_names = 1;
};

struct RAW {
  uint16_t count;
  uint8_t index;
  uint8_t tree;
  uint16_t type;
  char name[NAME_SIZE + 1];
};

int get_record(FILE *file, RAW *raw) {
  uint8_t b[RECORD_SIZE];
  if (std::fread(b, 1, RECORD_SIZE, file) != RECORD_SIZE) return 0;
  raw->count = static_cast<uint16_t>(b[0] | (b[1] << 8));
  raw->index = b[2];
  raw->tree = b[3];
  raw->type = static_cast<uint16_t>(b[4] | (b[5] << 8));
  std::memcpy(raw->name, b + 6, NAME_SIZE);
  raw->name[NAME_SIZE] = 0;
  return 1;
}

// One pass over the records the first record's count covers, from the file's start: with
// `apply` 0 it only checks them, with 1 it takes their names. 0 when a record is missing or
// fails the checks (a name of other characters, an unknown type, an object number its tree
// does not have, an object of a BubbleGEM set).
int pass(RSC_DOC *doc, FILE *file, int apply) {
  RAW raw;
  if (std::fseek(file, 0, SEEK_SET) != 0 || !get_record(file, &raw)) return 0;
  const long count = raw.count;
  for (long n = 0; n < count; n++) {
    if (n > 0 && !get_record(file, &raw)) return 0;
    if (!def_name_sound(raw.name, NAME_SIZE)) return 0;
    if (raw.type == DFN_OBJECT) {
      RSC_ENTRY *tree = rsc_find_entry(doc, raw.tree, ENTRY_TREE);
      if (!tree) continue;
      if (tree->kind > ENTRY_MOUSE) return 0;
      if (tree->kind > ENTRY_DIALOG || !tree->data.tree) continue;
      OBJ_NODE *node = obj_find_by_index(tree->data.tree, raw.index);
      if (!node) return 0;
      if (apply) def_name_set(node->name, sizeof node->name, raw.name, NAME_SIZE, NAME_SIZE);
      continue;
    }
    int kind = kind_of_type(raw.type);
    if (kind < 0) return 0;
    RSC_ENTRY *entry = rsc_find_entry(doc, raw.index, kind);
    if (!entry || !apply) continue;
    if (kind == ENTRY_IMAGE) kind = def_image_kind(entry);
    def_entry_set_kind(entry, kind);
    def_name_set(entry->name, sizeof entry->name, raw.name, NAME_SIZE, NAME_SIZE);
  }
  return 1;
}

}  // namespace

int dfn_read(RSC_DOC *doc, const char *path, int *found) {
  if (!io_open_quiet(path, "rb")) return 0;
  FILE *file = io_file();
  // The whole file is checked before a name is taken: a damaged file gives none.
  def_lookup_begin(doc);
  int sound = pass(doc, file, 0);
  if (sound) {
    *found = 1;
    doc->out_flags |= OUT_DFN;
    doc->ext_dialect = doc_defaults.ext_dialect;
    doc->name_length = NAME_SIZE;
    sound = pass(doc, file, 1);
  }
  def_lookup_end();
  return sound ? def_close_reading(path, 1) : def_not_this_format(path);
}

int dfn_put_record(DFN_RECORD *record) {
  if (!def_fixed_fits(*record)) return 0;
  uint8_t b[RECORD_SIZE] = {};
  b[0] = static_cast<uint8_t>(record->count);
  b[1] = static_cast<uint8_t>(record->count >> 8);
  b[2] = static_cast<uint8_t>(record->index);
  b[3] = static_cast<uint8_t>(record->tree);
  b[4] = static_cast<uint8_t>(record->type);
  b[5] = static_cast<uint8_t>(record->type >> 8);
  // A name of 8 characters fills the field without a terminator.
  std::memcpy(b + 6, record->name, strnlen(record->name, NAME_SIZE));
  std::fwrite(b, 1, RECORD_SIZE, io_file());
  record->count = 0;
  return 1;
}

long dfn_put_object_names(OBJ_NODE *tree, DFN_RECORD *record, int *truncated) {
  return def_fixed_put_objects<DFN_FORMAT>(tree, record, truncated);
}

int dfn_write_names(RSC_DOC *doc, long string_count) {
  long skipped = 0;
  int truncated = 0;
  std::vector<DFN_RECORD> records = def_fixed_collect_names<DFN_FORMAT>(doc, string_count, &truncated, &skipped);
  // The count is the number of records before the end mark, as every DFN file out there
  // has it, so that a reader takes them all.
  if (!records.empty()) records.front().count = static_cast<uint16_t>(records.size());
  for (DFN_RECORD &r : records) dfn_put_record(&r);
  std::fputc(0, io_file());
  std::fputc(0, io_file());
  return def_close_writing(skipped, truncated, NAME_SIZE);
}
