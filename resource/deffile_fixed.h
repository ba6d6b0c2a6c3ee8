// What the writers of the DFN and the RSD/DEF definition files share: both keep records of a
// fixed size whose entry and tree indexes are bytes, names of up to 8 characters and the
// record count (RSD also flags) in the first record. Used by those two writers only.
//
// A format is a type with these static members, RECORD being its record type:
//   RECORD entry_record(int kind, long index)  the record of an entry of that kind, no name
//   void to_object(RECORD *r, long object)     turns a copy of the record that names a tree
//                                              into that of object `object` of the tree
//   void set_head(RECORD *to, const RECORD &from)  copies the fields of the first record
//   int put(RECORD *r)                         writes a record (see dfn_put_record)
//   int note_entry_names                       cut entry names are noted one by one
#pragma once
#include "resource/deffile.h"
#include "resource/doc.h"
#include "resource/rsc_build.h"
#include "resource/tree.h"
#include "resource/tree_walk.h"

#include <cstring>
#include <vector>

enum { DEF_FIXED_NAME_SIZE = 8, DEF_FIXED_BYTE_MAX = 255, DEF_FIXED_RECORDS_MAX = 0xFFFF };

// 1 when the record's index and tree fit in their bytes.
template <class RECORD>
bool def_fixed_fits(const RECORD &r) {
  return r.index >= 0 && r.index <= DEF_FIXED_BYTE_MAX && r.tree >= 0 && r.tree <= DEF_FIXED_BYTE_MAX;
}

// Appends the record of every named object of the tree, depth first, made from `base`;
// names are cut (and noted), records whose numbers do not fit are counted in *skipped.
template <class FORMAT, class RECORD>
void def_fixed_collect_objects(OBJ_NODE *tree, const RECORD &base, int *truncated, std::vector<RECORD> &records,
                               long *skipped) {
  tree_renumber(tree, 0);
  tree_walk(tree, true, [&](OBJ_NODE *node, int) {
    long number = obj_def_number(node);
    if (!node->name[0] || number < 0) return true;
    RECORD r = base;
    FORMAT::to_object(&r, number);
    if (!def_fixed_fits(r)) {
      (*skipped)++;
      return true;
    }
    def_cut_name(r.name, node->name, DEF_FIXED_NAME_SIZE, truncated, 1);
    records.push_back(r);
    return true;
  });
}

// Writes the object records of the tree that `record` names; the first record written takes
// the first-record fields of `record`, which are cleared then. Returns the records written.
template <class FORMAT, class RECORD>
long def_fixed_put_objects(OBJ_NODE *tree, RECORD *record, int *truncated) {
  std::vector<RECORD> records;
  long skipped = 0;
  def_fixed_collect_objects<FORMAT>(tree, *record, truncated, records, &skipped);
  long written = 0;
  for (RECORD &r : records) {
    if (written == 0) FORMAT::set_head(&r, *record);
    written += FORMAT::put(&r);
  }
  if (written) FORMAT::set_head(record, RECORD{});
  return written;
}

// The records of a whole file: an entry record for every entry in ring order with the object
// records of its tree, then the CRC-string record when the document embeds it; at most as
// many as the count word holds. Records left out are counted in *skipped.
template <class FORMAT, class RECORD = decltype(FORMAT::entry_record(0, 0))>
std::vector<RECORD> def_fixed_collect_names(RSC_DOC *doc, long string_count, int *truncated, long *skipped) {
  static constexpr const char CRC_STRING_NAME[] = "_RSM_CRC";
  std::vector<RECORD> records;
  rsc_number_entries(doc);
  for (RSC_ENTRY *e = doc->ring.next; e != &doc->ring; e = e->next) {
    RECORD r = FORMAT::entry_record(e->kind, e->index);
    if (def_fixed_fits(r)) {
      def_cut_name(r.name, e->name, DEF_FIXED_NAME_SIZE, truncated, FORMAT::note_entry_names);
      records.push_back(r);
    } else {
      (*skipped)++;
    }
    if (e->kind <= ENTRY_DIALOG && e->data.tree) {
      RECORD base = {};
      base.tree = e->index;
      def_fixed_collect_objects<FORMAT>(e->data.tree, base, truncated, records, skipped);
    }
  }
  if (doc->layout.embed_rsm_crc && string_count > 0) {
    RECORD r = FORMAT::entry_record(ENTRY_STRING, string_count - 1);
    std::strcpy(r.name, CRC_STRING_NAME);
    if (def_fixed_fits(r))
      records.push_back(r);
    else
      (*skipped)++;
  }
  if (records.size() > DEF_FIXED_RECORDS_MAX) {
    *skipped += static_cast<long>(records.size() - DEF_FIXED_RECORDS_MAX);
    records.resize(DEF_FIXED_RECORDS_MAX);
  }
  return records;
}
