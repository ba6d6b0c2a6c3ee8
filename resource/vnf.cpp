// VNF name file reader: the big-endian header of versions 1 to 10 (newer ones as far as
// version 10 goes) with its checksum, then the body of entry, object, BubbleGEM and help
// records, merged into a document that already holds the entries of its RSC file.
#include "resource/vnf.h"

#include "resource/deffile.h"
#include "resource/doc.h"
#include "resource/host.h"
#include "resource/outfile.h"
#include "resource/tree.h"
#include "resource/tree_walk.h"
#include "resource/vnf_io.h"
#include "support/date.h"
#include "support/mem.h"
#include "support/str.h"

#include <cstdio>
#include <cstring>

namespace {

enum : uint16_t { LIST_END = 0xFFFF };
// Names keep at most 32 characters whatever their length byte says.
constexpr uint16_t NAME_KEEP = 32;
// A flags2 or language-mask long of this value was written by a version that filled it
// with a marker pattern; it means 0.
constexpr uint32_t UNSET_LONG = 0xBBBBBBBBu;

// One reading of one file.
struct READER {
  FILE *file;
  RSC_DOC *doc;
  const char *path;
  int closed;  // a byte block failed: the file was closed with a read error
};

int get_word(READER *r, uint16_t *value) { return !r->closed && vnf_get_word(r->file, value); }

int get_byte(READER *r, uint8_t *value) { return !r->closed && vnf_get_byte(r->file, value); }

int get_word_sum(READER *r, uint16_t *value) { return !r->closed && vnf_get_word_sum(r->file, value); }

int get_long_sum(READER *r, uint32_t *value) { return !r->closed && vnf_get_long_sum(r->file, value); }

// A byte block that cannot be read whole closes the file at once with a read error of the
// path, so that the reader never goes on with a stream in an unknown state.
int get_block(READER *r, void *buffer, size_t count) {
  if (r->closed) return 0;
  if (vnf_get_bytes(r->file, buffer, count)) return 1;
  io_set_path(r->path);
  io_close(0);
  r->closed = 1;
  return 0;
}

int get_block_sum(READER *r, void *buffer, size_t count) {
  if (!get_block(r, buffer, count)) return 0;
  vnf_sum_bytes(buffer, count);
  return 1;
}

int get_string(READER *r, char **text) {
  *text = nullptr;
  return !r->closed && vnf_get_string(r->file, text);
}

// A name: a length byte and that many bytes; the first 32 are kept, the rest skipped.
int get_name(READER *r, char *name, size_t size) {
  uint8_t length;
  char bytes[255];
  name[0] = 0;
  if (!get_byte(r, &length) || !get_block(r, bytes, length)) return 0;
  def_name_set(name, size, bytes, length, NAME_KEEP);
  return 1;
}

// A comment: lines of a length byte and that many bytes up to a 0 byte. The first three
// lines are kept, each cut to 250 bytes; a line is also cut at a 0 byte inside it, so that
// the kept list is always well formed. A comment of no lines gives null.
int get_comment(READER *r, COMMENT_LIST **comment) {
  char kept[COMMENT_MAX_LINES * (COMMENT_MAX_LINE + 1) + 1];
  size_t used = 0;
  int lines = 0;
  *comment = nullptr;
  for (;;) {
    uint8_t length;
    char bytes[255];
    if (!get_byte(r, &length)) return 0;
    if (length == 0) break;
    if (!get_block(r, bytes, length)) return 0;
    if (lines == COMMENT_MAX_LINES) continue;
    size_t n = 0;
    while (n < length && n < COMMENT_MAX_LINE && bytes[n]) n++;
    if (n == 0) continue;
    std::memcpy(kept + used, bytes, n);
    used += n;
    kept[used++] = 0;
    lines++;
  }
  if (lines == 0) return 1;
  kept[used++] = 0;
  char *list = static_cast<char *>(mem_alloc(static_cast<int32_t>(used)));
  if (!list) return 0;
  std::memcpy(list, kept, used);
  *comment = list;
  return 1;
}

int skip_comment(READER *r) {
  COMMENT_LIST *comment;
  if (!get_comment(r, &comment)) return 0;
  mem_free(comment);
  return 1;
}

// Passes over records of a word, a name and a comment up to the list end.
int skip_named_records(READER *r) {
  for (;;) {
    uint16_t number;
    char name[NAME_KEEP + 1];
    if (!get_word(r, &number)) return 0;
    if (number == LIST_END) return 1;
    if (!get_name(r, name, sizeof name) || !skip_comment(r)) return 0;
  }
}

// Passes over records of a word and a comment up to the list end.
int skip_help_records(READER *r) {
  for (;;) {
    uint16_t number;
    if (!get_word(r, &number)) return 0;
    if (number == LIST_END) return 1;
    if (!skip_comment(r)) return 0;
  }
}

struct RULE_FIELDS {
  uint16_t upper, lower, alpha, alnum;
  char add[NAME_RULE_TEXT];
  char remove[NAME_RULE_TEXT];
  uint32_t allowed[8];
};

int get_rule(READER *r, RULE_FIELDS *rule) {
  if (!get_word_sum(r, &rule->upper) || !get_word_sum(r, &rule->lower) || !get_word_sum(r, &rule->alpha) ||
      !get_word_sum(r, &rule->alnum) || !get_block_sum(r, rule->add, sizeof rule->add) ||
      !get_block_sum(r, rule->remove, sizeof rule->remove))
    return 0;
  for (uint32_t &word : rule->allowed)
    if (!get_long_sum(r, &word)) return 0;
  return 1;
}

void store_rule(NAME_RULE *to, const RULE_FIELDS *from) {
  to->upper = from->upper;
  to->lower = from->lower;
  to->alpha = from->alpha;
  to->alnum = from->alnum;
  std::memcpy(to->add, from->add, sizeof to->add);
  std::memcpy(to->remove, from->remove, sizeof to->remove);
  // The texts are 0-terminated in memory; a full 40-byte text from a file is cut by one.
  to->add[NAME_RULE_TEXT - 1] = 0;
  to->remove[NAME_RULE_TEXT - 1] = 0;
  std::memcpy(to->allowed, from->allowed, sizeof to->allowed);
}

// The fields of a header, with the defaults of the fields a version lacks.
struct HEADER {
  uint32_t size = 0;
  uint16_t version = 0;
  uint32_t flags = 0;
  uint16_t name_length = 0;
  RULE_FIELDS rule[2] = {};
  uint32_t created = 0;
  uint32_t changed = 0;
  uint16_t fill = 0;
  uint16_t menu[4] = {};  // left margin, right margin, minimum space, fill space
  uint32_t flags2 = 0;
  uint32_t languages = 0;
  char overlay[33] = {};
  uint16_t rsc_checksum = 0xFFFF;
  DOC_MODULE *modules = nullptr;
  LANG_PAIR *langs = nullptr;
  uint32_t edition = 1;
};

void header_free(HEADER *h) {
  module_list_free(&h->modules);
  lang_list_free(&h->langs);
}

// A DOS date and time pair; a pair the date layer refuses leaves the default.
int get_dos_date(READER *r, uint32_t *date) {
  uint16_t day;
  uint16_t time;
  if (!get_word_sum(r, &day) || !get_word_sum(r, &time)) return 0;
  uint32_t t = dos_time_to_time(day, time);
  if (t) *date = t;
  return 1;
}

int get_modules(READER *r, HEADER *h) {
  DOC_MODULE **tail = &h->modules;
  for (;;) {
    uint16_t kind;
    if (!get_word_sum(r, &kind)) return 0;
    if (kind == 0) return 1;
    DOC_MODULE *m = static_cast<DOC_MODULE *>(mem_calloc(sizeof(DOC_MODULE)));
    if (!m) return 0;
    *tail = m;
    tail = &m->next;
    m->kind = kind;
    uint16_t enabled;
    if (!get_word_sum(r, &enabled)) return 0;
    m->enabled = enabled;
    char **texts[] = {&m->name, &m->second_name, &m->args[0], &m->args[1], &m->args[2], &m->args[3], &m->args[4]};
    for (char **text : texts)
      if (!get_string(r, text)) return 0;
  }
}

int get_languages(READER *r, HEADER *h) {
  for (;;) {
    char *code;
    char *name;
    if (!get_string(r, &code)) return 0;
    if (!code) return 1;
    int ok = get_string(r, &name) && lang_list_add(&h->langs, code, name ? name : "");
    mem_free(code);
    mem_free(name);
    if (!ok) return 0;
  }
}

// Steps 1 to 4 of the reading: magic, size, version, the fields of the version, checksum.
int get_header(READER *r, HEADER *h) {
  uint16_t magic[2];
  vnf_sum_reset();
  if (!get_word_sum(r, &magic[0]) || !get_word_sum(r, &magic[1])) return 0;
  if (magic[0] != ((VNF_MAGIC[0] << 8) | VNF_MAGIC[1]) || magic[1] != ((VNF_MAGIC[2] << 8) | VNF_MAGIC[3])) {
    host_msg_bad_definition_file(r->path);
    return 0;
  }
  if (!get_long_sum(r, &h->size) || !get_word_sum(r, &h->version)) return 0;
  if (!vnf_header_size_valid(h->version, h->size)) {
    host_msg_bad_definition_file(r->path);
    return 0;
  }
  uint32_t file_size;
  if (!get_long_sum(r, &file_size) || !get_long_sum(r, &h->flags) || !get_word_sum(r, &h->name_length) ||
      !get_rule(r, &h->rule[0]) || !get_rule(r, &h->rule[1]))
    return 0;

  const DOC_LAYOUT &layout = doc_defaults.layout;
  h->created = h->changed = time_now();
  h->fill = layout.menu_fill_char;
  h->menu[0] = static_cast<uint16_t>(layout.menu_left);
  h->menu[1] = static_cast<uint16_t>(layout.menu_right);
  h->menu[2] = static_cast<uint16_t>(layout.menu_min_space);
  h->menu[3] = static_cast<uint16_t>(layout.menu_fill_space);
  int v = h->version;
  if (v >= 2 && v <= 4) {
    if (!get_dos_date(r, &h->created) || !get_dos_date(r, &h->changed)) return 0;
  } else if (v >= 5) {
    if (!get_long_sum(r, &h->created) || !get_long_sum(r, &h->changed)) return 0;
  }
  if (v >= 6 && !get_word_sum(r, &h->fill)) return 0;
  if (v >= 7)
    for (uint16_t &word : h->menu)  // the menu words are not checksummed
      if (!get_word(r, &word)) return 0;
  if (v >= 8) {
    if (!get_long_sum(r, &h->flags2) || !get_long_sum(r, &h->languages)) return 0;
    if (h->flags2 == UNSET_LONG) h->flags2 = 0;
    if (h->languages == UNSET_LONG) h->languages = 0;
  }
  if (v >= 9 && !get_block_sum(r, h->overlay, 32)) return 0;
  if (v >= 10 && (!get_word_sum(r, &h->rsc_checksum) || !get_modules(r, h) || !get_languages(r, h))) return 0;
  if (v >= 2 && !get_long_sum(r, &h->edition)) return 0;

  uint16_t computed = vnf_sum_value();
  uint16_t stored;
  if (!get_word(r, &stored)) return 0;
  if (v > VNF_VERSION) {
    // The body of a newer file starts at its header size, wherever that points; a size
    // past the end just leaves nothing to read.
    host_msg_newer_definition();
    if (std::fseek(r->file, static_cast<long>(h->size), SEEK_SET) != 0) return 0;
    return 1;
  }
  if (stored != computed) {
    host_msg_bad_definition_file(r->path);
    return 0;
  }
  return 1;
}

// Sets te_fontid and te_fontsize of every text object to 0: files before version 3 did not
// keep them, so what the RSC file holds there is not meant as a font.
void clear_text_fonts(RSC_DOC *doc) {
  for (RSC_ENTRY *e = doc->ring.next; e != &doc->ring; e = e->next) {
    if (e->kind > ENTRY_DIALOG) continue;
    tree_walk(e->data.tree, true, [](OBJ_NODE *node, int) {
      if ((node->type == G_TEXT || node->type == G_BOXTEXT || node->type == G_FTEXT || node->type == G_FBOXTEXT) &&
          node->spec.tedinfo) {
        node->spec.tedinfo->te_fontid = 0;
        node->spec.tedinfo->te_fontsize = 0;
      }
      return true;
    });
  }
}

// Steps 5 to 7: the header's fields go into the document.
int apply_header(READER *r, HEADER *h) {
  RSC_DOC *doc = r->doc;
  uint32_t stored = h->flags;
  int v = h->version;
  if (v <= 3) stored |= 1u << 24;  // dialect 1: the only one these versions knew
  if (v <= 2) clear_text_fonts(doc);
  if (v >= 2) {
    doc->date_created = h->created;
    doc->date_changed = h->changed;
    doc->edition = static_cast<int32_t>(h->edition);
  }
  uint32_t flags = stored & ~OUT_DIALECT_MASK;
  if (!(stored & (OUT_RSC | OUT_RSX))) flags |= doc->out_flags & (OUT_RSC | OUT_RSX);
  doc->out_flags = flags;
  doc->out_flags2 = h->flags2;
  doc->ext_dialect = static_cast<int32_t>((stored & OUT_DIALECT_MASK) >> 24);
  doc->name_length = static_cast<int16_t>(h->name_length < NAME_KEEP ? h->name_length : NAME_KEEP);
  store_rule(&doc->rule_first, &h->rule[0]);
  store_rule(&doc->rule_other, &h->rule[1]);
  doc->layout.menu_fill_char = static_cast<uint8_t>(h->fill);
  doc->layout.menu_left = static_cast<int16_t>(h->menu[0]);
  doc->layout.menu_right = static_cast<int16_t>(h->menu[1]);
  doc->layout.menu_min_space = static_cast<int16_t>(h->menu[2]);
  doc->layout.menu_fill_space = h->menu[3];
  doc->languages = h->languages;
  char *overlay = str_dup(h->overlay);
  if (!overlay) return 0;
  mem_free(doc->overlay);
  doc->overlay = overlay;

  def_merge_modules(doc, r->path, h->modules, 0);
  h->modules = nullptr;
  lang_list_free(&doc->langs);
  doc->langs = h->langs;
  h->langs = nullptr;
  return 1;
}

// Reads the records of a list up to its end mark: a number, a name when `named`, and a
// comment each, given to take(number, name, comment), which owns the comment then and says
// whether to go on. A comment that cannot be read makes the file bad.
template <class TAKE>
int read_list(READER *r, bool named, TAKE take) {
  for (;;) {
    uint16_t number;
    char name[NAME_KEEP + 1] = "";
    COMMENT_LIST *comment;
    if (!get_word(r, &number)) return 0;
    if (number == LIST_END) return 1;
    if (named && !get_name(r, name, sizeof name)) return 0;
    if (!get_comment(r, &comment)) {
      host_msg_bad_definition_file(r->path);
      return 0;
    }
    if (!take(number, name, comment)) return 0;
  }
}

// The object of a tree entry that a name or help record is for; when there is none, the
// host is asked whether to go on (*go_on) and the comment is freed.
OBJ_NODE *record_object(RSC_ENTRY *entry, uint16_t number, COMMENT_LIST *comment, int *go_on) {
  OBJ_NODE *node = entry->data.tree ? obj_find_by_index(entry->data.tree, number) : nullptr;
  if (!node) {
    mem_free(comment);
    *go_on = host_msg_object_missing(number, entry->name);
  }
  return node;
}

// The object-name records of a tree entry that was found.
int read_object_names(READER *r, RSC_ENTRY *entry) {
  return read_list(r, true, [&](uint16_t number, const char *name, COMMENT_LIST *comment) {
    int go_on = 1;
    OBJ_NODE *node = record_object(entry, number, comment, &go_on);
    if (!node) return go_on;
    str_lcopy(node->name, sizeof node->name, name);
    def_comment_set(&node->help[0], comment);
    return 1;
  });
}

// The item records of a BubbleGEM set, added at the next positions.
int read_set_items(READER *r, int kind, int index) {
  int position = 0;
  return read_list(r, true, [&](uint16_t number, const char *, COMMENT_LIST *text) {
    HELP_ITEM *item = bubble_item_add(r->doc, r->path, kind, index, position++, static_cast<int16_t>(number), text);
    mem_free(text);
    return item ? 1 : 0;
  });
}

// Step 9: entry records up to the list end.
int read_entries(READER *r) {
  for (;;) {
    uint16_t index;
    uint16_t kind;
    char name[NAME_KEEP + 1];
    COMMENT_LIST *comment;
    if (!get_word(r, &index)) return 0;
    if (index == LIST_END) return 1;
    if (!get_word(r, &kind) || !get_name(r, name, sizeof name)) return 0;
    if (!get_comment(r, &comment)) {
      host_msg_bad_definition_file(r->path);
      return 0;
    }
    RSC_ENTRY *entry = rsc_find_entry(r->doc, index, kind);
    if (entry) {
      def_entry_set_kind(entry, def_stored_kind(entry, kind));
      str_lcopy(entry->name, sizeof entry->name, name);
      def_comment_set(&entry->comment, comment);
      if (kind <= ENTRY_DIALOG) {
        if (!read_object_names(r, entry)) return 0;
      } else if (kind == ENTRY_BGH_MORE || kind == ENTRY_BGH_USER) {
        if (!read_set_items(r, kind, index)) return 0;
      }
      continue;
    }
    if (kind == ENTRY_BGH_MORE || kind == ENTRY_BGH_USER) {
      RSC_ENTRY *set = bubble_entry_create(r->doc, r->path, kind, index, name, comment);
      mem_free(comment);
      if (!set || !read_set_items(r, kind, index)) return 0;
      continue;
    }
    mem_free(comment);
    if (!host_msg_tree_missing(index)) return 0;
    if (kind <= ENTRY_DIALOG && !skip_named_records(r)) return 0;
  }
}

// The help texts of an alert or free string.
int read_entry_help(READER *r, RSC_ENTRY *entry) {
  return read_list(r, false, [&](uint16_t number, const char *, COMMENT_LIST *text) {
    if (!entry->help) entry->help = help_new(ENTRY_ALERT, entry->index);
    HELP_ITEM *item = entry->help ? def_help_add(entry->help, static_cast<int16_t>(number), text) : nullptr;
    mem_free(text);
    return item ? 1 : 0;
  });
}

// The help texts of the objects of a tree.
int read_object_help(READER *r, RSC_ENTRY *entry) {
  return read_list(r, false, [&](uint16_t number, const char *, COMMENT_LIST *text) {
    int go_on = 1;
    OBJ_NODE *node = record_object(entry, number, text, &go_on);
    if (node) def_comment_set(&node->help[1], text);
    return go_on;
  });
}

// Step 10: help records up to the list end; a file may also end before them.
int read_help(READER *r) {
  for (;;) {
    int c = std::fgetc(r->file);
    if (c == EOF) return 1;
    std::ungetc(c, r->file);
    uint16_t index;
    uint16_t kind;
    if (!get_word(r, &index)) return 0;
    if (index == LIST_END) return 1;
    if (!get_word(r, &kind)) return 0;
    RSC_ENTRY *entry = rsc_find_entry(r->doc, index, kind);
    int ok;
    if (entry && (kind == ENTRY_ALERT || kind == ENTRY_STRING))
      ok = read_entry_help(r, entry);
    else if (entry && kind <= ENTRY_DIALOG)
      ok = read_object_help(r, entry);
    else
      ok = skip_help_records(r);
    if (!ok) return 0;
  }
}

int read_body(READER *r, HEADER *h) {
  if (!get_header(r, h) || !apply_header(r, h)) return 0;
  COMMENT_LIST *comment;
  if (!get_comment(r, &comment)) {
    host_msg_bad_definition_file(r->path);
    return 0;
  }
  // The document's comment lives in its reserved pointer, which is freed with it.
  mem_free(r->doc->reserved2);
  r->doc->reserved2 = comment;
  if (!read_entries(r) || !read_help(r)) return 0;
  if (h->rsc_checksum != 0xFFFF && h->rsc_checksum != r->doc->checksum) host_msg_crc_mismatch(r->path);
  return 1;
}

}  // namespace

int vnf_read_body(RSC_DOC *doc, const char *path) {
  READER r = {io_file(), doc, path, 0};
  if (!r.file) return 0;
  HEADER h;
  def_lookup_begin(doc);
  int ok = read_body(&r, &h);
  def_lookup_end();
  header_free(&h);
  if (ok && !r.closed) {
    // A stream error met on the way is reported when the file is closed.
    io_set_path(path);
  }
  return ok;
}

int vnf_read(RSC_DOC *doc, const char *path, int *found) {
  if (!io_open_quiet(path, "rb")) return 0;
  // A file without the magic is no name file at all; the loader then goes on with the
  // definition files of other editors.
  FILE *file = io_file();
  char magic[sizeof VNF_MAGIC];
  if (std::fread(magic, 1, sizeof magic, file) != sizeof magic || std::memcmp(magic, VNF_MAGIC, sizeof magic) != 0 ||
      std::fseek(file, 0, SEEK_SET) != 0)
    return def_not_this_format(path);
  *found = 1;
  int ok = vnf_read_body(doc, path);
  return io_close(ok);
}
