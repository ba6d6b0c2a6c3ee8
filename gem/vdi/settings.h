// The program-wide option values. The editor's settings file reads and writes them (every
// value is named after its keyword there, a key with several values names its later values
// after what they hold); the window system, the output layer and the editors read them
// directly. They hold the defaults the program starts with.
#pragma once

#include <cstdint>

#include "resource/doc.h"
#include "support/path.h"

// Number of view slots: the per-kind window switches (parts bars, menu bars, view modes).
constexpr int SETTINGS_SLOTS = 13;

struct SETTINGS {
  int16_t snapx = 8;           // horizontal grid of moving and sizing in pixels, 0 off
  int16_t snapy = 16;          // vertical grid
  int32_t autosize = 1;        // fit objects to their text after editing
  int32_t editobjs = 1;        // open the property dialogs of a dropped object at once
  int32_t extended = 0;        // look id of the extended types new documents take (0..14)
  int16_t safety = 1;          // protection mode: 0 Locked, 1 Normal, 2 Expert, 3 Protected,
                               // 4 Beginner
  int32_t sort = 3;            // sort mode: 0 x, 1 y, 2 x then y, 3 y then x, 4 manual
  int32_t sort_ascending = 1;  // second value of "sort"
  int32_t parts[SETTINGS_SLOTS] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0};  // parts bars
  uint32_t flags = 0x10080001;  // output flags of new documents (bits 24 to 27 kept clear)
  int16_t deskcol = 4;          // desktop fill pattern 0..7
  int16_t deskcol_color = 1;    // desktop fill colour 0..15
  int16_t windcol = 0;          // window background pattern
  int16_t windcol_color = 0;    // window background colour
  int32_t backup = 0;           // keep the old RSC file
  int32_t backup_names = 0;     // keep the old name file
  int32_t backup_text = 0;      // keep the old text form
  int32_t tempfiles = 0;        // write outputs to a temporary file first
  // The two name rules new documents take (the first character, the others); their allowed
  // sets are built again whenever the settings were read.
  NAME_RULE namerule[2] = {{1, 0, 1, 0, "", "", {}}, {1, 0, 0, 1, "_", "", {}}};
  int16_t namelen = 32;           // name length of new documents, 1..32
  int32_t namelen_case = 1;       // names of new documents are case-sensitive
  int16_t dialmode = 0;           // dialogs: 0 centred, 1 last position, 2 near the mouse
  int16_t dialmode_alerts = 2;    // alerts: 0 centred, 2 near the mouse
  int16_t dclick = 3;             // double-click speed 0..4 (stored only)
  int32_t idisplay = 3;           // info-line contents (bits: number, name, type, comment, ...)
  int16_t idisplay_units = 0;     // 0 pixels, 1 characters
  int32_t idisplay_absolute = 0;  // 1 absolute positions
  int32_t menus[SETTINGS_SLOTS] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0};    // window menu bars
  int16_t asicons[SETTINGS_SLOTS] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0};  // view modes
  int32_t growbox = 1;                                                        // grow and shrink boxes
  int32_t hollow = 1;                                                         // stored only
  int16_t menumar = 2;                                                        // menu_leftmargin of new documents
  int16_t menumar_right = 1;                                                  // menu_rightmargin
  int16_t menumar_space = 2;                                                  // menu_minspace
  int32_t menumar_fill = 0;                                                   // menu_fillspace
  int32_t dropdown = 1;                                                       // stored only
  int32_t overwrite = 0;     // overwrite existing output files without asking
  int32_t dialwind = 0;      // dialogs run in dialog windows
  int32_t solid = 0;         // stored only
  int32_t compare = 0;       // options of the resource comparison
  int32_t fkeys = 1;         // the function-key bar shows
  int16_t desktop = 0;       // 0 the desktop fills the frame, 100 it is a window
  int32_t desktop_menu = 1;  // the main menu stays in the frame's menu bar
  // The saved desktop rectangle and scroll position: the desktop window's place while the
  // desktop has no window of its own (pixels; width 0 when none was saved).
  int16_t desktop_x = 0, desktop_y = 0, desktop_w = 0, desktop_h = 0;
  int16_t desktop_scroll_x = 0, desktop_scroll_y = 0;
  int32_t selector = 0;          // stored only
  int32_t askswapped = 0;        // ask before loading a file of the other byte order
  int32_t autosave = 1;          // write the settings file at exit
  int32_t statusbar = 1;         // status lines show
  int32_t statusbar_second = 1;  // stored and written back only
  int16_t draw3d = 3;            // 0 never, 1 always, 2 with 16 colours, 3 ask, 4 force
  int32_t no_desktop = 0;        // no desktop icons: the desktop has no window of its own
  int16_t language = 0;          // interface language number (0 English, 1 German)
  int32_t extlang = 0;           // language index of the extended types of new documents
  char overlay[80] = "";         // overlay text of the "Others" dialect of new documents
  uint32_t flags2 = 0;           // second output-flag word of new documents
  int32_t crcstring = 0;         // new documents write the CRC string
};

extern SETTINGS settings;

// The path of the settings file in use; empty when none was found. A path that does not fit
// is refused where it is taken, never cut.
constexpr int SETTINGS_PATH_SIZE = PATH_MAX_LEN;
extern char settings_path[SETTINGS_PATH_SIZE];

// Default file-name extensions, three characters at most: entries 1 to 32 are the numbers
// of the settings file's "extension" lines, entry 0 the HRD extension.
constexpr int FILE_EXT_COUNT = 33;
extern char file_ext[FILE_EXT_COUNT][4];
