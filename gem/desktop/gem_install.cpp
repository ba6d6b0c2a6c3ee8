// The install of every GEM layer above the window system, in the order they are built on
// each other.
#include "gem/desktop/gem_install.h"

#include "gem/desktop/desk.h"
#include "gem/dialog/dlg.h"
#include "gem/window/gem_reset.h"

void gem_install(void) {
  gem_reset();
  dialog_install();
  desktop_install();
}
