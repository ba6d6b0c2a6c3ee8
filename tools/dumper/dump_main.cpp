// The dumper's command line: lists every name file named, in order, and stops at the first
// one that cannot be listed.
#include "tools/dumper/dump_main.h"

#include <cstdio>

#include "tools/dumper/dump_file.h"

namespace {

void dump_usage(void) { std::fprintf(stderr, "usage: %s <files...>\n", DUMP_PROGRAM_NAME); }

}  // namespace

int dump_main(int argc, char **argv) {
  int files = 0;
  for (int i = 1; i < argc; i++) {
    const char *arg = argv[i];
    if (arg[0] == '-') {
      if (arg[1] == 0) continue;
      if (arg[1] == '?') {
        dump_usage();
        return 1;
      }
      std::fprintf(stderr, "%s: unknown option '%c'\n", DUMP_PROGRAM_NAME, arg[1]);
      return 2;
    }
    // Unbuffered, so that the listing and the complaints keep their order when both
    // streams go to one place.
    std::fflush(stdout);
    std::fflush(stderr);
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    std::setvbuf(stderr, nullptr, _IONBF, 0);
    files++;
    int result = dump_file(arg);
    if (result < 0) return 1;
    if (result == 0) {
      std::fprintf(stderr, "error reading %s\n", arg);
      return 1;
    }
  }
  if (files > 0) {
    // A listing that could not be written (a full disk, a closed pipe) is no success.
    if (std::ferror(stdout)) {
      std::fprintf(stderr, "%s: error: error writing standard output\n", DUMP_PROGRAM_NAME);
      return 1;
    }
    return 0;
  }
  dump_usage();
  return 2;
}

int main(int argc, char **argv) { return dump_main(argc, argv); }
