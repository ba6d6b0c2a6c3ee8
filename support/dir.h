// Folder listings in the manner of GEMDOS: stat-like attribute records, and open listings that
// read a folder once into a list of entries. Handles on the same folder share one list.
#pragma once
#include <cstdint>

#include "support/errcode.h"

// Stat-like attributes of one file or folder.
struct DOS_XATTR {
  uint8_t is_folder;  // 1 for a folder
  uint8_t is_file;    // 1 for anything that is not a folder
  uint8_t reserved1[6];
  uint32_t mode;   // 0700 for folders and writable files, 0500 for read-only files
  uint32_t size;   // low 32 bits of the file size
  uint32_t mtime;  // time values (support/date.h) from the file's own time stamps
  uint32_t atime;
  uint32_t ctime;         // creation (birth) time, or the modification time
  uint32_t links;         // 2 for a folder, 1 for a file
  uint32_t reserved2[3];  // 0, 0, 2
  uint64_t full_size;     // the whole size, which files beyond 4 GB need
};

// One entry of a listing: its attributes and its name, allocated as one block.
struct DIR_ENTRY {
  DOS_XATTR attr;
  DIR_ENTRY *next;
  char *name;  // lower case when the listing was opened with DOS_DIR_LOWER
};

struct DOS_DIR_LIST;

// An open listing.
struct DOS_DIR {
  long entries_read;      // entries handed out by dos_readdir
  DIR_ENTRY *first;       // the shared entry list, in the order the system gave them
  uint16_t flags;         // the flags of dos_opendir
  DIR_ENTRY *next_entry;  // next entry to hand out
  DOS_DIR_LIST *list;     // the folder's shared list and the chain of its handles
  DOS_DIR *next_handle;   // next handle on the same folder
  char *folder;           // the resolved absolute folder, as this handle named it (owned
                          // by the handle; handles on one folder share by its real path)
};

enum { DOS_DIR_LOWER = 1 };

// Opens a listing of the folder path (flags: DOS_DIR_LOWER); null on failure. *err (may be
// null) gets -21 for a wildcard or no memory, -40 for a path or resolved folder that would have
// to be cut, the error of reading the current folder; a folder that cannot be read leaves it
// untouched.
DOS_DIR *dos_opendir(const char *path, int flags, ERRCODE *err);
// The next entry, or null at the end.
DIR_ENTRY *dos_readdir(DOS_DIR *dir);
// Closes and frees the handle (null or a handle that is not open does nothing).
void dos_closedir(DOS_DIR *dir);
// Attributes of one path; a failure is the mapped error and leaves xattr untouched.
ERRCODE dos_stat(const char *path, DOS_XATTR *xattr);
