// The option dialogs of the main menu: "Extensions" (the default file-name extensions,
// backups and temporary files), "Program settings" (placement of dialogs and alerts, the 3D
// look, the desktop, switches, the menu margins of a document or of new documents, the
// interface language) and "Object data" (what the tree editor's info line shows). Each copies
// the settings into a work record and stores it only when OK ends the dialog.
#pragma once

#include <cstdint>

#include "resource/doc.h"
#include "support/gem_types.h"

struct DESK_GROUP;
struct DLG_STATE;

// The work record of Extensions: one three-character slot per extension the dialog knows
// (the slots without a field come back unchanged) and the three backup switches and the
// temporary-file switch.
enum { EXTENSION_SLOTS = 33 };
struct EXTENSIONS_RECORD {
  char ext[EXTENSION_SLOTS][4];
  int32_t backup_rsc, backup_names, backup_text, tempfiles;
};

// The work record of Program settings.
struct PROGRAM_SETTINGS_RECORD {
  int16_t dialog_place;  // 0 centred, 1 last position, 2 near the mouse
  int16_t draw3d;
  int16_t alert_place;  // 0 centred, 2 near the mouse
  int16_t dclick;       // carried through
  int32_t growbox, hollow, solid, dropdown;
  DOC_LAYOUT layout;  // the menu margins of the document, or of new documents
  int32_t overwrite, dialwind, selector, fkeys;
  int16_t desktop_mode;  // 0, or 100 for a desktop window
  int32_t desktop_menu;  // the main menu stays in the frame
  int32_t askswapped, autosave, no_desktop;
  int32_t language;  // index in the program's language list
  RSC_DOC *doc;      // whose margins are edited, or null for the defaults
  OBJECT *language_popup;
};

// The work record of Object data: the three values of the idisplay setting.
struct OBJECT_DATA_RECORD {
  int32_t bits;
  int16_t units;  // 0 pixels, 1 characters
  int32_t absolute;
};

// The three dialogs; 0 when the dialog could not open (no tree, no memory, a document that
// does not load), else 1.
int extensions_dialog(void);
// The margins are those of the icon's document, or of new documents without one.
int settings_dialog(DESK_GROUP *icon);
int object_data_dialog(void);

// The steps of Program settings, which the dialog runs and the tests call: writing the record
// into the tree, reading it back, the clicks, and the close step that applies it after OK.
void program_settings_init(DLG_STATE *state);
void program_settings_exit(DLG_STATE *state);
int16_t program_settings_filter(DLG_STATE *state, int object);
void program_settings_close(void *user, int exit_object);
