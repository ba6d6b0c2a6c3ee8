// RSC file headers: the 36-byte RSHDR, the 56-byte form and the 72-byte form, all held as an
// RSHDR32 in memory, with their encoders, the conversions between them and the test that
// tells a file's header form and byte order.
#pragma once
#include <cstdint>

#include "resource/rsc_bytes.h"

// The 36-byte header: 18 16-bit words, offsets relative to the start of the file.
struct RSHDR {
  uint16_t rsh_vrsn;
  uint16_t rsh_object;
  uint16_t rsh_tedinfo;
  uint16_t rsh_iconblk;
  uint16_t rsh_bitblk;
  uint16_t rsh_frstr;
  uint16_t rsh_string;
  uint16_t rsh_imdata;
  uint16_t rsh_frimg;
  uint16_t rsh_trindex;
  uint16_t rsh_nobs;
  uint16_t rsh_ntree;
  uint16_t rsh_nted;
  uint16_t rsh_nib;
  uint16_t rsh_nbb;
  uint16_t rsh_nstring;
  uint16_t rsh_nimages;
  uint16_t rsh_rssize;
};

// Every header form in memory: the version word, the marker word, the nine offsets, the seven
// counts and rssize as 32-bit values. Also the counts of the image builder.
struct RSHDR32 {
  uint16_t rsh_vrsn;
  uint16_t rsh_extvrsn;  // RSHDR32_MARKER
  uint32_t rsh_object;
  uint32_t rsh_tedinfo;
  uint32_t rsh_iconblk;
  uint32_t rsh_bitblk;
  uint32_t rsh_frstr;
  uint32_t rsh_string;
  uint32_t rsh_imdata;
  uint32_t rsh_frimg;
  uint32_t rsh_trindex;
  uint32_t rsh_nobs;
  uint32_t rsh_ntree;
  uint32_t rsh_nted;
  uint32_t rsh_nib;
  uint32_t rsh_nbb;
  uint32_t rsh_nstring;
  uint32_t rsh_nimages;
  uint32_t rsh_rssize;
};

enum : uint16_t {
  RSHDR32_MARKER = 0x564E,
  RSC_VRSN_LONG = 3,    // bits 0 and 1: the 72-byte form
  RSC_VRSN_CICONS = 4,  // colour icons and the extension array follow rssize
  RSC_VRSN_56 = 2       // the whole version word of the 56-byte form
};
enum { RSHDR_SIZE = 36, RSHDR56_SIZE = 56, RSHDR32_SIZE = 72, RSC_RSM_BLOCK_SIZE = 24 };

// The conversions of the file format: base is added to (from_file) or taken from (to_file)
// every offset and rssize; to_file cuts to 16 bits.
void rsc_hdr_from_file(RSHDR32 *hdr32, const RSHDR *rshdr, uint32_t base);
void rsc_hdr_to_file(RSHDR *rshdr, const RSHDR32 *hdr32, uint32_t base);
// Reverse the bytes of every field in place.
void rshdr_swap(RSHDR *rshdr);
void rshdr32_swap(RSHDR32 *hdr32);
void rshdr32_copy(RSHDR32 *dst, const RSHDR32 *src);

// Encoders at a byte offset of a block, in the block's order; 0 when the header does not fit.
int rshdr_decode(const RSC_BYTES *b, uint64_t offset, RSHDR *out);
int rshdr_encode(RSC_WBYTES *b, uint64_t offset, const RSHDR *in);
int rshdr32_decode(const RSC_BYTES *b, uint64_t offset, RSHDR32 *out);
int rshdr32_encode(RSC_WBYTES *b, uint64_t offset, const RSHDR32 *in);
// The 56-byte form (version word 2, nine 32-bit offsets, seven 16-bit counts, 32-bit rssize).
int rshdr56_decode(const RSC_BYTES *b, uint64_t offset, RSHDR32 *out);

// What the start of a file says about its header.
struct RSC_HEADER_FORM {
  RSHDR32 header;  // in memory, offsets from the start of the file
  int order;       // RSC_ORDER_INTEL or RSC_ORDER_MOTOROLA
  int size;        // 36, 56 or 72
  int reversed;    // the order is not the host's (Intel): the user is asked first
};
// Tries the header forms in the reader's order against the file size: 36-byte Intel, 56-byte
// Intel, 72-byte Intel, 36-byte Motorola, 72-byte Motorola. `head` holds the first `count`
// bytes (up to 72). 1 with *form filled, 0 when no form fits.
int rsc_header_detect(const unsigned char *head, uint64_t count, uint64_t file_size, RSC_HEADER_FORM *form);
// The checks of a 36-byte header and of an RSHDR32 against the file size.
int rshdr_plausible(const RSHDR *h, uint64_t file_size);
int rshdr32_plausible(const RSHDR32 *h, uint64_t file_size);
