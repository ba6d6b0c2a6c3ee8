// RSD and DEF definition files: 16-byte records of a count word, a flag word, a tree byte, an
// index byte, a record-type byte, a kind byte and an 8-byte name, ended by a zero record.
#include "resource/deffile_rsd.h"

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

enum { RECORD_SIZE = 16, NAME_SIZE = DEF_FIXED_NAME_SIZE };

// The RSD form of the records the shared writer collects.
struct RSD_FORMAT {
  static RSD_RECORD entry_record(int kind, long index) {
    RSD_RECORD r = {};
    r.index = index;
    r.kind = static_cast<uint8_t>(kind);
    return r;
  }
  static void to_object(RSD_RECORD *r, long object) {
    r->count = 0;
    r->flags = 0;
    r->index = object;
    r->object = 1;
    r->kind = 0;
  }
  static void set_head(RSD_RECORD *to, const RSD_RECORD &from) {
    to->count = from.count;
    to->flags = from.flags;
  }
  static int put(RSD_RECORD *r) { return rsd_put_record(r); }
  // Entry names are cut without a note of their own; the report at the end covers them.
  static constexpr int note_entry_names = 0;
};

struct RAW {
  uint16_t count;
  uint16_t flags;
  uint8_t tree;
  uint8_t index;
  uint8_t object;
  uint8_t kind;
  char name[NAME_SIZE + 1];
};

int get_record(FILE *file, RAW *raw) {
  uint8_t b[RECORD_SIZE];
  if (std::fread(b, 1, RECORD_SIZE, file) != RECORD_SIZE) return 0;
  raw->count = static_cast<uint16_t>((b[0] << 8) | b[1]);
  raw->flags = static_cast<uint16_t>((b[2] << 8) | b[3]);
  raw->tree = b[4];
  raw->index = b[5];
  raw->object = b[6];
  raw->kind = b[7];
  std::memcpy(raw->name, b + 8, NAME_SIZE);
  raw->name[NAME_SIZE] = 0;
  return 1;
}

// One pass over the records the first record's count covers, from the file's start, up to
// an end record: with `apply` 0 it only checks them, with 1 it takes their names. 0 when a
// record is missing or fails the checks (a name of other characters, an entry kind above 9,
// an object number its tree does not have, an object of a BubbleGEM set).
int pass(RSC_DOC *doc, FILE *file, int apply) {
  RAW raw;
  if (std::fseek(file, 0, SEEK_SET) != 0 || !get_record(file, &raw)) return 0;
  const long count = raw.count;
  int kind = -1;  // the kind of the last entry record: object records name its trees
  for (long n = 0; n < count; n++) {
    if (n > 0 && !get_record(file, &raw)) return 0;
    if (raw.object == 0) {
      if (raw.tree != 0) return 1;
      if (!def_name_sound(raw.name, NAME_SIZE) || raw.kind > ENTRY_KIND_MAX) return 0;
      kind = raw.kind;
      RSC_ENTRY *entry = rsc_find_entry(doc, raw.index, kind);
      if (!entry || !apply) continue;
      def_entry_set_kind(entry, def_stored_kind(entry, kind));
      def_name_set(entry->name, sizeof entry->name, raw.name, NAME_SIZE, NAME_SIZE);
    } else if (raw.object == 1) {
      if (raw.kind != 0) return 1;
      if (!def_name_sound(raw.name, NAME_SIZE) || kind > ENTRY_MOUSE) return 0;
      if (kind < 0) continue;
      RSC_ENTRY *entry = rsc_find_entry(doc, raw.tree, kind);
      if (!entry || entry->kind > ENTRY_DIALOG || !entry->data.tree) continue;
      OBJ_NODE *node = obj_find_by_index(entry->data.tree, raw.index);
      if (!node) return 0;
      if (apply) def_name_set(node->name, sizeof node->name, raw.name, NAME_SIZE, NAME_SIZE);
    } else if (!def_name_sound(raw.name, NAME_SIZE)) {
      return 0;
    }
  }
  return 1;
}

// The first record's flag word, for the output flags the file keeps.
int first_flags(FILE *file, uint16_t *flags) {
  RAW raw;
  if (std::fseek(file, 0, SEEK_SET) != 0 || !get_record(file, &raw)) return 0;
  *flags = raw.flags;
  return 1;
}

}  // namespace

int rsd_read(RSC_DOC *doc, const char *path, int *found) {
  if (!io_open_quiet(path, "rb")) return 0;
  FILE *file = io_file();
  // The whole file is checked before a name or a flag is taken: a damaged file gives none.
  def_lookup_begin(doc);
  uint16_t flags = 0;
  int sound = pass(doc, file, 0) && first_flags(file, &flags);
  if (sound) {
    *found = 1;
    doc->out_flags |= OUT_NRSC | OUT_DEF | flags;
    doc->ext_dialect = doc_defaults.ext_dialect;
    doc->name_length = NAME_SIZE;
    sound = pass(doc, file, 1);
  }
  def_lookup_end();
  return sound ? def_close_reading(path, 1) : def_not_this_format(path);
}

int rsd_put_record(RSD_RECORD *record) {
  if (!def_fixed_fits(*record)) return 0;
  uint8_t b[RECORD_SIZE] = {};
  b[0] = static_cast<uint8_t>(record->count >> 8);
  b[1] = static_cast<uint8_t>(record->count);
  b[2] = static_cast<uint8_t>(record->flags >> 8);
  b[3] = static_cast<uint8_t>(record->flags);
  b[4] = static_cast<uint8_t>(record->tree);
  b[5] = static_cast<uint8_t>(record->index);
  b[6] = record->object;
  b[7] = record->kind;
  // A name of 8 characters fills the field without a terminator.
  std::memcpy(b + 8, record->name, strnlen(record->name, NAME_SIZE));
  std::fwrite(b, 1, RECORD_SIZE, io_file());
  record->count = 0;
  record->flags = 0;
  return 1;
}

long def_put_object_names(OBJ_NODE *tree, RSD_RECORD *record, int *truncated) {
  return def_fixed_put_objects<RSD_FORMAT>(tree, record, truncated);
}

int def_write_names(RSC_DOC *doc, long string_count, long record_count) {
  (void)record_count;
  long skipped = 0;
  int truncated = 0;
  std::vector<RSD_RECORD> records = def_fixed_collect_names<RSD_FORMAT>(doc, string_count, &truncated, &skipped);
  // The count is the number of records before the zero record, as in every DEF file out
  // there, so that a reader takes them all.
  if (!records.empty()) {
    records.front().count = static_cast<uint16_t>(records.size());
    records.front().flags = static_cast<uint16_t>(doc->out_flags);
  }
  for (RSD_RECORD &r : records) rsd_put_record(&r);
  RSD_RECORD end = {};
  rsd_put_record(&end);
  return def_close_writing(skipped, truncated, NAME_SIZE);
}
