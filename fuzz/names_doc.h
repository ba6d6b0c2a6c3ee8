// The document the name-file and definition-file fuzz targets read their input into: trees,
// strings, images and a mouse cursor with the names the RSC reader gives them, and a host
// that answers every question of the readers with "go on".
#pragma once
#include "resource/doc.h"
#include "resource/host.h"
#include "resource/tree.h"
#include "support/mem.h"
#include "support/str.h"

namespace names_doc {

inline int go_on_index(int) { return 1; }
inline int go_on_object(long, const char *) { return 1; }
// Reports of a file that is not of the reader's format (or has a record it cannot accept).
inline int bad_file_reports = 0;
inline void count_bad_file(const char *) { bad_file_reports++; }

inline HOST_HOOKS go_on_hooks() {
  HOST_HOOKS h{};
  h.msg_tree_missing = go_on_index;
  h.msg_object_missing = go_on_object;
  h.msg_bad_definition_file = count_bad_file;
  return h;
}

// A tree of 1 + children * 3 objects: each child of the root holds two more.
inline OBJ_NODE *make_tree(int children) {
  OBJ_NODE *root = obj_new();
  root->type = G_BOX;
  for (int i = 0; i < children; i++) {
    OBJ_NODE *child = obj_new();
    child->type = G_IBOX;
    obj_add_child(root, child);
    for (int k = 0; k < 2; k++) {
      OBJ_NODE *leaf = obj_new();
      leaf->type = G_BOX;
      obj_add_child(child, leaf);
    }
  }
  tree_renumber(root, 0);
  return root;
}

inline BITBLK *make_image(bool cursor) {
  BITBLK *bb = static_cast<BITBLK *>(mem_calloc(sizeof(BITBLK)));
  bb->bi_wb = 2;
  bb->bi_hl = cursor ? 37 : 2;
  bb->bi_pdata = static_cast<uint8_t *>(mem_calloc(bb->bi_wb * bb->bi_hl));
  if (cursor) bb->bi_pdata[5] = 1;  // one plane
  return bb;
}

inline RSC_DOC *make_doc() {
  RSC_DOC *doc = doc_new("fuzz.rsc", "fuzz");
  if (!doc) return nullptr;
  doc_add_entry(doc, ENTRY_DIALOG, "TREE001", make_tree(4), 1, 0);
  doc_add_entry(doc, ENTRY_MENU, "TREE002", make_tree(2), 1, 0);
  doc_add_entry(doc, ENTRY_TREE, "TREE003", make_tree(1), 1, 0);
  doc_add_entry(doc, ENTRY_ALERT, "STR001", str_dup("[1][x][OK]"), 1, 0);
  doc_add_entry(doc, ENTRY_STRING, "STR002", str_dup("text"), 1, 0);
  doc_add_entry(doc, ENTRY_IMAGE, "IMAGE001", make_image(false), 1, 0);
  doc_add_entry(doc, ENTRY_MOUSE, "MOUSE002", make_image(true), 1, 0);
  doc_number_entries(doc);
  return doc;
}

}  // namespace names_doc
