// The do-dialog hook that runs any tree as a window dialog (the alerts use it), its
// installation, and the binding of scroll areas inside dialog windows.
#include <cstring>

#include "gem/dialog/dlg.h"
#include "gem/dialog/dlgwin.h"
#include "gem/draw/obj_place.h"
#include "gem/objects/rect.h"
#include "gem/vdi/font_table.h"
#include "gem/vdi/screen.h"
#include "gem/vdi/vdi_clip.h"
#include "gem/vdi/vdi_draw.h"
#include "gem/window/event_loop.h"
#include "gem/window/evt_mouse.h"
#include "gem/window/mouse_shape.h"
#include "gem/window/win_close.h"
#include "gem/window/win_open.h"
#include "gem/window/win_paint.h"
#include "gem/window/win_record.h"

// Runs a tree as a modal window from placement to result: dlgwin_do_dialog positions it, opens a
// window, lets dlg_run_plain handle the input and closes the window again. The last rectangle and
// the place mode carry over from one run to the next. The area functions are callbacks for
// dlg_notify_hook; they tie a scroll area to the dialog's window and drawing state, since the area
// has no window of its own there.
DLG_RUN_HOOK dlg_run_hook = nullptr;
DLG_RUN_HOOK dlg_alt_run_hook = nullptr;
GRECT dlgwin_last_rect = {0, 0, 0, 0};
int16_t dlgwin_place_mode = 0;
int16_t dlg_window_flag = 1;

namespace {

enum { ROOT_DRAG_FLAGS = OF_TOUCHEXIT | OF_MOVEABLE, SHAPE_ARROW = 2 };

bool inside(const GRECT &r, int x, int y) { return x >= r.g_x && x < r.g_x + r.g_w && y >= r.g_y && y < r.g_y + r.g_h; }

}  // namespace

// Returns the exit object, or -1 for a null tree or a window that could not be opened.
int dlgwin_do_dialog(OBJECT *tree) {
  if (!tree) return -1;
  GRECT covered;
  obj_center(tree, &covered);
  if (dlgwin_place_mode == 2) {
    int16_t mx, my, buttons;
    evt_mouse_state(&mx, &my, &buttons);
    // With the mouse still inside the last dialog's rectangle, the new one takes over its top left
    // corner.
    if (inside(dlgwin_last_rect, mx, my)) {
      tree[0].ob_x = dlgwin_last_rect.g_x;
      tree[0].ob_y = dlgwin_last_rect.g_y;
    } else {
      int16_t cell_w, cell_h;
      vdi_char_cell(nullptr, &cell_w, &cell_h);
      // Centres the dialog on the mouse, its lower edge one character cell below. For a mouse at
      // (400, 300), a size of 200 by 120 and a cell height of 16, the corner is (300, 196) and the
      // lower edge 316.
      tree[0].ob_x = (int16_t)(mx - covered.g_w / 2);
      tree[0].ob_y = (int16_t)(my + cell_h - covered.g_h);
    }
  }
  obj_clamp_desktop(tree, 0);
  // Recorded after the clamping, so the next run compares the mouse with the place really used.
  dlgwin_last_rect = {tree[0].ob_x, tree[0].ob_y, tree[0].ob_width, tree[0].ob_height};

  DLG_STATE state;
  dlg_state_init(&state, tree, 0, nullptr, nullptr);
  // The locks given up here are set again at the end. An early return in between would lose them,
  // along with the root's flags.
  int locks = win_update_reset();
  mouse_shape(SHAPE_ARROW);
  // The root's flags are the caller's: what the drag background needs is taken back after.
  uint16_t root_flags = tree[0].ob_flags;
  int result = -1;
  bool ran = false;
  if (dlg_window_flag == 0) {
    state.look.look_id = 0;
  } else if (state.look.look_id == LOOK_OWN) {
    tree[0].ob_flags = (uint16_t)(tree[0].ob_flags | ROOT_DRAG_FLAGS);
  } else if (state.look.look_id == LOOK_WINDOWS && dlg_alt_run_hook) {
    // The other hook gets just the tree; the state prepared above is not used on this path.
    result = dlg_alt_run_hook(tree);
    ran = true;
  }
  if (!ran) {
    DLGWIN_SLOT *slot = dlgwin_open_centered(&state.look, tree);
    if (slot) {
      state.ws = slot->ws;
      state.slot = slot;
      result = dlg_run_plain(&state);
      dlgwin_close(slot);
    }
  }
  mouse_shape(-3);
  win_update_set(locks);
  tree[0].ob_flags = root_flags;
  return result;
}

// The result is the argument itself, so -1 comes back as -1 and not as the mode in force.
int dlgwin_install(int flag, int mode) {
  dlg_run_hook = dlgwin_do_dialog;
  if (flag != -1) dlg_window_flag = (int16_t)flag;
  if (mode != -1) dlgwin_place_mode = (int16_t)mode;
  return mode;
}

int dlgwin_attach_window(DLG_STATE *state, WINDOW_RECORD *record) {
  if (!state || !record) return 0;
  // A dialog living in a window record needs no binding; the record opens like any other.
  if (state->window) return win_open(record);
  if (!dlg_notify_hook) return 0;
  DLG_NOTIFY_CONTEXT context = {DLG_NOTIFY_NONE, state, nullptr, 0};
  dlg_notify_hook(&context, state->ws, state->tree, dlgwin_area_bind, dlgwin_area_redraw);
  int result = win_open(record);
  WORKSTATION *ws = record->ws;
  // Written after win_open, so these values stand: the area is a rectangle within the dialog's
  // client area.
  ws->origin_x = record->requested.g_x;
  ws->origin_y = record->requested.g_y;
  ws->work_w = record->requested.g_w;
  ws->work_h = record->requested.g_h;
  return result;
}

// Area and dialog share one window and one VDI object afterwards, so a change to the device
// context shows in both.
int dlgwin_area_bind(WINDOW_RECORD *area, const DLG_NOTIFY_CONTEXT *context, WORKSTATION *ws) {
  if (!area || !ws) return 0;
  area->ws->window = ws->window;
  area->ws->vdi = ws->vdi;
  area->ws->parent = ws;
  area->parent = context && context->state ? context->state->window : nullptr;
  return 1;
}

int dlgwin_area_open(WINDOW_RECORD *area, const DLG_NOTIFY_CONTEXT *context, WORKSTATION *ws) {
  if (!dlgwin_area_bind(area, context, ws)) return 0;
  int result = win_open(area);
  area->ws->origin_x = area->requested.g_x;
  area->ws->origin_y = area->requested.g_y;
  area->ws->work_w = area->requested.g_w;
  area->ws->work_h = area->requested.g_h;
  return result;
}

int dlgwin_area_paint(WINDOW_RECORD *area, const DLG_NOTIFY_CONTEXT *, WORKSTATION *ws) {
  if (!area || !ws) return 0;
  area->ws->vdi->dc = ws->vdi->dc;
  return 1;
}

int dlgwin_area_close(WINDOW_RECORD *area, const DLG_NOTIFY_CONTEXT *, WORKSTATION *) {
  return area ? win_close(area, 1) : 0;
}

void dlgwin_area_redraw(WINDOW_RECORD *area, const GRECT *rect) {
  if (!area || !rect) return;
  look_3d_setup();
  WORKSTATION *ws = area->ws;
  vdi_clip(ws, 1, rect);
  if (!(area->state & WIN_ST_OWN_BACKGROUND)) {
    GRECT part = {0, 0, ws->work_w, ws->work_h};
    // Clears just the overlap of the rectangle with the area; both are in the area's own
    // coordinates.
    if (rc_intersect(rect, &part)) vdi_clear_rect(ws, &part);
  }
  win_redraw_tools(area, rect);
  vdi_clip(ws, 0, rect);
}
