// Corpus lookup: finds the real resource and definition files that sit beside the checkout.
#pragma once
#include <string>
#include <vector>

// The corpus folder (../shared/corpus beside the checkout).
std::string corpus_dir();
// Every file below the corpus folder whose extension matches (case-insensitively), sorted.
std::vector<std::string> corpus_files(const std::string &extension);
// The whole content of a file; false when it cannot be read.
bool corpus_read_file(const std::string &path, std::vector<unsigned char> &bytes);
// A test name for a parameterised test over corpus files: its index and its path below the
// corpus folder with every character but letters and digits as '_'.
std::string corpus_test_name(int index, const std::string &path);
