// Safe writing of one output of the driver: the new content goes to a temporary file beside
// the target and replaces it only when the writer and the close both succeeded, so no save
// leaves an output missing or half-written.
#include <cstdio>

#include "output/driver_file.h"
#include "resource/outfile.h"
#include "support/path.h"

int out_file_begin(const char *path) { return out_begin_safe_generated(path); }

int out_file_end(const char *path, int ok) {
  if (ok) return out_end_safe();
  if (io_file()) {
    io_close(0);  // removes the temporary file
  } else {
    // The writer closed its file and then gave up: the complete temporary file must not
    // replace the old one either. Reopened without a path, its close reports nothing.
    char temp[PATH_MAX_LEN];
    int cut = 0;
    path_copy(temp, path, &cut);
    path_set_ext(temp, "$$$", &cut);
    if (!cut && io_open_quiet(temp, "rb")) io_close(0);
  }
  out_end_safe();  // ends the safe write without a rename
  return 0;
}
