// BubbleGEM help file: writes "#BGH" headed text of the help sets of a document and of the help
// texts attached to its objects, alerts and free strings, one numbered line per text.
#include "output/bgh.h"

#include <cstdio>
#include <cstring>

#include "output/driver_file.h"
#include "resource/doc.h"
#include "resource/host.h"
#include "resource/outfile.h"
#include "resource/rsc_build.h"
#include "resource/tree.h"
#include "resource/tree_walk.h"

namespace {

const char BGH_VERSION[] = "2.14";

// Help texts and comments hold lines ended by NUL; a line end inside a line would start a line
// of its own in the file, which the help system could take for a record, so it ends the line.
void put_first_line(const char *text) {
  if (!text) return;
  size_t n = std::strcspn(text, "\r\n");
  std::fwrite(text, 1, n, io_file());
}

bool has_text(const char *text) { return text && text[0] && text[0] != '\r' && text[0] != '\n'; }

// "# %03d %s\n" unless the text is missing or empty.
void bgh_line(const char *text, int number) {
  if (!has_text(text)) return;
  std::fprintf(io_file(), "# %03d ", number);
  put_first_line(text);
  std::fputc('\n', io_file());
}

void head_line(const char *word, long index, const COMMENT_LIST *comment) {
  std::fprintf(io_file(), "#%s %03ld ", word, index);
  put_first_line(comment);
  std::fputc('\n', io_file());
}

void bgh_help_list(const HELP_LIST *list) {
  if (!list) return;
  for (const HELP_ITEM *item = list->ring.next; item != &list->ring; item = item->next)
    bgh_line(item->text, item->number);
}

// The "#Dial" line before the first object with a help text, then one line per such object.
void bgh_objects(const RSC_ENTRY *entry, OBJ_NODE *first) {
  bool marked = false;
  tree_walk(first, true, [&](OBJ_NODE *node, int) {
    if (!has_text(node->help[1])) return true;
    if (!marked) {
      head_line("Dial", entry->index, entry->comment);
      marked = true;
    }
    bgh_line(node->help[1], node->index);
    return true;
  });
}

bool is_tree(const RSC_ENTRY *e) { return e->kind <= ENTRY_DIALOG; }

}  // namespace

int bgh_write(RSC_DOC *doc, RSC_SIZES *layout, const char *path, RSC_IMAGE *image) {
  (void)layout;
  (void)image;
  host_progress_file(path);
  if (!out_file_begin(path)) return 0;
  // Indices and object numbers as in the saved RSC file.
  rsc_number_entries(doc);
  doc_renumber_trees(doc);
  FILE *f = io_file();
  std::fprintf(f, "#BGH 000 000 000\n\n");
  std::fprintf(f, " BubbleGEM Help-File by VARN %s for VorozivoRerira/VARN\n\n", BGH_VERSION);

  for (RSC_ENTRY *e = doc->ring.next; e != &doc->ring; e = e->next) {
    if (e->kind != ENTRY_BGH_MORE && e->kind != ENTRY_BGH_USER) continue;
    if (e->index == 0) host_progress_step(15);
    head_line(e->kind == ENTRY_BGH_MORE ? "More" : "User", e->index, e->comment);
    bgh_help_list(e->data.help);
  }
  for (RSC_ENTRY *e = doc->ring.next; e != &doc->ring; e = e->next) {
    if (is_tree(e)) {
      if (!e->data.tree) continue;
      if (e->index == 0) host_progress_step(13);
      bgh_objects(e, e->data.tree);
    } else if (e->kind == ENTRY_ALERT || e->kind == ENTRY_STRING) {
      if (e->index == 0) host_progress_step(6);
      if (!e->help) continue;
      head_line("Alert", e->index, e->comment);
      bgh_help_list(e->help);
    }
  }
  return out_file_end(path, 1);
}
