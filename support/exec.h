// Program execution: finds a program along a search list, starts it from an argument vector in
// a chosen current folder and, when asked, waits for its end and hands back its exit code.
// Beside it stand the start-up and shut-down hooks of a child-process registry that is never
// filled in this system.
#pragma once

#include <cstdint>

// Flags of exec_program; the other bits are accepted and ignored.
enum { EXEC_WAIT = 1 };

// Looks for the program named in path (a PATH_MAX_LEN buffer) in each folder of list (a text
// of folders separated by ':' such as $PATH), or only as named for a null list; a name without
// an extension is tried as named, then with each extension of $PATHEXT. 0 when found: path
// holds the found file and *extension points at the '.' of its extension (or is null).
// -1 when not: path is unchanged.
int exec_search_path(const char *list, char *path, char **extension);

// Starts argv[0] with the arguments argv[1].. (ended by a null pointer); no shell is involved,
// every element stays one argument. folder null: the child runs in the folder of argv[0];
// empty: in the current folder; else in that folder. With EXEC_WAIT the call returns after the
// program's end. 1 when the program was started, 0 when not. *exit_code (may be null) gets
// the exit status after a wait, minus the signal number for a program ended by a signal, and
// for a start that failed the negated Win32-style error number of its errno
// (errcode_win32_from_errno: -2 no such program, -3 a path through a file, -5 not executable).
int exec_program(const char *folder, const char *const *argv, uint16_t flags, int32_t *exit_code);

// Starts the user's shell ($SHELL, else $COMSPEC, else /bin/sh) in the current folder without
// waiting; the result of exec_program.
int exec_shell(void);
// The command shell of a program with windows: a terminal window ($TERMINAL, else
// x-terminal-emulator) running the user's shell ($SHELL, else /bin/sh) as "terminal -e shell"
// in the current folder, without waiting. 1 when a terminal started, 0 when none was found.
int exec_terminal_shell(void);

// One record of the child-process registry.
struct PROC_CHILD {
  char *name;
  int16_t status;  // negative: ended by the signal of the negated number; else the status
  PROC_CHILD *next;
};
typedef void (*PROC_EXIT_HOOK)(PROC_CHILD *child);

// Registers proc_list_free to run at program exit; 1.
int proc_init(void);
// A start-up step that takes a handler of the editor application and keeps nothing; 1.
int return_true(void (*handler)(void));
// Installs the child-end hook; returns the previous one.
PROC_EXIT_HOOK proc_set_exit_hook(PROC_EXIT_HOOK hook);
// Unlinks record from the registry and frees it; a record not in the registry is left alone.
void proc_list_remove(PROC_CHILD *record);
// Removes every record of the registry.
void proc_list_free(void);
// The program-end step of this layer: no program-end command is ever stored, so it returns.
void exec_at_exit_run(void);
