// Console host functions of the converter: the resource library's progress, questions and
// reports become lines on the standard streams and yes/no prompts (on standard error) read
// from standard input.
#pragma once

struct OBJ_NODE;

// The program name every line of the converter begins with.
extern const char CON_PROGRAM_NAME[];

// Installs the console table of host functions, the program's log tag and no alert for
// ERROR and FATAL log lines. Call once at start.
void con_host_install(void);

// "skarvel: error: ", "skarvel: warning: " and the message with a newline on standard error.
void con_error(const char *format, ...) __attribute__((format(printf, 1, 2)));
void con_warning(const char *format, ...) __attribute__((format(printf, 1, 2)));
// The same as con_error; the file-error reports use it.
void con_file_error(const char *format, ...) __attribute__((format(printf, 1, 2)));

// Writes " (y/n) ? " on standard error, then reads standard input up to a y or n (either
// case): 1 for yes, 0 for no. The end of standard input answers no, so a run without a
// keyboard never waits. An answer that no terminal echoed (from a file or a pipe) ends the
// prompt's line.
int con_ask_yn(void);

// Stacks the children of a popup box (extended kinds 1 and 3) one below the other.
void con_menu_relayout(OBJ_NODE *box);
