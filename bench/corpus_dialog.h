// The largest dialog (or menu) of the corpus for the drawing benchmarks: the entry of the kind
// with the most objects (its kind from the definition files), in its document, which stays
// loaded.
#pragma once

#include <filesystem>
#include <string>

#include "resource/doc.h"
#include "resource/host.h"
#include "resource/rsc_read.h"
#include "resource/tree.h"

struct CorpusDialog {
  std::string label;  // file name and entry name
  RSC_DOC *doc = nullptr;
  RSC_ENTRY *entry = nullptr;
  int count = 0;
};

inline int corpus_dialog_go_on() { return 1; }
inline int corpus_dialog_go_on_path(const char *, int) { return 1; }

inline CorpusDialog corpus_largest_tree(int kind) {
  static HOST_HOOKS hooks{};
  hooks.ask_swapped = corpus_dialog_go_on_path;
  hooks.ask_over_64k = corpus_dialog_go_on;
  const HOST_HOOKS *previous = host_set_hooks(&hooks);
  CorpusDialog best;
  std::error_code error;
  for (auto it = std::filesystem::recursive_directory_iterator(VARN_CORPUS_DIR, error);
       !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
    std::string ext = it->path().extension().string();
    if (ext != ".rsc" && ext != ".RSC") continue;
    std::string path = it->path().string();
    RSC_DOC *doc = doc_new(path.c_str(), "bench");
    if (!doc) continue;
    bool kept = false;
    // The editor's load options: the definition files tell which trees are dialogs.
    if (rsc_load(doc, path.c_str(), 0xF0FFFFFF) == 1) {
      for (RSC_ENTRY *e = doc->ring.next; e != &doc->ring; e = e->next) {
        if (e->kind != kind || !e->data.tree || (kind == ENTRY_MENU && !tree_is_menu(e->data.tree))) continue;
        int count = tree_renumber(e->data.tree, 0);
        if (count <= best.count) continue;
        if (best.doc && best.doc != doc) doc_free(best.doc, 1);
        best = {std::filesystem::path(path).filename().string() + " " + e->name, doc, e, count};
        kept = true;
      }
    }
    if (!kept) doc_free(doc, 1);
  }
  host_set_hooks(previous);
  if (best.doc) best.doc->loaded = 1;
  return best;
}

inline CorpusDialog corpus_largest_dialog() { return corpus_largest_tree(ENTRY_DIALOG); }
