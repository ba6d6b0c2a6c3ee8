// Helpers of the tests of the Pascal, XML, SDL-GUI, BubbleGEM, listing and module outputs:
// documents loaded from fixtures or the corpus with the RSC image the output driver would hand
// over, a scratch folder for the generated files; outside tools run through common/run_tool.h.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/recording_host.h"
#include "common/rsc_fixture.h"
#include "common/run_tool.h"
#include "common/temp_dir.h"
#include "resource/deffile.h"
#include "resource/doc.h"
#include "resource/rsc_build.h"
#include "resource/rsc_read.h"
#include "resource/tree.h"
#include "support/str.h"

namespace outtest {

inline std::string read_file(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

inline bool write_file(const std::string &path, const std::string &text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  return static_cast<bool>(out);
}

// A fresh folder named after the tag, removed with the object.
class Scratch {
 public:
  explicit Scratch(const std::string &tag) : folder_("varn_" + tag + "_") {}
  const std::string &dir() const { return folder_.path(); }
  std::string path(const std::string &name) const { return folder_.at(name); }

 private:
  TempDir folder_;
};

// A document with the RSC image a save hands to the generators: built in the document's file
// order and brought back to host order, with the section layout of that build.
struct Built {
  RSC_DOC *doc = nullptr;
  RSC_IMAGE *image = nullptr;
  Built() = default;
  Built(const Built &) = delete;
  Built &operator=(const Built &) = delete;
  ~Built() {
    rsc_image_free(image);
    doc_free(doc, 1);
  }
  RSC_SIZES *layout() { return image ? &image->sizes : nullptr; }
  // Builds the image of the document as it stands now (again, after changes).
  bool build() {
    rsc_image_free(image);
    image = rsc_image_make(doc);
    if (!image) return false;
    return rsc_image_to_host(image) != 0;
  }
};

// Loads an RSC file (its names from the definition file beside it) into built.
inline bool load_file(const std::string &path, Built &built) {
  built.doc = doc_new(path.c_str(), std::filesystem::path(path).filename().string().c_str());
  if (!built.doc) return false;
  if (!rsc_load(built.doc, path.c_str(), 0)) return false;
  return built.build();
}

// Loads a fixture written as `name` into a scratch folder.
inline bool load_fixture(const RscFixture &fixture, const Scratch &scratch, Built &built,
                         const std::string &name = "fixture.rsc") {
  std::string path = scratch.path(name);
  rsc_fixture_write(fixture, path);
  return load_file(path, built);
}

// The entry of a kind group by its position in the ring (0 first), or null.
inline RSC_ENTRY *entry_at(RSC_DOC *doc, int position) {
  RSC_ENTRY *e = doc->ring.next;
  for (int i = 0; e != &doc->ring && i < position; ++i) e = e->next;
  return e == &doc->ring ? nullptr : e;
}

inline void set_name(RSC_ENTRY *entry, const char *name) { str_lcopy(entry->name, sizeof entry->name, name); }

inline void set_object_name(RSC_ENTRY *entry, int index, const char *name) {
  OBJ_NODE *node = obj_find_by_index(entry->data.tree, index);
  if (node) str_lcopy(node->name, sizeof node->name, name);
}

// A comment or help text of one line (COMMENT_LIST form).
inline COMMENT_LIST *one_line(const std::string &text) { return def_comment_from_line(text.c_str(), text.size()); }

// The test name of a corpus case: its number and the file's stem, made an identifier.
inline std::string corpus_case_name(const ::testing::TestParamInfo<std::string> &info) {
  std::string name = std::to_string(info.index) + "_" + std::filesystem::path(info.param).stem().string();
  for (char &c : name)
    if (!isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

// A test of one output over every corpus resource: the resource loaded (its names from the
// definition file beside it) with the RSC image a save hands over, and a scratch folder.
class CorpusOutputTest : public ::testing::TestWithParam<std::string> {
 protected:
  explicit CorpusOutputTest(const std::string &tag) : scratch(tag) { host.log_notifications = false; }
  void SetUp() override { ASSERT_TRUE(load_file(GetParam(), built)) << host.log(); }

  RecordingHost host;
  Scratch scratch;
  Built built;
};

// The number of times `part` occurs in `text`.
inline int count_of(const std::string &text, const std::string &part) {
  int n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) n++;
  return n;
}

}  // namespace outtest
