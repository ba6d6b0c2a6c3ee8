// RSC file headers: encoders of the three header forms and the test that finds out which form
// and byte order a file uses.
#include "resource/rsc_read_header.h"

#include <cstring>

namespace {

// The RSHDR words in file order.
uint16_t *rshdr_words(RSHDR *h, int i) {
  // Index 0 is the version word, 1 to 9 are the offsets, 10 to 16 the counts and 17 is rssize. The
  // index is not checked, so callers must stay below 18.
  uint16_t *words[18] = {&h->rsh_vrsn,    &h->rsh_object,  &h->rsh_tedinfo, &h->rsh_iconblk, &h->rsh_bitblk,
                         &h->rsh_frstr,   &h->rsh_string,  &h->rsh_imdata,  &h->rsh_frimg,   &h->rsh_trindex,
                         &h->rsh_nobs,    &h->rsh_ntree,   &h->rsh_nted,    &h->rsh_nib,     &h->rsh_nbb,
                         &h->rsh_nstring, &h->rsh_nimages, &h->rsh_rssize};
  return words[i];
}

// The 17 values of an RSHDR32 in file order: offsets 0..8, counts 9..15, rssize 16.
uint32_t *rshdr32_values(RSHDR32 *h, int i) {
  // The order matches the RSHDR words from index 1 on, so value i here pairs with word i + 1
  // there. The conversions depend on that; a field moved in one table must move in the other.
  uint32_t *values[17] = {&h->rsh_object,  &h->rsh_tedinfo, &h->rsh_iconblk, &h->rsh_bitblk,  &h->rsh_frstr,
                          &h->rsh_string,  &h->rsh_imdata,  &h->rsh_frimg,   &h->rsh_trindex, &h->rsh_nobs,
                          &h->rsh_ntree,   &h->rsh_nted,    &h->rsh_nib,     &h->rsh_nbb,     &h->rsh_nstring,
                          &h->rsh_nimages, &h->rsh_rssize};
  return values[i];
}
// The cast lets one table serve both kinds of access; the result is const again, so the header is
// not written through it.
const uint32_t *rshdr32_values(const RSHDR32 *h, int i) { return rshdr32_values(const_cast<RSHDR32 *>(h), i); }
const uint16_t *rshdr_words(const RSHDR *h, int i) { return rshdr_words(const_cast<RSHDR *>(h), i); }

// Offsets and counts are split because a base applies to offsets but never to counts.
enum { OFFSETS = 9, COUNTS = 7 };

uint16_t swap16(uint16_t v) { return static_cast<uint16_t>((v >> 8) | (v << 8)); }
uint32_t swap32(uint32_t v) { return (v >> 24) | ((v >> 8) & 0xFF00u) | ((v << 8) & 0xFF0000u) | (v << 24); }

// Limits on the counts of a 36-byte header: more objects or trees than fit in 64 KB of
// records mark a header that was read in the wrong byte order.
enum { RSHDR_MAX_NOBS = 2730, RSHDR_MAX_NTREE = 2340 };

}  // namespace

void rsc_hdr_from_file(RSHDR32 *hdr32, const RSHDR *rshdr, uint32_t base) {
  // Setting both low bits makes the result pass the version test of rshdr32_plausible: version 0
  // becomes 3, version 4 becomes 7.
  hdr32->rsh_vrsn = static_cast<uint16_t>(rshdr->rsh_vrsn | RSC_VRSN_LONG);
  hdr32->rsh_extvrsn = RSHDR32_MARKER;
  for (int i = 0; i < OFFSETS; i++) *rshdr32_values(hdr32, i) = *rshdr_words(rshdr, 1 + i) + base;
  for (int i = 0; i < COUNTS; i++) *rshdr32_values(hdr32, OFFSETS + i) = *rshdr_words(rshdr, 1 + OFFSETS + i);
  hdr32->rsh_rssize = rshdr->rsh_rssize + base;
}

void rsc_hdr_to_file(RSHDR *rshdr, const RSHDR32 *hdr32, uint32_t base) {
  // Clears both low bits, so version 7 becomes 4. A low bit that was set in an original 36-byte
  // header does not survive the round trip.
  rshdr->rsh_vrsn = static_cast<uint16_t>(hdr32->rsh_vrsn & ~RSC_VRSN_LONG);
  // The base is subtracted in 32 bits before the cut, so an offset of 0x10024 with base 0 is
  // stored as 0x0024. Callers must make sure the values fit.
  for (int i = 0; i < OFFSETS; i++)
    *rshdr_words(rshdr, 1 + i) = static_cast<uint16_t>(*rshdr32_values(hdr32, i) - base);
  for (int i = 0; i < COUNTS; i++)
    *rshdr_words(rshdr, 1 + OFFSETS + i) = static_cast<uint16_t>(*rshdr32_values(hdr32, OFFSETS + i));
  rshdr->rsh_rssize = static_cast<uint16_t>(hdr32->rsh_rssize - base);
}

void rshdr_swap(RSHDR *rshdr) {
  for (int i = 0; i < 18; i++) *rshdr_words(rshdr, i) = swap16(*rshdr_words(rshdr, i));
}

void rshdr32_swap(RSHDR32 *hdr32) {
  // The first two fields are 16 bits wide and need their own swap; the 17 after them are 32-bit.
  // Swapping twice restores the header.
  hdr32->rsh_vrsn = swap16(hdr32->rsh_vrsn);
  hdr32->rsh_extvrsn = swap16(hdr32->rsh_extvrsn);
  for (int i = 0; i < 17; i++) *rshdr32_values(hdr32, i) = swap32(*rshdr32_values(hdr32, i));
}

void rshdr32_copy(RSHDR32 *dst, const RSHDR32 *src) { std::memcpy(dst, src, sizeof *dst); }

int rshdr_decode(const RSC_BYTES *b, uint64_t offset, RSHDR *out) {
  // A header that does not fit leaves *out untouched.
  if (!rsc_bytes_has(b, offset, RSHDR_SIZE)) return 0;
  for (int i = 0; i < 18; i++) *rshdr_words(out, i) = rsc_get_u16(b, offset + 2 * i);
  return 1;
}

int rshdr_encode(RSC_WBYTES *b, uint64_t offset, const RSHDR *in) {
  if (!rsc_wbytes_has(b, offset, RSHDR_SIZE)) return 0;
  for (int i = 0; i < 18; i++) rsc_put_u16(b, offset + 2 * i, *rshdr_words(in, i));
  return 1;
}

int rshdr32_decode(const RSC_BYTES *b, uint64_t offset, RSHDR32 *out) {
  if (!rsc_bytes_has(b, offset, RSHDR32_SIZE)) return 0;
  out->rsh_vrsn = rsc_get_u16(b, offset);
  out->rsh_extvrsn = rsc_get_u16(b, offset + 2);
  // The two leading words take 4 bytes and the 17 values 68, which makes 72.
  for (int i = 0; i < 17; i++) *rshdr32_values(out, i) = rsc_get_u32(b, offset + 4 + 4 * i);
  return 1;
}

int rshdr32_encode(RSC_WBYTES *b, uint64_t offset, const RSHDR32 *in) {
  if (!rsc_wbytes_has(b, offset, RSHDR32_SIZE)) return 0;
  rsc_put_u16(b, offset, in->rsh_vrsn);
  rsc_put_u16(b, offset + 2, in->rsh_extvrsn);
  for (int i = 0; i < 17; i++) rsc_put_u32(b, offset + 4 + 4 * i, *rshdr32_values(in, i));
  return 1;
}

// The fields are packed: offsets start at byte 2, counts at 38 and rssize at 52, ending at 56. The
// form stores no marker, so it is supplied here, while the version word stays 2.
int rshdr56_decode(const RSC_BYTES *b, uint64_t offset, RSHDR32 *out) {
  if (!rsc_bytes_has(b, offset, RSHDR56_SIZE)) return 0;
  out->rsh_vrsn = rsc_get_u16(b, offset);
  out->rsh_extvrsn = RSHDR32_MARKER;
  uint64_t at = offset + 2;
  for (int i = 0; i < OFFSETS; i++, at += 4) *rshdr32_values(out, i) = rsc_get_u32(b, at);
  for (int i = 0; i < COUNTS; i++, at += 2) *rshdr32_values(out, OFFSETS + i) = rsc_get_u16(b, at);
  out->rsh_rssize = rsc_get_u32(b, at);
  return 1;
}

int rshdr_plausible(const RSHDR *h, uint64_t file_size) {
  // Low bits of 2 or 3 belong to the longer forms, so only 0 and 1 pass.
  if ((h->rsh_vrsn & RSC_VRSN_LONG) > 1) return 0;
  if (h->rsh_rssize > file_size) return 0;
  // rsh_imdata is left out of this list because it is tested separately, against the file size
  // instead of rssize.
  const uint16_t offsets[] = {h->rsh_object, h->rsh_tedinfo, h->rsh_iconblk, h->rsh_bitblk,
                              h->rsh_frstr,  h->rsh_string,  h->rsh_frimg,   h->rsh_trindex};
  for (uint16_t o : offsets)
    if (o > h->rsh_rssize) return 0;
  if (h->rsh_imdata > file_size && (h->rsh_nib != 0 || h->rsh_nbb != 0)) return 0;
  // Both limits are exclusive: 2729 objects pass, 2730 do not.
  if (h->rsh_nobs >= RSHDR_MAX_NOBS || h->rsh_ntree >= RSHDR_MAX_NTREE) return 0;
  // Only the extension array can carry a 36-byte-header file past its 16-bit offsets.
  if (file_size > 65534 && !(h->rsh_vrsn & RSC_VRSN_CICONS)) return 0;
  return 1;
}

int rshdr32_plausible(const RSHDR32 *h, uint64_t file_size) {
  if ((h->rsh_vrsn & RSC_VRSN_LONG) != RSC_VRSN_LONG) return 0;
  if (h->rsh_rssize > file_size) return 0;
  // An offset equal to the file size passes, as an empty table may sit at the very end. The counts
  // are not judged here.
  for (int i = 0; i < OFFSETS; i++)
    if (*rshdr32_values(h, i) > file_size) return 0;
  return 1;
}

namespace {

// The limits of rshdr32_plausible without its version test, which version word 2 would fail
// because bit 0 is clear.
int offsets_fit(const RSHDR32 *h, uint64_t file_size) {
  if (h->rsh_rssize > file_size) return 0;
  for (int i = 0; i < OFFSETS; i++)
    if (*rshdr32_values(h, i) > file_size) return 0;
  return 1;
}

// A 36-byte header in the given order: its own checks, then those of its RSHDR32 form.
int try_short(const unsigned char *head, uint64_t count, uint64_t file_size, int order, RSC_HEADER_FORM *form) {
  RSC_BYTES b = rsc_bytes(head, count, order);
  RSHDR h{};
  if (!rshdr_decode(&b, 0, &h) || !rshdr_plausible(&h, file_size)) return 0;
  // Base 0, since the stored offsets already count from the start of the file.
  rsc_hdr_from_file(&form->header, &h, 0);
  // After the checks above, this can still refuse an rsh_imdata beyond the file when there are no
  // icons or bit blocks.
  if (!rshdr32_plausible(&form->header, file_size)) return 0;
  form->size = RSHDR_SIZE;
  return 1;
}

int try_long(const unsigned char *head, uint64_t count, uint64_t file_size, int order, RSC_HEADER_FORM *form) {
  if (file_size < RSHDR32_SIZE) return 0;
  RSC_BYTES b = rsc_bytes(head, count, order);
  // The header is decoded straight into the form, so a refused attempt leaves its values there for
  // the next one to overwrite.
  if (!rshdr32_decode(&b, 0, &form->header) || !rshdr32_plausible(&form->header, file_size)) return 0;
  form->size = RSHDR32_SIZE;
  return 1;
}

int try_56(const unsigned char *head, uint64_t count, uint64_t file_size, RSC_HEADER_FORM *form) {
  if (file_size < RSHDR56_SIZE) return 0;
  RSC_BYTES b = rsc_bytes(head, count, RSC_ORDER_INTEL);
  // The whole word must be 2, so other version bits rule this form out.
  if (rsc_get_u16(&b, 0) != RSC_VRSN_56) return 0;
  if (!rshdr56_decode(&b, 0, &form->header) || !offsets_fit(&form->header, file_size)) return 0;
  form->size = RSHDR56_SIZE;
  return 1;
}

}  // namespace

int rsc_header_detect(const unsigned char *head, uint64_t count, uint64_t file_size, RSC_HEADER_FORM *form) {
  std::memset(form, 0, sizeof *form);
  form->order = RSC_ORDER_INTEL;
  // The version bits steer the order of attempts: a file starting with bytes 03 00 fails the short
  // test (3 > 1) and the 56-byte test (3 is not 2), then reaches the 72-byte one.
  if (try_short(head, count, file_size, RSC_ORDER_INTEL, form)) return 1;
  if (try_56(head, count, file_size, form)) return 1;
  if (try_long(head, count, file_size, RSC_ORDER_INTEL, form)) return 1;
  // The attempts fill only header and size, so order and reversed must be set before the Motorola
  // ones run.
  form->order = RSC_ORDER_MOTOROLA;
  form->reversed = 1;
  if (try_short(head, count, file_size, RSC_ORDER_MOTOROLA, form)) return 1;
  if (try_long(head, count, file_size, RSC_ORDER_MOTOROLA, form)) return 1;
  // Wipes what the failed attempts left, so the caller gets an all-zero form with the 0 result.
  std::memset(form, 0, sizeof *form);
  return 0;
}
