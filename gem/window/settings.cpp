// The option values the window system reads, with the program's defaults.
#include "gem/window/settings.h"

SETTINGS settings = {0, 1, 0, 3, 0, 1};
