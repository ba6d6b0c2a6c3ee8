// Whole-file checks of an RSC file before its trees are built: the record offsets of a file in
// the reversed byte order and the bitmap extents of a file in host order must lie inside it.
#include "resource/rsc_read_parts.h"

namespace {

enum { OBJECT_SIZE = 24, TEDINFO_SIZE = 28, ICONBLK_SIZE = 34, BITBLK_SIZE = 14 };
const uint32_t NONE = 0xFFFFFFFFu;

// An array of `count` records of `size` bytes at `at` inside the file.
int array_fits(const RSC_LOAD *ld, uint64_t at, uint64_t count, uint64_t size) {
  return rsc_bytes_has(&ld->file, at, count * size);
}

// A stored offset usable for reading: inside the file and not negative as a 32-bit number.
int offset_inside(const RSC_LOAD *ld, uint32_t offset) { return offset < ld->file.size && offset < 0x80000000u; }

int table_ok(const RSC_LOAD *ld, uint64_t at, uint64_t count) {
  if (count == 0 || at < ld->header_size) return 1;
  if (!array_fits(ld, at, count, 4)) return 0;
  for (uint64_t i = 0; i < count; i++)
    if (!offset_inside(ld, rsc_get_u32(&ld->file, at + 4 * i))) return 0;
  return 1;
}

uint64_t icon_plane(const RSC_BYTES *f, uint64_t at) {
  int64_t w = rsc_get_i16(f, at + 22), h = rsc_get_i16(f, at + 24);
  if (w < 0 || h < 0) return 0;
  return static_cast<uint64_t>((w + 15) / 16 * 2 * h);
}

uint64_t image_size(const RSC_BYTES *f, uint64_t at) {
  int64_t wb = rsc_get_i16(f, at + 4), hl = rsc_get_i16(f, at + 6);
  if (wb < 0 || hl < 0) return 0;
  return static_cast<uint64_t>(((wb + 1) & ~int64_t{1}) * hl);
}

}  // namespace

int rsc_check_records(const RSC_LOAD *ld) {
  const RSHDR32 *h = &ld->hdr;
  const RSC_BYTES *f = &ld->file;
  if (!array_fits(ld, h->rsh_object, h->rsh_nobs, OBJECT_SIZE)) return 0;
  if (!array_fits(ld, h->rsh_tedinfo, h->rsh_nted, TEDINFO_SIZE)) return 0;
  for (uint64_t i = 0; i < h->rsh_nted; i++) {
    uint64_t at = h->rsh_tedinfo + i * TEDINFO_SIZE;
    for (int k = 0; k < 3; k++) {
      uint32_t o = rsc_get_u32(f, at + 4 * k);
      if (o != NONE && !offset_inside(ld, o)) return 0;
    }
  }
  if (!array_fits(ld, h->rsh_iconblk, h->rsh_nib, ICONBLK_SIZE)) return 0;
  for (uint64_t i = 0; i < h->rsh_nib; i++) {
    uint64_t at = h->rsh_iconblk + i * ICONBLK_SIZE;
    for (int k = 0; k < 3; k++)
      if (!offset_inside(ld, rsc_get_u32(f, at + 4 * k))) return 0;
  }
  if (!array_fits(ld, h->rsh_bitblk, h->rsh_nbb, BITBLK_SIZE)) return 0;
  return table_ok(ld, h->rsh_frstr, h->rsh_nstring) && table_ok(ld, h->rsh_frimg, h->rsh_nimages) &&
         table_ok(ld, h->rsh_trindex, h->rsh_ntree);
}

int rsc_check_bitmaps(const RSC_LOAD *ld) {
  const RSHDR32 *h = &ld->hdr;
  const RSC_BYTES *f = &ld->file;
  if (!array_fits(ld, h->rsh_iconblk, h->rsh_nib, ICONBLK_SIZE)) return 0;
  for (uint64_t i = 0; i < h->rsh_nib; i++) {
    uint64_t at = h->rsh_iconblk + i * ICONBLK_SIZE;
    uint64_t plane = icon_plane(f, at);
    if (!rsc_bytes_has(f, rsc_get_u32(f, at), plane) || !rsc_bytes_has(f, rsc_get_u32(f, at + 4), plane)) return 0;
  }
  if (!array_fits(ld, h->rsh_bitblk, h->rsh_nbb, BITBLK_SIZE)) return 0;
  for (uint64_t i = 0; i < h->rsh_nbb; i++) {
    uint64_t at = h->rsh_bitblk + i * BITBLK_SIZE;
    if (!rsc_bytes_has(f, rsc_get_u32(f, at), image_size(f, at))) return 0;
  }
  return 1;
}
