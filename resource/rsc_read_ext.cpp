// The extension array of an RSC file (after rssize when version bit 2 is set): the stored file
// size, the colour-icon table, the palette and further slots the document keeps as they are.
#include <cstring>

#include "resource/doc.h"
#include "resource/host.h"
#include "resource/rsc_read_parts.h"
#include "support/mem.h"

namespace {

const uint32_t NONE = 0xFFFFFFFFu;
// The document counts its slots in 16 bits; a longer array cannot be kept.
const uint64_t MAX_VALUES = 32766;

int grow_slots(RSC_DOC *doc, int count) {
  if (doc->ext_slot_count >= count) return 1;
  EXT_SLOT *slots = static_cast<EXT_SLOT *>(mem_calloc(static_cast<int32_t>(sizeof(EXT_SLOT) * count)));
  if (!slots) return 0;
  if (doc->ext_slots) std::memcpy(slots, doc->ext_slots, sizeof(EXT_SLOT) * static_cast<size_t>(doc->ext_slot_count));
  for (int i = doc->ext_slot_count; i < count; i++) slots[i] = EXT_SLOT{0, 0};
  mem_free(doc->ext_slots);
  doc->ext_slots = slots;
  doc->ext_slot_count = static_cast<int16_t>(count);
  return 1;
}

void set_slot(RSC_DOC *doc, int i, uintptr_t data, uint32_t length) {
  EXT_SLOT *slot = &doc->ext_slots[i];
  if (slot->length != 0) mem_free(reinterpret_cast<void *>(slot->data));
  slot->data = data;
  slot->length = length;
}

// A copy of the slot data from `from` to `to`; the palette (slot 2) gets its 16-bit words in
// host order. 0 when the extent does not lie in the file (the slot is then empty), -1 when
// memory ran out or the load's limit of decoded data was reached.
int copy_slot(RSC_LOAD *ld, int i, uint64_t from, uint64_t to) {
  RSC_DOC *doc = ld->doc;
  if (from > to || !rsc_bytes_has(&ld->file, from, to - from) || to - from > 0x7FFFFFFF) {
    set_slot(doc, i, static_cast<uintptr_t>(-1), 0);
    return 0;
  }
  uint64_t n = to - from;
  if (n == 0) {
    set_slot(doc, i, static_cast<uintptr_t>(-1), 0);
    return 1;
  }
  // Slots may all name the same data; their copies count against the load's limit.
  if (!rsc_decode_take(ld, n)) return -1;
  uint8_t *data = static_cast<uint8_t *>(mem_alloc(static_cast<int32_t>(n)));
  if (!data) return -1;
  std::memcpy(data, ld->file.data + from, n);
  if (i == EXT_SLOT_PALETTE)
    for (uint64_t k = 0; k + 1 < n; k += 2) {
      uint16_t word = rsc_peek_u16(ld->file.data + from + k, ld->file.order);
      std::memcpy(data + k, &word, 2);
    }
  set_slot(doc, i, reinterpret_cast<uintptr_t>(data), static_cast<uint32_t>(n));
  return 1;
}

// The colour-icon table: zeros (one per colour icon) ended by -1. The position after the -1,
// or 0 when the table is not of that form.
uint64_t table_end(const RSC_LOAD *ld, uint64_t at) {
  for (; rsc_bytes_has(&ld->file, at, 4); at += 4) {
    uint32_t v = rsc_get_u32(&ld->file, at);
    if (v == NONE) return at + 4;
    if (v != 0) return 0;
  }
  return 0;
}

}  // namespace

int rsc_read_extension(RSC_LOAD *ld) {
  RSC_DOC *doc = ld->doc;
  const RSC_BYTES *f = &ld->file;
  uint64_t rssize = ld->hdr.rsh_rssize;
  int fine = 0;
  if (rssize >= ld->header_size && rssize < f->size) {
    uint64_t count = 0;
    int terminated = 0;
    for (uint64_t at = rssize; rsc_bytes_has(f, at, 4) && count <= MAX_VALUES; at += 4) {
      uint32_t v = rsc_get_u32(f, at);
      if (v == 0) {
        terminated = 1;
        break;
      }
      if (count >= 3 && v != NONE && !host_ask_unknown_data()) return 0;
      count++;
    }
    if (count > MAX_VALUES) {
      count = MAX_VALUES;
      terminated = 0;
    }
    if (!grow_slots(doc, static_cast<int>(count) + 1)) return 0;
    uint32_t stored_size = count > 0 ? rsc_get_u32(f, rssize) : 0;
    uint32_t table = count > 1 ? rsc_get_u32(f, rssize + 4) : 0;
    if (terminated && count > 1 && table < f->size) {
      int slots_fine = 1;
      set_slot(doc, 0, stored_size, 0);
      set_slot(doc, 1, table, 0);
      for (uint64_t i = 2; i < count; i++) {
        uint32_t from = rsc_get_u32(f, rssize + 4 * i);
        if (from == NONE) {
          set_slot(doc, static_cast<int>(i), static_cast<uintptr_t>(-1), 0);
          continue;
        }
        uint64_t to = stored_size;
        for (uint64_t k = i + 1; k < count; k++) {
          uint32_t o = rsc_get_u32(f, rssize + 4 * k);
          if (o != NONE) {
            to = o;
            break;
          }
        }
        int copied = copy_slot(ld, static_cast<int>(i), from, to);
        if (copied < 0) return 0;
        if (!copied) slots_fine = 0;
      }
      set_slot(doc, static_cast<int>(count), 0, 0);
      if (count <= EXT_SLOT_PALETTE) set_slot(doc, EXT_SLOT_PALETTE, static_cast<uintptr_t>(-1), 0);
      ld->cicon_cursor = table_end(ld, table);
      fine = ld->cicon_cursor != 0 && stored_size == f->size && slots_fine;
    }
  }
  if (fine) return 1;
  return host_ask_cicon_problem() != 0;
}
