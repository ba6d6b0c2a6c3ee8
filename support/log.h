// Program log: numbered lines on standard output with a program tag and a level name,
// the master-mode switch, the default beep, and the alert that the editor shows for
// ERROR and FATAL lines (through a hook that the console programs leave empty).
#pragma once

#include <cstdarg>

enum {
  LOG_INFO = 0,
  LOG_TRACE = 1,
  LOG_ERROR = 2,
  LOG_FATAL = 3,
  LOG_DEBUG = 4,
  LOG_START = 5,  // start marker of log_start: prints nothing, uses no number
  LOG_END = 6     // end marker of log_end: prints nothing, uses no number
};

// On when QX_MASTER exists at log_start; the editor toggles it. DEBUG lines need it.
extern int master_mode;

// Shows an ERROR or FATAL message as an alert; returns the button chosen. The editor
// installs one; without a hook no alert is shown.
typedef int (*LOG_ALERT_HOOK)(const char *text);
LOG_ALERT_HOOK log_set_alert_hook(LOG_ALERT_HOOK hook);

// The program tag printed in every line ("Varn" until a program sets its own, e.g.
// "skarvel"); the text is kept by pointer and must stay alive. Returns the previous tag.
const char *log_set_tag(const char *tag);

// Formats a message printf-style and logs it with the program tag; 0 for a dropped
// DEBUG line, else 1 (or the alert's button for ERROR and FATAL when a hook is set).
int log_printf(int level, const char *format, ...) __attribute__((format(printf, 2, 3)));
int log_vprintf(int level, const char *format, va_list args);
// Numbers and prints one message as "%-8.8s-%d-%s: %s\n"; returns 1.
int log_emit(int level, const char *tag, const char *text);
// Writes one finished line to standard output as it is and flushes it.
void log_write_stdout(const char *line);
// Start and end of logging: log_start switches master mode on when QX_MASTER exists.
void log_start(void);
void log_end(void);

// The system's default beep, for refused input and FATAL lines.
void beep(void);
