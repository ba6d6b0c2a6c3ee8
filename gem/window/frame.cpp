// The frame window, the program's window classes and the close of the program.
#include "gem/window/frame.h"

#include "gem/objects/modules/message_module.h"
#include "gem/vdi/screen.h"
#include "gem/vdi/settings.h"
#include "gem/window/evt_mouse.h"
#include "gem/window/helpview.h"
#include "gem/window/menu_bar.h"
#include "gem/window/ui_alert.h"
#include "gem/window/win_close.h"
#include "gem/window/win_layer.h"
#include "gem/window/win_layout.h"
#include "gem/window/win_open.h"
#include "gem/window/win_paint.h"
#include "gem/window/win_proc.h"
#include "gem/window/win_upcalls.h"
#include "platform/cursor.h"
#include "platform/handle.h"
#include "platform/kernel.h"
#include "platform/mdi.h"
#include "platform/menu.h"
#include "platform/metrics.h"
#include "platform/paint.h"
#include "platform/window_pos.h"
#include "platform/window_sysmenu.h"
#include "platform/wndclass.h"
#include "support/log.h"

namespace {

// Takes the frame window from class registration to shutdown. The classes must be registered
// before frame_create makes the window; from then on its messages arrive in frame_proc, which
// passes menu commands to the record bound to the frame, mouse messages to the event code and
// close requests to close_frame. A close that nothing refuses ends in frame_destroy, whose window
// destruction re-enters frame_proc and posts the quit message. The shared state is win_layer: a
// null frame means there is nothing left to close, and a non-null client selects the MDI default
// procedure.
struct CLASS_ROW {
  const char *name;
  PF_UINT style;
  PF_WNDPROC proc;
  bool workspace_background;
};
// clang-format off
const CLASS_ROW classes[] = {
    {"GEM_Main", PF_CS_VREDRAW | PF_CS_HREDRAW | PF_CS_OWNDC | PF_CS_BYTEALIGNCLIENT, frame_proc, true},
    {"GEM_Desktop", PF_CS_VREDRAW | PF_CS_HREDRAW | PF_CS_DBLCLKS | PF_CS_PARENTDC, win_desktop_proc, false},
    {"GEM_Client", PF_CS_VREDRAW | PF_CS_HREDRAW | PF_CS_DBLCLKS | PF_CS_PARENTDC | PF_CS_BYTEALIGNCLIENT,
     win_child_proc, false},
};
// clang-format on

// Room for the record binding: the marker and the record.
const int BINDING_BYTES = 8;

PF_LRESULT default_processing(PF_HWND hwnd, PF_UINT message, PF_WPARAM wParam, PF_LPARAM lParam) {
  if (win_layer.client) return pf_def_frame_proc(hwnd, win_layer.client, message, wParam, lParam);
  return pf_def_window_proc(hwnd, message, wParam, lParam);
}

void release_bars(WINDOW_RECORD *record) {
  if (record) win_upcalls.bars_release(record->ws);
}

// A menu command of the frame's bar: 1000 to 1002 open help; negative ids come from the
// function-key bar; every other id is a menu entry of the main window.
PF_LRESULT command(PF_HWND hwnd, WINDOW_RECORD *record, PF_WPARAM wParam, PF_LPARAM lParam) {
  // The cast makes the command word signed, so 0xFFFD arrives as -3 and is told apart from the
  // menu entries.
  int id = (int16_t)pf_loword(wParam);
  if (id == 1001 || id == 1002 || id == 1000) {
    if (id == 1001) helpview_index();
    if (id == 1002) helpview_help();
    if (id == 1000) helpview_contents();
    return default_processing(hwnd, PF_WM_COMMAND, wParam, lParam);
  }
  if (id < 0 && -id <= 32) {
    // Id -3 gives n = 3: objects 4 and 5 of the tool tree lose their selected bit, and icon 3 is
    // deselected unless object 1 is hidden. Without a tree the command is still consumed.
    int n = -id;
    OBJECT *tree = record ? record->tool_tree : nullptr;
    if (tree) {
      tree[n + 1].ob_state &= (uint16_t)~OS_SELECTED;
      tree[n + 2].ob_state &= (uint16_t)~OS_SELECTED;
      if (!(tree[1].ob_flags & OF_HIDETREE)) win_upcalls.desk_deselect_icon(n, 0, 2);
    }
    return 0;
  }
  if (!record) return default_processing(hwnd, PF_WM_COMMAND, wParam, lParam);
  // A disabled entry, or an entry under a disabled title, swallows the command before the callback
  // sees it.
  if (OBJECT *tree = record->menu_kept) {
    if (tree[id].ob_state & OS_DISABLED) return 0;
    MENU_TITLE *array = record->ws->menu_bar;
    int position = menu_title_of(tree, id, record->id == WIN_ID_DESKTOP);
    if (array && position > 0) {
      int title = array[position].title;
      if (title >= 0 && (tree[title].ob_state & OS_DISABLED)) return 0;
    }
  }
  // A callback result of 0 asks for the program's end. It goes through PF_WM_CLOSE, so close_frame
  // can still refuse it.
  if (record->callbacks.wc_menu_command && record->callbacks.wc_menu_command(record, id) == 0)
    return pf_send_message(hwnd, PF_WM_CLOSE, 0, 0);
  return default_processing(hwnd, PF_WM_COMMAND, wParam, lParam);
}

void size(WINDOW_RECORD *record, PF_WPARAM kind) {
  if (kind == PF_SIZE_MINIMIZED) {
    record->state |= WIN_ST_ICONIFIED;
    // The minimised frame counts as one more open top window. The flag keeps repeated size
    // messages from counting it twice, and keeps the restore below from taking back a count that
    // win_mouse_button has already removed.
    if (!win_layer.frame_min_counted) {
      win_layer.frame_min_counted = 1;
      win_open_top_count++;
    }
  } else if (kind == PF_SIZE_MAXIMIZED) {
    record->state |= WIN_ST_MAXIMISED;
    record->state &= (uint16_t)~WIN_ST_ICONIFIED;
  } else if (kind == PF_SIZE_RESTORED) {
    if (win_layer.frame_min_counted) {
      win_layer.frame_min_counted = 0;
      if (win_open_top_count > 0) win_open_top_count--;
    }
    record->state &= (uint16_t) ~(WIN_ST_ICONIFIED | WIN_ST_MAXIMISED);
  }
}

struct CLOSE_WALK {
  PF_HWND skip;
};

// Returns 1 in every case, so one window's refusal does not stop the others from being asked.
// Owned windows are passed over, and a window that answers 0 to the query stays open.
PF_BOOL close_child(PF_HWND hwnd, PF_LPARAM data) {
  CLOSE_WALK *walk = (CLOSE_WALK *)data;
  if (hwnd == walk->skip) return 1;
  if (pf_get_window(hwnd, PF_GW_OWNER)) return 1;
  if (pf_send_message(hwnd, PF_WM_QUERYENDSESSION, 0, 0)) win_destroy_hwnd(hwnd);
  return 1;
}

// The direct children of a window, as a snapshot, so destroying them does not upset the walk.
template <typename VISIT>
void each_child(PF_HWND parent, VISIT visit) {
  // At most 256 children are visited. Each handle is tested again before its visit, because
  // closing one window may have destroyed another in the list.
  PF_HWND list[256];
  int count = 0;
  for (PF_HWND child = pf_get_window(parent, PF_GW_CHILD); child && count < 256;
       child = pf_get_window(child, PF_GW_HWNDNEXT))
    list[count++] = child;
  for (int i = 0; i < count; i++)
    if (pf_is_window(list[i])) visit(list[i]);
}

PF_LRESULT close_frame(PF_HWND hwnd, PF_UINT message, PF_WPARAM wParam, PF_LPARAM lParam) {
  if (!win_layer.frame) return default_processing(hwnd, message, wParam, lParam);
  WINDOW_RECORD *record = win_record_of(hwnd);
  if (record) {
    win_rect_sync(record);
    // A result of 0 cancels the close: the record is marked open again and, if it has lost its
    // window, gets the desktop's, or the frame's when there is no desktop.
    if (!win_layout_sync(1)) {
      record->open_count = 1;
      if (!record->ws->window) record->ws->window = win_layer.desktop ? win_layer.desktop : win_layer.frame;
      return 0;
    }
    record->open_count = 0;
  }
  CLOSE_WALK walk = {win_layer.client};
  // The client's children are asked first. The second walk covers the frame's own children and
  // skips the client, which must survive for the check that follows.
  if (win_layer.client) each_child(win_layer.client, [&](PF_HWND child) { close_child(child, (PF_LPARAM)&walk); });
  each_child(hwnd, [&](PF_HWND child) { close_child(child, (PF_LPARAM)&walk); });
  // A document window that refused is still a child of the client, and the frame then stays.
  if (win_layer.client && pf_get_window(win_layer.client, PF_GW_CHILD)) return 0;
  win_upcalls.bars_set_layout_hook(nullptr);
  if (WINDOW_RECORD *desktop = win_find_desktop()) release_bars(desktop);
  menu_bar_set(nullptr, nullptr, nullptr);
  frame_destroy();
  return 0;
}

}  // namespace

int frame_register_classes(int flag, PF_HINSTANCE instance) {
  int result = 1;
  for (const CLASS_ROW &row : classes) {
    // Each call overwrites the result, so a failed row is only logged and the loop goes on; the
    // last result is handed on to the dialog and bar classes.
    if (flag) {
      PF_WNDCLASS wndclass = {};
      wndclass.style = row.style;
      wndclass.lpfnWndProc = row.proc;
      wndclass.cbWndExtra = BINDING_BYTES;
      wndclass.hInstance = instance;
      wndclass.hCursor = pf_load_cursor(nullptr, PF_IDC_ARROW);
      // A system colour is passed as its index plus one, so that colour 0 differs from a null
      // brush. With a null brush, default processing erases nothing.
      wndclass.hbrBackground = row.workspace_background ? (PF_HBRUSH)(uintptr_t)(PF_COLOR_APPWORKSPACE + 1) : nullptr;
      wndclass.lpszClassName = row.name;
      result = pf_register_class(&wndclass) != 0;
      if (!result) log_printf(LOG_TRACE, "RegisterClass %s %ld", row.name, (long)pf_get_last_error());
    } else {
      result = pf_unregister_class(row.name, instance);
      if (!result) log_printf(LOG_TRACE, "UnregisterClass %s %ld", row.name, (long)pf_get_last_error());
    }
  }
  result = win_upcalls.dlgwin_register_classes(flag, instance, result);
  result = win_upcalls.bars_register_classes(flag, instance, result);
  return result;
}

int frame_create(void) {
  // Cleared before the window is made, because creation already sends messages to frame_proc, and
  // default_processing would hand them to an old client.
  win_layer.client = nullptr;
  PF_HWND frame = pf_create_window_ex(0, "GEM_Main", "Varn", PF_WS_OVERLAPPEDWINDOW, PF_CW_USEDEFAULT, PF_CW_USEDEFAULT,
                                      PF_CW_USEDEFAULT, PF_CW_USEDEFAULT, nullptr, nullptr, win_instance, nullptr);
  if (!frame) {
    log_printf(LOG_FATAL, "CW-KW %ld", (long)pf_get_last_error());
    return 0;
  }
  win_layer.frame = frame;
  // The entry is added only when a console is attached at this moment, so it starts out checked.
  if (console_attached()) {
    PF_HMENU system_menu = pf_get_system_menu(frame, 0);
    pf_append_menu(system_menu, PF_MF_SEPARATOR, 0, nullptr);
    pf_append_menu(system_menu, PF_MF_STRING | PF_MF_CHECKED, FRAME_CONSOLE_COMMAND, "Console");
  }
  settings.desktop = 0;
  win_layer.desktop_mode = 0;
  settings.desktop_menu = 1;
  win_upcalls.desk_create();
  return 1;
}

// The order matters. Destroying the window runs the PF_WM_DESTROY case, which still uses the
// record, so the records are freed last. The classes go after the window, since a class with a
// living window cannot be unregistered.
void frame_destroy(void) {
  PF_HWND frame = win_layer.frame;
  if (frame && !pf_destroy_window(frame)) log_printf(LOG_ERROR, "Destroy Main Window");
  win_layer.frame = nullptr;
  win_layer.desktop = nullptr;
  if (!win_classes_kept) frame_register_classes(0, win_instance);
  win_close_all();
}

// The message is sent, not posted, so the whole close has run on return and the window records may
// be gone. The result does not tell a refused close from a finished one.
PF_LRESULT frame_close(void) {
  if (!win_layer.frame) return 0;
  return pf_send_message(win_layer.frame, PF_WM_CLOSE, 0, 0);
}

// Asked afresh on each call, because the Console entry can free or allocate the console while the
// program runs.
int console_attached(void) {
  return pf_get_console_screen_buffer_info(pf_get_std_handle(PF_STD_OUTPUT_HANDLE), nullptr);
}

// Either output pointer may be null; those given are set to null and 0.
int win_find_foreign(int, int, WINDOW_RECORD **record, int *object) {
  if (record) *record = nullptr;
  if (object) *object = 0;
  return 0;
}

PF_LRESULT frame_proc(PF_HWND hwnd, PF_UINT message, PF_WPARAM wParam, PF_LPARAM lParam) {
  WINDOW_RECORD *record = win_record_of(hwnd);
  switch (message) {
    case PF_WM_CREATE: {
      PF_PAINTSTRUCT paint;
      pf_begin_paint(hwnd, &paint);
      pf_end_paint(hwnd, &paint);
      return 0;
    }
    case PF_WM_DESTROY:
      // Cleared first, so a frame_close during the teardown finds no frame and returns 0.
      win_layer.frame = nullptr;
      if (record) {
        release_bars(record);
        // The record may be bound to another window, such as the desktop, and that binding is left
        // alone.
        if (record->ws->window == hwnd) record->ws->window = nullptr;
        win_attach_record(hwnd, nullptr);
      }
      pf_post_quit_message(0);
      return 0;
    case PF_WM_MOVE:
    case PF_WM_SIZE:
      if (!record) break;
      if (record->ws->window == hwnd) win_rect_sync(record);
      // A move goes on to default processing. A size that does not minimise returns 0 after the
      // layout, since the MDI default would stretch the client over the whole frame and undo it.
      if (message == PF_WM_MOVE) break;
      size(record, wParam);
      if (record->state & WIN_ST_ICONIFIED) break;
      win_frame_layout();
      return 0;
    case PF_WM_PAINT:
      if (record && (record->state & WIN_ST_ICONIFIED)) {
        // The record may be bound to the desktop window, so it is pointed at the frame while the
        // icon is painted and then put back.
        PF_HWND bound = record->ws->window;
        record->ws->window = hwnd;
        win_paint(record);
        record->ws->window = bound;
        return 0;
      }
      break;
    case PF_WM_CLOSE: return close_frame(hwnd, message, wParam, lParam);
    case PF_WM_QUERYENDSESSION:
      // The frame is shown before the alert, and the 0 refuses the end of the session.
      pf_show_window(hwnd, PF_SW_SHOW);
      ui_alert_text(MSG_TERMINATE_FIRST);
      return 0;
    case PF_WM_QUIT:
    case PF_WM_ERASEBKGND: return 0;
    case PF_WM_COMMAND: return command(hwnd, record, wParam, lParam);
    case PF_WM_SYSCOMMAND:
      // The system uses the low four bits of a system command, so they are masked off: 0x1023
      // still matches 0x1020.
      if ((wParam & 0xFFF0) == FRAME_CONSOLE_COMMAND) {
        PF_HMENU system_menu = pf_get_system_menu(hwnd, 0);
        if (console_attached()) {
          pf_free_console();
          pf_check_menu_item(system_menu, FRAME_CONSOLE_COMMAND, PF_MF_BYCOMMAND | PF_MF_UNCHECKED);
        } else if (pf_alloc_console()) {
          pf_check_menu_item(system_menu, FRAME_CONSOLE_COMMAND, PF_MF_BYCOMMAND | PF_MF_CHECKED);
        }
      }
      break;
    case PF_WM_MOUSEMOVE: win_mouse_motion(hwnd, lParam); break;
    // GEM_Main lacks PF_CS_DBLCLKS, so second_press_follows returns at once for the frame and a
    // press there is not held back.
    case PF_WM_LBUTTONDOWN:
    case PF_WM_LBUTTONDBLCLK:
    case PF_WM_RBUTTONDOWN:
    case PF_WM_RBUTTONDBLCLK:
    case PF_WM_MBUTTONDOWN:
    case PF_WM_MBUTTONDBLCLK: win_mouse_button(hwnd, message, lParam); break;
    default: break;
  }
  return default_processing(hwnd, message, wParam, lParam);
}
