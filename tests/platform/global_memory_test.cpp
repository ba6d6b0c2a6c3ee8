// Global memory blocks: counted locks, growing with the bytes kept, and the refusals that keep
// a locked, freed or clipboard-owned block from being pulled from under its user.
#include "platform/global_memory.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/handle.h"

namespace {

// Takes memory blocks through their life: allocate, lock for a pointer, unlock, resize, then free
// or hand to the clipboard. Some results read backwards: free gives null on success and the handle
// itself on refusal, and unlock gives false both when the last lock goes and when there was none,
// with the last error telling the two apart.
TEST(GlobalMemory, LocksCountAndUnlockTellsWhenTheLastIsGone) {
  PF_HGLOBAL block = pf_global_alloc(PF_GHND, 16);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(pf_global_size(block), 16u);
  unsigned char *bytes = (unsigned char *)pf_global_lock(block);
  ASSERT_NE(bytes, nullptr);
  for (int i = 0; i < 16; i++) EXPECT_EQ(bytes[i], 0) << "GMEM_ZEROINIT clears byte " << i;
  EXPECT_EQ(pf_global_lock(block), bytes) << "a second lock gives the same bytes";
  EXPECT_TRUE(pf_global_unlock(block)) << "one lock remains";
  EXPECT_FALSE(pf_global_unlock(block));
  EXPECT_EQ(pf_get_last_error(), 0u);
  EXPECT_FALSE(pf_global_unlock(block));
  EXPECT_EQ(pf_get_last_error(), (uint32_t)PF_ERROR_NOT_LOCKED);
  EXPECT_EQ(pf_global_free(block), nullptr);
}

TEST(GlobalMemory, GrowingKeepsTheBytesAndZeroesTheNewOnes) {
  PF_HGLOBAL block = pf_global_alloc(PF_GMEM_MOVEABLE, 4);
  std::memcpy(pf_global_lock(block), "abcd", 4);
  // The refusal leaves the block as it was, still four bytes long, so the same handle can be
  // resized after the unlock.
  EXPECT_EQ(pf_global_re_alloc(block, 4000, PF_GMEM_MOVEABLE), nullptr) << "a locked block is not moved";
  pf_global_unlock(block);
  // The handle survives the move but the old pointer need not, which is why the bytes are locked
  // afresh below.
  ASSERT_EQ(pf_global_re_alloc(block, 4000, PF_GMEM_MOVEABLE | PF_GMEM_ZEROINIT), block);
  EXPECT_EQ(pf_global_size(block), 4000u);
  const char *bytes = (const char *)pf_global_lock(block);
  EXPECT_EQ(std::memcmp(bytes, "abcd", 4), 0);
  // Offset 3999 is the last byte of the grown block, so zeroing has to reach the very end.
  EXPECT_EQ(bytes[3999], 0);
  pf_global_unlock(block);
  ASSERT_EQ(pf_global_re_alloc(block, 2, PF_GMEM_MOVEABLE), block);
  EXPECT_EQ(pf_global_size(block), 2u);
  pf_global_free(block);
}

TEST(GlobalMemory, RefusesStaleHugeAndClipboardOwnedBlocks) {
  // A baseline instead of zero, so handles left by other tests do not matter. The count must
  // return to it after the refused calls as well.
  int before = pf_handle_count(PF_KIND_GLOBAL);
  PF_HGLOBAL freed = pf_global_alloc(PF_GMEM_MOVEABLE, 8);
  ASSERT_EQ(pf_global_free(freed), nullptr);
  EXPECT_EQ(pf_global_lock(freed), nullptr);
  EXPECT_EQ(pf_global_size(freed), 0u);
  EXPECT_EQ(pf_global_free(freed), freed) << "a second free is refused";
  EXPECT_EQ(pf_global_re_alloc(freed, 8, 0), nullptr);

  // One byte over the limit is enough to be refused.
  EXPECT_EQ(pf_global_alloc(PF_GMEM_MOVEABLE, PF_GLOBAL_MAX_BYTES + 1), nullptr);
  EXPECT_EQ(pf_get_last_error(), (uint32_t)PF_ERROR_NOT_ENOUGH_MEMORY);

  PF_HGLOBAL given = pf_global_alloc(PF_GMEM_MOVEABLE, 8);
  ASSERT_TRUE(pf_global_give_to_clipboard(given));
  EXPECT_FALSE(pf_global_give_to_clipboard(given)) << "one block cannot be given twice";
  EXPECT_EQ(pf_global_free(given), given) << "the old owner may no longer free it";
  EXPECT_EQ(pf_get_last_error(), (uint32_t)PF_ERROR_ACCESS_DENIED);
  EXPECT_EQ(pf_global_re_alloc(given, 16, PF_GMEM_MOVEABLE), nullptr);
  EXPECT_NE(pf_global_lock(given), nullptr) << "but may read it";
  pf_global_unlock(given);
  // Ordinary free is refused once the clipboard owns the block, so this call is the one that
  // releases it.
  EXPECT_TRUE(pf_global_free_owned(given));
  EXPECT_EQ(pf_handle_count(PF_KIND_GLOBAL), before);
}

TEST(GlobalMemory, AnEmptyBlockStillLocks) {
  PF_HGLOBAL block = pf_global_alloc(PF_GMEM_MOVEABLE, 0);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(pf_global_size(block), 0u);
  // A zero-size block must still give a non-null pointer, so that null from a lock keeps meaning
  // failure.
  EXPECT_NE(pf_global_lock(block), nullptr);
  pf_global_unlock(block);
  pf_global_free(block);
}

}  // namespace
