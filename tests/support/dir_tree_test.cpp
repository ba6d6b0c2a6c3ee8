// Counting a folder tree: folders and files at every depth and the bytes of the files, without
// following links (a loop ends), in 64 bits (a sparse file of 5 GB), and a folder that cannot
// be opened.
#include "support/dir_tree.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "common/temp_dir.h"

namespace {

class DirTree : public TempDirTest {};

TEST_F(DirTree, CountsFoldersFilesAndBytesAtEveryDepth) {
  ASSERT_EQ(mkdir(at("a").c_str(), 0700), 0);
  ASSERT_EQ(mkdir(at("a/b").c_str(), 0700), 0);
  ASSERT_EQ(mkdir(at("c").c_str(), 0700), 0);
  write("one.rsc", "12345");
  write("a/two.rsc", "123");
  write("a/b/three.txt", "1234567");
  DIR_TREE_COUNT count;
  ASSERT_EQ(dir_count_tree(root.c_str(), &count), 1);
  EXPECT_EQ(count.folders, 3u);
  EXPECT_EQ(count.files, 3u);
  EXPECT_EQ(count.bytes, 15u);
  // Either separator, and the folder's own separator at the end.
  std::string backslashed = root + "\\a\\";
  ASSERT_EQ(dir_count_tree(backslashed.c_str(), &count), 1);
  EXPECT_EQ(count.folders, 1u);
  EXPECT_EQ(count.files, 2u);
}

// A link to the folder itself is one more file, not a way in: the walk ends.
TEST_F(DirTree, FollowsNoLinkSoALoopEnds) {
  ASSERT_EQ(mkdir(at("inner").c_str(), 0700), 0);
  ASSERT_EQ(symlink(root.c_str(), at("inner/loop").c_str()), 0);
  ASSERT_EQ(symlink("../inner", at("inner/back").c_str()), 0);
  write("inner/file.rsc", "xy");
  DIR_TREE_COUNT count;
  ASSERT_EQ(dir_count_tree(root.c_str(), &count), 1);
  EXPECT_EQ(count.folders, 1u);
  EXPECT_EQ(count.files, 3u) << "the two links and the file";
}

// Sizes add up in 64 bits: a sparse file of 5 GB is counted whole.
TEST_F(DirTree, ASparseFileOfFiveGigabytesIsCountedWhole) {
  int fd = open(at("big.rsc").c_str(), O_CREAT | O_WRONLY, 0600);
  ASSERT_GE(fd, 0);
  const off_t five = off_t{5} << 30;
  ASSERT_EQ(ftruncate(fd, five), 0);
  close(fd);
  write("small.rsc", "123");
  DIR_TREE_COUNT count;
  ASSERT_EQ(dir_count_tree(root.c_str(), &count), 1);
  EXPECT_EQ(count.bytes, static_cast<uint64_t>(five) + 3);
}

TEST_F(DirTree, AFolderThatCannotBeOpenedGivesZero) {
  DIR_TREE_COUNT count;
  count.files = 9;
  EXPECT_EQ(dir_count_tree(at("missing").c_str(), &count), 0);
  EXPECT_EQ(count.files, 0u);
  write("plain", "x");
  EXPECT_EQ(dir_count_tree(at("plain").c_str(), &count), 0) << "a file is no folder";
  EXPECT_EQ(dir_count_tree(nullptr, &count), 0);
}

}  // namespace
