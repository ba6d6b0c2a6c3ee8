// File slots: small file numbers 0..35 in place of OS handles, in the manner of GEMDOS file
// handles, each slot remembering its handle, flags, path and the bytes read through it; and
// whole-file loading on top of them.
#pragma once
#include <cstdint>

#include "support/errcode.h"

#define FIBUF_SLOTS 36

// Open flags of FiBufOpen (access in bits 0-1).
enum {
  FIBUF_READ = 0,
  FIBUF_WRITE = 1,
  FIBUF_READWRITE = 2,
  FIBUF_ACCESS = 3,
  FIBUF_CREATE = 0x200,     // create the file when it does not exist
  FIBUF_TRUNCATE = 0x400,   // empty an existing file (refused with -14 for read access)
  FIBUF_EXCLUSIVE = 0x800,  // with FIBUF_CREATE: fail with -35 when the file exists
  FIBUF_APPEND = 0x1000,    // position at the end after opening
};

struct FIBUF_SLOT {
  int32_t open;         // 1 while the OS handle is open
  int32_t used;         // 1 while the slot is taken
  int handle;           // the OS file descriptor
  uint16_t flags;       // open flags & 0x73
  uint32_t byte_total;  // bytes read through the slot
  char path[260];
};

// Slot number 0..35, or a negative ERRCODE.
ERRCODE FiBufOpen(const char *path, int flags);
ERRCODE FiBufOpenOs(const char *path, int flags, int *handle);
ERRCODE FiBufRegister(int handle, const char *path, int flags);
ERRCODE FiBufHandle(int slot, int *handle);
// Reads up to n bytes; *got (may be null) receives the count, -1 on a read failure, which also
// gives a negative result.
ERRCODE FiBufRead(int slot, void *buffer, long n, long *got);
ERRCODE FiBufClose(int slot);
ERRCODE FiBufCloseFile(int slot);
int FiBufInit(void);
void FiBufExit(void);

// Loads a whole file into a new buffer of size + 1 bytes (the file's bytes and a zero byte),
// which the caller frees with mem_free; null on failure. flags bit 0: report failures through
// the hooks below. Files of FILE_LOAD_MAX bytes or more are refused.
#define FILE_LOAD_MAX 0x7FFFFFFFL
enum { FILE_LOAD_REPORT = 1 };
void *file_load(const char *path, long *size, int flags);

// The reports of file_load; the program installs its host functions here (the support library
// has no way to show a message itself). Each setter returns the hook installed before.
typedef void (*FILE_REPORT_HOOK)(const char *path);
FILE_REPORT_HOOK file_load_set_cant_open_hook(FILE_REPORT_HOOK hook);
FILE_REPORT_HOOK file_load_set_read_error_hook(FILE_REPORT_HOOK hook);
