// What a template printer writes (a tpl_print_* function, behind the converter's -T options):
// the printer run on a file of the test's, and the text it left there.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

// Runs print on a fresh file at path; its result into *result and the text it wrote as the
// result. A file that cannot be made fails the test.
inline std::string printed_template(const std::string &path, int (*print)(FILE *), int *result) {
  *result = -1;
  FILE *f = std::fopen(path.c_str(), "w");
  if (!f) {
    ADD_FAILURE() << "cannot create " << path;
    return "";
  }
  *result = print(f);
  std::fclose(f);
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}
