// Bit sets of object numbers 0 to 1023, worked on word by word.
#include "support/bitset.h"

namespace {

// Keeps membership as one bit per number and combines whole sets in place: the copying and
// combining functions write into their first argument, going through all 32 words. The functions
// for a single number narrow it to 16 bits and check it against LIMIT before they index a word.
constexpr int WORDS = 32;
constexpr unsigned LIMIT = 1024;

}  // namespace

void bset_copy(BITSET1024 *dst, const BITSET1024 *src) {
  for (int i = 0; i < WORDS; ++i) dst->words[i] = src->words[i];
}

void bset_clear(BITSET1024 *set) {
  for (int i = 0; i < WORDS; ++i) set->words[i] = 0;
}

void bset_not(BITSET1024 *set) {
  for (int i = 0; i < WORDS; ++i) set->words[i] = ~set->words[i];
}

void bset_and(BITSET1024 *dst, const BITSET1024 *src) {
  for (int i = 0; i < WORDS; ++i) dst->words[i] &= src->words[i];
}

void bset_or(BITSET1024 *dst, const BITSET1024 *src) {
  for (int i = 0; i < WORDS; ++i) dst->words[i] |= src->words[i];
}

void bset_xor(BITSET1024 *dst, const BITSET1024 *src) {
  for (int i = 0; i < WORDS; ++i) dst->words[i] ^= src->words[i];
}

void bset_set(BITSET1024 *set, int n) {
  // The cast makes a negative number large, so -1 becomes 65535 and is ignored below; 65536 wraps
  // to 0 and counts as number 0.
  auto number = static_cast<uint16_t>(n);
  if (number < LIMIT) set->words[number / 32] |= 1u << (number % 32);
}

void bset_clear_bit(BITSET1024 *set, int n) {
  auto number = static_cast<uint16_t>(n);
  if (number < LIMIT) set->words[number / 32] &= ~(1u << (number % 32));
}

int bset_test(const BITSET1024 *set, int n) {
  auto number = static_cast<uint16_t>(n);
  if (number >= LIMIT) return 0;
  return (set->words[number / 32] >> (number % 32)) & 1u;
}

int bset_equal(const BITSET1024 *a, const BITSET1024 *b) {
  for (int i = 0; i < WORDS; ++i) {
    if (a->words[i] != (b ? b->words[i] : 0u)) return 0;
  }
  return 1;
}

int16_t bset_count(const BITSET1024 *set) {
  int count = 0;
  for (int i = 0; i < WORDS; ++i) {
    // word & (word - 1) drops the lowest set bit, so the loop runs once per member: binary 1100,
    // 1000, 0 counts 2.
    for (uint32_t word = set->words[i]; word; word &= word - 1) ++count;
  }
  return static_cast<int16_t>(count);
}
