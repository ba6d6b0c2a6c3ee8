// Stepping through, removing and making resolutions of colour icons.
#include "editor/icons/cicon_planes.h"

#include <cstring>

#include "editor/icons/iconed_pixels.h"
#include "gem/objects/cicon.h"
#include "resource/spec.h"
#include "support/mem.h"

namespace {

// Finds, removes and builds the resolutions chained from a colour icon's mainlist through
// next_res. The icon part sets the size of one plane; a resolution's data takes that many bytes
// per plane, its mask one plane. Conversion hands its result to the caller unlinked, while adding
// the 1-plane resolution links it at the head of the list.
const int plane_counts[] = {1, 2, 4, 8};

int64_t icon_plane_bytes(const CICONBLK *icon) { return iconblk_data_size(&icon->monoblk); }

// Nothing to compare counts as equal; a missing block equals only another missing one, not a
// zeroed one.
bool same_block(const uint8_t *a, const uint8_t *b, int64_t size) {
  if (size <= 0) return true;
  if (!a || !b) return a == b;
  return std::memcmp(a, b, static_cast<size_t>(size)) == 0;
}

}  // namespace

int cicon_next_planes(const CICON *list, int n) {
  // The counts ascend, so the first hit is the nearest: with 1 and 8 planes present, n = 1 passes
  // over 2 and 4 and gives 8.
  for (int planes : plane_counts)
    if (planes > n && cicon_find_planes(const_cast<CICON *>(list), planes)) return planes;
  return 0;
}

int cicon_previous_planes(const CICON *list, int n) {
  for (int i = 3; i >= 0; --i)
    if (plane_counts[i] < n && cicon_find_planes(const_cast<CICON *>(list), plane_counts[i])) return plane_counts[i];
  // Also given when the list has no 1-plane resolution.
  return 1;
}

int cicon_remove_planes(CICONBLK *icon, int n) {
  if (!icon) return 0;
  // Walks the pointers that lead to each resolution, so the head is unlinked the same way as a
  // later one.
  for (CICON **link = &icon->mainlist; *link; link = &(*link)->next_res) {
    CICON *res = *link;
    if (res->num_planes != n) continue;
    *link = res->next_res;
    // The free call takes a chain; with the link still set, the resolutions after this one would
    // go too.
    res->next_res = nullptr;
    obspec_free_cicon_chain(res);
    return 1;
  }
  return 0;
}

CICON *cicon_convert_planes(CICONBLK *icon, int n, int width, int height, int colour) {
  if (!icon || n <= 0) return nullptr;
  int64_t plane = icon_plane_bytes(icon);
  CICON *source = cicon_best_planes(icon, n);
  // Reached when all resolutions have more than n planes, such as n = 2 with only 4 present.
  if (!source) source = cicon_best_planes(icon, 8);
  // Without a resolution the icon part stands for one plane without a selected image.
  CICON part = {1, icon->monoblk.ib_pdata, icon->monoblk.ib_pmask, nullptr, nullptr, nullptr};
  if (!source) source = &part;
  if (source->num_planes == n) {
    CICON *copy = obspec_copy_cicon(source, static_cast<long>(plane));
    if (copy) copy->next_res = nullptr;
    return copy;
  }
  // Selected images are carried over only as a pair of data and mask.
  bool selected = source->sel_data && source->sel_mask;
  CICON *made = obspec_new_cicon(static_cast<long>(plane), n, selected ? 1 : 0);
  if (!made) return nullptr;
  // New bitmaps come uncleared; the bits beyond the width stay 0.
  auto convert = [&](uint8_t *to, const uint8_t *from) {
    if (!to) return;
    std::memset(to, 0, static_cast<size_t>(plane * n));
    if (from) img_convert_planes(to, from, n, source->num_planes, width, height, colour);
  };
  auto copy_mask = [&](uint8_t *to, const uint8_t *from) {
    if (!to || plane <= 0) return;
    if (from)
      std::memcpy(to, from, static_cast<size_t>(plane));
    else
      std::memset(to, 0, static_cast<size_t>(plane));
  };
  convert(made->col_data, source->col_data);
  copy_mask(made->col_mask, source->col_mask);
  if (selected) {
    convert(made->sel_data, source->sel_data);
    copy_mask(made->sel_mask, source->sel_mask);
  }
  return made;
}

int cicon_add_mono(CICONBLK *icon) {
  if (!icon) return 0;
  int64_t plane = icon_plane_bytes(icon);
  // Rows of whole words: a 20-pixel icon has rows of 4 bytes.
  CICON *mono = obspec_new_cicon(static_cast<long>(plane), 1, 0);
  if (!mono) return 0;
  if (plane > 0) {
    if (icon->monoblk.ib_pdata)
      std::memcpy(mono->col_data, icon->monoblk.ib_pdata, static_cast<size_t>(plane));
    else
      std::memset(mono->col_data, 0, static_cast<size_t>(plane));
    if (icon->monoblk.ib_pmask)
      std::memcpy(mono->col_mask, icon->monoblk.ib_pmask, static_cast<size_t>(plane));
    else
      std::memset(mono->col_mask, 0, static_cast<size_t>(plane));
  }
  mono->next_res = icon->mainlist;
  icon->mainlist = mono;
  return 1;
}

int cicon_mono_is_icon_part(const CICONBLK *icon) {
  const CICON *mono = icon ? cicon_find_planes(icon->mainlist, 1) : nullptr;
  // The icon part has no place for a selected image, so removing the resolution would lose it.
  if (!mono || mono->sel_data) return 0;
  int64_t plane = icon_plane_bytes(icon);
  return same_block(mono->col_data, icon->monoblk.ib_pdata, plane) &&
         same_block(mono->col_mask, icon->monoblk.ib_pmask, plane);
}
