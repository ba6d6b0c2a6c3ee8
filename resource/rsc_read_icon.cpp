// Icons from an RSC file: the monochrome ICONBLK of G_ICON objects and the colour icons that
// the colour-icon table holds one after another in object order.
#include <cstring>

#include "resource/rsc_read_parts.h"
#include "resource/spec.h"
#include "support/mem.h"

namespace {

enum { ICONBLK_SIZE = 34, CICON_HEAD = 38, CICON_TEXT = 12, CICON_RES_HEAD = 22 };

// The eleven values from ib_char on.
void read_icon_values(const RSC_BYTES *f, uint64_t at, ICONBLK *ib) {
  int16_t *values[11] = {&ib->ib_char,  &ib->ib_xchar, &ib->ib_ychar, &ib->ib_xicon, &ib->ib_yicon, &ib->ib_wicon,
                         &ib->ib_hicon, &ib->ib_xtext, &ib->ib_ytext, &ib->ib_wtext, &ib->ib_htext};
  for (int i = 0; i < 11; i++) *values[i] = rsc_get_i16(f, at + 12 + 2 * i);
}

void default_icon(ICONBLK *ib) {
  *ib = ICONBLK{};
  ib->ib_char = 0x1000;
  ib->ib_wicon = 16;
  ib->ib_hicon = 1;
  ib->ib_wtext = 7;
  ib->ib_htext = 1;
}

// The spec of a colour icon whose data cannot be had: a box with a one-pixel border.
const intptr_t CICON_STANDIN = 0x00FF1170;

// Planes of one icon as they lie in the file, or zeros (with `problem` set) where they do not.
int read_plane(RSC_LOAD *ld, uint32_t offset, uint64_t plane, uint8_t **out, const char *message,
               const char **problem) {
  int usable = 1;
  if (offset < ld->header_size) {
    *problem = message;
    usable = 0;
  } else if (offset >= ld->hdr.rsh_rssize || (ld->intel && (offset & 1))) {
    *problem = message;
    usable = !(ld->intel && (offset & 1));
  }
  if (usable && !rsc_bytes_has(&ld->file, offset, plane)) {
    *problem = message;
    usable = 0;
  }
  if (plane == 0) return 1;
  *out = usable ? rsc_read_bitmap(ld, offset, plane, 1) : rsc_zero_block(ld, plane);
  return *out != nullptr;
}

// The text of the 12-byte slot of a colour icon: cut at the first NUL, without trailing blanks.
char *slot_text(RSC_LOAD *ld, uint64_t offset) {
  char buf[CICON_TEXT + 1] = {};
  std::memcpy(buf, ld->file.data + offset, CICON_TEXT);
  size_t n = std::strlen(buf);
  while (n > 0 && buf[n - 1] == ' ') buf[--n] = 0;
  if (!rsc_decode_take(ld, n + 1)) return nullptr;
  char *text = static_cast<char *>(mem_alloc(static_cast<int32_t>(n + 1)));
  if (text) std::memcpy(text, buf, n + 1);
  return text;
}

}  // namespace

int rsc_read_iconblk(RSC_LOAD *ld, uint32_t spec, OBSPEC *out, const char **problem) {
  const RSC_BYTES *f = &ld->file;
  ICONBLK *ib = static_cast<ICONBLK *>(mem_calloc(sizeof(ICONBLK)));
  if (!ib) return 0;
  out->iconblk = ib;
  int valid = rsc_offset_valid(ld, spec, ICONBLK_SIZE, 1);
  if (valid) {
    read_icon_values(f, spec, ib);
    // A plane larger than the whole file cannot be in it: the record is broken.
    if (static_cast<uint64_t>(iconblk_data_size(ib)) > f->size) valid = 0;
  }
  if (!valid) {
    *problem = "ob_spec.iconblk out of range";
    default_icon(ib);
    uint64_t plane = static_cast<uint64_t>(iconblk_data_size(ib));
    ib->ib_pmask = rsc_zero_block(ld, plane);
    ib->ib_pdata = rsc_zero_block(ld, plane);
    ib->ib_ptext = rsc_empty_text(ld, 1);
    return ib->ib_pmask && ib->ib_pdata && ib->ib_ptext;
  }
  uint64_t plane = static_cast<uint64_t>(iconblk_data_size(ib));
  if (!read_plane(ld, rsc_get_u32(f, spec), plane, &ib->ib_pmask, "ib_pmask out of range", problem) ||
      !read_plane(ld, rsc_get_u32(f, spec + 4), plane, &ib->ib_pdata, "ib_pdata out of range", problem))
    return 0;
  uint32_t text = rsc_get_u32(f, spec + 8);
  if (text < ld->header_size || text >= f->size) {
    *problem = "ib_ptext out of range";
    ib->ib_ptext = rsc_empty_text(ld, 1);
  } else {
    if (text >= ld->hdr.rsh_rssize) *problem = "ib_ptext out of range";
    ib->ib_ptext = rsc_read_text(ld, text);
  }
  return ib->ib_ptext != nullptr;
}

int rsc_read_cicon(RSC_LOAD *ld, uint8_t *type, OBSPEC *out, const char **problem) {
  const RSC_BYTES *f = &ld->file;
  uint64_t at = ld->cicon_cursor;
  if (at == 0 || !rsc_bytes_has(f, at, CICON_HEAD)) {
    // No colour-icon data for this object: it stays in the tree as a plain box.
    if (at != 0) *problem = "color icon data out of range";
    ld->cicon_cursor = 0;
    *type = G_IBOX;
    out->index = CICON_STANDIN;
    return 1;
  }
  ICONBLK values{};
  read_icon_values(f, at, &values);
  uint64_t plane = static_cast<uint64_t>(iconblk_data_size(&values));
  uint64_t mono = at + CICON_HEAD;
  uint64_t slot = mono + 2 * plane;
  if (!rsc_bytes_has(f, mono, 2 * plane)) {
    *problem = "color icon data out of range";
    ld->cicon_cursor = 0;
    *type = G_IBOX;
    out->index = CICON_STANDIN;
    return 1;
  }
  CICONBLK *cb = static_cast<CICONBLK *>(mem_calloc(sizeof(CICONBLK)));
  if (!cb) return 0;
  out->ciconblk = cb;
  ICONBLK *ib = &cb->monoblk;
  *ib = values;
  uint32_t resolutions = rsc_get_u32(f, at + 34);
  // Monochrome data and mask of a colour icon lie in screen order in either file order.
  if (plane) {
    ib->ib_pdata = rsc_read_bitmap(ld, mono, plane, 0);
    ib->ib_pmask = rsc_read_bitmap(ld, mono + plane, plane, 0);
    if (!ib->ib_pdata || !ib->ib_pmask) return 0;
  }

  uint32_t text = rsc_get_u32(f, at + 8);
  int slot_ok = rsc_bytes_has(f, slot, CICON_TEXT);
  if (text >= ld->hdr.rsh_string && text < ld->hdr.rsh_rssize && text != slot && text >= ld->header_size)
    ib->ib_ptext = rsc_read_text(ld, text);
  else if (slot_ok)
    ib->ib_ptext = slot_text(ld, slot);
  else {
    *problem = "ib_ptext out of range";
    ib->ib_ptext = rsc_empty_text(ld, 1);
  }
  if (!ib->ib_ptext) return 0;
  if (!slot_ok) {
    *problem = "ib_ptext out of range";
    ld->cicon_cursor = 0;
    return 1;
  }

  // The resolutions, each a 22-byte head and its planes; the list ends with the file at the
  // latest, whatever the count says.
  uint64_t next = slot + CICON_TEXT;
  CICON **link = &cb->mainlist;
  int complete = 1;
  for (uint32_t r = 0; r < resolutions; r++) {
    if (!rsc_bytes_has(f, next, CICON_RES_HEAD)) {
      *problem = "unexpected end of coloricon list";
      complete = 0;
      break;
    }
    int16_t planes = rsc_get_i16(f, next);
    int selected = rsc_get_u32(f, next + 10) != 0;
    uint64_t data = next + CICON_RES_HEAD;
    uint64_t colour = planes > 0 ? static_cast<uint64_t>(planes) * plane : 0;
    uint64_t length = (colour + plane) * (selected ? 2 : 1);
    if (planes < 0 || !rsc_bytes_has(f, data, length)) {
      *problem = "color icon data out of range";
      complete = 0;
      break;
    }
    if (!rsc_decode_take(ld, length)) return 0;
    CICON *c = obspec_new_cicon(static_cast<long>(plane), planes, selected);
    if (!c) return 0;
    *link = c;
    link = &c->next_res;
    if (colour) std::memcpy(c->col_data, f->data + data, colour);
    if (plane) std::memcpy(c->col_mask, f->data + data + colour, plane);
    if (selected) {
      if (colour) std::memcpy(c->sel_data, f->data + data + colour + plane, colour);
      if (plane) std::memcpy(c->sel_mask, f->data + data + 2 * colour + plane, plane);
    }
    next = data + length;
  }
  ld->cicon_cursor = complete ? next : 0;
  return 1;
}
