// The help-text window: a window record of kind 17 whose owner data is the help-set entry (the
// entry's window field points back), its view mode in the owner word and its item count in the
// owner value. The record's owner words keep the document window's saved scroll position for
// the hand-back. Items are counted from 0 in ring order; the program-wide selection holds them.
#include "editor/app/helpwin.h"

#include <cstdio>
#include <cstring>

#include "editor/core/doc_windows.h"
#include "editor/core/editor_upcalls.h"
#include "editor/core/entry_editors.h"
#include "editor/core/entry_nav.h"
#include "editor/core/helpwin_dialog.h"
#include "editor/core/list_window.h"
#include "editor/core/modules/helpwin_module.h"
#include "editor/core/safety.h"
#include "editor/core/winpos.h"
#include "gem/desktop/desk.h"
#include "gem/desktop/dnd.h"
#include "gem/dialog/alert_dialog.h"
#include "gem/dialog/bubble.h"
#include "gem/dialog/dlg.h"
#include "gem/objects/rect.h"
#include "gem/vdi/settings.h"
#include "gem/vdi/vdi_clip.h"
#include "gem/vdi/vdi_draw.h"
#include "gem/vdi/vdi_palette.h"
#include "gem/vdi/vdi_state.h"
#include "gem/vdi/vdi_text.h"
#include "gem/window/evt_mouse.h"
#include "gem/window/evt_record.h"
#include "gem/window/win_close.h"
#include "gem/window/win_open.h"
#include "gem/window/win_record.h"
#include "gem/window/win_rect.h"
#include "gem/window/win_scroll.h"
#include "gem/window/win_title.h"
#include "gem/window/win_tree.h"
#include "resource/doc.h"
#include "support/mem.h"
#include "support/str.h"

namespace {

// Every standard component and the window kind's own flag.
const uint16_t HELPWIN_COMPONENTS = 0x2FFF;
// Keys of the window (Atari key words).
const uint16_t KEY_ALT_T = 0x1400, KEY_ALT_O = 0x1800, KEY_CTRL_LEFT = 0x7300, KEY_CTRL_RIGHT = 0x7400,
               KEY_LEFT = 0x4B00, KEY_RIGHT = 0x4D00, KEY_INSERT = 0x5200, KEY_DELETE = 0x537F;
// The window id of the entries parked on the desktop's objects window, which takes deletions.
const int WINDOW_KIND_PARKED = 102;
// Longest line drawn: the document is 257 cells wide.
const int SHOWN_MAX = 300;

bool is_helpwin(const WINDOW_RECORD *window) { return window && window->id == WINDOW_KIND_HELP; }
bool is_open(const WINDOW_RECORD *window) { return window && window->open_count > 0; }

HELP_LIST *list_of(const WINDOW_RECORD *window) {
  RSC_ENTRY *entry = helpwin_entry(window);
  return entry ? entry->data.help : nullptr;
}

LISTWIN list_of_window(WINDOW_RECORD *window) { return LISTWIN{window, helpwin_count(window), helpwin_item_rect}; }

GRECT work_area(const WINDOW_RECORD *window) { return is_open(window) ? window->ws->draw_rect : GRECT{0, 0, 0, 0}; }

void cell_size(WINDOW_RECORD *window) {
  int16_t w = 8, h = 16;
  vdi_char_cell(nullptr, &w, &h);
  window->line_x = window->line_y = 1;
  if (helpwin_view(window) == HELPWIN_TEXT) {
    window->cell_w = w;
    window->cell_h = h;
  } else {
    // The icon view scrolls in pixels, a character cell a step.
    window->cell_w = window->cell_h = 1;
    window->line_x = w;
    window->line_y = h;
  }
}

// The content size: the text view's lines; the icon view shows nothing.
void compute_sizes(WINDOW_RECORD *window) {
  window->owner_value = help_count(list_of(window));
  if (helpwin_view(window) == HELPWIN_TEXT) {
    window->doc_w = static_cast<int32_t>(HELPWIN_COLUMNS) * window->cell_w;
    window->doc_h = static_cast<int32_t>(window->owner_value) * window->cell_h;
  } else {
    window->doc_w = window->doc_h = 0;
  }
}

// The sizes renewed and the whole window drawn again, after items came or went.
void renew(WINDOW_RECORD *window) {
  compute_sizes(window);
  if (!is_open(window)) return;
  win_update_scrollbars(window, 3, 3);
  win_redraw_work(window);
}

// Each help item's window (an edit dialog open on it) is the item's reserved field.
void close_item_window(HELP_ITEM *item) {
  WINDOW_RECORD *own = static_cast<WINDOW_RECORD *>(item->reserved);
  item->reserved = nullptr;
  if (own && win_is_record(own) && is_open(own)) win_close(own, 1);
}

void event_point(WINDOW_RECORD *window, const EVT_RECORD *event, int *x, int *y) {
  *x = event->x - window->ws->origin_x;
  *y = event->y - window->ws->origin_y;
}

// Edits item n and, while the dialogs ask for it, the items after it.
void edit_from(WINDOW_RECORD *window, int n) {
  RSC_ENTRY *entry = helpwin_entry(window);
  if (!entry) return;
  for (HELP_ITEM *item = help_item(entry->data.help, n); item; item = help_item(entry->data.help, ++n)) {
    entry->navigation = 2;
    helpwin_edit_item(window, entry, item, 0);
    if (entry->navigation != 1) break;
  }
  entry->navigation = 0;
}

// A new item at the end, edited with its index; a Cancel takes it away again.
void insert_item(WINDOW_RECORD *window) {
  RSC_ENTRY *entry = helpwin_entry(window);
  // Protected: nothing is added (the dialog would store nothing either).
  if (!entry || settings.safety == PROTECTION_PROTECTED) return;
  if (!entry->data.help) entry->data.help = help_new(entry->kind, entry->index);
  HELP_ITEM *item = help_add(entry->data.help, 0, nullptr);
  if (!item) return;
  // help_add gives an empty text; a new item has none.
  mem_free(item->text);
  item->text = nullptr;
  renew(window);
  if (!helpwin_edit_item(window, entry, item, 1))
    helpwin_delete_item(entry->data.help, entry->doc, help_count(entry->data.help) - 1);
  renew(window);
}

// The neighbour's editor in this window: going there closes this one, which gives the record
// back to the document window first.
void open_neighbour(WINDOW_RECORD *window, bool next) {
  RSC_ENTRY *entry = helpwin_entry(window);
  if (!entry) return;
  RSC_ENTRY *neighbour = next ? doc_entry_next(entry) : doc_entry_prev(entry);
  if (neighbour) doc_entry_open_window(window, neighbour);
}

void drag_items(WINDOW_RECORD *window, const EVT_RECORD *event) {
  LISTWIN list = list_of_window(window);
  GRECT result;
  listwin_drag(&list, event, &result);
  helpwin_drop_items(window, result.g_x, result.g_y);
}

// The entry-editor table's rows of the two help-set kinds.
WINDOW_RECORD *open_row(WINDOW_RECORD *window, RSC_ENTRY *entry) {
  WINDOW_RECORD *opened = helpwin_open(window, entry);
  return opened ? opened : window;
}

}  // namespace

RSC_ENTRY *helpwin_entry(const WINDOW_RECORD *window) {
  return is_helpwin(window) ? static_cast<RSC_ENTRY *>(window->owner_data) : nullptr;
}

int helpwin_count(const WINDOW_RECORD *window) {
  return helpwin_entry(window) ? static_cast<int>(window->owner_value) : 0;
}

int helpwin_view(const WINDOW_RECORD *window) { return window && window->owner_word ? HELPWIN_ICONS : HELPWIN_TEXT; }

void helpwin_item_line(const HELP_ITEM *item, char *line, int size) {
  std::snprintf(line, static_cast<size_t>(size), "  %3d %s", item->number, item->text ? item->text : "");
}

GRECT helpwin_item_rect(WINDOW_RECORD *window, int n) {
  GRECT rect = {0, 0, 0, 0};
  if (helpwin_view(window) != HELPWIN_TEXT || n < 0 || n >= helpwin_count(window)) return rect;
  GRECT work = work_area(window);
  int64_t y = work.g_y + int64_t{window->cell_h} * (n - window->scroll_y / window->cell_h) + 1;
  if (y < -32768 || y > 32767) return rect;
  rect.g_x = static_cast<int16_t>(work.g_x + 2 * window->cell_w - window->scroll_x);
  rect.g_y = static_cast<int16_t>(y);
  rect.g_w = static_cast<int16_t>(window->doc_w > 32767 ? 32767 : window->doc_w);
  rect.g_h = static_cast<int16_t>(window->cell_h - 2);
  return rect;
}

int helpwin_item_at(WINDOW_RECORD *window, int x, int y) {
  GRECT work = work_area(window);
  if (helpwin_view(window) != HELPWIN_TEXT) return -1;
  if (x < work.g_x || y < work.g_y || x >= work.g_x + work.g_w || y >= work.g_y + work.g_h) return -1;
  int n = (y - work.g_y) / window->cell_h + static_cast<int>(window->scroll_y / window->cell_h);
  if (n < 0 || n >= helpwin_count(window)) return -1;
  GRECT rect = helpwin_item_rect(window, n);
  if (x < rect.g_x || y < rect.g_y || x >= rect.g_x + rect.g_w || y >= rect.g_y + rect.g_h) return -1;
  return n;
}

WINDOW_RECORD *helpwin_open(WINDOW_RECORD *window, RSC_ENTRY *entry) {
  if (!entry || !entry->doc) return nullptr;
  if (entry->window) {
    WINDOW_RECORD *own = static_cast<WINDOW_RECORD *>(entry->window);
    win_top(own);
    return own;
  }
  // The record taken over stays tied to the icon of its document window.
  DESK_GROUP *icon = nullptr;
  if (window && is_open(window)) {
    icon = window->owner_icon;
    switch (window->id) {
      case WINDOW_KIND_DOCUMENT: window->callbacks.wc_destroy(window); break;
      case WINDOW_KIND_TREE:
      case WINDOW_KIND_MENU:
      case WINDOW_KIND_HELP:
        window->callbacks.wc_destroy(window);
        window->open_count--;
        break;
      default:
        window = nullptr;
        icon = nullptr;
        break;
    }
  } else {
    window = nullptr;
  }
  window = win_record_init(window, HELPWIN_COMPONENTS, WINDOW_KIND_HELP);
  if (!window) return nullptr;
  window->owner_data = entry;
  window->owner_icon = icon ? icon : doc_icon(entry->doc);
  entry->window = window;
  window->owner_word =
      static_cast<int16_t>(settings.asicons[win_kind_slot(WINDOW_KIND_HELP)] ? HELPWIN_ICONS : HELPWIN_TEXT);
  cell_size(window);
  compute_sizes(window);
  WIN_SLOTS &cb = window->callbacks;
  cb.wc_opened = helpwin_opened;
  cb.wc_closed = helpwin_closed;
  cb.wc_destroy = helpwin_destroy;
  cb.wc_redraw = helpwin_redraw;
  cb.wc_size_adjust = helpwin_size_adjust;
  cb.wc_drop = helpwin_drop;
  cb.wc_button = helpwin_button;
  cb.wc_sel_clear = helpwin_sel_clear;
  cb.wc_key = helpwin_key;
  cb.wc_help = helpwin_help;
  // The tree information of a help set shows nothing, and the shell has nothing to bring to front.
  cb.wc_info = win_nothing;
  window->state |= WIN_ST_OWN_BACKGROUND;
  helpwin_set_title(window);
  if (!win_open(window)) {
    entry->window = nullptr;
    return nullptr;
  }
  win_update_scrollbars(window, 3, 3);
  return window;
}

void helpwin_set_title(WINDOW_RECORD *window) {
  if (RSC_ENTRY *entry = helpwin_entry(window)) win_set_title(window, entry->name);
}

int helpwin_edit_item(WINDOW_RECORD *window, RSC_ENTRY *entry, HELP_ITEM *item, int editable) {
  if (!entry || !item) return 0;
  WINDOW_RECORD *own = static_cast<WINDOW_RECORD *>(item->reserved);
  if (own && win_is_record(own) && is_open(own)) {
    win_top(own);
    return 0;
  }
  entry->navigation = 2;
  int changed = 0;
  int exit = helpwin_text_dialog(entry->name, &item->text, &changed, editable, item);
  if (changed) {
    // The texts and numbers of items are names, as the name file keeps them.
    doc_set_names_modified(entry->doc, 1);
    if (is_helpwin(window)) renew(window);
    doc_refresh_windows(0, entry->doc, window, 0);
  }
  return exit != DLG_EXIT_NONE && (exit & 0x7FFF) != HW_CANCEL;
}

void helpwin_delete_item(HELP_LIST *list, RSC_DOC *doc, int n) {
  HELP_ITEM *item = help_item(list, n);
  if (!item) return;
  close_item_window(item);
  item->prev->next = item->next;
  item->next->prev = item->prev;
  mem_free(item->text);
  mem_free(item);
  doc_set_modified(doc, 1);
  doc_set_names_modified(doc, 1);
}

void helpwin_delete_selected(WINDOW_RECORD *window) {
  RSC_ENTRY *entry = helpwin_entry(window);
  if (!entry || !safety_confirm_structure(0)) return;
  LISTWIN list = list_of_window(window);
  int chosen[LISTWIN_MAX];
  int count = listwin_selected(&list, chosen, LISTWIN_MAX);
  if (listwin_owned(window)) listwin_clear(&list);
  // From the highest number down, so that the numbers still to come stay where they were.
  for (int i = count - 1; i >= 0; --i) helpwin_delete_item(entry->data.help, entry->doc, chosen[i]);
  renew(window);
  doc_refresh_windows(0, entry->doc, window, 1);
}

void helpwin_set_view(WINDOW_RECORD *window, int mode) {
  window->owner_word = static_cast<int16_t>(mode ? HELPWIN_ICONS : HELPWIN_TEXT);
  settings.asicons[win_kind_slot(WINDOW_KIND_HELP)] = window->owner_word;
  cell_size(window);
  window->scroll_x = window->scroll_y = 0;
  renew(window);
}

void helpwin_drop_items(WINDOW_RECORD *window, int x, int y) {
  WINDOW_RECORD *target = nullptr;
  int16_t tx = 0, ty = 0, object = -1;
  dnd_drop(x, y, window, 0, &target, &tx, &ty, &object);
  if (!target) return;
  if (target->id == WIN_ID_DESKTOP) {
    DESK_GROUP *group = object > 0 ? desk_find_group(object) : nullptr;
    if (group && group->kind == DESK_TRASH)
      helpwin_delete_selected(window);
    else if (object == 0)
      bubble_show(nullptr, helpwin_module_string(HW_NO_BUBBLES_ON_DESKTOP), 0, 0, 0, 0);
    return;
  }
  // No other window takes help items (another help-text window only answers that it is one),
  // so they stay where they are: only the parked-entries window takes them away.
  if (target->id == WINDOW_KIND_PARKED) helpwin_delete_selected(window);
}

// Slots.

void helpwin_opened(WINDOW_RECORD *window) {
  window->scroll_x = window->scroll_y = 0;
  compute_sizes(window);
  win_redraw_work(window);
}

int helpwin_closed(WINDOW_RECORD *window, int flag) {
  helpwin_destroy(window);
  if (flag == 0) editor_upcalls.docwin_rebuild(window);
  return 0;
}

void helpwin_destroy(WINDOW_RECORD *window) {
  RSC_ENTRY *entry = helpwin_entry(window);
  if (entry) {
    if (HELP_LIST *list = entry->data.help)
      for (HELP_ITEM *item = list->ring.next; item != &list->ring; item = item->next) close_item_window(item);
    if (entry->window == window) entry->window = nullptr;
  }
  window->owner_data = nullptr;
  window->owner_value = 0;
}

void helpwin_redraw(WINDOW_RECORD *window, const GRECT *clip) {
  GRECT area;
  if (!listwin_redraw_begin(window, clip, &area)) return;
  GRECT work = work_area(window);
  WORKSTATION *ws = window->ws;
  HELP_LIST *list = list_of(window);
  if (helpwin_view(window) == HELPWIN_TEXT && list) {
    vdi_set_text_style(ws, 1, vdi_std_font_height(), 1, 0);
    int mode = vdi_set_write_mode(ws, 2);
    int first = static_cast<int>(window->scroll_y / window->cell_h);
    int rows = work.g_h / window->cell_h + 2;
    int n = 0;
    for (HELP_ITEM *item = list->ring.next; item != &list->ring && n < first + rows; item = item->next, ++n) {
      if (n < first) continue;
      int y = work.g_y + window->cell_h * (n - first);
      GRECT row = {work.g_x, static_cast<int16_t>(y), work.g_w, window->cell_h};
      if (!rc_intersect(&area, &row)) continue;
      char line[SHOWN_MAX + 1];
      helpwin_item_line(item, line, sizeof line);
      // The line is cut after the last column the window shows.
      int last = static_cast<int>((window->scroll_x + work.g_w) / window->cell_w) + 1;
      if (last < SHOWN_MAX) line[last] = 0;
      vdi_gtext(ws, work.g_x - static_cast<int>(window->scroll_x), y, line);
      if (listwin_is_selected(window, n)) {
        GRECT shown = helpwin_item_rect(window, n);
        if (rc_intersect(&area, &shown)) vdi_invert_rect(ws, &shown);
      }
    }
    vdi_set_write_mode(ws, mode);
  }
  listwin_redraw_end(window, &area);
}

int helpwin_size_adjust(WINDOW_RECORD *, GRECT *rect, int flags) {
  if (flags & 1) rect->g_x = static_cast<int16_t>(rect->g_x & ~7);
  return 0;
}

int helpwin_drop(WINDOW_RECORD *source, int, WINDOW_RECORD *target, int) {
  if (!source || source->owner_word != 0) return 0;
  if (source == target) return -1;
  if (is_helpwin(source)) return -2;
  return 0;
}

int helpwin_button(WINDOW_RECORD *window, EVT_RECORD *event) {
  win_clear_other_selection(window);
  LISTWIN list = list_of_window(window);
  int x, y;
  event_point(window, event, &x, &y);
  int n = helpwin_item_at(window, x, y);
  bool shift = (event->shift & EVT_SHIFT) != 0;
  bool ctrl = (event->shift & EVT_CTRL) != 0;
  if (n >= 0) {
    if (shift)
      listwin_toggle(&list, n);
    else if (!listwin_is_selected(window, n))
      listwin_select_only(&list, n);
    if (event->clicks != 1) {
      edit_from(window, n);
    } else if (event->buttons & 1) {
      if (listwin_owned(window)) drag_items(window, event);
    } else if (!shift && !ctrl && listwin_owned(window)) {
      edit_from(window, n);
    }
    return 0;
  }
  // The icon view shows nothing to band.
  if (helpwin_view(window) == HELPWIN_TEXT)
    listwin_press_background(&list, event, x, y);
  else if (!shift && !ctrl && listwin_owned(window))
    listwin_clear(&list);
  return 0;
}

void helpwin_sel_clear(WINDOW_RECORD *window) {
  LISTWIN list = list_of_window(window);
  listwin_clear(&list);
}

int helpwin_key(WINDOW_RECORD *window, EVT_RECORD *event, int *) {
  bool ctrl = (event->shift & EVT_CTRL) != 0;
  uint16_t key = event->key;
  if (!window->menu_kept && key == KEY_ALT_T) return helpwin_set_view(window, HELPWIN_TEXT), 1;
  if (!window->menu_kept && key == KEY_ALT_O) return helpwin_set_view(window, HELPWIN_ICONS), 1;
  if (key == KEY_CTRL_LEFT || (ctrl && (key & 0xFF00) == KEY_LEFT)) return open_neighbour(window, false), 1;
  if (key == KEY_CTRL_RIGHT || (ctrl && (key & 0xFF00) == KEY_RIGHT)) return open_neighbour(window, true), 1;
  if (key == KEY_INSERT) return insert_item(window), 1;
  if (key == KEY_DELETE && listwin_owned(window)) return helpwin_delete_selected(window), 1;
  return 0;
}

void helpwin_help(WINDOW_RECORD *) { help_show_topic(helpwin_module_string(HW_HELP_TOPIC)); }

void helpwin_install(void) {
  ENTRY_EDITOR row = {};
  row.open = open_row;
  row.retitle = helpwin_set_title;
  entry_editors_register(ENTRY_BGH_MORE, &row);
  entry_editors_register(ENTRY_BGH_USER, &row);
}
