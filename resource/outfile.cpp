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

// The safe write in progress. A small target that exists gets its new content made in memory
// (a stream of its own), so that content equal to the file on disk is never written anywhere;
// a larger or new target gets it written straight to the temporary file through a large
// buffer and compared from there: growing a memory stream touched about three times its size
// in fresh pages, which cost more than the write and the reading back. A writer that gives its
// content as one block (the RSC image) is compared and written from that block in either case.
// The temporary file is made at the start, so that a folder that takes no file is reported
// before the writer works.
struct SAFE_WRITE {
  int active;
  int failed;  // the write was given up and the temporary file removed
  int backup;
  int sync;       // the new content goes to the disk before it replaces the old file
  int in_memory;  // the content is made in memory, else in the temporary file
  int temp_fd;    // the temporary file while the content is in memory, else -1
  FILE *stream;   // the current file of the writer
  int stream_closed;
  char *stream_data;  // the memory stream's content once it is closed
  size_t stream_size;
  const void *block;  // a whole content given by the writer instead of the stream
  size_t block_size;
  char target[PATH_MAX_LEN];
  char temp[PATH_MAX_LEN];
  char backup_name[PATH_MAX_LEN];
};
const SAFE_WRITE SAFE_NONE = {0, 0, 0, 0, 0, -1, nullptr, 0, nullptr, 0, nullptr, 0, {}, {}, {}};
SAFE_WRITE safe = SAFE_NONE;

// Larger targets have their new content written to the temporary file.
constexpr int64_t MEMORY_LIMIT = int64_t{64} << 10;
// The stdio buffer of a content written straight to its temporary file.
constexpr size_t DIRECT_BUFFER = size_t{1} << 20;

// Ends whatever a safe write still holds: the stream, its content and the temporary file's
// descriptor (the file itself stays where it is).
void safe_release(void) {
  if (safe.stream && !safe.stream_closed) fclose(safe.stream);
  free(safe.stream_data);
  if (safe.temp_fd >= 0) close(safe.temp_fd);
  safe = SAFE_NONE;
}

// Pieces of 64 KB for the compares: a 16 MB file then costs a few milliseconds of copying from
// the page cache, and a small one touches few pages of memory.
constexpr size_t PIECE = size_t{1} << 16;

char *piece_buffer(int which) {
  static char *pieces[2];
  if (!pieces[which]) pieces[which] = static_cast<char *>(malloc(PIECE));
  return pieces[which];
}

// Reads up to `want` bytes at `at`; the count, 0 at the end, -1 on an error.
ssize_t read_at(int fd, char *to, size_t want, size_t at) {
  for (;;) {
    ssize_t got = pread(fd, to, want, static_cast<off_t>(at));
    if (got >= 0 || errno != EINTR) return got;
  }
}

// The file at os_path as an open regular file of `size` bytes, or -1.
int open_of_size(const char *os_path, uint64_t size) {
  int fd = open(os_path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat st;
  if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && static_cast<uint64_t>(st.st_size) == size) return fd;
  close(fd);
  return -1;
}

// 1 when the file at os_path is a regular file holding exactly these bytes. It is read in
// pieces rather than mapped: a file cut short by someone else meanwhile then reads short
// instead of ending the program.
int same_as_file(const char *os_path, const char *data, size_t size) {
  int fd = open_of_size(os_path, size);
  if (fd < 0) return 0;
  char *piece = size ? piece_buffer(0) : nullptr;
  int same = size == 0 || piece != nullptr;
  for (size_t at = 0; same && at < size;) {
    ssize_t got = read_at(fd, piece, size - at < PIECE ? size - at : PIECE, at);
    same = got > 0 && memcmp(piece, data + at, static_cast<size_t>(got)) == 0;
    if (got > 0) at += static_cast<size_t>(got);
  }
  close(fd);
  return same;
}

// 1 when the two files hold the same bytes (the first is a regular file of `size` bytes).
int same_files(const char *os_a, const char *os_b, uint64_t size) {
  int a = open_of_size(os_a, size);
  int b = a >= 0 ? open_of_size(os_b, size) : -1;
  char *pa = piece_buffer(0), *pb = piece_buffer(1);
  int same = a >= 0 && b >= 0 && pa && pb;
  for (uint64_t at = 0; same && at < size;) {
    size_t want = size - at < PIECE ? static_cast<size_t>(size - at) : PIECE;
    ssize_t got = read_at(a, pa, want, at);
    same =
        got > 0 && read_at(b, pb, static_cast<size_t>(got), at) == got && memcmp(pa, pb, static_cast<size_t>(got)) == 0;
    if (got > 0) at += static_cast<uint64_t>(got);
  }
  if (a >= 0) close(a);
  if (b >= 0) close(b);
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
  char os_temp[PATH_MAX_LEN], os_target[PATH_MAX_LEN];
  if (!path || cut || path_to_os(os_temp, safe.temp) != 0 || path_to_os(os_target, safe.target) != 0) {
    host_alert_cant_create(path ? path : "");
    safe_release();
    return 0;
  }
  // A file that already has the backup extension has no other name to keep its old content.
  safe.backup = backup && strcmp(safe.backup_name, safe.target) != 0;
  struct stat st;
  safe.in_memory = stat(os_target, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= MEMORY_LIMIT;
  int fd = open(os_temp, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd >= 0 && safe.in_memory) {
    safe.temp_fd = fd;
    safe.stream = open_memstream(&safe.stream_data, &safe.stream_size);
  } else if (fd >= 0) {
    safe.stream = fdopen(fd, "wb");
    if (safe.stream) setvbuf(safe.stream, nullptr, _IOFBF, DIRECT_BUFFER);
    if (!safe.stream) close(fd);
  }
  if (!safe.stream) {
    // The report names the file the user is saving, not the temporary file beside it.
    host_alert_cant_create(safe.target);
    if (fd >= 0) file_delete(safe.temp);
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

// Keeps the old file under its backup name when one is wanted. 1, or 0 after a report.
int backup_target(const SAFE_WRITE *s) {
  if (!s->backup) return 1;
  file_delete(s->backup_name);
  ERRCODE err = make_backup(s->target, s->backup_name);
  if (err == 0 || err == ERR_FILE_NOT_FOUND) return 1;
  host_alert_rename_error(s->target, s->backup_name);
  return 0;
}

// The complete temporary file replaces the target: the old file kept under its backup name
// when one is wanted, then the new one moved over it with the old file's permission bits. 1,
// or 0 after a report (the old file stays).
int install_temp(const SAFE_WRITE *s) {
  keep_mode(s->temp, old_mode(s->target));
  if (!backup_target(s)) {
    file_delete(s->temp);
    return 0;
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
int keep_target(const SAFE_WRITE *s) {
  file_delete(s->temp);
  return backup_target(s);
}

// The end of a content in memory (the stream's or a block): compared with the target, else
// written to the temporary file in one piece (forced to the disk when the write asks for it)
// and installed.
// Closes the temporary file after its content went in (`ok`), forced to the disk first when the
// write asks for it; a failure is reported as a write error of the target and the temporary
// file removed. 1, or 0.
int close_temp(const SAFE_WRITE *s, int fd, int ok) {
  if (ok && s->sync && fsync(fd) != 0) ok = 0;
  if (fd >= 0 && close(fd) != 0) ok = 0;
  if (ok) return 1;
  host_alert_write_error(s->target);
  file_delete(s->temp);
  return 0;
}

int end_in_memory(SAFE_WRITE *s, const char *data, size_t size) {
  char os_target[PATH_MAX_LEN], os_temp[PATH_MAX_LEN];
  if (path_to_os(os_target, s->target) == 0 && same_as_file(os_target, data, size)) return keep_target(s);
  int fd = s->temp_fd;
  s->temp_fd = -1;
  // The temporary file of a content that was to be written straight there is open no more.
  if (fd < 0 && path_to_os(os_temp, s->temp) == 0) fd = open(os_temp, O_WRONLY | O_TRUNC | O_CLOEXEC);
  if (!close_temp(s, fd, fd >= 0 && write_all(fd, data, size))) return 0;
  return install_temp(s);
}

// The end of a content written to the temporary file (already closed): a target that holds the
// same bytes stays, else the temporary file goes to the disk and is installed.
int end_direct(SAFE_WRITE *s) {
  char os_temp[PATH_MAX_LEN], os_target[PATH_MAX_LEN];
  struct stat st;
  int named = path_to_os(os_temp, s->temp) == 0 && path_to_os(os_target, s->target) == 0;
  if (named && stat(os_temp, &st) == 0 && same_files(os_temp, os_target, static_cast<uint64_t>(st.st_size)))
    return keep_target(s);
  // The new content must be on the disk before it replaces the old file; a content that
  // replaces nothing is not waited for.
  if (s->sync) {
    int fd = named ? open(os_temp, O_RDONLY | O_CLOEXEC) : -1;
    if (!close_temp(s, fd, fd >= 0)) return 0;
  }
  return install_temp(s);
}

}  // namespace

int out_end_safe(void) {
  int ok = io_close(1);
  if (!safe.active) return ok;
  int result = 0;
  if (ok && !safe.failed && safe.stream_closed) {
    if (safe.block)
      result = end_in_memory(&safe, static_cast<const char *>(safe.block), safe.block_size);
    else if (safe.in_memory)
      result = end_in_memory(&safe, safe.stream_data, safe.stream_size);
    else
      result = end_direct(&safe);
  } else if (!safe.failed) {
    // The writer's stream never closed well: nothing replaces the old file.
    file_delete(safe.temp);
  }
  safe_release();
  return result;
}
