// Window records: every window of the program (the desktop, document, directory and editor
// windows, dialog and list windows) is a WINDOW_RECORD in one program-wide list. A record
// holds the window's GEM components, state, rectangles, scroll offsets, texts, trees and the
// 22 callback slots through which the window system tells its owner what happens. Records
// are reused by id while closed and freed only when the frame goes at program end.
#pragma once

#include <cstdint>

#include "gem/vdi/workstation.h"
#include "resource/look.h"
#include "support/bitset.h"
#include "support/gem_types.h"

struct WINDOW_RECORD;
struct EVT_RECORD;
struct DESK_GROUP;
struct MENU_SHORTCUT;

// GEM window components.
enum : uint16_t {
  WC_NAME = 0x0001,
  WC_CLOSER = 0x0002,
  WC_FULLER = 0x0004,
  WC_MOVER = 0x0008,
  WC_INFO = 0x0010,
  WC_SIZER = 0x0020,
  WC_VSCROLL = 0x01C0,  // UPARROW, DNARROW, VSLIDE
  WC_HSCROLL = 0x0E00,  // LFARROW, RTARROW, HSLIDE
  WC_SMALLER = 0x4000,  // the minimise box
};

// State bits.
enum : uint16_t {
  WIN_ST_MAXIMISED = 0x0001,
  WIN_ST_ACTIVE = 0x0002,
  WIN_ST_CLICK_THROUGH = 0x0004,   // a click that activates the window is not swallowed
  WIN_ST_ALWAYS_REPAINT = 0x0010,  // scrolling repaints instead of copying pixels
  WIN_ST_OPENING = 0x0020,
  WIN_ST_DESK_MARK = 0x0080,       // set by the desktop; the window system does not read it
  WIN_ST_OWN_BACKGROUND = 0x0100,  // the redraw callback paints the whole work area
  WIN_ST_NO_LAYOUT = 0x0400,       // left out of the saved layout
  WIN_ST_ICONIFIED = 0x0800,
  WIN_ST_SUBWINDOW = 0x1000,  // draws into its parent's window
  WIN_ST_HAS_SUBWINDOWS = 0x2000,
  WIN_ST_OFFSCREEN = 0x4000,  // painted through an off-screen bitmap
  WIN_ST_TOP_LEVEL = 0x8000,  // a window of its own outside the MDI client
};

// Ids of the window kinds the window system itself knows.
enum { WIN_ID_DIALOG = 101, WIN_ID_DESKTOP = 100, WIN_FIRST_FREE_ID = 1000 };

// Paints a part (work coordinates of the window's client area) of a window.
typedef void (*WIN_PAINTER)(WINDOW_RECORD *record, const GRECT *area);

// The callback slots, in the order of the record.
struct WIN_SLOTS {
  int (*wc_tools)(WINDOW_RECORD *record);
  int (*wc_close_query)(WINDOW_RECORD *record, int flag);
  void (*wc_opened)(WINDOW_RECORD *record);
  int (*wc_closed)(WINDOW_RECORD *record, int flag);
  void (*wc_destroy)(WINDOW_RECORD *record);
  void (*wc_redraw)(WINDOW_RECORD *record, const GRECT *clip);
  void (*wc_scroll)(WINDOW_RECORD *record, int direction, int32_t amount, const GRECT *work, WIN_PAINTER painter);
  void (*wc_menu_update)(WINDOW_RECORD *record);
  int (*wc_menu_command)(WINDOW_RECORD *record, int object);
  int (*wc_size_adjust)(WINDOW_RECORD *record, GRECT *work, int flags);
  int (*wc_sel_action)(WINDOW_RECORD *record, BITSET1024 *selection, int action, int count);
  int (*wc_drop)(WINDOW_RECORD *source, int source_object, WINDOW_RECORD *target, int target_object);
  int (*wc_button)(WINDOW_RECORD *record, EVT_RECORD *event);
  void (*wc_sel_clear)(WINDOW_RECORD *record);
  int (*wc_key)(WINDOW_RECORD *record, EVT_RECORD *event, int *quit);
  int (*wc_timer)(WINDOW_RECORD *record, EVT_RECORD *event);
  void (*wc_activate)(WINDOW_RECORD *record);
  void (*wc_deactivate)(WINDOW_RECORD *record);
  void (*wc_calc_work)(WINDOW_RECORD *record, GRECT *work);
  int (*wc_motion)(WINDOW_RECORD *record, EVT_RECORD *event);
  void (*wc_info)(WINDOW_RECORD *record);
  void (*wc_help)(WINDOW_RECORD *record);
};

struct WINDOW_RECORD {
  WORKSTATION *ws;  // always &workstation
  uint16_t components;
  uint16_t components_open;  // as at win_create and the last win_open
  uint16_t state;
  int16_t id;
  int16_t cell_w, cell_h;  // one scroll line
  int16_t line_x, line_y;  // cells per arrow step
  int16_t open_count;
  GRECT owner_rect1, owner_rect2;  // the dialog manager's; cleared at reset
  GRECT requested;                 // asked for at the next open; x or y 0 means the default
  GRECT outer;                     // relative to the MDI client, or the screen outside it
  uint8_t reserved1[8];
  int16_t cursor_hint;
  int32_t scroll_x, scroll_y;
  int32_t doc_w, doc_h;
  uint8_t owner_words[16];
  void *owner_data;
  intptr_t owner_value;
  DESK_GROUP *owner_icon;
  int16_t owner_word;
  OBJECT *menu_shown;  // null while the menu bar is hidden
  OBJECT *menu_kept;   // the tree installed with menu_bar_set
  MENU_SHORTCUT *shortcuts;
  int32_t word1;
  char *title;         // Windows character set
  char *info;          // Atari character set
  int16_t tool_place;  // 0 none, 1 top, 2 left, 3 scrolled with the work area
  int16_t tool_start;
  OBJLOOK look;
  OBJECT *tool_tree;
  OBJECT iconify;  // ob_type, ob_spec, ob_width, ob_height; ob_spec 0 means none
  int32_t reserved2;
  WIN_SLOTS callbacks;
  int32_t word2, word3;
  WINDOW_RECORD *first_child;  // closed together with this one, last
  WINDOW_RECORD *next;
  int32_t word4;
  WINDOW_RECORD *parent;  // of a sub-window
  WORKSTATION workstation;
};

// One saved window of the layout: 20 bytes, big-endian while it crosses the layout hooks.
struct WIN_LAYOUT_REC {
  int16_t id;
  int16_t reserved;
  int32_t owner_code;  // WINPOS_CODE
  int16_t x, y, w, h;  // the outer rectangle
  int16_t open;        // 0 closed, 1 open, 2 open and topped
};

typedef int (*WIN_CLOSE_ALL_HOOK)(void);
typedef void (*WIN_IDLE_HOOK)(void);
typedef int (*WIN_LAYOUT_SAVE_HOOK)(int flag, WIN_LAYOUT_REC *records, int count);
typedef int (*WIN_LAYOUT_RESTORE_HOOK)(int flag, int id, WINDOW_RECORD *record, int32_t *owner_code);
typedef void (*WIN_CREATED_HOOK)(WINDOW_RECORD *record);

// The list, newest record first.
extern WINDOW_RECORD *win_list;
// Open windows with a window of their own outside the frame (the program ends without them).
extern int16_t win_open_top_count;
// The window that owns the desktop selection, and the selection.
extern WINDOW_RECORD *win_sel_owner;
extern BITSET1024 win_selection;

// A record for an id: 101 only while dialogs run in windows, 0 or less the next free id; a
// closed record of that id is reused, else a new one goes to the head of the list. Null
// when memory runs out.
WINDOW_RECORD *win_create(uint16_t components, int id);
// Creates the record when null, removes its menu bar, resets it and gives it components and id.
WINDOW_RECORD *win_record_init(WINDOW_RECORD *record, uint16_t components, int id);
// Resets a record to its defaults (slots, look, cell, steps, scroll, trees, texts, links).
void win_init_record(WINDOW_RECORD *record);
// The record with id 100, or null.
WINDOW_RECORD *win_find_desktop(void);
// The record of an id, or null.
WINDOW_RECORD *win_find_id(int id);
// Whether a record is still in the list (callbacks may have freed nothing, but tests reset).
int win_is_record(const WINDOW_RECORD *record);

WIN_CLOSE_ALL_HOOK win_set_close_all_hook(WIN_CLOSE_ALL_HOOK hook);
WIN_IDLE_HOOK win_set_idle_hook(WIN_IDLE_HOOK hook);
int win_set_layout_hooks(WIN_LAYOUT_SAVE_HOOK save, WIN_LAYOUT_RESTORE_HOOK restore);
WIN_CREATED_HOOK win_set_created_hook(WIN_CREATED_HOOK hook);
WIN_CLOSE_ALL_HOOK win_close_all_hook(void);
WIN_LAYOUT_SAVE_HOOK win_layout_save_hook(void);
WIN_LAYOUT_RESTORE_HOOK win_layout_restore_hook(void);

// To the head of the list; activates (wc_activate, state 0x0002) when it was not active.
void win_set_active(WINDOW_RECORD *record);
// Deactivates (wc_deactivate) an active record.
void win_set_inactive(WINDOW_RECORD *record);
// The record of the topmost MDI child, or null.
WINDOW_RECORD *win_get_top(void);
// Tops a window: MDI activation for an MDI child, bring-to-top otherwise.
void win_top(WINDOW_RECORD *record);
// Tops the last open window in list order (Ctrl+W, the Cycle command).
void win_top_last(void);

// The default callbacks.
int win_default_tools(WINDOW_RECORD *record);
int win_default_close_query(WINDOW_RECORD *record, int flag);
int win_default_drop(WINDOW_RECORD *source, int source_object, WINDOW_RECORD *target, int target_object);
void win_nothing(WINDOW_RECORD *record);
void win_nothing_redraw(WINDOW_RECORD *record, const GRECT *clip);
void win_nothing_calc_work(WINDOW_RECORD *record, GRECT *work);

// Frees every record without a message (the test kit, between tests; the frame at the end).
void win_records_free(void);
