// The program-wide option values that the window system reads. They belong to the editor's
// settings, which read and write them with the settings file; the window system only reads
// them (and frame_create sets the desktop values it names), so it keeps them here with the
// defaults the program starts with.
#pragma once

#include <cstdint>

struct SETTINGS {
  int16_t desktop;       // first value of "desktop": 0 behind the MDI windows, 100 a window
  int32_t desktop_menu;  // second value of "desktop": the main menu stays in the frame
  int32_t no_desktop;    // "no_desktop": the desktop has no window of its own
  int16_t draw3d;        // "draw3d": 0 never, 1 always, 2 and 3 with 16 colours, 4 force
  int32_t dialwind;      // "dialwind": dialogs run in dialog windows
  int32_t fkeys;         // "fkeys": the function-key bar shows
};

extern SETTINGS settings;
