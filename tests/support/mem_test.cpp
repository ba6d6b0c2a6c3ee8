// Memory: the failure hook and the standard report of exhaustion.
#include "support/mem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "support/log.h"

namespace {

int32_t hook_size = 0;
int32_t hook_user = 0;
int hook_calls = 0;

void recording_hook(int32_t size, int32_t user) {
  hook_size = size;
  hook_user = user;
  hook_calls++;
}

class MemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    hook_calls = 0;
    previous_ = mem_set_fail_hook(recording_hook, 77);
  }
  void TearDown() override { mem_set_fail_hook(previous_, 0); }
  MEM_FAIL_HOOK previous_ = nullptr;
};

TEST_F(MemTest, SetterReturnsThePreviousHook) {
  EXPECT_EQ(mem_set_fail_hook(nullptr, 0), recording_hook);
  EXPECT_EQ(mem_set_fail_hook(recording_hook, 77), nullptr);
}

TEST_F(MemTest, ZeroSizeIsNoFailure) {
  void *block = mem_alloc(0);
  mem_free(block);
  block = mem_calloc(0);
  mem_free(block);
  EXPECT_EQ(hook_calls, 0) << "an allocation of 0 bytes is never reported";
}

TEST_F(MemTest, NegativeSizeIsRefusedAndReportedThroughTheHook) {
  EXPECT_EQ(mem_alloc(-16), nullptr);
  EXPECT_EQ(hook_calls, 1);
  EXPECT_EQ(hook_size, -16);
  EXPECT_EQ(hook_user, 77) << "the hook gets its user word";
  EXPECT_EQ(mem_calloc(-1), nullptr);
  EXPECT_EQ(hook_calls, 2);
}

TEST_F(MemTest, CallocClearsTheBlock) {
  unsigned char *block = static_cast<unsigned char *>(mem_calloc(64));
  ASSERT_NE(block, nullptr);
  for (int i = 0; i < 64; i++) ASSERT_EQ(block[i], 0) << "byte " << i;
  mem_free(block);
  mem_free(nullptr);
  EXPECT_EQ(mem_available(), 2147483647);
}

// Blocks of every size, small and large, many at once: each is aligned as the C library
// aligns its blocks, holds its bytes apart from every other block, and a block given back is
// handed out again, cleared when it comes from mem_calloc.
TEST_F(MemTest, BlocksOfEverySizeKeepTheirBytesApart) {
  struct Block {
    unsigned char *p;
    int size;
    unsigned char fill;
  };
  std::vector<Block> blocks;
  for (int round = 0; round < 3; round++)
    for (int size = 0; size <= 600; size += (size < 300 ? 1 : 37)) {
      auto *p = static_cast<unsigned char *>(round == 1 ? mem_calloc(size) : mem_alloc(size));
      ASSERT_NE(p, nullptr) << size;
      EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % alignof(std::max_align_t), 0u) << size;
      if (round == 1)
        for (int i = 0; i < size; i++) ASSERT_EQ(p[i], 0) << size;
      unsigned char fill = static_cast<unsigned char>(size * 7 + round);
      std::memset(p, fill, static_cast<size_t>(size));
      blocks.push_back({p, size, fill});
    }
  // Every other block back, and new ones in their places: the others are untouched.
  for (size_t i = 0; i < blocks.size(); i += 2) mem_free(blocks[i].p);
  for (size_t i = 0; i < blocks.size(); i += 2) {
    blocks[i].p = static_cast<unsigned char *>(mem_calloc(blocks[i].size));
    ASSERT_NE(blocks[i].p, nullptr);
    for (int k = 0; k < blocks[i].size; k++) ASSERT_EQ(blocks[i].p[k], 0) << "a reused block is cleared";
    std::memset(blocks[i].p, 0xEE, static_cast<size_t>(blocks[i].size));
  }
  for (size_t i = 1; i < blocks.size(); i += 2)
    for (int k = 0; k < blocks[i].size; k++) ASSERT_EQ(blocks[i].p[k], blocks[i].fill) << blocks[i].size;
  for (const Block &b : blocks) mem_free(b.p);
  // Many small blocks at once, more than one slab and region of them.
  std::vector<void *> many;
  for (int i = 0; i < 200000; i++) many.push_back(mem_alloc(24 + i % 100));
  for (void *p : many) ASSERT_NE(p, nullptr);
  std::vector<void *> sorted = many;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end()) << "no block is handed out twice";
  for (void *p : many) mem_free(p);
  EXPECT_EQ(hook_calls, 0);
}

TEST(MemFail, WithoutHookLogsAFatalLine) {
  MEM_FAIL_HOOK previous = mem_set_fail_hook(nullptr, 0);
  testing::internal::CaptureStdout();
  mem_fail(1234);
  std::string out = testing::internal::GetCapturedStdout();
  mem_set_fail_hook(previous, 0);
  EXPECT_NE(out.find("-FATAL: not enough memory for 1234 bytes\n"), std::string::npos) << out;
}

TEST(MemFail, WithHookNothingIsLogged) {
  MEM_FAIL_HOOK previous = mem_set_fail_hook(recording_hook, 0);
  testing::internal::CaptureStdout();
  mem_fail(99);
  std::string out = testing::internal::GetCapturedStdout();
  mem_set_fail_hook(previous, 0);
  EXPECT_EQ(out, "");
}

}  // namespace
