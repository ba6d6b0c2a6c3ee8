// `event_loop`, the application's main loop (not `evt_loop`, the modal loop of evt_loop.cpp):
// its start-up work, key dispatch, timer 1 and its end.
#include "gem/window/event_loop.h"

#include "gem/objects/modules/message_module.h"
#include "gem/vdi/screen.h"
#include "gem/vdi/settings.h"
#include "gem/window/evt_mouse.h"
#include "gem/window/frame.h"
#include "gem/window/helpview.h"
#include "gem/window/key_translate.h"
#include "gem/window/menu_shortcut.h"
#include "gem/window/ui_alert.h"
#include "gem/window/win_close.h"
#include "gem/window/win_layer.h"
#include "gem/window/win_layout.h"
#include "gem/window/win_open.h"
#include "gem/window/win_paint.h"
#include "gem/window/win_proc.h"
#include "gem/window/win_rect.h"
#include "gem/window/win_scroll.h"
#include "gem/window/win_upcalls.h"
#include "platform/handle.h"
#include "platform/input.h"
#include "platform/keys.h"
#include "platform/mdi.h"
#include "platform/message.h"
#include "platform/timer.h"
#include "platform/window_focus.h"
#include "platform/window_pos.h"
#include "support/log.h"

namespace {

int depth = 0;
bool timer_1_started = false;

// Starts a timer at the double-click interval, asking "Retry" or "Abort" while none is left.
bool start_timer(PF_HWND hwnd, uintptr_t id) {
  while (!pf_set_timer(hwnd, id, (PF_UINT)evt_dclick_time(-1), nullptr))
    if (ui_alert(1, MSG_TOO_MANY_TIMERS) != 1) return false;
  return true;
}

bool create_mdi_client(void) {
  PF_CLIENTCREATESTRUCT create = {nullptr, 150};
  PF_HWND client = pf_create_window_ex(
      0, "MDICLIENT", nullptr,
      PF_WS_CHILD | PF_WS_VISIBLE | PF_WS_CLIPSIBLINGS | PF_WS_CLIPCHILDREN | PF_MDIS_ALLCHILDSTYLES, 0, 40, 0, 0,
      win_layer.frame, (PF_HMENU)(uintptr_t)1, win_instance, &create);
  if (!client) {
    log_printf(LOG_FATAL, "Create MDICLIENT window %ld", (long)pf_get_last_error());
    return false;
  }
  win_layer.client = client;
  win_layer.client_proc =
      (PF_WNDPROC)pf_set_window_long_ptr(client, PF_GWLP_WNDPROC, (intptr_t)mdiclient_subclass_proc);
  return true;
}

// The work of the first entry; false when the loop must not run.
bool first_entry(void) {
  if (!start_timer(win_layer.frame, 1)) return false;
  timer_1_started = true;
  win_layer.desktop_mode = settings.desktop;
  if (!create_mdi_client()) return false;
  win_upcalls.desk_create();
  WINDOW_RECORD *desktop = win_find_desktop();
  if (desktop && (desktop->ws->tool_bar || desktop->ws->status_bar)) win_upcalls.bars_set_layout_hook(win_frame_layout);
  win_layout_sync(0);
  desktop = win_find_desktop();
  if ((!desktop || desktop->open_count <= 0)) win_upcalls.win_top_desktop();
  return true;
}

void menu_updates(void) {
  WINDOW_RECORD *top = win_get_top();
  if (top) win_set_active(top);
  if (top && top->menu_kept && top->callbacks.wc_menu_update) top->callbacks.wc_menu_update(top);
  WINDOW_RECORD *desktop = win_find_desktop();
  if (desktop && desktop != top && desktop->menu_kept && desktop->callbacks.wc_menu_update)
    desktop->callbacks.wc_menu_update(desktop);
}

bool gone(WINDOW_RECORD *record) { return record && !win_is_record(record); }

OBJECT *menu_of(const WINDOW_RECORD *record) { return record->menu_shown ? record->menu_shown : record->menu_kept; }

// The key word as a shortcut of a window's menu; 1 when an item took it (a result of 0 from
// the item's command ends the loop).
int window_shortcut(WINDOW_RECORD *record, uint16_t key, int *quit) {
  int handled = 0;
  int result = menu_shortcut_find(record, &handled, key);
  if (!handled) return 0;
  if (result == 0) *quit = 1;
  return 1;
}

// The key word goes to the window's key slot, its default keys and menu shortcuts, then the
// desktop's; 1 when one of them handled it.
int dispatch_key(WINDOW_RECORD *record, EVT_RECORD *event, int *quit) {
  auto own_key = record ? record->callbacks.wc_key : nullptr;
  if (record) {
    if (own_key && own_key(record, event, quit)) return 1;
    if (gone(record)) return 1;
    if (own_key != win_default_keys && win_default_keys(record, event, quit)) return 1;
    if (gone(record)) return 1;
    if (window_shortcut(record, event->key, quit)) return 1;
  }
  WINDOW_RECORD *desktop = win_find_desktop();
  if (!desktop) return 0;
  auto desktop_key = desktop->callbacks.wc_key;
  if (desktop_key && desktop_key != own_key && desktop_key(desktop, event, quit)) return 1;
  if (gone(desktop)) return 1;
  if ((!record || menu_of(desktop) != menu_of(record)) && window_shortcut(desktop, event->key, quit)) return 1;
  if (desktop_key != win_default_keys && win_default_keys(desktop, event, quit)) return 1;
  return 0;
}

// Alt with a letter or digit arrives as a system key, which key translation leaves to the
// mnemonics of the menu bar on screen. Its key word goes to the windows first, as any key
// does (the key slot of the window the key is for, its menu's shortcuts, then the desktop's
// slot and the main menu's shortcuts): a GEM menu shortcut comes before a mnemonic of the
// host's menu bar, which shows the main menu only. A key that none of them takes goes on to
// the mnemonics.
int alt_key(const PF_MSG &msg, int16_t shift, int *quit) {
  if (msg.message != PF_WM_SYSKEYDOWN || !(shift & EVT_ALT) || (shift & EVT_CTRL)) return 0;
  uint16_t key = key_translate_with(PF_WM_KEYDOWN, (int)msg.wParam, 1, 0, shift & EVT_SHIFT);
  if (!key) return 0;
  EVT_RECORD event;
  win_mouse_state(&event, key, shift);
  // The Alt key may be up again by now; the key is the one typed.
  evt_set_key(&event, key, shift);
  return dispatch_key(win_record_of(msg.hwnd), &event, quit);
}

void timer_1(void) {
  EVT_RECORD event;
  win_mouse_state(&event, 0, 0);
  WINDOW_RECORD *desktop = win_find_desktop();
  for (WINDOW_RECORD *record = win_list; record;) {
    WINDOW_RECORD *next = record->next;
    if ((record->open_count > 0 || record == desktop) && record->callbacks.wc_timer) {
      EVT_RECORD own = event;
      if (record->ws->window) {
        PF_POINT point = {event.mouse_x, event.mouse_y};
        pf_screen_to_client(record->ws->window, &point);
        own.x = (int16_t)point.x;
        own.y = (int16_t)point.y;
      }
      record->callbacks.wc_timer(record, &own);
    }
    record = win_is_record(next) ? next : nullptr;
  }
}

void dispatch(const PF_MSG &msg) {
  if (helpview_filter(&msg)) return;
  if (win_layer.client && pf_translate_mdi_sys_accel(win_layer.client, &msg)) return;
  pf_translate_message(&msg);
  pf_dispatch_message(&msg);
}

// Asks the frame to close: the program ends when it does (its WM_DESTROY posts the quit).
void end_program(void) {
  if (win_layer.frame) frame_close();
}

}  // namespace

int evt_is_key_message(PF_UINT message, int with_syschar) {
  switch (message) {
    case PF_WM_KEYDOWN:
    case PF_WM_CHAR:
    case PF_WM_DEADCHAR:
    case PF_WM_SYSKEYDOWN:
    case PF_WM_SYSDEADCHAR: return 1;
    case PF_WM_SYSCHAR: return with_syschar;
    default: return 0;
  }
}

int event_loop_depth(void) { return depth; }

void event_loop(void) {
  if (depth == 0 && !first_entry()) {
    if (timer_1_started) pf_kill_timer(win_layer.frame, 1);
    timer_1_started = false;
    return;
  }
  if (WIN_IDLE_HOOK hook = win_set_idle_hook(nullptr)) hook();
  depth++;
  bool after_timer = false;
  PF_MSG msg;
  for (;;) {
    if (!after_timer) menu_updates();
    after_timer = false;
    if (pf_get_message(&msg, nullptr, 0, 0) <= 0) break;
    bool taken = false;
    if (evt_is_key_message(msg.message, 1)) {
      pf_release_capture();
      if (helpview_filter(&msg)) continue;
      uint16_t key = 0;
      int16_t shift = 0;
      int quit = 0;
      if (key_translate(&key, &shift, msg.message, (int)msg.wParam)) {
        taken = true;
        EVT_RECORD event;
        win_mouse_state(&event, key, shift);
        if ((event.shift & (EVT_CTRL | EVT_ALT)) == (EVT_CTRL | EVT_ALT)) {
          // AltGr: the word goes on without Ctrl and Alt, so no Alt or Ctrl command takes it
          // for its own. Nothing waits for the two keys to go up: a release may go where the
          // program never sees it (to the host's menu bar), and the wait would never end.
          evt_set_key(&event, key, event.shift & ~(EVT_CTRL | EVT_ALT));
        }
        dispatch_key(win_record_of(msg.hwnd), &event, &quit);
      } else {
        taken = alt_key(msg, shift, &quit) != 0;
      }
      if (quit) {
        // At the outermost level the frame is asked to close; when the close is called off
        // the program goes on, with nothing lost.
        if (depth > 1) break;
        end_program();
      }
    } else if (msg.message == PF_WM_TIMER && msg.hwnd == win_layer.frame && msg.wParam == 1) {
      timer_1();
      after_timer = true;
    }
    if (!taken) dispatch(msg);
    WINDOW_RECORD *desktop = win_find_desktop();
    if (win_layer.desktop_mode == 0) {
      if (win_open_top_count > 0 || (desktop && desktop->menu_kept)) continue;
      if (depth == 1) end_program();
      break;
    }
    if (win_open_top_count <= 0) win_upcalls.win_top_desktop();
  }
  depth--;
  if (depth > 0) return;
  win_upcalls.desk_destroy();
  if (timer_1_started && win_layer.frame) pf_kill_timer(win_layer.frame, 1);
  timer_1_started = false;
}

int win_default_keys(WINDOW_RECORD *record, EVT_RECORD *event, int *quit) {
  if (!record || !record->ws->window) return 0;
  if (record->callbacks.wc_motion) {
    EVT_RECORD away = *event;
    away.mouse_x = away.mouse_y = away.x = away.y = -1;
    record->callbacks.wc_motion(record, &away);
    win_hit_test();
  }
  GRECT work;
  win_get_work(record, &work);
  auto scroll = [&](int direction, int32_t count) {
    win_scroll_rect(record, direction, count, &work, win_scroll_painter);
  };
  switch (event->key) {
    case 0x4800: scroll(2, 1); return 1;
    case 0x5000: scroll(3, 1); return 1;
    case 0x4B00: scroll(6, 1); return 1;
    case 0x4D00: scroll(7, 1); return 1;
    case 0x4838:
    case 0x4900: scroll(0, 1); return 1;
    case 0x5032:
    case 0x5100: scroll(1, 1); return 1;
    case 0x4B34: scroll(4, 1); return 1;
    case 0x4D36: scroll(5, 1); return 1;
    case 0x4700: scroll(9, -record->scroll_x); return 1;
    case 0x4F00: scroll(9, record->doc_w - record->scroll_x); return 1;
    case 0x7700: scroll(8, -record->scroll_y); return 1;
    case 0x7500: scroll(8, record->doc_h - record->scroll_y); return 1;
    case 0x1117: win_top_last(); return 1;
    case 0x1615:
      if (record->id != WIN_ID_DESKTOP && win_close(record, 0) == 2 && quit) *quit = 1;
      return 1;
    default: return 0;
  }
}
