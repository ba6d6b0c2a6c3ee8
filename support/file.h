// Files and volumes: delete, move, size and time of files, folder creation, volume queries,
// disk space, path comparison and a millisecond sleep; results are ERRCODEs (support/errcode.h).
// A path that does not fit a PATH_MAX_LEN buffer is refused with -40, never cut.
#pragma once
#include <cstdint>

#include "support/errcode.h"

// 0 or the error of removing the file.
ERRCODE file_delete(const char *path);
// Moves from to to; never replaces an existing target (then -35). 0 or the error.
ERRCODE file_move(const char *from, const char *to);
// Size of a file: with a negative slot the file path is opened for reading, measured and closed
// (an existence and readability test when size is null; a null path gives -21); with a slot
// number the open file-slot is measured. size (may be null) is set to 0 first.
ERRCODE file_size(const char *path, int slot, long *size);
// Modification time of an open file descriptor as a time value (support/date.h); 0 on failure.
uint32_t file_mtime(int fd);
// 1 when the two names are the same file name (byte for byte on case-sensitive volumes).
int path_icmp(const char *a, const char *b);

// Creates every missing folder of path. 0 or the error.
ERRCODE dos_mkdir_path(const char *path);

// 0 when the volume of path searches names case-sensitively, 2 when it only preserves case,
// 1 otherwise. File names on this system are bytes, so this is 0.
int volume_case_mode(const char *path);
// 0 when the volume of path allows name components longer than 14 characters, else 2 (also
// when it cannot be queried).
int volume_long_names(const char *path);

struct DISK_INFO {
  unsigned long cluster_size;  // bytes, at least 512
  unsigned long total_kb;
  unsigned long free_kb;
  unsigned long avail_kb;  // the same as free_kb
  char label[261];         // empty when the system gives none
};
// 1 with info filled for the volume of path, 0 on failure.
int dos_disk_info(const char *path, DISK_INFO *info);
// Kilobytes in clusters of cluster_size bytes (below 512 counted as 512).
unsigned long dos_disk_kilobytes(unsigned long cluster_size, unsigned long clusters);

// Waits at least ms milliseconds; returns the milliseconds actually waited.
unsigned long sleep_ms(unsigned long ms);
