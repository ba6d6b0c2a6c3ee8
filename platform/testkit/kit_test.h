// The gtest fixture of the test kit: every test starts on a fresh layer, a kit failure is a
// test failure, and the screen of a failed test is written as a PNG file.
#pragma once

#include <gtest/gtest.h>

#include <iostream>
#include <string>

#include "platform/testkit/kit.h"
#include "platform/testkit/kit_screen.h"
#include "platform/testkit/kit_trace.h"

class KitTest : public ::testing::Test {
 protected:
  static std::string test_name() {
    const ::testing::TestInfo *info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    for (char &c : name)
      if (c == '/') c = '_';
    return name;
  }
  void SetUp() override {
    kit_start(nullptr, test_name());
    kit_set_failure_reporter([](const std::string &text) { ADD_FAILURE() << text; });
  }
  void TearDown() override {
    if (HasFailure()) {
      std::string path = kit_write_screen_png(test_name());
      if (!path.empty()) std::cerr << "the screen of the failed test: " << path << "\n";
    }
    kit_stop();
  }
};
