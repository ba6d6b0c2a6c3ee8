// Process services: module handle, handle count, the user's language, the console.
#include "platform/kernel.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Standard output as it was before the console was freed; -1 while attached.
int saved_stdout = -1;

// The code holds two lower-case letters and a terminator so that strcmp can match it. The primary
// id has to stay within the low 10 bits, because the sublanguage is ORed in above them.
struct LOCALE_LANGUAGE {
  char code[3];
  uint16_t primary;
};
// The languages whose ids the program tells apart, and a few more so that a user's language
// is reported as itself rather than as English.
// clang-format off
const LOCALE_LANGUAGE locale_languages[] = {
    {"de", PF_LANG_GERMAN}, {"en", PF_LANG_ENGLISH}, {"es", PF_LANG_SPANISH},
    {"fr", PF_LANG_FRENCH}, {"it", PF_LANG_ITALIAN}, {"nl", PF_LANG_DUTCH},
    {"pt", PF_LANG_PORTUGUESE},
};
// clang-format on

const char *nonempty_env(const char *name) {
  const char *value = std::getenv(name);
  // A variable that is set but empty counts as unset, so the caller goes on to the next one.
  return value && *value ? value : nullptr;
}

}  // namespace

PF_HINSTANCE pf_get_module_handle(const char *) {
  // The address of this static serves as the handle: it is never null and stays the same for the
  // whole run, whatever name is passed.
  static int program;
  return (PF_HINSTANCE)&program;
}

PF_UINT pf_set_handle_count(PF_UINT count) { return count; }

uint16_t pf_lang_id_of_locale(const char *locale) {
  const uint16_t sublang_default = 1 << 10;
  if (locale && std::strlen(locale) >= 2) {
    // The casts matter because tolower is undefined for negative char values other than EOF.
    char code[3] = {(char)std::tolower((unsigned char)locale[0]), (char)std::tolower((unsigned char)locale[1]), 0};
    // The two letters must be the whole language part: "de_CH.UTF-8" gives 0x07 | 0x400 = 0x407,
    // while "deu" and the one-letter "C" fall through to English, 0x409.
    bool letters_only = !locale[2] || locale[2] == '_' || locale[2] == '.' || locale[2] == '@';
    if (letters_only)
      for (const LOCALE_LANGUAGE &language : locale_languages)
        if (std::strcmp(code, language.code) == 0) return (uint16_t)(language.primary | sublang_default);
  }
  return (uint16_t)(PF_LANG_ENGLISH | sublang_default);
}

uint16_t pf_get_user_default_lang_id(void) {
  const char *locale = nonempty_env("LC_ALL");
  if (!locale) locale = nonempty_env("LC_MESSAGES");
  if (!locale) locale = nonempty_env("LANG");
  // With none of the three set, locale is null here and the result is English.
  return pf_lang_id_of_locale(locale);
}

PF_HANDLE pf_get_std_handle(int which) {
  if (which != PF_STD_OUTPUT_HANDLE || saved_stdout >= 0) return PF_INVALID_HANDLE_VALUE;
  return STDOUT_FILENO;
}

PF_BOOL pf_get_console_screen_buffer_info(PF_HANDLE handle, PF_CONSOLE_SCREEN_BUFFER_INFO *info) {
  if (handle == PF_INVALID_HANDLE_VALUE || !isatty((int)handle)) return 0;
  struct winsize size = {};
  if (ioctl((int)handle, TIOCGWINSZ, &size) != 0) return 0;
  if (info) *info = {(int16_t)size.ws_col, (int16_t)size.ws_row};
  return 1;
}

PF_BOOL pf_free_console(void) {
  if (saved_stdout >= 0 || !isatty(STDOUT_FILENO)) return 0;
  // Text still buffered belongs to the terminal, so it is flushed before descriptor 1 changes its
  // target.
  std::fflush(stdout);
  int null_device = open("/dev/null", O_WRONLY);
  if (null_device < 0) return 0;
  // The duplicate keeps the terminal open, since dup2 closes what descriptor 1 referred to. A
  // value of 0 or more also marks the console as detached for the other functions.
  saved_stdout = dup(STDOUT_FILENO);
  if (saved_stdout < 0 || dup2(null_device, STDOUT_FILENO) < 0) {
    if (saved_stdout >= 0) close(saved_stdout);
    saved_stdout = -1;
    close(null_device);
    return 0;
  }
  close(null_device);
  return 1;
}

PF_BOOL pf_alloc_console(void) {
  if (saved_stdout < 0) return 0;
  // Text buffered while detached goes to the null device here; otherwise it would turn up on the
  // terminal after the switch.
  std::fflush(stdout);
  int result = dup2(saved_stdout, STDOUT_FILENO);
  close(saved_stdout);
  saved_stdout = -1;
  return result >= 0;
}
