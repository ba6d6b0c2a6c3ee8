// Byte order of a built RSC image: the records are reversed between host (Intel) order and
// Motorola order, the bitmap words of monochrome icons and images between screen order and the
// reversed words of an Intel file.
#include "resource/rsc_build.h"
#include "support/gem_types.h"

namespace {

// Reverses the fields of an RSC image in place, table by table, with the header already decoded in
// h. Records are examined in host order, so a reading pass flips a field before testing it and a
// writing pass looks at an object before flipping it. rsc_swap_bitmaps takes sizes and offsets
// from host-order records, so it has to run after a reading rsc_swap_image or before a writing
// one. A result of 0 can leave the image partly reversed.
enum { OBJECT_SIZE = 24, TEDINFO_SIZE = 28, ICONBLK_SIZE = 34, BITBLK_SIZE = 14, USERBLK_SIZE = 8 };
const uint32_t NONE = 0xFFFFFFFFu;

// The product is formed in 64 bits, so a 32-bit count times a record size cannot wrap before the
// range test.
int fits(uint64_t size, uint64_t at, uint64_t count, uint64_t record) { return rsc_range_ok(size, at, count * record); }

void flip_words(unsigned char *p, int n) {
  for (int i = 0; i < n; i++) rsc_flip_u16(p + 2 * i);
}

// A stored offset that a reader may follow: inside the file and not negative.
int offset_ok(uint32_t offset, uint64_t size) { return offset < size && offset < 0x80000000u; }

// An empty table passes whatever its offset is. Entries are tested only when reading, and after
// the flip, as the test needs the host-order value.
int swap_table(unsigned char *image, uint64_t size, uint64_t at, uint64_t count, int reading) {
  if (count == 0) return 1;
  if (!fits(size, at, count, 4)) return 0;
  for (uint64_t i = 0; i < count; i++) {
    unsigned char *p = image + at + 4 * i;
    rsc_flip_u32(p);
    if (reading && !offset_ok(rsc_peek_u32(p, RSC_ORDER_INTEL), size)) return 0;
  }
  return 1;
}

}  // namespace

// The caller must have checked that all 34 bytes are there: three offsets (12 bytes), then 11
// words (22 bytes).
int iconblk_swap(unsigned char *record, uint64_t size, int reading) {
  for (int i = 0; i < 3; i++) {
    rsc_flip_u32(record + 4 * i);
    if (reading && !offset_ok(rsc_peek_u32(record + 4 * i, RSC_ORDER_INTEL), size)) return 0;
  }
  flip_words(record + 12, 11);
  return 1;
}

int rsc_swap_image(const RSHDR32 *h, unsigned char *image, uint64_t size, int reading) {
  if (!fits(size, h->rsh_object, h->rsh_nobs, OBJECT_SIZE)) return 0;
  for (uint64_t i = 0; i < h->rsh_nobs; i++) {
    unsigned char *p = image + h->rsh_object + i * OBJECT_SIZE;
    if (reading) {
      // The 24 bytes are six words from ob_next to ob_state, the 32-bit ob_spec, and four words of
      // position and size.
      flip_words(p, 6);
      rsc_flip_u32(p + 12);
      flip_words(p + 16, 4);
    }
    // The user block of a G_USERDEF is found through the object in host order.
    if ((rsc_peek_u16(p + 6, RSC_ORDER_INTEL) & 0xFF) == G_USERDEF) {
      uint32_t ub = rsc_peek_u32(p + 12, RSC_ORDER_INTEL);
      if (!rsc_range_ok(size, ub, USERBLK_SIZE)) return 0;
      // Only the second field, the parameter, is reversed; the four bytes of the code field stay
      // as they are.
      rsc_flip_u32(image + ub + 4);
    }
    // When writing, the flip waits until here because the type and the user block offset above
    // were read in host order.
    if (!reading) {
      flip_words(p, 6);
      rsc_flip_u32(p + 12);
      flip_words(p + 16, 4);
    }
  }
  if (!fits(size, h->rsh_tedinfo, h->rsh_nted, TEDINFO_SIZE)) return 0;
  for (uint64_t i = 0; i < h->rsh_nted; i++) {
    unsigned char *p = image + h->rsh_tedinfo + i * TEDINFO_SIZE;
    for (int k = 0; k < 3; k++) {
      unsigned char *o = p + 4 * k;
      rsc_flip_u32(o);
      if (!reading) continue;
      uint32_t v = rsc_peek_u32(o, RSC_ORDER_INTEL);
      // When reading, an offset of all ones becomes 0 instead of failing the load; any other
      // offset outside the file fails.
      if (v == NONE)
        rsc_poke_u32(o, RSC_ORDER_INTEL, 0);
      else if (!offset_ok(v, size))
        return 0;
    }
    flip_words(p + 12, 8);
  }
  if (!fits(size, h->rsh_iconblk, h->rsh_nib, ICONBLK_SIZE)) return 0;
  for (uint64_t i = 0; i < h->rsh_nib; i++)
    if (!iconblk_swap(image + h->rsh_iconblk + i * ICONBLK_SIZE, size, reading)) return 0;
  if (!fits(size, h->rsh_bitblk, h->rsh_nbb, BITBLK_SIZE)) return 0;
  for (uint64_t i = 0; i < h->rsh_nbb; i++) {
    unsigned char *p = image + h->rsh_bitblk + i * BITBLK_SIZE;
    rsc_flip_u32(p);
    // Five words complete the 14 bytes. The data offset is only reversed here; rsc_swap_bitmaps
    // tests it together with the bitmap's size.
    flip_words(p + 4, 5);
  }
  return swap_table(image, size, h->rsh_frstr, h->rsh_nstring, reading) &&
         swap_table(image, size, h->rsh_frimg, h->rsh_nimages, reading) &&
         swap_table(image, size, h->rsh_trindex, h->rsh_ntree, reading);
}

int rsc_swap_bitmaps(const RSHDR32 *h, unsigned char *image, uint64_t size) {
  if (!fits(size, h->rsh_iconblk, h->rsh_nib, ICONBLK_SIZE)) return 0;
  for (uint64_t i = 0; i < h->rsh_nib; i++) {
    const unsigned char *p = image + h->rsh_iconblk + i * ICONBLK_SIZE;
    int64_t w = static_cast<int16_t>(rsc_peek_u16(p + 22, RSC_ORDER_INTEL));
    int64_t hi = static_cast<int16_t>(rsc_peek_u16(p + 24, RSC_ORDER_INTEL));
    // Rows are padded to whole words: a width of 17 takes 2 words, so 10 rows give 40 bytes. A
    // negative width or height counts as an empty plane.
    uint64_t plane = w < 0 || hi < 0 ? 0 : static_cast<uint64_t>((w + 15) / 16 * 2 * hi);
    // The first two offsets are the mask and the data, both one plane long; the third is the text,
    // which has no byte order.
    for (int k = 0; k < 2; k++) {
      uint32_t at = rsc_peek_u32(p + 4 * k, RSC_ORDER_INTEL);
      if (!rsc_range_ok(size, at, plane)) return 0;
      for (uint64_t b = 0; b + 1 < plane; b += 2) rsc_flip_u16(image + at + b);
    }
  }
  if (!fits(size, h->rsh_bitblk, h->rsh_nbb, BITBLK_SIZE)) return 0;
  for (uint64_t i = 0; i < h->rsh_nbb; i++) {
    const unsigned char *p = image + h->rsh_bitblk + i * BITBLK_SIZE;
    int64_t wb = static_cast<int16_t>(rsc_peek_u16(p + 4, RSC_ORDER_INTEL));
    int64_t hl = static_cast<int16_t>(rsc_peek_u16(p + 6, RSC_ORDER_INTEL));
    // The width is already in bytes and is rounded up to even: 3 bytes by 10 lines gives 40.
    uint64_t bytes = wb < 0 || hl < 0 ? 0 : static_cast<uint64_t>(((wb + 1) & ~int64_t{1}) * hl);
    uint32_t at = rsc_peek_u32(p, RSC_ORDER_INTEL);
    if (!rsc_range_ok(size, at, bytes)) return 0;
    for (uint64_t b = 0; b + 1 < bytes; b += 2) rsc_flip_u16(image + at + b);
  }
  return 1;
}
