// RSC image builder, whole image: allocation with the section cursors, the header, the byte
// order of the file, the extension array with the kept slots, and the save through the
// safe-write layer.
#include <cstdio>
#include <cstring>

#include "resource/doc.h"
#include "resource/host.h"
#include "resource/outfile.h"
#include "resource/rsc_build.h"
#include "resource/rsc_build_parts.h"
#include "support/mem.h"

namespace {

const char RSM_BLOCK_HEAD[4] = {'H', 'X', 'M', 'R'};
const char RSM_BLOCK_TAIL[4] = {'M', 'S', 'R', 'x'};
const uint32_t NONE = 0xFFFFFFFFu;

// The header with its offsets counted from the file's start instead of the block's.
RSHDR32 file_header(const RSC_IMAGE *img) {
  RSHDR32 h = img->header;
  uint32_t s = static_cast<uint32_t>(img->start);
  uint32_t *offsets[] = {&h.rsh_object, &h.rsh_tedinfo, &h.rsh_iconblk, &h.rsh_bitblk,  &h.rsh_frstr,
                         &h.rsh_string, &h.rsh_imdata,  &h.rsh_frimg,   &h.rsh_trindex, &h.rsh_rssize};
  for (uint32_t *o : offsets) *o -= s;
  return h;
}

uint16_t crc_start(const RSC_DOC *doc, const RSHDR32 *h) {
  uint16_t strings = static_cast<uint16_t>(h->rsh_nstring - (doc->layout.embed_rsm_crc ? 1 : 0));
  return static_cast<uint16_t>(0x5555 + 13 * strings + 11 * static_cast<uint16_t>(h->rsh_ntree) +
                               17 * static_cast<uint16_t>(h->rsh_nimages));
}

// The extension array at rssize, the colour-icon table and the kept slot data, all in the
// file's order.
void put_extension(RSC_IMAGE *img, int order) {
  RSC_DOC *doc = img->doc;
  RSC_WBYTES b = rsc_wbytes(img->block, img->size, order);
  uint64_t at = img->header.rsh_rssize;
  uint64_t slot_at = img->header.rsh_rssize + static_cast<uint64_t>(img->sizes.cicon_part);
  int count = doc->ext_slot_count;
  rsc_put_u32(&b, at, static_cast<uint32_t>(img->length));
  rsc_put_u32(&b, at + 4, static_cast<uint32_t>(img->cicon_table - img->start));
  for (int i = 2; i < count - 1; i++) {
    const EXT_SLOT *slot = &doc->ext_slots[i];
    if (slot->length == 0 && slot->data == static_cast<uintptr_t>(-1)) {
      rsc_put_u32(&b, at + 4 * static_cast<uint64_t>(i), NONE);
      continue;
    }
    rsc_put_u32(&b, at + 4 * static_cast<uint64_t>(i), static_cast<uint32_t>(slot_at - img->start));
    if (slot->length && rsc_wbytes_has(&b, slot_at, slot->length)) {
      const unsigned char *src = reinterpret_cast<const unsigned char *>(slot->data);
      if (i == EXT_SLOT_PALETTE) {
        // The palette is held as 16-bit words in host order.
        for (uint32_t k = 0; k + 1 < slot->length; k += 2) {
          uint16_t word;
          std::memcpy(&word, src + k, 2);
          rsc_poke_u16(b.data + slot_at + k, order, word);
        }
        if (slot->length & 1) b.data[slot_at + slot->length - 1] = src[slot->length - 1];
      } else {
        std::memcpy(b.data + slot_at, src, slot->length);
      }
    }
    slot_at += slot->length;
  }
  rsc_put_u32(&b, at + 4 * static_cast<uint64_t>(count - 1), 0);
  uint64_t table = img->cicon_table;
  for (int32_t i = 0; i < doc->n_cicons; i++) rsc_put_u32(&b, table + 4 * static_cast<uint64_t>(i), 0);
  rsc_put_u32(&b, table + 4 * static_cast<uint64_t>(doc->n_cicons), NONE);
}

// Header at the file's start in the file's order.
void put_header(RSC_IMAGE *img, int order) {
  RSC_WBYTES b = rsc_wbytes(img->block, img->size, order);
  if (img->long_form) {
    rshdr32_encode(&b, 0, &img->header);
    return;
  }
  RSHDR h;
  rsc_hdr_to_file(&h, &img->header, RSHDR_SIZE);
  rshdr_encode(&b, RSHDR_SIZE, &h);
}

}  // namespace

RSC_IMAGE *rsc_image_alloc(RSHDR32 *header, RSC_DOC *doc, RSC_SIZES *sizes) {
  RSC_IMAGE *img = static_cast<RSC_IMAGE *>(mem_calloc(sizeof(RSC_IMAGE)));
  if (!img) return nullptr;
  int64_t size = sizes->total + sizes->cicon_part + sizes->ext_data_bytes;
  img->block = static_cast<unsigned char *>(mem_calloc(static_cast<int32_t>(size)));
  if (!img->block) {
    mem_free(img);
    return nullptr;
  }
  img->size = static_cast<uint64_t>(size);
  img->doc = doc;
  img->header = *header;
  img->sizes = *sizes;
  img->long_form = rsc_total_needs_long_header(sizes->total);
  img->start = img->long_form ? 0 : RSHDR_SIZE;
  img->order = RSC_ORDER_INTEL;
  uint64_t first = RSHDR32_SIZE;
  if (doc->long_header) {
    std::memcpy(img->block + first, RSM_BLOCK_HEAD, 4);
    std::memcpy(img->block + first + 20, RSM_BLOCK_TAIL, 4);
    first += RSC_RSM_BLOCK_SIZE;
  }
  img->cur_user = first;
  img->cur_string = header->rsh_string;
  img->cur_bitmap = header->rsh_imdata;
  img->cur_bitblk = header->rsh_bitblk;
  img->cur_tedinfo = header->rsh_tedinfo;
  img->cur_iconblk = header->rsh_iconblk;
  img->cur_object = header->rsh_object;
  img->cicon_table = header->rsh_rssize + static_cast<uint64_t>(sizes->ext_array_bytes);
  img->cur_cicon = img->cicon_table + 4 * (static_cast<uint64_t>(doc->n_cicons) + 1);
  img->cur_slot = header->rsh_rssize + static_cast<uint64_t>(sizes->cicon_part);
  // The colour icons are counted again while they are written.
  img->crc_on = doc->layout.embed_rsm_crc != 0;
  img->crc = crc_start(doc, header);
  doc->n_cicons = 0;
  doc->n_cicon_res = 0;
  return img;
}

void rsc_image_free(RSC_IMAGE *img) {
  if (!img) return;
  mem_free(img->block);
  mem_free(img);
}

int rsc_image_fill(RSC_IMAGE *img) {
  RSC_DOC *doc = img->doc;
  if (!rsc_image_put_entries(img)) return 0;
  int order = doc->swapped ? RSC_ORDER_MOTOROLA : RSC_ORDER_INTEL;
  img->length = img->header.rsh_rssize - img->start + static_cast<uint64_t>(img->sizes.cicon_part) +
                static_cast<uint64_t>(img->sizes.ext_data_bytes);
  // The records went in in the file's order already; the bitmaps, held in screen order, are
  // reversed words in an Intel file.
  RSHDR32 h = file_header(img);
  unsigned char *file = img->block + img->start;
  if (!doc->swapped && !rsc_swap_bitmaps(&h, file, img->length)) return 0;
  img->order = order;
  put_header(img, order);
  if (doc->n_cicons > 0) put_extension(img, order);
  return 1;
}

int rsc_image_to_host(RSC_IMAGE *img) {
  RSHDR32 h = file_header(img);
  unsigned char *file = img->block + img->start;
  int ok = img->doc->swapped ? rsc_swap_image(&h, file, img->length, 1) : rsc_swap_bitmaps(&h, file, img->length);
  RSC_WBYTES b = rsc_wbytes(img->block, img->size, RSC_ORDER_INTEL);
  rshdr32_encode(&b, 0, &img->header);
  img->order = RSC_ORDER_INTEL;
  return ok;
}

RSC_IMAGE *rsc_image_make(RSC_DOC *doc) {
  RSHDR32 header{};
  RSC_SIZES sizes;
  if (!doc_compute_sizes(doc, &header, &sizes, 1)) {
    host_msg_warningf("%s: too large for an RSC file", doc->path);
    return nullptr;
  }
  if ((doc->out_flags & OUT_RSC) && rsc_total_needs_long_header(sizes.total) && !doc->ext_header) {
    if (!host_ask_over_64k()) return nullptr;
    doc->ext_header = 1;
  }
  RSC_IMAGE *img = rsc_image_alloc(&header, doc, &sizes);
  if (!img) return nullptr;
  if (!rsc_image_fill(img)) {
    rsc_image_free(img);
    return nullptr;
  }
  doc->checksum = rsc_checksum(img->block + img->start, static_cast<long>(img->length));
  return img;
}

int rsc_save(RSC_DOC *doc, const char *path, int backup) {
  RSC_IMAGE *img = rsc_image_make(doc);
  if (!img) return 0;
  int ok = out_begin_safe(path, "dup", backup);
  if (ok) {
    // The image stays as it is until the safe write ends, so it is written from where it is.
    if (out_put_block(img->block + img->start, img->length)) {
      ok = out_end_safe();
    } else {
      io_close(0);
      out_end_safe();
      ok = 0;
    }
  }
  rsc_image_to_host(img);
  rsc_image_free(img);
  return ok;
}
