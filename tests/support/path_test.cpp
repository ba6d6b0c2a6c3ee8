// Path texts and the well-known folders.
#include "support/path.h"

#include <sys/stat.h>
#include <unistd.h>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/temp_dir.h"

namespace {

// Exercises the path functions on plain texts and then on real folders. Texts live in buffers that
// most of the functions change in place, with backslash and slash both accepted as separators; the
// small helpers copy a literal into such a buffer and return the outcome as a std::string. A text
// that does not fit is cut and flagged through the cut argument, or refused by path_to_os and
// dir_set_current. Tests that change the current folder or HOME use FolderTest, which restores
// both, since they belong to the whole process.
std::string dirname_of(const char *path) {
  char buf[PATH_MAX_LEN];
  strcpy(buf, path);
  path_dirname(buf);
  return buf;
}

// strcpy checks no length, so the path given has to be shorter than PATH_MAX_LEN; the result is
// copied into the std::string before buf goes away.
std::string set_ext(const char *path, const char *ext) {
  char buf[PATH_MAX_LEN];
  strcpy(buf, path);
  return path_set_ext(buf, ext);
}

std::string add_ext(const char *path, const char *ext) {
  char buf[PATH_MAX_LEN];
  strcpy(buf, path);
  return path_add_ext(buf, ext);
}

std::string append(const char *path, const char *name) {
  char buf[PATH_MAX_LEN];
  strcpy(buf, path);
  return path_append(buf, name);
}

// A fresh folder under /tmp, removed with its content afterwards; the current folder and HOME
// are restored.
class FolderTest : public TempDirTest {
 protected:
  char saved_cwd[PATH_MAX];
  std::string saved_home;
  bool had_home = false;

  void SetUp() override {
    TempDirTest::SetUp();
    ASSERT_NE(getcwd(saved_cwd, sizeof saved_cwd), nullptr);
    const char *home = getenv("HOME");
    // Kept apart from saved_home because a missing HOME and an empty one have to be restored
    // differently.
    had_home = home != nullptr;
    if (home) saved_home = home;
  }
  void TearDown() override {
    // The test folder is about to be removed, so the process leaves it before the base class
    // cleans up.
    ASSERT_EQ(chdir(saved_cwd), 0);
    if (had_home)
      setenv("HOME", saved_home.c_str(), 1);
    else
      unsetenv("HOME");
    path_set_home(nullptr);
    TempDirTest::TearDown();
  }
};

}  // namespace

// A trailing separator belongs to the last component: "C:\a\" and "C:\a" both give "C:". A slash
// at the root is kept, as in "/a" to "/", while "\a" leaves an empty text.
TEST(PathTest, DirnameCutsTheLastComponent) {
  struct Case {
    const char *path;
    const char *dir;
  } cases[] = {
      {"C:\\a\\b", "C:\\a"},
      {"C:\\a\\", "C:"},
      {"C:\\a", "C:"},
      {"\\", "\\"},
      {"/", "/"},
      {"\\a", ""},
      {"abc", ""},
      {"dir\\", ""},
      {"C:\\dir\\sub\\", "C:\\dir"},
      {"/usr/lib/x", "/usr/lib"},
      {"a/b\\c", "a/b"},
      {"", ""},
      // The root folder of this system stays, whatever follows it.
      {"/a", "/"},
      {"/a/", "/"},
      {"//a", "/"},
      {"/a\\b", "/a"},
  };
  for (const Case &c : cases) EXPECT_EQ(dirname_of(c.path), c.dir) << "path_dirname of '" << c.path << "'";
}

TEST(PathTest, BasenameIsAfterTheLastSeparator) {
  EXPECT_STREQ(path_basename("C:\\dir/x.rsc"), "x.rsc");
  EXPECT_STREQ(path_basename("dir\\x"), "x");
  EXPECT_STREQ(path_basename("x"), "x");
  EXPECT_STREQ(path_basename("dir/"), "");
}

// path_set_ext replaces what follows the last dot of the file name, path_add_ext acts when there
// is no dot: "a.b.c" with "h" becomes "a.b.h" in the first and stays "a.b.c" in the second. An
// empty extension takes the dot away in the first, while the second turns "name" into "name.".
TEST(PathTest, ExtensionsOnlyConcernTheFileName) {
  struct Case {
    const char *path;
    const char *ext;
    const char *set;
    const char *add;
  } cases[] = {
      {"dir.x\\name", "rsc", "dir.x\\name.rsc", "dir.x\\name.rsc"},
      {"a.b.c", "h", "a.b.h", "a.b.c"},
      {"a.rsc", "", "a", "a.rsc"},
      {"name.", "rsc", "name.rsc", "name."},
      {"name", "", "name", "name."},
      {"/tmp/x.y/file.rsc", "$$$", "/tmp/x.y/file.$$$", "/tmp/x.y/file.rsc"},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(set_ext(c.path, c.ext), c.set) << "path_set_ext '" << c.path << "' " << c.ext;
    EXPECT_EQ(add_ext(c.path, c.ext), c.add) << "path_add_ext '" << c.path << "' " << c.ext;
  }
}

// Sibling files of an upper-case name must be upper case too, or a byte-for-byte file system
// never finds DESK.DEF beside DESK.RSC.
TEST(PathTest, SetExtFollowsAnUpperCaseExtension) {
  struct Case {
    const char *path;
    const char *ext;
    const char *set;
  } cases[] = {
      {"DESK.RSC", "def", "DESK.DEF"},
      {"desk.RSC", "def", "desk.DEF"},  // only the extension's case counts
      {"DIR.X/desk.rsc", "def", "DIR.X/desk.def"},
      {"desk.Rsc", "def", "desk.def"},  // mixed case: as given
      {"DESK.rsc", "DeF", "DESK.DeF"},
      {"DESK.RSC", "DeF", "DESK.DEF"},
      {"DESK", "rsc", "DESK.rsc"},  // no extension: as given
      {"DESK.", "rsc", "DESK.rsc"},
      {"DESK.$$$", "rsc", "DESK.rsc"},  // no letters: as given
      {"DESK.R2", "h2", "DESK.H2"},     // digits carry no case
      {"DESK.RSC", "$$$", "DESK.$$$"},
      {"DESK.RSC", "", "DESK"},
      {"A.B.C", "h", "A.B.H"},
      {"DESK.\xc4X", "def", "DESK.DEF"},  // bytes beyond ASCII carry no case
      {"desk.\xe4", "def", "desk.def"},
      {"Desk.Rsc", "rsc", "Desk.Rsc"},  // the same extension keeps the file's spelling
      {"desk.rSC", "RSC", "desk.rSC"},
  };
  for (const Case &c : cases) EXPECT_EQ(set_ext(c.path, c.ext), c.set) << "path_set_ext '" << c.path << "' " << c.ext;
}

// No separator is added after an empty path or one that already ends in a separator of either
// kind; an empty name still gets one, so "dir" becomes "dir/".
TEST(PathTest, AppendAddsOneSeparator) {
  EXPECT_EQ(append("C:\\", "x"), "C:\\x");
  EXPECT_EQ(append("", "x"), "x");
  EXPECT_EQ(append("dir", "x"), "dir/x") << "the system's separator";
  EXPECT_EQ(append("/tmp/", "x"), "/tmp/x");
  EXPECT_EQ(append("dir", ""), "dir/");
}

TEST(PathTest, TextsThatDoNotFitAreCutAndFlagged) {
  std::string long_name(300, 'n');
  char buf[PATH_MAX_LEN];
  int cut = 0;
  strcpy(buf, "dir");
  path_append(buf, long_name.c_str(), &cut);
  EXPECT_EQ(cut, 1);
  EXPECT_EQ(strlen(buf), (size_t)PATH_MAX_LEN - 1);

  cut = 0;
  // 258 characters and ".rsc" make 262, more than the 259 that fit beside the closing zero.
  path_copy(buf, std::string(258, 'a').c_str(), &cut);
  path_set_ext(buf, "rsc", &cut);
  EXPECT_EQ(cut, 1) << "no room for the extension";
  EXPECT_LT(strlen(buf), (size_t)PATH_MAX_LEN);

  cut = 0;
  path_copy(buf, std::string(259, 'a').c_str(), &cut);
  EXPECT_EQ(cut, 0) << "259 characters fit";
  path_add_ext(buf, "x", &cut);
  EXPECT_EQ(cut, 1);

  cut = 0;
  strcpy(buf, "short");
  path_append(buf, "x", &cut);
  path_set_ext(buf, "rsc", &cut);
  EXPECT_EQ(cut, 0) << "a text that fits is not flagged";
}

// A drive letter with a colon is enough, even without a separator as in "c:x"; a digit before the
// colon is not, although drive_index gives digits a place after the letters.
TEST(PathTest, AbsolutePathsAndDrives) {
  EXPECT_EQ(path_is_absolute("C:\\x"), 1);
  EXPECT_EQ(path_is_absolute("c:x"), 1);
  EXPECT_EQ(path_is_absolute("\\x"), 1);
  EXPECT_EQ(path_is_absolute("/x"), 1);
  EXPECT_EQ(path_is_absolute("x/y"), 0);
  EXPECT_EQ(path_is_absolute("1:x"), 0);
  EXPECT_EQ(path_is_absolute(""), 0);

  EXPECT_EQ(drive_index('A'), 0);
  EXPECT_EQ(drive_index('z'), 25);
  // Digits carry on after 'Z' at 25: '3' is 29, and '6', which would be 32, gives -1.
  EXPECT_EQ(drive_index('3'), 29);
  EXPECT_EQ(drive_index('6'), -1);
  EXPECT_EQ(drive_index(':'), -1);
  EXPECT_EQ(drive_letter(29), '3');
  EXPECT_EQ(drive_letter(0), 'A');
  EXPECT_EQ(drive_letter(25), 'Z');
}

TEST(PathTest, OsFormUsesSlashesAndIsNeverCut) {
  char os[PATH_MAX_LEN];
  EXPECT_EQ(path_to_os(os, "dir\\sub/x.rsc"), 0);
  EXPECT_STREQ(os, "dir/sub/x.rsc");
  EXPECT_EQ(path_to_os(os, std::string(259, 'a').c_str()), 0);
  // One character over the limit is refused and the output emptied, so a caller that ignores the
  // result does not get a shortened name.
  EXPECT_EQ(path_to_os(os, std::string(260, 'a').c_str()), -40);
  EXPECT_STREQ(os, "");
  EXPECT_EQ(path_to_os(os, "C:\\x"), -12) << "a drive letter names nothing here";
  EXPECT_EQ(path_to_os(os, nullptr), -21);
}

TEST_F(FolderTest, FullPathResolvesAgainstTheCurrentFolder) {
  ASSERT_EQ(chdir(root.c_str()), 0);
  char buf[PATH_MAX_LEN];
  // "sub" is taken off again by "..", "." disappears and "x\y.rsc" is left; it is joined to the
  // current folder with a slash while its own backslash stays.
  strcpy(buf, "sub\\..\\x\\.\\y.rsc");
  path_full_oem(buf);
  EXPECT_EQ(std::string(buf), root + "/x\\y.rsc") << "the current folder as the system names it";
  strcpy(buf, "/usr/./lib/../bin/");
  path_full_oem(buf);
  EXPECT_STREQ(buf, "/usr/bin/") << "components keep their separators";
  strcpy(buf, "\\a\\b//c");
  path_full_oem(buf);
  EXPECT_STREQ(buf, "\\a\\b/c");
  strcpy(buf, "/..");
  path_full_oem(buf);
  EXPECT_STREQ(buf, "/");
}

TEST_F(FolderTest, FullPathOfAnOverLongTextIsCutAndFlagged) {
  ASSERT_EQ(chdir(root.c_str()), 0);
  // Lengths around the work buffer's end (about twice the path limit), where a component
  // written after a cut one used to give a negative length.
  for (size_t n = 240; n < 600; ++n) {
    const std::string name(n, 'a');
    const struct {
      std::string text, full;
    } cases[] = {
        {"/" + name + "/b", "/" + name + "/b"},
        {"\\" + name + "\\b\\c\\", "\\" + name + "\\b\\c\\"},
        {name + "/b/", root + "/" + name + "/b/"},
        {"C:" + name + "\\b", "C:/" + name + "\\b"},
    };
    for (const auto &c : cases) {
      std::vector<char> buf(c.text.size() + PATH_MAX_LEN);
      strcpy(buf.data(), c.text.c_str());
      int cut = 0;
      path_full_oem(buf.data(), &cut);
      // The closing zero takes one byte: "/" + name + "/b" has 259 characters at n 256 and fits;
      // at n 257 it has 260 and loses the last one.
      const bool long_result = c.full.size() >= PATH_MAX_LEN;
      EXPECT_EQ(cut, long_result ? 1 : 0) << "length " << c.text.size() << ": " << c.text;
      EXPECT_EQ(std::string(buf.data()), c.full.substr(0, PATH_MAX_LEN - 1))
          << "a cut keeps the start of the full name, length " << c.text.size();
    }
  }
  std::vector<char> buf(PATH_MAX_LEN + 400);
  strcpy(buf.data(), ("/" + std::string(300, 'a') + "/../b").c_str());
  int cut = 0;
  path_full_oem(buf.data(), &cut);
  EXPECT_STREQ(buf.data(), "/b") << "a long component taken off again by '..'";
  EXPECT_EQ(cut, 0);
}

TEST_F(FolderTest, CurrentAndStartFolders) {
  ASSERT_EQ(chdir(root.c_str()), 0);
  char buf[PATH_MAX_LEN];
  ASSERT_EQ(dos_getcwd(buf), 0);
  EXPECT_EQ(std::string(buf), root + "/");

  ASSERT_EQ(mkdir((root + "/sub").c_str(), 0777), 0);
  EXPECT_EQ(dir_set_current((root + "\\sub\\").c_str()), 1);
  ASSERT_EQ(dos_getcwd(buf), 0);
  EXPECT_EQ(std::string(buf), root + "/sub/");
  EXPECT_EQ(dir_set_current(""), 1) << "an empty path changes nothing";
  EXPECT_EQ(dir_set_current((root + "/missing").c_str()), 0);
  EXPECT_EQ(dir_set_current(("/" + std::string(300, 'd')).c_str()), 0) << "a path too long is refused, not cut";

  // The start folder is captured once, by the first dir_set_current(null) or dos_getcwd(null).
  char start[PATH_MAX_LEN];
  // The start folder is kept for the whole process, so it may have been set earlier; an empty text
  // means it has not been captured yet.
  path_in_start_dir(start, nullptr);
  if (!start[0]) {
    ASSERT_EQ(dos_getcwd(nullptr), 0);
    path_in_start_dir(start, nullptr);
  }
  ASSERT_NE(start[0], 0);
  EXPECT_EQ(dir_set_current(nullptr), 1);
  ASSERT_EQ(dos_getcwd(buf), 0);
  EXPECT_STREQ(buf, start);
  path_in_start_dir(buf, "varn_h.tpl");
  EXPECT_EQ(std::string(buf), std::string(start) + "varn_h.tpl");
}

TEST_F(FolderTest, ProgramFolderHoldsTheTestProgram) {
  char buf[PATH_MAX_LEN];
  // Looks for a file named "path_test", so the test depends on the program being built under that
  // name.
  path_in_program_dir(buf, "path_test");
  char os[PATH_MAX_LEN];
  ASSERT_EQ(path_to_os(os, buf), 0);
  struct stat st;
  EXPECT_EQ(stat(os, &st), 0) << buf;
}

TEST_F(FolderTest, HomeDefaultsFolderIsUsedWhenItExists) {
  setenv("HOME", root.c_str(), 1);
  char buf[PATH_MAX_LEN];
  EXPECT_EQ(path_home_defaults(buf, "varn.inf"), 1);
  EXPECT_EQ(std::string(buf), root + "/varn.inf") << "no \"defaults\" folder yet";

  ASSERT_EQ(mkdir((root + "/defaults").c_str(), 0777), 0);
  EXPECT_EQ(path_home_defaults(buf, "varn.inf"), 1);
  EXPECT_EQ(std::string(buf), root + "/defaults/varn.inf");

  // The override is used as it stands, and a null name gives the folder without a separator at the
  // end.
  path_set_home((root + "/defaults").c_str());
  EXPECT_EQ(path_home_defaults(buf, nullptr), 1);
  EXPECT_EQ(std::string(buf), root + "/defaults") << "the override wins over HOME";

  path_set_home(nullptr);
  unsetenv("HOME");
  EXPECT_EQ(path_home_defaults(buf, "varn.inf"), 0);
}

TEST_F(FolderTest, HomeInTheRootFolderKeepsItsFilesThere) {
  struct stat st;
  // An existing "/defaults" would be chosen instead and make the expected name wrong, so the test
  // steps aside.
  if (stat("/defaults", &st) == 0) GTEST_SKIP() << "the root folder holds a \"defaults\" folder";
  path_set_home("/");
  char buf[PATH_MAX_LEN];
  EXPECT_EQ(path_home_defaults(buf, "varn.inf"), 1);
  // The root already ends in the separator; adding another would give "//varn.inf".
  EXPECT_EQ(std::string(buf), "/varn.inf");
}
