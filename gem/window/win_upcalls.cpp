// The window system's upcall table and its inert defaults.
#include "gem/window/win_upcalls.h"

#include "gem/window/win_open.h"
#include "gem/window/win_record.h"

namespace {

int no_desktop(void) { return 0; }
void nothing(void) {}
// Without the desktop's own, topping the desktop opens its record when one is there and closed.
void open_desktop(void) {
  WINDOW_RECORD *desktop = win_find_desktop();
  // A desktop that is already open is left alone, so calling this repeatedly does not raise its
  // open count.
  if (desktop && desktop->open_count == 0) win_open(desktop);
}
void no_icon(int, int, int) {}
void no_bars(WORKSTATION *) {}
void no_bars_shown(WINDOW_RECORD *) {}
void no_frame_bars(WORKSTATION *, PF_RECT *) {}
void no_layout_hook(void (*)(void)) {}
int no_status_bar(WORKSTATION *, const char *) { return 0; }
// Passes the incoming result through, so an earlier registration's outcome survives when no
// library has filled the slot.
int no_classes(int, PF_HINSTANCE, int result) { return result; }
int default_place_mode(void) { return 0; }
const OBJLOOK *own_look(WINDOW_RECORD *) { return nullptr; }
int no_areas(WINDOW_RECORD *, WORKSTATION *, OBJECT *, SL_ATTACH_FN, SL_REDRAW_FN) { return 0; }
void no_slider(WINDOW_RECORD *, WINDOW_RECORD *, WORKSTATION *, int, int) {}

}  // namespace

WIN_UPCALLS win_upcalls_inert(void) {
  // Designated initializers must keep the order in which WIN_UPCALLS declares its slots. A slot
  // left out here would be null, and callers do not check for that, so a new slot needs a default
  // in this list too.
  return WIN_UPCALLS{.desk_create = no_desktop,
                     .desk_destroy = nothing,
                     .win_top_desktop = open_desktop,
                     .desk_deselect_icon = no_icon,
                     .bars_release = no_bars,
                     .bars_show = no_bars_shown,
                     .bars_frame_place = no_frame_bars,
                     .bars_set_layout_hook = no_layout_hook,
                     .status_set_text = no_status_bar,
                     .bars_register_classes = no_classes,
                     .dlgwin_register_classes = no_classes,
                     .dlg_place_mode = default_place_mode,
                     .dlg_look = own_look,
                     .sl_subwin = no_areas,
                     .sl_slider_size = no_slider,
                     .sl_slider_position = no_slider};
}

// This may be filled during static initialization, so a library should install its slots from a
// function called after startup; a static initializer in another source file could run earlier and
// have its slots overwritten.
WIN_UPCALLS win_upcalls = win_upcalls_inert();
