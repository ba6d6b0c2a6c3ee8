// Bit sets of object numbers 0 to 1023: the selection sets of the desktop, the document and
// directory windows and the editors. Embedded by value; a set owns nothing.
#pragma once

#include <cstdint>

struct BITSET1024 {
  uint32_t words[32];  // number n is bit n % 32 of word n / 32
};

void bset_copy(BITSET1024 *dst, const BITSET1024 *src);
void bset_clear(BITSET1024 *set);
void bset_not(BITSET1024 *set);
void bset_and(BITSET1024 *dst, const BITSET1024 *src);
void bset_or(BITSET1024 *dst, const BITSET1024 *src);
void bset_xor(BITSET1024 *dst, const BITSET1024 *src);

// n is taken as an unsigned 16-bit number; numbers above 1023 (so also negative ones) are
// ignored by the setters and never in a set.
void bset_set(BITSET1024 *set, int n);
void bset_clear_bit(BITSET1024 *set, int n);
int bset_test(const BITSET1024 *set, int n);

// A null b counts as the empty set.
int bset_equal(const BITSET1024 *a, const BITSET1024 *b);
int16_t bset_count(const BITSET1024 *set);
