// The converter on a file system that compares names byte for byte: the name file of an
// upper-case resource (DESK.RSC) is DESK.DEF, and its outputs are written upper case beside it,
// the resource itself converted in place.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/corpus.h"
#include "converter/program_run.h"

namespace {

namespace fs = std::filesystem;

bool contains(const std::string &text, const std::string &part) { return text.find(part) != std::string::npos; }

bool has_lower(const std::string &text) {
  for (char c : text)
    if (c >= 'a' && c <= 'z') return true;
  return false;
}

bool has_upper(const std::string &text) {
  for (char c : text)
    if (c >= 'A' && c <= 'Z') return true;
  return false;
}

// A resource of the corpus whose definition file names the tree ICON_BEG sits in.
const char kResource[] = "/emutos+emutos/desk/icon";

struct Case {
  const char *base;  // the name the files get in the sandbox
  const char *rsc;   // their extensions there
  const char *def;
  const char *header;  // the C include the conversion writes
  bool upper;          // every extension written is upper case, else lower case
};

TEST(UpperCaseNamesTest, SiblingFilesFollowTheCaseOfTheResourceExtension) {
  const std::string skarvel = program_path("skarvel");
  if (!fs::exists(skarvel)) GTEST_SKIP() << "skarvel not built at " << skarvel;
  const std::string source = corpus_dir() + kResource;
  if (!fs::exists(source + ".rsc") || !fs::exists(source + ".def"))
    GTEST_SKIP() << "corpus resource " << source << ".rsc with its .def missing";

  // clang-format off
    const Case cases[] = {
        {"ICON", "RSC", "DEF", "ICON.H", true},
        {"icon", "rsc", "def", "icon.h", false},
    };
  // clang-format on
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.base) + "." + c.rsc);
    ProgramSandbox box;
    const std::string rsc = std::string(c.base) + "." + c.rsc;
    const std::string def = std::string(c.base) + "." + c.def;
    for (auto [from, to] : {std::pair{source + ".rsc", rsc}, std::pair{source + ".def", def}}) {
      fs::copy_file(from, box.path(to));
      fs::permissions(box.path(to), fs::perms::owner_write, fs::perm_options::add);
    }

    RunResult run = box.run(skarvel, {"-f", rsc});
    ASSERT_EQ(run.status, 0) << run.describe();

    std::string header = read_text_file(box.path(c.header));
    EXPECT_TRUE(contains(header, "ICON_BEG"))
        << c.header << " lacks the name ICON_BEG of " << def << ", so " << def << " was not read:\n"
        << header << run.describe();

    // Everything written is the resource's name with an extension in its case: no
    // lower-case sibling beside an upper-case resource (which would also mean the resource
    // was not converted in place), and the reverse.
    std::vector<std::string> names;
    for (const fs::directory_entry &entry : fs::directory_iterator(box.dir()))
      names.push_back(entry.path().filename().string());
    EXPECT_GE(names.size(), 3u) << "expected the resource, its name file and " << c.header;
    for (const std::string &name : names) {
      size_t dot = name.rfind('.');
      ASSERT_NE(dot, std::string::npos) << "file without extension: " << name;
      EXPECT_EQ(name.substr(0, dot), c.base) << "unexpected file " << name;
      std::string ext = name.substr(dot + 1);
      if (c.upper)
        EXPECT_FALSE(has_lower(ext)) << "lower-case sibling " << name << " of " << rsc;
      else
        EXPECT_FALSE(has_upper(ext)) << "upper-case sibling " << name << " of " << rsc;
    }
  }
}

}  // namespace
