// The document's lists and small values: output-module copies, languages, the colour palette
// kept in extension slot 2, the checksum of the RSC image and the RSM CRC free string.
#include <cstdio>
#include <cstring>

#include "resource/doc.h"
#include "support/img.h"
#include "support/mem.h"
#include "support/path.h"
#include "support/str.h"

namespace {

// Holds the smaller data that hangs off a document: linked lists of modules and languages, a
// palette block in an extension slot, the 15-bit checksum and the CRC string among the entries.
// The lists own their nodes and texts, so the free functions release both and leave a null head.
// The palette slot stores an address as an integer, with a mark for no block, and both palette
// functions check the slot table before touching it. A file's checksum is put together from the
// buffer checksums of its pieces, and the removal of the CRC string relies on the parser to pick
// its entry.
bool text_matches(const char *field, const char *wanted) {
  if (!wanted || !wanted[0]) return true;
  return std::strcmp(field ? field : "", wanted) == 0;
}

const char RSM_CRC_HEAD[] = "& RSM-crc >";
const char RSM_CRC_TAIL[] = "< crc-MSR $";
// Head and tail take 11 characters each, which leaves 26 - 22 = 4 for the hex digits.
const size_t RSM_CRC_LENGTH = 26;

// Accepts both cases; the -1 lets rsm_crc_parse refuse the text at the first stray character.
int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Marks a slot without a block; it must not reach mem_free.
const uintptr_t NO_BLOCK = static_cast<uintptr_t>(-1);

}  // namespace

// A kind of 0 and a null or empty text match anything, so the first module in list order that
// meets the remaining conditions is returned.
DOC_MODULE *module_find(RSC_DOC *doc, uint32_t kind, const char *name, const char *second) {
  for (DOC_MODULE *m = doc->modules; m; m = m->next) {
    if (kind != 0 && m->kind != kind) continue;
    if (text_matches(m->name, name) && text_matches(m->second_name, second)) return m;
  }
  return nullptr;
}

void module_list_free(DOC_MODULE **head) {
  DOC_MODULE *m = *head;
  while (m) {
    DOC_MODULE *next = m->next;
    mem_free(m->name);
    mem_free(m->second_name);
    mem_free(m->extra);
    for (char *arg : m->args) mem_free(arg);
    mem_free(m);
    m = next;
  }
  *head = nullptr;
}

void lang_list_free(LANG_PAIR **head) {
  LANG_PAIR *p = *head;
  while (p) {
    LANG_PAIR *next = p->next;
    mem_free(p->code);
    mem_free(p->name);
    mem_free(p);
    p = next;
  }
  *head = nullptr;
}

int lang_list_add(LANG_PAIR **head, const char *code, const char *name) {
  LANG_PAIR *pair = static_cast<LANG_PAIR *>(mem_calloc(sizeof(LANG_PAIR)));
  if (!pair) return 0;
  pair->code = str_dup(code ? code : "");
  pair->name = str_dup(name ? name : "");
  if (!pair->code || !pair->name) {
    mem_free(pair->code);
    mem_free(pair->name);
    mem_free(pair);
    return 0;
  }
  // Walking the links rather than the nodes lets an empty list take the same path: the new pair is
  // then stored in *head itself.
  LANG_PAIR **tail = head;
  while (*tail) tail = &(*tail)->next;
  *tail = pair;
  return 1;
}

// Needs 768 bytes in rgb and, if given, 256 words in index. A null rgb drops the palette. On 0 the
// slot is unchanged.
int doc_set_palette(RSC_DOC *doc, const uint8_t *rgb, const int16_t *index) {
  if (!doc->ext_slots || doc->ext_slot_count <= EXT_SLOT_PALETTE) return 0;
  EXT_SLOT *slot = &doc->ext_slots[EXT_SLOT_PALETTE];
  bool owned = slot->length != 0 && slot->data != NO_BLOCK && slot->data != 0;
  if (!rgb) {
    if (owned) mem_free(reinterpret_cast<void *>(slot->data));
    *slot = EXT_SLOT{NO_BLOCK, 0};
    doc_set_modified(doc, 1);
    return 1;
  }
  // A block of the right size is overwritten in place. Otherwise the new one is allocated before
  // the old is freed, so running out of memory keeps the old palette.
  if (!owned || slot->length != DOC_PALETTE_BYTES) {
    void *block = mem_alloc(DOC_PALETTE_BYTES);
    if (!block) return 0;
    if (owned) mem_free(reinterpret_cast<void *>(slot->data));
    *slot = EXT_SLOT{reinterpret_cast<uintptr_t>(block), DOC_PALETTE_BYTES};
  }
  // 256 entries of red, green and blue in the VDI range 0..1000 and the colour index word.
  int16_t *out = reinterpret_cast<int16_t *>(slot->data);
  for (int i = 0; i < 256; ++i) {
    out[4 * i + 0] = img_8bit_to_vdi(rgb[3 * i + 0]);
    out[4 * i + 1] = img_8bit_to_vdi(rgb[3 * i + 1]);
    out[4 * i + 2] = img_8bit_to_vdi(rgb[3 * i + 2]);
    out[4 * i + 3] = index ? index[i] : 0;
  }
  doc_set_modified(doc, 1);
  return 1;
}

int doc_has_palette(const RSC_DOC *doc) {
  if (!doc->ext_slots || doc->ext_slot_count <= EXT_SLOT_PALETTE) return 0;
  const EXT_SLOT &slot = doc->ext_slots[EXT_SLOT_PALETTE];
  // A longer block counts too, while doc_set_palette replaces any block whose length is not exact.
  return slot.data != NO_BLOCK && slot.length >= DOC_PALETTE_BYTES;
}

uint16_t rsc_checksum(const uint8_t *bytes, long n) {
  // Bytes count as signed 8-bit values; only the low 15 bits of the sum are kept, so the sum
  // may wrap freely.
  uint32_t sum = 0x5555;
  // Sign extension makes a byte of 0xFF count as -1: that byte alone gives 0x5554, and no bytes
  // give 0x5555.
  for (long i = 0; i < n; ++i) sum += static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(bytes[i])));
  return static_cast<uint16_t>(sum & 0x7FFF);
}

int rsc_file_checksum(const char *path, uint16_t *sum) {
  char os[PATH_MAX_LEN];
  if (!path || path_to_os(os, path) != 0) return 0;
  FILE *file = std::fopen(os, "rb");
  if (!file) return 0;
  // The sum is additive modulo 2^15, so the file is taken in pieces: each piece's checksum
  // less the start value adds its bytes.
  uint32_t total = 0x5555;
  uint8_t piece[1 << 16];
  size_t n;
  // A piece's checksum can lie below the start value: 0x5554 - 0x5555 wraps to 0xFFFFFFFF, which
  // still acts as -1 in the low 15 bits.
  while ((n = std::fread(piece, 1, sizeof piece, file)) > 0)
    total += static_cast<uint32_t>(rsc_checksum(piece, static_cast<long>(n))) - 0x5555u;
  // A count of 0 ends the loop at the end of the file and on a read error alike; only ferror tells
  // them apart.
  int ok = !std::ferror(file);
  std::fclose(file);
  if (ok) *sum = static_cast<uint16_t>(total & 0x7FFF);
  return ok;
}

// Gives 0 to 0xFFFF, or -1 for any other text. "& RSM-crc >1A2F< crc-MSR $" yields 0x1A2F, which
// is 6703. The length is checked first, so the offset of the tail lies inside the text.
int32_t rsm_crc_parse(const char *text) {
  if (!text || std::strlen(text) != RSM_CRC_LENGTH) return -1;
  size_t head = sizeof RSM_CRC_HEAD - 1;
  size_t tail = sizeof RSM_CRC_TAIL - 1;
  if (std::strncmp(text, RSM_CRC_HEAD, head) != 0) return -1;
  if (std::strcmp(text + RSM_CRC_LENGTH - tail, RSM_CRC_TAIL) != 0) return -1;
  int32_t value = 0;
  for (size_t i = head; i < RSM_CRC_LENGTH - tail; ++i) {
    int d = hex_digit(text[i]);
    if (d < 0) return -1;
    value = value * 16 + d;
  }
  return value;
}

// Narrowing to 16 bits turns FFFF into -1 as well, so a string with that value is not recognised.
int rsm_crc_is_string(const char *text) { return static_cast<int16_t>(rsm_crc_parse(text)) != -1; }

// Removes the first match only. The walk has to stop there because the entry holding the next link
// has been freed.
void rsm_crc_remove(RSC_DOC *doc) {
  for (RSC_ENTRY *e = doc->ring.next; e != &doc->ring; e = e->next) {
    if (e->kind != ENTRY_STRING || !rsm_crc_is_string(e->data.text)) continue;
    e->prev->next = e->next;
    e->next->prev = e->prev;
    doc->entry_count--;
    doc->cursor.cls = -1;
    entry_free(e);
    doc_number_entries(doc);
    return;
  }
}
