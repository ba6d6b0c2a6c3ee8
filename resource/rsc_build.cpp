// RSC image builder, measuring side: counts and sizes every entry and object of a document
// and lays the sections of the RSC file out in the order the format keeps them.
#include "resource/rsc_build.h"
#include "resource/rsc_build_parts.h"

#include <cstring>

#include "resource/doc.h"
#include "resource/spec.h"
#include "resource/tree.h"
#include "resource/tree_walk.h"
#include "support/log.h"
#include "support/mem.h"
#include "support/str.h"

namespace {

// Bytes each record takes in the file, independent of how wide the program's own structures are.
// tree_count and count_entry add them to struct_bytes, and rsc_layout multiplies the same values
// by the header counts, so both ways must reach the same sum.
enum {
  OBJECT_SIZE = 24,
  TEDINFO_SIZE = 28,
  ICONBLK_SIZE = 34,
  BITBLK_SIZE = 14,
  USERBLK_SIZE = 8,
  CICON_HEAD = 38,
  CICON_RES_HEAD = 22,
  CICON_TEXT = 12,
  CRC_STRING_BYTES = 27
};

// Offsets of the 72-byte form are 32-bit and the image is one allocation of mem_alloc.
const int64_t LARGEST_IMAGE = 0x7FFFFFFE;

int is_text_type(int t) { return t == G_TEXT || t == G_BOXTEXT || t == G_FTEXT || t == G_FBOXTEXT; }
int is_string_type(int t) { return t == G_BUTTON || t == G_STRING || t == G_TITLE || t == G_SHORTCUT; }

// Rounds up to the next even number: 5 gives 6, 6 stays 6.
int64_t even(int64_t n) { return (n + 1) & ~int64_t{1}; }

}  // namespace

// The larger of the text with its terminating zero and the field the record declares. "abc" needs
// 4 bytes with a field of 0 and 10 with a field of 10, so a declared length that is too short
// never cuts the text.
int64_t rsc_text_field(const char *text, int field) {
  int64_t n = static_cast<int64_t>(str_len(text)) + 1;
  return field > n ? field : n;
}

int rsc_total_needs_long_header(int64_t total) { return total > RSC_SHORT_HEADER_MAX_TOTAL; }

// Clears the counters that tree_count and count_entry only add to, so it must run before each new
// measurement. The section offsets in the header are left for rsc_layout to set.
void rsc_sizes_reset(RSHDR32 *header, RSC_DOC *doc, RSC_SIZES *sizes) {
  header->rsh_nobs = header->rsh_ntree = header->rsh_nted = header->rsh_nib = 0;
  header->rsh_nbb = header->rsh_nstring = header->rsh_nimages = 0;
  if (doc) {
    doc->n_cicons = doc->n_cicon_res = doc->n_strings = 0;
    doc->n_bitblks = doc->n_userblks = 0;
  }
  std::memset(sizes, 0, sizeof *sizes);
}

// Numbers the nodes in walking order from `first` and returns the next free number, which is the
// object count when `first` is 0. Sizes are added to what is already there, and rsh_nobs is left
// to the caller.
int tree_count(OBJ_NODE *root, int first, RSHDR32 *header, RSC_DOC *doc, RSC_SIZES *sizes) {
  int number = first;
  tree_walk(root, true, [&](OBJ_NODE *node, int) {
    // The stored index is narrowed to 16 bits while the returned count is a full int, so the check
    // for an oversized tree has to use the count.
    node->index = static_cast<int16_t>(number++);
    if (node->name[0]) sizes->n_names++;
    sizes->struct_bytes += OBJECT_SIZE;
    int t = node->type;
    if (is_text_type(t)) {
      const TEDINFO *ted = node->spec.tedinfo;
      header->rsh_nted++;
      sizes->struct_bytes += TEDINFO_SIZE;
      // Text, template and validation string each take a place. Lengths of 2, 8 and 1 with
      // te_txtlen 5 and te_tmplen 5 give 5 + 9 + 2 = 16 bytes; a missing TEDINFO still costs three
      // empty strings of one byte.
      if (ted)
        sizes->string_bytes += rsc_text_field(ted->te_ptext, ted->te_txtlen) +
                               rsc_text_field(ted->te_ptmplt, ted->te_tmplen) + rsc_text_field(ted->te_pvalid, 0);
      else
        sizes->string_bytes += 3;
      if (doc) doc->n_strings += 3;
    } else if (t == G_IMAGE) {
      header->rsh_nbb++;
      sizes->struct_bytes += BITBLK_SIZE;
      sizes->bitmap_bytes += even(bitblk_data_size(node->spec.bitblk));
    } else if (t == G_USERDEF) {
      // The header has no counter for USERBLKs, so rsc_layout takes their number from
      // doc->n_userblks to place the string section behind them.
      sizes->struct_bytes += USERBLK_SIZE;
      if (doc) doc->n_userblks++;
    } else if (is_string_type(t)) {
      sizes->string_bytes += rsc_text_field(node->spec.free_string, 0);
      if (doc) doc->n_strings++;
    } else if (t == G_ICON) {
      const ICONBLK *ib = node->spec.iconblk;
      header->rsh_nib++;
      sizes->struct_bytes += ICONBLK_SIZE;
      sizes->string_bytes += rsc_text_field(ib ? ib->ib_ptext : nullptr, 0);
      sizes->bitmap_bytes += 2 * static_cast<int64_t>(iconblk_data_size(ib));
      if (doc) {
        doc->n_strings++;
        doc->n_bitblks += 2;
      }
    } else if (t == G_CICON) {
      const CICONBLK *cb = node->spec.ciconblk;
      const ICONBLK *ib = cb ? &cb->monoblk : nullptr;
      int64_t plane = iconblk_data_size(ib);
      sizes->cicon_text_bytes += CICON_TEXT;
      // The fixed text field is counted for every colour icon. A text of 12 characters stays there
      // alone, while one of 13 also takes 14 bytes in the string section.
      if (ib && str_len(ib->ib_ptext) > CICON_TEXT) sizes->string_bytes += rsc_text_field(ib->ib_ptext, 0);
      sizes->cicon_data_bytes += 2 * plane;
      sizes->cicon_struct_bytes += CICON_HEAD;
      if (doc) doc->n_cicons++;
      for (const CICON *c = cb ? cb->mainlist : nullptr; c; c = c->next_res) {
        int64_t planes = c->num_planes > 0 ? c->num_planes : 0;
        // One mask goes with the colour planes, and a selected image doubles the lot: 4 planes of
        // 128 bytes give 5 * 128 = 640, or 1280 with sel_data. A negative plane count is taken as
        // 0.
        sizes->cicon_data_bytes += (planes + 1) * plane * (c->sel_data ? 2 : 1);
        sizes->cicon_struct_bytes += CICON_RES_HEAD;
        if (doc) doc->n_cicon_res++;
      }
    }
    return true;
  });
  return number;
}

// Measures one tree on its own. Everything counted before is discarded, and rsh_ntree stays 0
// because no entry of the document is counted.
int tree_count_sizes(OBJ_NODE *root, RSHDR32 *header, RSC_DOC *doc, RSC_SIZES *sizes) {
  rsc_sizes_reset(header, doc, sizes);
  int n = tree_count(root, 0, header, doc, sizes);
  header->rsh_nobs = static_cast<uint32_t>(n);
  return n;
}

// Alerts share one number range with strings, and mouse forms share one with images; each range
// follows the order of the ring. The ring's own head is the end mark and is no entry.
void rsc_number_entries(RSC_DOC *doc) {
  int32_t trees = 0, strings = 0, images = 0, more = 0, user = 0;
  for (RSC_ENTRY *e = doc->ring.next; e != &doc->ring; e = e->next) {
    switch (e->kind) {
      case ENTRY_ALERT:
      case ENTRY_STRING: e->index = strings++; break;
      case ENTRY_IMAGE:
      case ENTRY_MOUSE: e->index = images++; break;
      case ENTRY_BGH_MORE: e->index = more++; break;
      case ENTRY_BGH_USER: e->index = user++; break;
      default:
        if (e->kind > ENTRY_DIALOG)
          e->index = 0;
        else if (e->data.tree)
          e->index = trees++;
        break;
    }
  }
  // Entries without a tree get the number behind the last real tree, known only after the first
  // pass. With the second of three trees empty, the indexes are 0, 2 and 1.
  for (RSC_ENTRY *e = doc->ring.next; e != &doc->ring; e = e->next)
    if (e->kind <= ENTRY_DIALOG && !e->data.tree) e->index = trees;
}

namespace {

// Adds the sizes of one entry of the document as the RSC file holds it.
void count_entry(RSC_ENTRY *e, RSHDR32 *header, RSC_DOC *doc, RSC_SIZES *sizes) {
  if (e->name[0]) sizes->n_names++;
  switch (e->kind) {
    case ENTRY_ALERT:
    case ENTRY_STRING:
      if (e->kind == ENTRY_ALERT)
        sizes->n_alerts++;
      else
        sizes->n_free_strings++;
      sizes->string_bytes += rsc_text_field(e->data.text, 0);
      header->rsh_nstring++;
      doc->n_strings++;
      break;
    case ENTRY_IMAGE:
    case ENTRY_MOUSE:
      sizes->n_images++;
      header->rsh_nbb++;
      sizes->bitmap_bytes += even(bitblk_data_size(e->data.image));
      header->rsh_nimages++;
      sizes->struct_bytes += BITBLK_SIZE;
      doc->n_bitblks++;
      break;
    case ENTRY_BGH_MORE:
    case ENTRY_BGH_USER:
      sizes->n_help++;
      sizes->n_help_texts += help_count(e->data.help);
      break;
    default: {
      // An entry without a tree adds nothing but its name, which matches rsc_number_entries giving
      // it no tree number of its own.
      if (e->kind > ENTRY_DIALOG || !e->data.tree) break;
      if (e->kind == ENTRY_MENU)
        sizes->n_menus++;
      else
        sizes->n_trees++;
      int objects = tree_count(e->data.tree, 0, header, doc, sizes);
      header->rsh_nobs += static_cast<uint32_t>(objects);
      // Counting goes on after the message; the refusal comes from rsc_layout, which tests
      // largest_tree at its end.
      if (objects > sizes->largest_tree) {
        sizes->largest_tree = objects;
        if (objects > RSC_TREE_MAX_OBJECTS)
          log_printf(LOG_ERROR, "%s: %d objects, more than an RSC tree can hold (%ld)", e->name, objects,
                     static_cast<long>(RSC_TREE_MAX_OBJECTS));
      }
      header->rsh_ntree++;
      break;
    }
  }
}

// The whole document's entries (numbered first when asked) and its CRC string.
void count_document(RSC_DOC *doc, RSHDR32 *header, RSC_SIZES *sizes, int numbering) {
  rsc_sizes_reset(header, doc, sizes);
  if (numbering) rsc_number_entries(doc);
  for (RSC_ENTRY *e = doc->ring.next; e != &doc->ring; e = e->next) count_entry(e, header, doc, sizes);
  // The CRC string is counted as a free string, so besides its 27 bytes it costs a 4-byte entry in
  // the table at rsh_frstr. doc->n_strings does not include it.
  if (doc->layout.embed_rsm_crc) {
    header->rsh_nstring++;
    sizes->string_bytes += CRC_STRING_BYTES;
  }
}

}  // namespace

// Lays out on the document's own extension slots, so unlike rsc_measure it can change them for
// good. With `numbering` 0 the entries keep the indexes they have.
int doc_compute_sizes(RSC_DOC *doc, RSHDR32 *header, RSC_SIZES *sizes, int numbering) {
  count_document(doc, header, sizes, numbering);
  return rsc_layout(header, doc, sizes);
}

// Measures one entry, or with a null entry the whole document, which is then renumbered. Only the
// extension slots are restored afterwards; the counters in doc and the node indexes keep the
// values of this measurement.
int rsc_measure(RSC_DOC *doc, RSC_ENTRY *entry, RSHDR32 *header, RSC_SIZES *sizes) {
  if (entry) {
    rsc_sizes_reset(header, doc, sizes);
    count_entry(entry, header, doc, sizes);
  } else {
    count_document(doc, header, sizes, 1);
  }
  // The layout works on a copy of the kept slots: what it would drop or move for a file stays
  // the document's. The copy has the room for four slots that rsc_layout may take.
  EXT_SLOT *kept = doc->ext_slots;
  int16_t kept_count = doc->ext_slot_count;
  int room = kept_count > 4 ? kept_count : 4;
  EXT_SLOT *copy = static_cast<EXT_SLOT *>(mem_calloc(static_cast<int32_t>(sizeof(EXT_SLOT) * room)));
  if (kept && !copy) return 0;
  if (kept) {
    std::memcpy(copy, kept, sizeof(EXT_SLOT) * static_cast<size_t>(kept_count));
    // No block of the copy is the copy's to free.
    for (int i = EXT_SLOT_PALETTE; i < kept_count; i++)
      if (copy[i].length != 0) copy[i].data = 0;
    doc->ext_slots = copy;
  }
  int result = rsc_layout(header, doc, sizes);
  // The count is restored with the pointer, since rsc_layout may have changed it from 4 to 3 or
  // back.
  doc->ext_slots = kept;
  doc->ext_slot_count = kept_count;
  mem_free(copy);
  return result;
}

int rsc_layout(RSHDR32 *h, RSC_DOC *doc, RSC_SIZES *sizes) {
  int64_t a = sizes->string_bytes, b = sizes->bitmap_bytes, s = sizes->struct_bytes;
  int64_t first = RSHDR32_SIZE + (doc->long_header ? RSC_RSM_BLOCK_SIZE : 0);
  // Must equal rsh_trindex plus 4 bytes per tree as found below. One tree of a single G_STRING
  // "OK" has 3 string bytes, rounded to 4, 24 for the object and 4 for the tree index: first + 32,
  // with rsh_trindex at first + 28.
  int64_t total = first + even(a) + s + b + 4 * (int64_t{h->rsh_ntree} + h->rsh_nimages + h->rsh_nstring);
  sizes->total = total;
  h->rsh_vrsn = rsc_total_needs_long_header(total) ? RSC_VRSN_LONG : 1;
  h->rsh_extvrsn = RSHDR32_MARKER;

  // Each section starts where the one before it ends, so the order of these steps is the order in
  // the file, with the USERBLKs directly behind the header.
  int64_t at = first + USERBLK_SIZE * int64_t{doc->n_userblks};
  h->rsh_string = static_cast<uint32_t>(at);
  h->rsh_imdata = static_cast<uint32_t>(at += even(a));
  h->rsh_frstr = static_cast<uint32_t>(at += b);
  h->rsh_bitblk = static_cast<uint32_t>(at += 4 * int64_t{h->rsh_nstring});
  h->rsh_frimg = static_cast<uint32_t>(at += BITBLK_SIZE * int64_t{h->rsh_nbb});
  h->rsh_tedinfo = static_cast<uint32_t>(at += 4 * int64_t{h->rsh_nimages});
  h->rsh_iconblk = static_cast<uint32_t>(at += TEDINFO_SIZE * int64_t{h->rsh_nted});
  h->rsh_object = static_cast<uint32_t>(at += ICONBLK_SIZE * int64_t{h->rsh_nib});
  h->rsh_trindex = static_cast<uint32_t>(at += OBJECT_SIZE * int64_t{h->rsh_nobs});
  h->rsh_rssize = static_cast<uint32_t>(total);

  EXT_SLOT *slots = doc->ext_slots;
  int cicons = doc->n_cicons > 0;
  // On the document's own slots this ends the palette for good, not just for this layout.
  if (!cicons && slots && doc->ext_slot_count > EXT_SLOT_PALETTE && slots[EXT_SLOT_PALETTE].length != 0) {
    // Without colour icons there is no extension array to carry the palette.
    mem_free(reinterpret_cast<void *>(slots[EXT_SLOT_PALETTE].data));
    slots[EXT_SLOT_PALETTE] = EXT_SLOT{static_cast<uintptr_t>(-1), 0};
  }
  if (doc->ext_slot_count == 4 && slots[EXT_SLOT_PALETTE].length == 0) doc->ext_slot_count = 3;
  // A palette given to a document cut to 3 slots by an earlier save needs its slot back,
  // else the last slot, taken as the end of the array, would drop it. The slot array always
  // has room for 4 (doc_new).
  if (doc->ext_slot_count == 3 && slots[EXT_SLOT_PALETTE].length != 0) {
    slots[3] = EXT_SLOT{0, 0};
    doc->ext_slot_count = 4;
  }
  sizes->ext_array_bytes = 4 * int64_t{doc->ext_slot_count};
  // Slot 1 holds the position just behind the slot array, counted from the image start with a long
  // header and otherwise from RSHDR_SIZE bytes into it.
  int64_t start = rsc_total_needs_long_header(total) ? 0 : RSHDR_SIZE;
  if (slots && doc->ext_slot_count > 1)
    slots[1] = EXT_SLOT{static_cast<uintptr_t>(total + sizes->ext_array_bytes - start), 0};
  sizes->cicon_part = 0;
  sizes->ext_data_bytes = 0;
  if (cicons) {
    h->rsh_vrsn |= RSC_VRSN_CICONS;
    // The table of 4-byte entries has one more than there are colour icons: 2 icons take 12 bytes.
    sizes->cicon_part = sizes->ext_array_bytes + 4 * (int64_t{doc->n_cicons} + 1) + sizes->cicon_struct_bytes +
                        sizes->cicon_text_bytes + sizes->cicon_data_bytes;
    for (int i = EXT_SLOT_PALETTE; i < doc->ext_slot_count; i++) sizes->ext_data_bytes += slots[i].length;
  }
  // The header and sizes are filled in even when the result is 0, so a caller has to test the
  // result before building from them.
  return total + sizes->cicon_part + sizes->ext_data_bytes <= LARGEST_IMAGE &&
         sizes->largest_tree <= RSC_TREE_MAX_OBJECTS;
}
