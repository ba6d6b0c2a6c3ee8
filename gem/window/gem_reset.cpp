// Puts the window system and the layers below it back at their start.
#include "gem/window/gem_reset.h"

#include "gem/vdi/settings.h"
#include "gem/vdi/win_update.h"
#include "gem/window/win_layer.h"
#include "gem/window/win_record.h"
#include "gem/window/win_upcalls.h"

void gem_reset(void) {
  win_records_free();
  win_layer = WIN_LAYER{};
  settings = SETTINGS{};
  settings_path[0] = 0;
  win_set_created_hook(nullptr);
  win_update_reset();
  win_upcalls = win_upcalls_inert();
}
