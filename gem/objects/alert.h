// Alerts and the program's built-in messages. The console programs show an alert as a
// line on standard error; the editor replaces the form runner with its own dialogs.
#pragma once

#include "support/alert_form.h"
#include "support/lang.h"

// Shows an alert string and returns the button chosen (1 for the first).
typedef int (*FORM_ALERT_FN)(int default_button, const char *alert);
// The current interface language (the language index of the interface look).
typedef int (*UI_LANGUAGE_FN)(void);

// Installs the alert runner behind form_alert; null restores the console runner.
// Returns the previous runner.
FORM_ALERT_FN alert_set_form_hook(FORM_ALERT_FN hook);
// Installs the function that tells the interface language; null means English.
// Returns the previous function.
UI_LANGUAGE_FN ui_set_language_hook(UI_LANGUAGE_FN hook);
// The interface language index in force (0 English, 1 German, ...).
int ui_language(void);

// Registers the module's clean-up once (it gives the console runner back); returns 1.
int alert_init(void);
// The GEM form_alert: shows the alert with default_button as default (the runner installed
// first); the button chosen.
int form_alert(int default_button, const char *alert);
// The same as form_alert: how the program shows a finished alert string.
int alert_show(int default_button, const char *alert);
// alert_show of the interface language's variant of an alert in every language (texts split
// as lang_pick takes them); a text without memory shows as an empty alert.
int alert_show_ui(int default_button, const char *texts);
// printf-style alert in the interface language; an optional leading digit of the
// format chooses the default button; a text that is no alert string is shown inside
// built-in message 16. The button chosen, -1 for a null format.
int alert_printf(const char *format, ...) __attribute__((format(printf, 1, 2)));
// printf-style alert string in the interface language with the given default button.
int alert_printf_button(int button, const char *format, ...) __attribute__((format(printf, 2, 3)));
// What makes the dialog windows' runner the one form_alert uses, called with (-1, -1) before
// every formatted alert; the editor installs it (dlgwin_install), the console programs have
// none. Returns the previous one.
typedef int (*ALERT_INSTALL_FN)(int flag, int mode);
ALERT_INSTALL_FN alert_set_install_hook(ALERT_INSTALL_FN hook);

// Built-in message n (0 to 49) with all its language variants; "" for other numbers.
const char *ui_string(int n);
// Splits built-in message n in place into parts and returns the variant of the
// interface language; the caller restores it with lang_unsplit.
char *ui_string_lang(LANG_PARTS *parts, int n);

// The error alerts: each shows its built-in message in the interface language with the names
// given (escaped, and shortened so that the alert keeps its closing brackets); the button.
int alert_cant_open(const char *path);
int alert_cant_create(const char *path);
int alert_read_error(const char *path);
int alert_write_error(const char *path);
int alert_rename_error(const char *old_name, const char *new_name);
int alert_exec_error(const char *program, int16_t code);
// The alert of a BMP picture in RLE8 compression, which cannot be decoded.
int alert_nyi_rle8(void);
