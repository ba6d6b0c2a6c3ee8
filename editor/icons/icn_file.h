// The pixel editor's "Load icon..." and "Save icon...": the dialog that chooses the data planes,
// the mask or both (icons only; images have their data alone), the file selector, and the icon
// text file written from the editor's buffer or read into it. A read that fails leaves the
// editor as it was.
#pragma once

#include <cstddef>
#include <cstdint>

struct ICONED_STATE;
struct WINDOW_RECORD;

// The extension of icon text files among the settings' default extensions.
enum { ICN_FILE_EXT = 18 };

// The blocks chosen for one load or save of an editor window.
struct ICN_CHOICE {
  WINDOW_RECORD *window;
  ICONED_STATE *state;
  int32_t data, mask;
};

// The commands: the dialog for icons (data chosen at first), then the file selector.
void icn_save_command(WINDOW_RECORD *window);
void icn_load_command(WINDOW_RECORD *window);

// Writes the chosen blocks to path after the overwrite question; the old file stays until the
// new one is complete. 1 when written.
int icn_write(const char *path, const ICN_CHOICE *choice);
// Reads the file at path into the chosen blocks, with the alerts of a file that cannot be
// opened or is no icon text the editor can take; the work area drawn again. 1 when read.
int icn_load_file(const char *path, const ICN_CHOICE *choice);
// Reads an icon text into the editor (the alert of another plane count shown); 1 when read.
// Only then do the buffer, the size and the undo copy change.
int icn_read(WINDOW_RECORD *window, ICONED_STATE *state, int data, int mask, const uint8_t *text, size_t length);
