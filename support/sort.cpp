// Sorting: a quicksort with a median-of-three pivot and a three-way partition, so that runs of
// equal records (common in directory listings sorted by type or date) are never sorted again.
#include "support/sort.h"

#include <cstddef>

namespace {

void swap_elements(char *a, char *b, size_t size) {
  if (a == b) return;
  for (size_t k = 0; k < size; ++k) {
    char t = a[k];
    a[k] = b[k];
    b[k] = t;
  }
}

void sort_run(char *first, size_t count, size_t size, SORT_COMPARE compare) {
  while (count > 2) {
    char *mid = first + (count / 2) * size;
    char *last = first + (count - 1) * size;
    if (compare(mid, last) > 0) swap_elements(mid, last, size);
    if (compare(mid, first) > 0)
      swap_elements(first, mid, size);
    else if (compare(first, last) > 0)
      swap_elements(first, last, size);
    // The first element is now the pivot, the median of the three.
    if (count == 3) {
      swap_elements(first, mid, size);
      return;
    }

    char *pivot = first;
    char *equal_end = first + size;
    char *i = first + size;
    char *j = last;
    for (;;) {
      int c = compare(i, pivot);
      if (c > 0) {
        while (i < j && compare(pivot, j) < 0) j -= size;
        if (i >= j) break;
        int d = compare(pivot, j);
        swap_elements(i, j, size);
        if (d > 0) {
          i += size;
          j -= size;
        }
        if (i < j) continue;
        break;
      }
      if (c == 0) {
        swap_elements(equal_end, i, size);
        equal_end += size;
      }
      if (i < j) {
        i += size;
        continue;
      }
      break;
    }
    if (compare(i, pivot) <= 0) i += size;

    // Move the run equal to the pivot from the front to just below the upper part.
    char *forward = first;
    char *backward = i - size;
    while (forward < equal_end && backward >= equal_end) {
      swap_elements(forward, backward, size);
      forward += size;
      backward -= size;
    }

    size_t lower = static_cast<size_t>(i - equal_end) / size;
    size_t upper = count - static_cast<size_t>(i - first) / size;
    // Recursing into the smaller part keeps the depth logarithmic.
    if (lower <= upper) {
      sort_run(first, lower, size, compare);
      first = i;
      count = upper;
    } else {
      sort_run(i, upper, size, compare);
      count = lower;
    }
  }
  if (count == 2 && compare(first, first + size) > 0) swap_elements(first, first + size, size);
}

}  // namespace

void arr_sort(void *base, int32_t count, int32_t size, SORT_COMPARE compare) {
  if (count < 2 || size <= 0 || !base || !compare) return;
  sort_run(static_cast<char *>(base), static_cast<size_t>(count), static_cast<size_t>(size), compare);
}
