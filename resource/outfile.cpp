// Output-file layer: the one current file of the library's readers and writers with the reports
// of failed opens and closes, and safe writing, where a new file is written under a temporary
// name in its target's folder and replaces the old one by one atomic rename only when complete.
#include "resource/outfile.h"

#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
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

// The safe write in progress.
struct SAFE_WRITE {
  int active;
  int failed;  // the temporary file was closed with failure and removed
  int backup;
  int sync;  // the new content goes to the disk before it replaces the old file
  char target[PATH_MAX_LEN];
  char temp[PATH_MAX_LEN];
  char backup_name[PATH_MAX_LEN];
};
SAFE_WRITE safe;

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

namespace {

// Opens path for io_open; a failure is reported under the name shown, which is the file the
// user is saving also when the program writes a temporary file beside it.
int open_reported(const char *path, const char *mode, const char *shown) {
  if (current_file) io_close(1);
  char os[PATH_MAX_LEN];
  FILE *file = nullptr;
  if (path && path_to_os(os, path) == 0) file = fopen(os, mode);
  if (!file) {
    host_alert_cant_create(shown ? shown : "");
    return 0;
  }
  current_file = file;
  opened_for_writing = 1;
  io_set_path(path);
  return 1;
}

}  // namespace

int io_open(const char *path, const char *mode) { return open_reported(path, mode, path); }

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
  safe = SAFE_WRITE{};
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
  if (!open_reported(safe.temp, "wb", safe.target)) return 0;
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

int out_end_safe(void) {
  int ok = 1;
  if (current_file && safe.active && safe.sync && current_file != stdout) {
    // The new content must be on the disk before it replaces the old file.
    if (fflush(current_file) != 0 || fsync(fileno(current_file)) != 0) ok = 0;
  }
  ok = io_close(ok);
  if (!safe.active) return ok;
  SAFE_WRITE s = safe;
  safe = SAFE_WRITE{};
  if (!ok || s.failed) return 0;
  keep_mode(s.temp, old_mode(s.target));
  if (s.backup) {
    file_delete(s.backup_name);
    ERRCODE err = make_backup(s.target, s.backup_name);
    if (err != 0 && err != ERR_FILE_NOT_FOUND) {
      host_alert_rename_error(s.target, s.backup_name);
      file_delete(s.temp);
      return 0;
    }
  }
  if (!replace_by_rename(s.temp, s.target)) {
    // The new content stays under the temporary name; the old file is put back when it
    // was moved away for the backup.
    host_alert_rename_error(s.temp, s.target);
    if (s.backup && old_mode(s.target) < 0) file_move(s.backup_name, s.target);
    return 0;
  }
  return 1;
}
