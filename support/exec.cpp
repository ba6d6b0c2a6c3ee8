// Program execution: starts other programs (the user's shell, output-module programs) from an
// argument vector, never through a shell, so that a blank or a quote inside an argument stays
// inside it. The caller's current folder is never changed: the child enters its folder itself.
#include "support/exec.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "support/errcode.h"
#include "support/exit_list.h"
#include "support/mem.h"
#include "support/path.h"
#include "support/str.h"

namespace {

PROC_CHILD *child_list = nullptr;
PROC_EXIT_HOOK child_exit_hook = nullptr;

char *extension_of(char *path) { return strrchr(path_basename(path), '.'); }

// Only a regular file that may be run counts as found; a folder or a data file of the same
// name further up the search list must not hide the program.
bool is_program(const char *path) {
  char os[PATH_MAX_LEN];
  if (path_to_os(os, path) != 0) return false;
  struct stat st;
  return stat(os, &st) == 0 && S_ISREG(st.st_mode) && access(os, X_OK) == 0;
}

// Extension lists end an element at the first ',' of the rest, or else at the first ';'.
const char *next_extension(const char *list, size_t *length) {
  const char *end = strchr(list, ',');
  if (!end) end = strchr(list, ';');
  if (!end) end = list + strlen(list);
  *length = static_cast<size_t>(end - list);
  return *end ? end + 1 : end;
}

// Tries candidate as named, then with each extension of $PATHEXT; a candidate that would
// not fit the buffer is skipped rather than cut, so that no other file is taken for it.
bool find_with_extensions(char *candidate) {
  if (is_program(candidate)) return true;
  const char *env = getenv("PATHEXT");
  if (!env) return false;
  char list[PATH_MAX_LEN];
  str_lcopy(list, sizeof list, env);
  size_t base = strlen(candidate);
  for (const char *p = list; *p;) {
    size_t length;
    const char *ext = p;
    p = next_extension(p, &length);
    if (length == 0 || base + length >= PATH_MAX_LEN) continue;
    memcpy(candidate + base, ext, length);
    candidate[base + length] = 0;
    if (is_program(candidate)) return true;
  }
  candidate[base] = 0;
  return false;
}

bool try_folder(const char *folder, size_t folder_length, const char *name, bool has_extension, char *candidate) {
  if (folder_length >= PATH_MAX_LEN) return false;
  memcpy(candidate, folder, folder_length);
  candidate[folder_length] = 0;
  int cut = 0;
  path_append(candidate, name, &cut);
  if (cut) return false;
  return has_extension ? is_program(candidate) : find_with_extensions(candidate);
}

// Makes path absolute against folder (which ends in a separator); false when it would not fit.
bool make_absolute(char *path, const char *folder) {
  if (path_is_absolute(path)) return true;
  if (!folder[0]) return false;
  char full[PATH_MAX_LEN];
  int cut = 0;
  path_copy(full, folder, &cut);
  path_append(full, path, &cut);
  if (cut) return false;
  str_copy(path, full);
  return true;
}

int read_full(int fd, void *buffer, size_t size) {
  size_t done = 0;
  while (done < size) {
    ssize_t n = read(fd, static_cast<char *>(buffer) + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  return static_cast<int>(done);
}

// Only async-signal-safe calls from here to the exec: the caller may have threads.
[[noreturn]] void run_child(int report, const char *program, char *const *argv, const char *folder) {
  int err = 0;
  if (folder && chdir(folder) != 0) err = errno;
  if (!err) {
    execv(program, argv);
    err = errno;
  }
  ssize_t written;
  do written = write(report, &err, sizeof err);
  while (written < 0 && errno == EINTR);
  _exit(127);
}

// The exit code for a failure of errno: the negated Win32-style error number of the project's
// errno table, the numbers callers of this layer know (-2: no such program).
int32_t errno_exit_code(int err) { return -static_cast<int32_t>(errcode_win32_from_errno(err)); }

pid_t wait_for(pid_t pid, int *status) {
  pid_t result;
  do result = waitpid(pid, status, 0);
  while (result < 0 && errno == EINTR);
  return result;
}

// Starts program in folder (null: the current one). A program started without waiting runs
// as a grandchild: its parent ends at once and is reaped here, so no finished program stays
// behind as a zombie of the caller. The exec's failure comes back through a pipe that a
// successful exec closes. Returns 0 and the exit code, or the errno of a failed start.
int start_child(const char *program, char *const *argv, const char *folder, bool wait, int32_t *exit_code) {
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) return errno;
  pid_t pid = fork();
  if (pid < 0) {
    int err = errno;
    close(report[0]);
    close(report[1]);
    return err;
  }
  if (pid == 0) {
    close(report[0]);
    if (!wait) {
      pid_t grandchild = fork();
      if (grandchild < 0) {
        int err = errno;
        ssize_t written = write(report[1], &err, sizeof err);
        (void)written;
        _exit(127);
      }
      if (grandchild > 0) _exit(0);
    }
    run_child(report[1], program, argv, folder);
  }
  close(report[1]);
  int err = 0;
  int got = read_full(report[0], &err, sizeof err);
  close(report[0]);
  int status = 0;
  pid_t reaped = wait_for(pid, &status);
  if (got == static_cast<int>(sizeof err) && err != 0) return err;
  if (!wait) return 0;
  if (reaped < 0)
    *exit_code = errno_exit_code(errno);  // the end of the program cannot be known
  else if (WIFSIGNALED(status))
    *exit_code = -WTERMSIG(status);
  else if (WIFEXITED(status))
    *exit_code = WEXITSTATUS(status);
  return 0;
}

}  // namespace

int exec_search_path(const char *list, char *path, char **extension) {
  char candidate[PATH_MAX_LEN];
  bool has_extension = extension_of(path) != nullptr;
  bool found = false;
  if (!list) {
    found = try_folder("", 0, path, has_extension, candidate);
  } else {
    // $PATH separates folders with ':'; an empty element stands for the current folder.
    for (const char *p = list;;) {
      const char *end = strchr(p, ':');
      size_t length = end ? static_cast<size_t>(end - p) : strlen(p);
      if (try_folder(p, length, path, has_extension, candidate)) {
        found = true;
        break;
      }
      if (!end) break;
      p = end + 1;
    }
  }
  if (!found) {
    if (extension && !has_extension) *extension = nullptr;
    return -1;
  }
  str_copy(path, candidate);
  if (extension) *extension = extension_of(path);
  return 0;
}

int exec_program(const char *folder, const char *const *argv, uint16_t flags, int32_t *exit_code) {
  int32_t code_store = 0;
  int32_t *code = exit_code ? exit_code : &code_store;
  *code = 0;
  if (!argv || !argv[0]) {
    *code = errno_exit_code(EINVAL);
    return 0;
  }
  // A program path that does not fit is refused: a cut one could name another program.
  char program[PATH_MAX_LEN];
  int cut = 0;
  path_copy(program, argv[0], &cut);
  if (cut) {
    *code = errno_exit_code(ENAMETOOLONG);
    return 0;
  }

  // The program is looked for from the caller's folder, before the child enters its own:
  // "tools/prog" means the caller's tools folder, not one below the child's folder.
  char caller_dir[PATH_MAX_LEN];
  dos_getcwd(caller_dir);
  char *extension = extension_of(program);
  bool has_folder = strchr(program, '/') || strchr(program, '\\');
  if (has_folder) {
    if (!make_absolute(program, caller_dir)) {
      *code = errno_exit_code(ENAMETOOLONG);
      return 0;
    }
    if (!is_program(program)) exec_search_path(nullptr, program, &extension);
  } else {
    // A bare name is looked for along $PATH only, never in the current folder first.
    const char *search = getenv("PATH");
    if (!search || exec_search_path(search, program, &extension) != 0) {
      *code = errno_exit_code(ENOENT);
      return 0;
    }
    if (!make_absolute(program, caller_dir)) {
      *code = errno_exit_code(ENAMETOOLONG);
      return 0;
    }
  }

  char os_program[PATH_MAX_LEN];
  if (path_to_os(os_program, program) != 0) {
    *code = errno_exit_code(ENOENT);
    return 0;
  }
  char folder_buffer[PATH_MAX_LEN];
  char os_folder[PATH_MAX_LEN];
  const char *child_folder = nullptr;
  if (!folder) {
    path_copy(folder_buffer, argv[0]);
    path_dirname(folder_buffer);
    folder = folder_buffer;
  }
  if (folder[0]) {
    if (path_to_os(os_folder, folder) != 0) {
      *code = errno_exit_code(ENAMETOOLONG);
      return 0;
    }
    child_folder = os_folder;
  }

  size_t count = 0;
  while (argv[count]) ++count;
  if ((count + 1) > static_cast<size_t>(INT32_MAX) / sizeof(char *)) return 0;
  auto **child_argv = static_cast<char **>(mem_alloc(static_cast<int32_t>((count + 1) * sizeof(char *))));
  if (!child_argv) return 0;
  child_argv[0] = os_program;
  for (size_t i = 1; i < count; ++i) child_argv[i] = const_cast<char *>(argv[i]);
  child_argv[count] = nullptr;

  int err = start_child(os_program, child_argv, child_folder, (flags & EXEC_WAIT) != 0, code);
  mem_free(child_argv);
  if (err) {
    *code = errno_exit_code(err);
    return 0;
  }
  return 1;
}

int exec_shell(void) {
  const char *shell = getenv("SHELL");
  if (!shell || !shell[0]) shell = getenv("COMSPEC");
  if (!shell || !shell[0]) shell = "/bin/sh";
  const char *argv[] = {shell, nullptr};
  return exec_program("", argv, 10, nullptr);
}

int exec_terminal_shell(void) {
  const char *shell = getenv("SHELL");
  if (!shell || !shell[0]) shell = "/bin/sh";
  const char *terminal = getenv("TERMINAL");
  for (const char *candidate : {terminal, "x-terminal-emulator"}) {
    if (!candidate || !candidate[0]) continue;
    const char *argv[] = {candidate, "-e", shell, nullptr};
    if (exec_program("", argv, 10, nullptr)) return 1;
  }
  return 0;
}

int proc_init(void) {
  exit_list_add(proc_list_free);
  return 1;
}

int return_true(void (*handler)(void)) {
  (void)handler;
  return 1;
}

PROC_EXIT_HOOK proc_set_exit_hook(PROC_EXIT_HOOK hook) {
  PROC_EXIT_HOOK previous = child_exit_hook;
  child_exit_hook = hook;
  return previous;
}

void proc_list_remove(PROC_CHILD *record) {
  for (PROC_CHILD **link = &child_list; *link; link = &(*link)->next) {
    if (*link == record) {
      *link = record->next;
      mem_free(record->name);
      mem_free(record);
      return;
    }
  }
}

void proc_list_free(void) {
  while (child_list) proc_list_remove(child_list);
}

void exec_at_exit_run(void) {}
