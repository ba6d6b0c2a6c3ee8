// rscmod: the builder of the program's compiled-in resource modules. It reads the text source
// of one module into a resource document, checks its links, languages and the uses list of the
// code, and writes the module's tables and its header of object numbers.
//   rscmod SOURCE [--uses LIST] --cpp TABLES.cpp --header NUMBERS.h [--include NAME]
// Exit codes: 0 written, 1 the source or a list is wrong (each problem as "file:line: text" on
// standard error), 2 a usage error.
#include <cstdio>
#include <cstring>
#include <string>

#include "tools/rscmod/rscmod_check.h"
#include "tools/rscmod/rscmod_emit.h"
#include "tools/rscmod/rscmod_source.h"

namespace {

int usage() {
  std::fprintf(stderr, "usage: rscmod SOURCE [--uses LIST] --cpp TABLES.cpp --header NUMBERS.h [--include NAME]\n");
  return 2;
}

}  // namespace

int main(int argc, char **argv) {
  std::string source_path, uses, cpp, header, include;
  for (int i = 1; i < argc; i++) {
    std::string arg = argv[i];
    bool has_value = i + 1 < argc;
    if (arg == "--uses" && has_value)
      uses = argv[++i];
    else if (arg == "--cpp" && has_value)
      cpp = argv[++i];
    else if (arg == "--header" && has_value)
      header = argv[++i];
    else if (arg == "--include" && has_value)
      include = argv[++i];
    else if (!arg.empty() && arg[0] != '-' && source_path.empty())
      source_path = arg;
    else
      return usage();
  }
  if (source_path.empty() || cpp.empty() || header.empty()) return usage();
  if (include.empty()) {
    size_t slash = header.find_last_of('/');
    include = slash == std::string::npos ? header : header.substr(slash + 1);
  }
  // Tables of an earlier run must not outlive a source that no longer builds.
  std::remove(cpp.c_str());
  std::remove(header.c_str());

  MOD_SOURCE source;
  MOD_REPORT report;
  bool ok = mod_source_read(source_path, &source, &report);
  if (ok) ok = mod_link_trees(&source, &report);
  if (ok && !uses.empty()) ok = mod_check_uses(source, uses, &report);
  if (ok) ok = mod_emit(source, include, cpp, header, &report);
  mod_source_free(&source);
  for (const std::string &line : report.lines) std::fprintf(stderr, "%s\n", line.c_str());
  return ok ? 0 : 1;
}
