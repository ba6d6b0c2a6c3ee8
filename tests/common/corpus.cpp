// Corpus lookup: walks the shared corpus folder for the tests.
#include "common/corpus.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

// The folder is fixed at build time by the macro; corpus_files walks it and corpus_test_name cuts
// the same text off a path.
std::string corpus_dir() { return VARN_CORPUS_DIR; }

std::vector<std::string> corpus_files(const std::string &extension) {
  std::vector<std::string> found;
  std::error_code error;
  std::string wanted = "." + extension;
  std::transform(wanted.begin(), wanted.end(), wanted.begin(), ::tolower);
  // With the error code a missing folder ends the loop at once and gives an empty list instead of
  // an exception.
  for (auto it = std::filesystem::recursive_directory_iterator(corpus_dir(), error);
       !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
    if (!it->is_regular_file()) continue;
    std::string ext = it->path().extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), ::tolower);
    if (ext == wanted) found.push_back(it->path().string());
  }
  // Directory order is unspecified; sorting keeps a file's index stable between runs.
  std::sort(found.begin(), found.end());
  return found;
}

bool corpus_read_file(const std::string &path, std::vector<unsigned char> &bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

std::string corpus_test_name(int index, const std::string &path) {
  // Index 3 and "a/B.rsc" below the folder give "3_a_B_rsc", the first '_' coming from the slash.
  std::string name = path.substr(path.compare(0, corpus_dir().size(), corpus_dir()) == 0 ? corpus_dir().size() : 0);
  for (char &c : name)
    if (!isalnum(static_cast<unsigned char>(c))) c = '_';
  return std::to_string(index) + name;
}
