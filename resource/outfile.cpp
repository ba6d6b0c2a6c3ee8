// Output-file layer: the one current file of the library's readers and writers with the reports
// of failed opens and closes, and safe writing, where a new file is made in memory, written
// under a temporary name in its target's folder in one piece and replaces the old one by one
// atomic rename only when complete; a new content equal to the file on disk leaves that file
// untouched.
#include "resource/outfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "resource/host.h"
#include "support/file.h"
#include "support/path.h"
#include "support/str.h"

namespace {

FILE *current_file;
char current_path[PATH_MAX_LEN];
int has_path;
int opened_for_writing;  // 1 after io_open: a failing close is a write error
int temp_switch = 1;

// The safe write in progress. The content is made in memory (a stream of its own, or a block
// the writer gives whole) and only reaches the temporary file once it is complete and differs
// from the file on disk; the temporary file is made at the start all the same, so that a
// folder that takes no file is reported before the writer works.
struct SAFE_WRITE {
  int active;
  int failed;  // the write was given up and the temporary file removed
  int backup;
  int sync;     // the new content goes to the disk before it replaces the old file
  int temp_fd;  // the temporary file, -1 when closed
  FILE *stream;
  char *stream_data;  // the stream's content once it is closed
  size_t stream_size;
  int stream_closed;
  const void *block;  // a whole content given by the writer instead of the stream
  size_t block_size;
  char target[PATH_MAX_LEN];
  char temp[PATH_MAX_LEN];
  char backup_name[PATH_MAX_LEN];
};
SAFE_WRITE safe = {0, 0, 0, 0, -1, nullptr, nullptr, 0, 0, nullptr, 0, {}, {}, {}};

// Ends whatever a safe write still holds: the stream, its content and the temporary file's
// descriptor (the file itself stays where it is).
void safe_release(void) {
  if (safe.stream && !safe.stream_closed) fclose(safe.stream);
  free(safe.stream_data);
  if (safe.temp_fd >= 0) close(safe.temp_fd);
  safe = SAFE_WRITE{0, 0, 0, 0, -1, nullptr, nullptr, 0, 0, nullptr, 0, {}, {}, {}};
}

// 1 when the file at os_path is a regular file holding exactly these bytes.
int same_as_file(const char *os_path, const char *data, size_t size) {
  int fd = open(os_path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 0;
  struct stat st;
  int same = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && static_cast<uint64_t>(st.st_size) == size;
  // Pieces of a quarter megabyte: the compare of a 16 MB file then costs a few milliseconds
  // of copying from the page cache and no memory worth naming.
  constexpr size_t PIECE = size_t{1} << 18;
  static char *piece = nullptr;
  if (same && size > 0 && !piece) piece = static_cast<char *>(malloc(PIECE));
  size_t at = 0;
  while (same && at < size) {
    size_t want = size - at < PIECE ? size - at : PIECE;
    ssize_t got = pread(fd, piece, want, static_cast<off_t>(at));
    if (got < 0 && errno == EINTR) continue;
    same = got > 0 && memcmp(piece, data + at, static_cast<size_t>(got)) == 0;
    at += got > 0 ? static_cast<size_t>(got) : 0;
  }
  close(fd);
  return same;
}

int write_all(int fd, const char *data, size_t size) {
  while (size > 0) {
    ssize_t n = write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return 0;
    data += n;
    size -= static_cast<size_t>(n);
  }
  return 1;
}

int replace_by_rename(const char *from, const char *to) {
  char os_from[PATH_MAX_LEN], os_to[PATH_MAX_LEN];
  if (path_to_os(os_from, from) != 0 || path_to_os(os_to, to) != 0) return 0;
  return rename(os_from, os_to) == 0;
}

// The permission bits of the old file, or -1 when there is none.
long old_mode(const char *path) {
  char os[PATH_MAX_LEN];
  struct stat st;
  if (path_to_os(os, path) != 0 || stat(os, &st) != 0) return -1;
  return (long)(st.st_mode & 07777);
}

void keep_mode(const char *path, long mode) {
  char os[PATH_MAX_LEN];
  if (mode >= 0 && path_to_os(os, path) == 0) chmod(os, (mode_t)mode);  // a failure only leaves the default bits
}

// Keeps the old file under its backup name. A hard link leaves the old file in place until the
// new one replaces it, so the target is never missing; where links are not possible the old
// file is moved. Neither ever replaces an existing file. 0 or the error.
ERRCODE make_backup(const char *target, const char *backup_name) {
  char os_target[PATH_MAX_LEN], os_backup[PATH_MAX_LEN];
  ERRCODE err = (ERRCODE)path_to_os(os_target, target);
  if (!err) err = (ERRCODE)path_to_os(os_backup, backup_name);
  if (err) return err;
  if (link(os_target, os_backup) == 0) return 0;
  if (errno == ENOENT || errno == EEXIST) return errcode_from_errno(errno);
  return file_move(target, backup_name);
}

}  // namespace

int io_open(const char *path, const char *mode) {
  if (current_file) io_close(1);
  char os[PATH_MAX_LEN];
  FILE *file = nullptr;
  if (path && path_to_os(os, path) == 0) file = fopen(os, mode);
  if (!file) {
    host_alert_cant_create(path ? path : "");
    return 0;
  }
  current_file = file;
  opened_for_writing = 1;
  io_set_path(path);
  return 1;
}

int io_open_quiet(const char *path, const char *mode) {
  if (current_file) io_close(1);
  char os[PATH_MAX_LEN];
  if (!path || path_to_os(os, path) != 0) return 0;
  FILE *file = fopen(os, mode);
  if (!file) return 0;
  current_file = file;
  opened_for_writing = 0;
  return 1;
}

int io_open_stdout(void) {
  if (current_file) io_close(1);
  current_file = stdout;
  opened_for_writing = 1;
  io_set_path(nullptr);
  return 1;
}

int io_close(int ok) {
  FILE *file = current_file;
  current_file = nullptr;
  if (file) {
    if (fflush(file) != 0 || ferror(file)) ok = 0;
    // The stream of a safe write keeps its content for out_end_safe.
    if (file == safe.stream) safe.stream_closed = 1;
    if (file != stdout && fclose(file) != 0) ok = 0;
    if (!ok && has_path) {
      if (opened_for_writing)
        host_alert_write_error(current_path);
      else
        host_alert_read_error(current_path);
    }
    if (!ok && safe.active && !safe.failed) {
      // A safe write that failed never replaces the old file.
      file_delete(safe.temp);
      safe.failed = 1;
    }
  }
  io_set_path(nullptr);
  return ok;
}

FILE *io_file(void) { return current_file; }

void io_set_path(const char *path) {
  int cut = 0;
  has_path = path != nullptr;
  path_copy(current_path, path, &cut);
}

const char *io_path(void) { return has_path ? current_path : nullptr; }

// Writing in place (the switch off) could lose the old file when the write fails, so both
// settings write beside it; the visible result is the same.
int out_set_temp_switch(int on) {
  int old = temp_switch;
  temp_switch = on != 0;
  return old;
}

int out_begin_safe(const char *path, const char *ext, int backup) {
  if (current_file) io_close(1);
  // A safe write never ended (a writer that stopped before its end) leaves its temporary
  // file as it was.
  safe_release();
  int cut = 0;
  path_copy(safe.target, path, &cut);
  path_copy(safe.temp, path, &cut);
  path_set_ext(safe.temp, "$$$", &cut);
  // A target that has the temporary extension itself would be opened (and emptied) as its
  // own temporary file; it gets one more extension instead.
  if (!cut && strcmp(safe.temp, safe.target) == 0) {
    if (strlen(safe.temp) + 4 >= sizeof safe.temp)
      cut = 1;
    else
      str_lcat(safe.temp, sizeof safe.temp, ".$$$");
  }
  path_copy(safe.backup_name, path, &cut);
  path_set_ext(safe.backup_name, ext ? ext : "", &cut);
  if (!path || cut) {
    host_alert_cant_create(path ? path : "");
    return 0;
  }
  // A file that already has the backup extension has no other name to keep its old content.
  safe.backup = backup && strcmp(safe.backup_name, safe.target) != 0;
  char os_temp[PATH_MAX_LEN];
  if (path_to_os(os_temp, safe.temp) == 0) safe.temp_fd = open(os_temp, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (safe.temp_fd >= 0) safe.stream = open_memstream(&safe.stream_data, &safe.stream_size);
  if (!safe.stream) {
    host_alert_cant_create(safe.temp);
    if (safe.temp_fd >= 0) file_delete(safe.temp);
    safe_release();
    return 0;
  }
  current_file = safe.stream;
  opened_for_writing = 1;
  io_set_path(safe.target);
  safe.active = 1;
  safe.sync = 1;
  return 1;
}

int out_begin_safe_generated(const char *path) {
  if (!out_begin_safe(path, "$$$", 0)) return 0;
  safe.sync = 0;
  return 1;
}

int out_put_block(const void *data, size_t length) {
  if (!safe.active || current_file != safe.stream) return 0;
  if (safe.block || ftell(safe.stream) != 0) return fwrite(data, 1, length, safe.stream) == length;
  safe.block = data;
  safe.block_size = length;
  return 1;
}

namespace {

// The complete content reaches the disk: written to the temporary file in one piece, forced
// to the disk when the write asks for it, the old file kept under its backup name when one is
// wanted, then moved over the target. 1, or 0 after a report (the old file stays).
int replace_target(SAFE_WRITE *s, const char *data, size_t size) {
  int fd = s->temp_fd;
  s->temp_fd = -1;
  int ok = write_all(fd, data, size) && (!s->sync || fsync(fd) == 0);
  if (close(fd) != 0) ok = 0;
  if (!ok) {
    host_alert_write_error(s->target);
    file_delete(s->temp);
    return 0;
  }
  keep_mode(s->temp, old_mode(s->target));
  if (s->backup) {
    file_delete(s->backup_name);
    ERRCODE err = make_backup(s->target, s->backup_name);
    if (err != 0 && err != ERR_FILE_NOT_FOUND) {
      host_alert_rename_error(s->target, s->backup_name);
      file_delete(s->temp);
      return 0;
    }
  }
  if (!replace_by_rename(s->temp, s->target)) {
    // The new content stays under the temporary name; the old file is put back when it
    // was moved away for the backup.
    host_alert_rename_error(s->temp, s->target);
    if (s->backup && old_mode(s->target) < 0) file_move(s->backup_name, s->target);
    return 0;
  }
  return 1;
}

// The content equals the file on disk: that file stays as it is (its time, its inode, its
// blocks); a backup wanted is the same content under the backup name, as a replacement would
// have left it. 1, or 0 after a report.
int keep_target(SAFE_WRITE *s) {
  close(s->temp_fd);
  s->temp_fd = -1;
  file_delete(s->temp);
  if (!s->backup) return 1;
  file_delete(s->backup_name);
  ERRCODE err = make_backup(s->target, s->backup_name);
  if (err != 0 && err != ERR_FILE_NOT_FOUND) {
    host_alert_rename_error(s->target, s->backup_name);
    return 0;
  }
  return 1;
}

}  // namespace

int out_end_safe(void) {
  int ok = io_close(1);
  if (!safe.active) return ok;
  int result = 0;
  if (ok && !safe.failed && safe.stream_closed) {
    const char *data = safe.block ? static_cast<const char *>(safe.block) : safe.stream_data;
    size_t size = safe.block ? safe.block_size : safe.stream_size;
    char os_target[PATH_MAX_LEN];
    if (path_to_os(os_target, safe.target) == 0 && same_as_file(os_target, data, size))
      result = keep_target(&safe);
    else
      result = replace_target(&safe, data, size);
  } else if (!safe.failed) {
    // The stream never closed well: nothing replaces the old file.
    file_delete(safe.temp);
  }
  safe_release();
  return result;
}
