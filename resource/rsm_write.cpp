// RSM definition file writer: every line of VorozivoRerira's format, each ended by CR LF,
// with the texts put into a form that its reader takes back unchanged.
#include "resource/rsm_write.h"

#include "resource/doc.h"
#include "resource/host.h"
#include "resource/outfile.h"
#include "resource/rsc_build.h"
#include "resource/rsm_line.h"
#include "resource/tree.h"
#include "resource/tree_walk.h"
#include "support/log.h"

#include <cstdio>
#include <cstring>

namespace {

// Turns a document into record lines on the output layer's current file, which must be open before
// any function here that writes is called. rsm_write_names checks the entry kinds, numbers the
// entries and then writes the lines in file order, calling the entry and object writers along the
// way. The texts pass through one helper that adds to a shared count of replaced characters; the
// count is reset before the banner and reported before the file is closed.
constexpr const char VERSION[] = "2.14";
constexpr const char CRC_STRING_NAME[] = "_RSM_CRC_";

// Both snap values last from one file to the next until rsm_set_snap changes them; a nonzero value
// is written as 1.
int snap_x_setting = 0;
int snap_y_setting = 0;
// Characters replaced in the texts of the file being written.
long replaced = 0;

FILE *out() { return io_file(); }

void text(const char *s, int form = RSM_TEXT_FIELD) { replaced += rsm_put_text(out(), s, form); }

// A text field: the text in field form and its "@".
void field(const char *s) {
  // The "@" is put out directly, because text() would turn it into "_" and the field would have no
  // end.
  text(s);
  std::fputc('@', out());
}

void number_field(long value) { std::fprintf(out(), "%ld@", value); }

void line_end() { std::fputs("\r\n", out()); }

// The RSM type and the letter of an entry kind.
struct KIND_ROW {
  // Several kinds share a type: ENTRY_TREE and ENTRY_FORM both give 3, ENTRY_IMAGE and ENTRY_MOUSE
  // both give 6, so the type alone does not lead back to the kind.
  int kind;
  char letter;
  int type;
};
// clang-format off
constexpr KIND_ROW kind_rows[] = {
    {ENTRY_TREE, 'T', 3},   {ENTRY_FORM, 'T', 3},     {ENTRY_MENU, 'T', 1},
    {ENTRY_DIALOG, 'T', 2}, {ENTRY_ALERT, 'S', 4},    {ENTRY_STRING, 'S', 5},
    {ENTRY_IMAGE, 'I', 6},  {ENTRY_MOUSE, 'I', 6},    {ENTRY_BGH_MORE, 'B', 7},
    {ENTRY_BGH_USER, 'B', 8},
};
// clang-format on

KIND_ROW kind_row(int kind) {
  for (const KIND_ROW &row : kind_rows)
    if (row.kind == kind) return row;
  // A kind without a row still yields a complete line; the reader passes over records whose letter
  // it does not know.
  return KIND_ROW{kind, '?', 0};
}

// The list begins with its first text, so the pointer itself serves as a string that ends at the
// first 0 byte; later lines are not written.
const char *first_line(const char *list) { return list ? list : ""; }

// One option character: the digit of the value, clamped to 0..9.
char option_char(long value) {
  // The options are found by position, so a value may take one character only: 12 becomes "9", as
  // "12" would shift the options after it.
  if (value < 0) return '0';
  if (value > 9) return '9';
  return static_cast<char>('0' + value);
}

void write_module_lines(const RSC_DOC *doc) {
  for (const DOC_MODULE *m = doc->modules; m; m = m->next) {
    if (m->kind != 3) continue;
    // A module also counts as on when its two masks share a bit with the document's output flags,
    // even if its own switch is off.
    bool on = m->enabled || (m->settings[1] & doc->out_flags) || (m->settings[2] & doc->out_flags2);
    // No blank follows the "o", because the reader starts field 1 right after the second
    // character.
    std::fprintf(out(), "#%co", on ? 'F' : 'f');
    const char *texts[] = {m->name, m->args[0], m->args[2], m->args[3], m->args[4], m->extra};
    field(texts[0]);
    // The second name is field 2, so it goes between the first text and the loop. The order up to
    // field 8 must match record_module; args[1] is not written, and the reader sets it to "%N".
    field(m->second_name);
    for (size_t i = 1; i < sizeof texts / sizeof texts[0]; i++) field(texts[i]);
    char setting[2] = {static_cast<char>('0' + (m->settings[0] & 0xFF)), 0};
    field(setting);
    line_end();
  }
}

void write_options(const RSC_DOC *doc) {
  const DOC_LAYOUT &l = doc->layout;
  std::fprintf(out(), "#R %d@%d@%d@%d@%d@%d@\r\n", 0, 0, snap_x_setting ? 1 : 0, 1, snap_y_setting ? 1 : 0, 1);
  // record_options reads these eight characters by position, so their order is fixed. The fifth
  // holds four bits and may pass "9": 15 is written as "?", and the reader gets 15 back by
  // subtracting "0".
  char options[9] = {option_char(l.menu_left),
                     option_char(l.def_writer[0]),
                     option_char(l.menu_min_space),
                     option_char(l.def_writer[1]),
                     static_cast<char>('0' + (l.def_writer[2] & 15)),
                     option_char(l.def_writer[3]),
                     option_char(l.def_writer[4]),
                     option_char(l.embed_rsm_crc),
                     0};
  // The low four bits hold rsm_value2, the next four rsm_value4 and the bits from 8 up rsm_value5:
  // the values 0, 3 and 30 pack to 0x1E30, written as 7728.
  int packed = (l.rsm_value5 << 8) | (l.rsm_value2 & 15) | ((l.rsm_value4 << 4) & 255);
  std::fprintf(out(), "#M %s@%ld@%d@%d@\r\n", options, 0L, packed, l.rsm_value1);
}

}  // namespace

void rsm_set_snap(int snap_x, int snap_y) {
  snap_x_setting = snap_x;
  snap_y_setting = snap_y;
}

int rsm_write_entry(RSC_ENTRY *entry, long count) {
  KIND_ROW row = kind_row(entry->kind);
  std::fprintf(out(), "#%c %ld@%d@", row.letter, static_cast<long>(entry->index), row.type);
  field(entry->name);
  const char *comment = first_line(entry->comment);
  // A help list on an entry of another kind is left out of its line.
  HELP_LIST *help = entry->kind == ENTRY_ALERT || entry->kind == ENTRY_STRING ? entry->help : nullptr;
  if (help) {
    // The comment field holds the comment and each help text in brackets.
    std::fputc('[', out());
    // The comment "Quit" with the help texts "Yes" and "No" gives "[Quit][Yes][No]@-1@@".
    text(comment, RSM_TEXT_BRACKETED);
    std::fputc(']', out());
    for (const HELP_ITEM *item = help->ring.next; item != &help->ring; item = item->next) {
      std::fputc('[', out());
      text(first_line(item->text), RSM_TEXT_BRACKETED);
      std::fputc(']', out());
    }
    std::fputc('@', out());
    number_field(-1);
    field("");
  } else if (row.letter == 'S') {
    // Brackets are replaced even without a help list, since a comment such as "[x]" would be read
    // back as a title.
    text(comment, RSM_TEXT_BRACKETED);
    std::fputc('@', out());
    number_field(count);
    field("");
  } else {
    field(comment);
    number_field(count);
    // A set carries its comment twice, in fields 4 and 6; the reader prefers field 6 and falls
    // back to field 4.
    field(row.letter == 'B' ? comment : "");
  }
  line_end();
  return 1;
}

int rsm_write_object_names(OBJ_NODE *tree) {
  tree_renumber(tree, 0);
  tree_walk(tree, true, [](OBJ_NODE *node, int) {
    bool has_comment = node->help[0] && node->help[0][0];
    bool has_help = node->help[1] && node->help[1][0];
    int number = obj_def_number(node);
    if (number < 0 || (!node->name[0] && !has_comment && !has_help)) return true;
    std::fprintf(out(), "#O %d@%d@", number, node->type);
    field(node->name);
    // One field has to serve for both texts, and the help text wins. The reader stores this field
    // as help, so a comment written here comes back as a help text.
    field(has_help ? node->help[1] : first_line(node->help[0]));
    line_end();
    return true;
  });
  return 1;
}

int rsm_write_names(RSC_DOC *doc, long tree_count, long string_count, long image_count) {
  for (RSC_ENTRY *e = doc->ring.next; e != &doc->ring; e = e->next) {
    if (e->kind > ENTRY_KIND_MAX) {
      host_msg_bad_definition_file(io_path());
      io_set_path(nullptr);  // the failure is reported; closing adds no write error
      io_close(0);
      return 0;
    }
  }
  // The entry lines print the index stored in the entry, so the numbering has to come before the
  // first of them.
  rsc_number_entries(doc);
  replaced = 0;
  long sets = 0;
  for (RSC_ENTRY *e = doc->ring.next; e != &doc->ring; e = e->next)
    if (e->kind == ENTRY_BGH_MORE || e->kind == ENTRY_BGH_USER) sets++;
  std::fprintf(out(), "VorozivoRerira v3.65 (VARN %s)\r\n", VERSION);
  std::fprintf(out(), "#C %ld@%ld@%ld@%ld@\r\n", tree_count, string_count, image_count, sets);
  write_module_lines(doc);
  write_options(doc);
  for (RSC_ENTRY *e = doc->ring.next; e != &doc->ring; e = e->next) {
    if (e->kind <= ENTRY_DIALOG) {
      if (!e->data.tree) continue;
      // The renumbering also supplies the object count for the entry line.
      rsm_write_entry(e, tree_renumber(e->data.tree, 0));
      rsm_write_object_names(e->data.tree);
    } else if (e->kind == ENTRY_BGH_MORE || e->kind == ENTRY_BGH_USER) {
      rsm_write_entry(e, help_count(e->data.help));
      if (!e->data.help) continue;
      int position = 0;
      const HELP_ITEM *ring = &e->data.help->ring;
      for (const HELP_ITEM *item = ring->next; item != ring; item = item->next) {
        // The "E" is what makes this an item: the reader takes a "B" with a blank as a new set and
        // any other as an item of the latest set, so these lines must follow their set's line.
        std::fprintf(out(), "#BE%d@%d@", position++, item->number);
        field(first_line(item->text));
        line_end();
      }
    } else {
      rsm_write_entry(e, -1);
    }
  }
  // The checksum string takes the last free-string index: with 12 strings the line is "#S
  // 11@5@_RSM_CRC_@@@", its comment and count left empty.
  if (doc->layout.embed_rsm_crc && string_count > 0)
    std::fprintf(out(), "#S %ld@5@%s@@@\r\n", string_count - 1, CRC_STRING_NAME);
  // The reader compares this number with the checksum of the resource it has loaded and reports a
  // difference.
  std::fprintf(out(), "#c %d@\r\n", doc->checksum);
  const char *path = io_path();
  long count = replaced;
  if (count)
    host_msg_warningf(
        "%s: %ld character(s) that the RSM format cannot hold in a text were "
        "replaced ('@' and '#' by '_', line ends by blanks, '[' and ']' in string "
        "comments by '(' and ')')",
        path ? path : "", count);
  return io_close(1);
}
