// The quitting mark: set while the program ends after the quit question agreed, so that the
// questions of the desktop's close and of removing a resource icon, and the editors' own close
// questions, are skipped. When the end is called off the mark goes and every document keeps its
// modified flags. An end that Cancel asked for leaves the settings file as it is: the request
// goes with the one question that end asks, and the mark carries it while the end runs.
#pragma once

int app_quitting(void);
// Sets the mark and takes the desktop's close question away while it stands; it carries the
// Cancel request of this end, which is taken with it.
void app_quit_agreed(void);
// Takes the mark (and a Cancel request with it) away and gives the desktop its close question
// back.
void app_quit_called_off(void);
// Cancel's end: the next quit question's end writes no settings file. A question that says
// no takes the request away (app_quit_refused).
void app_quit_request_without_settings(void);
void app_quit_refused(void);
// 1 while an agreed end was asked for by Cancel.
int app_quit_keeps_settings_file(void);
