// RSM definition file reader: a banner line, then record lines ("#" letter, second
// character, "@"-ended fields) that name entries and objects, create BubbleGEM sets, carry
// output modules, VorozivoRerira's menu options and the checksum of the RSC file.
#include "resource/rsm.h"

#include "resource/deffile.h"
#include "resource/doc.h"
#include "resource/host.h"
#include "resource/outfile.h"
#include "resource/rsm_line.h"
#include "resource/tree.h"
#include "support/mem.h"
#include "support/str.h"

#include <cstring>
#include <string>

namespace {

// The words a first line may begin with: the banner this program writes, and the banner that
// the RSM files found beside real resources carry (their writing program's name and version,
// padded with blanks).
constexpr const char *BANNERS[] = {"VorozivoRerira", "ResourceMaster"};
// Names keep at most 32 characters; the name length of an "N" line lies in 8 to 32.
constexpr size_t NAME_KEEP = 32;
constexpr long NAME_LENGTH_MIN = 8;
constexpr long NAME_LENGTH_MAX = 32;
// The packed option word and the option value that a 0 in the file stands for.
constexpr long OPTION_WORD_DEFAULT = 0x1E30;
constexpr long OPTION_VALUE_DEFAULT = 500;

struct STATE {
  RSC_DOC *doc;
  const char *path;
  int truncated;  // a name was longer than the name length
  int comments;   // comments became BubbleGEM help texts
  char prefix[NAME_KEEP + 2];
  long prefix_length;
  RSC_ENTRY *tree;  // the current tree, or null
  int set_kind;     // the current BubbleGEM set (kind 0: none)
  long set_index;
  DOC_MODULE *modules;  // collected, merged at the end
  DOC_MODULE **modules_tail;
};

int entry_kind_of_type(long type) {
  switch (type) {
    case 1: return ENTRY_MENU;
    case 2: return ENTRY_DIALOG;
    case 3: return ENTRY_FORM;
    case 4: return ENTRY_ALERT;
    case 5: return ENTRY_STRING;
    case 6: return ENTRY_IMAGE;
    case 7: return ENTRY_BGH_MORE;
    case 8: return ENTRY_BGH_USER;
    default: return ENTRY_TREE;
  }
}

int clamp_int(long value) {
  if (value > 32767) return 32767;
  if (value < -32768) return -32768;
  return static_cast<int>(value);
}

// Field n as a new one-line comment (null when absent or empty).
COMMENT_LIST *field_comment(const RSM_RECORD *rec, int n) {
  if (!rsm_field_present(rec, n)) return nullptr;
  return def_comment_from_line(rec->field[n].text, rec->field[n].length);
}

// Takes a name into a name field, keeping 32 characters; a name longer than the document's
// name length sets the truncated flag and the name length grows to it.
void take_name(STATE *s, char *field, size_t size, const std::string &name) {
  size_t keep = name.size() < NAME_KEEP ? name.size() : NAME_KEEP;
  def_name_set(field, size, name.data(), keep, NAME_KEEP);
  if (name.size() > static_cast<size_t>(s->doc->name_length)) {
    s->truncated = 1;
    if (keep > static_cast<size_t>(s->doc->name_length)) s->doc->name_length = static_cast<int16_t>(keep);
  }
}

std::string field_text(const RSM_RECORD *rec, int n) {
  char text[RSM_LINE_MAX + 1];
  rsm_field_copy(rec, n, text, sizeof text);
  return text;
}

// "B" with a blank: a BubbleGEM set.
int record_set(STATE *s, const RSM_RECORD *rec) {
  long type = rsm_field_number(rec, 2, 0);
  int kind = type == 7 ? ENTRY_BGH_MORE : type == 8 ? ENTRY_BGH_USER : ENTRY_TREE;
  long index = rsm_field_number(rec, 1, 0);
  COMMENT_LIST *comment = field_comment(rec, rsm_field_present(rec, 6) ? 6 : 4);
  std::string name = field_text(rec, 3);
  s->set_kind = 0;
  RSC_ENTRY *set = bubble_entry_create(s->doc, s->path, kind, clamp_int(index), name.c_str(), comment);
  mem_free(comment);
  if (!set) return 0;
  s->set_kind = kind;
  s->set_index = index;
  return 1;
}

// "B" with another second character: an item of the current set.
int record_set_item(STATE *s, const RSM_RECORD *rec) {
  long position = rsm_field_number(rec, 1, 0);
  long number = rsm_field_number(rec, 2, 0);
  COMMENT_LIST *text = field_comment(rec, 3);
  HELP_ITEM *item = bubble_item_add(s->doc, s->path, s->set_kind, clamp_int(s->set_index), clamp_int(position),
                                    clamp_int(number), text);
  mem_free(text);
  return item ? 1 : 0;
}

char *field_dup(const RSM_RECORD *rec, int n) { return str_dup(field_text(rec, n).c_str()); }

// "F" or "f" with "o": an output module, taken when it has a name and a second name.
int record_module(STATE *s, const RSM_RECORD *rec) {
  if (!rsm_field_present(rec, 1) || !rsm_field_present(rec, 2)) return 1;
  DOC_MODULE *m = static_cast<DOC_MODULE *>(mem_calloc(sizeof(DOC_MODULE)));
  if (!m) return 0;
  *s->modules_tail = m;
  s->modules_tail = &m->next;
  m->kind = 3;
  m->enabled = rec->letter == 'F' ? 1 : 0;
  m->name = field_dup(rec, 1);
  m->second_name = field_dup(rec, 2);
  m->extra = field_dup(rec, rsm_field_present(rec, 7) ? 7 : 1);
  m->args[0] = field_dup(rec, rsm_field_present(rec, 3) ? 3 : 1);
  m->args[1] = str_dup("%N");
  for (int i = 0; i < 3; i++) m->args[2 + i] = field_dup(rec, 4 + i);
  m->settings[0] = rsm_field_present(rec, 8) && rec->field[8].text[0] == '1' ? 1 : 0;
  return m->name && m->second_name && m->extra && m->args[0] && m->args[1] && m->args[2] && m->args[3] && m->args[4]
             ? 1
             : 0;
}

// The comment of an "S" line: bracketed parts become the title and the help list.
int take_string_comment(STATE *s, RSC_ENTRY *entry, const RSM_RECORD *rec) {
  std::string text = field_text(rec, 4);
  char *title;
  char *texts;
  if (!rsm_comment_parse(text.c_str(), &title, &texts)) {
    def_comment_set(&entry->comment, field_comment(rec, 4));
    return 1;
  }
  HELP_LIST *list = help_new(ENTRY_ALERT, entry->index);
  int number = 1;
  for (const char *t = texts; list && *t; t += std::strlen(t) + 1)
    if (!help_add(list, number++, t)) {
      help_free(list);
      list = nullptr;
    }
  COMMENT_LIST *comment = def_comment_from_line(title, std::strlen(title));
  mem_free(title);
  mem_free(texts);
  if (!list) return 0;
  help_free(entry->help);
  entry->help = list;
  def_comment_set(&entry->comment, comment);
  s->comments = 1;
  return 1;
}

// "I", "S" and "T": an entry.
int record_entry(STATE *s, const RSM_RECORD *rec) {
  long index = rsm_field_number(rec, 1, 0);
  int kind = entry_kind_of_type(rsm_field_number(rec, 2, 0));
  s->tree = nullptr;
  RSC_ENTRY *entry = rsc_find_entry(s->doc, index, kind);
  if (!entry) return host_msg_tree_missing(clamp_int(index)) ? 1 : 0;
  if (kind == ENTRY_IMAGE) kind = def_image_kind(entry);
  def_entry_set_kind(entry, kind);
  if (rsm_field_present(rec, 3)) take_name(s, entry->name, sizeof entry->name, field_text(rec, 3));
  if (rsm_field_present(rec, 4)) {
    // Only alerts and free strings carry a help list of their own.
    if (rec->letter == 'S' && (kind == ENTRY_ALERT || kind == ENTRY_STRING)) {
      if (!take_string_comment(s, entry, rec)) return 0;
    } else {
      def_comment_set(&entry->comment, field_comment(rec, 4));
    }
  }
  if (rec->letter == 'T') {
    s->tree = entry;
    if (s->prefix_length > 0) {
      def_name_set(s->prefix, sizeof s->prefix, entry->name, static_cast<size_t>(s->prefix_length), NAME_KEEP);
      str_lcat(s->prefix, sizeof s->prefix, "_");
    }
  }
  return 1;
}

// The digit of an option character; a character that is no digit counts as 0.
int option_digit(char c) { return c >= '0' && c <= '9' ? c - '0' : 0; }

// "M": VorozivoRerira's menu options, kept to be written back.
void record_options(STATE *s, const RSM_RECORD *rec) {
  DOC_LAYOUT &layout = s->doc->layout;
  if (rsm_field_present(rec, 1)) {
    const RSM_FIELD &f = rec->field[1];
    layout.menu_left = static_cast<int16_t>(option_digit(f.text[0]));
    if (f.length >= 2) layout.def_writer[0] = option_digit(f.text[1]);
    if (f.length >= 3) {
      int space = option_digit(f.text[2]);
      layout.menu_min_space = space ? static_cast<int16_t>(space) : doc_defaults.layout.menu_min_space;
    }
    if (f.length >= 4) layout.def_writer[1] = option_digit(f.text[3]);
    if (f.length >= 5) layout.def_writer[2] = f.text[4] - '0';
    if (f.length >= 6) layout.def_writer[3] = option_digit(f.text[5]);
    if (f.length >= 7) layout.def_writer[4] = option_digit(f.text[6]);
    if (f.length >= 8) layout.embed_rsm_crc = option_digit(f.text[7]);
  }
  if (rsm_field_present(rec, 3)) {
    long word = rsm_field_number(rec, 3, 0);
    if (word == 0) word = OPTION_WORD_DEFAULT;
    layout.rsm_value2 = static_cast<int16_t>(word & 15);
    layout.rsm_value4 = static_cast<int16_t>((word >> 4) & 15);
    layout.rsm_value5 = static_cast<int16_t>((word >> 8) & 0xFF);
  }
  if (rsm_field_present(rec, 4)) {
    long value = rsm_field_number(rec, 4, 0);
    layout.rsm_value1 = static_cast<int16_t>(value ? clamp_int(value) : OPTION_VALUE_DEFAULT);
  }
}

// "N": the name length and the length of the object-name prefix.
void record_name_length(STATE *s, const RSM_RECORD *rec) {
  if (rsm_field_present(rec, 1)) {
    long length = rsm_field_number(rec, 1, 0);
    if (length < NAME_LENGTH_MIN) length = NAME_LENGTH_MIN;
    if (length > NAME_LENGTH_MAX) length = NAME_LENGTH_MAX;
    s->doc->name_length = static_cast<int16_t>(length);
  }
  if (rsm_field_present(rec, 2)) {
    long length = rsm_field_number(rec, 2, 0);
    s->prefix_length = length < 0 ? 0 : length > NAME_LENGTH_MAX ? NAME_LENGTH_MAX : length;
  }
}

// "O": an object of the current tree.
int record_object(STATE *s, const RSM_RECORD *rec) {
  if (!s->tree) return 1;
  if (s->tree->kind > ENTRY_MOUSE) {
    host_msg_bad_definition_file(s->path);
    return 0;
  }
  if (s->tree->kind > ENTRY_DIALOG) return 1;
  long number = rsm_field_number(rec, 1, 0);
  OBJ_NODE *node = nullptr;
  if (s->tree->data.tree && number >= 0 && number <= 32767)
    node = obj_find_by_index(s->tree->data.tree, static_cast<int>(number));
  if (!node) return host_msg_object_missing(number, s->tree->name) ? 1 : 0;
  if (rsm_field_present(rec, 3)) take_name(s, node->name, sizeof node->name, s->prefix + field_text(rec, 3));
  if (rsm_field_present(rec, 4)) {
    def_comment_set(&node->help[1], field_comment(rec, 4));
    s->comments = 1;
  }
  return 1;
}

// "c": the checksum of the RSC file the definition file was written with.
void record_checksum(STATE *s, const RSM_RECORD *rec) {
  long value = rsm_field_number(rec, 1, -1);
  if (value != -1 && value != static_cast<long>(s->doc->checksum)) host_msg_crc_mismatch(s->path);
}

int record(STATE *s, const RSM_RECORD *rec) {
  switch (rec->letter) {
    case 'B': return rec->sub == ' ' ? record_set(s, rec) : record_set_item(s, rec);
    case 'F':
    case 'f': return rec->sub == 'o' ? record_module(s, rec) : 1;
    case 'I':
    case 'S':
    case 'T': return record_entry(s, rec);
    case 'M': record_options(s, rec); return 1;
    case 'N': record_name_length(s, rec); return 1;
    case 'O': return record_object(s, rec);
    case 'c': record_checksum(s, rec); return 1;
    default: return 1;
  }
}

int is_banner(const char *line) {
  for (const char *banner : BANNERS)
    if (std::strncmp(line, banner, std::strlen(banner)) == 0) return 1;
  return 0;
}

int read_records(STATE *s, FILE *file) {
  char line[RSM_LINE_MAX + 1];
  size_t length;
  while (rsm_line_read(file, line, &length)) {
    RSM_RECORD rec;
    if (!rsm_line_split(line, length, &rec)) continue;
    if (!record(s, &rec)) return 0;
  }
  return 1;
}

}  // namespace

int rsm_comment_parse(const char *text, char **title, char **texts) {
  *title = nullptr;
  *texts = nullptr;
  if (!text || text[0] != '[') return 0;
  const char *close = std::strchr(text + 1, ']');
  if (!close) return 0;
  std::string list;
  const char *p = close + 1;
  while (*p) {
    if (*p != '[') return 0;
    const char *end = std::strchr(p + 1, ']');
    if (!end) return 0;
    if (end == p + 1)
      list += ' ';
    else
      list.append(p + 1, static_cast<size_t>(end - p - 1));
    list += '\0';
    p = end + 1;
  }
  list += '\0';
  size_t title_length = static_cast<size_t>(close - text - 1);
  char *t = static_cast<char *>(mem_alloc(static_cast<int32_t>(title_length + 1)));
  char *l = static_cast<char *>(mem_alloc(static_cast<int32_t>(list.size() + 1)));
  if (!t || !l) {
    mem_free(t);
    mem_free(l);
    return 0;
  }
  std::memcpy(t, text + 1, title_length);
  t[title_length] = 0;
  std::memcpy(l, list.data(), list.size());
  l[list.size()] = 0;
  *title = t;
  *texts = l;
  return 1;
}

int rsm_read(RSC_DOC *doc, const char *path, int *found) {
  if (!io_open_quiet(path, "rb")) return 0;
  FILE *file = io_file();
  char line[RSM_LINE_MAX + 1];
  size_t length;
  if (!rsm_line_read(file, line, &length) || !is_banner(line)) return def_not_this_format(path);
  *found = 1;

  doc->out_flags |= OUT_RSM;
  doc->ext_dialect = doc_defaults.ext_dialect;
  doc->name_length = NAME_KEEP;
  STATE s = {};
  s.doc = doc;
  s.path = path;
  s.modules_tail = &s.modules;
  def_lookup_begin(doc);
  int ok = read_records(&s, file);
  def_lookup_end();
  if (!ok) {
    module_list_free(&s.modules);
    return io_close(0);
  }
  io_set_path(path);
  if (!io_close(1)) {
    module_list_free(&s.modules);
    return 0;
  }
  if (s.truncated) host_msg_names_truncated(doc->name_length);
  if (s.comments) host_msg_rsm_comments();
  def_merge_modules(doc, path, s.modules, 1);
  return 1;
}
