// Object specs from an RSC file: TEDINFO, BITBLK, USERBLK and the strings of button-like
// objects, each decoded from the file block with every offset and extent checked.
#include <cstring>

#include "resource/rsc_read_parts.h"
#include "resource/spec.h"
#include "support/mem.h"

namespace {

// mem_alloc takes a signed 32-bit size.
const uint64_t ALLOC_LIMIT = 0x7FFFFFFF;

enum { TEDINFO_SIZE = 28, BITBLK_SIZE = 14, USERBLK_SIZE = 8 };

// The buffer sizes of a TEDINFO copy: an editable text keeps te_txtlen bytes and a display
// template te_tmplen bytes; the other two are as long as their text, which is read within the
// same field (`length` bytes, the last of them the terminator).
char *text_within(RSC_LOAD *ld, uint64_t offset, int64_t length) {
  if (length < 1) length = 1;
  int terminated;
  uint64_t n = rsc_text_length(&ld->file, offset, static_cast<uint64_t>(length - 1), &terminated);
  if (!rsc_decode_take(ld, n + 1)) return nullptr;
  char *text = static_cast<char *>(mem_alloc(static_cast<int32_t>(n + 1)));
  if (!text) return nullptr;
  if (n) std::memcpy(text, ld->file.data + offset, n);
  text[n] = 0;
  return text;
}

}  // namespace

void rsc_decode_limit_init(RSC_LOAD *ld) {
  ld->decode_left = RSC_DECODE_FACTOR * ld->file.size + RSC_DECODE_EXTRA;
  ld->over_limit = 0;
}

int rsc_decode_take(RSC_LOAD *ld, uint64_t bytes) {
  if (bytes > ld->decode_left) {
    ld->over_limit = 1;
    return 0;
  }
  ld->decode_left -= bytes;
  return 1;
}

// Offsets inside the header (36 bytes, or 56 or 72 for the longer forms) point at no data.
int rsc_offset_valid(const RSC_LOAD *ld, uint64_t offset, uint64_t length, int even) {
  if (offset < ld->header_size || offset >= ld->hdr.rsh_rssize) return 0;
  if (even && ld->intel && (offset & 1)) return 0;
  return rsc_bytes_has(&ld->file, offset, length);
}

char *rsc_read_text(RSC_LOAD *ld, uint64_t offset) {
  int terminated;
  uint64_t n = rsc_text_length(&ld->file, offset, ALLOC_LIMIT - 1, &terminated);
  if (!rsc_decode_take(ld, n + 1)) return nullptr;
  char *text = static_cast<char *>(mem_alloc(static_cast<int32_t>(n + 1)));
  if (!text) return nullptr;
  if (n) std::memcpy(text, ld->file.data + offset, n);
  text[n] = 0;
  return text;
}

char *rsc_empty_text(RSC_LOAD *ld, int64_t length) {
  if (length < 1) length = 1;
  if (!rsc_decode_take(ld, static_cast<uint64_t>(length))) return nullptr;
  return static_cast<char *>(mem_calloc(static_cast<int32_t>(length)));
}

char *rsc_read_text_buffer(RSC_LOAD *ld, uint64_t offset, int64_t length) {
  if (length < 1) length = 1;
  char *buf = rsc_empty_text(ld, length);
  if (!buf) return nullptr;
  if (offset < ld->file.size) {
    uint64_t n = ld->file.size - offset;
    if (n > static_cast<uint64_t>(length)) n = static_cast<uint64_t>(length);
    std::memcpy(buf, ld->file.data + offset, n);
  }
  buf[length - 1] = 0;
  return buf;
}

uint8_t *rsc_zero_block(RSC_LOAD *ld, uint64_t length) {
  if (length == 0 || length > ALLOC_LIMIT || !rsc_decode_take(ld, length)) return nullptr;
  return static_cast<uint8_t *>(mem_calloc(static_cast<int32_t>(length)));
}

uint8_t *rsc_read_bitmap(RSC_LOAD *ld, uint64_t offset, uint64_t length, int words) {
  uint8_t *data = rsc_zero_block(ld, length);
  if (!data || !rsc_bytes_has(&ld->file, offset, length)) return data;
  std::memcpy(data, ld->file.data + offset, length);
  // Bitmaps stand in screen order in memory; an Intel file holds them as reversed words.
  if (words && ld->intel)
    for (uint64_t i = 0; i + 1 < length; i += 2) rsc_flip_u16(data + i);
  return data;
}

int rsc_read_tedinfo(RSC_LOAD *ld, int type, uint32_t spec, OBSPEC *out, const char **problem) {
  const RSC_BYTES *f = &ld->file;
  int editable = type == G_FTEXT || type == G_FBOXTEXT;
  TEDINFO *ted = static_cast<TEDINFO *>(mem_calloc(sizeof(TEDINFO)));
  if (!ted) return 0;
  out->tedinfo = ted;
  if (!rsc_offset_valid(ld, spec, TEDINFO_SIZE, 1)) {
    *problem = "ob_spec.tedinfo out of range";
    ted->te_font = 3;
    ted->te_color = 0x1100;
    ted->te_txtlen = 1;
    ted->te_tmplen = 1;
    ted->te_ptext = rsc_empty_text(ld, 1);
    ted->te_ptmplt = rsc_empty_text(ld, 1);
    ted->te_pvalid = rsc_empty_text(ld, 1);
    return ted->te_ptext && ted->te_ptmplt && ted->te_pvalid;
  }
  uint32_t text = rsc_get_u32(f, spec);
  uint32_t tmplt = rsc_get_u32(f, spec + 4);
  uint32_t valid = rsc_get_u32(f, spec + 8);
  // A reversed file may mark an absent text with -1, which counts as 0.
  if (!ld->intel) {
    if (text == 0xFFFFFFFFu) text = 0;
    if (tmplt == 0xFFFFFFFFu) tmplt = 0;
    if (valid == 0xFFFFFFFFu) valid = 0;
  }
  ted->te_font = rsc_get_i16(f, spec + 12);
  ted->te_fontid = rsc_get_i16(f, spec + 14);
  ted->te_just = rsc_get_i16(f, spec + 16);
  ted->te_color = rsc_get_i16(f, spec + 18);
  ted->te_fontsize = rsc_get_i16(f, spec + 20);
  ted->te_thickness = rsc_get_i16(f, spec + 22);
  ted->te_txtlen = rsc_get_i16(f, spec + 24);
  ted->te_tmplen = rsc_get_i16(f, spec + 26);

  if (text != 0 && !rsc_offset_valid(ld, text, 0, 0)) *problem = "te_ptext out of range";
  if (text == 0 || !rsc_offset_valid(ld, text, 0, 0))
    ted->te_ptext = rsc_empty_text(ld, editable ? ted->te_txtlen : 1);
  else
    ted->te_ptext = editable ? rsc_read_text_buffer(ld, text, ted->te_txtlen) : text_within(ld, text, ted->te_txtlen);

  // Template and validation: an offset inside the header or past rssize is no text; 0 is
  // the usual mark of "none" in a reversed file.
  uint32_t offsets[2] = {tmplt, valid};
  const char *messages[2] = {"te_ptmplt out of range", "te_pvalid out of range"};
  char *texts[2] = {nullptr, nullptr};
  for (int i = 0; i < 2; i++) {
    uint32_t o = offsets[i];
    int usable = o >= ld->header_size && o < ld->hdr.rsh_rssize;
    if (!usable && !(o == 0 && !ld->intel)) *problem = messages[i];
    if (i == 0) {
      if (!usable)
        texts[i] = rsc_empty_text(ld, editable ? 1 : ted->te_tmplen);
      else
        texts[i] = editable ? text_within(ld, o, ted->te_tmplen) : rsc_read_text_buffer(ld, o, ted->te_tmplen);
    } else {
      texts[i] = usable ? rsc_read_text(ld, o) : rsc_empty_text(ld, 1);
    }
  }
  ted->te_ptmplt = texts[0];
  ted->te_pvalid = texts[1];
  return ted->te_ptext && ted->te_ptmplt && ted->te_pvalid;
}

int rsc_read_bitblk(RSC_LOAD *ld, uint32_t spec, OBSPEC *out, const char **problem) {
  const RSC_BYTES *f = &ld->file;
  BITBLK *bb = static_cast<BITBLK *>(mem_calloc(sizeof(BITBLK)));
  if (!bb) return 0;
  out->bitblk = bb;
  int valid = rsc_offset_valid(ld, spec, BITBLK_SIZE, 1);
  if (valid) {
    bb->bi_wb = rsc_get_i16(f, spec + 4);
    bb->bi_hl = rsc_get_i16(f, spec + 6);
    bb->bi_x = rsc_get_i16(f, spec + 8);
    bb->bi_y = rsc_get_i16(f, spec + 10);
    bb->bi_color = rsc_get_i16(f, spec + 12);
    // An image larger than the whole file cannot be in it: the record is broken.
    if (static_cast<uint64_t>(bitblk_data_size(bb)) > f->size) valid = 0;
  }
  if (!valid) {
    *problem = "ob_spec.bitblk out of range";
    *bb = BITBLK{nullptr, 2, 1, 0, 0, 1};
    bb->bi_pdata = rsc_zero_block(ld, static_cast<uint64_t>(bitblk_data_size(bb)));
    return bb->bi_pdata != nullptr;
  }
  uint64_t size = static_cast<uint64_t>(bitblk_data_size(bb));
  uint32_t data = rsc_get_u32(f, spec);
  int usable = data >= ld->header_size && data < ld->hdr.rsh_rssize && !(ld->intel && (data & 1)) &&
               rsc_bytes_has(f, data, size);
  if (!usable) *problem = "bi_pdata out of range";
  if (size == 0) return 1;
  bb->bi_pdata = usable ? rsc_read_bitmap(ld, data, size, 1) : rsc_zero_block(ld, size);
  return bb->bi_pdata != nullptr;
}

int rsc_read_userblk(RSC_LOAD *ld, uint32_t spec, OBSPEC *out, const char **problem) {
  USERBLK *ub = static_cast<USERBLK *>(mem_calloc(sizeof(USERBLK)));
  if (!ub) return 0;
  out->userblk = ub;
  if (rsc_offset_valid(ld, spec, USERBLK_SIZE, 1))
    ub->ub_parm = static_cast<intptr_t>(rsc_get_u32(&ld->file, spec + 4));
  else
    *problem = "ob_spec.userblk out of range";
  return 1;
}

int rsc_read_string(RSC_LOAD *ld, uint32_t spec, OBSPEC *out, const char **problem) {
  if (rsc_offset_valid(ld, spec, 0, 0)) {
    out->free_string = rsc_read_text(ld, spec);
  } else {
    *problem = "ob_spec.free_string out of range";
    out->free_string = rsc_empty_text(ld, 1);
  }
  return out->free_string != nullptr;
}
