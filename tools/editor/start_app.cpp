// varn's own small application main: the desktop record carries the main menu in the frame,
// and windows show a few lines of text in the system face, scrolled by their bars, the keys
// and the wheel.
#include "tools/editor/start_app.h"

#include <cstdio>
#include <cstring>

#include "gem/objects/alert.h"
#include "gem/window/event_loop.h"
#include "gem/window/frame.h"
#include "gem/window/menu_bar.h"
#include "gem/window/screen.h"
#include "gem/window/vdi_draw.h"
#include "gem/window/vdi_text.h"
#include "gem/window/win_open.h"
#include "gem/window/win_record.h"
#include "gem/window/win_title.h"
#include "resource/look.h"
#include "support/lang.h"
#include "support/mem.h"
#include "tools/editor/modules/start_module.h"

namespace {

// Sets the interface language, builds the frame and runs the event loop, which calls a hook that
// puts up the main window and a first document window. The desktop record and every document
// window share one menu command function, so a command works from either. Document windows hold no
// text of their own: the redraw callback works out the visible rows from the clip and the scroll
// position and fetches their texts anew.
const int LINES = 80;
const int MARGIN = 8;
int windows_made = 0;

// A text of the module in the interface language; the caller frees it.
char *text_of(int string) { return lang_pick_dup(start_module_string(string), ui_language()); }

void draw_line(WORKSTATION *ws, int x, int y, const char *text) { vdi_gtext(ws, x, y, text); }

void redraw(WINDOW_RECORD *record, const GRECT *clip) {
  WORKSTATION *ws = record->ws;
  vdi_set_text_style(ws, 1, vdi_std_font_height(), 1, 0);
  int line_h = record->cell_h;
  // One row is added at either end so that partly visible rows are drawn too. With a row height of
  // 16, a scroll of 40 and a clip from 0 to 100, rows 1 to 9 are drawn.
  int first = (clip->g_y + record->scroll_y) / line_h - 1;
  int last = (clip->g_y + clip->g_h + record->scroll_y) / line_h + 1;
  for (int line = first < 0 ? 0 : first; line <= last && line < LINES + 3; line++) {
    int y = line * line_h - record->scroll_y;
    int x = MARGIN - record->scroll_x;
    char *text = nullptr;
    char buffer[64];
    if (line == 0) {
      text = text_of(START_LINE_1);
    } else if (line == 1) {
      text = text_of(START_LINE_2);
    } else if (line >= 3) {
      char *format = text_of(START_LINE_N);
      // Here text stays null, which makes the draw call below take the buffer. Row 3 shows number
      // 1 and row 82, the last, shows 80.
      std::snprintf(buffer, sizeof buffer, format ? format : "%d", line - 2);
      mem_free(format);
    } else {
      // Row 2 is left blank, and the buffer holds nothing to draw for it.
      continue;
    }
    draw_line(ws, x, y, text ? text : buffer);
    mem_free(text);
  }
}

// Declared ahead because open_window stores it as a callback while it calls open_window itself.
int command(WINDOW_RECORD *record, int object);

WINDOW_RECORD *open_window(void) {
  WINDOW_RECORD *record = win_create(WC_NAME | WC_CLOSER | WC_FULLER | WC_MOVER | WC_SIZER | WC_VSCROLL | WC_HSCROLL, 0);
  if (!record) return nullptr;
  char *format = text_of(START_WINDOW);
  char title[64];
  std::snprintf(title, sizeof title, format ? format : "%d", ++windows_made);
  mem_free(format);
  win_set_title(record, title);
  // Each new window is moved 24 pixels right and down; the eighth stands at 168 and the ninth
  // starts at 0 again.
  int offset = (windows_made - 1) % 8 * 24;
  record->requested = {(int16_t)(16 + offset), (int16_t)(16 + offset), 560, 320};
  record->doc_w = 720;
  // The height must cover the same number of rows that redraw goes through, or the last ones could
  // not be scrolled to.
  record->doc_h = (LINES + 3) * record->cell_h;
  record->callbacks.wc_redraw = redraw;
  record->callbacks.wc_menu_command = command;
  if (!win_open(record)) return nullptr;
  return record;
}

int command(WINDOW_RECORD *, int object) {
  switch (object) {
    case ENTRY_QUIT:
      return 0;
    case ENTRY_NEW_WINDOW:
      open_window();
      return 1;
    case ENTRY_CYCLE:
      win_top_last();
      return 1;
    case ENTRY_TILE:
      win_arrange(1);
      return 1;
    case ENTRY_CASCADE:
      win_arrange(4);
      return 1;
    default:
      return 1;
  }
}

// Runs once when the loop starts: the main window in the frame, then one window.
void open_start_windows(void) {
  WINDOW_RECORD *desktop = win_create(WC_NAME, WIN_ID_DESKTOP);
  if (!desktop) return;
  char *title = text_of(START_TITLE);
  win_set_title(desktop, title ? title : "Varn");
  mem_free(title);
  menu_bar_set(desktop, start_module_tree(START_MENU), command);
  win_open(desktop);
  open_window();
}

}  // namespace

void start_init_hooks(const char *) {
  look_interface.languages = "en;de";
  int language = lang_index_in_list(lang_user_default(), look_interface.languages);
  // A negative index falls back to 0, the first language of the list.
  look_interface.language = language < 0 ? 0 : language;
}

int start_app_main(int, char **) {
  if (!frame_create()) return 0;
  win_set_idle_hook(open_start_windows);
  event_loop();
  return 0;
}
