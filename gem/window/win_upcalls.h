// The window system's upcalls: what it must call in the layers built on it. The frame serves
// the desktop and its tool and status bars, the window classes include the dialog library's,
// a dialog window's tree is drawn in its dialog's look, and sub-windows of scroll areas take
// their sliders from the dialog library. Every slot holds an inert default (nothing done, 0 or
// null returned) until the layer above installs its own, so no caller checks for null; each
// upper library fills its own slots in its install function, and gem_install() of the top GEM
// library calls them all.
#pragma once

#include <cstdint>

#include "platform/message.h"
#include "resource/look.h"
#include "support/gem_types.h"

struct WINDOW_RECORD;
struct WORKSTATION;

// A scroll area's sub-window attached to its host window, and the painter of its work area.
typedef int (*SL_ATTACH_FN)(WINDOW_RECORD *sub, WINDOW_RECORD *host, WORKSTATION *host_ws);
typedef void (*SL_REDRAW_FN)(WINDOW_RECORD *record, const GRECT *area);

struct WIN_UPCALLS {
  // The desktop: made when the frame is, destroyed at the end of the event loop, topped when no
  // other window is open (by default its record is opened when there is one); a desktop icon deselected when the
  // frame's menu takes the selection.
  int (*desk_create)(void);
  void (*desk_destroy)(void);
  void (*win_top_desktop)(void);
  void (*desk_deselect_icon)(int object, int remove, int depth);
  // The tool and status bars of a workstation: release them with their windows; lay them out
  // and show the ones switched on; place the frame's bars inside the area of the frame's
  // client area and take their room out of it; install the hook the bars call when they
  // change; put a text into the status bar (0 when the workstation has none); register the
  // bars' window classes (after the dialog classes; the result of the registration).
  void (*bars_release)(WORKSTATION *ws);
  void (*bars_show)(WINDOW_RECORD *record);
  void (*bars_frame_place)(WORKSTATION *ws, PF_RECT *area);
  void (*bars_set_layout_hook)(void (*hook)(void));
  int (*status_set_text)(WORKSTATION *ws, const char *text);
  int (*bars_register_classes)(int flag, PF_HINSTANCE instance, int result);
  // The dialog library: its window classes (the result of the registration), the placement
  // mode of dialogs, and the look a dialog window's tree is drawn with (null: the window's own).
  int (*dlgwin_register_classes)(int flag, PF_HINSTANCE instance, int result);
  int (*dlg_place_mode)(void);
  const OBJLOOK *(*dlg_look)(WINDOW_RECORD *record);
  // Scroll areas: the walk over a host's tree that attaches each area's sub-window and gives it
  // the painter; and the size and position setters of a sub-window's sliders (record, parent
  // record, parent workstation, axis 1 horizontal or 2 vertical, value 0 to 1000).
  int (*sl_subwin)(WINDOW_RECORD *host, WORKSTATION *host_ws, OBJECT *host_tree, SL_ATTACH_FN attach,
                   SL_REDRAW_FN redraw);
  void (*sl_slider_size)(WINDOW_RECORD *record, WINDOW_RECORD *parent, WORKSTATION *parent_ws, int axis, int value);
  void (*sl_slider_position)(WINDOW_RECORD *record, WINDOW_RECORD *parent, WORKSTATION *parent_ws, int axis, int value);
};

extern WIN_UPCALLS win_upcalls;

// The table with every slot at its inert default.
WIN_UPCALLS win_upcalls_inert(void);
