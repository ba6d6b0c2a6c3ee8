// Path texts and the well-known folders (start, program, current, home and its "defaults").
// Paths live in buffers of PATH_MAX_LEN bytes; '\' and '/' both separate components (old
// settings files and resources write '\'), and this layer writes '/', as the system names its
// files, so that a path is shown and stored as the user knows it. Functions that may have to
// cut a text say so through an optional flag, so that no caller goes on to act on a cut path.
#pragma once
#include <cstddef>

// Bytes of a path buffer, terminating zero included.
#define PATH_MAX_LEN 260
// The separator this layer writes; calls into the OS get '/' for every separator (path_to_os).
#define PATH_SEP '/'

// Every "cut" argument below may be null; when a text had to be cut, *cut becomes 1, otherwise
// it is left alone, so one flag can collect the result of several steps.

// Copies src into a path buffer (PATH_MAX_LEN), cutting to 259 characters. Returns dst.
char *path_copy(char *dst, const char *src, int *cut = nullptr);

// Pointer just after the last '\' or '/', or path itself when there is none.
char *path_basename(char *path);
const char *path_basename(const char *path);
// Cuts path to its folder part: C:\dir\file -> C:\dir, C:\dir\sub\ -> C:\dir, \file -> "";
// the root folder stays: /file and /dir/ -> /.
void path_dirname(char *path);
// Appends a separator when path is neither empty nor ends in one, then name.
char *path_append(char *path, const char *name, int *cut = nullptr);
// Replaces the extension of the file-name part (ext without dot; "" removes it with its dot).
// Names compare byte for byte here, so the sibling files of an upper-case name (DESK.RSC) must
// be upper case too: when the replaced extension holds letters and all are upper case, ext is
// written in upper case; otherwise as given.
char *path_set_ext(char *path, const char *ext, int *cut = nullptr);
// Appends "." and ext when the file-name part holds no '.'.
char *path_add_ext(char *path, const char *ext, int *cut = nullptr);
// 1 when path starts with a letter and ':' or with a separator.
int path_is_absolute(const char *path);
// Replaces path (PATH_MAX_LEN buffer) by its full path name: relative paths are taken from the
// current folder, "." and ".." components resolved; the file need not exist.
char *path_full_oem(char *path, int *cut = nullptr);

// 'A'..'Z' and 'a'..'z' give 0..25, '0'..'5' give 26..31, anything else -1.
int drive_index(int ch);
// 0..25 give 'A'..'Z', 26..31 give '0'..'5'; anything else 0.
int drive_letter(int index);

// The OS form of path into a PATH_MAX_LEN buffer: '\' turned into '/'. 0, or -40 when path
// does not fit (it is never cut), -12 for a path with a drive letter (which names nothing on
// this system), -21 for a null path.
int path_to_os(char *dst, const char *path);

// Current folder into buf (PATH_MAX_LEN) with a trailing separator; null buf fills the start
// folder. A failure leaves buf empty and returns the error (-40 when it does not fit).
int dos_getcwd(char *buf);
// Sets the current folder (null: the start folder, captured first when still empty); an empty
// path gives 1 without change. 1 on success, 0 on failure (also for a path that is too long).
int dir_set_current(const char *path);
// buf := start folder (ending in a separator), then name appended when not null.
void path_in_start_dir(char *buf, const char *name, int *cut = nullptr);
// buf := the folder of the running program, then name appended when not null.
void path_in_program_dir(char *buf, const char *name, int *cut = nullptr);
// Sets the home-folder override to a copy of dir (null clears it).
void path_set_home(const char *dir);
// buf := home (override, else $HOME), then "defaults" when that is a folder, then name, all
// made full. 1, or 0 when there is no home folder.
int path_home_defaults(char *buf, const char *name, int *cut = nullptr);
