// The program-wide option values with the program's defaults.
#include "gem/vdi/settings.h"

SETTINGS settings;

char settings_path[SETTINGS_PATH_SIZE];

// clang-format off
char file_ext[FILE_EXT_COUNT][4] = {
    "hrd", "h",   "rsh", "lst", "s",   "i",   "mod", "def", "inc", "for", "dup",
    "rsb", "rsc", "vnf", "rsd", "def", "dfn", "$$$", "icn", "bh",  "usr", "usr",
    "inc", "inc", "rsi", "rc",  "rh",  "rsx", "rbx", "rsm", "sdl", "xml", "bgh",
};
// clang-format on
