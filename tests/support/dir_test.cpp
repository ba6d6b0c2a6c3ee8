// Folder listings and file attributes.
#include "support/dir.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/file.h"

#include "common/temp_dir.h"

namespace {

// Runs each test in a temporary folder and puts back what the tests change for the whole process:
// the current folder, which many of them move to resolve relative paths, and TZ.
class DirTest : public TempDirTest {
 protected:
  char saved_cwd[PATH_MAX];

  void SetUp() override {
    TempDirTest::SetUp();
    ASSERT_NE(getcwd(saved_cwd, sizeof saved_cwd), nullptr);
  }
  void TearDown() override {
    // Goes back first, so that the process no longer stands in the temporary folder when the base
    // class finishes with it.
    ASSERT_EQ(chdir(saved_cwd), 0);
    setenv("TZ", "UTC", 1);
    tzset();
    TempDirTest::TearDown();
  }
};

// Reads the handle to its end, so a second call on the same handle would find nothing more. The
// names are copied and stay valid after the handle is closed. They are sorted because a folder
// gives its entries in no fixed order, and "." and ".." are left out.
std::vector<std::string> names_of(DOS_DIR *dir) {
  std::vector<std::string> names;
  while (DIR_ENTRY *e = dos_readdir(dir))
    if (strcmp(e->name, ".") != 0 && strcmp(e->name, "..") != 0) names.push_back(e->name);
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

TEST_F(DirTest, ListsEveryEntryWithItsAttributes) {
  write("One.RSC", "12345");
  ASSERT_EQ(mkdir(at("sub").c_str(), 0777), 0);
  DOS_DIR *dir = dos_opendir(root.c_str(), 0, nullptr);
  ASSERT_NE(dir, nullptr);
  // Counts the two expected entries, so one that is missing or listed twice fails the test even
  // though the checks in the loop would pass.
  int seen = 0;
  while (DIR_ENTRY *e = dos_readdir(dir)) {
    if (strcmp(e->name, "One.RSC") == 0) {
      seen++;
      EXPECT_EQ(e->attr.is_file, 1);
      EXPECT_EQ(e->attr.is_folder, 0);
      EXPECT_EQ(e->attr.size, 5u);
      EXPECT_EQ(e->attr.mode, 0700u);
      EXPECT_EQ(e->attr.links, 1u);
      EXPECT_NE(e->attr.mtime, 0u);
      EXPECT_EQ(e->attr.reserved2[2], 2u);
    } else if (strcmp(e->name, "sub") == 0) {
      seen++;
      EXPECT_EQ(e->attr.is_folder, 1);
      EXPECT_EQ(e->attr.is_file, 0);
      EXPECT_EQ(e->attr.links, 2u);
    }
  }
  EXPECT_EQ(seen, 2);
  // A lower bound, since "." and ".." may be counted as well.
  EXPECT_GE(dir->entries_read, 2);
  // Reading on after the end keeps giving null.
  EXPECT_EQ(dos_readdir(dir), nullptr);
  dos_closedir(dir);
}

TEST_F(DirTest, LowerCaseFlagLowersNamesAndIsNotSharedWithPlainListings) {
  write("One.RSC", "x");
  DOS_DIR *plain = dos_opendir(root.c_str(), 0, nullptr);
  // Opened while the plain handle is still open, which is when a list could be shared. If the
  // flags were not part of the match, one of the two would show names in the other's case.
  DOS_DIR *lower = dos_opendir(root.c_str(), DOS_DIR_LOWER, nullptr);
  ASSERT_NE(plain, nullptr);
  ASSERT_NE(lower, nullptr);
  EXPECT_EQ(names_of(plain), std::vector<std::string>{"One.RSC"});
  EXPECT_EQ(names_of(lower), std::vector<std::string>{"one.rsc"});
  dos_closedir(plain);
  dos_closedir(lower);
}

TEST_F(DirTest, HandlesOnOneFolderShareOneReading) {
  write("a", "x");
  DOS_DIR *first = dos_opendir(root.c_str(), 0, nullptr);
  ASSERT_NE(first, nullptr);
  write("b", "x");  // not seen: the folder was read once
  // Makes "." name the same folder, so the second handle reaches it by another spelling.
  ASSERT_EQ(chdir(root.c_str()), 0);
  DOS_DIR *second = dos_opendir(".", 0, nullptr);
  ASSERT_NE(second, nullptr);
  // Equal pointers show that both handles use one list, not two lists with the same content.
  EXPECT_EQ(second->first, first->first);
  EXPECT_STREQ(second->folder, first->folder);
  // The second handle has not read anything yet. If this close freed the list, the reads below
  // would use freed memory.
  dos_closedir(first);
  EXPECT_EQ(names_of(second), std::vector<std::string>{"a"}) << "the shared list outlives the first handle";
  dos_closedir(second);

  // With the last handle gone the list is dropped, so this open reads the folder again and finds
  // b.
  DOS_DIR *third = dos_opendir(root.c_str(), 0, nullptr);
  ASSERT_NE(third, nullptr);
  EXPECT_EQ(names_of(third), (std::vector<std::string>{"a", "b"})) << "a new reading once every handle was closed";
  dos_closedir(third);
  // Closing a null handle is allowed and does nothing.
  dos_closedir(nullptr);
}

// The three handles stay open together until the end, because the list lasts only as long as some
// handle uses it. A file added after the first open shows whether a later one read the folder
// again.
TEST_F(DirTest, AbsoluteAndRelativeSpellingsOfAFolderShareOneReading) {
  ASSERT_EQ(mkdir(at("sub").c_str(), 0777), 0);
  write("sub/a", "x");
  ASSERT_EQ(chdir(root.c_str()), 0);
  DOS_DIR *relative = dos_opendir("sub", 0, nullptr);
  ASSERT_NE(relative, nullptr);
  write("sub/b", "x");  // not seen by the later handles: the folder was read once
  DOS_DIR *absolute = dos_opendir(at("sub").c_str(), 0, nullptr);
  // Backslashes and a separator at the end must lead to the same folder as the plain spelling.
  std::string back = root + "\\sub\\";
  DOS_DIR *backslashed = dos_opendir(back.c_str(), 0, nullptr);
  ASSERT_NE(absolute, nullptr);
  ASSERT_NE(backslashed, nullptr);
  EXPECT_EQ(absolute->first, relative->first) << "'/' and '\\' spellings read twice";
  EXPECT_EQ(backslashed->first, relative->first);
  EXPECT_EQ(std::string(relative->folder), root + "/sub") << "each handle keeps its text";
  EXPECT_EQ(std::string(absolute->folder), root + "/sub");
  EXPECT_EQ(names_of(absolute), std::vector<std::string>{"a"});
  dos_closedir(relative);
  dos_closedir(backslashed);
  dos_closedir(absolute);
}

TEST_F(DirTest, LinksAndDotDotNeverShareAnotherFoldersReading) {
  // lnk -> t/u: the system takes "lnk/.." as t, the text of the path as the folder above.
  ASSERT_EQ(mkdir(at("t").c_str(), 0777), 0);
  ASSERT_EQ(mkdir(at("t/u").c_str(), 0777), 0);
  write("t/in_t", "x");
  write("t/u/in_u", "x");
  write("top", "x");
  ASSERT_EQ(symlink("t/u", at("lnk").c_str()), 0);
  ASSERT_EQ(chdir(root.c_str()), 0);
  const std::vector<std::string> top = {"lnk", "t", "top"};
  const std::vector<std::string> in_t = {"in_t", "u"};

  // A relative path is joined to the current folder as text, where "lnk/.." cancels out and leaves
  // root. The system would follow the link and arrive at t, so the listing has to be read from the
  // resolved text to match the folder the handle names.
  DOS_DIR *up = dos_opendir("lnk/..", 0, nullptr);
  ASSERT_NE(up, nullptr);
  EXPECT_EQ(std::string(up->folder), root);
  EXPECT_EQ(names_of(up), top) << "the entries are those of the folder the handle names";
  DOS_DIR *here = dos_opendir(".", 0, nullptr);
  ASSERT_NE(here, nullptr);
  EXPECT_EQ(names_of(here), top) << "a listing shared with another folder";

  // An absolute path goes to the system as it stands, so the same "lnk/.." now means t. Its list
  // must stay apart from that of root, although both paths look alike as text.
  DOS_DIR *through = dos_opendir((root + "/lnk/..").c_str(), 0, nullptr);
  ASSERT_NE(through, nullptr);
  EXPECT_NE(through->first, here->first);
  EXPECT_EQ(names_of(through), in_t) << "an absolute path is resolved as the system does";
  DOS_DIR *t = dos_opendir("t", 0, nullptr);
  ASSERT_NE(t, nullptr);
  // Reading through to its end did not move its first pointer, which still marks the start of the
  // list and can be compared.
  EXPECT_EQ(t->first, through->first) << "one folder, one reading";

  // A link and its target have different texts but are one folder, so sharing goes by the folder
  // reached and not by its name.
  DOS_DIR *link = dos_opendir("lnk", 0, nullptr);
  DOS_DIR *target = dos_opendir("t\\u", 0, nullptr);
  ASSERT_NE(link, nullptr);
  ASSERT_NE(target, nullptr);
  EXPECT_EQ(link->first, target->first);
  EXPECT_EQ(names_of(target), std::vector<std::string>{"in_u"});
  // Closed only now, so that every list was alive while the pointers were compared. A freed list
  // could have its address used again and look equal by chance.
  for (DOS_DIR *dir : {up, here, through, t, link, target}) dos_closedir(dir);
}

TEST_F(DirTest, FoldersDifferingOnlyInCaseAreNotShared) {
  ASSERT_EQ(mkdir(at("x").c_str(), 0777), 0);
  // Needs a file system that tells upper from lower case. On others this mkdir fails and the test
  // ends here.
  ASSERT_EQ(mkdir(at("X").c_str(), 0777), 0);
  write("x/lower", "1");
  write("X/upper", "1");
  DOS_DIR *lower = dos_opendir(at("x").c_str(), 0, nullptr);
  DOS_DIR *upper = dos_opendir(at("X").c_str(), 0, nullptr);
  ASSERT_NE(lower, nullptr);
  ASSERT_NE(upper, nullptr);
  EXPECT_EQ(names_of(lower), std::vector<std::string>{"lower"});
  EXPECT_EQ(names_of(upper), std::vector<std::string>{"upper"});
  dos_closedir(upper);
  dos_closedir(lower);
}

TEST_F(DirTest, RelativePathsResolveAgainstTheCurrentFolder) {
  ASSERT_EQ(mkdir(at("x").c_str(), 0777), 0);
  ASSERT_EQ(mkdir(at("sub").c_str(), 0777), 0);
  write("x/inside", "1");
  ASSERT_EQ(chdir(root.c_str()), 0);
  // Backslashes, ".." and the separator at the end are all worked out before the folder is stored,
  // leaving just root/x.
  DOS_DIR *dir = dos_opendir("sub\\..\\x\\", 0, nullptr);
  ASSERT_NE(dir, nullptr);
  EXPECT_EQ(std::string(dir->folder), root + "/x");
  EXPECT_EQ(names_of(dir), std::vector<std::string>{"inside"});
  dos_closedir(dir);

  ASSERT_EQ(chdir(at("x").c_str()), 0);
  // From inside x, ".." is root itself, without any dots left in the stored folder.
  DOS_DIR *up = dos_opendir("..", 0, nullptr);
  ASSERT_NE(up, nullptr);
  EXPECT_EQ(std::string(up->folder), root);
  dos_closedir(up);
}

TEST_F(DirTest, RefusesWildcardsAndReportsMissingFolders) {
  // Set to 0 before each wildcard case, so the -21 of the first cannot pass for that of the
  // second. Both '*' and '?' are refused.
  ERRCODE err = 0;
  EXPECT_EQ(dos_opendir((root + "/*.rsc").c_str(), 0, &err), nullptr);
  EXPECT_EQ(err, -21);
  err = 0;
  EXPECT_EQ(dos_opendir((root + "/a?").c_str(), 0, &err), nullptr);
  EXPECT_EQ(err, -21);
  // A value that no call here reports, so any write to err would show.
  err = 1;
  EXPECT_EQ(dos_opendir(at("missing").c_str(), 0, &err), nullptr);
  EXPECT_EQ(err, 1) << "a folder that cannot be read leaves err alone";
  // The error pointer may be null when the caller does not want the reason.
  EXPECT_EQ(dos_opendir("C:", 0, nullptr), nullptr) << "drive letters name nothing here";
}

TEST_F(DirTest, ResolvedFolderThatWouldBeCutIsNeverListed) {
  // Relative components that take the resolved folder past 259 characters.
  std::string name(200, 'd');
  ASSERT_EQ(mkdir(at(name).c_str(), 0777), 0);
  ASSERT_EQ(chdir(at(name).c_str()), 0);
  ERRCODE err = 0;
  // The current folder already ends in 200 characters, and the same name again makes over 400. No
  // such inner folder exists, but the length is checked first: a missing folder would have left
  // err at 0, while this gives -40.
  EXPECT_EQ(dos_opendir(name.c_str(), 0, &err), nullptr);
  EXPECT_EQ(err, -40);
}

TEST_F(DirTest, StatGivesTheFileTimeStampWhateverTheZone) {
  write("t", "abc");
  // Access and modification time, in that order, as Unix seconds. The records count from 1900,
  // hence the 2208988800 added in the checks.
  struct timespec times[2] = {{1700000000, 0}, {1700000000, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, at("t").c_str(), times, 0), 0);
  setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
  tzset();
  DOS_XATTR attr;
  ASSERT_EQ(dos_stat(at("t").c_str(), &attr), 0);
  EXPECT_EQ(attr.mtime, 1700000000u + 2208988800u) << "not shifted by the UTC offset";
  EXPECT_EQ(attr.atime, 1700000000u + 2208988800u);
  // The change time is kept by the system and cannot be set from here, so it is only checked for
  // being present.
  EXPECT_NE(attr.ctime, 0u);
  EXPECT_EQ(attr.size, 3u);

  ASSERT_EQ(chmod(at("t").c_str(), 0444), 0);
  ASSERT_EQ(dos_stat(at("t").c_str(), &attr), 0);
  // The full mode 0700 without its write bit 0200 leaves 0500, whatever the group and others may
  // do.
  EXPECT_EQ(attr.mode, 0500u) << "a file without write permission is read-only";

  ASSERT_EQ(dos_stat(root.c_str(), &attr), 0);
  EXPECT_EQ(attr.is_folder, 1);
  EXPECT_EQ(attr.mode, 0700u);

  DOS_XATTR untouched;
  // Fills the record with a pattern, so that the comparison below finds any byte written by the
  // failed call. A missing file gives -11 and leaves the caller's record as it was.
  memset(&untouched, 0x5A, sizeof untouched);
  DOS_XATTR copy = untouched;
  EXPECT_EQ(dos_stat(at("missing").c_str(), &copy), -11);
  EXPECT_EQ(memcmp(&copy, &untouched, sizeof copy), 0);
}
