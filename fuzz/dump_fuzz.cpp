// Fuzz target for the name-file dumper: any bytes as a name file, listed field by field. The
// listing and the dumper's complaints go to /dev/null; the sanitizers still report on
// file descriptor 2.
#include <cstdint>
#include <cstdio>
#include <string>

#include "fuzz/scratch_file.h"
// The dumper is part of its program, not of a library: it is compiled into the target.
#include "tools/dumper/dump_file.cpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static const std::string path = scratch_base("dump_fuzz") + ".vnf";
  static FILE *quiet = std::freopen("/dev/null", "w", stdout);
  // Only the C stream is moved: the fuzzer keeps the stream it took at start, and the
  // sanitizers write to the descriptor.
  static FILE *silent = stderr = std::fopen("/dev/null", "w");
  (void)quiet;
  (void)silent;
  if (!scratch_write(path, data, size)) return 0;
  dump_file(path.c_str());
  std::remove(path.c_str());
  return 0;
}
