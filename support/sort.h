// Sorting of arrays of fixed-size records in place, for the directory and list windows.
#pragma once

#include <cstdint>

// Negative: first before second; 0: equal; positive: first after second.
typedef int16_t (*SORT_COMPARE)(const void *first, const void *second);

// Sorts count elements of size bytes; nothing happens for fewer than 2 or a size of 0.
// The sort is not stable.
void arr_sort(void *base, int32_t count, int32_t size, SORT_COMPARE compare);
