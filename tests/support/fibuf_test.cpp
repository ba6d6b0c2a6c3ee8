// File slots and whole-file loading.
#include "support/fibuf.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/mem.h"

#include "common/temp_dir.h"

namespace {

// Exercises file slots and whole-file loading on files in a temporary folder. The fixture points
// the two report hooks of file_load at functions that append to reports, so a test can tell
// whether an error was reported and which one. Leaks are found by counting the entries of
// /proc/self/fd; that count includes the dot entries and the descriptor of the listing itself, so
// only the difference between two counts means something.
int open_descriptors() {
  int n = 0;
  DIR *d = opendir("/proc/self/fd");
  if (!d) return -1;
  while (readdir(d)) n++;
  closedir(d);
  return n;
}

std::vector<std::string> reports;

void record_cant_open(const char *path) { reports.push_back(std::string("cant_open ") + path); }

void record_read_error(const char *path) { reports.push_back(std::string("read_error ") + path); }

class FiBufTest : public TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    reports.clear();
    file_load_set_cant_open_hook(record_cant_open);
    file_load_set_read_error_hook(record_read_error);
  }
  void TearDown() override {
    // With the hooks back at null, loads in tests outside this fixture add nothing to reports.
    file_load_set_cant_open_hook(nullptr);
    file_load_set_read_error_hook(nullptr);
    TempDirTest::TearDown();
  }
};

}  // namespace

TEST_F(FiBufTest, ThirtySixSlotsThenNoFreeSlot) {
  write("f", "data");
  int before = open_descriptors();
  std::vector<int> slots;
  for (int i = 0; i < FIBUF_SLOTS; i++) {
    ERRCODE slot = FiBufOpen(at("f").c_str(), FIBUF_READ);
    ASSERT_EQ(slot, i) << "the lowest free slot is taken";
    slots.push_back(slot);
  }
  EXPECT_EQ(FiBufOpen(at("f").c_str(), FIBUF_READ), -26);
  EXPECT_EQ(open_descriptors(), before + FIBUF_SLOTS) << "the file of the refused open is closed again";
  EXPECT_EQ(FiBufClose(slots[7]), 0);
  // Slot 7 is the only gap in a full table, so it must be the one handed out. As its number is
  // unchanged, the loop below closes it with the rest.
  EXPECT_EQ(FiBufOpen(at("f").c_str(), FIBUF_READ), 7);
  for (int slot : slots) EXPECT_EQ(FiBufClose(slot), 0);
  EXPECT_EQ(open_descriptors(), before);
}

TEST_F(FiBufTest, BadSlotNumbersAreLoggedAndRefused) {
  write("f", "x");
  ERRCODE slot = FiBufOpen(at("f").c_str(), FIBUF_READ);  // the table exists from here on
  ASSERT_GE(slot, 0);
  int handle = -1;
  // These lie just outside the valid slot numbers 0 to 35.
  for (int bad : {-1, 36}) {
    testing::internal::CaptureStdout();
    EXPECT_EQ(FiBufHandle(bad, &handle), -15);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("FiBufHandle: falsche Dateinummer " + std::to_string(bad)), std::string::npos) << out;
    testing::internal::CaptureStdout();
    EXPECT_EQ(FiBufClose(bad), -15);
    out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("FiBufClose: falsche Dateinummer " + std::to_string(bad)), std::string::npos) << out;
  }
  EXPECT_EQ(FiBufClose(slot), 0);
  // A closed slot has a valid number but no file: the code is the same -15 as for a bad number,
  // only the log stays silent.
  testing::internal::CaptureStdout();
  EXPECT_EQ(FiBufHandle(slot, &handle), -15) << "a free slot";
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << "without a log line";
  EXPECT_EQ(FiBufClose(20), 0) << "closing a slot that was never opened succeeds";
}

TEST_F(FiBufTest, AfterExitCallsReportNotInitialized) {
  write("f", "x");
  ERRCODE slot = FiBufOpen(at("f").c_str(), FIBUF_READ);
  ASSERT_GE(slot, 0);
  // Called while a slot is still open. From here on even a number in the valid range gives -21
  // instead of -15.
  FiBufExit();
  testing::internal::CaptureStdout();
  EXPECT_EQ(FiBufHandle(0, nullptr), -21);
  EXPECT_EQ(FiBufClose(0), -21);
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("FiBufHandle: not initialized"), std::string::npos) << out;
  EXPECT_NE(out.find("FiBufClose: not initialized"), std::string::npos) << out;
  // Sets the table up again, so that tests run later do not start in the state after the exit.
  EXPECT_EQ(FiBufInit(), 1);
}

TEST_F(FiBufTest, OpenFlagsCreateTruncateAndAppend) {
  write("old", "content");
  EXPECT_EQ(FiBufOpen(at("old").c_str(), FIBUF_READ | FIBUF_TRUNCATE), -14);
  EXPECT_EQ(read("old"), "content") << "a read-only open never empties the file";
  EXPECT_EQ(FiBufOpen(at("old").c_str(), FIBUF_WRITE | FIBUF_CREATE | FIBUF_EXCLUSIVE), -35);
  EXPECT_EQ(FiBufOpen(at("missing").c_str(), FIBUF_READ), -11);
  EXPECT_EQ(FiBufOpen(root.c_str(), FIBUF_READ), -14) << "a folder is no file";

  int fd;
  // FiBufOpenOs returns 0 and hands out a plain descriptor instead of a slot number, so the test
  // closes it with close.
  ASSERT_EQ(FiBufOpenOs(at("old").c_str(), FIBUF_WRITE | FIBUF_APPEND, &fd), 0);
  ASSERT_EQ(::write(fd, "+", 1), 1);
  close(fd);
  EXPECT_EQ(read("old"), "content+");

  ASSERT_EQ(FiBufOpenOs(at("old").c_str(), FIBUF_READWRITE | FIBUF_TRUNCATE, &fd), 0);
  close(fd);
  EXPECT_EQ(read("old"), "");

  ASSERT_EQ(FiBufOpenOs(at("new").c_str(), FIBUF_WRITE | FIBUF_CREATE, &fd), 0);
  close(fd);
  EXPECT_EQ(read("new"), "");
}

TEST_F(FiBufTest, ReadCountsBytesAndReportsFailures) {
  write("f", "0123456789");
  ERRCODE slot = FiBufOpen(at("f").c_str(), FIBUF_READ);
  ASSERT_GE(slot, 0);
  char buf[16];
  long got = 0;
  EXPECT_EQ(FiBufRead(slot, buf, 4, &got), 0);
  EXPECT_EQ(got, 4);
  // 16 bytes are asked for but only 6 are left after the first read; the short read is a success,
  // and got holds the true count.
  EXPECT_EQ(FiBufRead(slot, buf, 16, &got), 0);
  EXPECT_EQ(got, 6);
  EXPECT_EQ(FiBufClose(slot), 0);

  // A descriptor open for writing only cannot be read.
  int fd = open(at("f").c_str(), O_WRONLY);
  ASSERT_GE(fd, 0);
  // Gives a slot to a descriptor opened by hand, so that FiBufRead meets a read the system
  // refuses.
  ERRCODE wslot = FiBufRegister(fd, at("f").c_str(), FIBUF_WRITE | FIBUF_CREATE);
  ASSERT_GE(wslot, 0);
  got = 0;
  ERRCODE err = FiBufRead(wslot, buf, 4, &got);
  EXPECT_LT(err, 0) << "a read failure is a failure";
  EXPECT_EQ(got, -1);
  EXPECT_EQ(FiBufClose(wslot), 0);
}

TEST_F(FiBufTest, LoadGivesTheBytesAndAZero) {
  // The length is passed because the literal has a zero byte inside, where a plain C string would
  // end after "ab".
  write("data", std::string("ab\0cd", 5));
  long size = -1;
  char *buf = (char *)file_load(at("data").c_str(), &size, FILE_LOAD_REPORT);
  ASSERT_NE(buf, nullptr);
  EXPECT_EQ(size, 5);
  // Six bytes are compared: the five of the file and the zero added after them, which size does
  // not count.
  EXPECT_EQ(memcmp(buf, "ab\0cd\0", 6), 0);
  mem_free(buf);

  write("empty", "");
  buf = (char *)file_load(at("empty").c_str(), &size, FILE_LOAD_REPORT);
  // An empty file still gives a buffer, holding just the zero, so null can stand for failure
  // alone.
  ASSERT_NE(buf, nullptr);
  EXPECT_EQ(size, 0);
  EXPECT_EQ(buf[0], 0);
  mem_free(buf);
  EXPECT_TRUE(reports.empty());
}

TEST_F(FiBufTest, LoadFailuresAreReportedOnlyWhenAsked) {
  EXPECT_EQ(file_load(at("missing").c_str(), nullptr, 0), nullptr);
  EXPECT_TRUE(reports.empty());
  EXPECT_EQ(file_load(at("missing").c_str(), nullptr, FILE_LOAD_REPORT), nullptr);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0], "cant_open " + at("missing"));
  reports.clear();
  std::string longer = root + "/" + std::string(300, 'x');
  EXPECT_EQ(file_load(longer.c_str(), nullptr, FILE_LOAD_REPORT), nullptr);
  ASSERT_EQ(reports.size(), 1u) << "a path too long is never cut and opened";
  // rfind limited to position 0 matches only at the start, so this is a test for the prefix.
  EXPECT_EQ(reports[0].rfind("cant_open ", 0), 0u);
}

TEST_F(FiBufTest, LoadOfAFileShorterThanItsSizeIsAReadError) {
  // Files of the kernel's settings report a size of a page but hold far fewer bytes, as a
  // file that shrank between measuring and reading.
  const char *path = "/sys/kernel/mm/transparent_hugepage/enabled";
  struct stat st;
  if (stat(path, &st) != 0 || st.st_size == 0) GTEST_SKIP() << "no file with a size larger than its content here";
  // The file opens, but reading ends before the size that stat gave is reached. The load must give
  // null instead of a partly filled buffer, and the report is a read error, not a failed open.
  EXPECT_EQ(file_load(path, nullptr, 0), nullptr);
  EXPECT_TRUE(reports.empty());
  EXPECT_EQ(file_load(path, nullptr, FILE_LOAD_REPORT), nullptr);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0], std::string("read_error ") + path);
}
