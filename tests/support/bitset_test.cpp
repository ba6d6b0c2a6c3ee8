// Bit sets of object numbers 0 to 1023.
#include "support/bitset.h"

#include <gtest/gtest.h>

// Fills, combines and compares sets on the stack, checking membership through bset_test and size
// through bset_count. Every set is cleared or copied into before it is read. The two-set
// operations store their result in the first argument, so they run on a scratch copy.
TEST(BitSet, SetsTestsAndClearsAcrossWordEdges) {
  BITSET1024 set;
  bset_clear(&set);
  const int numbers[] = {0, 31, 32, 63, 500, 1023};
  for (int n : numbers) bset_set(&set, n);
  for (int n = 0; n < 1024; ++n) {
    bool member = false;
    for (int m : numbers) member = member || m == n;
    ASSERT_EQ(bset_test(&set, n), member ? 1 : 0) << "number " << n;
  }
  EXPECT_EQ(bset_count(&set), 6);
  bset_clear_bit(&set, 32);
  bset_clear_bit(&set, 33);
  EXPECT_EQ(bset_test(&set, 32), 0);
  EXPECT_EQ(bset_test(&set, 31), 1);
  EXPECT_EQ(bset_count(&set), 5);
}

TEST(BitSet, NumbersOutsideTheRangeChangeNothing) {
  BITSET1024 set, before;
  bset_clear(&set);
  bset_set(&set, 7);
  bset_copy(&before, &set);
  for (int n : {1024, -1, -1024, 40000}) {
    bset_set(&set, n);
    EXPECT_EQ(bset_equal(&set, &before), 1) << "set " << n;
    EXPECT_EQ(bset_test(&set, n), 0) << "test " << n;
  }
  // With only 7 in the set, a clear that wrapped 1024 to 0 or -1 to 1023 would go unseen.
  // Inverting first makes both of them members, so such a clear would show.
  bset_not(&set);
  bset_copy(&before, &set);
  bset_clear_bit(&set, 1024);
  bset_clear_bit(&set, -1);
  EXPECT_EQ(bset_equal(&set, &before), 1);
}

TEST(BitSet, WholeSetOperations) {
  BITSET1024 a, b, work;
  bset_clear(&a);
  bset_clear(&b);
  EXPECT_EQ(bset_equal(&a, nullptr), 1) << "an empty set equals the null set";
  bset_not(&a);
  EXPECT_EQ(bset_count(&a), 1024);
  EXPECT_EQ(bset_equal(&a, nullptr), 0);

  bset_clear(&a);
  for (int n : {1, 2, 100}) bset_set(&a, n);
  for (int n : {2, 3, 1000}) bset_set(&b, n);

  // From {1, 2, 100} and {2, 3, 1000}, "and" leaves {2}, "or" gives five members, and "xor" drops
  // the shared 2 and leaves four.
  bset_copy(&work, &a);
  bset_and(&work, &b);
  EXPECT_EQ(bset_count(&work), 1);
  EXPECT_EQ(bset_test(&work, 2), 1);

  bset_copy(&work, &a);
  bset_or(&work, &b);
  EXPECT_EQ(bset_count(&work), 5);

  bset_copy(&work, &a);
  bset_xor(&work, &b);
  EXPECT_EQ(bset_count(&work), 4);
  EXPECT_EQ(bset_test(&work, 2), 0);
  EXPECT_EQ(bset_test(&work, 1000), 1);

  bset_copy(&work, &a);
  EXPECT_EQ(bset_equal(&work, &a), 1);
  EXPECT_EQ(bset_equal(&work, &b), 0);
}
