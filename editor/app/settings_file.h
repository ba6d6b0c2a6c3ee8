// The settings file "varn.inf": finding it at start, reading and writing every option, the
// desktop icons and the window layout, and the main menu's Load config, Save config and New
// Desktop.
#pragma once

#include <cstdint>

#include "gem/window/win_record.h"
#include "support/cfg.h"

// Searches the file while settings_path is empty (the home folder or its "defaults" folder,
// then $XDG_CONFIG_HOME/Varn, then the program's folder) and reads it; builds the default
// desktop when no drive line was read. 1 when a file was read.
int settings_load_startup(int restore, WIN_LAYOUT_REC *records, int count);
// Applies every line of an open file; restore 1 also makes resource and picture icons, applies
// the desktop line and fills up to count records. 1 when a disk line was read. Icons that the
// desktop already shows (a second trash can or printer, a drive, resource or picture of a path
// it has) are dropped; icons beyond the desktop's room are refused, with one message after the
// file.
int settings_read(CFG_STREAM *stream, int restore, WIN_LAYOUT_REC *records, int count);
// The icons the start keeps room for when it places the settings file's icons: one for each
// file named on the command line, which always opens.
void settings_keep_icon_room(int icons);
// Writes every setting to path (".inf" added to a name without extension) through a
// temporary file that replaces the old one only when all was written. 1 written, 0 failure
// (reported; settings_path then stays as it was).
int settings_write(const char *path, const WIN_LAYOUT_REC *records, int count);
// Completes settings_path and writes (ask 0), or lets the user choose the file (ask 1).
int settings_save(int ask, const WIN_LAYOUT_REC *records, int count);
int settings_save_chosen(const char *name);
void settings_write_free_positions(CFG_STREAM *stream);
// Reads a chosen file without restoring icons of documents, windows or the desktop window.
void settings_load_file(const char *path);
void cmd_load_config(void);
void cmd_new_desktop(void);
// Puts the values that other layers keep for themselves (the defaults of new documents, the
// output driver's switches, the desktop fill) in line with the settings.
void settings_apply(void);
