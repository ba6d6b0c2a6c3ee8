// The host functions of the editor: what the resource library and the output driver show the
// user while they load and save. A non-modal progress box while outputs are written, the
// question before a file is replaced, one alert per load or save problem, and the close
// requests of editor windows on entries the library frees. The console tools keep their own
// set (tools/converter/con_host.*) with the same arguments and results.
#pragma once

struct RSC_DOC;
struct RSC_ENTRY;

// Installs the editor's table as the library's host functions.
void gui_host_install(void);

// The progress box: opening closes one still open; steps and files may be given before it
// opens (they are kept in its tree and shown when it opens).
void gui_progress_open(void);
void gui_progress_file(const char *path);
void gui_progress_step(int step);
void gui_progress_close(void);
// The status text that step n shows (a multi-language text; "" for a step without one).
const char *gui_progress_line(int step);
// The texts the box shows now (the file line and the status line) in the Atari character set.
const char *gui_progress_file_text(void);
const char *gui_progress_status_text(void);

// The question before a file is replaced: path is a 260-byte buffer (in and out), ext the
// extension added to a name without one. The extension is added before the file is looked for;
// while that file exists the overwrite dialog asks: Cancel gives 0, a new name (the extension
// added when it has none) replaces the file name and is looked for again, the same name
// answers Overwrite (1) or Append (2, only when allowed). A path that would not fit the buffer
// is refused with a message (0).
int gui_ask_overwrite(char *path, const char *ext, int append_allowed);

// One run of the overwrite dialog: the name shown in both fields, the name typed (a buffer of
// size bytes) and the button (OVW_CANCEL, OVW_OVERWRITE or OVW_APPEND of the host module).
typedef int (*OVERWRITE_DIALOG_FN)(const char *old_name, char *new_name, int size, int append_allowed);
// Replaces the dialog run (tests script the answers); null puts the dialog back. Returns the
// previous one.
OVERWRITE_DIALOG_FN gui_set_overwrite_dialog(OVERWRITE_DIALOG_FN dialog);

// The icon object of an entry kind in the desktop's icon tree (17 for a kind outside 0..9).
int doc_type_icon(int kind);
// The editor's own host functions besides the library's table.
int host_msg_duplicates_removed(const char *path);
int host_save_lst(RSC_ENTRY *entry);
