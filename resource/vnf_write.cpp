// VNF name file writer: the version-10 header with its running checksum, then the document's
// comment, the entry records with their object names and BubbleGEM items, and the help texts.
#include "resource/vnf_write.h"

#include "resource/doc.h"
#include "resource/host.h"
#include "resource/outbuf.h"
#include "resource/outfile.h"
#include "resource/rsc_build.h"
#include "resource/tree.h"
#include "resource/tree_walk.h"
#include "resource/vnf_io.h"
#include "support/log.h"
#include "support/str.h"

#include <cstdio>
#include <cstring>

namespace {

enum : uint16_t { LIST_END = 0xFFFF };
// A comment line carries a one-byte length; a longer line is cut to what the reader keeps.
enum { LINE_MAX_STORED = 255 };
// The name of the record of the CRC string of VorozivoRerira.
constexpr const char CRC_STRING_NAME[] = "_RSM_CRC_";
// A string carries a 16-bit length.
constexpr size_t STRING_MAX = 0xFFFF;

int backup_wanted = 0;

// The file is many pieces of one or two bytes: they go out through a block of buffered
// output, a call of the stream for each cost as much as all the rest of the writing.
struct WRITER {
  OUT_BUF out;
  long lines_cut;     // comment lines longer than a length byte holds
  long numbers_lost;  // item numbers equal to the list end, which no reader could tell apart
  bool object_help;   // some object of a tree has a help text
};

void put_byte(WRITER *w, uint8_t value) { obuf_char(&w->out, static_cast<char>(value)); }

void put_word(WRITER *w, uint16_t value) {
  put_byte(w, static_cast<uint8_t>(value >> 8));
  put_byte(w, static_cast<uint8_t>(value));
}

void put_word_sum(WRITER *w, uint16_t value) {
  vnf_sum_word(value);
  put_word(w, value);
}

void put_long_sum(WRITER *w, uint32_t value) {
  put_word_sum(w, static_cast<uint16_t>(value >> 16));
  put_word_sum(w, static_cast<uint16_t>(value));
}

void put_bytes_sum(WRITER *w, const void *bytes, size_t count) {
  // A missing text is written as an empty one: nothing to add to the sum or the file.
  if (count == 0) return;
  vnf_sum_bytes(bytes, count);
  obuf_bytes(&w->out, static_cast<const char *>(bytes), count);
}

size_t string_length(const char *text) {
  size_t n = str_len(text);
  return n > STRING_MAX ? STRING_MAX : n;
}

void put_string_sum(WRITER *w, const char *text) {
  size_t n = string_length(text);
  put_word_sum(w, static_cast<uint16_t>(n));
  put_bytes_sum(w, text, n);
}

void put_name(WRITER *w, const char *name) {
  size_t n = std::strlen(name);
  if (n > 255) n = 255;
  put_byte(w, static_cast<uint8_t>(n));
  obuf_bytes(&w->out, name, n);
}

void put_comment(WRITER *w, const COMMENT_LIST *comment) {
  for (const char *line = comment; line && *line; line += std::strlen(line) + 1) {
    size_t n = std::strlen(line);
    if (n > LINE_MAX_STORED) {
      n = COMMENT_MAX_LINE;
      w->lines_cut++;
    }
    put_byte(w, static_cast<uint8_t>(n));
    obuf_bytes(&w->out, line, n);
  }
  put_byte(w, 0);
}

void put_rule(WRITER *w, const NAME_RULE *rule) {
  put_word_sum(w, rule->upper);
  put_word_sum(w, rule->lower);
  put_word_sum(w, rule->alpha);
  put_word_sum(w, rule->alnum);
  put_bytes_sum(w, rule->add, sizeof rule->add);
  put_bytes_sum(w, rule->remove, sizeof rule->remove);
  for (uint32_t word : rule->allowed) put_long_sum(w, word);
}

// A language record needs a code: an empty code is the end of the list.
bool lang_written(const LANG_PAIR *lang) { return lang->code && lang->code[0]; }

uint32_t header_size(const RSC_DOC *doc) {
  uint32_t size = VNF_HEADER_SIZE_V10;
  for (const DOC_MODULE *m = doc->modules; m; m = m->next) {
    if (m->kind != 3) continue;
    size += 18;
    const char *texts[] = {m->name, m->second_name, m->args[0], m->args[1], m->args[2], m->args[3], m->args[4]};
    for (const char *text : texts) size += static_cast<uint32_t>(string_length(text));
  }
  for (const LANG_PAIR *l = doc->langs; l; l = l->next)
    if (lang_written(l)) size += 4 + static_cast<uint32_t>(string_length(l->code) + string_length(l->name));
  return size;
}

void put_header(WRITER *w, const RSC_DOC *doc) {
  vnf_sum_reset();
  put_bytes_sum(w, VNF_MAGIC, sizeof VNF_MAGIC);
  put_long_sum(w, header_size(doc));
  put_word_sum(w, VNF_VERSION);
  put_long_sum(w, 0);  // file size: never used
  uint32_t dialect = static_cast<uint32_t>(doc->ext_dialect) & 15;
  put_long_sum(w, (doc->out_flags & ~OUT_DIALECT_MASK) | (dialect << 24));
  put_word_sum(w, static_cast<uint16_t>(doc->name_length));
  put_rule(w, &doc->rule_first);
  put_rule(w, &doc->rule_other);
  put_long_sum(w, doc->date_created);
  put_long_sum(w, doc->date_changed);
  put_word_sum(w, doc->layout.menu_fill_char);
  // The four menu words stay outside the checksum, so they can be patched in a file.
  put_word(w, static_cast<uint16_t>(doc->layout.menu_left));
  put_word(w, static_cast<uint16_t>(doc->layout.menu_right));
  put_word(w, static_cast<uint16_t>(doc->layout.menu_min_space));
  put_word(w, static_cast<uint16_t>(doc->layout.menu_fill_space));
  put_long_sum(w, doc->out_flags2);
  put_long_sum(w, doc->languages);
  char overlay[32] = {};
  // The field holds up to 32 characters without a terminator.
  if (doc->overlay) std::memcpy(overlay, doc->overlay, strnlen(doc->overlay, sizeof overlay));
  put_bytes_sum(w, overlay, sizeof overlay);
  put_word_sum(w, doc->checksum);
  for (const DOC_MODULE *m = doc->modules; m; m = m->next) {
    if (m->kind != 3) continue;
    put_word_sum(w, 3);
    put_word_sum(w, static_cast<uint16_t>(m->enabled));
    const char *texts[] = {m->name, m->second_name, m->args[0], m->args[1], m->args[2], m->args[3], m->args[4]};
    for (const char *text : texts) put_string_sum(w, text);
  }
  put_word_sum(w, 0);
  for (const LANG_PAIR *l = doc->langs; l; l = l->next) {
    if (!lang_written(l)) continue;
    put_string_sum(w, l->code);
    put_string_sum(w, l->name);
  }
  put_word_sum(w, 0);
  put_long_sum(w, static_cast<uint32_t>(doc->edition));
  put_word(w, vnf_sum_value());
}

void put_entry_head(WRITER *w, long index, int kind, const char *name, const COMMENT_LIST *comment) {
  put_word(w, static_cast<uint16_t>(index));
  put_word(w, static_cast<uint16_t>(kind));
  put_name(w, name);
  put_comment(w, comment);
}

void put_entries(WRITER *w, RSC_DOC *doc, long string_count) {
  for (RSC_ENTRY *e = doc->ring.next; e != &doc->ring; e = e->next) {
    long index = e->index;
    if (e->kind <= ENTRY_DIALOG) {
      if (!e->data.tree) continue;  // a tree without objects is not in the RSC file either
      put_entry_head(w, index, e->kind, e->name, e->comment);
      // The objects are numbered in the walk that writes their names, and the help
      // texts are looked for in it: on a large resource every walk over all objects
      // costs about as much as writing the file.
      int number = 0;
      tree_walk(e->data.tree, true, [w, &number](OBJ_NODE *node, int) {
        node->index = static_cast<int16_t>(number++);
        if (node->help[1] && node->help[1][0]) w->object_help = true;
        int written = obj_def_number(node);
        if (written >= 0 && (node->name[0] || (node->help[0] && node->help[0][0]))) {
          put_word(w, static_cast<uint16_t>(written));
          put_name(w, node->name);
          put_comment(w, node->help[0]);
        }
        return true;
      });
      put_word(w, LIST_END);
    } else if (e->kind == ENTRY_BGH_MORE || e->kind == ENTRY_BGH_USER) {
      put_entry_head(w, index, e->kind, e->name, e->comment);
      if (e->data.help) {
        const HELP_ITEM *ring = &e->data.help->ring;
        for (const HELP_ITEM *item = ring->next; item != ring; item = item->next) {
          if (static_cast<uint16_t>(item->number) == LIST_END) {
            w->numbers_lost++;
            continue;
          }
          put_word(w, static_cast<uint16_t>(item->number));
          put_byte(w, 0);
          put_comment(w, item->text);
        }
      }
      put_word(w, LIST_END);
    } else {
      put_entry_head(w, index, e->kind, e->name, e->comment);
    }
  }
  // A count of 0 would make the index the list end; an image with the CRC string has it.
  if (doc->layout.embed_rsm_crc && string_count > 0)
    put_entry_head(w, string_count - 1, ENTRY_STRING, CRC_STRING_NAME, nullptr);
  put_word(w, LIST_END);
}

void put_help(WRITER *w, RSC_DOC *doc) {
  for (RSC_ENTRY *e = doc->ring.next; e != &doc->ring; e = e->next) {
    long index = e->index;
    if (e->kind <= ENTRY_DIALOG && e->data.tree) {
      put_word(w, static_cast<uint16_t>(index));
      put_word(w, e->kind);
      if (w->object_help)
        tree_walk(e->data.tree, true, [w](OBJ_NODE *node, int) {
          int number = obj_def_number(node);
          if (number >= 0 && node->help[1] && node->help[1][0]) {
            put_word(w, static_cast<uint16_t>(number));
            put_comment(w, node->help[1]);
          }
          return true;
        });
      put_word(w, LIST_END);
    } else if ((e->kind == ENTRY_ALERT || e->kind == ENTRY_STRING) && e->help) {
      put_word(w, static_cast<uint16_t>(index));
      put_word(w, e->kind);
      const HELP_ITEM *ring = &e->help->ring;
      for (const HELP_ITEM *item = ring->next; item != ring; item = item->next) {
        if (static_cast<uint16_t>(item->number) == LIST_END) {
          w->numbers_lost++;
          continue;
        }
        put_word(w, static_cast<uint16_t>(item->number));
        put_comment(w, item->text);
      }
      put_word(w, LIST_END);
    }
  }
  put_word(w, LIST_END);
}

}  // namespace

int vnf_set_backup(int on) {
  int previous = backup_wanted;
  backup_wanted = on;
  return previous;
}

int vnf_write(RSC_DOC *doc, long string_count, const char *path) {
  // An entry of an unknown kind cannot be written; refusing before the file is opened
  // keeps the old name file as it is.
  for (RSC_ENTRY *e = doc->ring.next; e != &doc->ring; e = e->next) {
    if (e->kind > ENTRY_KIND_MAX) {
      host_msg_bad_definition_file(path);
      return 0;
    }
  }
  host_progress_file(path);
  host_progress_step(0);
  if (!out_begin_safe(path, "rsb", backup_wanted)) return 0;
  // Indexes as the RSC file of the save holds them (a tree without objects takes none).
  rsc_number_entries(doc);
  WRITER w;
  obuf_begin(&w.out);
  w.lines_cut = 0;
  w.numbers_lost = 0;
  w.object_help = false;
  put_header(&w, doc);
  put_comment(&w, static_cast<const COMMENT_LIST *>(doc->reserved2));
  put_entries(&w, doc, string_count);
  put_help(&w, doc);
  obuf_flush(&w.out);
  int ok = out_end_safe();
  if (w.lines_cut)
    host_msg_warningf("%s: %ld comment line(s) longer than %d bytes cut to %d bytes", path, w.lines_cut,
                      LINE_MAX_STORED, COMMENT_MAX_LINE);
  if (w.numbers_lost) host_msg_warningf("%s: %ld help text(s) numbered %d not written", path, w.numbers_lost, -1);
  return ok;
}
