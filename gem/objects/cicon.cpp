// Choosing a colour icon's resolution.
#include "gem/objects/cicon.h"

CICON *cicon_best_planes(const CICONBLK *icon, int n) {
  if (!icon) return nullptr;
  CICON *best = nullptr;
  for (CICON *res = icon->mainlist; res; res = res->next_res)
    if (res->num_planes >= 1 && res->num_planes <= n && (!best || res->num_planes > best->num_planes)) best = res;
  return best;
}

CICON *cicon_find_planes(CICON *first, int n) {
  for (CICON *res = first; res; res = res->next_res)
    if (res->num_planes == n) return res;
  return nullptr;
}
