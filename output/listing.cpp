// Text listing: writes the texts of every menu, dialog, alert and free string of a document as
// C string literals, one per line, under a heading per tree and one for the free strings.
#include "output/listing.h"

#include <cstdio>

#include "resource/doc.h"
#include "resource/host.h"
#include "resource/out_ctext.h"
#include "resource/outfile.h"
#include "resource/tree.h"
#include "resource/tree_walk.h"

namespace {

// One text as a literal line; false when the write failed.
bool literal_line(const char *text, long length) {
  if (!out_c_string(text, length)) return false;
  return std::fputc('\n', io_file()) != EOF;
}

// The spec is read as a TEDINFO before the type is known, but that pointer is followed only in the
// text cases.
bool object_lines(const OBJ_NODE *node) {
  const TEDINFO *ted = node->spec.tedinfo;
  switch (node->type) {
    case G_TEXT:
    case G_BOXTEXT:
      // A display text takes its stored length for the template, an editable one for the text
      // itself; the other strings pass -1. The first failed write skips the rest, and a null
      // TEDINFO counts as success without lines.
      return !ted || (literal_line(ted->te_ptext, -1) && literal_line(ted->te_ptmplt, ted->te_tmplen) &&
                      literal_line(ted->te_pvalid, -1));
    case G_FTEXT:
    case G_FBOXTEXT:
      return !ted || (literal_line(ted->te_ptext, ted->te_txtlen) && literal_line(ted->te_ptmplt, -1) &&
                      literal_line(ted->te_pvalid, -1));
    case G_BUTTON:
    case G_STRING:
    case G_TITLE:
    case G_SHORTCUT: return literal_line(node->spec.free_string, -1);
    // A missing icon block still reaches literal_line, with a null text.
    case G_ICON: return literal_line(node->spec.iconblk ? node->spec.iconblk->ib_ptext : nullptr, -1);
    case G_CICON: return literal_line(node->spec.ciconblk ? node->spec.ciconblk->monoblk.ib_ptext : nullptr, -1);
    default: return true;
  }
}

}  // namespace

int text_list_tree(OBJ_NODE *first) {
  bool ok = true;
  tree_walk(first, true, [&](OBJ_NODE *node, int) {
    // ok is overwritten for each node, so the false return must end the walk for an early failure
    // to be kept.
    ok = object_lines(node);
    return ok;
  });
  return ok ? 1 : 0;
}

int text_list_write(RSC_DOC *doc, const char *path) {
  host_progress_file(path);
  if (!io_open(path, "w")) {
    host_progress_close();
    return 0;
  }
  FILE *f = io_file();
  bool strings_headed = false;
  bool ok = true;
  // The ring is circular with doc->ring as its head, so an empty document ends at once.
  for (RSC_ENTRY *e = doc->ring.next; ok && e != &doc->ring; e = e->next) {
    switch (e->kind) {
      case ENTRY_TREE:
      case ENTRY_FORM:
      case ENTRY_MENU:
      case ENTRY_DIALOG:
        std::fprintf(f, "[%s %s]\n", e->kind == ENTRY_MENU ? "Menu" : "Dialog", e->name);
        // A tree entry without objects still gets its heading and blank line.
        if (e->data.tree) ok = text_list_tree(e->data.tree);
        std::fputc('\n', f);
        break;
      case ENTRY_ALERT:
      case ENTRY_STRING:
        if (!strings_headed) std::fputs("\n[Free strings]\n", f);
        strings_headed = true;
        ok = literal_line(e->data.text, -1);
        break;
      default: break;
    }
  }
  // The close decides the result, so it can turn a completed loop into 0.
  int result = io_close(ok ? 1 : 0);
  host_progress_close();
  return result;
}
