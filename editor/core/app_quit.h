// The quitting mark: set while the program ends after the quit question agreed, so that the
// questions of the desktop's close and of removing a resource icon, and the editors' own close
// questions, are skipped. When the end is called off the mark goes and every document keeps its
// modified flags.
#pragma once

int app_quitting(void);
// Sets the mark and takes the desktop's close question away while it stands.
void app_quit_agreed(void);
// Takes the mark away and gives the desktop its close question back.
void app_quit_called_off(void);
