// File slots: a table of 36 slots hands out small file numbers for OS file descriptors, in the
// manner of GEMDOS handles, and whole files are loaded through them. The layer only reads in
// this system; the write and create modes exist for the open flags' sake.
#include "support/fibuf.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

#include "support/exit_list.h"
#include "support/file.h"
#include "support/log.h"
#include "support/mem.h"
#include "support/path.h"
#include "support/str.h"

namespace {

FIBUF_SLOT *slots;
int slot_count;
FILE_REPORT_HOOK cant_open_hook;
FILE_REPORT_HOOK read_error_hook;

// The checks shared by FiBufHandle and FiBufClose; the slot, or null with *err set.
FIBUF_SLOT *check_slot(int slot, const char *caller, ERRCODE *err) {
  if (slot < 0 || slot >= slot_count) {
    log_printf(LOG_ERROR, "%s: falsche Dateinummer %ld", caller, (long)slot);
    *err = ERR_INVALID_HANDLE;
    return nullptr;
  }
  if (!slots) {
    log_printf(LOG_ERROR, "%s: not initialized", caller);
    *err = ERR_INVALID_ARG;
    return nullptr;
  }
  *err = 0;
  return &slots[slot];
}

}  // namespace

int FiBufInit(void) {
  if (slots) return 1;
  slots = (FIBUF_SLOT *)mem_calloc((int32_t)(FIBUF_SLOTS * sizeof(FIBUF_SLOT)));
  if (!slots) return 0;
  slot_count = FIBUF_SLOTS;
  exit_list_add(FiBufExit);
  return 1;
}

void FiBufExit(void) {
  if (!slots) return;
  for (int i = 0; i < slot_count; i++)
    if (slots[i].open) close(slots[i].handle);
  mem_free(slots);
  slots = nullptr;
}

ERRCODE FiBufOpenOs(const char *path, int flags, int *handle) {
  char os[PATH_MAX_LEN];
  ERRCODE err = (ERRCODE)path_to_os(os, path);
  if (err) return err;
  int access = flags & FIBUF_ACCESS;
  int mode = access == FIBUF_READ ? O_RDONLY : access == FIBUF_WRITE ? O_WRONLY : O_RDWR;
  // O_NONBLOCK: opening a pipe or device must never wait for its other end.
  mode |= O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
  int fd;
  struct stat st;
  if (stat(os, &st) != 0) {
    if (!(flags & FIBUF_CREATE)) return errcode_from_errno(errno);
    fd = open(os, mode | O_CREAT | ((flags & FIBUF_EXCLUSIVE) ? O_EXCL : 0), 0666);
    if (fd < 0) return errcode_from_errno(errno);
  } else {
    if ((flags & FIBUF_CREATE) && (flags & FIBUF_EXCLUSIVE)) return ERR_FILE_EXISTS;
    if (S_ISDIR(st.st_mode)) return ERR_ACCESS_DENIED;
    // Emptying needs write access: the mode is checked before O_TRUNC is ever passed, so
    // a read-only open leaves the file intact.
    if (flags & FIBUF_TRUNCATE) {
      if (access == FIBUF_READ) return ERR_ACCESS_DENIED;
      mode |= O_TRUNC;
    }
    fd = open(os, mode);
    if (fd < 0) return errcode_from_errno(errno);
  }
  if ((flags & FIBUF_APPEND) && lseek(fd, 0, SEEK_END) < 0) {
    int e = errno;
    close(fd);
    return errcode_from_errno(e);
  }
  *handle = fd;
  return 0;
}

ERRCODE FiBufRegister(int handle, const char *path, int flags) {
  if (!FiBufInit()) return ERR_NO_MEMORY;
  for (int i = 0; i < slot_count; i++) {
    FIBUF_SLOT *s = &slots[i];
    if (s->used) continue;
    s->open = 1;
    s->used = 1;
    s->handle = handle;
    s->flags = (uint16_t)(flags & 0x73);
    s->byte_total = 0;
    str_lcopy(s->path, sizeof s->path, path ? path : "");
    return (ERRCODE)i;
  }
  return ERR_NO_FREE_SLOT;
}

ERRCODE FiBufOpen(const char *path, int flags) {
  int handle;
  ERRCODE err = FiBufOpenOs(path, flags, &handle);
  if (err) return err;
  ERRCODE slot = FiBufRegister(handle, path, flags);
  if (slot < 0) close(handle);
  return slot;
}

ERRCODE FiBufHandle(int slot, int *handle) {
  ERRCODE err;
  FIBUF_SLOT *s = check_slot(slot, "FiBufHandle", &err);
  if (!s) return err;
  if (!s->used) return ERR_INVALID_HANDLE;
  if (handle) *handle = s->handle;
  return 0;
}

ERRCODE FiBufRead(int slot, void *buffer, long n, long *got) {
  if (got) *got = -1;
  int fd;
  ERRCODE err = FiBufHandle(slot, &fd);
  if (err) return err;
  if (n < 0 || (n > 0 && !buffer)) return ERR_INVALID_ARG;
  long total = 0;
  while (total < n) {
    ssize_t r = read(fd, (char *)buffer + total, (size_t)(n - total));
    if (r < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN) break;  // a pipe without data: what came so far is all
      return errcode_from_errno(errno);
    }
    if (r == 0) break;
    total += r;
  }
  slots[slot].byte_total += (uint32_t)total;
  if (got) *got = total;
  return 0;
}

ERRCODE FiBufClose(int slot) {
  ERRCODE err;
  FIBUF_SLOT *s = check_slot(slot, "FiBufClose", &err);
  if (!s) return err;
  ERRCODE result = 0;
  if (s->open) {
    s->open = 0;
    if (close(s->handle) != 0) result = errcode_from_errno(errno);
  }
  s->used = 0;
  return result;
}

ERRCODE FiBufCloseFile(int slot) { return FiBufClose(slot); }

void *file_load(const char *path, long *size, int flags) {
  if (size) *size = 0;
  char name[PATH_MAX_LEN];
  int cut = 0;
  path_copy(name, path, &cut);
  ERRCODE slot = cut ? (ERRCODE)ERR_GENERAL : FiBufOpen(name, FIBUF_READ);
  if (slot < 0) {
    if ((flags & FILE_LOAD_REPORT) && cant_open_hook) cant_open_hook(path ? path : "");
    return nullptr;
  }
  long length = 0;
  char *buffer = nullptr;
  long got = -1;
  // The buffer holds the bytes and a zero; a size that cannot be held is refused.
  if (file_size(nullptr, slot, &length) == 0 && length >= 0 && length < FILE_LOAD_MAX) {
    buffer = (char *)mem_alloc((int32_t)(length + 1));
    if (buffer && (FiBufRead(slot, buffer, length, &got) != 0 || got != length)) {
      mem_free(buffer);
      buffer = nullptr;
    }
  }
  FiBufClose(slot);
  if (!buffer) {
    if ((flags & FILE_LOAD_REPORT) && read_error_hook) read_error_hook(path);
    return nullptr;
  }
  buffer[length] = 0;
  if (size) *size = length;
  return buffer;
}

FILE_REPORT_HOOK file_load_set_cant_open_hook(FILE_REPORT_HOOK hook) {
  FILE_REPORT_HOOK old = cant_open_hook;
  cant_open_hook = hook;
  return old;
}

FILE_REPORT_HOOK file_load_set_read_error_hook(FILE_REPORT_HOOK hook) {
  FILE_REPORT_HOOK old = read_error_hook;
  read_error_hook = hook;
  return old;
}
