// The small application main varn runs until the editor application comes: the frame with
// its main menu and one window, so that the program entry, the frame, the windows and the
// event loop can be tried.
#pragma once

// The start hook: the interface's language list, the language chosen again.
void start_init_hooks(const char *program);
// The application main: the frame, the main menu, a window, the event loop.
int start_app_main(int argc, char **argv);
