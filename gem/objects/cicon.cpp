// Choosing a colour icon's resolution, finding its bitmaps and resizing them.
#include "gem/objects/cicon.h"

#include <vector>

#include "gem/objects/img_rows.h"

namespace {

// The bytes of one row of a bitmap of that many pixels: whole 16-bit words.
int64_t line_bytes_of(int width) { return (static_cast<int64_t>(width) + 15) / 16 * 2; }

// What one bitmap of the icon becomes: its pointer, its planes, and the new block.
struct RESIZED {
  // Address of the pointer inside the icon itself, so storing through it swaps the icon's bitmap.
  uint8_t **slot;
  int planes;
  // Null until allocated; stays null for a bitmap of zero bytes, whose old pointer is then kept.
  uint8_t *block;
};

}  // namespace

CICON *cicon_best_planes(const CICONBLK *icon, int n) {
  if (!icon) return nullptr;
  CICON *best = nullptr;
  // With resolutions of 1, 4 and 8 planes and n = 5, the 4-plane one wins.
  for (CICON *res = icon->mainlist; res; res = res->next_res)
    if (res->num_planes >= 1 && res->num_planes <= n && (!best || res->num_planes > best->num_planes)) best = res;
  return best;
}

CICON *cicon_find_planes(CICON *first, int n) {
  for (CICON *res = first; res; res = res->next_res)
    if (res->num_planes == n) return res;
  return nullptr;
}

uint8_t **cicon_plane_data(CICONBLK *icon, int planes, int selected) {
  if (!icon) return nullptr;
  // A resolution of its own comes before the icon part, even for one plane. The address is
  // returned even when the selected pointer stored there is null.
  if (CICON *res = cicon_find_planes(icon->mainlist, planes)) return selected ? &res->sel_data : &res->col_data;
  return planes == 1 && !selected ? &icon->monoblk.ib_pdata : nullptr;
}

uint8_t **cicon_plane_mask(CICONBLK *icon, int planes, int selected) {
  if (!icon) return nullptr;
  if (CICON *res = cicon_find_planes(icon->mainlist, planes)) return selected ? &res->sel_mask : &res->col_mask;
  return planes == 1 && !selected ? &icon->monoblk.ib_pmask : nullptr;
}

// An icon with 4-plane and 8-plane resolutions gives 1 | 4 | 8 = 13; other plane counts add no
// bit.
int cicon_planes_mask(const CICONBLK *icon) {
  if (!icon) return 0;
  int bits = 1;  // the icon part stands for one plane
  for (const CICON *res = icon->mainlist; res; res = res->next_res) {
    switch (res->num_planes) {
      case 2: bits |= 2; break;
      case 4: bits |= 4; break;
      case 8: bits |= 8; break;
      default: break;
    }
  }
  return bits;
}

// Blocks from alloc must be ones that mem_free can release, as must the icon's present bitmaps.
int cicon_resize(CICONBLK *icon, int new_width, int new_height, int old_width, int old_height, CICON_ALLOC_FN alloc) {
  if (!icon || new_width <= 0 || new_height <= 0 || old_width < 0 || old_height < 0) return 0;
  // Rows are whole words: 17 pixels take (17 + 15) / 16 * 2 = 4 bytes.
  int64_t new_line = line_bytes_of(new_width), old_line = line_bytes_of(old_width);
  std::vector<RESIZED> bitmaps;
  bitmaps.push_back({&icon->monoblk.ib_pdata, 1, nullptr});
  bitmaps.push_back({&icon->monoblk.ib_pmask, 1, nullptr});
  for (CICON *res = icon->mainlist; res; res = res->next_res) {
    // Nothing is allocated yet, so leaving here needs no cleanup.
    if (res->num_planes < 0) return 0;
    bitmaps.push_back({&res->col_data, res->num_planes, nullptr});
    bitmaps.push_back({&res->col_mask, 1, nullptr});
    // Selected forms are optional; a missing one stays null instead of gaining a block.
    if (res->sel_data) bitmaps.push_back({&res->sel_data, res->num_planes, nullptr});
    if (res->sel_mask) bitmaps.push_back({&res->sel_mask, 1, nullptr});
  }
  bool ok = true;
  for (RESIZED &b : bitmaps) {
    // Computed in 64 bits so that the limit test below sees the true size; 32 by 32 pixels in 4
    // planes take 4 * 32 * 4 = 512 bytes.
    int64_t size = new_line * new_height * b.planes;
    if (size <= 0) continue;
    if (size > INT32_MAX || !(b.block = static_cast<uint8_t *>(alloc(static_cast<int32_t>(size))))) {
      ok = false;
      break;
    }
  }
  if (!ok) {
    for (RESIZED &b : bitmaps) mem_free(b.block);
    return 0;
  }
  // From here on no step allocates, so the icon is never left half replaced.
  for (RESIZED &b : bitmaps) {
    if (!b.block) continue;
    img_copy_rows(b.block, *b.slot, static_cast<int>(new_line), static_cast<int>(old_line), new_height, old_height,
                  b.planes);
    // Only now, since the copy above reads the old bitmap.
    mem_free(*b.slot);
    *b.slot = b.block;
  }
  icon->monoblk.ib_wicon = static_cast<int16_t>(new_width);
  icon->monoblk.ib_hicon = static_cast<int16_t>(new_height);
  return 1;
}
