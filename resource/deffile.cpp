// Definition-file support: entry lookup by kind group, BubbleGEM sets, the module merge and
// the comment helpers shared by the name-file reader and the readers of other editors' files.
#include "resource/deffile.h"

#include "resource/doc.h"
#include "resource/host.h"
#include "resource/nametab.h"
#include "resource/outfile.h"
#include "resource/tree.h"
#include "support/log.h"
#include "support/mem.h"
#include "support/str.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

enum { GROUP_COUNT = 5 };

// The kind groups in which entries are counted: trees, strings, images, "more" sets, "user"
// sets; -1 for a kind above 9.
int kind_group(int kind) {
  if (kind < 0 || kind > ENTRY_KIND_MAX) return -1;
  if (kind <= ENTRY_DIALOG) return 0;
  if (kind <= ENTRY_STRING) return 1;
  if (kind <= ENTRY_MOUSE) return 2;
  return kind == ENTRY_BGH_MORE ? 3 : 4;
}

// The index of one document's groups while a reader runs (see def_lookup_begin).
struct LOOKUP {
  RSC_DOC *doc = nullptr;
  std::vector<RSC_ENTRY *> group[GROUP_COUNT];
  // The item count of the set the last item went to, valid while that item is its last:
  // a file of many items then costs one walk of the list, not one per item.
  const HELP_LIST *items_list = nullptr;
  const HELP_ITEM *items_tail = nullptr;
  int items = 0;
};
LOOKUP lookup;

int lookup_item_count(const RSC_DOC *doc, const HELP_LIST *list) {
  if (lookup.doc == doc && lookup.items_list == list && list->ring.prev == lookup.items_tail) return lookup.items;
  return help_count(list);
}

void lookup_item_added(const RSC_DOC *doc, const HELP_LIST *list, const HELP_ITEM *item, int count) {
  if (lookup.doc != doc) return;
  lookup.items_list = list;
  lookup.items_tail = item;
  lookup.items = count;
}

void lookup_items_forget(void) {
  lookup.items_list = nullptr;
  lookup.items_tail = nullptr;
  lookup.items = 0;
}

void lookup_build_group(int g) {
  lookup.group[g].clear();
  RSC_DOC *doc = lookup.doc;
  for (RSC_ENTRY *e = doc->ring.next; e != &doc->ring; e = e->next)
    if (kind_group(e->kind) == g) lookup.group[g].push_back(e);
}

// Keeps the index right after a set was added: sets go to the end of the ring, so the new
// entry is normally the last of its group; anything else rebuilds the group.
void lookup_added(RSC_DOC *doc, RSC_ENTRY *entry) {
  if (lookup.doc != doc) return;
  int g = kind_group(entry->kind);
  if (g < 0) return;
  std::vector<RSC_ENTRY *> &v = lookup.group[g];
  if (entry->index >= 0 && static_cast<size_t>(entry->index) == v.size() && entry->next == &doc->ring)
    v.push_back(entry);
  else
    lookup_build_group(g);
}

}  // namespace

void def_lookup_begin(RSC_DOC *doc) {
  lookup.doc = doc;
  lookup_items_forget();
  // One walk of the ring fills every group: a large resource has tens of thousands of
  // entries, and a walk for each group cost a few milliseconds of it.
  for (std::vector<RSC_ENTRY *> &v : lookup.group) v.clear();
  for (RSC_ENTRY *e = doc->ring.next; e != &doc->ring; e = e->next) {
    int g = kind_group(e->kind);
    if (g >= 0) lookup.group[g].push_back(e);
  }
}

void def_lookup_end(void) {
  lookup.doc = nullptr;
  lookup_items_forget();
  for (std::vector<RSC_ENTRY *> &v : lookup.group) {
    v.clear();
    v.shrink_to_fit();
  }
}

RSC_ENTRY *rsc_find_entry(RSC_DOC *doc, long n, int kind) {
  int g = kind_group(kind);
  if (!doc || g < 0 || n < 0) return nullptr;
  if (lookup.doc == doc) {
    const std::vector<RSC_ENTRY *> &v = lookup.group[g];
    return static_cast<unsigned long>(n) < v.size() ? v[static_cast<size_t>(n)] : nullptr;
  }
  for (RSC_ENTRY *e = doc->ring.next; e != &doc->ring; e = e->next) {
    if (kind_group(e->kind) != g) continue;
    if (n == 0) return e;
    n--;
  }
  return nullptr;
}

RSC_ENTRY *bubble_entry_create(RSC_DOC *doc, const char *path, int kind, int index, const char *name,
                               const COMMENT_LIST *comment) {
  // Only the two set kinds may carry a HELP_LIST as their data; any other kind would have
  // the list freed as a tree, a text or an image later.
  if ((kind != ENTRY_BGH_MORE && kind != ENTRY_BGH_USER) || rsc_find_entry(doc, index, kind)) {
    host_msg_bad_definition_file(path);
    return nullptr;
  }
  HELP_LIST *list = help_new(kind, index);
  if (!list) return nullptr;
  char entry_name[ENTRY_NAME_SIZE];
  if (name && name[0])
    str_lcopy(entry_name, DOC_NAME_LENGTH_DEFAULT + 1, name);
  else
    std::snprintf(entry_name, sizeof entry_name, "%s%d", entry_kind_name(kind), index);
  RSC_ENTRY *entry = doc_add_entry(doc, kind, entry_name, list, 1, 0);
  if (!entry) {
    help_free(list);
    return nullptr;
  }
  lookup_added(doc, entry);
  if (comment) {
    entry->comment = def_comment_dup(comment);
    if (!entry->comment) return nullptr;  // the entry stays in the document, which owns it
  }
  return entry;
}

HELP_ITEM *bubble_item_add(RSC_DOC *doc, const char *path, int kind, int index, int position, int number,
                           const COMMENT_LIST *text) {
  RSC_ENTRY *entry = nullptr;
  if (kind == ENTRY_BGH_MORE || kind == ENTRY_BGH_USER) entry = rsc_find_entry(doc, index, kind);
  if (!entry || position < 0) {
    host_msg_bad_definition_file(path);
    return nullptr;
  }
  if (!entry->data.help) {
    entry->data.help = help_new(kind, entry->index);
    if (!entry->data.help) return nullptr;
  }
  HELP_LIST *list = entry->data.help;
  int count = lookup_item_count(doc, list);
  if (count > position) {
    host_msg_bad_definition_file(path);
    return nullptr;
  }
  HELP_ITEM *item = def_help_add(list, number, text);
  if (item) lookup_item_added(doc, list, item, count + 1);
  return item;
}

HELP_ITEM *def_help_add(HELP_LIST *list, int number, const COMMENT_LIST *text) {
  HELP_ITEM *item = help_add(list, number, text);
  if (!item || !text || !text[0] || !text[std::strlen(text) + 1]) return item;
  // help_add keeps one line; a text of the name file may have up to three.
  COMMENT_LIST *all = def_comment_dup(text);
  if (all) {
    mem_free(item->text);
    item->text = all;
  }
  return item;
}

void def_merge_modules(RSC_DOC *doc, const char *path, DOC_MODULE *records, int take_flags) {
  for (DOC_MODULE *m = doc->modules; m; m = m->next) m->enabled = 0;
  for (DOC_MODULE *r = records; r; r = r->next) {
    DOC_MODULE *m = module_find(doc, r->kind, r->name, r->second_name);
    if (m) {
      char **from[] = {&r->name,    &r->second_name, &r->extra,   &r->args[0],
                       &r->args[1], &r->args[2],     &r->args[3], &r->args[4]};
      char **to[] = {&m->name,    &m->second_name, &m->extra,   &m->args[0],
                     &m->args[1], &m->args[2],     &m->args[3], &m->args[4]};
      for (size_t i = 0; i < sizeof from / sizeof from[0]; i++) {
        if (!*from[i]) continue;
        // The record's text moves into the module; the record no longer owns it.
        mem_free(*to[i]);
        *to[i] = *from[i];
        *from[i] = nullptr;
      }
      m->enabled = r->enabled ? 1 : 0;
      uint32_t own_flags = m->settings[1];
      uint32_t own_flags2 = m->settings[2];
      if (own_flags || own_flags2) {
        if (take_flags) {
          doc->out_flags &= ~own_flags;
          doc->out_flags2 &= ~own_flags2;
          if (r->enabled) {
            doc->out_flags |= own_flags;
            doc->out_flags2 |= own_flags2;
          }
        }
        m->enabled = 0;  // the output bits carry the state
      }
    }
    if (r->enabled && (doc->out_flags & OUT_PASCAL)) doc->long_header = 1;
    if (r->enabled && !m) host_msg_unknown_module(path, r->name, r->second_name);
  }
  module_list_free(&records);
}

COMMENT_LIST *def_comment_from_line(const char *line, size_t length) {
  if (!line) return nullptr;
  const void *nul = std::memchr(line, 0, length);
  if (nul) length = static_cast<size_t>(static_cast<const char *>(nul) - line);
  if (length > COMMENT_MAX_LINE) length = COMMENT_MAX_LINE;
  if (length == 0) return nullptr;
  char *list = static_cast<char *>(mem_alloc(static_cast<int32_t>(length + 2)));
  if (!list) return nullptr;
  std::memcpy(list, line, length);
  list[length] = 0;
  list[length + 1] = 0;
  return list;
}

namespace {

// The byte size of a list up to and including its ending empty line.
size_t comment_size(const COMMENT_LIST *comment) {
  size_t size = 0;
  for (;;) {
    size_t n = std::strlen(comment + size);
    size += n + 1;
    if (n == 0) return size;
  }
}

}  // namespace

COMMENT_LIST *def_comment_dup(const COMMENT_LIST *comment) {
  if (!comment) return nullptr;
  size_t size = comment_size(comment);
  char *copy = static_cast<char *>(mem_alloc(static_cast<int32_t>(size < 2 ? 2 : size)));
  if (!copy) return nullptr;
  std::memcpy(copy, comment, size);
  if (size < 2) copy[1] = 0;  // an empty list still ends in two NULs
  return copy;
}

const char *def_comment_first_line(const COMMENT_LIST *comment) { return comment ? comment : ""; }

int def_comment_present(const COMMENT_LIST *comment) { return comment && comment[0] ? 1 : 0; }

void def_comment_set(COMMENT_LIST **slot, COMMENT_LIST *comment) {
  mem_free(*slot);
  *slot = comment;
}

void def_name_set(char *field, size_t size, const char *name, size_t length, size_t max) {
  if (size == 0) return;
  if (!name) length = 0;
  if (length > max) length = max;
  if (length > size - 1) length = size - 1;
  size_t n = 0;
  while (n < length && name[n]) n++;
  if (n) std::memcpy(field, name, n);
  field[n] = 0;
}

void def_entry_set_kind(RSC_ENTRY *entry, int kind) {
  entry->kind = static_cast<uint16_t>(kind);
  entry->icon = static_cast<int16_t>(host_doc_type_icon(kind));
}

int def_stored_kind(const RSC_ENTRY *entry, int kind) {
  if (kind == ENTRY_MOUSE && !entry_is_mouse_cursor(entry)) return ENTRY_IMAGE;
  return kind;
}

int def_image_kind(const RSC_ENTRY *entry) { return entry_is_mouse_cursor(entry) ? ENTRY_MOUSE : ENTRY_IMAGE; }

void def_cut_name(char *out, const char *name, size_t keep, int *truncated, int note) {
  size_t n = str_len(name);
  if (n > keep) {
    *truncated = 1;
    if (note) host_note_name_truncated(name);
    n = keep;
  }
  if (n) std::memcpy(out, name, n);
  out[n] = 0;
}

void def_report_skipped(const char *path, long skipped) {
  if (skipped > 0)
    host_msg_warningf(
        "%s: %ld name record(s) left out: the entry index, tree index or object "
        "number does not fit in a byte",
        path ? path : "", skipped);
}

int def_close_writing(long skipped, int truncated, int name_size) {
  def_report_skipped(io_path(), skipped);
  int ok = io_close(1);
  if (ok && truncated) host_msg_names_truncated(name_size);
  return ok;
}

int def_close_reading(const char *path, int ok) {
  FILE *file = io_file();
  if (ok || (file && std::ferror(file))) io_set_path(path);
  return io_close(ok);
}

int def_not_this_format(const char *path) {
  // A file that could not be read at all (a folder of that name, say) is reported as a
  // read error by the close instead.
  FILE *file = io_file();
  if (!file || !std::ferror(file)) host_msg_bad_definition_file(path);
  return def_close_reading(path, 0);
}

int def_name_sound(const char *name, size_t length) {
  for (size_t i = 0; i < length && name[i]; i++) {
    unsigned char c = static_cast<unsigned char>(name[i]);
    if (c <= ' ' || c > '~') return 0;
  }
  return 1;
}
