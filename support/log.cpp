// Program log: numbered, tagged lines on standard output; the editor's alert for
// serious lines comes through a hook.
#include "support/log.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

int master_mode = 0;

namespace {
// The formatted text and the finished line live in fixed buffers; a longer message
// is cut, never written beyond them.
constexpr int kTextSize = 512;
constexpr int kLineSize = kTextSize + 32;

const char *const level_names[] = {"INFO ", "TRACE", "ERROR", "FATAL", "DEBUG"};

int16_t message_counter = 0;
const char *program_tag = "Varn";
LOG_ALERT_HOOK alert_hook = nullptr;

const char *level_name(int level) {
  if (level >= 0 && level <= LOG_DEBUG) return level_names[level];
  return "FATAL";
}
}  // namespace

LOG_ALERT_HOOK log_set_alert_hook(LOG_ALERT_HOOK hook) {
  LOG_ALERT_HOOK previous = alert_hook;
  alert_hook = hook;
  return previous;
}

const char *log_set_tag(const char *tag) {
  const char *previous = program_tag;
  program_tag = tag ? tag : "";
  return previous;
}

int log_vprintf(int level, const char *format, va_list args) {
  if (level == LOG_DEBUG && !master_mode) return 0;
  char text[kTextSize];
  std::vsnprintf(text, sizeof text, format ? format : "", args);
  int result = log_emit(level, program_tag, text);
  if ((level == LOG_ERROR || level == LOG_FATAL) && alert_hook) result = alert_hook(text);
  return result;
}

int log_printf(int level, const char *format, ...) {
  va_list args;
  va_start(args, format);
  int result = log_vprintf(level, format, args);
  va_end(args);
  return result;
}

int log_emit(int level, const char *tag, const char *text) {
  if (level == LOG_FATAL) beep();
  const char *name = level_name(level);
  // 16-bit counter that wraps from 32767 to -32768.
  message_counter = static_cast<int16_t>(static_cast<uint16_t>(message_counter) + 1u);
  if (level == LOG_START || level == LOG_END) {
    message_counter = static_cast<int16_t>(static_cast<uint16_t>(message_counter) - 1u);
    return 1;
  }
  char line[kLineSize];
  int n =
      std::snprintf(line, sizeof line, "%-8.8s-%d-%s: %s\n", tag ? tag : "", message_counter, name, text ? text : "");
  // A cut line still ends with its line feed.
  if (n >= static_cast<int>(sizeof line)) line[sizeof line - 2] = '\n';
  log_write_stdout(line);
  return 1;
}

void log_write_stdout(const char *line) {
  std::fputs(line, stdout);
  std::fflush(stdout);
}

void log_start(void) {
  if (std::getenv("QX_MASTER")) master_mode = 1;
  log_printf(LOG_START, " ");
}

void log_end(void) { log_printf(LOG_END, " "); }

void beep(void) {
  // The console's bell; only a terminal can sound it, so redirected output stays clean.
  if (isatty(STDERR_FILENO)) {
    std::fputc('\a', stderr);
    std::fflush(stderr);
  }
}
