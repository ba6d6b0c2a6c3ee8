// Log: line format, running numbers, DEBUG only in master mode, markers, tag width.
#include "support/log.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Captures standard output around log calls, cuts it into lines and compares tag, running number,
// level name and text. The log keeps one counter for the whole process that carries on from test
// to test, so the first test needs to run before other messages, and later ones work out the
// numbers they expect from a line printed in the same test. The fixture puts master mode and the
// tag into a known state before a test and restores both afterwards.
std::vector<std::string> lines_of(const std::string &out) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < out.size()) {
    size_t end = out.find('\n', start);
    // A last piece without a line feed still counts as a line, and a line feed at the very end
    // adds no empty one.
    if (end == std::string::npos) end = out.size();
    lines.push_back(out.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// The running number of a line "%-8.8s-%d-...".
int number_of(const std::string &line) { return std::atoi(line.c_str() + 9); }

class LogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_master_ = master_mode;
    master_mode = 0;
    saved_tag_ = log_set_tag("Varn");
  }
  void TearDown() override {
    master_mode = saved_master_;
    log_set_tag(saved_tag_);
  }
  int saved_master_ = 0;
  const char *saved_tag_ = nullptr;
};

// First in this file, so that it also sees a fresh counter when the whole program runs.
TEST_F(LogTest, FirstMessageAfterStartIsNumberOne) {
  testing::internal::CaptureStdout();
  log_start();
  log_printf(LOG_INFO, "first");
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out, "Varn    -1-INFO : first\n");
}

TEST_F(LogTest, PrintsTagNumberLevelAndText) {
  testing::internal::CaptureStdout();
  EXPECT_EQ(log_printf(LOG_INFO, "value %d", 42), 1);
  EXPECT_EQ(log_printf(LOG_TRACE, "t"), 1);
  EXPECT_EQ(log_printf(LOG_ERROR, "e"), 1);
  std::vector<std::string> lines = lines_of(testing::internal::GetCapturedStdout());
  ASSERT_EQ(lines.size(), 3u);
  int n = number_of(lines[0]);
  EXPECT_EQ(lines[0], "Varn    -" + std::to_string(n) + "-INFO : value 42");
  EXPECT_EQ(lines[1], "Varn    -" + std::to_string(n + 1) + "-TRACE: t");
  EXPECT_EQ(lines[2], "Varn    -" + std::to_string(n + 2) + "-ERROR: e");
}

TEST_F(LogTest, DebugOutsideMasterModeUsesNoNumber) {
  testing::internal::CaptureStdout();
  log_printf(LOG_INFO, "before");
  // 0 tells that nothing was printed; the number of the next line shows that the counter did not
  // move either.
  EXPECT_EQ(log_printf(LOG_DEBUG, "hidden"), 0);
  log_printf(LOG_INFO, "after");
  master_mode = 1;
  log_printf(LOG_DEBUG, "shown");
  std::vector<std::string> lines = lines_of(testing::internal::GetCapturedStdout());
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(number_of(lines[1]), number_of(lines[0]) + 1) << lines[1];
  EXPECT_NE(lines[2].find("-DEBUG: shown"), std::string::npos) << lines[2];
}

TEST_F(LogTest, MarkersPrintNothingAndUseNoNumber) {
  testing::internal::CaptureStdout();
  log_printf(LOG_INFO, "one");
  log_end();
  // A marker returns 1 although it prints nothing, so the return value does not prove that a line
  // came out.
  EXPECT_EQ(log_printf(LOG_START, " "), 1);
  log_printf(LOG_INFO, "two");
  std::vector<std::string> lines = lines_of(testing::internal::GetCapturedStdout());
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(number_of(lines[1]), number_of(lines[0]) + 1);
}

TEST_F(LogTest, LevelsAboveDebugAreNamedFatal) {
  testing::internal::CaptureStdout();
  log_printf(7, "odd");
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("-FATAL: odd"), std::string::npos) << out;
}

TEST_F(LogTest, TagIsCutOrPaddedToEightCharacters) {
  struct TagCase {
    const char *tag;
    const char *prefix;
  };
  const TagCase cases[] = {{"skarvel", "skarvel -"}, {"averylongtag", "averylon-"}, {"", "        -"}};
  for (const TagCase &c : cases) {
    log_set_tag(c.tag);
    testing::internal::CaptureStdout();
    log_printf(LOG_INFO, "x");
    std::string out = testing::internal::GetCapturedStdout();
    // rfind with start 0 can match at index 0 alone, so this tests for a prefix without searching
    // further into the line.
    EXPECT_EQ(out.rfind(c.prefix, 0), 0u) << "tag '" << c.tag << "' gave " << out;
  }
}

TEST_F(LogTest, EmitUsesTheTagItIsGiven) {
  testing::internal::CaptureStdout();
  EXPECT_EQ(log_emit(LOG_INFO, "other", "text"), 1);
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out.rfind("other   -", 0), 0u) << out;
}

TEST_F(LogTest, ALongMessageIsCutInsideTheBuffers) {
  std::string big(5000, 'x');
  testing::internal::CaptureStdout();
  log_printf(LOG_INFO, "%s", big.c_str());
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_LT(out.size(), 600u);
  ASSERT_FALSE(out.empty());
  EXPECT_EQ(out.back(), '\n') << "a cut line still ends its line";
}

TEST_F(LogTest, CounterWrapsAfter32767) {
  testing::internal::CaptureStdout();
  log_printf(LOG_INFO, "probe");
  std::string probe = testing::internal::GetCapturedStdout();
  // Messages still needed until the counter stands at 32767: after a probe numbered 40 that is
  // 32727, and after one numbered -5, past an earlier wrap, 32772. The next message then shows the
  // step to -32768.
  int fills = (32767 - number_of(probe)) & 0xFFFF;
  testing::internal::CaptureStdout();
  for (int i = 0; i < fills; i++) log_printf(LOG_INFO, "fill");
  testing::internal::GetCapturedStdout();
  testing::internal::CaptureStdout();
  log_printf(LOG_INFO, "wrapped");
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out, "Varn    --32768-INFO : wrapped\n");
}

int alert_calls = 0;
std::string alert_text;
// The hook has no user argument, so it records into globals; a later call overwrites the text,
// which leaves the last message.
int recording_alert(const char *text) {
  alert_calls++;
  alert_text = text;
  return 1;
}

TEST_F(LogTest, ErrorAndFatalGoToTheAlertHookWhenOneIsInstalled) {
  LOG_ALERT_HOOK previous = log_set_alert_hook(recording_alert);
  alert_calls = 0;
  testing::internal::CaptureStdout();
  log_printf(LOG_INFO, "info");
  log_printf(LOG_ERROR, "bad %s", "thing");
  log_printf(LOG_FATAL, "worse");
  testing::internal::GetCapturedStdout();
  log_set_alert_hook(previous);
  EXPECT_EQ(alert_calls, 2);
  EXPECT_EQ(alert_text, "worse");
}

TEST_F(LogTest, MasterModeComesOnForAnEmptyQxMaster) {
  // The presence of the variable counts, not its content. SetUp has put master_mode to 0, so the 1
  // below comes from log_start.
  setenv("QX_MASTER", "", 1);
  testing::internal::CaptureStdout();
  log_start();
  std::string out = testing::internal::GetCapturedStdout();
  unsetenv("QX_MASTER");
  EXPECT_EQ(master_mode, 1);
  EXPECT_EQ(out, "") << "the start marker prints nothing";
}

TEST_F(LogTest, MasterModeStaysOffWithoutQxMaster) {
  // The environment of the test run may carry the variable, so it is removed first.
  unsetenv("QX_MASTER");
  testing::internal::CaptureStdout();
  log_start();
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(master_mode, 0);
}

}  // namespace
