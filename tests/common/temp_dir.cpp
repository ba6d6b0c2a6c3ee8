// Temporary folders of the tests: made with mkdtemp, removed through the standard library
// (no shell, so no folder name is ever read as a command).
#include "common/temp_dir.h"

#include <sys/stat.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

// An empty path_ stands for "no folder": the constructor fills it only when mkdtemp succeeds and
// remove() clears it only on success, while the fixture's SetUp and TearDown turn a failure of
// either into a failed test.
TempDir::TempDir(const std::string &prefix) {
  std::string pattern = "/tmp/" + prefix + "XXXXXX";
  // mkdtemp writes the final name over the six X's in place, so it needs a writable,
  // null-terminated copy.
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  if (mkdtemp(buffer.data())) path_ = buffer.data();
}

TempDir::~TempDir() { remove(); }

bool TempDir::remove() {
  if (path_.empty()) return true;
  std::error_code error;
  std::filesystem::remove_all(path_, error);
  // path_ stays set here, so the destructor tries once more after a failed TearDown.
  if (error) return false;
  path_.clear();
  return true;
}

void TempDirTest::SetUp() {
  ASSERT_TRUE(dir_.made()) << "no temporary folder could be made below /tmp";
  root = dir_.path();
}

void TempDirTest::TearDown() {
  ASSERT_TRUE(dir_.remove()) << "the temporary folder " << root << " could not be removed";
}

void TempDirTest::write(const std::string &name, const std::string &content) const {
  FILE *f = std::fopen(at(name).c_str(), "wb");
  ASSERT_NE(f, nullptr) << "cannot write " << at(name);
  std::fwrite(content.data(), 1, content.size(), f);
  std::fclose(f);
}

std::string TempDirTest::read(const std::string &name) const {
  FILE *f = std::fopen(at(name).c_str(), "rb");
  if (!f) return "<missing>";
  std::string s;
  char buf[256];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) s.append(buf, n);
  std::fclose(f);
  return s;
}

bool TempDirTest::exists(const std::string &name) const {
  struct stat st;
  // lstat looks at the link itself; stat would follow it and miss a dangling one.
  return lstat(at(name).c_str(), &st) == 0;
}
