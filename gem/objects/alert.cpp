// Alerts and the program's 50 built-in messages, which live in the message module. In the
// console programs an alert is one line on standard error and the default button is the
// answer; the editor installs its dialog runner through alert_set_form_hook.
#include "gem/objects/alert.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "gem/objects/modules/message_module.h"
#include "support/exit_list.h"
#include "support/lang.h"
#include "support/mem.h"

namespace {

// An alert shows at most 5 lines.
constexpr int kAlertLines = 5;

char no_message[] = "";

// The console runner: the alert's lines, joined by blanks, as one line on standard
// error; nobody can answer, so the default button is the result.
int console_form_alert(int default_button, const char *alert) {
  if (!alert) return -1;
  if (!alert_is_alert_string(alert)) {
    std::fprintf(stderr, "%s\n", alert);
    return default_button > 0 ? default_button : 1;
  }
  // Skip "[icon][", then take the line group up to its closing ']'.
  const char *p = alert + 4;
  std::string line;
  int lines = 1;
  for (; *p && *p != ']'; p++) {
    if (*p == '\\' && (p[1] == '[' || p[1] == ']' || p[1] == '\\' || p[1] == '|')) {
      line += *++p;
      continue;
    }
    if (*p == '|') {
      if (++lines > kAlertLines) break;
      line += ' ';
      continue;
    }
    line += *p;
  }
  // Buttons: count them so that a default beyond the last one becomes button 1.
  const char *buttons = std::strstr(p, "][");
  int count = 0;
  if (buttons) {
    count = 1;
    for (const char *q = buttons + 2; *q && *q != ']'; q++)
      if (*q == '\\' && q[1])
        q++;
      else if (*q == '|')
        count++;
  }
  std::fprintf(stderr, "%s\n", line.c_str());
  if (default_button < 1 || default_button > count) return 1;
  return default_button;
}

FORM_ALERT_FN form_hook = console_form_alert;
ALERT_INSTALL_FN install_hook = nullptr;

void install_runner(void) {
  if (install_hook) install_hook(-1, -1);
}

int english_language(void) { return 0; }

UI_LANGUAGE_FN language_hook = english_language;

// printf into a heap text of the needed size; null when memory is exhausted.
char *format_heap(const char *format, va_list args) {
  va_list copy;
  va_copy(copy, args);
  int n = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  if (n < 0) n = 0;
  char *text = static_cast<char *>(mem_alloc(n + 1));
  if (!text) return nullptr;
  std::vsnprintf(text, static_cast<size_t>(n) + 1, format, args);
  return text;
}

int show_formatted(int button, const char *variant, va_list args) {
  char *text = format_heap(variant, args);
  if (!text) return -1;
  int result = alert_show(button, text);
  mem_free(text);
  return result;
}

// The console's runner comes back when the program ends, as the dialog windows go.
void alert_exit(void) {
  alert_set_form_hook(nullptr);
  alert_set_install_hook(nullptr);
}
}  // namespace

FORM_ALERT_FN alert_set_form_hook(FORM_ALERT_FN hook) {
  FORM_ALERT_FN previous = form_hook;
  form_hook = hook ? hook : console_form_alert;
  return previous;
}

UI_LANGUAGE_FN ui_set_language_hook(UI_LANGUAGE_FN hook) {
  UI_LANGUAGE_FN previous = language_hook;
  language_hook = hook ? hook : english_language;
  return previous;
}

int ui_language(void) {
  int language = language_hook();
  return language >= 0 && language < LANG_VARIANTS ? language : 0;
}

int alert_init(void) {
  static bool registered = false;
  if (!registered && exit_list_add(alert_exit)) registered = true;
  return 1;
}

// A question asked before any other alert of the program still finds its runner in place.
int form_alert(int default_button, const char *alert) {
  install_runner();
  return form_hook(default_button, alert);
}

int alert_show(int default_button, const char *alert) { return form_alert(default_button, alert); }

int alert_show_ui(int default_button, const char *texts) {
  char *text = lang_pick_dup(texts, ui_language());
  int button = alert_show(default_button, text ? text : "[1][ ][OK]");
  mem_free(text);
  return button;
}

int alert_printf(const char *format, ...) {
  if (!format) return -1;
  int button = 1;
  if (*format >= '0' && *format <= '9') button = *format++ - '0';
  char *variant = lang_pick_dup(format, ui_language());
  if (!variant) return -1;
  va_list args;
  va_start(args, format);
  char *text = format_heap(variant, args);
  va_end(args);
  mem_free(variant);
  if (!text) return -1;
  int result;
  if (alert_is_alert_string(text)) {
    result = alert_show(button, text);
  } else {
    result = alert_printf_button(button, ui_string(MSG_PLAIN_ALERT), text);
  }
  mem_free(text);
  return result;
}

int alert_printf_button(int button, const char *format, ...) {
  if (!format) return -1;
  char *variant = lang_pick_dup(format, ui_language());
  if (!variant) return -1;
  va_list args;
  va_start(args, format);
  int result = show_formatted(button, variant, args);
  va_end(args);
  mem_free(variant);
  return result;
}

ALERT_INSTALL_FN alert_set_install_hook(ALERT_INSTALL_FN hook) {
  ALERT_INSTALL_FN previous = install_hook;
  install_hook = hook;
  return previous;
}

const char *ui_string(int n) {
  char *text = message_module_string(n);
  return text ? text : no_message;
}

char *ui_string_lang(LANG_PARTS *parts, int n) {
  char *text = message_module_string(n);
  lang_split(parts, text ? text : no_message);
  return parts->part[ui_language()].text;
}
