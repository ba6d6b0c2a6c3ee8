// Sorting of fixed-size records in place.
#include "support/sort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

namespace {

// Sorts arrays with arr_sort and checks that the outcome is ordered and still holds the same
// records. A record carries its key, its starting index and padding filled from that index, so a
// lost, doubled or half-moved record shows. The comparison functions count their calls in
// compares, which some tests set to 0 and read afterwards to see how much work was done.
struct Record {
  int32_t key;
  int32_t serial;
  char padding[16];
};

long compares;

// Compares instead of subtracting, because the result has 16 bits: 65536 - 0 would be cut to 0 and
// read as equal.
int16_t by_key(const void *a, const void *b) {
  ++compares;
  int32_t x = static_cast<const Record *>(a)->key;
  int32_t y = static_cast<const Record *>(b)->key;
  return static_cast<int16_t>(x < y ? -1 : x > y ? 1 : 0);
}

int16_t bytes_compare(const void *a, const void *b) {
  ++compares;
  return static_cast<int16_t>(*static_cast<const unsigned char *>(a) - *static_cast<const unsigned char *>(b));
}

std::vector<Record> records(const std::vector<int32_t> &keys) {
  std::vector<Record> out;
  for (size_t i = 0; i < keys.size(); ++i) {
    Record r{};
    r.key = keys[i];
    r.serial = static_cast<int32_t>(i);
    memset(r.padding, static_cast<int>(i), sizeof r.padding);
    out.push_back(r);
  }
  return out;
}

void expect_sorted_permutation(const std::vector<int32_t> &keys, const char *what) {
  std::vector<Record> data = records(keys);
  arr_sort(data.data(), static_cast<int32_t>(data.size()), sizeof(Record), by_key);
  std::vector<int32_t> expected = keys;
  std::sort(expected.begin(), expected.end());
  std::vector<bool> seen(keys.size());
  for (size_t i = 0; i < data.size(); ++i) {
    ASSERT_EQ(data[i].key, expected[i]) << what << ", " << keys.size() << " keys, index " << i;
    auto serial = static_cast<size_t>(data[i].serial);
    ASSERT_LT(serial, keys.size());
    ASSERT_FALSE(seen[serial]) << what << ": record " << serial << " twice";
    seen[serial] = true;
    ASSERT_EQ(data[i].key, keys[serial]) << what << ": record torn apart";
    // Tests the last byte of the record, which a swap ending short would miss; the cast keeps the
    // low byte, as memset did, so index 300 gives 44.
    ASSERT_EQ(data[i].padding[15], static_cast<char>(serial)) << what << ": record torn";
  }
}

}  // namespace

TEST(ArrSort, SortsRandomArraysOfEverySmallSize) {
  std::mt19937 random(1234);
  for (int n = 0; n <= 40; ++n) {
    // A spread of 2 gives many equal keys, 1000 mostly different ones.
    for (int spread : {2, 5, 1000}) {
      for (int round = 0; round < 20; ++round) {
        std::vector<int32_t> keys(n);
        for (int32_t &k : keys) k = static_cast<int32_t>(random() % spread);
        expect_sorted_permutation(keys, "random");
      }
    }
  }
}

TEST(ArrSort, SortsOrderedReversedAndLargeArrays) {
  std::vector<int32_t> up(20000), down(20000), saw(20000), organ(20001);
  for (int i = 0; i < 20000; ++i) {
    up[i] = i;
    down[i] = 20000 - i;
    saw[i] = i % 37;
    organ[i] = i < 10000 ? i : 20000 - i;
  }
  // Replaces the closing 0, so that the falling half does not end on its lowest value.
  organ[20000] = 5;
  expect_sorted_permutation(up, "ascending");
  expect_sorted_permutation(down, "descending");
  expect_sorted_permutation(saw, "saw tooth");
  expect_sorted_permutation(organ, "organ pipe");
  std::mt19937 random(99);
  std::vector<int32_t> many(100000);
  for (int32_t &k : many) k = static_cast<int32_t>(random());
  expect_sorted_permutation(many, "large random");
}

TEST(ArrSort, SortsSingleBytes) {
  unsigned char text[] = "the quick brown fox jumps over the lazy dog";
  size_t n = strlen(reinterpret_cast<char *>(text));
  arr_sort(text, static_cast<int32_t>(n), 1, bytes_compare);
  EXPECT_TRUE(std::is_sorted(text, text + n)) << reinterpret_cast<char *>(text);
  EXPECT_EQ(text[n], 0) << "the terminator lies outside the count";
}

TEST(ArrSort, TouchesNothingForTooFewElementsOrSizeZero) {
  std::vector<Record> data = records({3, 1, 2});
  compares = 0;
  arr_sort(data.data(), 1, sizeof(Record), by_key);
  arr_sort(data.data(), 0, sizeof(Record), by_key);
  arr_sort(data.data(), -5, sizeof(Record), by_key);
  arr_sort(data.data(), 3, 0, by_key);
  // The comparison was not called at all, so counts of 1, 0 and -5 and a size of 0 end the sort
  // before elements are compared.
  EXPECT_EQ(compares, 0);
  EXPECT_EQ(data[0].key, 3);
  EXPECT_EQ(data[1].key, 1);
}

// Covers two elements; nothing here promises that longer arrays keep equal elements in order.
TEST(ArrSort, LeavesTwoEqualElementsInPlace) {
  std::vector<Record> data = records({4, 4});
  arr_sort(data.data(), 2, sizeof(Record), by_key);
  EXPECT_EQ(data[0].serial, 0);
  EXPECT_EQ(data[1].serial, 1);
}

TEST(ArrSort, EqualElementsTakeOnePartitionPass) {
  for (int n : {3, 4, 10, 1000}) {
    std::vector<Record> data = records(std::vector<int32_t>(n, 9));
    // Reset for each length; the limit below grows with n, 1003 for 1000 elements, which leaves no
    // room for a second full pass.
    compares = 0;
    arr_sort(data.data(), n, sizeof(Record), by_key);
    // Three compares for the median, one per element in the pass, one after it.
    EXPECT_LE(compares, n + 3) << n << " equal elements";
  }
}
