// The scratch file of a fuzz target: readers of files want a path, so each input is written
// to a file of this process in the temporary folder first.
#pragma once
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

// $TMPDIR (or /tmp) + "/" + stem + "_" + the process id; the caller adds the extension.
inline std::string scratch_base(const char *stem) {
  const char *tmp = std::getenv("TMPDIR");
  return std::string(tmp && *tmp ? tmp : "/tmp") + "/" + stem + "_" + std::to_string(getpid());
}

inline bool scratch_write(const std::string &path, const uint8_t *data, size_t size) {
  FILE *f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = size == 0 || std::fwrite(data, 1, size, f) == size;
  return std::fclose(f) == 0 && ok;
}
