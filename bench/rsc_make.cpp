// Writes a synthetic resource of about the given size, for timing the converter as a whole
// process: rsc_make <bytes> <path>.
#include <cstdio>
#include <cstdlib>

#include "bench/rsc_synthetic.h"

int main(int argc, char **argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: rsc_make <bytes> <path>\n");
    return 2;
  }
  std::vector<uint8_t> bytes = bench::synthetic(std::strtoul(argv[1], nullptr, 10));
  FILE *f = std::fopen(argv[2], "wb");
  if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size() || std::fclose(f) != 0) {
    std::perror(argv[2]);
    return 1;
  }
  return 0;
}
