// The start and the end of varn: the start hook that fills the output generators and chooses
// the interface language, the application main with its start and shut-down order, the
// window-layout hooks, the files named on the command line and the desktop's open hook.
#pragma once

#include <cstdint>

#include "gem/window/win_record.h"

// Fills editor/core's upcalls with the application's functions (the start hook does it first).
void app_install(void);
void host_init_hooks(const char *program);
int app_main(int argc, char **argv);
int app_settings_hook(int flag, WIN_LAYOUT_REC *records, int count);
int app_restore_window(int ask, int id, WINDOW_RECORD *window, int32_t *code);
// Opens every file named on the command line (once, when the event loop starts).
void app_open_cmdline_files(void);
void main_window_init(WINDOW_RECORD *window);

// The per-user folder of the settings: $XDG_CONFIG_HOME/Varn, else ~/.config/Varn, into a
// 260-byte buffer; 0 when there is none or it does not fit.
int app_user_folder(char *buffer);
