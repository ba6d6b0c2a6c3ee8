// RSC image builder, writing side: flattens object-node trees into OBJECT records with their
// TEDINFO, ICONBLK, BITBLK and USERBLK records, strings, bitmaps and colour-icon blocks.
#include <cstdio>
#include <cstring>

#include "resource/doc.h"
#include "resource/host.h"
#include "resource/rsc_build.h"
#include "resource/rsc_build_parts.h"
#include "resource/spec.h"
#include "resource/tree.h"
#include "resource/tree_walk.h"
#include "support/log.h"
#include "support/str.h"

namespace {

// Bytes each record takes in the file. Records are written field by field at fixed offsets, so
// these sizes are also the cursor steps and have to agree with the bytes the measuring counted for
// each section.
enum {
  OBJECT_SIZE = 24,
  TEDINFO_SIZE = 28,
  ICONBLK_SIZE = 34,
  BITBLK_SIZE = 14,
  USERBLK_SIZE = 8,
  CICON_HEAD = 38,
  CICON_RES_HEAD = 22,
  CICON_TEXT = 12
};

int is_text_type(int t) { return t == G_TEXT || t == G_BOXTEXT || t == G_FTEXT || t == G_FBOXTEXT; }
int is_string_type(int t) { return t == G_BUTTON || t == G_STRING || t == G_TITLE || t == G_SHORTCUT; }

// Writing into the block, every record in the document's file order at once (reversing the
// whole image afterwards took a pass over all its records); a write that does not fit marks
// the image as overflowed (the measuring and the writing disagree) instead of running past the
// block.
struct PUT {
  RSC_IMAGE *img;
  RSC_WBYTES file;  // the block in the document's file order
  // Once set it stays set. Writers carry on after a failed write, and the functions that own the
  // PUT look at it when they are done.
  int overflow;
};

// Each call starts with a clear overflow flag, while the section cursors live in the image and are
// shared. A tree written through its own PUT therefore has to report its failure by return value.
PUT put_of(RSC_IMAGE *img) {
  int order = img->doc->swapped ? RSC_ORDER_MOTOROLA : RSC_ORDER_INTEL;
  return PUT{img, rsc_wbytes(img->block, img->size, order), 0};
}

// Offsets stored in records count from the file's start. With the 36-byte header, block position
// 100 is stored as 64.
uint32_t file_offset(const PUT *p, uint64_t at) { return static_cast<uint32_t>(at - p->img->start); }

void put16(PUT *p, RSC_WBYTES *b, uint64_t at, uint16_t v) {
  if (!rsc_put_u16(b, at, v)) p->overflow = 1;
}
void put32(PUT *p, RSC_WBYTES *b, uint64_t at, uint32_t v) {
  if (!rsc_put_u32(b, at, v)) p->overflow = 1;
}
// Copies `n` bytes to `at` (zeros when `src` is null; the block is zeroed already).
void put_bytes(PUT *p, uint64_t at, const void *src, uint64_t n) {
  if (!rsc_wbytes_has(&p->file, at, n)) {
    p->overflow = 1;
    return;
  }
  if (src && n) std::memcpy(p->file.data + at, src, n);
}

// A text in the string area, taking `field` bytes when longer than the text; its file offset.
uint32_t put_text(PUT *p, const char *text, int field) {
  // Only the characters are copied; the NUL and the padding are the zeros already in the block.
  // "AB" with a field of 10 copies 2 bytes and moves the cursor by 10.
  uint64_t at = p->img->cur_string;
  int64_t size = rsc_text_field(text, field);
  put_bytes(p, at, text, str_len(text));
  p->img->cur_string += static_cast<uint64_t>(size);
  return file_offset(p, at);
}

// Bitmap data in the bitmap area, padded to even; its file offset.
uint32_t put_bitmap(PUT *p, const uint8_t *data, int64_t size) {
  uint64_t at = p->img->cur_bitmap;
  put_bytes(p, at, data, static_cast<uint64_t>(size));
  // Rounds up to even, so 5 bytes take 6 and 6 stay 6; the next bitmap then starts on an even
  // distance from this one.
  p->img->cur_bitmap += static_cast<uint64_t>((size + 1) & ~int64_t{1});
  return file_offset(p, at);
}

const char *tree_name(const OBJ_NODE *node) {
  return node->owner && node->owner->name[0] ? node->owner->name : "(tree)";
}

// A position or size in character units; a value the format cannot hold is reported and
// stored as near as it can be.
uint16_t units(const OBJ_NODE *node, const char *what, int value, int cell, int pixels) {
  uint16_t u;
  if (!rsc_char_units(value, cell, pixels, &u)) {
    // Decodes the stored word again so that the log names the value a reader will get: 3000 with a
    // cell of 8 becomes 255 characters and 127 pixels, reported as 2167.
    int back = cell * (u & 0xFF) + static_cast<int8_t>(u >> 8);
    log_printf(LOG_ERROR, "%s, object %d: %s %d cannot be stored, written as %d", tree_name(node), node->index, what,
               value, back);
  }
  return u;
}

uint32_t put_tedinfo(PUT *p, const TEDINFO *ted) {
  RSC_IMAGE *img = p->img;
  // The record's place is taken before its texts are written. A null pointer still uses up a
  // record, with its value words zero.
  uint64_t at = img->cur_tedinfo;
  img->cur_tedinfo += TEDINFO_SIZE;
  TEDINFO none{};
  if (!ted) ted = &none;
  // Text and template reserve their declared lengths even when the present contents are shorter;
  // the validation string takes just its own length.
  put32(p, &p->file, at, put_text(p, ted->te_ptext, ted->te_txtlen));
  put32(p, &p->file, at + 4, put_text(p, ted->te_ptmplt, ted->te_tmplen));
  put32(p, &p->file, at + 8, put_text(p, ted->te_pvalid, 0));
  const int16_t values[8] = {ted->te_font,     ted->te_fontid,    ted->te_just,   ted->te_color,
                             ted->te_fontsize, ted->te_thickness, ted->te_txtlen, ted->te_tmplen};
  // Eight words at offsets 12 to 26 complete the 28 bytes.
  for (int i = 0; i < 8; i++) put16(p, &p->file, at + 12 + 2 * i, static_cast<uint16_t>(values[i]));
  return file_offset(p, at);
}

uint32_t put_bitblk_record(PUT *p, const BITBLK *bb) {
  RSC_IMAGE *img = p->img;
  uint64_t at = img->cur_bitblk;
  img->cur_bitblk += BITBLK_SIZE;
  BITBLK none{};
  if (!bb) bb = &none;
  // The data offset fills the first 4 bytes, and the five words after it end the record at 14.
  put32(p, &p->file, at, put_bitmap(p, bb->bi_pdata, bitblk_data_size(bb)));
  const int16_t values[5] = {bb->bi_wb, bb->bi_hl, bb->bi_x, bb->bi_y, bb->bi_color};
  for (int i = 0; i < 5; i++) put16(p, &p->file, at + 4 + 2 * i, static_cast<uint16_t>(values[i]));
  return file_offset(p, at);
}

void put_icon_values(PUT *p, RSC_WBYTES *b, uint64_t at, const ICONBLK *ib) {
  // The eleven words at offsets 12 to 32 are the same in an ICONBLK and at the head of a colour
  // icon. The three offsets before them are left to the caller, since the two forms keep their
  // data in different places.
  const int16_t values[11] = {ib->ib_char,  ib->ib_xchar, ib->ib_ychar, ib->ib_xicon, ib->ib_yicon, ib->ib_wicon,
                              ib->ib_hicon, ib->ib_xtext, ib->ib_ytext, ib->ib_wtext, ib->ib_htext};
  for (int i = 0; i < 11; i++) put16(p, b, at + 12 + 2 * i, static_cast<uint16_t>(values[i]));
}

uint32_t put_iconblk(PUT *p, const ICONBLK *ib) {
  RSC_IMAGE *img = p->img;
  uint64_t at = img->cur_iconblk;
  img->cur_iconblk += ICONBLK_SIZE;
  ICONBLK none{};
  if (!ib) ib = &none;
  int64_t plane = iconblk_data_size(ib);
  // The data goes into the bitmap area ahead of the mask, but the record names the mask first.
  // Both have the size of one plane.
  uint32_t data = put_bitmap(p, ib->ib_pdata, plane);
  uint32_t mask = put_bitmap(p, ib->ib_pmask, plane);
  put32(p, &p->file, at, mask);
  put32(p, &p->file, at + 4, data);
  put32(p, &p->file, at + 8, put_text(p, ib->ib_ptext, 0));
  put_icon_values(p, &p->file, at, ib);
  return file_offset(p, at);
}

uint32_t put_userblk(PUT *p, intptr_t parm) {
  RSC_IMAGE *img = p->img;
  uint64_t at = img->cur_user;
  img->cur_user += USERBLK_SIZE;
  // The code address has no meaning in a file and is stored as 0; the parameter keeps its low 32
  // bits.
  put32(p, &p->file, at, 0);
  put32(p, &p->file, at + 4, static_cast<uint32_t>(parm));
  return file_offset(p, at);
}

// A colour icon at the colour-icon cursor; its running number.
uint32_t put_cicon(PUT *p, const CICONBLK *cb) {
  RSC_IMAGE *img = p->img;
  RSC_WBYTES *b = &p->file;
  uint64_t at = img->cur_cicon;
  CICONBLK none{};
  if (!cb) cb = &none;
  const ICONBLK *ib = &cb->monoblk;
  uint64_t plane = static_cast<uint64_t>(iconblk_data_size(ib));
  uint32_t count = 0;
  for (const CICON *c = cb->mainlist; c; c = c->next_res) count++;
  // A block is the head, monochrome data, mask, a 12-byte text slot and then the resolutions. With
  // planes of 128 bytes these start at 0, 38, 166, 294 and 306.
  uint64_t mono = at + CICON_HEAD;
  uint64_t slot = mono + 2 * plane;
  size_t length = str_len(ib->ib_ptext);
  // A text of more than 12 bytes goes to the string area. Its slot in the block stays zero but is
  // still stepped over, so the resolutions start at the same distance either way.
  uint32_t text = length > CICON_TEXT ? put_text(p, ib->ib_ptext, 0) : file_offset(p, slot);
  put32(p, b, at, file_offset(p, mono + plane));
  put32(p, b, at + 4, file_offset(p, mono));
  put32(p, b, at + 8, text);
  put_icon_values(p, b, at, ib);
  put32(p, b, at + 34, count);
  put_bytes(p, mono, ib->ib_pdata, plane);
  put_bytes(p, mono + plane, ib->ib_pmask, plane);
  if (length <= CICON_TEXT) put_bytes(p, slot, ib->ib_ptext, length);
  uint64_t next = slot + CICON_TEXT;
  for (const CICON *c = cb->mainlist; c; c = c->next_res) {
    // A negative plane count is taken as no colour data when the sizes are worked out, though the
    // count itself is stored unchanged.
    uint64_t planes = c->num_planes > 0 ? static_cast<uint64_t>(c->num_planes) : 0;
    int selected = c->sel_data != nullptr;
    put16(p, b, next, static_cast<uint16_t>(c->num_planes));
    // The pointer fields hold no offsets: 1 here says that selected data follows, and 1 at offset
    // 18 that another resolution does. A reader finds the data by its position alone.
    put32(p, b, next + 10, selected ? 1 : 0);
    put32(p, b, next + 18, c->next_res ? 1 : 0);
    uint64_t data = next + CICON_RES_HEAD;
    put_bytes(p, data, c->col_data, planes * plane);
    put_bytes(p, data + planes * plane, c->col_mask, plane);
    // Colour planes plus one mask plane: 4 planes of 128 bytes take 640 after the 22-byte head,
    // and selected data adds another 640.
    next = data + (planes + 1) * plane;
    if (selected) {
      put_bytes(p, next, c->sel_data, planes * plane);
      put_bytes(p, next + planes * plane, c->sel_mask, plane);
      next += (planes + 1) * plane;
    }
    img->doc->n_cicon_res++;
  }
  img->cur_cicon = next;
  // rsc_image_alloc set the document's counts to 0, so they are rebuilt here; rsc_image_fill later
  // uses this one to decide on the extension array and the length of the icon table. The object's
  // spec gets the running number, from 0, instead of an offset.
  img->doc->n_cicons++;
  return static_cast<uint32_t>(img->cicon_number++);
}

uint32_t put_spec(PUT *p, const OBJ_NODE *node) {
  // The result goes straight into the object's spec field: an offset to a record or string, a
  // colour icon's number, or the plain value of a box.
  int t = node->type;
  if (is_text_type(t)) return put_tedinfo(p, node->spec.tedinfo);
  if (t == G_IMAGE) return put_bitblk_record(p, node->spec.bitblk);
  if (t == G_USERDEF) return put_userblk(p, node->spec.userblk ? node->spec.userblk->ub_parm : 0);
  if (is_string_type(t)) return put_text(p, node->spec.free_string, 0);
  if (t == G_ICON) return put_iconblk(p, node->spec.iconblk);
  if (t == G_CICON) return put_cicon(p, node->spec.ciconblk);
  if (t == G_BOX || t == G_IBOX || t == G_BOXCHAR || t == G_EXTBOX) return static_cast<uint32_t>(node->spec.index);
  // Only the box types hold a plain value; a type without a known spec record is written
  // with 0, as its value means nothing to this format.
  return 0;
}

int16_t link_index(const OBJ_NODE *node) { return node ? node->index : -1; }

// The CRC term of VorozivoRerira for one written object at index `v` of its tree.
uint16_t crc_term(int16_t next, int16_t head, int16_t tail, uint16_t type, int v) {
  // The sums wrap at 16 bits, and adding the index makes the term depend on the object's position.
  // At index 0, links -1, 1 and 3 with type 20 give 0 + 19 + 58 + 124 + 777 = 978.
  uint16_t n = static_cast<uint16_t>(v + 1);
  return static_cast<uint16_t>(23 * static_cast<uint16_t>(next + n) + 19 + 29 * static_cast<uint16_t>(head + n) +
                               31 * static_cast<uint16_t>(tail + n) + 37 * static_cast<uint16_t>(type + n));
}

}  // namespace

int rsc_char_units(int value, int cell, int pixels, uint16_t *out) {
  if (cell < 1) cell = 1;
  // Sizes of images and icons take this way: 32 is stored as 0x2000, no characters and 32 pixels.
  // A width of 160 does not fit the signed byte and goes on as 20 characters of 8, 0x0014.
  if (pixels && value >= -128 && value <= 127) {
    *out = static_cast<uint16_t>(static_cast<uint8_t>(value) << 8);
    return 1;
  }
  // Rounds down for negative values too, so the rest is not negative at this point: 20 with a cell
  // of 8 gives 2 and 4, stored as 0x0402.
  int chars = value >= 0 ? value / cell : -((-value + cell - 1) / cell);
  int rest = value - chars * cell;
  if (chars < 0) {
    // The low byte has no sign, so a negative value goes wholly into the pixel byte: -3 is stored
    // as 0xFD00.
    chars = 0;
    rest = value;
  } else if (chars > 255) {
    chars = 255;
    // The excess may still fit the pixel byte: with a cell of 8, values up to 2040 + 127 = 2167
    // are exact.
    rest = value - 255 * cell;
  }
  int exact = 1;
  if (rest < -128) {
    rest = -128;
    exact = 0;
  } else if (rest > 127) {
    rest = 127;
    exact = 0;
  }
  *out = static_cast<uint16_t>((static_cast<uint8_t>(rest) << 8) | chars);
  return exact;
}

// The objects must have been numbered by the measuring, because their numbers decide where records
// go and what the links hold.
int rsc_image_put_tree(RSC_IMAGE *img, OBJ_NODE *root) {
  if (!root) return 1;
  PUT p = put_of(img);
  int16_t cw = 8, ch = 16;
  host_vdi_char_cell(&cw, &ch);
  uint64_t base = img->cur_object;
  int last = -1;
  tree_walk(root, true, [&](OBJ_NODE *node, int depth) {
    // Placed by number from a fixed base; the object cursor moves only after the walk.
    uint64_t at = base + static_cast<uint64_t>(node->index) * OBJECT_SIZE;
    // The last object of a sibling ring points back to its parent, and at the top level it holds
    // -1. For a root 0 with children 1 and 2, the next links are -1, 2 and 0.
    int16_t next;
    if (depth == 0)
      next = node->next != root ? node->next->index : -1;
    else
      next = node->next != node->parent->child ? node->next->index : node->parent->index;
    int16_t head = link_index(node->child);
    // Sibling rings are closed, so the one before the first child is the last child.
    int16_t tail = node->child ? node->child->prev->index : -1;
    uint16_t type = static_cast<uint16_t>((node->ext_type << 8) | node->type);
    put16(&p, &p.file, at, static_cast<uint16_t>(next));
    put16(&p, &p.file, at + 2, static_cast<uint16_t>(head));
    put16(&p, &p.file, at + 4, static_cast<uint16_t>(tail));
    put16(&p, &p.file, at + 6, type);
    put16(&p, &p.file, at + 8, node->ob_flags);
    put16(&p, &p.file, at + 10, node->ob_state);
    put32(&p, &p.file, at + 12, put_spec(&p, node));
    int t = node->type;
    int pixels = t == G_IMAGE || t == G_ICON || t == G_CICON;
    put16(&p, &p.file, at + 16, units(node, "x", node->ob_x, cw, 0));
    put16(&p, &p.file, at + 18, units(node, "y", node->ob_y, ch, 0));
    put16(&p, &p.file, at + 20, units(node, "width", node->ob_width, cw, pixels));
    put16(&p, &p.file, at + 22, units(node, "height", node->ob_height, ch, pixels));
    // The sum runs on over all trees of the image from the start value set by rsc_image_alloc, so
    // the order in which trees are written is the order of the terms.
    if (img->crc_on) img->crc = static_cast<uint16_t>(img->crc + crc_term(next, head, tail, type, node->index));
    if (node->index > last) last = node->index;
    return true;
  });
  if (last >= 0) {
    uint64_t at = base + static_cast<uint64_t>(last) * OBJECT_SIZE;
    // The highest-numbered object ends the array. Its flags are read back in the file's order, so
    // the flag is added to those already stored.
    put16(&p, &p.file, at + 8, static_cast<uint16_t>(rsc_wget_u16(&p.file, at + 8) | LASTOB));
    img->cur_object = base + static_cast<uint64_t>(last + 1) * OBJECT_SIZE;
  }
  return !p.overflow;
}

int rsc_image_put_entries(RSC_IMAGE *img) {
  RSC_DOC *doc = img->doc;
  PUT p = put_of(img);
  const RSHDR32 *h = &img->header;
  int ok = 1;
  for (RSC_ENTRY *e = doc->ring.next; e != &doc->ring; e = e->next) {
    // The numbers come from rsc_number_entries and select the slot in the string, image or tree
    // table; alerts share a table with free strings, and mouse cursors with images.
    uint64_t index = static_cast<uint64_t>(e->index);
    switch (e->kind) {
      case ENTRY_ALERT:
      case ENTRY_STRING: put32(&p, &p.file, h->rsh_frstr + 4 * index, put_text(&p, e->data.text, 0)); break;
      case ENTRY_IMAGE:
      case ENTRY_MOUSE: put32(&p, &p.file, h->rsh_frimg + 4 * index, put_bitblk_record(&p, e->data.image)); break;
      default:
        if (e->kind > ENTRY_DIALOG || !e->data.tree) break;
        // Has to come before the tree is written, which moves the object cursor past it.
        put32(&p, &p.file, h->rsh_trindex + 4 * index, file_offset(&p, img->cur_object));
        if (!rsc_image_put_tree(img, e->data.tree)) ok = 0;
        break;
    }
  }
  // Comes last because the sum is complete only after every tree. The string count includes this
  // string, so it takes the final slot: number 9 when the count is 10.
  if (doc->layout.embed_rsm_crc && h->rsh_nstring > 0) {
    char text[32];
    std::snprintf(text, sizeof text, "& RSM-crc >%04X< crc-MSR $", img->crc);
    put32(&p, &p.file, h->rsh_frstr + 4 * (uint64_t{h->rsh_nstring} - 1), put_text(&p, text, 0));
  }
  return ok && !p.overflow;
}
