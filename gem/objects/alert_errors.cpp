// The error alerts of file and program operations. A name is an argument of the alert, never
// part of its format: its bars, brackets and backslashes are escaped so that no file name can
// add lines or buttons, and it is shortened so that the whole alert fits the alert's text
// buffer with its closing brackets.
#include <cstring>

#include "gem/objects/alert.h"
#include "gem/objects/modules/alert_module.h"
#include "gem/objects/modules/message_module.h"
#include "support/mem.h"

namespace {

// The most characters a 16-bit number takes in "%d".
constexpr size_t kNumberChars = 6;

// Shows message n with one or two names (and for the program error a number).
int error_alert(int message, const char *first, const char *second, int names, const int16_t *code) {
  LANG_PARTS parts;
  char *format = ui_string_lang(&parts, message);
  size_t room = alert_arg_share(format, names, code ? kNumberChars : 0);
  char *a = alert_escape_name(first, room);
  char *b = names > 1 ? alert_escape_name(second, room) : nullptr;
  int result = -1;
  if (a && (names < 2 || b)) {
    if (code)
      result = alert_printf(format, a, *code);
    else if (names > 1)
      result = alert_printf(format, a, b);
    else
      result = alert_printf(format, a);
  }
  lang_unsplit(&parts);
  mem_free(a);
  mem_free(b);
  return result;
}

}  // namespace

int alert_cant_open(const char *path) { return error_alert(MSG_CANT_OPEN, path, nullptr, 1, nullptr); }
int alert_cant_create(const char *path) { return error_alert(MSG_CANT_CREATE, path, nullptr, 1, nullptr); }
int alert_read_error(const char *path) { return error_alert(MSG_READ_ERROR, path, nullptr, 1, nullptr); }
int alert_write_error(const char *path) { return error_alert(MSG_WRITE_ERROR, path, nullptr, 1, nullptr); }

int alert_rename_error(const char *old_name, const char *new_name) {
  return error_alert(MSG_RENAME_ERROR, old_name, new_name, 2, nullptr);
}

int alert_exec_error(const char *program, int16_t code) {
  return error_alert(MSG_EXEC_ERROR, program, nullptr, 1, &code);
}

int alert_nyi_rle8(void) {
  char *variant = lang_pick_dup(alert_module_string(ALERT_NYI_RLE8), ui_language());
  if (!variant) return 0;
  int result = alert_show(1, variant);
  mem_free(variant);
  return result;
}
