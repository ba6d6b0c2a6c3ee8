// HRD definition files: the header's output switches map onto the document's output bits by
// a table that is not symmetric (files of other editors rely on both directions as they are),
// the name-case mode onto the two name rules, and the records name entries and objects.
#include "resource/deffile_hrd.h"

#include "resource/deffile.h"
#include "resource/doc.h"
#include "resource/host.h"
#include "resource/outfile.h"
#include "resource/rsc_build.h"
#include "resource/tree.h"
#include "resource/tree_walk.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

enum { HEADER_SIZE = 8, NAME_SIZE = 16 };
constexpr uint16_t HRD_VERSION = 1;
constexpr const char CRC_STRING_NAME[] = "_RSM_CRC_";

// One switch bit of the header and the output bits it is written from and read into.
struct SWITCH_ROW {
  uint8_t bit;
  uint32_t written_from;
  uint32_t read_into;  // 0: read into nothing
};
// clang-format off
constexpr SWITCH_ROW switch_rows[] = {
    {0x01, OUT_CHEADER, OUT_CHEADER}, {0x02, OUT_PASCAL, OUT_PASCAL},
    {0x04, OUT_MODULA, OUT_MODULA},   {0x08, OUT_FORTRAN, OUT_BASIC},
    {0x10, OUT_ASS, OUT_GFA},         {0x20, OUT_BASIC, 0},
    {0x40, OUT_VERBOSE, OUT_VERBOSE}, {0x80, OUT_CSOURCE2, OUT_CSOURCE2},
};
// clang-format on

// Name-case modes of the header.
enum { CASE_UPPER_FIRST = 0, CASE_UPPER = 1, CASE_LOWER = 2 };

uint8_t type_of_kind(int kind) {
  switch (kind) {
    case ENTRY_MENU: return HRD_MENU;
    case ENTRY_ALERT: return HRD_ALERT;
    case ENTRY_STRING: return HRD_STRING;
    case ENTRY_IMAGE:
    case ENTRY_MOUSE: return HRD_IMAGE;
    default: return HRD_DIALOG;
  }
}

int kind_of_type(uint8_t type) {
  static const int kinds[] = {ENTRY_DIALOG, ENTRY_MENU, ENTRY_ALERT, ENTRY_STRING, ENTRY_IMAGE};
  return type < sizeof kinds / sizeof kinds[0] ? kinds[type] : -1;
}

void set_case(NAME_RULE *rule, int upper, int lower) {
  rule->upper = static_cast<uint16_t>(upper);
  rule->lower = static_cast<uint16_t>(lower);
}

struct RAW {
  uint8_t type;
  uint16_t index;
  uint16_t object;
  std::string name;  // at most 16 characters
  bool cut;          // the stored name was longer
  bool sound;        // every character of the stored name is one a name can hold
};

// 1 a record, 0 the end of the file before a record, -1 a record cut short.
int get_record(FILE *file, RAW *raw) {
  uint8_t b[6];
  int c = std::fgetc(file);
  if (c == EOF) return 0;
  b[0] = static_cast<uint8_t>(c);
  if (std::fread(b + 1, 1, 5, file) != 5) return -1;
  raw->type = b[0];
  raw->index = static_cast<uint16_t>((b[2] << 8) | b[3]);
  raw->object = static_cast<uint16_t>((b[4] << 8) | b[5]);
  raw->name.clear();
  raw->cut = false;
  raw->sound = true;
  // The name has no length of its own: it runs to a 0 byte. Only 16 characters are kept,
  // so a name that never ends costs nothing but the reading.
  for (;;) {
    c = std::fgetc(file);
    if (c == EOF) return -1;
    if (c == 0) return 1;
    char ch = static_cast<char>(c);
    if (!def_name_sound(&ch, 1)) raw->sound = false;
    if (raw->name.size() < NAME_SIZE)
      raw->name += static_cast<char>(c);
    else
      raw->cut = true;
  }
}

// One pass over the records after the header, up to the end record or the end of the file:
// with `apply` 0 it only checks them, with 1 it takes their names (and notes names longer
// than 16 characters in *truncated). 0 when a record is cut short or fails the checks (a name
// of other characters, an entry record with an object number, an object number its tree does
// not have, an object of a BubbleGEM set).
int pass(RSC_DOC *doc, FILE *file, int apply, int *truncated) {
  if (std::fseek(file, HEADER_SIZE, SEEK_SET) != 0) return 0;
  int kind = -1;  // the kind of the last entry record: object records name its trees
  RAW raw;
  for (;;) {
    int got = get_record(file, &raw);
    if (got == 0) return 1;
    if (got < 0) return 0;
    if (raw.type == HRD_END) return 1;
    if (!raw.sound) return 0;
    if (raw.cut && apply) *truncated = 1;
    if (raw.type <= HRD_IMAGE) {
      if (raw.object != 0) return 0;
      kind = kind_of_type(raw.type);
      RSC_ENTRY *entry = rsc_find_entry(doc, raw.index, kind);
      if (!entry || !apply) continue;
      def_entry_set_kind(entry, kind == ENTRY_IMAGE ? def_image_kind(entry) : kind);
      def_name_set(entry->name, sizeof entry->name, raw.name.data(), raw.name.size(), NAME_SIZE);
    } else if (raw.type == HRD_OBJECT) {
      if (kind < 0) continue;
      if (kind > ENTRY_MOUSE) return 0;
      RSC_ENTRY *entry = rsc_find_entry(doc, raw.index, kind);
      if (!entry || entry->kind == ENTRY_ALERT || entry->kind == ENTRY_STRING) continue;
      if (entry->kind == ENTRY_IMAGE || entry->kind == ENTRY_MOUSE) {
        if (apply && entry_is_mouse_cursor(entry)) def_entry_set_kind(entry, ENTRY_MOUSE);
        // Only the cursor shape decides, so that both passes remember the same kind.
        if (entry_is_mouse_cursor(entry)) kind = ENTRY_MOUSE;
        continue;
      }
      if (!entry->data.tree) continue;
      OBJ_NODE *node = obj_find_by_index(entry->data.tree, raw.object);
      if (!node) return 0;
      if (apply) def_name_set(node->name, sizeof node->name, raw.name.data(), raw.name.size(), NAME_SIZE);
    }
  }
}

void put_word(FILE *file, uint16_t value) {
  std::fputc(value >> 8, file);
  std::fputc(value & 0xFF, file);
}

}  // namespace

int hrd_read(RSC_DOC *doc, const char *path, int *found) {
  if (!io_open_quiet(path, "rb")) return 0;
  FILE *file = io_file();
  uint8_t h[HEADER_SIZE];
  if (std::fread(h, 1, HEADER_SIZE, file) != HEADER_SIZE || ((h[0] << 8) | h[1]) != HRD_VERSION)
    return def_not_this_format(path);
  // The whole file is checked before a name, a switch or a rule is taken: a damaged file
  // gives none.
  int truncated = 0;
  def_lookup_begin(doc);
  int sound = pass(doc, file, 0, &truncated);
  if (sound) {
    *found = 1;
    doc->name_length = NAME_SIZE;
    doc->out_flags |= OUT_HRD;
    for (const SWITCH_ROW &row : switch_rows)
      if (h[3] & row.bit) doc->out_flags |= row.read_into;
    doc->ext_dialect = doc_defaults.ext_dialect;
    switch (h[5]) {
      case CASE_UPPER_FIRST:
        set_case(&doc->rule_first, 1, 0);
        set_case(&doc->rule_other, 0, 1);
        break;
      case CASE_LOWER:
        set_case(&doc->rule_first, 0, 1);
        set_case(&doc->rule_other, 0, 1);
        break;
      default:
        set_case(&doc->rule_first, 1, 0);
        set_case(&doc->rule_other, 1, 0);
        break;
    }
    sound = pass(doc, file, 1, &truncated);
  }
  def_lookup_end();
  if (!sound) return def_not_this_format(path);
  if (truncated) host_msg_names_truncated(NAME_SIZE);
  return def_close_reading(path, 1);
}

void hrd_write_header(const RSC_DOC *doc) {
  FILE *file = io_file();
  uint8_t switches = 0;
  for (const SWITCH_ROW &row : switch_rows)
    if (doc->out_flags & row.written_from) switches |= row.bit;
  int mode = CASE_UPPER;
  if (doc->rule_first.upper && doc->rule_other.lower)
    mode = CASE_UPPER_FIRST;
  else if (doc->rule_first.lower && doc->rule_other.lower)
    mode = CASE_LOWER;
  put_word(file, HRD_VERSION);
  put_word(file, switches);
  std::fputc(0, file);
  std::fputc(mode, file);
  put_word(file, 0);
}

int hrd_write_record(const HRD_RECORD *record) {
  FILE *file = io_file();
  std::fputc(record->type, file);
  std::fputc(0, file);
  put_word(file, record->index);
  put_word(file, record->object);
  size_t n = strnlen(record->name, NAME_SIZE);
  std::fwrite(record->name, 1, n, file);
  std::fputc(0, file);
  return 1;
}

long hrd_write_object_names(OBJ_NODE *tree, HRD_RECORD *record, int *truncated) {
  long written = 0;
  tree_renumber(tree, 0);
  tree_walk(tree, true, [&](OBJ_NODE *node, int) {
    int number = obj_def_number(node);
    if (!node->name[0] || number < 0) return true;
    HRD_RECORD r = *record;
    r.type = HRD_OBJECT;
    r.object = static_cast<uint16_t>(number);
    def_cut_name(r.name, node->name, NAME_SIZE, truncated, 1);
    written += hrd_write_record(&r);
    return true;
  });
  return written;
}

int hrd_write_names(RSC_DOC *doc, long string_count) {
  int truncated = 0;
  rsc_number_entries(doc);
  hrd_write_header(doc);
  for (RSC_ENTRY *e = doc->ring.next; e != &doc->ring; e = e->next) {
    HRD_RECORD r = {};
    r.type = type_of_kind(e->kind);
    r.index = static_cast<uint16_t>(e->index);
    def_cut_name(r.name, e->name, NAME_SIZE, &truncated, 1);
    hrd_write_record(&r);
    if (e->kind <= ENTRY_DIALOG && e->data.tree) hrd_write_object_names(e->data.tree, &r, &truncated);
  }
  if (doc->layout.embed_rsm_crc && string_count > 0) {
    HRD_RECORD r = {};
    r.type = HRD_STRING;
    r.index = static_cast<uint16_t>(string_count - 1);
    std::strcpy(r.name, CRC_STRING_NAME);
    hrd_write_record(&r);
  }
  HRD_RECORD end = {};
  end.type = HRD_END;
  hrd_write_record(&end);
  return def_close_writing(0, truncated, NAME_SIZE);
}
