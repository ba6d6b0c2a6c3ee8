// Alerts shown as dialogs: the alert tree of an alert string run through the do-dialog hook of
// the dialog windows, the runner that the program installs behind form_alert, and help topics.
#pragma once

#include "gem/objects/alert.h"

// Shown instead of the alert tree while dlg_window_flag is 2 or the interface look is the
// plain, the AES or an unknown one; null shows the tree.
extern FORM_ALERT_FN form_alert_hook;

// Builds the alert tree of the string in the interface look and runs it; the button chosen
// (from 1), -1 when no dialog runner is installed or the run ended without a choice, 0 when
// the alert module lacks its trees.
int alert_dialog_form(int default_button, const char *alert);
// Makes alert_dialog_form the runner of form_alert, with the dialog windows installed before
// every alert; alert_init gives the console runner back at the end.
void alert_dialog_install(void);

// Shows the interface-language variant of a multi-language topic in the help viewer; the
// viewer's result, 0 for a null topic.
int help_show_topic(const char *topic);
