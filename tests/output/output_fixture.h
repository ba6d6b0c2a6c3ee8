// Fixtures of the output tests: documents built in code and reading outputs back; scratch
// folders are TempDirs, and the real compilers run through common/run_tool.h.
#pragma once
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "common/recording_host.h"
#include "common/run_tool.h"
#include "common/temp_dir.h"
#include "resource/doc.h"
#include "resource/names_fixture.h"
#include "resource/outfile.h"
#include "resource/rsc_build.h"
#include "resource/tree.h"
#include "support/str.h"

namespace output_fixture {

using names_fixture::read_file;
using names_fixture::read_text;
using names_fixture::write_file;
using names_fixture::write_text;

inline bool exists(const std::string &path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

// A small document: a dialog with named objects, a menu-kind tree, an alert, a free string,
// a free image and a mouse cursor (the sample of the name-file tests, named).
inline RSC_DOC *named_doc(const std::string &path) {
  RSC_DOC *doc = names_fixture::sample_doc(path.c_str());
  names_fixture::name_sample(doc);
  str_lcopy(doc->title, DOC_TITLE_SIZE, path.substr(path.rfind('/') + 1).c_str());
  return doc;
}

// Runs fn with a fresh current output file at path (opened "w"); the text written.
template <typename FN>
std::string capture(const std::string &path, FN fn, int *result = nullptr) {
  io_open(path.c_str(), "w");
  int r = fn();
  io_close(1);
  if (result) *result = r;
  return read_text(path);
}

}  // namespace output_fixture
