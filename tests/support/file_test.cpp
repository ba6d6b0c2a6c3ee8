// Files and volumes: delete, move without replacing, size, time, folder creation, volumes and
// disk space; and the refusal of every path that would have to be cut.
#include "support/file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include <gtest/gtest.h>

#include "support/date.h"
#include "support/dir.h"
#include "support/fibuf.h"
#include "support/path.h"

#include "common/temp_dir.h"

namespace {

// Checks the file and volume functions on real files below a temporary folder, which FileTest
// takes over from TempDirTest without change. The file calls give 0 or a negative code, while
// dos_disk_info answers 1 or 0. After deletes and moves the tests look at the files again, because
// a refused call must also leave everything in place. Volume figures are compared with statvfs,
// and the kilobyte arithmetic with fixed numbers.
class FileTest : public TempDirTest {};

}  // namespace

TEST_F(FileTest, DeleteRemovesAFileAndReportsAMissingOne) {
  write("a.rsc", "x");
  EXPECT_EQ(file_delete((root + "\\a.rsc").c_str()), 0);
  EXPECT_FALSE(exists("a.rsc"));
  EXPECT_EQ(file_delete(at("a.rsc").c_str()), -11);
  // A missing folder on the way gives the same code as a missing file; POSIX reports ENOENT for
  // both.
  EXPECT_EQ(file_delete(at("none/a.rsc").c_str()), -11);
}

TEST_F(FileTest, MoveNeverReplacesAnExistingTarget) {
  write("old.rsc", "old");
  write("new.rsc", "new");
  EXPECT_EQ(file_move(at("new.rsc").c_str(), at("old.rsc").c_str()), -35);
  EXPECT_EQ(read("old.rsc"), "old");
  EXPECT_EQ(read("new.rsc"), "new");

  EXPECT_EQ(file_move(at("old.rsc").c_str(), at("old.dup").c_str()), 0);
  EXPECT_FALSE(exists("old.rsc"));
  EXPECT_EQ(read("old.dup"), "old");
  EXPECT_EQ(file_move(at("missing").c_str(), at("other").c_str()), -11);

  ASSERT_EQ(mkdir(at("dir").c_str(), 0777), 0);
  EXPECT_EQ(file_move(at("dir").c_str(), at("dir2").c_str()), 0) << "folders move too";
  EXPECT_TRUE(exists("dir2"));
}

TEST_F(FileTest, NothingActsOnAPathThatWouldBeCut) {
  // A long name whose first 259 characters name an existing file: cutting it would act on
  // that file.
  std::string base = root + "/" + std::string(259 - root.size() - 1, 'f');
  // Root, one separator and the padding make exactly 259 characters: a root of 20 gets 238
  // letters.
  ASSERT_EQ(base.size(), 259u);
  FILE *f = fopen(base.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  fclose(f);
  std::string longer = base + "_and_more";
  EXPECT_EQ(file_delete(longer.c_str()), -40);
  EXPECT_EQ(file_move(longer.c_str(), at("x").c_str()), -40);
  EXPECT_EQ(file_move(at("x").c_str(), longer.c_str()), -40);
  EXPECT_EQ(dos_mkdir_path(longer.c_str()), -40);
  EXPECT_EQ(FiBufOpen(longer.c_str(), FIBUF_WRITE | FIBUF_TRUNCATE), -40);
  EXPECT_EQ(file_size(longer.c_str(), -1, nullptr), -40);
  DOS_XATTR attr;
  EXPECT_EQ(dos_stat(longer.c_str(), &attr), -40);
  ERRCODE err = 0;
  EXPECT_EQ(dos_opendir(longer.c_str(), 0, &err), nullptr);
  EXPECT_EQ(err, -40);
  struct stat st;
  EXPECT_EQ(stat(base.c_str(), &st), 0) << "the file with the cut name is untouched";
}

TEST_F(FileTest, SizeOfPathsAndSlots) {
  write("five", "12345");
  long size = -1;
  // The second argument is a slot number, with -1 for none. A path or a slot must be given: null
  // together with -1 yields -21 below, while null with an open slot measures that slot's file.
  EXPECT_EQ(file_size(at("five").c_str(), -1, &size), 0);
  EXPECT_EQ(size, 5);
  EXPECT_EQ(file_size(at("five").c_str(), -1, nullptr), 0) << "an existence test";
  EXPECT_EQ(file_size(at("missing").c_str(), -1, &size), -11);
  // size still held 5 from the call before, so the 0 shows that a failure clears it.
  EXPECT_EQ(size, 0);
  EXPECT_EQ(file_size(nullptr, -1, &size), -21);

  ERRCODE slot = FiBufOpen(at("five").c_str(), FIBUF_READ);
  ASSERT_GE(slot, 0);
  EXPECT_EQ(file_size(nullptr, slot, &size), 0);
  EXPECT_EQ(size, 5);
  EXPECT_EQ(FiBufClose(slot), 0);
}

TEST_F(FileTest, MtimeIsTheFileTimeStampFrom1900) {
  write("t", "x");
  // utimensat takes the access time first and the modification time second.
  struct timespec times[2] = {{1700000000, 0}, {1700000000, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, at("t").c_str(), times, 0), 0);
  int fd = open(at("t").c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  // 2208988800 is the number of seconds from 1900 to 1970. The sum, 3908988800, is too large for a
  // signed 32-bit number but fits an unsigned one.
  EXPECT_EQ(file_mtime(fd), 1700000000u + 2208988800u);
  close(fd);
  EXPECT_EQ(file_mtime(-1), 0u);
}

TEST_F(FileTest, NamesCompareByteForByte) {
  // Unlike strcmp, the result is 1 for equal names and 0 for different ones.
  EXPECT_EQ(path_icmp("a.rsc", "a.rsc"), 1);
  EXPECT_EQ(path_icmp("a.rsc", "A.rsc"), 0) << "two different files on this system";
  EXPECT_EQ(volume_case_mode(root.c_str()), 0);
  write("a.rsc", "lower");
  // Where case is ignored this would overwrite a.rsc, and the read below would give "upper".
  write("A.rsc", "upper");
  EXPECT_EQ(read("a.rsc"), "lower");
}

TEST_F(FileTest, MkdirPathCreatesEveryMissingFolder) {
  EXPECT_EQ(dos_mkdir_path((root + "\\x\\y/z").c_str()), 0);
  struct stat st;
  EXPECT_EQ(stat(at("x/y/z").c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  EXPECT_EQ(dos_mkdir_path((root + "/x/y/z/").c_str()), 0) << "existing folders are fine";
  write("file", "x");
  // A regular file stands where a folder is needed, so nothing can be created below it.
  EXPECT_EQ(dos_mkdir_path(at("file/sub").c_str()), -12);
}

TEST_F(FileTest, VolumeQueries) {
  EXPECT_EQ(volume_long_names(root.c_str()), 0);
  EXPECT_EQ(volume_long_names(at("not/yet/there").c_str()), 0)
      << "a path that does not exist yet is on the volume of its nearest folder";

  DISK_INFO info;
  ASSERT_EQ(dos_disk_info(root.c_str(), &info), 1);
  EXPECT_GE(info.cluster_size, 512u);
  EXPECT_GT(info.total_kb, 0u);
  EXPECT_EQ(info.free_kb, info.avail_kb);
  EXPECT_STREQ(info.label, "");
  EXPECT_EQ(dos_disk_info("C:\\", &info), 0) << "drive letters name no volume here";
  EXPECT_EQ(dos_disk_info("relative", &info), 0);
  EXPECT_EQ(dos_disk_info("\\\\server\\share\\dir", &info), 0);
}

TEST_F(FileTest, DiskInfoTakesAPathFromTheRootInEitherSeparator) {
  // Without drive letters a path from the root names the volume (two separators would be a
  // network share), so a single leading separator is accepted as well.
  struct statvfs vfs;
  ASSERT_EQ(statvfs(root.c_str(), &vfs), 0);
  std::string backslashed = root;
  std::replace(backslashed.begin(), backslashed.end(), '/', '\\');
  for (const std::string &path : {root, backslashed, root + "/"}) {
    DISK_INFO info;
    ASSERT_EQ(dos_disk_info(path.c_str(), &info), 1) << path;
    // f_blocks counts in units of f_frsize; f_bsize steps in where that field is 0.
    unsigned long cluster = vfs.f_frsize ? vfs.f_frsize : vfs.f_bsize;
    // The total is compared because free space may change between the two queries.
    EXPECT_EQ(info.total_kb, dos_disk_kilobytes(cluster, vfs.f_blocks)) << path;
  }
  DISK_INFO info;
  EXPECT_EQ(dos_disk_info("/", &info), 1);
  EXPECT_EQ(dos_disk_info(at("missing/below").c_str(), &info), 0) << "no such folder";
  EXPECT_EQ(dos_disk_info(("/" + std::string(300, 'a')).c_str(), &info), 0)
      << "a path that would be cut names no volume";
}

TEST(DiskInfoTest, KilobytesFromClusters) {
  struct Case {
    unsigned long cluster, clusters, kb;
  } cases[] = {{512, 1000, 500}, {256, 1000, 500}, {1024, 7, 7}, {4096, 1000, 4000}, {32768, 3, 96}, {512, 1, 0}};
  // Whole kilobytes are expected: 32768 bytes are 32 KB, times 3 gives 96, while a single cluster
  // of 512 bytes is half a kilobyte and comes out as 0.
  for (const Case &c : cases)
    EXPECT_EQ(dos_disk_kilobytes(c.cluster, c.clusters), c.kb)
        << c.clusters << " clusters of " << c.cluster << " bytes";
}

TEST(SleepTest, WaitsAtLeastTheTimeAsked) {
  // The result is read as the milliseconds that passed. A sleep may end late but not early, so the
  // 20 ms wait has only a lower bound, and the wait of 0 gets 5 ms of slack.
  EXPECT_LE(sleep_ms(0), 5u);
  EXPECT_GE(sleep_ms(20), 20u);
}
