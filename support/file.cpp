// Files and volumes: delete, move (never replacing), size and time of files, folder creation,
// volume queries and disk space. Every path is refused with -40 when it does not fit a path
// buffer, so nothing ever acts on a cut name.
#include "support/file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "support/date.h"
#include "support/fibuf.h"
#include "support/path.h"
#include "support/str.h"

namespace {

int is_sep(char c) { return c == '\\' || c == '/'; }

// Moves a file or folder unless the target exists, where renameat2 cannot refuse that itself.
int move_without_flag(const char *from, const char *to) {
  struct stat st;
  if (lstat(from, &st) != 0) return -1;
  if (!S_ISDIR(st.st_mode)) {
    // A hard link fails when the target exists, so no other file is ever replaced.
    if (link(from, to) == 0) {
      if (unlink(from) == 0) return 0;
      int err = errno;
      unlink(to);
      errno = err;
      return -1;
    }
    if (errno == EEXIST) return -1;
  }
  if (lstat(to, &st) == 0) {
    errno = EEXIST;
    return -1;
  }
  return rename(from, to);
}

}  // namespace

ERRCODE file_delete(const char *path) {
  char os[PATH_MAX_LEN];
  ERRCODE err = (ERRCODE)path_to_os(os, path);
  if (err) return err;
  if (unlink(os) != 0) return errcode_from_errno(errno);
  return 0;
}

ERRCODE file_move(const char *from, const char *to) {
  char os_from[PATH_MAX_LEN], os_to[PATH_MAX_LEN];
  ERRCODE err = (ERRCODE)path_to_os(os_from, from);
  if (!err) err = (ERRCODE)path_to_os(os_to, to);
  if (err) return err;
  if (renameat2(AT_FDCWD, os_from, AT_FDCWD, os_to, RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return errcode_from_errno(errno);
  if (move_without_flag(os_from, os_to) != 0) return errcode_from_errno(errno);
  return 0;
}

ERRCODE file_size(const char *path, int slot, long *size) {
  if (size) *size = 0;
  int own = slot < 0;
  if (own) {
    if (!path) return ERR_INVALID_ARG;
    ERRCODE opened = FiBufOpen(path, FIBUF_READ);
    if (opened < 0) return opened;
    slot = opened;
  } else if (!size) {
    return 0;
  }
  int handle;
  ERRCODE err = FiBufHandle(slot, &handle);
  if (!err && size) {
    struct stat st;
    if (fstat(handle, &st) != 0)
      err = errcode_from_errno(errno);
    else
      *size = (long)st.st_size;
  }
  if (own) FiBufClose(slot);
  return err;
}

uint32_t file_mtime(int fd) {
  struct stat st;
  if (fstat(fd, &st) != 0) return 0;
  return (uint32_t)((long long)st.st_mtime + (long long)TIME_EPOCH_1970);
}

int path_icmp(const char *a, const char *b) {
  if (!a) a = "";
  if (!b) b = "";
  if (volume_case_mode(a) != 0 || volume_case_mode(b) != 0) return str_icmp(a, b) == 0;
  return strcmp(a, b) == 0;
}

ERRCODE dos_mkdir_path(const char *path) {
  char os[PATH_MAX_LEN];
  ERRCODE err = (ERRCODE)path_to_os(os, path);
  if (err) return err;
  char *p = os;
  if (*p == '/') p++;
  for (;;) {
    char *sep = strchr(p, '/');
    if (sep) *sep = 0;
    if (mkdir(os, 0777) != 0 && errno != EEXIST) {
      // An existing folder is fine whatever else the system says about creating it.
      int err = errno;
      struct stat st;
      if (stat(os, &st) != 0 || !S_ISDIR(st.st_mode)) return errcode_from_errno(err);
    }
    if (!sep) break;
    *sep = '/';
    p = sep + 1;
    if (!*p) break;
  }
  return 0;
}

int volume_case_mode(const char *) { return 0; }

int volume_long_names(const char *path) {
  if (!path) return 2;
  char full[PATH_MAX_LEN];
  int cut = 0;
  path_copy(full, path, &cut);
  path_full_oem(full, &cut);
  char os[PATH_MAX_LEN];
  if (cut || path_to_os(os, full) != 0) return 2;
  // The limit is that of the file system holding the nearest folder that exists.
  for (;;) {
    errno = 0;
    long max = pathconf(os, _PC_NAME_MAX);
    if (max > 0) return max > 14 ? 0 : 2;
    char *sep = strrchr(os, '/');
    if (!sep) return 2;
    if (sep == os) {
      if (os[1] == 0) return 2;
      os[1] = 0;
    } else {
      *sep = 0;
    }
  }
}

unsigned long dos_disk_kilobytes(unsigned long cluster_size, unsigned long clusters) {
  if (cluster_size < 512) cluster_size = 512;
  if (cluster_size >= 1024) return cluster_size / 1024 * clusters;
  return clusters / (1024 / cluster_size);
}

int dos_disk_info(const char *path, DISK_INFO *info) {
  info->label[0] = 0;
  if (!path) return 0;
  char root[PATH_MAX_LEN];
  if (drive_index((unsigned char)path[0]) >= 0 && path[1] == ':') {
    // Drive letters name no volume on this system; the root is made as the caller
    // expects and the query fails.
    root[0] = (char)drive_letter(drive_index((unsigned char)path[0]));
    root[1] = ':';
    root[2] = '\\';
    root[3] = 0;
  } else if (is_sep(path[0]) && is_sep(path[1])) {
    // A network share: two separators, the server and the share name.
    const char *p = path + 2;
    int parts = 0;
    size_t len = 0;
    root[len++] = '\\';
    root[len++] = '\\';
    while (*p && parts < 2 && len < PATH_MAX_LEN - 2) {
      if (is_sep(*p)) {
        parts++;
        root[len++] = '\\';
        p++;
        continue;
      }
      root[len++] = *p++;
    }
    if (parts < 2) root[len++] = '\\';
    root[len] = 0;
  } else if (is_sep(path[0])) {
    // Linux has no drive letters: one leading separator is how its paths name a volume.
    int cut = 0;
    path_copy(root, path, &cut);
    if (cut) return 0;
  } else {
    return 0;
  }
  char os[PATH_MAX_LEN];
  if (path_to_os(os, root) != 0) return 0;
  struct statvfs vfs;
  if (statvfs(os, &vfs) != 0) return 0;
  unsigned long cluster = vfs.f_frsize ? vfs.f_frsize : vfs.f_bsize;
  info->cluster_size = cluster < 512 ? 512 : cluster;
  info->total_kb = dos_disk_kilobytes(cluster, (unsigned long)vfs.f_blocks);
  info->free_kb = dos_disk_kilobytes(cluster, (unsigned long)vfs.f_bavail);
  info->avail_kb = info->free_kb;
  return 1;
}

unsigned long sleep_ms(unsigned long ms) {
  struct timespec start, now;
  clock_gettime(CLOCK_MONOTONIC, &start);
  unsigned long waited = 0;
  while (waited < ms) {
    unsigned long rest = ms - waited;
    struct timespec pause = {(time_t)(rest / 1000), (long)(rest % 1000) * 1000000L};
    nanosleep(&pause, nullptr);
    clock_gettime(CLOCK_MONOTONIC, &now);
    waited = (unsigned long)((now.tv_sec - start.tv_sec) * 1000L + (now.tv_nsec - start.tv_nsec) / 1000000L);
  }
  return waited;
}
