// Exit list: each clean-up once, newest first, and new registrations during a run wait.
#include "support/exit_list.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Drives the exit list with callbacks that append one letter each to calls, so the order and
// number of runs read as a string such as "BA". Records can outlast a test, so SetUp first runs
// the list and only then clears calls, as leftover callbacks would write letters too.
std::string calls;

void callback_a() { calls += 'A'; }
void callback_b() { calls += 'B'; }
void callback_c() { calls += 'C'; }
void registers_c() {
  calls += 'R';
  exit_list_add(callback_c);
}

class ExitListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    exit_list_run();  // start from an empty list
    calls.clear();
  }
};

TEST_F(ExitListTest, RunsNewestFirst) {
  exit_list_add(callback_a);
  exit_list_add(callback_b);
  exit_list_run();
  EXPECT_EQ(calls, "BA");
}

TEST_F(ExitListTest, ADuplicateIsRegisteredOnce) {
  EXIT_RECORD *first = exit_list_add(callback_a);
  EXIT_RECORD *second = exit_list_add(callback_a);
  EXPECT_EQ(first, second) << "the existing record comes back";
  exit_list_run();
  EXPECT_EQ(calls, "A");
}

TEST_F(ExitListTest, RunEmptiesTheList) {
  exit_list_add(callback_a);
  exit_list_run();
  exit_list_run();
  EXPECT_EQ(calls, "A");
}

TEST_F(ExitListTest, ACallbackRegisteredDuringTheRunWaitsForTheNextRun) {
  // The first run gives only R although callback_c joins the list meanwhile; the second adds C and
  // no second R.
  exit_list_add(registers_c);
  exit_list_run();
  EXPECT_EQ(calls, "R");
  exit_list_run();
  EXPECT_EQ(calls, "RC");
}

}  // namespace
