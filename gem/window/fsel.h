// The GEM file selector on the platform's file dialogs: takes a GEM-style path with a
// wildcard pattern, shows the open or save dialog or the folder browser, and hands every
// chosen name to a callback. Also the shell's notice that a folder changed.
#pragma once

#include <cstdint>

// Flags of fsel_input.
enum {
  FSEL_NAME_REQUIRED = 1,  // a folder alone is no choice
  FSEL_SAVE = 2,           // the save dialog, which asks before replacing a file
  FSEL_FOLDER = 4,         // the folder browser
  FSEL_OWN_QUESTION = 8,   // with FSEL_SAVE: the caller asks before replacing a file, the dialog not
};

// Gets each chosen full path, or null once when nothing was chosen.
typedef void (*FSEL_CALLBACK)(const char *path, void *user);

// path: a 260-byte buffer with the initial folder, name or pattern; title: a multi-language
// text or null. A chosen name with blanks is handed over as one name per blank-separated
// part. Without a callback the (last) chosen path is copied into path. Returns 1 when a name
// was chosen, 0 when cancelled, refused or failed; a chosen path that does not fit 260 bytes
// is refused with a message, never cut.
int fsel_input(char *path, int flags, const char *title, FSEL_CALLBACK callback, void *user);

// The text of a common-dialog error code as the selector reports it.
const char *fsel_error_text(uint32_t code, char *buffer, int size);

// Tells the shell that a folder's contents changed (after files were written there).
void shell_dir_changed(const char *path);
// An empty operation that the editor calls after several actions.
void hook_nothing(void);
