// Services that the window system calls in modules built on top of it or beside it: the
// desktop, the tool and status bars, the help viewer and the object library (which draws
// through the window system, so it hands its services in instead of being called by name).
// Each module fills its entries when it starts; an empty entry means the module is not
// there, and the caller goes on as the program does without that part.
#pragma once

#include <cstdint>

#include "platform/message.h"
#include "resource/look.h"
#include "support/gem_types.h"

struct WINDOW_RECORD;
struct WORKSTATION;
struct DLG_STATE;
struct SL_AREA;

struct WIN_SERVICES {
  // The desktop: desk_create, desk_destroy, win_top_desktop, desk_deselect_icon.
  int (*desk_create)(void);
  void (*desk_destroy)(void);
  void (*win_top_desktop)(void);
  void (*desk_deselect_icon)(int object, int remove, int depth);
  // The tool and status bars of a workstation: release them with their windows; lay them out
  // and show the ones switched on; place the frame's bars inside the area of the frame's
  // client area and take their room out of it; install the hook the bars call when they
  // change; put a text into the status bar (0 when the workstation has none).
  void (*bars_release)(WORKSTATION *ws);
  void (*bars_show)(WINDOW_RECORD *record);
  void (*bars_frame_place)(WORKSTATION *ws, PF_RECT *area);
  void (*bars_set_layout_hook)(void (*hook)(void));
  int (*status_set_text)(WORKSTATION *ws, const char *text);
  // Help: whether a base name is set, the three help commands of the frame, and the help
  // window's first look at a message of the loops (non-zero when it took it).
  int (*help_available)(void);
  void (*help_contents)(void);
  void (*help_index)(void);
  void (*help_help)(void);
  int (*help_filter)(const PF_MSG *msg);
  // The object library: obj_draw_rect, obj_clamp_rect, obj_images_fix, obj_images_release,
  // dlgwin_register_classes, the dialog placement mode dlg_place_mode and a dialog's look.
  void (*obj_draw_rect)(const OBJLOOK *look, WORKSTATION *ws, OBJECT *tree, int start, int depth,
                        const GRECT *clip, int flags);
  void (*obj_clamp_rect)(int16_t *x, int16_t *y, int w, int h);
  int (*obj_images_fix)(void);
  void (*obj_images_release)(void);
  int (*dlgwin_register_classes)(int flag, PF_HINSTANCE instance);
  int (*dlg_place_mode)(void);
  // The look a dialog window's tree is drawn with (its dialog's); null: the window's own.
  const OBJLOOK *(*dlg_look)(WINDOW_RECORD *record);
  // The classes of the tool bar and the status bar (registered after the dialog classes).
  int (*bars_register_classes)(int flag, PF_HINSTANCE instance);
  // The dialog library, for the window system's own dialog (the tool bar's customise dialog):
  // dlg_create, dlg_close and obj_dlg_redraw of the dialog manager, and the scroll areas its
  // strips live in.
  DLG_STATE *(*dlg_create)(OBJECT *tree, int16_t (*filter)(DLG_STATE *state, int object), int16_t *cancel,
                           int start, void (*close)(void *user, int exit_object), void (*init)(DLG_STATE *state),
                           void (*exit)(DLG_STATE *state), void *user, WINDOW_RECORD *window);
  WINDOW_RECORD *(*dlg_close)(DLG_STATE *state, int16_t *exit_object);
  void (*obj_dlg_redraw)(DLG_STATE *state, int object, int depth);
  SL_AREA *(*sl_area_create)(OBJECT *tree, int object, int vslider, int hslider, WINDOW_RECORD *window,
                             SL_AREA *existing);
  void (*sl_area_free)(SL_AREA *area);
};

extern WIN_SERVICES win_services;

// The scroll-area module's hooks (it installs them when it makes a scroll area).
typedef int (*SL_ATTACH_FN)(WINDOW_RECORD *sub, WINDOW_RECORD *host, WORKSTATION *host_ws);
typedef void (*SL_REDRAW_FN)(WINDOW_RECORD *record, const GRECT *area);
typedef int (*SL_SUBWIN_HOOK)(WINDOW_RECORD *host, WORKSTATION *host_ws, OBJECT *host_tree,
                              SL_ATTACH_FN attach, SL_REDRAW_FN redraw);
extern SL_SUBWIN_HOOK sl_subwin_hook;
// Size and position setters of a sub-window's sliders: (record, parent record, parent
// workstation, axis 1 horizontal or 2 vertical, value 0 to 1000).
typedef void (*SL_SLIDER_FN)(WINDOW_RECORD *record, WINDOW_RECORD *parent, WORKSTATION *parent_ws,
                             int axis, int value);
struct SL_SLIDER_HOOKS {
  SL_SLIDER_FN size;
  SL_SLIDER_FN position;
};
extern SL_SLIDER_HOOKS sl_slider_hooks;
