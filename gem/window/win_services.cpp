// The services of other modules, empty until those modules fill them.
#include "gem/window/win_services.h"

WIN_SERVICES win_services = {};
SL_SUBWIN_HOOK sl_subwin_hook = nullptr;
SL_SLIDER_HOOKS sl_slider_hooks = {};
