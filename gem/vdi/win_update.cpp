// The wind_update count.
#include "gem/vdi/win_update.h"

#include <cstdint>

namespace {
// Keeps one process-wide nesting count that paired calls raise and lower; a reset hands back the
// old value, which a set can restore.
int16_t update_count = 0;
}  // namespace

void win_update_begin(void) { update_count++; }
void win_update_end(void) { update_count--; }
int win_update_reset(void) {
  int count = update_count;
  update_count = 0;
  return count;
}
void win_update_set(int count) { update_count = (int16_t)count; }
int win_update_count(void) { return update_count; }
