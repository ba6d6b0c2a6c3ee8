// The stack of dialog and popup windows: their two window classes, the window procedure that
// paints a slot's tree, opening a window over the one below (which a dialog disables) and
// closing the top one again.
#include "gem/dialog/dlgwin.h"

#include <cstring>

#include "gem/draw/obj_tree.h"
#include "gem/objects/alert.h"
#include "gem/objects/obj_find.h"
#include "gem/vdi/screen.h"
#include "gem/vdi/text_windows.h"
#include "gem/vdi/vdi_clip.h"
#include "gem/window/win_layer.h"
#include "platform/cursor.h"
#include "platform/handle.h"
#include "platform/paint.h"
#include "platform/shell.h"
#include "platform/window_focus.h"
#include "platform/window_paint.h"
#include "platform/window_pos.h"
#include "support/lang.h"
#include "support/log.h"
#include "support/mem.h"

// Shows modal trees in top-level windows kept as a stack, where slot n is paired with workstation
// n and a window finds its slot through the index in its extra word. Opening shifts the start
// object so that its extent begins at the window's client origin, fills the slot, makes the window
// and raises the depth last. Painting draws from the slot, and destroying the window gives the
// object screen coordinates again. Closing takes the top slot, whichever slot is passed, and hands
// input back to the window below or to the frame.
DLGWIN_SLOT dlgwin_stack[DLGWIN_SLOTS];
int16_t dlgwin_depth = 0;
PF_HWND dlgwin_top = nullptr;
int16_t dlgwin_popup_active = 0;
const char *dlgwin_caption = nullptr;

namespace {

// dlgwin_open and dlgwin_close find the window below the top one through stations[dlgwin_depth -
// 1].
WORKSTATION stations[DLGWIN_SLOTS];

// A caption is cut to this many characters.
constexpr size_t CAPTION_MAX = 99;
// The class-specific style bit of dialog windows.
constexpr uint32_t DIALOG_CLASS_BIT = 0x0100;

// A row feeds both the registration and dlgwin_open, which uses the same two style words to
// compute the outer rectangle and to make the window. If those differed, the client area would not
// have the size of the tree.
struct CLASS_ROW {
  const char *name;
  PF_UINT class_style;
  uint32_t style;
  uint32_t ex_style;
};

// Dialog windows take a device context of their own at every drawing, like every other window:
// a class context would keep the pens and brushes that drawing outside a paint leaves selected,
// and the drawing layer frees them.
const CLASS_ROW dialog_class = {
    "KW-Dialog", PF_CS_BYTEALIGNCLIENT | PF_CS_SAVEBITS | PF_CS_DBLCLKS,
    PF_WS_POPUP | PF_WS_VISIBLE | PF_WS_CLIPSIBLINGS | PF_WS_CAPTION | PF_WS_SYSMENU | DIALOG_CLASS_BIT,
    PF_WS_EX_DLGMODALFRAME};
// With no caption or border style, the outer rectangle computed for a popup equals its client
// rectangle.
const CLASS_ROW popup_class = {"KW-Popup", PF_CS_SAVEBITS | PF_CS_DBLCLKS,
                               PF_WS_POPUP | PF_WS_VISIBLE | PF_WS_CLIPSIBLINGS, PF_WS_EX_TOPMOST};

// The slot index a window keeps in its extra word; -1 once its slot is gone.
int slot_index(PF_HWND hwnd) { return (int16_t)pf_get_window_word(hwnd, 0); }

// Draws the slot's tree from its start object, limited to the part that needs painting.
void paint(PF_HWND hwnd) {
  int k = slot_index(hwnd);
  if (k < 0 || k >= DLGWIN_SLOTS) {
    // Even without a slot the paint has to be begun and ended: that validates the window, which
    // would otherwise get paint messages again and again.
    PF_PAINTSTRUCT ps;
    pf_begin_paint(hwnd, &ps);
    pf_end_paint(hwnd, &ps);
    pf_message_beep(0xFFFFFFFF);
    return;
  }
  DLGWIN_SLOT *slot = &dlgwin_stack[k];
  WORKSTATION *ws = slot->ws;
  PF_PAINTSTRUCT ps;
  GRECT clip;
  PF_HRGN region = nullptr;
  PF_HDC previous = vdi_begin_paint(ws, &ps, &clip, &region);
  look_3d_setup();
  // The clip rectangle is made relative to the workstation's origin: a clip at x 40 with an origin
  // of 10 gives 30. Its size is unchanged.
  GRECT work = {(int16_t)(clip.g_x - ws->origin_x), (int16_t)(clip.g_y - ws->origin_y), clip.g_w, clip.g_h};
  obj_draw_rect(&slot->look, ws, slot->tree, slot->start, 8, &work, 0);
  vdi_end_paint(ws, &ps, region, previous);
  // The areas are told after vdi_end_paint, so dlgwin_area_paint copies the device context that
  // the workstation holds once the paint is over.
  if (dlg_notify_hook) {
    DLG_NOTIFY_CONTEXT context = {DLG_NOTIFY_NONE, nullptr, nullptr, 0};
    dlg_notify_hook(&context, ws, slot->tree, dlgwin_area_paint, nullptr);
  }
}

// Handles the messages of both window classes; whatever is not answered here goes to the default
// procedure.
PF_LRESULT dlgwin_proc(PF_HWND hwnd, PF_UINT message, PF_WPARAM wParam, PF_LPARAM lParam) {
  switch (message) {
    case PF_WM_CREATE: {
      const PF_CREATESTRUCT *create = (const PF_CREATESTRUCT *)lParam;
      // The creation parameter points at a local variable of dlgwin_open. It is read during the
      // creation call and its value kept in the extra word, so the pointer need not live longer.
      int16_t index = create && create->lpCreateParams ? *(const int16_t *)create->lpCreateParams : -1;
      pf_set_window_word(hwnd, 0, (uint16_t)index);
      return 0;
    }
    case PF_WM_DESTROY: {
      int k = slot_index(hwnd);
      // The tree is null in a slot that is already cleared, and then there are no coordinates to
      // give back.
      if (k >= 0 && k < DLGWIN_SLOTS && dlgwin_stack[k].tree) {
        // The tree gets back screen coordinates, with any move the user made.
        PF_POINT origin = {0, 0};
        pf_client_to_screen(hwnd, &origin);
        OBJECT &start = dlgwin_stack[k].tree[dlgwin_stack[k].start];
        // This undoes the shift made at opening. An object at x 3 in a window whose client area
        // now starts at 150 ends up at 153.
        start.ob_x = (int16_t)(start.ob_x + origin.x);
        start.ob_y = (int16_t)(start.ob_y + origin.y);
      }
      // slot_index reads 0xFFFF back as -1, so a late paint no longer touches the slot.
      pf_set_window_word(hwnd, 0, 0xFFFF);
      return 0;
    }
    case PF_WM_ACTIVATE:
      // A popup does not disable the windows below it, so an attempt to activate another window of
      // these classes is turned back to the popup here.
      if (pf_loword(wParam) != PF_WA_INACTIVE && dlgwin_popup_active && dlgwin_top && dlgwin_top != hwnd) {
        pf_set_active_window(dlgwin_top);
        return 0;
      }
      break;
    case PF_WM_PAINT: paint(hwnd); return 0;
    case PF_WM_QUERYENDSESSION:
      // Returning 0 refuses the end of the session while a window of these classes exists; the top
      // one is brought forward instead.
      if (dlgwin_top) pf_set_active_window(dlgwin_top);
      return 0;
    default: break;
  }
  return pf_def_window_proc(hwnd, message, wParam, lParam);
}

// Non-zero means success in both directions. A failure is just logged and returned.
int register_class(int flag, PF_HINSTANCE instance, const CLASS_ROW &row) {
  if (!flag) {
    int result = pf_unregister_class(row.name, instance);
    if (!result) log_printf(LOG_TRACE, "UnregisterClass %s %ld", row.name, (long)pf_get_last_error());
    return result;
  }
  PF_WNDCLASS wndclass = {};
  wndclass.style = row.class_style;
  wndclass.lpfnWndProc = dlgwin_proc;
  // Two extra bytes for each window hold the 16-bit slot index.
  wndclass.cbWndExtra = 2;
  wndclass.hInstance = instance;
  wndclass.hCursor = pf_load_cursor(nullptr, PF_IDC_ARROW);
  wndclass.lpszClassName = row.name;
  PF_ATOM atom = pf_register_class(&wndclass);
  if (!atom) log_printf(LOG_TRACE, "RegisterClass %s %ld", row.name, (long)pf_get_last_error());
  return atom;
}

// The caption of a dialog window: the override in the interface language, cut to 99
// characters, in the Windows character set; "Varn" without one. The caller frees it.
char *caption_text(void) {
  // A null result, from a missing override or a failed copy, leads to the default caption below.
  char *text = dlgwin_caption ? lang_pick_dup(dlgwin_caption, (int)look_interface.language) : nullptr;
  if (!text) {
    text = (char *)mem_alloc(5);
    if (text) std::memcpy(text, "Varn", 5);
    return text;
  }
  size_t length = std::strlen(text);
  // The assignment inside the subscript shortens length as well: for 120 characters it becomes 99,
  // and the conversion in place covers just those.
  if (length > CAPTION_MAX) text[length = CAPTION_MAX] = 0;
  text_to_windows(text, text, length);
  return text;
}

}  // namespace

int dlgwin_register_classes(int flag, PF_HINSTANCE instance) {
  register_class(flag, instance, dialog_class);
  return register_class(flag, instance, popup_class);
}

// Works in the order owner, placement, slot, window, hook, show. The start object's coordinates
// are changed for as long as the window lives, so the tree should not be placed by anyone else
// until the close.
DLGWIN_SLOT *dlgwin_open(OBJECT *tree, int popup, int start, const OBJLOOK *look) {
  if (!tree) return nullptr;
  if (dlgwin_depth >= DLGWIN_SLOTS) {
    // An alert would need a window of its own: a log line and a beep say it.
    log_printf(LOG_TRACE, "dialog window %d refused: %d are open", dlgwin_depth + 1, (int)DLGWIN_SLOTS);
    pf_message_beep(0xFFFFFFFF);
    return nullptr;
  }
  look_3d_setup();
  PF_HWND owner = nullptr;
  if (dlgwin_depth > 0) {
    owner = stations[dlgwin_depth - 1].window;
    // The window below finishes its pending painting before the new one covers it.
    pf_update_window(owner);
  } else if (win_layer.client) {
    owner = win_layer.frame;
  }
  // Stays null unless this call did the disabling, so the failure path does not enable a window
  // that was disabled before.
  PF_HWND disabled = nullptr;
  if (!popup) {
    disabled = dlgwin_depth > 0 ? owner : win_layer.frame;
    if (disabled && pf_enable_window(disabled, 0)) disabled = nullptr;  // it was disabled already
    // The outline bit goes before the extent is measured, and it stays cleared in the caller's
    // tree after the close.
    if (dlg_box_root(tree)) tree[0].ob_state = (uint16_t)(tree[0].ob_state & ~OS_OUTLINED);
  }
  char *caption = popup ? nullptr : caption_text();

  OBJECT &object = tree[start];
  GRECT extent;
  obj_extent(tree, start, &extent);
  int left, top;
  // Position (0, 0) means unplaced and is centred: on a screen 1920 wide, an extent of 401 starts
  // at (1920 - 401 + 1) / 2 = 760.
  if (object.ob_x == 0 && object.ob_y == 0) {
    GRECT screen;
    scr_get_rect(&screen);
    left = (screen.g_w - extent.g_w + 1) / 2;
    top = (screen.g_h - extent.g_h + 1) / 2;
  } else {
    left = extent.g_x;
    top = extent.g_y;
  }
  if (left < 0) left = 0;
  if (top < 0) top = 0;
  // Subtracting the extent's origin keeps room for what reaches outside the object. With ob_x 100
  // and an extent starting at 97, ob_x becomes 3 and the drawing begins at client column 0.
  object.ob_x = (int16_t)(object.ob_x - extent.g_x);
  object.ob_y = (int16_t)(object.ob_y - extent.g_y);
  const CLASS_ROW &row = popup ? popup_class : dialog_class;
  PF_RECT outer = {left, top, left + extent.g_w, top + extent.g_h};
  // Grows the rectangle by caption and frame, so that the client area, not the outer edge, lands
  // at left and top.
  pf_adjust_window_rect_ex(&outer, row.style, 0, row.ex_style);

  int16_t index = dlgwin_depth;
  dlgwin_popup_active = (int16_t)(popup != 0);
  DLGWIN_SLOT *slot = &dlgwin_stack[index];
  WORKSTATION *ws = &stations[index];
  // The slot must be complete before the window exists, because the window procedure paints from
  // it.
  slot->ws = ws;
  slot->tree = tree;
  slot->start = (int16_t)start;
  // The look is copied, so the caller's may go out of scope while the window is open.
  slot->look = look ? *look : look_interface;
  vdi_ws_init(ws);
  ws->work_w = extent.g_w;
  ws->work_h = extent.g_h;
  ws->draw_rect = {0, 0, extent.g_w, extent.g_h};

  // A popup is made without an owner; a dialog is owned by the window below it or by the frame.
  PF_HWND hwnd =
      pf_create_window_ex(row.ex_style, row.name, caption, row.style, outer.left, outer.top, outer.right - outer.left,
                          outer.bottom - outer.top, popup ? nullptr : owner, nullptr, win_instance, &index);
  mem_free(caption);
  if (!hwnd) {
    // No slot is left behind: the tree goes back where it was and the owner takes input again.
    log_printf(LOG_TRACE, "CreateWindow %s %ld", row.name, (long)pf_get_last_error());
    object.ob_x = (int16_t)(object.ob_x + extent.g_x);
    object.ob_y = (int16_t)(object.ob_y + extent.g_y);
    slot->tree = nullptr;
    if (disabled) pf_enable_window(disabled, 1);
    dlgwin_popup_active = 0;
    return nullptr;
  }
  ws->window = hwnd;
  dlgwin_top = hwnd;
  // Scroll areas are opened when the whole tree is shown, before the first update paints the
  // window. dlgwin_close tests start in the same way, which keeps opens and closes paired.
  if (start == 0 && dlg_notify_hook) {
    DLG_NOTIFY_CONTEXT context = {DLG_NOTIFY_NONE, nullptr, nullptr, 0};
    dlg_notify_hook(&context, ws, tree, dlgwin_area_open, dlgwin_area_redraw);
  }
  pf_show_window(hwnd, PF_SW_SHOWNORMAL);
  pf_update_window(hwnd);
  // The window is counted from here on; during the hook and the first paint the depth still equals
  // this slot's index.
  dlgwin_depth++;
  return slot;
}

DLGWIN_SLOT *dlgwin_open_centered(const OBJLOOK *look, OBJECT *tree) { return dlgwin_open(tree, 0, 0, look); }

// dlgwin_open places windows by screen coordinates, so the object's client position is converted
// first. It is left in screen coordinates after the popup closes.
DLGWIN_SLOT *dlgwin_open_at(const OBJLOOK *look, OBJECT *tree, int object, WORKSTATION *parent) {
  if (!tree) return nullptr;
  if (parent && parent->window) {
    PF_POINT origin = {0, 0};
    pf_client_to_screen(parent->window, &origin);
    tree[object].ob_x = (int16_t)(tree[object].ob_x + origin.x);
    tree[object].ob_y = (int16_t)(tree[object].ob_y + origin.y);
  }
  return dlgwin_open(tree, 1, object, look);
}

// Closes in the order areas, window below, window, slot.
int dlgwin_close(DLGWIN_SLOT *slot) {
  if (!slot || dlgwin_depth <= 0) return 0;
  // The argument is tested for null and then replaced by the top slot, so windows close strictly
  // in reverse order of opening.
  slot = &dlgwin_stack[dlgwin_depth - 1];
  WORKSTATION *ws = slot->ws;
  if (slot->start == 0 && dlg_notify_hook) {
    DLG_NOTIFY_CONTEXT context = {DLG_NOTIFY_NONE, nullptr, nullptr, 0};
    dlg_notify_hook(&context, ws, slot->tree, dlgwin_area_close, dlgwin_area_redraw);
  }
  dlgwin_depth--;
  dlgwin_popup_active = 0;
  if (dlgwin_depth > 0) {
    dlgwin_top = stations[dlgwin_depth - 1].window;
    // The window below takes input again before the top one is destroyed; otherwise the system
    // could activate a window of another program.
    pf_enable_window(dlgwin_top, 1);
  } else {
    dlgwin_top = nullptr;
    if (win_layer.frame) {
      pf_enable_window(win_layer.frame, 1);
      pf_set_active_window(win_layer.frame);
    }
  }
  if (ws->window && pf_is_window(ws->window)) pf_destroy_window(ws->window);
  ws->window = nullptr;
  // Cleared after the destruction, because the destroy message writes the screen coordinates
  // through this pointer.
  slot->tree = nullptr;
  // Repaints at once what the closed window had covered.
  if (dlgwin_depth > 0) pf_update_window(dlgwin_top);
  return 1;
}

void dlgwin_drag(DLGWIN_SLOT *, int) {}

int dlgwin_set_caption(const char *text) {
  dlgwin_caption = text;
  return 1;
}

void dlgwin_clear_caption(void) { dlgwin_caption = nullptr; }
