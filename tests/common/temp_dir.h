// Temporary folders of the tests: a fresh folder below /tmp that goes away with everything in
// it, and a fixture that gives each test its own folder with helpers to write and read files.
#pragma once
#include <string>

#include <gtest/gtest.h>

// The folder /tmp/<prefix>XXXXXX, made fresh on construction and removed with everything in
// it on destruction.
class TempDir {
 public:
  explicit TempDir(const std::string &prefix = "varn_test_");
  ~TempDir();
  TempDir(const TempDir &) = delete;
  TempDir &operator=(const TempDir &) = delete;

  // false when the folder could not be made; path() is "" then.
  bool made() const { return !path_.empty(); }
  const std::string &path() const { return path_; }
  // The path of `name` in the folder.
  std::string at(const std::string &name) const { return path_ + "/" + name; }
  // Removes the folder with everything in it at once; true when it is gone.
  bool remove();

 private:
  std::string path_;
};

// A fixture whose every test gets a fresh folder `root`, removed after the test (a folder
// that cannot be removed fails the test). Fixtures with set-up of their own call these
// SetUp and TearDown from theirs.
class TempDirTest : public ::testing::Test {
 protected:
  std::string root;

  void SetUp() override;
  void TearDown() override;
  std::string at(const std::string &name) const { return dir_.at(name); }
  // Writes content as the file `name` in the folder; the test fails when it cannot.
  void write(const std::string &name, const std::string &content) const;
  // The content of the file `name`, or "<missing>" when it cannot be opened.
  std::string read(const std::string &name) const;
  // true when there is an entry of that name (a dangling link counts).
  bool exists(const std::string &name) const;

 private:
  TempDir dir_;
};
