// Safe writing of one output file: the new content goes to a temporary file beside the target
// and replaces it only when the writer and the close both succeeded, so no save leaves an
// output missing or half-written.
#pragma once

// Begins the safe write of path (the new content replaces the old file only when complete) for
// an output made from the document alone, which is not forced to the disk (see
// out_begin_safe_generated). 1, or 0 after a report.
int out_file_begin(const char *path);
// Ends it: ok (the writer's result) and the file's close decide; on failure the old file stays
// and the new content is removed. Works whether or not the writer closed the current file
// itself. Returns the final result.
int out_file_end(const char *path, int ok);
