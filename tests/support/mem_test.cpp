// Memory: the failure hook and the standard report of exhaustion.
#include "support/mem.h"

#include <gtest/gtest.h>

#include <string>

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
